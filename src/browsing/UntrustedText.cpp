/*
 * Makes text chosen by a page show literally in three kinds of Qt widget, so that markup,
 * mnemonics and the modified mark come out as plain characters.
 */
#include "browsing/UntrustedText.h"

#include <QTextDocument>

namespace untrusted_text {

QString ForToolTip(const QString& text) {
  if (text.isEmpty()) return text;
  return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QString ForMenu(const QString& text) {
  QString shown = text;
  // Qt draws a doubled ampersand as one literal "&", so "A&B" becomes "A&&B" and shows as written.
  return shown.replace(u'&', QStringLiteral("&&"));
}

QString ForWindowTitle(const QString& text) {
  QString shown = text;
  return shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

}  // namespace untrusted_text
