/*
 * Maps "mnu:" addresses to page names and to files of the html folder. It also builds and reads
 * error-page addresses, which carry the failed address after "?". FileForName and IsInternalName
 * share one table of page names, and NameOf supplies the names they are checked against.
 */
#include "browsing/InternalPages.h"

#include <QHash>
#include <QRegularExpression>

namespace internal_pages {

namespace {

// The keys are lower case, and every lookup lowers the name first.
const QHash<QString, QString>& PageFiles() {
  static const QHash<QString, QString> files = {
      {QStringLiteral("start"), QStringLiteral("start.html")},
      {QStringLiteral("cfg"), QStringLiteral("config.html")},
      {QStringLiteral("err"), QStringLiteral("error.html")},
      {QStringLiteral("404err"), QStringLiteral("404error.html")},
      {QStringLiteral("last"), QStringLiteral("last.html")},
      {QStringLiteral("form"), QStringLiteral("form.html")},
  };
  return files;
}

}  // namespace

QString NameOf(const QString& address) {
  // The scheme test ignores case, so "MNU:Start" gives "start".
  if (!address.startsWith(kScheme + u':', Qt::CaseInsensitive)) return {};
  QString name = address.mid(kScheme.size() + 1);
  const qsizetype end = name.indexOf(QRegularExpression(QStringLiteral("[?#]")));
  if (end >= 0) name.truncate(end);
  return name.toLower();
}

QString FileForName(const QString& name) {
  const QString page = PageFiles().value(name.toLower());
  if (!page.isEmpty()) return page;
  // Plain file names only: no folders, so nothing outside the html folder.
  static const QRegularExpression kPlainFile(QStringLiteral("^[A-Za-z0-9_-]+\\.[A-Za-z0-9]+$"));
  return kPlainFile.match(name).hasMatch() ? name : QString();
}

bool IsErrorPage(const QString& address) {
  const QString name = NameOf(address);
  return name == u"err" || name == u"404err";
}

bool IsInternalName(const QString& address) { return PageFiles().contains(NameOf(address)); }

QString ErrorPageFor(const QString& error_page, const QString& failed_address) {
  // The failed address is appended as it is. FailedAddressOf splits at the first "?", so a failed
  // address that itself holds "?" comes back whole.
  return failed_address.isEmpty() ? error_page : error_page + u'?' + failed_address;
}

QString FailedAddressOf(const QString& error_page_address) {
  const qsizetype query = error_page_address.indexOf(u'?');
  return query < 0 ? QString() : error_page_address.mid(query + 1);
}

QByteArray MimeTypeFor(const QString& file_name) {
  static const QHash<QString, QByteArray> types = {
      {QStringLiteral("html"), "text/html"},       {QStringLiteral("htm"), "text/html"},
      {QStringLiteral("css"), "text/css"},         {QStringLiteral("js"), "text/javascript"},
      {QStringLiteral("png"), "image/png"},        {QStringLiteral("jpg"), "image/jpeg"},
      {QStringLiteral("jpeg"), "image/jpeg"},      {QStringLiteral("gif"), "image/gif"},
      {QStringLiteral("svg"), "image/svg+xml"},    {QStringLiteral("ico"), "image/x-icon"},
      {QStringLiteral("json"), "application/json"},
  };
  // The extension is the lower-cased text after the last dot. A name without a dot uses the whole
  // name, which usually falls to the octet-stream default.
  const QString extension = file_name.section(u'.', -1).toLower();
  return types.value(extension, "application/octet-stream");
}

}  // namespace internal_pages
