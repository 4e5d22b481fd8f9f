/*
 * Registers the "mnu" scheme and answers the engine's requests for it with files from
 * html_folder_. RegisterScheme must run before the application object exists. requestStarted
 * resolves each request's path through internal_pages::FileForName, so only table pages and plain
 * file names of the folder are read. Serves lets callers check beforehand whether a page's file
 * exists under the handler installed in a profile.
 */
#include "browsing/InternalSchemeHandler.h"

#include <QFile>
#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "browsing/InternalPages.h"

InternalSchemeHandler::InternalSchemeHandler(QString html_folder, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), html_folder_(std::move(html_folder)) {}

void InternalSchemeHandler::RegisterScheme() {
  QWebEngineUrlScheme scheme(internal_pages::kScheme.toLatin1());
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  // Local: web pages can neither embed nor open these pages.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                  QWebEngineUrlScheme::LocalAccessAllowed);
  QWebEngineUrlScheme::registerScheme(scheme);
}

bool InternalSchemeHandler::Serves(const QWebEngineProfile* profile, const QString& address) {
  const auto* handler =
      qobject_cast<const InternalSchemeHandler*>(profile->urlSchemeHandler(internal_pages::kScheme.toLatin1()));
  const QString file_name = internal_pages::FileForName(internal_pages::NameOf(address));
  return handler && !file_name.isEmpty() && QFileInfo::exists(handler->html_folder_ + u'/' + file_name);
}

void InternalSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  // Only GET is served, and every other method is denied.
  if (job->requestMethod() != "GET") {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  // With path syntax, the URL's path is the page name: "mnu:cfg" gives "cfg", which maps to
  // config.html.
  const QString file_name = internal_pages::FileForName(job->requestUrl().path());
  if (file_name.isEmpty()) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // The job is the file's parent, so the file goes with the job, also when opening fails.
  auto* file = new QFile(html_folder_ + u'/' + file_name, job);
  if (!file->open(QIODevice::ReadOnly)) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  job->reply(internal_pages::MimeTypeFor(file_name), file);
}
