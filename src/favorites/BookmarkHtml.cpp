#include "favorites/BookmarkHtml.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <vector>

#include "common/CodePage.h"
#include "common/XmlDoc.h"

namespace bookmarkhtml {

namespace {

const char kHeader[] =
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"
    "<!-- This is an automatically generated file.\r\n"
    "It will be read and overwritten.\r\n"
    "Do Not Edit! -->\r\n"
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\r\n"
    "<TITLE>Bookmarks</TITLE>\r\n"
    "<H1>Bookmarks</H1>\r\n"
    "<DL><p>\r\n";
const char kListClose[] = "</DL><p>\r\n";

QByteArray Html(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

void WriteChildren(const FavoriteNode& folder, QByteArray* out) {
  for (const FavoriteNode& node : folder.children) {
    if (node.is_folder) {
      *out += "<DT><H3 FOLDED ADD_DATE=\"-1\">" + Html(node.name) + "</H3>\r\n<DL><p>\r\n";
      WriteChildren(node, out);
      *out += kListClose;
    } else {
      *out += "<DT><A HREF=\"" + Html(node.address) +
              "\" ADD_DATE=\"-1\" LAST_VISIT=\"-1\" LAST_MODIFIED=\"-1\"ICON_URI=\"" + Html(node.icon) +
              "\" >" + Html(node.name) + "</A>\r\n";
    }
  }
}

// ---- reading ---------------------------------------------------------------

enum class LineKind { kListStart, kListEnd, kFolder, kFavorite, kOther };

struct Line {
  LineKind kind;
  QStringView tag;  // for folders and favorites: from the "<H3" or "<A" on
};

bool IsSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

bool StartsWith(QStringView text, QStringView prefix) {
  return text.startsWith(prefix, Qt::CaseInsensitive);
}

// Logical lines: a physical line is cut again before every <DT>, <DL>,
// </DL>, <DD> and <HR>, so that lists opened on a folder's line or whole
// files written on one line read like the usual layout.
void CutLine(QStringView line, QList<Line>* lines) {
  static const QStringView kStarts[] = {u"<DT>", u"<DL", u"</DL", u"<DD", u"<HR"};
  line = line.trimmed();
  const qsizetype first = line.indexOf(u'<');
  if (first < 0) return;
  line = line.mid(first);
  qsizetype start = 0;
  while (start < line.size()) {
    qsizetype end = start;
    bool cut = false;
    while (!cut) {
      end = line.indexOf(u'<', end + 1);
      if (end < 0) end = line.size();
      cut = end == line.size();
      for (QStringView marker : kStarts) cut = cut || line.mid(end).startsWith(marker, Qt::CaseInsensitive);
    }
    const QStringView piece = line.mid(start, end - start).trimmed();
    start = end;
    const QStringView tag = StartsWith(piece, u"<DT>") ? piece.mid(4).trimmed() : QStringView();
    LineKind kind = LineKind::kOther;
    if (StartsWith(piece, u"<DL")) kind = LineKind::kListStart;
    else if (StartsWith(piece, u"</DL")) kind = LineKind::kListEnd;
    else if (StartsWith(tag, u"<H3")) kind = LineKind::kFolder;
    else if (StartsWith(tag, u"<A") && (tag.size() == 2 || IsSpace(tag[2]) || tag[2] == u'>')) kind = LineKind::kFavorite;
    lines->append({kind, tag});
  }
}


// The attributes of the start tag at the front of `text` as HTML reads
// them; `end` is set past the tag's ">".
struct StartTag {
  QStringView href;
  bool has_href = false;
  qsizetype end = 0;
};

StartTag ReadStartTag(QStringView text) {
  StartTag tag;
  qsizetype i = 1;
  while (i < text.size() && !IsSpace(text[i]) && text[i] != u'>') ++i;  // the tag's name
  while (i < text.size()) {
    while (i < text.size() && (IsSpace(text[i]) || text[i] == u'/')) ++i;
    if (i >= text.size() || text[i] == u'>') break;
    const qsizetype name_start = i;
    while (i < text.size() && !IsSpace(text[i]) && text[i] != u'=' && text[i] != u'>') ++i;
    const QStringView name = text.mid(name_start, i - name_start);
    while (i < text.size() && IsSpace(text[i])) ++i;
    QStringView value;
    if (i < text.size() && text[i] == u'=') {
      ++i;
      while (i < text.size() && IsSpace(text[i])) ++i;
      if (i < text.size() && (text[i] == u'"' || text[i] == u'\'')) {
        const QChar quote = text[i];
        const qsizetype close = text.indexOf(quote, i + 1);
        const qsizetype value_end = close < 0 ? text.size() : close;
        value = text.mid(i + 1, value_end - i - 1);
        i = close < 0 ? text.size() : close + 1;
      } else {
        const qsizetype value_start = i;
        while (i < text.size() && !IsSpace(text[i]) && text[i] != u'>') ++i;
        value = text.mid(value_start, i - value_start);
      }
    }
    if (!tag.has_href && name.compare(u"HREF", Qt::CaseInsensitive) == 0) {
      tag.href = value;
      tag.has_href = true;
    }
  }
  tag.end = i < text.size() ? i + 1 : text.size();
  return tag;
}

// The text of the element whose start tag begins `text`, up to its end tag
// `end_tag` (or the end of the line), with references decoded.
QString ElementText(QStringView text, qsizetype content_start, QStringView end_tag) {
  const qsizetype end = text.indexOf(end_tag, content_start, Qt::CaseInsensitive);
  const QStringView content = text.mid(content_start, (end < 0 ? text.size() : end) - content_start);
  return XmlDoc::UnescapeText(content.trimmed());
}

// The tree being read: the folders whose lists are open, innermost last.
class TreeBuilder {
 public:
  TreeBuilder() { open_.push_back(FavoriteNode::Folder({})); }

  void Folder(QString name) {
    FlushPending();
    pending_ = FavoriteNode::Folder(std::move(name));
  }
  void Favorite(FavoriteNode favorite) {
    FlushPending();
    open_.back().children.push_back(std::move(favorite));
  }
  // A list without a folder named before it keeps its items where they are.
  void OpenList() {
    if (pending_) {
      open_.push_back(std::move(*pending_));
      pending_.reset();
      lists_.push_back(true);
    } else {
      lists_.push_back(false);
    }
  }
  void CloseList() {
    FlushPending();
    if (lists_.empty()) return;
    const bool folder = lists_.back();
    lists_.pop_back();
    if (folder) Close();
  }
  size_t OpenLists() const { return lists_.size(); }
  FavoriteNode Finish() {
    FlushPending();
    while (open_.size() > 1) Close();
    return std::move(open_.front());
  }

 private:
  void FlushPending() {
    if (!pending_) return;
    open_.back().children.push_back(std::move(*pending_));
    pending_.reset();
  }
  void Close() {
    FavoriteNode folder = std::move(open_.back());
    open_.pop_back();
    open_.back().children.push_back(std::move(folder));
  }

  std::vector<FavoriteNode> open_;
  std::vector<bool> lists_;  // per open list: whether it opened a folder
  std::optional<FavoriteNode> pending_;
};

QString DecodeLine(QByteArrayView line) {
  return line.isValidUtf8() ? QString::fromUtf8(line) : codepage::FromAnsi(line);
}

}  // namespace

QByteArray Write(const FavoriteNode& root) {
  QByteArray out = kHeader;
  WriteChildren(root, &out);
  out += kListClose;
  return out;
}

std::optional<FavoriteNode> Read(QByteArrayView bytes) {
  QList<QString> texts;
  for (qsizetype start = 0; start < bytes.size();) {
    qsizetype end = bytes.indexOf('\n', start);
    if (end < 0) end = bytes.size();
    texts.append(DecodeLine(bytes.sliced(start, end - start)));
    start = end + 1;
  }
  QList<Line> lines;
  for (const QString& text : texts) CutLine(text, &lines);

  qsizetype first = 0;
  while (first < lines.size() && lines[first].kind != LineKind::kListStart) ++first;
  if (first + 2 >= lines.size()) return std::nullopt;

  TreeBuilder tree;
  for (qsizetype i = first + 1; i < lines.size(); ++i) {
    const QStringView tag = lines[i].tag;
    switch (lines[i].kind) {
      case LineKind::kListStart:
        tree.OpenList();
        break;
      case LineKind::kListEnd:
        // The end of the first list ends the file's tree.
        if (tree.OpenLists() == 0) return tree.Finish();
        tree.CloseList();
        break;
      case LineKind::kFolder:
        tree.Folder(ElementText(tag, ReadStartTag(tag).end, u"</H3"));
        break;
      case LineKind::kFavorite: {
        const StartTag start = ReadStartTag(tag);
        FavoriteNode favorite = FavoriteNode::Favorite(ElementText(tag, start.end, u"</A"),
                                                       XmlDoc::UnescapeText(start.href.trimmed()));
        tree.Favorite(std::move(favorite));
        break;
      }
      case LineKind::kOther:
        break;
    }
  }
  return tree.Finish();
}

}  // namespace bookmarkhtml
