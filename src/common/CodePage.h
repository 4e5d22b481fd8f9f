#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Conversion between UTF-16 and the numbered code pages of the program's
// files and services. Code page 0 stands for the system's ANSI code page.
namespace codepage {

inline constexpr int kAnsi = 0;
inline constexpr int kGbk = 936;
inline constexpr int kUtf16Le = 1200;
inline constexpr int kUtf16Be = 1201;
inline constexpr int kUtf7 = 65000;
inline constexpr int kUtf8 = 65001;
inline constexpr int kUtf32 = 65005;

// The platform's ANSI code page; 936 where the platform has none.
int AnsiCodePage();

// True when the platform converter can handle the code page.
bool IsSupported(int code_page);

// Undecodable bytes become "?". `ok` is false when the code page is unknown
// (the result is then empty).
QString ToUnicode(QByteArrayView bytes, int code_page, bool* ok = nullptr);

// Characters the code page cannot hold become "?" and set `replaced`.
// An unknown code page gives empty bytes and sets `replaced` when text was lost.
QByteArray FromUnicode(QStringView text, int code_page, bool* replaced = nullptr);

inline QString FromAnsi(QByteArrayView bytes) { return ToUnicode(bytes, kAnsi); }
inline QByteArray ToAnsi(QStringView text, bool* replaced = nullptr) {
  return FromUnicode(text, kAnsi, replaced);
}

}  // namespace codepage
