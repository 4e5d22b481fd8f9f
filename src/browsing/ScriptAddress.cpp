#include "browsing/ScriptAddress.h"

bool IsScriptAddress(const QString& address) {
  static const QString kScheme = QStringLiteral("javascript:");
  QString scheme;
  for (const QChar c : address) {
    // The engine drops these before it reads the scheme.
    if (c == u'\t' || c == u'\n' || c == u'\r') continue;
    if (scheme.isEmpty() && c.unicode() <= 0x20) continue;
    scheme.append(c);
    if (scheme.size() == kScheme.size()) break;
  }
  return scheme.compare(kScheme, Qt::CaseInsensitive) == 0;
}
