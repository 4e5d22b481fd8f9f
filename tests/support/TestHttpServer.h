#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>
#include <functional>

// A small HTTP/1.1 server on 127.0.0.1 for tests, serving on its own thread so
// a test may block while another process talks to it.
class TestHttpServer {
 public:
  struct Request {
    QByteArray method;
    QByteArray path;  // with the query
    QHash<QByteArray, QByteArray> headers;  // names lower-cased
    QByteArray body;
  };
  struct Response {
    int status = 200;
    QByteArray content_type = "text/html; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool send_content_length = true;
  };
  using Handler = std::function<Response(const Request&)>;

  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  // The request line and header fields of a request head (without the blank
  // line that ends it).
  static Request ParseHead(const QByteArray& head);

  // Routes match the path without the query; unknown paths get 404.
  void Route(const QByteArray& path, Handler handler);
  void Serve(const QByteArray& path, const QByteArray& body, int status = 200);

  quint16 Port() const { return port_; }
  QString Url(const QString& path) const;
  // Paths requested so far, in order (with the query).
  QList<QByteArray> RequestedPaths() const;
  // Waits up to `timeout_ms` for a request of `path` (with the query).
  bool WaitForRequest(const QByteArray& path, int timeout_ms) const;

 private:
  friend class TestHttpServerWorker;
  Response Dispatch(const Request& request);

  mutable QMutex mutex_;
  QHash<QByteArray, Handler> routes_;
  QList<QByteArray> requested_;
  QThread thread_;
  quint16 port_ = 0;
};
