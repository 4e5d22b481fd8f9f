// Parse and full walk of two ~50 MB store files, XmlDoc against pugixml.
// Both read the same file from the page cache; MB/s counts file bytes.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstring>
#include <memory>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "common/XmlDoc.h"

namespace {

// Each generator appends whole top-level blocks and checks the size only between them, so a file
// always ends at or past 52,428,800 bytes, never short of it.
constexpr qsizetype kTargetBytes = 50 * 1024 * 1024;
// Both files start with this declaration, and every line after it also ends in CRLF.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";

// Folders three deep, twenty favorites each, laid out as the favorites
// store writes them.
void AppendFolder(QByteArray* out, int depth, int* serial) {
  // Each call takes one serial for the folder and one for each favorite, so names, URLs and sort
  // keys stay distinct across the whole file.
  const QByteArray n = QByteArray::number((*serial)++);
  *out += "<dir id=\"-1\" name=\"文件夹 " + n + " &amp; 收藏\" sort=\"0\">\r\n";
  // A folder's twenty favorites are written before any of its subfolders.
  for (int i = 0; i < 20; ++i) {
    const QByteArray k = QByteArray::number((*serial)++);
    *out += "<item>\r\n<id>-1</id>\r\n<title>中文标题 " + k + " &amp; x</title>\r\n<url>http://www.example" + k +
            ".com/path/page.html?a=1&amp;b=" + k + "</url>\r\n<icon></icon>\r\n<updateTime>1700000000</updateTime>\r\n"
            "<createTime>1700000000</createTime>\r\n<sort>" + k + "</sort>\r\n</item>\r\n";
  }
  // Recursion stops at depth 3, so one call from FavoritesFile writes 1 + 3 + 9 + 27 = 40 folders
  // and 800 favorites and uses 840 serials.
  if (depth < 3) {
    for (int i = 0; i < 3; ++i) AppendFolder(out, depth + 1, serial);
  }
  *out += "</dir>\r\n";
}

QByteArray FavoritesFile() {
  QByteArray out = kDeclaration;
  out += "<dir id=\"root\">\r\n";
  // One counter runs across every top-level tree, so serials never restart.
  int serial = 0;
  while (out.size() < kTargetBytes) AppendFolder(&out, 0, &serial);
  out += "</dir>\r\n";
  return out;
}

// Days holding sites holding visits, laid out as the history store writes them.
QByteArray HistoryFile() {
  QByteArray out = kDeclaration;
  out += "<dir>\r\n";
  // The two numbers in each day's tag name run 1 to 12 and 1 to 28. Day 29, for example, gives 2
  // and 2, and the pair repeats every 336 days, so tag names recur across the file.
  for (int day = 1; out.size() < kTargetBytes; ++day) {
    const QByteArray date =
        "Date2026-" + QByteArray::number(day / 28 % 12 + 1) + "-" + QByteArray::number(day % 28 + 1);
    out += "<" + date + ">\r\n";
    // Each day holds 50 site elements of 20 self-closing Items each, so one pass adds 1000 Items.
    for (int site = 0; site < 50; ++site) {
      // The host is upper case in the tag name and lower case inside the URL attribute.
      const QByteArray host = "WWW.SITE" + QByteArray::number(site) + ".COM";
      out += "<Domain" + host + ">\r\n";
      for (int visit = 0; visit < 20; ++visit) {
        const QByteArray v = QByteArray::number(visit);
        out += "<Item URL=\"http://" + host.toLower() + "/news/" + v + ".html?from=home&amp;id=" + v +
               "\" Title=\"新闻标题 " + v + " &quot;热点&quot; - 网站\" Time=\"9-" + v + "-5\"/>\r\n";
      }
      out += "</Domain" + host + ">\r\n";
    }
    out += "</" + date + ">\r\n";
  }
  out += "</dir>\r\n";
  return out;
}

// The files live inside the temporary directory, which deletes them when it is destroyed at
// program exit.
struct Files {
  QTemporaryDir dir;
  QString favorites;
  QString history;
  qsizetype favorites_size = 0;
  qsizetype history_size = 0;
};

// Returns the length of the generated text, which each benchmark multiplies by its iteration count
// to get bytes processed.
qsizetype Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(bytes);
  return bytes.size();
}

// Built on the first call and shared by all four benchmarks. Each benchmark evaluates it while
// forming RunXmlDoc's or RunPugi's arguments, before the timed loop, so generating the files is
// never timed.
const Files& TheFiles() {
  static const std::unique_ptr<Files> files = [] {
    auto made = std::make_unique<Files>();
    made->favorites = made->dir.filePath(QStringLiteral("LocalFav.xml"));
    made->history = made->dir.filePath(QStringLiteral("History.cache"));
    made->favorites_size = Write(made->favorites, FavoritesFile());
    made->history_size = Write(made->history, HistoryFile());
    return made;
  }();
  return *files;
}

// What a walk read, so that nothing is optimised away.
struct Totals {
  size_t elements = 0;
  // Counts UTF-16 code units for XmlDoc and bytes for pugixml, so the two totals differ on the
  // Chinese text and are only there to keep the work from being optimised away.
  size_t units = 0;
};

// The same attribute names in UTF-16 for XmlDoc and UTF-8 for pugixml. dir attributes appear only
// in the favorites file, Item attributes only in the history file.
constexpr const char16_t* kDirAttributes[] = {u"id", u"name", u"sort"};
constexpr const char16_t* kItemAttributes[] = {u"URL", u"Title", u"Time"};
constexpr const char* kDirAttributesUtf8[] = {"id", "name", "sort"};
constexpr const char* kItemAttributesUtf8[] = {"URL", "Title", "Time"};

// Every element: its name, the attributes its kind carries, and its text
// when it has no children. The cursor starts on the first of the siblings.
void WalkXmlDoc(XmlDoc& doc, Totals* totals) {
  // A do-while, because the caller has already placed the cursor on an element. FindElement's
  // result decides whether another sibling follows.
  do {
    const QString tag = doc.TagName();
    ++totals->elements;
    totals->units += tag.size();
    if (tag == u"dir") {
      for (const char16_t* name : kDirAttributes) totals->units += doc.Attribute(name).size();
    } else if (tag == u"Item") {
      for (const char16_t* name : kItemAttributes) totals->units += doc.Attribute(name).size();
    }
    // Descending needs this order. EnterElement goes down to the child FindChild found, the
    // recursive walk starts on it, and LeaveElement must come back up before the loop's
    // FindElement so the walk resumes among this element's siblings.
    if (doc.FindChild()) {
      doc.EnterElement();
      WalkXmlDoc(doc, totals);
      doc.LeaveElement();
    } else {
      // Text is read only for elements without child elements, matching the child_value branch of
      // the pugixml walk.
      totals->units += doc.ElementText().size();
    }
  } while (doc.FindElement());
}

// Unlike the cursor walk, this walk iterates a parent's children and skips every node that is not
// an element.
void WalkPugi(const pugi::xml_node& parent, Totals* totals) {
  for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element) continue;
    const char* tag = node.name();
    ++totals->elements;
    totals->units += strlen(tag);
    // A missing attribute yields pugixml's empty value, so strlen adds 0.
    if (strcmp(tag, "dir") == 0) {
      for (const char* name : kDirAttributesUtf8) totals->units += strlen(node.attribute(name).value());
    } else if (strcmp(tag, "Item") == 0) {
      for (const char* name : kItemAttributesUtf8) totals->units += strlen(node.attribute(name).value());
    }
    // The scan stops at the first element child. Children that are only text leave has_children
    // false, the same test FindChild makes.
    bool has_children = false;
    for (pugi::xml_node child = node.first_child(); child && !has_children; child = child.next_sibling())
      has_children = child.type() == pugi::node_element;
    if (has_children) {
      WalkPugi(node, totals);
    } else {
      totals->units += strlen(node.child_value());
    }
  }
}

// A fresh document each iteration means load and walk are both timed. Totals are reset each
// iteration, so the counter reports a single walk.
void RunXmlDoc(benchmark::State& state, const QString& path, qsizetype size) {
  Totals totals;
  for (auto _ : state) {
    XmlDoc doc;
    if (!doc.LoadFile(path)) state.SkipWithError("not well-formed");
    totals = {};
    // FindElement places the cursor on the root element. A document without one is not walked.
    if (doc.FindElement()) WalkXmlDoc(doc, &totals);
    benchmark::DoNotOptimize(totals);
  }
  state.counters["elements"] = static_cast<double>(totals.elements);
  // Iterations times file size gives the MB/s of file bytes.
  state.SetBytesProcessed(state.iterations() * size);
}

void RunPugi(benchmark::State& state, const QString& path, qsizetype size) {
  // Converted once, outside the loop, to the local 8-bit path that pugixml's char API takes.
  const QByteArray native_path = QFile::encodeName(path);
  Totals totals;
  for (auto _ : state) {
    pugi::xml_document doc;
    if (!doc.load_file(native_path.constData())) state.SkipWithError("not well-formed");
    totals = {};
    // The walk starts from the document node, so the root element is counted just as in the XmlDoc
    // walk.
    WalkPugi(doc, &totals);
    benchmark::DoNotOptimize(totals);
  }
  state.counters["elements"] = static_cast<double>(totals.elements);
  state.SetBytesProcessed(state.iterations() * size);
}

void BM_XmlDoc_Favorites(benchmark::State& state) {
  RunXmlDoc(state, TheFiles().favorites, TheFiles().favorites_size);
}
void BM_Pugixml_Favorites(benchmark::State& state) {
  RunPugi(state, TheFiles().favorites, TheFiles().favorites_size);
}
void BM_XmlDoc_History(benchmark::State& state) { RunXmlDoc(state, TheFiles().history, TheFiles().history_size); }
void BM_Pugixml_History(benchmark::State& state) { RunPugi(state, TheFiles().history, TheFiles().history_size); }

// Each benchmark runs for at least 3 seconds and reports in milliseconds.
BENCHMARK(BM_XmlDoc_Favorites)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Pugixml_Favorites)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_XmlDoc_History)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Pugixml_History)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
