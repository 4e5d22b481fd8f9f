#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Where a download's file name comes from and how it is made safe to create
// inside the chosen folder.
namespace download_name {

// "%" followed by two hexadecimal digits gives one byte, "+" a blank; any
// other byte stays as it is.
QByteArray PercentDecode(QByteArrayView text);

// UTF-8 when the bytes are valid UTF-8, else the ANSI code page.
QString DecodeUtf8ElseAnsi(QByteArrayView bytes);

// The address part: the text after the last "/", cut at the first "?",
// percent-decoded.
QString NameFromAddress(const QString& address);

// The name a Content-Disposition value gives: "filename*=" (charset''
// percent-encoded, which wins) or "filename=" (quoted or bare,
// percent-decoded); empty when it gives none.
QString NameFromContentDisposition(QByteArrayView value);

struct SafeName {
  QString name;
  bool changed = false;  // the name asked for could not be used as it was
};

// Reduces a name to one plain file name that cannot leave the folder it is
// created in: only the part after the last separator, no control or reserved
// characters, no leading or trailing dots and blanks, no reserved device
// names, and short enough (in UTF-8 bytes) that a numbered variant still
// fits the usual 255-byte limit; the extension survives a cut.
SafeName SafeBaseName(const QString& name);

// The first of name, base(1)ext, base(2)ext, ... that does not exist in
// `folder`; base and extension split at the last ".".
QString FreeFileName(const QString& folder, const QString& name);

// "应用程序" for ".exe", "WinRAR压缩文件" for ".rar", else the extension
// followed by "文件"; "未知文件" without one, empty for an empty name.
QString TypeName(const QString& name);

// The type field: type name, three blanks and the length in MB (two
// decimals), or in KB below 0.1 MB; empty when the length is unknown (< 0).
QString TypeText(const QString& name, qint64 length);

}  // namespace download_name
