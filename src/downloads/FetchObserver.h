#pragma once

#include <QString>

// Told about one HttpFetchToFile, on the thread that called it.
class FetchObserver {
 public:
  virtual ~FetchObserver() = default;
  // The HTTP status; 500 for any failure after the request was made.
  virtual void OnStatus(int code) = 0;
  // The path of the address and the length of the body (-1: not given).
  virtual void OnBegin(const QString& path, qint64 length) = 0;
  // After every read; true cancels the fetch.
  virtual bool OnProgress(bool failed, qint64 bytes, qint64 total) = 0;
  virtual void OnDone() = 0;
};
