/*
 * Builds the two scripts every page gets and answers the relay's web-channel calls. The main-world
 * script defines window.external from a JSON table of member names and their web-page answers.
 * Each call becomes a DOM event, which the relay in the isolated world forwards to Call together
 * with the document's address and user activation. Call turns PageExternal's outcome into a reply
 * map, and the relay sends it back as an event tagged with the call's id. Only the program's pages
 * send a non-zero id and so get a settled promise. Clicks and drop-target changes reach the
 * program as signals.
 */
#include "browsing/PageBridge.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>

#include "browsing/InternalPages.h"
#include "common/FaultLog.h"

namespace {

// The name this object is registered under in the channel; the relay script reads it as
// channel.objects.<name> once %1 is filled in.
const QString kChannelObject = QStringLiteral("vellohost");

// Page world: `window.external`. Calls become "vello-external-call" events
// with a JSON text; answers come back as "vello-external-reply" events.
// Web pages get the answers that hold for every web page at once; the
// program's own pages get promises of the program's answers. Member names
// not in the table are simply absent, so calling one is a script error that
// names it.
constexpr char kExternalScript[] = R"JS((function () {
  'use strict';
  var answers = %1;
  var internal = location.protocol === 'mnu:';
  var doc = document;
  var dispatch = EventTarget.prototype.dispatchEvent;
  var listen = EventTarget.prototype.addEventListener;
  var Custom = CustomEvent, stringify = JSON.stringify, parse = JSON.parse, slice = Array.prototype.slice;
  var pending = new Map(), next = 1;
  listen.call(doc, 'vello-external-reply', function (e) {
    var reply;
    try { reply = parse(String(e.detail)); } catch (x) { return; }
    var waiter = reply && pending.get(reply.id);
    if (!waiter) return;
    pending.delete(reply.id);
    if (reply.error) waiter.reject(new TypeError(reply.error)); else waiter.resolve(reply.value);
  });
  function send(id, name, args) {
    var text;
    // Arguments that are no JSON (cycles) arrive as one null: a wrong argument.
    try { text = stringify({id: id, name: name, args: args}); }
    catch (x) { text = stringify({id: id, name: name, args: [null]}); }
    dispatch.call(doc, new Custom('vello-external-call', {detail: text}));
  }
  function member(name) {
    return function () {
      var args = slice.call(arguments);
      if (!internal) {
        send(0, name, args);
        return answers[name];
      }
      return new Promise(function (resolve, reject) {
        var id = next++;
        pending.set(id, {resolve: resolve, reject: reject});
        send(id, name, args);
      });
    };
  }
  var external = {};
  Object.keys(answers).forEach(function (name) { external[name] = member(name); });
  Object.defineProperty(window, 'external', {value: Object.freeze(external), writable: false, configurable: false});
})();
)JS";

// Bridge world: relays calls to the program with the document's real address
// and whether a user action just happened, reports clicks on elements with an
// id on the program's pages, and tells whether the page takes a drop.
constexpr char kRelayScript[] = R"JS((function () {
  'use strict';
  var internal = location.protocol === 'mnu:';
  var host = null, queue = [];
  function withHost(fn) { if (host) fn(host); else queue.push(fn); }
  new QWebChannel(qt.webChannelTransport, function (channel) {
    host = channel.objects.%1;
    queue.splice(0).forEach(function (fn) { fn(host); });
  });
  document.addEventListener('vello-external-call', function (e) {
    var call;
    try { call = JSON.parse(String(e.detail)); } catch (x) { return; }
    if (!call || typeof call.name !== 'string' || !Array.isArray(call.args)) return;
    var href = location.href;
    var active = !!(navigator.userActivation && navigator.userActivation.isActive);
    withHost(function (h) {
      h.Call(href, active, call.name, call.args, function (answer) {
        if (!call.id) return;
        answer.id = call.id;
        document.dispatchEvent(new CustomEvent('vello-external-reply', {detail: JSON.stringify(answer)}));
      });
    });
  });
  if (internal) {
    document.addEventListener('click', function (e) {
      var target = e.target && e.target.closest ? e.target.closest('[id]') : null;
      if (!target || !target.id) return;
      var href = location.href, id = target.id;
      withHost(function (h) { h.Clicked(href, id); });
    }, true);
  }
  function editable(el) {
    if (!el || el.nodeType !== 1) return false;
    if (el.isContentEditable) return true;
    return (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA') && !el.disabled && !el.readOnly;
  }
  var takesDrop = false;
  window.addEventListener('dragover', function (e) {
    // Read once every handler of the page has run.
    setTimeout(function () {
      var takes = e.defaultPrevented || editable(e.target);
      if (takes === takesDrop) return;
      takesDrop = takes;
      withHost(function (h) { h.DropTargetChanged(takes); });
    }, 0);
  });
})();
)JS";

// Each member's answer comes from its dispatch id. For a member whose web-page answer is false,
// the script gets {"Name":false}, and a web page's call returns false at once while still sending
// the call. An invalid variant becomes JSON null.
QString ExternalScriptSource() {
  QJsonObject answers;
  for (const QString& name : PageExternal::MemberNames())
    answers.insert(name, QJsonValue::fromVariant(PageExternal::WebPageAnswer(PageExternal::DispatchId(name))));
  return QString::fromUtf8(kExternalScript)
      .arg(QString::fromUtf8(QJsonDocument(answers).toJson(QJsonDocument::Compact)));
}

QString RelayScriptSource() {
  // The channel library defines QWebChannel, which the relay text needs, so it goes first in the
  // same script.
  QFile channel_script(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  // A failed open is logged, and the relay text is still returned, then without the library in
  // front of it.
  if (!channel_script.open(QIODevice::ReadOnly)) LogFault(MachineFaultText(__FILE__, __LINE__, 0, 0));
  return QString::fromUtf8(channel_script.readAll()) + u'\n' + QString::fromUtf8(kRelayScript).arg(kChannelObject);
}

QWebEngineScript MakeScript(const QString& name, const QString& source, QWebEngineScript::ScriptWorldId world) {
  QWebEngineScript script;
  script.setName(name);
  script.setSourceCode(source);
  script.setWorldId(world);
  // Creation time runs both scripts before any page script, so the prototypes and JSON functions
  // they capture are the page's untouched ones and window.external is already fixed.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  // Frames inside a page have no say: an ad frame must not pester the user.
  script.setRunsOnSubFrames(false);
  return script;
}

}  // namespace

// The channel is parented to the bridge and reachable only in kWorld, so page script in the main
// world has no transport to this object.
PageBridge::PageBridge(QWebEnginePage* page) : QObject(page), page_(page), channel_(new QWebChannel(this)) {
  channel_->registerObject(kChannelObject, this);
  page_->setWebChannel(channel_, kWorld);
  InstallScripts();
}

void PageBridge::InstallScripts() {
  // Built once: every tab installs the same two scripts.
  static const QString external_source = ExternalScriptSource();
  static const QString relay_source = RelayScriptSource();
  page_->scripts().insert(MakeScript(QStringLiteral("vello-external"), external_source, QWebEngineScript::MainWorld));
  page_->scripts().insert(MakeScript(QStringLiteral("vello-relay"), relay_source, kWorld));
}

// Judged by the top-level page's address, never by a frame's.
bool PageBridge::IsInternalPage() const { return page_->url().scheme() == internal_pages::kScheme; }

QVariantMap PageBridge::Call(const QString& document_url, bool user_activated, const QString& name,
                             const QVariantList& args) {
  // The top-level address comes from the page itself; only the document address and the activation
  // flag come from the relay.
  const PageExternal::Caller caller{page_->url(), QUrl(document_url), user_activated};
  const PageExternal::Outcome outcome = PageExternal::Call(caller, name, args, account_);
  switch (outcome.kind) {
    case PageExternal::Outcome::Kind::kNothing:
      // An empty map carries no value, so an internal page's promise resolves to undefined.
      return {};
    case PageExternal::Outcome::Kind::kValue:
      return {{QStringLiteral("value"), outcome.value}};
    case PageExternal::Outcome::Kind::kAskAddFavorite:
      // The program decides whether to add the favorite; the script gets nothing beyond the empty
      // map.
      emit AddFavoriteRequested(outcome.address, outcome.title);
      return {};
    case PageExternal::Outcome::Kind::kUnknownName:
      break;
  }
  // The relay tags this map with the call id, and the page script rejects the waiting promise with
  // a TypeError carrying this text.
  return {{QStringLiteral("error"),
           QStringLiteral("window.external has no member \"%1\" (%2)").arg(name).arg(PageExternal::kUnknownName)}};
}

void PageBridge::Clicked(const QString& document_url, const QString& element_id) {
  // PageExternal decides whether the reporting document belongs to the program's pages; an empty
  // element id is dropped as well.
  if (!PageExternal::IsInternalDocument(page_->url(), QUrl(document_url)) || element_id.isEmpty()) return;
  // The page name comes from the page's own address, never from the address the relay reported.
  emit InternalPageClicked(internal_pages::NameOf(page_->url().toString()), element_id);
}

// The relay reports only when its state differs from its last report in that document.
void PageBridge::DropTargetChanged(bool page_takes_drop) { emit PageTakesDropChanged(page_takes_drop); }
