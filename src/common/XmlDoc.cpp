/*
 * Holds an XML text together with an index of its elements and a three-level cursor (parent,
 * current element, child) over that index. Setting or loading text parses it to rebuild the index.
 * Every edit replaces one span of the text through Splice, which shifts the records after the cut
 * and lengthens the records around it; the editing method then fixes tag lengths and sibling links
 * itself. Record 0 is the document level. Siblings are chained by next_sibling ending at 0, and a
 * first child's prev_sibling points at the last child, so LastChild costs one lookup.
 */
#include "common/XmlDoc.h"

#include <cstring>
#include <limits>
#include <vector>

#include <QFile>

#include "common/AtomicFile.h"
#include "common/EncodingNames.h"
#include "common/XmlFileCodec.h"
#include "common/XmlParser.h"
#include "common/XmlScan.h"
#include "common/XmlText.h"

using namespace xml_scan;

namespace {

// Offsets in the index are 32-bit.
constexpr qsizetype kMaxTextLength = std::numeric_limits<int32_t>::max() - 1;
// New and moved elements are written on lines of their own, ended by CR LF whatever line ends the
// text already uses.
constexpr QStringView kLineBreak = u"\r\n";

// Sums the sizes first so the result is allocated once.
QString Concat(std::initializer_list<QStringView> parts) {
  qsizetype size = 0;
  for (QStringView part : parts) size += part.size();
  QString out;
  out.reserve(size);
  for (QStringView part : parts) out.append(part);
  return out;
}

// Keeps the text before the first CR or LF, or all of it when there is none.
QString FirstLine(const QString& message) {
  qsizetype end = 0;
  while (end < message.size() && message[end] != u'\r' && message[end] != u'\n') ++end;
  return message.left(end);
}

// A name the caller wants written must stay one name token, or the text
// would no longer say what the index says.
bool IsWritableName(QStringView name) {
  // An empty name is refused here.
  if (name.isEmpty() || !StartsName(name[0].unicode())) return false;
  for (QChar c : name) {
    if (EndsName(c.unicode())) return false;
  }
  return true;
}

}  // namespace

// Where a new element's text goes.
struct XmlDoc::InsertPoint {
  // Where the text is spliced in; not used when open_parent is set, because OpenWith then picks
  // the place.
  int offset = 0;
  bool line_before = false;  // something precedes the offset on its line
  bool open_parent = false;  // the parent has no end tag yet and gets one
};

XmlDoc::XmlDoc() = default;
XmlDoc::~XmlDoc() = default;

// Clearing the result first means no earlier notes come before the parse message. The text is kept
// and indexed even when it is not well formed.
bool XmlDoc::SetText(const QString& text) {
  text_ = text;
  result_.clear();
  Parse();
  return IsWellFormed();
}

const QString& XmlDoc::Text() const { return text_; }

const QString& XmlDoc::ResultText() const { return result_; }

bool XmlDoc::LoadFile(const QString& path) {
  QFile file(path);
  xml_file_codec::Decoded decoded;
  // On failure only the result text changes; the old text and index stay.
  if (!file.open(QIODevice::ReadOnly) || !xml_file_codec::Read(&file, &decoded)) {
    result_ = FirstLine(file.errorString());
    return false;
  }
  text_ = std::move(decoded.text);
  // The file notes become the result text before Parse, so the parse message is appended after
  // them.
  result_ = std::move(decoded.notes);
  Parse();
  return IsWellFormed();
}

bool XmlDoc::SaveFile(const QString& path) {
  // Saves whatever the text is, well formed or not; the index is untouched and the result text
  // becomes the encoding notes or the first line of the error.
  const xml_file_codec::Encoded encoded = xml_file_codec::Encode(text_);
  QString error;
  if (!WritePrivateFileAtomically(path, encoded.bytes, &error)) {
    result_ = FirstLine(error);
    return false;
  }
  result_ = encoded.notes;
  return true;
}

// The result text kept from before (file notes) goes first; the parse adds
// its message: the document-level one when there is one, else the first
// element-level one.
void XmlDoc::Parse() {
  // Old element numbers no longer name the same records, so the cursor and the attribute cache are
  // reset.
  ResetPosition();
  attributes_.element = 0;
  XmlParseMessages messages;
  if (text_.size() > kMaxTextLength) {
    // With no index, IsWellFormed is false and EnsureIndex refuses every edit.
    index_.Clear();
    messages.document = QStringLiteral("Document too large");
  } else {
    messages = ParseXml(text_, &index_);
  }
  const QString& message = messages.document.isEmpty() ? messages.element : messages.document;
  if (message.isEmpty()) return;
  // Example: notes "a" and message "b" give "a b"; notes already ending in a space get none added.
  if (!result_.isEmpty() && !result_.endsWith(u' ')) result_ += u' ';
  result_ += message;
}

bool XmlDoc::IsWellFormed() const {
  // Well formed means indexed, not flagged ill-formed, and exactly one element at document level:
  // a root with no next sibling.
  if (index_.IsEmpty() || (index_[0].flags & ElementIndex::kIllFormed)) return false;
  const int root = index_[0].first_child;
  return root != 0 && index_[root].next_sibling == 0;
}

// A fresh document gets its entry 0 on the first edit; a text too large to
// index is never edited.
bool XmlDoc::EnsureIndex() {
  if (index_.IsEmpty() && text_.isEmpty()) index_.SizeFor(0);
  return !index_.IsEmpty();
}

void XmlDoc::ResetPosition() { parent_ = main_ = child_ = 0; }

// Searches forward from the sibling after the current element, or from the parent's first child
// when there is none, so repeated calls step through the matches in order. An empty name matches
// any element. Success clears the child; failure leaves the cursor as it was.
bool XmlDoc::FindElement(QStringView name) {
  if (index_.IsEmpty()) return false;
  const char16_t* p = Chars();
  const int n = TextLength();
  for (int e = main_ ? index_[main_].next_sibling : index_[parent_].first_child; e; e = index_[e].next_sibling) {
    if (name.isEmpty() || NameMatches(name, p, index_[e].start + 1, n)) {
      main_ = e;
      child_ = 0;
      return true;
    }
  }
  return false;
}

bool XmlDoc::FindChild(QStringView name) {
  const Position saved = SavePosition();
  // Without a current element, FindElement() is called first to pick one; if no child then
  // matches, the saved position undoes that step too.
  if (!main_ && !FindElement()) return false;
  const char16_t* p = Chars();
  const int n = TextLength();
  for (int e = child_ ? index_[child_].next_sibling : index_[main_].first_child; e; e = index_[e].next_sibling) {
    if (name.isEmpty() || NameMatches(name, p, index_[e].start + 1, n)) {
      child_ = e;
      return true;
    }
  }
  parent_ = saved.parent;
  main_ = saved.main;
  child_ = saved.child;
  return false;
}

// The current element becomes the parent and the child becomes current. With no child selected,
// current becomes 0, so the next FindElement starts at the first child.
bool XmlDoc::EnterElement() {
  if (!main_) return false;
  parent_ = main_;
  main_ = child_;
  child_ = 0;
  return true;
}

// The element left becomes the child, so a following FindChild continues after it.
bool XmlDoc::LeaveElement() {
  if (!parent_) return false;
  child_ = main_;
  main_ = parent_;
  parent_ = index_[parent_].parent;
  return true;
}

QString XmlDoc::TagName() const { return main_ ? NameOf(main_).toString() : QString(); }

// ---- element geometry ------------------------------------------------------

QStringView XmlDoc::NameOf(int element) const {
  // The name starts one past "<"; ScanName finds its end.
  const int name = index_[element].start + 1;
  return QStringView(Chars() + name, ScanName(Chars(), name, TextLength()) - name);
}

// Both bounds come from the tag lengths kept in the index. Example: "<a>x</a>" at 10 has start tag
// 3 and end tag 4, so the content is [13, 14).
int XmlDoc::ContentStart(int element) const { return index_[element].start + index_.StartTagLength(element); }

int XmlDoc::ContentEnd(int element) const { return index_[element].End() - index_.EndTagLength(element); }

// Looks at the character before the start tag's ">". Example: in "<a/>" that is "/", in "<a>" it
// is "a".
bool XmlDoc::IsEmptyElementTag(int element) const {
  return Chars()[ContentStart(element) - 2] == u'/';
}

int XmlDoc::LastChild(int element) const {
  const int first = index_[element].first_child;
  return first ? index_[first].prev_sibling : 0;
}

// The first child's prev_sibling wraps round to the last child, so the first child must report 0
// here.
int XmlDoc::PreviousSibling(int element) const {
  return index_[index_[element].parent].first_child == element ? 0 : index_[element].prev_sibling;
}

// An element counts as inside itself; MoveElement relies on this to refuse moving an element
// before itself.
bool XmlDoc::IsInside(int element, int ancestor) const {
  for (; element != 0; element = index_[element].parent) {
    if (element == ancestor) return true;
  }
  return false;
}

int XmlDoc::WhiteSpaceEnd(int offset) const { return SkipSpace(Chars(), offset, TextLength()); }

// ---- reading ---------------------------------------------------------------

// The attributes between the tag name and the closing ">" or "/>".
AttributeCursor XmlDoc::AttributesOf(int element) const {
  const char16_t* p = Chars();
  return AttributeCursor(p, ScanName(p, index_[element].start + 1, TextLength()),
                         ContentStart(element) - (IsEmptyElementTag(element) ? 2 : 1));
}

// False when the tag holds more attributes than the cache does.
bool XmlDoc::CacheAttributes(int element) const {
  // A match means the spans are already cached. A tag with more than kCachedAttributes attributes
  // returns false, so Attribute scans the tag directly instead.
  if (attributes_.element == element) return true;
  AttributeCursor cursor = AttributesOf(element);
  xml_scan::Attribute attribute;
  int count = 0;
  while (cursor.Next(&attribute)) {
    if (count == kCachedAttributes) return false;
    attributes_.spans[count++] = {attribute.name_start, attribute.name_end, attribute.value_start, attribute.value_end};
  }
  attributes_.element = element;
  attributes_.count = count;
  return true;
}

// The first attribute with the name wins, and its value is unescaped. Without a current element,
// or without that attribute, the result is empty.
QString XmlDoc::Attribute(QStringView name) const {
  if (!main_) return {};
  const char16_t* p = Chars();
  const auto value = [p](int start, int end) { return UnescapeText(QStringView(p + start, end - start)); };
  if (CacheAttributes(main_)) {
    for (int k = 0; k < attributes_.count; ++k) {
      const AttributeSpan& span = attributes_.spans[k];
      if (NameMatches(name, p, span.name_start, span.name_end)) return value(span.value_start, span.value_end);
    }
    return {};
  }
  AttributeCursor cursor = AttributesOf(main_);
  xml_scan::Attribute attribute;
  while (cursor.Next(&attribute)) {
    if (NameMatches(name, p, attribute.name_start, attribute.name_end))
      return value(attribute.value_start, attribute.value_end);
  }
  return {};
}

QString XmlDoc::ElementText() const { return main_ ? TextOf(main_) : QString(); }

QString XmlDoc::ChildText() const { return child_ ? TextOf(child_) : QString(); }

// Text pieces decoded, CDATA sections as they are, comments, processing
// instructions and declarations left out.
QString XmlDoc::TextOf(int element) const {
  // An element with child elements, or one without an end tag, has no text of its own here.
  if (index_[element].first_child || index_.EndTagLength(element) == 0) return {};
  const char16_t* p = Chars();
  int i = ContentStart(element);
  const int end = ContentEnd(element);
  // The common case: no markup, so the whole content is unescaped at once.
  if (Find(p, i, end, u'<') >= end) return UnescapeText(QStringView(p + i, end - i));
  // The pieces together are never longer than the content.
  QString text(end - i, Qt::Uninitialized);
  char16_t* const first = reinterpret_cast<char16_t*>(text.data());
  char16_t* out = first;
  while (i < end) {
    const int lt = Find(p, i, end, u'<');
    out = xml_text::UnescapeInto(p + i, lt - i, out);
    if (lt >= end) break;
    // Example: content "x &amp; <![CDATA[<y>]]><!--z-->" gives "x & <y>".
    if (StartsWith(p, lt, end, u"<![CDATA[")) {
      const int close = FindSequence(p, lt + 9, end, u"]]>");
      memcpy(out, p + lt + 9, sizeof(char16_t) * (close - lt - 9));
      out += close - lt - 9;
      i = close + 3;
    } else if (StartsWith(p, lt, end, u"<!--")) {
      i = FindSequence(p, lt + 4, end, u"-->") + 3;
    } else if (StartsWith(p, lt, end, u"<?")) {
      i = FindSequence(p, lt + 2, end, u"?>") + 2;
    } else if (StartsWith(p, lt, end, u"<!DOCTYPE")) {
      i = DoctypeEnd(p, lt + 9, end) + 1;
    } else {
      *out++ = u'<';  // a stray end tag, kept as text
      i = lt + 1;
    }
  }
  text.truncate(out - first);
  return text;
}

// ---- editing ---------------------------------------------------------------

// Replaces text_[offset, offset + removed) and moves the index along:
// records after the cut shift, records around it change length. Records
// inside the cut are the caller's business.
bool XmlDoc::Splice(int offset, int removed, QStringView inserted) {
  // A result over kMaxTextLength is refused before anything changes.
  const qsizetype new_length = text_.size() - removed + inserted.size();
  if (new_length > kMaxTextLength) return false;
  // Grows by half again plus 128 so a run of insertions does not reallocate each time.
  if (new_length > text_.capacity()) text_.reserve(new_length + new_length / 2 + 128);
  text_.replace(offset, removed, inserted.data(), inserted.size());
  // Offsets moved, so cached attribute spans may be stale.
  attributes_.element = 0;
  const int delta = static_cast<int>(inserted.size()) - removed;
  const int cut_end = offset + removed;
  index_.ForEachLive([&](ElementRecord& record) {
    // Example: offset 10, removed 2, inserted 5 (delta 3): a record at 12 moves to 15, and a
    // record covering [0, 20) grows to 23. A record starting exactly at an insertion point moves,
    // so the new text lands before it.
    if (record.start >= cut_end) {
      record.start += delta;
    } else if (record.start < offset && record.End() > cut_end) {
      record.length += delta;
    }
  });
  // Set directly, since an edit at offset 0 does not match the enclosing case for the document
  // record.
  index_[0].length = static_cast<int>(new_length);
  return true;
}

bool XmlDoc::SetAttribute(QStringView name, QStringView value) { return SetAttributeOf(main_, name, value); }
bool XmlDoc::SetAttribute(QStringView name, int value) { return SetAttributeOf(main_, name, QString::number(value)); }
bool XmlDoc::SetChildAttribute(QStringView name, QStringView value) { return SetAttributeOf(child_, name, value); }
bool XmlDoc::SetChildAttribute(QStringView name, int value) {
  return SetAttributeOf(child_, name, QString::number(value));
}

// An existing attribute keeps its place and gets the new quoted value (with "=" added if it had
// none). Otherwise the pair goes just before ">" or "/>". Example: "<a>" with b = 1 becomes "<a
// b=\"1\">", and the start tag goes from 3 to 9.
bool XmlDoc::SetAttributeOf(int element, QStringView name, QStringView value) {
  if (!element || !IsWritableName(name)) return false;
  const QString quoted = Concat({u"\"", EscapeText(value, true), u"\""});
  const char16_t* p = Chars();
  AttributeCursor cursor = AttributesOf(element);
  xml_scan::Attribute attribute;
  int offset = ContentStart(element) - (IsEmptyElementTag(element) ? 2 : 1);
  int removed = 0;
  QString inserted = Concat({u" ", name, u"=", quoted});
  while (cursor.Next(&attribute)) {
    if (NameMatches(name, p, attribute.name_start, attribute.name_end)) {
      offset = attribute.token_start;
      removed = attribute.token_end - attribute.token_start;
      inserted = attribute.has_value ? quoted : Concat({u"=", quoted});
      break;
    }
  }
  // The start tag length is read before the splice, then adjusted by the size change, because
  // Splice only moves starts and lengths.
  const int start_tag = index_.StartTagLength(element);
  if (!Splice(offset, removed, inserted)) return false;
  index_.SetStartTagLength(element, start_tag + static_cast<int>(inserted.size()) - removed);
  return true;
}

bool XmlDoc::SetElementText(QStringView value) { return SetTextOf(main_, value); }
bool XmlDoc::SetElementText(int value) { return SetTextOf(main_, QString::number(value)); }
bool XmlDoc::SetChildText(QStringView value) { return SetTextOf(child_, value); }
bool XmlDoc::SetChildText(int value) { return SetTextOf(child_, QString::number(value)); }

bool XmlDoc::SetTextOf(int element, QStringView value) {
  // Refuses elements with child elements, so text never replaces them.
  if (!element || index_[element].first_child) return false;
  const QString escaped = EscapeText(value, false);
  if (index_.EndTagLength(element) > 0) {
    const int start = ContentStart(element);
    // The whole content is replaced, including any comments or CDATA in it.
    return Splice(start, ContentEnd(element) - start, escaped);
  }
  // An empty-element tag is opened; an element that was never ended gets
  // its end tag, so the text stays inside it.
  int content_start = 0;
  return OpenWith(element, escaped, &content_start);
}

// Gives an element without an end tag (an empty-element tag, or one never
// ended) the content and an end tag; reports where the content starts.
bool XmlDoc::OpenWith(int element, QStringView content, int* content_start) {
  // Example: "<a/>" (start tag 4) becomes "<a>x</a>": the "/>" is replaced by ">", the start tag
  // shrinks to 3, and the length becomes 3 + 1 + 4 = 8. An element never ended gets the content
  // and its end tag right after its start tag, with nothing removed.
  const QString end_tag = Concat({u"</", NameOf(element), u">"});
  const bool empty_tag = IsEmptyElementTag(element);
  const int old_start_tag = index_.StartTagLength(element);
  const int start_tag = old_start_tag - (empty_tag ? 1 : 0);
  const int offset = index_[element].start + (empty_tag ? old_start_tag - 2 : old_start_tag);
  if (!Splice(offset, empty_tag ? 2 : 0, Concat({empty_tag ? u">" : u"", content, end_tag}))) return false;
  ElementRecord& record = index_[element];
  *content_start = record.start + start_tag;
  record.length = start_tag + static_cast<int>(content.size() + end_tag.size());
  record.flags &= ~ElementIndex::kNotEnded;
  index_.SetStartTagLength(element, start_tag);
  index_.SetEndTagLength(element, static_cast<int>(end_tag.size()));
  return true;
}

// The new element goes after the current one at this level, or last under the parent when there is
// none, and then becomes current. EnsureIndex lets a fresh, empty document take its first element.
bool XmlDoc::AddElement(QStringView name, QStringView value) {
  if (!EnsureIndex()) return false;
  const int element = AddElementAfter(parent_, main_, name, value);
  if (!element) return false;
  main_ = element;
  child_ = 0;
  return true;
}

bool XmlDoc::AddElement(QStringView name, int value) { return AddElement(name, QString::number(value)); }

// Adds after the current child, or as the last child of the current element, and selects it.
bool XmlDoc::AddChild(QStringView name, QStringView value) {
  if (!main_) return false;
  const int element = AddElementAfter(main_, child_, name, value);
  if (!element) return false;
  child_ = element;
  return true;
}

bool XmlDoc::AddChild(QStringView name, int value) { return AddChild(name, QString::number(value)); }

// A new element after `reference` under `parent`, or as the parent's last
// child when there is no reference. Returns its index, 0 on failure.
int XmlDoc::AddElementAfter(int parent, int reference, QStringView name, QStringView value) {
  if (!IsWritableName(name)) return 0;
  // An empty value writes "<name/>" with no end tag. Example: name "b", value "1" gives
  // "<b>1</b>", with tags of 3 and 4 and a length of 8.
  const QString start_tag = Concat({u"<", name, value.isEmpty() ? u"/>" : u">"});
  const QString end_tag = value.isEmpty() ? QString() : Concat({u"</", name, u">"});
  const QString element_text = Concat({start_tag, EscapeText(value, false), end_tag});
  const InsertPoint point = reference ? AfterPoint(reference) : AppendPoint(parent);
  const int previous = reference ? reference : LastChild(parent);
  int start = 0;
  if (!InsertElementText(parent, point, element_text, &start)) return 0;
  // The record is taken only after the text is in, so a refused splice leaves no record behind.
  const int element = index_.Allocate();
  ElementRecord& record = index_[element];
  record.start = start;
  record.length = static_cast<int>(element_text.size());
  index_.SetStartTagLength(element, static_cast<int>(start_tag.size()));
  index_.SetEndTagLength(element, static_cast<int>(end_tag.size()));
  Link(element, parent, previous);
  return element;
}

bool XmlDoc::RemoveElement() {
  if (!main_) return false;
  // The order matters: the text is cut while the record still holds its offsets, then the record
  // is unlinked and its subtree freed. The cursor moves to the previous sibling, or to 0 for a
  // first child, so the next FindElement starts from the first child.
  const int element = main_;
  const int previous = PreviousSibling(element);
  CutElement(element);
  Unlink(element);
  FreeSubtree(element);
  main_ = previous;
  child_ = 0;
  return true;
}

// Cuts an element's text with the white space after it.
void XmlDoc::CutElement(int element) {
  const int start = index_[element].start;
  // Blanks before the element stay. The element's own records lie inside the cut and are left for
  // the caller.
  Splice(start, WhiteSpaceEnd(index_[element].End()) - start, {});
}

void XmlDoc::FreeSubtree(int element) {
  // Uses an explicit stack, so deep nesting needs no recursion.
  std::vector<int> pending{element};
  while (!pending.empty()) {
    const int next = pending.back();
    pending.pop_back();
    for (int child = index_[next].first_child; child; child = index_[child].next_sibling) pending.push_back(child);
    index_.Free(next);
  }
}

// Links an element under `parent` after `previous` (first when 0).
void XmlDoc::Link(int element, int parent, int previous) {
  // A new first child takes over the old first's pointer to the last child, or points at itself in
  // an empty list. A new last child becomes the target of the first child's prev_sibling.
  ElementRecord& record = index_[element];
  record.parent = parent;
  const int first = index_[parent].first_child;
  if (previous == 0) {
    record.next_sibling = first;
    record.prev_sibling = first ? index_[first].prev_sibling : element;
    if (first) index_[first].prev_sibling = element;
    index_[parent].first_child = element;
    return;
  }
  const int next = index_[previous].next_sibling;
  record.next_sibling = next;
  record.prev_sibling = previous;
  index_[previous].next_sibling = element;
  index_[next ? next : first].prev_sibling = element;
}

// Removing the first child hands its pointer to the last child on to the next one. Removing the
// last child points the first child back at the new last one. The removed record keeps its stale
// links.
void XmlDoc::Unlink(int element) {
  const ElementRecord& record = index_[element];
  ElementRecord& parent = index_[record.parent];
  const int next = record.next_sibling;
  if (parent.first_child == element) {
    parent.first_child = next;
    if (next) index_[next].prev_sibling = record.prev_sibling;
    return;
  }
  const int previous = record.prev_sibling;
  index_[previous].next_sibling = next;
  index_[next ? next : parent.first_child].prev_sibling = previous;
}

// ---- where new element text goes ------------------------------------------

// Something other than blanks before the offset on its line.
bool XmlDoc::NeedsLineBefore(int offset) const {
  // Example: "  <a/>" at the start of a line gives false at offset 2, since only blanks lie back
  // to the line start; "x <a/>" gives true.
  const char16_t* p = Chars();
  while (offset > 0 && (p[offset - 1] == u' ' || p[offset - 1] == u'\t')) --offset;
  return offset > 0 && p[offset - 1] != u'\n';
}

// After an element and the white space that follows it.
XmlDoc::InsertPoint XmlDoc::AfterPoint(int element) const {
  // The skipped white space includes the next line's indentation, so the new element takes that
  // place and is followed by a CR LF.
  const int offset = WhiteSpaceEnd(index_[element].End());
  return {offset, NeedsLineBefore(offset), false};
}

// After the parent's last child; in a parent without children at the start
// of its content (past leading blanks), at the end of the text for the
// document level, and into a new end tag for a parent that has none.
XmlDoc::InsertPoint XmlDoc::AppendPoint(int parent) const {
  if (const int last = LastChild(parent)) return AfterPoint(last);
  // The document level appends at the end of the text.
  if (parent == 0) return {TextLength(), NeedsLineBefore(TextLength()), false};
  // The offset is unused here; OpenWith places the text.
  if (index_.EndTagLength(parent) == 0) return {0, false, true};
  const int offset = WhiteSpaceEnd(ContentStart(parent));
  return {offset, NeedsLineBefore(offset), false};
}

// Just before an element: at the start of its line when only blanks
// precede it there.
XmlDoc::InsertPoint XmlDoc::BeforePoint(int element) const {
  // Example: for "  <b/>" at the start of a line, the offset backs up to the line start, so the
  // new line goes before the indentation and b keeps it.
  const char16_t* p = Chars();
  const int start = index_[element].start;
  int offset = start;
  while (offset > 0 && (p[offset - 1] == u' ' || p[offset - 1] == u'\t')) --offset;
  if (offset == 0 || p[offset - 1] == u'\n') return {offset, false, false};
  return {start, true, false};
}

// Writes an element's text at `point` on a line of its own and reports
// where it starts. A parent without an end tag is given one around it.
bool XmlDoc::InsertElementText(int parent, const InsertPoint& point, QStringView element_text,
                               int* element_start) {
  if (!point.open_parent) {
    const QString line = Concat({point.line_before ? kLineBreak : u"", element_text, kLineBreak});
    if (!Splice(point.offset, 0, line)) return false;
    *element_start = point.offset + (point.line_before ? static_cast<int>(kLineBreak.size()) : 0);
    return true;
  }
  int content_start = 0;
  // The content is CR LF, the element, CR LF, so the element starts two units into the new
  // content.
  if (!OpenWith(parent, Concat({kLineBreak, element_text, kLineBreak}), &content_start)) return false;
  *element_start = content_start + static_cast<int>(kLineBreak.size());
  return true;
}

// ---- positions and moving --------------------------------------------------

XmlDoc::Position XmlDoc::SavePosition() const { return {parent_, main_, child_}; }

// A position is taken only if each level is still a live record under the level above; otherwise
// the cursor stays as it was. An empty index accepts only the all-zero position.
bool XmlDoc::RestorePosition(const Position& position) {
  const auto fits = [this](int element, int parent) {
    return element == 0 || (index_.IsLive(element) && index_[element].parent == parent);
  };
  if (index_.IsEmpty()) return position.parent == 0 && position.main == 0 && position.child == 0;
  if (position.parent != 0 && !index_.IsLive(position.parent)) return false;
  if (!fits(position.main, position.parent) || !fits(position.child, position.main)) return false;
  if (position.main == 0 && position.child != 0) return false;
  parent_ = position.parent;
  main_ = position.main;
  child_ = position.child;
  return true;
}

// Only the current element of each position is used. A target inside the moved element, or the
// element itself, is refused.
bool XmlDoc::MoveElement(const Position& source, const Position& before) {
  const int element = source.main;
  const int target = before.main;
  if (!index_.IsLive(element) || !index_.IsLive(target) || IsInside(target, element)) return false;
  return MoveTo(element, index_[target].parent, target);
}

// The target's current element becomes the new parent, and the moved element goes after its last
// child.
bool XmlDoc::MoveElementToEnd(const Position& source, const Position& parent) {
  const int element = source.main;
  const int target = parent.main;
  if (!index_.IsLive(element) || !index_.IsLive(target) || IsInside(target, element)) return false;
  return MoveTo(element, target, 0);
}

// Cuts the element and writes it back before `before` (or as the last child
// of `parent` when 0). Its subtree keeps its records; their offsets are
// restored relative to the new start.
bool XmlDoc::MoveTo(int element, int parent, int before) {
  // Room for the line breaks and a parent's new end tag, checked before
  // anything is cut.
  const qsizetype slack = kLineBreak.size() * 2 + (parent ? NameOf(parent).size() + 3 : 0);
  if (text_.size() + slack > kMaxTextLength) return false;
  const int old_start = index_[element].start;
  const QString element_text = text_.mid(old_start, index_[element].length);
  struct Saved {
    int index;
    int offset;
    int length;
  };
  std::vector<Saved> subtree;
  std::vector<int> pending{element};
  while (!pending.empty()) {
    const int next = pending.back();
    pending.pop_back();
    // Offsets are saved relative to the old start. The insert's own splice may shift these
    // records, which lie outside the live text at that point, so all of them are rewritten
    // afterwards.
    subtree.push_back({next, index_[next].start - old_start, index_[next].length});
    for (int child = index_[next].first_child; child; child = index_[child].next_sibling) pending.push_back(child);
  }

  CutElement(element);
  Unlink(element);
  // The insert point and previous sibling are found after the cut and unlink, so they refer to the
  // shortened text and a sibling list without the element.
  const InsertPoint point = before ? BeforePoint(before) : AppendPoint(parent);
  const int previous = before ? PreviousSibling(before) : LastChild(parent);
  int new_start = 0;
  InsertElementText(parent, point, element_text, &new_start);  // cannot fail: the room was checked
  for (const Saved& saved : subtree) {
    index_[saved.index].start = new_start + saved.offset;
    index_[saved.index].length = saved.length;
  }
  Link(element, parent, previous);
  // The cursor lands on the moved element under its new parent.
  parent_ = parent;
  main_ = element;
  child_ = 0;
  return true;
}

// ---- self-check ------------------------------------------------------------

bool XmlDoc::CheckIndex() const {
  // An empty index is consistent only for empty text or text too large to index.
  if (index_.IsEmpty()) return text_.isEmpty() || text_.size() > kMaxTextLength;
  if (index_[0].length != TextLength() || index_[0].start != 0) return false;
  int reachable = 0;
  std::vector<int> pending{0};
  while (!pending.empty()) {
    const int element = pending.back();
    pending.pop_back();
    // CheckChildren counts each child it reaches, so the sum covers every record below the
    // document.
    if (!CheckChildren(element, &reachable)) return false;
    for (int child = index_[element].first_child; child; child = index_[child].next_sibling) pending.push_back(child);
  }
  int live = 0;
  // Record 0 is skipped, since it is never counted as a child.
  for (int i = 1; i < index_.NextFree(); ++i) live += index_.IsLive(i) ? 1 : 0;
  const Position position = SavePosition();
  const auto related = [this](int element, int parent) {
    return element == 0 || (index_.IsLive(element) && index_[element].parent == parent);
  };
  // Every live record must be reachable, and the cursor must meet the same rules RestorePosition
  // enforces.
  return live == reachable && (parent_ == 0 || index_.IsLive(parent_)) && related(position.main, parent_) &&
         related(position.child, main_) && (main_ != 0 || child_ == 0);
}

// The children of `element` lie in order inside its content, each with
// tags where the index says, linked both ways.
bool XmlDoc::CheckChildren(int element, int* count) const {
  const char16_t* p = Chars();
  const int n = TextLength();
  // Children must lie in order within the parent's content; at document level that is the whole
  // text.
  int floor = element ? ContentStart(element) : 0;
  const int ceiling = element ? ContentEnd(element) : n;
  const int first = index_[element].first_child;
  int previous = 0;
  for (int child = first; child; child = index_[child].next_sibling) {
    const ElementRecord& record = index_[child];
    // Counting past NextFree catches a next_sibling chain that loops.
    if (!index_.IsLive(child) || record.parent != element || ++*count > index_.NextFree()) return false;
    if (previous && record.prev_sibling != previous) return false;
    const int start_tag = index_.StartTagLength(child);
    const int end_tag = index_.EndTagLength(child);
    // A start tag shorter than 3 units cannot hold "<", a name and ">".
    if (record.start < floor || record.End() > ceiling || start_tag < 3 || start_tag + end_tag > record.length)
      return false;
    if (p[record.start] != u'<' || !StartsName(p[record.start + 1]) || p[record.start + start_tag - 1] != u'>')
      return false;
    if (TagEnd(p, ScanName(p, record.start + 1, n), n) != record.start + start_tag - 1) return false;
    if (end_tag == 0) {
      // Without an end tag, the element is just its start tag and has no children.
      if (record.length != start_tag || record.first_child != 0) return false;
    } else {
      const int end_start = record.End() - end_tag;
      const QStringView end_name(p + end_start + 2, ScanName(p, end_start + 2, n) - end_start - 2);
      if (!StartsWith(p, end_start, n, u"</") || p[record.End() - 1] != u'>' || end_name != NameOf(child))
        return false;
    }
    floor = record.End();
    previous = child;
  }
  // The first child's prev_sibling must name the last child reached.
  return first == 0 || index_[first].prev_sibling == previous;
}

// ---- text helpers ----------------------------------------------------------

QString XmlDoc::EscapeText(QStringView text, bool escape_quotes) { return xml_text::Escape(text, escape_quotes); }

QString XmlDoc::UnescapeText(QStringView text) { return xml_text::Unescape(text); }

QString XmlDoc::DeclaredEncoding(QStringView text) { return xml_text::DeclaredEncoding(text); }

int XmlDoc::CodePageOf(QStringView encoding_name) { return encoding_names::CodePageOf(encoding_name); }
