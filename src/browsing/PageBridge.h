#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QWebEngineScript>
#include <functional>

#include "browsing/PageExternal.h"

class QWebChannel;
class QWebEnginePage;

// The bridge between page script and the program for one page.
//
// Every document of the page gets `window.external` (a script in the page's
// own world) whose calls travel as DOM events to a relay script in a world
// page script cannot reach; only the relay holds the web channel to this
// object. What a call may learn or do is decided here, from the page's real
// address, never from anything the page says about itself. On the program's
// own pages the relay also reports clicks on elements with an id.
class PageBridge : public QObject {
  Q_OBJECT

 public:
  // The world of the relay and of the program's element scripts.
  static constexpr QWebEngineScript::ScriptWorldId kWorld = QWebEngineScript::ApplicationWorld;

  explicit PageBridge(QWebEnginePage* page);

  void SetAccountProvider(PageExternal::AccountProvider provider) { account_ = std::move(provider); }
  // The page shows one of the program's pages.
  bool IsInternalPage() const;

  // For the relay only (through the web channel).
  Q_INVOKABLE QVariantMap Call(const QString& document_url, bool user_activated, const QString& name,
                               const QVariantList& args);
  Q_INVOKABLE void Clicked(const QString& document_url, const QString& element_id);
  Q_INVOKABLE void DropTargetChanged(bool page_takes_drop);

 signals:
  void AddFavoriteRequested(const QString& address, const QString& title);
  // `page_name` is the internal page's name ("last", "cfg" …).
  void InternalPageClicked(const QString& page_name, const QString& element_id);
  void PageTakesDropChanged(bool takes);

 private:
  void InstallScripts();

  QWebEnginePage* page_;
  QWebChannel* channel_;
  PageExternal::AccountProvider account_;
};
