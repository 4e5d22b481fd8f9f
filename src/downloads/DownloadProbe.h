#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "downloads/DownloadRequest.h"

class QNetworkAccessManager;
class QNetworkReply;

// What the server says about a download before anything is saved.
struct ProbeResult {
  bool answered = false;      // headers arrived in time
  int status = 0;
  QByteArray content_type;
  qint64 length = -1;         // -1: not given
  QByteArray content_disposition;

  // A page to show, not a file to save.
  bool IsPage() const;
  // The file name the headers give, else the address's; made safe.
  QString SuggestedName(const QUrl& address) const;
};

// Asks for an address the way its download will (the same session) and
// stops at the response headers, or after two seconds. Runs on the thread
// that owns it, without blocking it; Done comes once.
class DownloadProbe : public QObject {
  Q_OBJECT

 public:
  static constexpr int kLimitMilliseconds = 2000;

  explicit DownloadProbe(QObject* parent = nullptr);
  ~DownloadProbe() override;

  void Start(const DownloadRequest& request);

 signals:
  void Done(const ProbeResult& result);

 private:
  void OnHeaders();
  void Finish();

  QNetworkAccessManager* network_ = nullptr;
  QNetworkReply* reply_ = nullptr;
  QTimer limit_;
  ProbeResult result_;
  bool done_ = false;
};
