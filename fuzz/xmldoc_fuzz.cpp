// Input: byte 0 picks how the rest becomes text (bit 0: as file bytes through
// the loader's decoding, else as raw UTF-16 units), byte 1 is the length of
// an edit script that follows, the remaining bytes are the document.
#include <cstddef>
#include <cstdint>

#include <QString>

#include "common/Utf8.h"
#include "common/XmlDoc.h"
#include "common/XmlFileCodec.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr QStringView kNames[] = {u"", u"a", u"item", u"dir", u"title", u"x:y", u"a b", u"Item"};
constexpr QStringView kValues[] = {u"", u"v", u"<&>\"'", u"中文 &amp; x", u"]]>", u"\r\n", u"\U0001F600"};
constexpr QStringView kAttributes[] = {u"a", u"id", u"URL", u"name"};

QString TextFrom(QByteArrayView bytes, bool as_file) {
  if (as_file) return xml_file_codec::Decode(bytes).text;
  return QString(reinterpret_cast<const QChar*>(bytes.data()), bytes.size() / 2);
}

// Every element in document order with its name, attributes and texts,
// without recursion so deep documents cannot exhaust the stack.
QString Walk(XmlDoc& doc) {
  QString outline;
  doc.ResetPosition();
  for (;;) {
    if (doc.FindElement()) {
      outline += u'<' + doc.TagName();
      for (QStringView attribute : kAttributes) outline += u'|' + doc.Attribute(attribute);
      outline += u'=' + doc.ElementText();
      // Entered with no child position, so the walk goes on at the first child.
      Require(doc.EnterElement());
      continue;
    }
    if (!doc.LeaveElement()) break;
    outline += u'>';
  }
  return outline;
}

class Script {
 public:
  Script(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return next_ >= size_; }
  uint8_t Next() { return next_ < size_ ? data_[next_++] : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t next_ = 0;
};

void Edit(XmlDoc& doc, Script& script) {
  XmlDoc::Position saved[4];
  while (!script.Done()) {
    const uint8_t op = script.Next();
    const uint8_t argument = script.Next();
    const QStringView name = kNames[argument % std::size(kNames)];
    const QStringView value = kValues[(argument >> 3) % std::size(kValues)];
    XmlDoc::Position& slot = saved[argument & 3];
    const XmlDoc::Position& other = saved[(argument >> 2) & 3];
    switch (op % 18) {
      case 0: doc.ResetPosition(); break;
      case 1: doc.FindElement(name); break;
      case 2: doc.FindChild(name); break;
      case 3: doc.EnterElement(); break;
      case 4: doc.LeaveElement(); break;
      case 5: doc.SetAttribute(kAttributes[argument & 3], value); break;
      case 6: doc.SetChildAttribute(kAttributes[argument & 3], argument); break;
      case 7: doc.SetElementText(value); break;
      case 8: doc.SetChildText(value); break;
      case 9: doc.AddElement(name, value); break;
      case 10: doc.AddChild(name, value); break;
      case 11: doc.RemoveElement(); break;
      case 12: slot = doc.SavePosition(); break;
      case 13: doc.RestorePosition(slot); break;
      case 14: doc.MoveElement(slot, other); break;
      case 15: doc.MoveElementToEnd(slot, other); break;
      case 16: doc.TagName(); doc.Attribute(name); doc.ElementText(); doc.ChildText(); break;
      default: doc.SetAttribute(name, value); break;
    }
    Require(doc.CheckIndex());
  }
}

// Decoding a file block by block gives the text decoding it whole gives.
void CheckPiecewiseDecoding(QByteArrayView bytes, int piece) {
  utf8::StreamDecoder decoder(bytes.size());
  for (qsizetype at = 0; at < bytes.size(); at += piece)
    decoder.Feed(bytes.sliced(at, qMin<qsizetype>(piece, bytes.size() - at)));
  Require(decoder.Finish() == utf8::Decode(bytes));
}

// A short UTF-8 document survives the trip through file bytes unchanged.
void CheckFileRoundTrip(const QString& text) {
  if (text.size() > 300 || text.startsWith(QChar(0xFEFF))) return;
  const QString encoding = XmlDoc::DeclaredEncoding(text);
  const bool utf8 = XmlDoc::CodePageOf(encoding) == 65001 || (encoding.isEmpty() && text.startsWith(u'<'));
  if (!utf8) return;
  Require(xml_file_codec::Decode(xml_file_codec::Encode(text).bytes).text == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool as_file = data[0] & 1;
  const size_t script_size = qMin<size_t>(data[1], size - 2);
  Script script(data + 2, script_size);
  const QByteArrayView document(data + 2 + script_size, static_cast<qsizetype>(size - 2 - script_size));
  const QString text = TextFrom(document, as_file);
  if (as_file) CheckPiecewiseDecoding(document, 1 + (data[0] >> 3));

  XmlDoc doc;
  const bool well_formed = doc.SetText(text);
  Require(doc.CheckIndex());
  Require(doc.Text() == text);
  Walk(doc);
  XmlDoc::UnescapeText(text);
  XmlDoc::EscapeText(text, data[0] & 2);

  Edit(doc, script);
  CheckFileRoundTrip(doc.Text());
  // Edits of a well-formed document leave a text that parses to the same tree.
  if (well_formed) {
    XmlDoc reparsed;
    reparsed.SetText(doc.Text());
    Require(reparsed.CheckIndex());
    Require(Walk(reparsed) == Walk(doc));
  }
  return 0;
}
