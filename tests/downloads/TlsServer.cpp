#include "TlsServer.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include "ServerThread.h"
#include "TempDir.h"

namespace {

class TlsWorker : public QObject {
 public:
  explicit TlsWorker(QByteArray body) : body_(std::move(body)), server_(new QSslServer(this)) {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificateChain(QSslCertificate::fromPath(TlsServer::CertificatePath()));
    QFile key(FixturePath(QStringLiteral("downloads/loopback-key.pem")));
    key.open(QIODevice::ReadOnly);
    config.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_->setSslConfiguration(config);
    connect(server_, &QTcpServer::pendingConnectionAvailable, this, &TlsWorker::Accept);
  }
  quint16 Listen() {
    server_->listen(QHostAddress::LocalHost, 0);
    return server_->serverPort();
  }

 private:
  void Accept() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
      // The head buffer is shared by both lambdas and freed only when the socket disconnects; any
      // request body is never read.
      auto* head = new QByteArray;
      connect(socket, &QTcpSocket::readyRead, this, [this, socket, head] {
        *head += socket->readAll();
        // readyRead can deliver the head in pieces, so the answer waits for the full head.
        if (!head->contains("\r\n\r\n")) return;
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body_.size()) +
                      "\r\nConnection: close\r\n\r\n" + body_);
        socket->disconnectFromHost();
      });
      connect(socket, &QTcpSocket::disconnected, socket, [socket, head] {
        delete head;
        socket->deleteLater();
      });
    }
  }

  QByteArray body_;
  QSslServer* server_;
};

}  // namespace

TlsServer::TlsServer(QByteArray body) {
  port_ = ListenOnThread(thread_, new TlsWorker(std::move(body)));
}

TlsServer::~TlsServer() {
  // The event loop must stop and the thread end before thread_ is destroyed, since destroying a
  // running QThread is an error.
  thread_.quit();
  thread_.wait();
}

QString TlsServer::Url(const QString& path) const {
  return QStringLiteral("https://127.0.0.1:%1%2").arg(port_).arg(path);
}

QString TlsServer::CertificatePath() { return FixturePath(QStringLiteral("downloads/loopback-cert.pem")); }

// The untouched default is kept so the destructor can put it back.
TrustTestCertificate::TrustTestCertificate() : original_(QSslConfiguration::defaultConfiguration()) {
  QSslConfiguration trusting = original_;
  trusting.addCaCertificates(TlsServer::CertificatePath());
  QSslConfiguration::setDefaultConfiguration(trusting);
}

TrustTestCertificate::~TrustTestCertificate() { QSslConfiguration::setDefaultConfiguration(original_); }
