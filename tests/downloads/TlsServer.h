#pragma once

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>
#include <QThread>

// An HTTPS server on 127.0.0.1 with the fixture's self-signed certificate,
// answering every request with one body, on a thread of its own.
class TlsServer {
 public:
  explicit TlsServer(QByteArray body);
  ~TlsServer();
  TlsServer(const TlsServer&) = delete;
  TlsServer& operator=(const TlsServer&) = delete;

  QString Url(const QString& path) const;
  static QString CertificatePath();

 private:
  QThread thread_;
  quint16 port_ = 0;
};

// The fixture certificate trusted by this process's TLS clients while the
// object lives.
class TrustTestCertificate {
 public:
  TrustTestCertificate();
  ~TrustTestCertificate();
  TrustTestCertificate(const TrustTestCertificate&) = delete;
  TrustTestCertificate& operator=(const TrustTestCertificate&) = delete;

 private:
  QSslConfiguration original_;
};
