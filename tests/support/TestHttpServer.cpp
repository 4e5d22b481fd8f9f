/*
 * Runs a one-request-per-connection HTTP responder on its own thread. The constructor hands a
 * worker to ListenOnThread, and the worker then owns the listening socket. For each connection the
 * worker buffers bytes until the head and the declared body have arrived, parses the head with
 * ParseHead and asks the owner's Dispatch for the response. Route, Dispatch and RequestedPaths
 * share the route table and the request log under mutex_, so a test thread can add routes and read
 * the log while the server thread serves.
 */
#include "TestHttpServer.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>

#include "ServerThread.h"

// Lives on the server thread: accepts connections and answers one request
// per connection (the response closes it).
class TestHttpServerWorker : public QObject {
 public:
  // The server is a child so that it moves to the server thread with the worker.
  explicit TestHttpServerWorker(TestHttpServer* owner) : owner_(owner), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &TestHttpServerWorker::Accept);
  }
  quint16 Listen() {
    // Port 0 lets the system pick a free port; serverPort() then reports it, and reports 0 if
    // listening failed.
    server_->listen(QHostAddress::LocalHost, 0);
    return server_->serverPort();
  }

 private:
  void Accept() {
    // One newConnection signal may cover several connections, so all pending ones are taken.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  void Read(QTcpSocket* socket) {
    // operator[] creates an empty buffer on the first read; a request may arrive in pieces, so the
    // bytes accumulate here until it is complete.
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const qsizetype header_end = buffer.indexOf("\r\n\r\n");
    if (header_end < 0) return;
    TestHttpServer::Request request = TestHttpServer::ParseHead(buffer.left(header_end));
    const qsizetype body_length = request.headers.value("content-length", "0").toLongLong();
    // A missing Content-Length counts as 0. Example: the head ends at 100, the buffer holds 110
    // bytes and the length is 20; 110 - 100 - 4 = 6 < 20, so it waits for more.
    if (buffer.size() - header_end - 4 < body_length) return;
    request.body = buffer.mid(header_end + 4, body_length);
    // Only partial requests stay in buffers_.
    buffers_.remove(socket);

    // The handler runs on this server thread, not on the test's thread.
    const TestHttpServer::Response response = owner_->Dispatch(request);
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Test\r\n";
    out += "Content-Type: " + response.content_type + "\r\n";
    // Without a length, the client learns where the body ends from the closed connection.
    if (response.send_content_length) out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    out += "Connection: close\r\n\r\n" + response.body;
    socket->write(out);
    // Pending output is written before the socket closes; the disconnected connection then deletes
    // the socket.
    socket->disconnectFromHost();
  }

  TestHttpServer* owner_;
  QTcpServer* server_;
  QHash<QTcpSocket*, QByteArray> buffers_;
};

TestHttpServer::TestHttpServer() {
  // ListenOnThread blocks until the worker has listened, so port_ is set before the constructor
  // returns.
  port_ = ListenOnThread(thread_, new TestHttpServerWorker(this));
}

TestHttpServer::Request TestHttpServer::ParseHead(const QByteArray& head) {
  Request request;
  // Splitting on '\n' leaves a '\r' on each line, which trimmed() removes. Lines with no colon, or
  // a colon first, are skipped, and a repeated header name keeps its last value.
  const QList<QByteArray> lines = head.split('\n');
  const QList<QByteArray> request_line = lines.value(0).trimmed().split(' ');
  request.method = request_line.value(0);
  request.path = request_line.value(1);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines[i].indexOf(':');
    if (colon > 0) request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
  }
  return request;
}

TestHttpServer::~TestHttpServer() {
  // Waiting for the thread means the worker has stopped calling Dispatch before the routes and the
  // mutex are destroyed.
  thread_.quit();
  thread_.wait();
}

void TestHttpServer::Route(const QByteArray& path, Handler handler) {
  QMutexLocker lock(&mutex_);
  // A second Route for the same path replaces the first handler.
  routes_.insert(path, std::move(handler));
}

void TestHttpServer::Serve(const QByteArray& path, const QByteArray& body, int status) {
  Route(path, [body, status](const Request&) {
    Response response;
    response.status = status;
    response.body = body;
    return response;
  });
}

QString TestHttpServer::Url(const QString& path) const {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

QList<QByteArray> TestHttpServer::RequestedPaths() const {
  QMutexLocker lock(&mutex_);
  return requested_;
}

bool TestHttpServer::WaitForRequest(const QByteArray& path, int timeout_ms) const {
  const QDeadlineTimer deadline(timeout_ms);
  // Polls every 20 ms; the last check runs after the deadline.
  while (!deadline.hasExpired()) {
    if (RequestedPaths().contains(path)) return true;
    QThread::msleep(20);
  }
  return RequestedPaths().contains(path);
}

TestHttpServer::Response TestHttpServer::Dispatch(const Request& request) {
  Handler handler;
  {
    QMutexLocker lock(&mutex_);
    // The full path, with the query, is logged before routing, so unmatched requests appear too.
    requested_.append(request.path);
    // Example: "/feed?x=1" is routed as "/feed".
    const QByteArray route = request.path.left(request.path.indexOf('?') < 0 ? request.path.size()
                                                                              : request.path.indexOf('?'));
    handler = routes_.value(route);
  }
  // The handler was copied out so that it runs without the lock; a handler that calls Route or
  // RequestedPaths does not block on the non-recursive mutex.
  if (handler) return handler(request);
  Response not_found;
  not_found.status = 404;
  not_found.body = "not found";
  return not_found;
}
