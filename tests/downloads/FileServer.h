#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "TestHttpServer.h"

// A loopback HTTP/1.1 server for downloads, one thread per connection, that
// streams a body from memory or from a file (sendfile) and misbehaves on
// request: ignores Range, omits Content-Length, stops early, trickles,
// stalls, redirects. Every request's method, path and headers are kept.
class FileServer {
 public:
  struct Route {
    QByteArray body;              // served when `file` is empty
    QString file;                 // served with sendfile
    int status = 200;
    QByteArray content_type = "application/octet-stream";
    bool silent = false;          // accept the request and never answer it
    bool honour_range = true;
    bool range_from_zero = false; // answers a range with 206 from the first byte
    bool send_length = true;
    qint64 stop_after = -1;       // close the connection after this many body bytes
    qint64 stall_after = -1;      // send this many, then wait for the client to leave
    int trickle_ms = 0;           // pause between 16 KB pieces
    QByteArray location;          // with a 3xx status
    QList<QPair<QByteArray, QByteArray>> headers;
  };
  // Heads only: the body field stays empty.
  using Request = TestHttpServer::Request;

  FileServer();
  ~FileServer();
  FileServer(const FileServer&) = delete;
  FileServer& operator=(const FileServer&) = delete;

  void Set(const QByteArray& path, Route route);
  quint16 Port() const { return port_; }
  QString Url(const QString& path) const;
  QList<Request> Requests() const;
  QList<Request> RequestsFor(const QByteArray& path) const;
  // Connections a client still holds open.
  int OpenConnections() const;

 private:
  void Accept();
  void Serve(int socket);
  bool SendBody(int socket, const Route& route, qint64 first, qint64 count);

  int listener_ = -1;
  quint16 port_ = 0;
  std::atomic<bool> closing_{false};
  mutable QMutex mutex_;
  QHash<QByteArray, Route> routes_;
  QList<Request> requests_;
  std::vector<int> sockets_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};
