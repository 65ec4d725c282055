// TCP over POSIX sockets for the link between the editor and the emulator: a server on the
// loopback address with one thread per client, and a loopback client. No SIGPIPE anywhere.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace plat {

class SendSlot;

struct RecvResult {
  enum Status { Data, Timeout, Closed, Error };
  Status status = Error;
  size_t size = 0;  // bytes received (Data)
  int error = 0;    // errno (Error)
};

// A connected socket. One thread owns it (sends, receives, closes); any thread may Shutdown it,
// which wakes the owner's waits and makes its sends fail.
class TcpConnection {
 public:
  explicit TcpConnection(int fd);  // takes a connected socket
  ~TcpConnection();
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;

  bool IsOpen() const;
  int Fd() const { return fd_; }
  const std::string& PeerAddress() const { return peerAddress_; }  // dotted, "127.0.0.1"
  int PeerPort() const { return peerPort_; }

  // Sends all bytes, waiting for the socket to take them at most `timeoutMs` in all (-1: no
  // limit). False when the time ran out, the peer is gone or the connection was shut down;
  // `sent` gets the bytes that went out.
  bool SendAll(const void* data, size_t size, int timeoutMs = -1, size_t* sent = nullptr);

  // Waits at most `timeoutMs` (-1: no limit) for bytes, then takes up to `capacity` of them.
  RecvResult Receive(void* buffer, size_t capacity, int timeoutMs);

  // Waits at most `timeoutMs` for the socket to be readable (bytes, end or error: bit 1) or
  // `extraFd` to be readable (bit 2); 0 on time-out, -1 on error.
  int WaitReadable(int timeoutMs, int extraFd = -1);

  // Ends both directions; thread-safe, the descriptor stays valid until Close.
  void Shutdown();
  // Closes the socket (owner thread).
  void Close();

 private:
  friend class TcpServer;
  friend std::unique_ptr<TcpConnection> ConnectLoopback(uint16_t, int, int*);
  void FillPeer();

  mutable std::mutex mutex_;  // guards fd_ between Shutdown and Close
  int fd_ = -1;
  std::string peerAddress_;
  int peerPort_ = 0;
};

// Runs one connection on the calling thread until the peer closes it, it fails or it is shut
// down: received bytes go to `onBytes` in pieces of at most `blockSize`, and whatever `slot`
// holds is sent (slot may be null). While `paused` says so nothing is read; sends go on.
enum class PumpEnd { Closed, Failed };
PumpEnd Pump(TcpConnection& connection, SendSlot* slot,
             const std::function<void(const uint8_t* data, size_t size)>& onBytes,
             size_t blockSize = 256, const std::function<bool()>& paused = {});

// Connects to 127.0.0.1:`port`, waiting at most `timeoutMs`. Null on failure, errno in *error.
std::unique_ptr<TcpConnection> ConnectLoopback(uint16_t port, int timeoutMs, int* error = nullptr);

// A server listening on 127.0.0.1 only; each accepted client runs the handler on its own
// thread and is closed when the handler returns.
class TcpServer {
 public:
  enum class Step { None, Socket, Bind, Listen };
  // Runs on the client's thread. Return when the peer is gone or the connection was shut down
  // (Stop shuts every connection down).
  using ClientHandler = std::function<void(TcpConnection& connection)>;

  TcpServer();
  ~TcpServer();  // stops
  TcpServer(const TcpServer&) = delete;
  TcpServer& operator=(const TcpServer&) = delete;

  // Creates the socket, binds 127.0.0.1:`port` (SO_REUSEADDR; 0 picks a free port) and listens.
  // False on failure, with the failing step and errno in FailedStep() and Error().
  bool Listen(uint16_t port, int backlog = 8);
  Step FailedStep() const { return failedStep_; }
  int Error() const { return error_; }
  uint16_t Port() const { return port_; }  // the bound port after Listen

  // Starts the accept loop. It ends when accepting fails (printing "accept() failed: %d") or a
  // client thread cannot be started (printing "CreateThread() failed: %d"), or on Stop.
  bool Start(ClientHandler handler);
  bool Running() const { return running_.load(); }
  // Client threads whose handler has not returned yet.
  size_t ActiveClients() const;

  // Closes the listening socket, shuts every connection down and joins every thread. Not to
  // be called from a handler.
  void Stop();

 private:
  struct Client {
    std::unique_ptr<TcpConnection> connection;
    std::thread thread;
    std::atomic<bool> done{false};
  };
  void AcceptLoop();
  void ReapLocked();

  int listenFd_ = -1;
  int wake_[2] = {-1, -1};
  uint16_t port_ = 0;
  Step failedStep_ = Step::None;
  int error_ = 0;
  ClientHandler handler_;
  std::thread acceptThread_;
  std::atomic<bool> running_{false};
  mutable std::mutex clientsMutex_;
  std::list<Client> clients_;
};

}  // namespace plat
