#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>

// What page script may ask of the program through window.external: the
// member names and their dispatch identifiers, the argument checks, and what
// a page learns depending on where it really comes from. Only the program's
// own pages learn about the account; a web page can at most ask the user,
// after a user action, to add a favorite.
class PageExternal {
 public:
  static constexpr int kAddFavorite = 4;
  static constexpr int kIsLogin = 257;
  static constexpr int kGetUsername = 258;
  static constexpr int kUnknownName = -1;

  // The network-favorites account as the frame knows it.
  struct Account {
    bool logged_in = false;
    QString user_id;
  };
  using AccountProvider = std::function<Account()>;

  // Who calls. `page_url` is the engine's committed address of the page;
  // `document_url` and `user_activated` come from the bridge's own script,
  // which runs apart from page script, in the calling document.
  struct Caller {
    QUrl page_url;
    QUrl document_url;
    bool user_activated = false;
  };

  struct Outcome {
    enum class Kind { kNothing, kValue, kAskAddFavorite, kUnknownName };
    Kind kind = Kind::kNothing;
    QVariant value;   // kValue
    QString address;  // kAskAddFavorite
    QString title;    // kAskAddFavorite

    friend bool operator==(const Outcome&, const Outcome&) = default;
  };

  // Longest favorite title a page may propose; the rest is cut.
  static constexpr qsizetype kMaxTitleChars = 1024;

  // The member names in dispatch order.
  static QStringList MemberNames();
  // kUnknownName for a name not in the table (names compare with case).
  static int DispatchId(const QString& name);
  // True only when both the engine and the document itself say the document
  // is one of the program's pages.
  static bool IsInternalDocument(const QUrl& page_url, const QUrl& document_url);

  // What a web page learns from a member without asking the program (false
  // for "IsLogin", "" for "GetUsername"); invalid for members with no result.
  static QVariant WebPageAnswer(int id);

  // The account is asked for only when an internal page needs it.
  static Outcome Call(const Caller& caller, const QString& name, const QVariantList& args,
                      const AccountProvider& account);
};
