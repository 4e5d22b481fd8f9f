#include "browsing/FileSafeName.h"

#include "common/DeviceFileNames.h"

namespace {

// Leaves room for a folder and a suffix within the usual 255-unit limits.
constexpr qsizetype kMaxLength = 100;
constexpr char16_t kReplacement = u'_';

bool IsReserved(QChar c) {
  static const QString kReservedCharacters = QStringLiteral("\\/:*?\"<>|");
  return c.unicode() < 0x20 || c.unicode() == 0x7f || kReservedCharacters.contains(c);
}

QString TrimDotsAndBlanks(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  const auto trimmable = [](QChar c) { return c == u'.' || c == u' '; };
  while (begin < end && trimmable(text[begin])) ++begin;
  while (end > begin && trimmable(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

}  // namespace

QString FileSafeName(const QString& title, const QString& fallback) {
  QString name;
  name.reserve(title.size());
  bool blank_pending = false;
  for (const QChar c : title) {
    // Tabs and line breaks in titles are layout, not content: one blank.
    if (c.isSpace()) {
      blank_pending = !name.isEmpty();
      continue;
    }
    if (blank_pending) name += u' ';
    blank_pending = false;
    name += IsReserved(c) ? QChar(kReplacement) : c;
  }
  name = TrimDotsAndBlanks(name);
  if (name.size() > kMaxLength) {
    // Never cut a character that takes two UTF-16 units in half.
    const qsizetype cut = name[kMaxLength - 1].isHighSurrogate() ? kMaxLength - 1 : kMaxLength;
    name = TrimDotsAndBlanks(name.left(cut));
  }
  if (name.isEmpty()) return fallback;
  if (IsDeviceFileName(name)) name.prepend(kReplacement);
  return name;
}
