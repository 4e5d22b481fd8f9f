#pragma once

#include <QString>
#include <QUrl>

class FetchObserver;

enum class FetchCreation {
  kReplace,      // create the file or replace one that exists
  kNewOnly,      // fail when the file exists
};

// Downloads `address` (http or https, its own port) into `path`, blocking
// the calling thread, which needs no event loop of its own. Only status 200
// goes on; the body must reach its Content-Length (or end cleanly when there
// is none). A failed or cancelled fetch leaves no file behind. Returns 0 on
// success, non-zero on failure.
int HttpFetchToFile(const QUrl& address, const QString& path, FetchCreation creation, FetchObserver* observer);
