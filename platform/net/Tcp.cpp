#include "platform/net/Tcp.h"

#include "platform/console/Console.h"
#include "platform/serial/SendSlot.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <vector>

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left of a wait of `timeoutMs` begun at `start`; -1 stays "no limit".
int Remaining(int timeoutMs, Clock::time_point start) {
  if (timeoutMs < 0) return -1;
  auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  // Compared before the cast, so a long wait cannot overflow int. With a timeout of 200, 150 ms
  // spent leaves 50 and 250 ms spent leaves 0, which makes poll look once without waiting.
  return spent >= timeoutMs ? 0 : timeoutMs - static_cast<int>(spent);
}

void SetNoDelay(int fd) {
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

}  // namespace

// ---- TcpConnection ----

TcpConnection::TcpConnection(int fd) : fd_(fd) {
  if (fd_ >= 0) {
    // The loops below rely on EAGAIN to reach poll; on a blocking socket, recv or send could
    // outlast the timeout.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    SetNoDelay(fd_);
    FillPeer();
  }
}

TcpConnection::~TcpConnection() { Close(); }

void TcpConnection::FillPeer() {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (getpeername(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0 && a.sin_family == AF_INET) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    peerAddress_ = text;
    peerPort_ = ntohs(a.sin_port);
  }
}

bool TcpConnection::IsOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fd_ >= 0;
}

// The timeout covers the whole call, not each piece. On failure *sent may still be above zero:
// those bytes were taken by the kernel and must not be sent again on this connection.
bool TcpConnection::SendAll(const void* data, size_t size, int timeoutMs, size_t* sent) {
  const auto* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  bool ok = fd_ >= 0;
  const auto start = Clock::now();
  while (ok && done < size) {
    ssize_t n = send(fd_, p + done, size - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      ok = false;
      break;
    }
    pollfd w{fd_, POLLOUT, 0};
    int r = poll(&w, 1, Remaining(timeoutMs, start));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || (w.revents & (POLLERR | POLLHUP | POLLNVAL))) ok = false;
  }
  if (sent) *sent = done;
  return ok && done == size;
}

// Tries recv before polling, so bytes already waiting are returned even with a timeout of 0. Once
// poll reports anything, the next recv tells data, end and error apart.
RecvResult TcpConnection::Receive(void* buffer, size_t capacity, int timeoutMs) {
  RecvResult out;
  if (fd_ < 0) {
    out.error = EBADF;
    return out;
  }
  const auto start = Clock::now();
  for (;;) {
    ssize_t n = recv(fd_, buffer, capacity, 0);
    if (n > 0) {
      out.status = RecvResult::Data;
      out.size = static_cast<size_t>(n);
      return out;
    }
    if (n == 0) {
      // A zero-size read also returns 0, so only a buffer with room makes 0 mean that the peer has
      // finished sending.
      out.status = capacity == 0 ? RecvResult::Data : RecvResult::Closed;
      return out;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      // A reset by the peer counts as a close, though error still holds ECONNRESET.
      out.status = errno == ECONNRESET ? RecvResult::Closed : RecvResult::Error;
      out.error = errno;
      return out;
    }
    pollfd r{fd_, POLLIN, 0};
    int k = poll(&r, 1, Remaining(timeoutMs, start));
    if (k < 0 && errno != EINTR) {
      out.status = RecvResult::Error;
      out.error = errno;
      return out;
    }
    if (k == 0) {
      out.status = RecvResult::Timeout;
      return out;
    }
  }
}

// Returns 1 for the socket, 2 for extraFd, 3 for both, 0 on timeout and -1 on failure. Hang-ups
// and errors set the bits too, so a set bit does not promise data.
int TcpConnection::WaitReadable(int timeoutMs, int extraFd) {
  const auto start = Clock::now();
  for (;;) {
    pollfd p[2] = {{fd_, POLLIN, 0}, {extraFd, POLLIN, 0}};
    int r = poll(p, extraFd >= 0 ? 2 : 1, Remaining(timeoutMs, start));
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) return 0;
    int bits = 0;
    if (p[0].revents) bits |= 1;
    if (extraFd >= 0 && p[1].revents) bits |= 2;
    return bits;
  }
}

// Ends the traffic but keeps the descriptor, so a thread polling it wakes up while the number
// cannot yet be reused for another file. The mutex keeps this from hitting a number that Close has
// just released.
void TcpConnection::Shutdown() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
}

void TcpConnection::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

PumpEnd Pump(TcpConnection& connection, SendSlot* slot,
             const std::function<void(const uint8_t* data, size_t size)>& onBytes,
             size_t blockSize, const std::function<bool()>& paused) {
  // At least one byte, because Receive answers a zero capacity with empty Data and the loop would
  // spin.
  std::vector<uint8_t> in(blockSize ? blockSize : 1);
  std::vector<uint8_t> out;
  const int fd = connection.Fd();
  for (;;) {
    const bool hold = paused && paused();
    // While paused the socket is watched for its end only, and the pause is looked at again
    // every 50 ms.
    pollfd p[2] = {{fd, static_cast<short>(hold ? 0 : POLLIN), 0},
                   {slot ? slot->WaitFd() : -1, POLLIN, 0}};
    int r = poll(p, 2, hold ? 50 : -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      return PumpEnd::Failed;
    }
    // Outgoing data is served during a pause as well; only receiving is held back.
    if (slot && (p[1].revents & POLLIN) && slot->Take(out)) {
      if (!connection.SendAll(out.data(), out.size())) return PumpEnd::Failed;
    }
    if (p[0].revents & (POLLERR | POLLNVAL)) return PumpEnd::Failed;
    if (hold) {
      if (p[0].revents & POLLHUP) return PumpEnd::Closed;
      continue;
    }
    // A hang-up also goes through Receive, so bytes still queued are delivered before Closed is
    // returned.
    if (!(p[0].revents & (POLLIN | POLLHUP))) continue;
    // Readiness is already known, so this does not wait; a Timeout result matches no branch below
    // and simply polls again.
    RecvResult got = connection.Receive(in.data(), in.size(), 0);
    if (got.status == RecvResult::Data) {
      if (onBytes) onBytes(in.data(), got.size);
    } else if (got.status == RecvResult::Closed) {
      return PumpEnd::Closed;
    } else if (got.status == RecvResult::Error) {
      return PumpEnd::Failed;
    }
  }
}

std::unique_ptr<TcpConnection> ConnectLoopback(uint16_t port, int timeoutMs, int* error) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    if (error) *error = errno;
    return nullptr;
  }
  sockaddr_in a = Loopback(port);
  int r = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  if (r != 0 && errno == EINPROGRESS) {
    const auto start = Clock::now();
    pollfd w{fd, POLLOUT, 0};
    int k;
    do {
      k = poll(&w, 1, Remaining(timeoutMs, start));
    } while (k < 0 && errno == EINTR);
    // Writable only means that the attempt has ended; SO_ERROR says how. A refused connection
    // gives ECONNREFUSED here, which is passed on through errno to the shared failure branch.
    int soError = 0;
    socklen_t len = sizeof soError;
    if (k == 0) {
      soError = ETIMEDOUT;
    } else if (k < 0) {
      soError = errno;
    } else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0) {
      soError = errno;
    }
    r = soError == 0 ? 0 : -1;
    errno = soError;
  }
  if (r != 0) {
    if (error) *error = errno;
    close(fd);
    return nullptr;
  }
  if (error) *error = 0;
  return std::make_unique<TcpConnection>(fd);
}

// ---- TcpServer ----

TcpServer::TcpServer() = default;

TcpServer::~TcpServer() { Stop(); }

// A second call while listening reports EADDRINUSE and leaves the existing socket alone. Later
// failures record the step and errno before close can change it.
bool TcpServer::Listen(uint16_t port, int backlog) {
  if (listenFd_ >= 0) {
    failedStep_ = Step::Bind;
    error_ = EADDRINUSE;
    return false;
  }
  failedStep_ = Step::None;
  error_ = 0;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    failedStep_ = Step::Socket;
    error_ = errno;
    return false;
  }
  // Lets the port be bound again while old connections on it are still in TIME_WAIT.
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a = Loopback(port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    failedStep_ = Step::Bind;
    error_ = errno;
    close(fd);
    return false;
  }
  if (listen(fd, backlog) != 0) {
    failedStep_ = Step::Listen;
    error_ = errno;
    close(fd);
    return false;
  }
  // Port 0 makes the system choose one, so the real number is read back.
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  listenFd_ = fd;
  return true;
}

// Needs a successful Listen. It also refuses after the accept loop has ended by itself, until Stop
// joins that thread. The handler is shared by all client threads and may run on several at once.
bool TcpServer::Start(ClientHandler handler) {
  if (listenFd_ < 0 || acceptThread_.joinable()) return false;
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    error_ = errno;
    return false;
  }
  handler_ = std::move(handler);
  // Set before the thread starts, since AcceptLoop clears it on leaving and a later store could
  // overwrite that.
  running_ = true;
  acceptThread_ = std::thread(&TcpServer::AcceptLoop, this);
  return true;
}

size_t TcpServer::ActiveClients() const {
  std::lock_guard<std::mutex> lock(clientsMutex_);
  size_t n = 0;
  for (const Client& c : clients_) n += c.done.load() ? 0 : 1;
  return n;
}

// The caller holds clientsMutex_. The join is brief because done is the last thing a client thread
// sets.
void TcpServer::ReapLocked() {
  for (auto it = clients_.begin(); it != clients_.end();) {
    if (it->done.load()) {
      it->thread.join();
      it = clients_.erase(it);
    } else {
      ++it;
    }
  }
}

void TcpServer::AcceptLoop() {
  for (;;) {
    pollfd p[2] = {{listenFd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    int r = poll(p, 2, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      ConsolePrintf("accept() failed: %d\n", errno);
      break;
    }
    // The byte in the pipe is never read, so a stop request stays visible, and it wins over a
    // waiting connection.
    if (p[1].revents) break;
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // Transient: the connection went away before it was taken, or nothing is there yet.
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED ||
          errno == EPROTO)
        continue;
      ConsolePrintf("accept() failed: %d\n", errno);
      break;
    }
    std::lock_guard<std::mutex> lock(clientsMutex_);
    ReapLocked();
    // List nodes do not move, so the thread's reference to c survives other insertions, removals
    // and the splice in Stop.
    Client& c = clients_.emplace_back();
    c.connection = std::make_unique<TcpConnection>(fd);
    try {
      c.thread = std::thread([this, &c] {
        handler_(*c.connection);
        c.connection->Close();
        c.done = true;
      });
    } catch (const std::system_error& e) {
      ConsolePrintf("CreateThread() failed: %d\n", e.code().value());
      // Destroying the entry closes the accepted socket through its connection.
      clients_.pop_back();
      break;
    }
  }
  running_ = false;
}

// The accept thread is joined first, so no client can be added afterwards. Handlers are joined
// outside the lock, so one that calls ActiveClients cannot deadlock with this. Calling it from a
// handler would make that thread join itself.
void TcpServer::Stop() {
  if (wake_[1] >= 0) {
    char c = 1;
    (void)!write(wake_[1], &c, 1);
  }
  if (acceptThread_.joinable()) acceptThread_.join();
  if (listenFd_ >= 0) close(listenFd_);
  listenFd_ = -1;
  // Handlers may still be running: wake them, then wait for each.
  std::list<Client> clients;
  {
    std::lock_guard<std::mutex> lock(clientsMutex_);
    for (Client& c : clients_) c.connection->Shutdown();
    clients.splice(clients.end(), clients_);
  }
  for (Client& c : clients) {
    if (c.thread.joinable()) c.thread.join();
  }
  for (int& w : wake_) {
    if (w >= 0) close(w);
    w = -1;
  }
  running_ = false;
}

}  // namespace plat
