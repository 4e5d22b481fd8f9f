/*
 * Turns a list of file types into the save dialog's filter string and maps the dialog's answer
 * back to a path and a type key. Filter joins the FilterOf text of each type. Resolve recognises
 * the selected filter by rebuilding that same text, so both must keep going through FilterOf.
 */
#include "browsing/FileTypeChoice.h"

#include <QFileInfo>

QString FileTypeChoice::FilterOf(const Type& type) {
  QStringList patterns;
  for (const QString& suffix : type.suffixes) patterns << QStringLiteral("*.") + suffix;
  return type.label + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

QString FileTypeChoice::Filter() const {
  QStringList filters;
  for (const Type& type : types_) filters << FilterOf(type);
  return filters.join(QStringLiteral(";;"));
}

std::optional<FileTypeChoice::Choice> FileTypeChoice::Resolve(const QString& path,
                                                             const QString& selected_filter) const {
  if (path.isEmpty() || types_.isEmpty()) return std::nullopt;
  // When the selected filter matches no type, the first type applies. When several types match,
  // the last match wins.
  const Type* selected = &types_.first();
  for (const Type& type : types_) {
    if (FilterOf(type) == selected_filter) selected = &type;
  }
  // The suffix is compared in lower case, so "a.PNG" matches "png". A known suffix on the path
  // beats the selected filter, so "a.png" chosen under a JPEG filter still resolves to the png
  // type.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (selected->suffixes.contains(suffix)) return Choice{path, selected->key};
  for (const Type& type : types_) {
    if (type.suffixes.contains(suffix)) return Choice{path, type.key};
  }
  // With no known suffix, the selected type's first suffix is added: "shot" under the PNG filter
  // becomes "shot.png".
  return Choice{path + u'.' + selected->suffixes.first(), selected->key};
}

QString FileTypeChoice::DialogFilter(const QString& semicolon_filter) {
  // Only the text from the first "(" on is rewritten, so "Web文件(*.htm;*.html)" becomes "Web文件
  // (*.htm *.html)". Text without "(" comes back unchanged.
  const qsizetype open = semicolon_filter.indexOf(u'(');
  if (open < 0) return semicolon_filter;
  QString patterns = semicolon_filter.mid(open);
  patterns.replace(u';', u' ');
  return semicolon_filter.left(open) + u' ' + patterns;
}
