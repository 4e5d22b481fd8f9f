/*
 * Serves HTTP/1.1 on a loopback port the kernel picks: the constructor binds and starts an accept
 * thread, and each connection gets its own thread running Serve. Serve reads the request head,
 * records it, copies the Route set for its path (or answers 404) and replies as the route says:
 * silence, Range handling, optional length and extra headers, and a body sent whole, trickled, cut
 * short or followed by a held connection. mutex_ guards routes_, requests_, sockets_ and threads_.
 * The destructor sets closing_, shuts the listener, shuts every open socket and joins all threads.
 */
#include "FileServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <chrono>

namespace {

// Trickled bodies go out in 16 KiB pieces; one sendfile call sends at most 8 MiB.
constexpr qint64 kPiece = 16 * 1024;
constexpr qint64 kSendfileChunk = 8 * 1024 * 1024;

bool SendAll(int socket, const char* data, qint64 size) {
  while (size > 0) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
    const ssize_t sent = ::send(socket, data, static_cast<size_t>(size), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= sent;
  }
  return true;
}

// Reads until the blank line; body bytes after it stay in the result but Serve keeps only the part
// before it. A client that closes first yields an empty result.
QByteArray ReadHead(int socket) {
  QByteArray head;
  char chunk[4096];
  while (!head.contains("\r\n\r\n")) {
    const ssize_t got = ::recv(socket, chunk, sizeof chunk, 0);
    if (got <= 0) return {};
    head.append(chunk, got);
  }
  return head;
}

// Waits until the client closes its side (or the server closes).
void WaitForClose(int socket, const std::atomic<bool>& closing) {
  char scrap[4096];
  while (!closing) {
    pollfd fd{socket, POLLIN, 0};
    // Polls in 50 ms steps so closing_ is seen quickly; a readable socket whose recv returns 0 or
    // an error means the client closed, and any data it sent is thrown away.
    if (::poll(&fd, 1, 50) > 0 && ::recv(socket, scrap, sizeof scrap, 0) <= 0) return;
  }
}

}  // namespace

FileServer::FileServer() {
  // The zeroed port lets the kernel choose one, and getsockname reads it back.
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  const int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener_, 64);
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

FileServer::~FileServer() {
  // Shutting and closing the listener makes the blocked accept fail, so Accept returns and can be
  // joined.
  closing_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  ::close(listener_);
  acceptor_.join();
  {
    QMutexLocker lock(&mutex_);
    // Only shut down here; each connection thread closes its socket and erases it itself.
    for (int socket : sockets_) ::shutdown(socket, SHUT_RDWR);
  }
  // Joined without the lock, because every thread takes the mutex before it finishes; threads_ can
  // no longer grow once the acceptor has been joined.
  for (std::thread& thread : threads_) thread.join();
}

void FileServer::Set(const QByteArray& path, Route route) {
  QMutexLocker lock(&mutex_);
  // A connection already being served keeps the copy it took, so a new route affects only later
  // requests.
  routes_.insert(path, std::move(route));
}

QString FileServer::Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path); }

QList<FileServer::Request> FileServer::Requests() const {
  QMutexLocker lock(&mutex_);
  return requests_;
}

QList<FileServer::Request> FileServer::RequestsFor(const QByteArray& path) const {
  QList<Request> found;
  for (const Request& request : Requests())
    if (request.path == path) found.append(request);
  return found;
}

// Counts sockets whose threads have not yet closed them.
int FileServer::OpenConnections() const {
  QMutexLocker lock(&mutex_);
  return static_cast<int>(sockets_.size());
}

void FileServer::Accept() {
  while (!closing_) {
    const int socket = ::accept(listener_, nullptr, nullptr);
    if (socket < 0) return;
    // Registered under the lock so the destructor always sees the socket.
    QMutexLocker lock(&mutex_);
    sockets_.push_back(socket);
    threads_.emplace_back([this, socket] {
      Serve(socket);
      // Serve runs unlocked; the close and erase happen under the lock, so OpenConnections reaches
      // 0 only after the socket is really closed.
      QMutexLocker done(&mutex_);
      ::shutdown(socket, SHUT_RDWR);
      ::close(socket);
      std::erase(sockets_, socket);
    });
  }
}

void FileServer::Serve(int socket) {
  const QByteArray head = ReadHead(socket);
  if (head.isEmpty()) return;
  const Request request = TestHttpServer::ParseHead(head.left(head.indexOf("\r\n\r\n")));
  Route route;
  bool known = false;
  {
    QMutexLocker lock(&mutex_);
    requests_.append(request);
    known = routes_.contains(request.path);
    // Copied under the lock so Set can replace routes while this connection is served.
    route = routes_.value(request.path);
  }
  if (!known) {
    route.status = 404;
    route.body = "not found";
  }
  // Silent routes never answer and hold the connection until the client closes it.
  if (route.silent) return WaitForClose(socket, closing_);
  const qint64 size = route.file.isEmpty() ? route.body.size() : QFileInfo(route.file).size();
  qint64 first = 0;
  // An empty body gives last -1 and a count of 0.
  qint64 last = size - 1;
  int status = route.status;
  QByteArray out;
  static const QRegularExpression range_pattern(QStringLiteral("^bytes=(\\d+)-(\\d*)$"));
  const QRegularExpressionMatch range = range_pattern.match(QString::fromLatin1(request.headers.value("range")));
  // Range is honoured only on 200 routes with honour_range. Traced: "bytes=1572925-3145850" on
  // 3,145,851 bytes sends 1,572,926 bytes with Content-Range 1572925-3145850/3145851; with
  // range_from_zero, first is 0 but last is still capped.
  if (status == 200 && route.honour_range && range.hasMatch()) {
    first = route.range_from_zero ? 0 : range.captured(1).toLongLong();
    if (!range.captured(2).isEmpty()) last = qMin(last, range.captured(2).toLongLong());
    // An offset at or past the end is refused with 416 and no body.
    if (first >= size) {
      const QByteArray refusal = "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      SendAll(socket, refusal.constData(), refusal.size());
      return;
    }
    status = 206;
    out += "Content-Range: bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' +
           QByteArray::number(size) + "\r\n";
  }
  const qint64 count = last - first + 1;
  // Prepended so the status line comes before Content-Range.
  out.prepend("HTTP/1.1 " + QByteArray::number(status) + " Test\r\n");
  out += "Content-Type: " + route.content_type + "\r\n";
  // Without Content-Length, the client can find the end only when the connection closes.
  if (route.send_length) out += "Content-Length: " + QByteArray::number(count) + "\r\n";
  if (!route.location.isEmpty()) out += "Location: " + route.location + "\r\n";
  for (const auto& [name, value] : route.headers) out += name + ": " + value + "\r\n";
  out += "Connection: close\r\n\r\n";
  if (!SendAll(socket, out.constData(), out.size())) return;
  if (request.method == "HEAD") return;
  qint64 send_count = count;
  if (route.stop_after >= 0) send_count = qMin(send_count, route.stop_after);
  // The smaller limit wins; a negative value disables each one, and stall_after 0 sends no body.
  if (route.stall_after >= 0) send_count = qMin(send_count, route.stall_after);
  if (!SendBody(socket, route, first, send_count)) return;
  // The connection is held only when the stall came before the full count; otherwise the thread
  // closes it.
  if (route.stall_after >= 0 && route.stall_after < count) WaitForClose(socket, closing_);
}

bool FileServer::SendBody(int socket, const Route& route, qint64 first, qint64 count) {
  // sendfile advances offset itself; any short or failed call ends the loop, and the result is
  // true only if every byte went out.
  if (!route.file.isEmpty() && route.trickle_ms == 0) {
    const int file = ::open(route.file.toLocal8Bit().constData(), O_RDONLY);
    if (file < 0) return false;
    off_t offset = first;
    qint64 left = count;
    while (left > 0) {
      const ssize_t sent = ::sendfile(socket, file, &offset, static_cast<size_t>(qMin(left, kSendfileChunk)));
      if (sent <= 0) break;
      left -= sent;
    }
    ::close(file);
    return left == 0;
  }
  // Without trickle the whole count goes in one piece; with it, 3,145,851 bytes make 193 pieces,
  // the last one 123 bytes, and closing_ is checked between pieces.
  const qint64 piece = route.trickle_ms > 0 ? kPiece : count;
  for (qint64 sent = 0; sent < count && !closing_; sent += piece) {
    const qint64 size = qMin(piece, count - sent);
    if (!SendAll(socket, route.body.constData() + first + sent, size)) return false;
    if (route.trickle_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(route.trickle_ms));
  }
  return true;
}
