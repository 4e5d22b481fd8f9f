#pragma once

#include <QString>
#include <QUrl>

// The program's own pages, addressed by "mnu:" names and served from the
// html folder of the program folder.
namespace internal_pages {

inline const QString kScheme = QStringLiteral("mnu");
inline const QString kStart = QStringLiteral("mnu:start");
inline const QString kConfig = QStringLiteral("mnu:cfg");
inline const QString kError = QStringLiteral("mnu:err");
inline const QString kNotFound = QStringLiteral("mnu:404err");
inline const QString kRecovery = QStringLiteral("mnu:last");
inline const QString kForm = QStringLiteral("mnu:form");
inline const QString kBlank = QStringLiteral("mnu:blank");
inline const QString kAboutBlank = QStringLiteral("about:blank");

// The html file that serves a page name ("start", "err" …); empty for none.
// Other names are files of the html folder themselves (style sheets,
// scripts, images the pages use), with no way out of that folder.
QString FileForName(const QString& name);

// The name part of "mnu:name?query#fragment", lower case ("last" for
// "mnu:last"); empty for other addresses.
QString NameOf(const QString& address);

// True for "mnu:err" and "mnu:404err", with or without a failed address.
bool IsErrorPage(const QString& address);
// True for a "mnu:" name of the page table.
bool IsInternalName(const QString& address);

// "mnu:err?<failed address>" (the failed address may hold "?" and "#").
QString ErrorPageFor(const QString& error_page, const QString& failed_address);
// The failed address an error page carries; empty when none.
QString FailedAddressOf(const QString& error_page_address);

// The content type of a served file, from its extension.
QByteArray MimeTypeFor(const QString& file_name);

}  // namespace internal_pages
