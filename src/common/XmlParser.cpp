/*
 * Builds the element index in one forward pass over UTF-16 text. Run finds each "<" and hands it
 * to a handler: start tags append a record linked under the element at the top of open_, end tags
 * close a matching open element, and comments, CDATA sections, doctypes and processing
 * instructions are stepped over. open_ always keeps the document at depth 0, and once FindOpen
 * builds open_by_name_, every Push and Pop keeps it in step. Only an unterminated token stops
 * indexing; other errors flag entry 0 through Fail, keep the first message, and mark stray markup
 * with kIllData on the element being filled.
 */
#include "common/XmlParser.h"

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/XmlScan.h"

namespace {

using namespace xml_scan;

// An element whose end tag has not been seen yet.
struct OpenElement {
  int index;
  // Units of the name after "<", for example 4 for "<item>". This lets EndTag compare the end
  // tag's name without rescanning it.
  int name_length;
  // The last child added so far, 0 for none. New children are chained after it, and Close links
  // the first child back to it.
  int last_child;
};

class Parser {
 public:
  Parser(QStringView text, ElementIndex* index)
      : p_(reinterpret_cast<const char16_t*>(text.utf16())), n_(static_cast<int>(text.size())), index_(*index) {}

  XmlParseMessages Run();
  void Finish();

 private:
  // Each handler starts at the "<" at i_ and returns false when its token
  // runs to the end of the text.
  bool StartTag();
  bool EndTag();
  bool BangTag();
  bool ProcessingInstruction();
  bool SkipTo(int end, int skip, const char* kind);

  void Close(int depth, int end_tag_start, int end_tag_end);
  void EndUnclosed(int depth);
  int FindOpen(std::u16string_view name);
  void Push(const OpenElement& open);
  void Pop();

  static QStringView ToView(std::u16string_view name) { return QStringView(name.data(), name.size()); }
  QStringView NameAt(int start) const {
    return QStringView(p_ + start + 1, ScanName(p_, start + 1, n_) - start - 1);
  }
  // Marks the document ill-formed; true while no message has been kept, as
  // only the first one survives.
  bool Fail();
  void Unterminated(const char* kind);
  void Incorrect(const char* what);

  const char16_t* p_;
  const int n_;
  ElementIndex& index_;
  int i_ = 0;
  std::vector<OpenElement> open_;
  // Open elements by name, built on the first end tag that does not close
  // the innermost element, so that damaged input cannot make the search quadratic.
  std::unordered_map<std::u16string_view, std::vector<int>> open_by_name_;
  bool by_name_built_ = false;
  XmlParseMessages messages_;
};

XmlParseMessages Parser::Run() {
  index_.SizeFor(n_);
  if (n_ == 0) {
    messages_.document = QStringLiteral("Empty document");
    return messages_;
  }
  open_.reserve(64);
  // Depth 0 stands for the document, so open_.back() always exists and top-level elements get
  // parent 0. This entry is never popped.
  open_.push_back({0, 0, 0});
  for (;;) {
    i_ = Find(p_, i_, n_, u'<');
    if (i_ >= n_) break;
    // A "<" as the last unit of the text.
    if (i_ + 1 >= n_) {
      Unterminated("tag");
      break;
    }
    const char16_t c = p_[i_ + 1];
    bool go_on;
    if (StartsName(c)) {
      go_on = StartTag();
    } else if (c == u'/') {
      go_on = EndTag();
    } else if (c == u'!') {
      go_on = BangTag();
    } else if (c == u'?') {
      go_on = ProcessingInstruction();
    } else {
      Incorrect("tag name character");
      go_on = true;
    }
    if (!go_on) break;
  }
  Finish();
  return messages_;
}

// Elements still open at the end are not ended; then the document-level
// checks.
void Parser::Finish() {
  if (open_.size() > 1) {
    // The message names the innermost unended element. EndUnclosed(0) then lifts every child of an
    // unended element to document level.
    if (Fail()) {
      const int innermost_start = index_[open_.back().index].start;
      messages_.element =
          QStringLiteral("Element '%1' at offset %2 not ended").arg(NameAt(innermost_start)).arg(innermost_start);
    }
    EndUnclosed(0);
  }
  ElementRecord& document = index_[0];
  document.length = n_;
  // The same wrap-around link Close makes for each closed element, needed here because the
  // document is never closed.
  if (document.first_child) index_[document.first_child].prev_sibling = open_[0].last_child;
  if (document.first_child == 0) {
    messages_.document = QStringLiteral("No root element");
  } else if (index_[document.first_child].next_sibling != 0) {
    messages_.document = QStringLiteral("Root element has sibling");
  }
}

bool Parser::StartTag() {
  const int start = i_;
  const int name_end = ScanName(p_, start + 1, n_);
  // "<item>" needs no TagEnd call. Otherwise TagEnd skips quoted attribute values, which may hold
  // ">".
  const int gt = (name_end < n_ && p_[name_end] == u'>') ? name_end : TagEnd(p_, name_end, n_);
  if (gt >= n_) {
    Unterminated("Element tag");
    return false;
  }
  const int element = index_.Append();
  OpenElement& parent = open_.back();
  ElementRecord& record = index_[element];
  record.start = start;
  // Covers only the start tag for now. Close widens it to the end tag, and an element that is
  // never closed keeps this length.
  record.length = gt + 1 - start;
  record.tag_lengths = 0;
  record.flags = 0;
  record.parent = parent.index;
  record.first_child = 0;
  record.next_sibling = 0;
  // The first child's link to the last child is set when the parent closes.
  record.prev_sibling = parent.last_child;
  if (parent.last_child) {
    index_[parent.last_child].next_sibling = element;
  } else {
    index_[parent.index].first_child = element;
  }
  parent.last_child = element;
  index_.SetStartTagLength(element, gt + 1 - start);
  i_ = gt + 1;
  // A tag ending in "/>" is empty and never opened. For "<item>" at offset 0, the name length is 5
  // - 0 - 1 = 4.
  if (p_[gt - 1] != u'/') Push({element, name_end - start - 1, 0});
  return true;
}

bool Parser::EndTag() {
  const int start = i_;
  const OpenElement& innermost = open_.back();
  const int name_start = start + 2;
  int depth = -1;
  int name_end;
  if (open_.size() > 1) {
    // Usual case: the end tag closes the innermost element.
    name_end = name_start + innermost.name_length;
    const int open_name = index_[innermost.index].start + 1;
    // Matches only when the next unit ends a name, so "</items>" does not close an open "item"
    // here and is looked up by FindOpen instead.
    if (name_end <= n_ && (name_end == n_ || EndsName(p_[name_end])) &&
        memcmp(p_ + name_start, p_ + open_name, sizeof(char16_t) * innermost.name_length) == 0) {
      depth = static_cast<int>(open_.size()) - 1;
    }
  }
  if (depth < 0) name_end = ScanName(p_, name_start, n_);
  // End tags are searched for ">" without skipping quotes.
  const int gt = Find(p_, name_end, n_, u'>');
  if (gt >= n_) {
    Unterminated("Element end tag");
    return false;
  }
  const std::u16string_view name(p_ + name_start, name_end - name_start);
  if (depth < 0) depth = FindOpen(name);
  if (depth > 0) {
    // A match deeper than the innermost element leaves the elements opened inside it unended, as
    // in "<a><b></a>".
    if (depth + 1 < static_cast<int>(open_.size())) {
      if (Fail()) {
        const int innermost_start = index_[innermost.index].start;
        messages_.element = QStringLiteral("End tag '%1' at offset %2 does not match start tag '%3' at offset %4")
                                .arg(ToView(name))
                                .arg(start)
                                .arg(NameAt(innermost_start))
                                .arg(innermost_start);
      }
      EndUnclosed(depth);
    }
    Close(depth, start, gt + 1);
  } else {
    // Kept as text of the element being filled.
    if (Fail()) {
      messages_.element = QStringLiteral("No start tag for end tag '%1' at offset %2").arg(ToView(name)).arg(start);
    }
    index_[open_.back().index].flags |= ElementIndex::kIllData;
  }
  i_ = gt + 1;
  return true;
}

bool Parser::BangTag() {
  const int start = i_;
  if (start + 2 >= n_) return SkipTo(n_, 0, "tag");
  const char16_t c = p_[start + 2];
  if (c == u'-') {
    if (start + 3 >= n_) return SkipTo(n_, 0, "tag");
    if (p_[start + 3] != u'-') {
      Incorrect("comment tag");
      return true;
    }
    // The search starts after "<!--", and the skip of 3 moves past "-->".
    return SkipTo(FindSequence(p_, start + 4, n_, u"-->"), 3, "Comment");
  }
  if (c == u'[') {
    static constexpr char16_t kCdata[] = u"CDATA[";
    for (int k = 0; k < 6; ++k) {
      if (start + 3 + k >= n_) return SkipTo(n_, 0, "tag");
      if (p_[start + 3 + k] != kCdata[k]) {
        Incorrect("tag");
        return true;
      }
    }
    return SkipTo(FindSequence(p_, start + 9, n_, u"]]>"), 3, "CDATA Section");
  }
  static constexpr QStringView kDoctype = u"<!DOCTYPE";
  if (StartsWith(p_, start, n_, kDoctype)) return SkipTo(DoctypeEnd(p_, start + 9, n_), 1, "Doctype");
  // A text that stops partway through "<!DOCTYPE" counts as unterminated, not incorrect.
  if (n_ - start < kDoctype.size() && StartsWith(p_, start, n_, kDoctype.first(n_ - start)))
    return SkipTo(n_, 0, "tag");
  Incorrect("! tag");
  return true;
}

bool Parser::ProcessingInstruction() {
  return SkipTo(FindSequence(p_, i_ + 2, n_, u"?>"), 2, "Processing instruction");
}

// Moves past a token that ends at `end` with a closing mark of `skip` units.
bool Parser::SkipTo(int end, int skip, const char* kind) {
  // Searches that reach the end of the text return n_. i_ still points at the token's "<", which
  // gives the offset in the message, and returning false ends Run's loop.
  if (end >= n_) {
    Unterminated(kind);
    return false;
  }
  i_ = end + skip;
  return true;
}

void Parser::Close(int depth, int end_tag_start, int end_tag_end) {
  const OpenElement& open = open_[depth];
  ElementRecord& record = index_[open.index];
  // For "<a>x</a>" at offset 0, the end tag runs from 4 to 8, so the length is 8 and the end tag
  // length is 4.
  record.length = end_tag_end - record.start;
  index_.SetEndTagLength(open.index, end_tag_end - end_tag_start);
  if (record.first_child) index_[record.first_child].prev_sibling = open.last_child;
  // Pop comes last because `open` refers into open_.
  Pop();
}

// Every element opened inside the one at `depth` is not ended: it ends where
// its start tag ends and gives its children to its parent. Working from the
// outside in moves each child once.
void Parser::EndUnclosed(int depth) {
  OpenElement& target = open_[depth];
  for (size_t k = depth + 1; k < open_.size(); ++k) {
    const OpenElement& open = open_[k];
    ElementRecord& record = index_[open.index];
    record.flags |= ElementIndex::kNotEnded;
    const int first = record.first_child;
    if (first == 0) continue;
    // Children are reparented one by one, then spliced as a chain after the target's last child.
    // The first child's prev_sibling is still a plain link, because wrap-around links are set only
    // on close.
    for (int child = first; child != 0; child = index_[child].next_sibling) index_[child].parent = target.index;
    index_[target.last_child].next_sibling = first;
    index_[first].prev_sibling = target.last_child;
    target.last_child = open.last_child;
    record.first_child = 0;
  }
  while (static_cast<int>(open_.size()) > depth + 1) Pop();
}

int Parser::FindOpen(std::u16string_view name) {
  if (!by_name_built_) {
    by_name_built_ = true;
    for (size_t depth = 1; depth < open_.size(); ++depth) {
      const int start = index_[open_[depth].index].start + 1;
      open_by_name_[std::u16string_view(p_ + start, open_[depth].name_length)].push_back(static_cast<int>(depth));
    }
  }
  const auto found = open_by_name_.find(name);
  // back() is the deepest open element of that name, so the innermost match wins. Vectors emptied
  // by Pop stay in the map, hence the empty check. 0 means no match, since depth 0 is never
  // listed.
  return found == open_by_name_.end() || found->second.empty() ? 0 : found->second.back();
}

void Parser::Push(const OpenElement& open) {
  open_.push_back(open);
  if (by_name_built_) {
    const int start = index_[open.index].start + 1;
    // open_.size() - 1 is the new element's depth, because push_back has already run.
    open_by_name_[std::u16string_view(p_ + start, open.name_length)].push_back(static_cast<int>(open_.size()) - 1);
  }
}

void Parser::Pop() {
  if (by_name_built_) {
    const OpenElement& open = open_.back();
    const int start = index_[open.index].start + 1;
    // Removed before pop_back, while back() is still the element being popped.
    open_by_name_[std::u16string_view(p_ + start, open.name_length)].pop_back();
  }
  open_.pop_back();
}

bool Parser::Fail() {
  // Set on every error; only the message is limited to the first one.
  index_[0].flags |= ElementIndex::kIllFormed;
  return messages_.element.isEmpty();
}

void Parser::Unterminated(const char* kind) {
  if (Fail()) messages_.element = QStringLiteral("%1 at offset %2 unterminated").arg(QLatin1String(kind)).arg(i_);
}

// A "<" that starts no markup stays as text.
void Parser::Incorrect(const char* what) {
  if (Fail()) messages_.element = QStringLiteral("Incorrect %1 at offset %2").arg(QLatin1String(what)).arg(i_);
  index_[open_.back().index].flags |= ElementIndex::kIllData;
  // Run resumes searching after this "<", which therefore stays text.
  ++i_;
}

}  // namespace

XmlParseMessages ParseXml(QStringView text, ElementIndex* index) { return Parser(text, index).Run(); }
