#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The texts around the address field: what it shows for an address, what it
// hands on when read, the site icon file of an address, and the page line of
// "复制页面标题和网址".
class AddressBarText {
 public:
  // The active page as the frame knows it.
  struct Page {
    QString title;
    QString address;
    QString failed_address;  // what an error page stands for
  };

  // The engine's page for an address with a protocol nobody handles.
  static inline const QString kUnknownProtocolPrefix = QStringLiteral("res://ieframe.dll/unknownprotocol.htm#");
  static inline const QString kUnreachableTitle = QStringLiteral("无法访问该页面");

  // What the field shows for `address`: "mnu:start" for the start page's
  // files, "mnu:blank" for "about:blank". Empty: leave the field as it is.
  static QString Shown(QStringView address, const QStringList& start_page_addresses);

  // The field text as acted on: cut at the read limit, control characters
  // (line breaks of a pasted text among them) taken out.
  static QString Read(QStringView field_text);

  // <files folder>/Ico/<host>_favicon.ico; empty when the address has no
  // host that can name a file.
  static QString SiteIconPath(const QString& files_folder, QStringView address);

  // Title, one blank, address; an error page gives the failed address.
  static QString TitleAndAddress(const Page& page);
};
