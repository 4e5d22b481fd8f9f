#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QFile;

// The byte side of XmlDoc's files: which encoding a file is in and the
// conversion both ways, with the notes that go into the result text.
namespace xml_file_codec {

struct Decoded {
  QString text;
  QString notes;  // encoding name (or "ANSI") and what the conversion did
};

// A file's bytes to text: byte-order mark, else the encoding declared in the
// first 1024 bytes, else a test for UTF-8; what is left unknown is read in
// the system ANSI code page.
Decoded Decode(QByteArrayView bytes);

// The same for an open file. A UTF-8 file is decoded block by block as it
// is read, so its bytes are never held whole. False when a read fails.
bool Read(QFile* file, Decoded* decoded);

struct Encoded {
  QByteArray bytes;
  QString notes;
};

// Text to bytes in the encoding the text declares ("UTF-8" when it declares
// none but starts with "<").
Encoded Encode(QStringView text);

}  // namespace xml_file_codec
