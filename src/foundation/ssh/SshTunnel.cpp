// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/ssh/SshTunnel.h"

#include "foundation/Dialogs.h"
#include "foundation/ssh/SshError.h"
#include "foundation/ssh/SshOptions.h"
#include "foundation/ssh/SshSignIn.h"
#include "foundation/thread/RunOnWorker.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

namespace {
// One buffer of this size per loop, used for both directions, so each recv or channel read moves
// at most this much.
constexpr int kBufferSize = 64 * 1024;

// Runs a blocking step away from the window's thread; its ESshError reaches the caller.
void Step(const std::function<void()>& work) {
  std::atomic<bool> stop{false};
  RunOnWorker([&work] { work(); return true; }, {}, stop);
}

// A listener on 127.0.0.1 at a port the system picks; -1 when none can be made.
int Listen(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Bound to loopback only, so only processes on this machine reach the tunnel; port 0 lets the
  // system choose.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  // getsockname reads back the chosen port; on any failure the socket is closed before -1 is
  // returned.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

bool SendAll(int fd, const char* data, int size) {
  while (size > 0) {
    // MSG_NOSIGNAL makes a send to a client that has gone return an error instead of raising
    // SIGPIPE.
    const ssize_t sent = send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<int>(sent);
  }
  return true;
}

bool WriteChannel(ssh_channel channel, const char* data, int size) {
  while (size > 0) {
    const int written = ssh_channel_write(channel, data, static_cast<uint32_t>(size));
    // ssh_channel_write may take less than asked; the loop sends the rest, and zero or a negative
    // count ends it.
    if (written <= 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

// One accepted connection and its channel.
struct TForward {
  int socket = -1;
  ssh_channel channel = nullptr;
};

void CloseForward(TForward& forward) {
  if (forward.channel != nullptr) {
    // A channel already closed is only freed; the fields are reset so a second call does nothing,
    // and socket -1 marks the forward for removal.
    if (ssh_channel_is_open(forward.channel) != 0) ssh_channel_close(forward.channel);
    ssh_channel_free(forward.channel);
    forward.channel = nullptr;
  }
  if (forward.socket >= 0) close(forward.socket);
  forward.socket = -1;
}
} // namespace

std::shared_ptr<TSshTunnel> TSshTunnel::Open(const TSshSettings& ssh, const QString& targetHost, int targetPort) {
  // The constructor is private, so make_shared cannot reach it.
  std::shared_ptr<TSshTunnel> tunnel(new TSshTunnel());
  tunnel->targetHost_ = targetHost;
  tunnel->targetPort_ = targetPort;
  TSshHello hello;
  Step([&] { hello = SshConnect(ssh); });
  tunnel->session_ = hello.session;  // freed by the destructor from here on
  // Asked here on the calling thread, outside Step, because the default answer is a message box.
  if (hello.unknownKey) {
    const QString question = UnknownHostKeyQuestion(ssh, hello.fingerprint);
    const auto& ask = SshOptions().askUnknownHostKey;
    // A refusal throws; the tunnel then goes away and its destructor frees the session.
    if (!(ask ? ask(question) : DlgOtazka(question))) {
      throw ESshError(TSshStep::HostKey, QStringLiteral("SSH: the host key of ") + SshHostLabel(ssh) +
                                             QStringLiteral(" was not trusted; nothing was sent."));
    }
    SshTrustHostKey(tunnel->session_, ssh);
  }
  // Sign-in and the first channel run in one step, so a database the SSH host cannot reach fails
  // Open itself rather than the first client.
  Step([&] {
    SshSignIn(tunnel->session_, ssh);
    tunnel->firstChannel_ = SshOpenForward(tunnel->session_, targetHost, targetPort);
  });
  tunnel->listener_ = Listen(tunnel->localPort_);
  tunnel->wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (tunnel->listener_ < 0 || tunnel->wake_ < 0) {
    throw ESshError(TSshStep::Forward, QStringLiteral("SSH: no local port can be opened for the tunnel."));
  }
  // The destructor wakes and joins this thread before freeing anything, so the raw pointer stays
  // valid while Loop runs.
  tunnel->thread_ = std::thread([raw = tunnel.get()] { raw->Loop(); });
  return tunnel;
}

TSshTunnel::~TSshTunnel() {
  // Joinable only when Open got as far as starting the thread; the eventfd write makes the loop's
  // poll return so the join does not hang.
  if (thread_.joinable()) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
    thread_.join();
  }
  // Still set when no client ever connected to take the first channel.
  if (firstChannel_ != nullptr) ssh_channel_free(firstChannel_);
  if (listener_ >= 0) close(listener_);
  if (wake_ >= 0) close(wake_);
  if (session_ != nullptr) {
    ssh_disconnect(session_);
    ssh_free(session_);
  }
}

QString TSshTunnel::LastError() const {
  const std::lock_guard<std::mutex> lock(errorMutex_);
  return lastError_;
}

void TSshTunnel::SetLastError(const QString& text) {
  const std::lock_guard<std::mutex> lock(errorMutex_);
  lastError_ = text;
}

void TSshTunnel::Loop() {
  using Clock = std::chrono::steady_clock;
  std::vector<TForward> forwards;
  std::vector<char> buffer(kBufferSize);
  // A keep-alive period of zero or less is taken as one second.
  const auto keepAliveEvery = std::chrono::seconds(std::max(1, SshOptions().keepAliveSeconds));
  auto nextKeepAlive = Clock::now() + keepAliveEvery;
  bool busy = false;  // data moved on the last turn: libssh may hold more, look again at once
  ssh_event event = ssh_event_new();
  ssh_event_add_session(event, session_);
  while (true) {
    // Rebuilt each turn: slot 0 is the wake fd, 1 the listener, 2 the session's socket, then one
    // slot per forward in the order of forwards.
    std::vector<pollfd> fds{{wake_, POLLIN, 0}, {listener_, POLLIN, 0}, {ssh_get_fd(session_), POLLIN, 0}};
    for (const TForward& forward : forwards) fds.push_back({forward.socket, POLLIN, 0});
    const auto untilKeepAlive = std::chrono::duration_cast<std::chrono::milliseconds>(nextKeepAlive - Clock::now()).count();
    // Waits 0 ms after a busy turn, else until the next keep-alive but at most 1000 ms; e.g. a
    // keep-alive 30 s away still gives a 1 s wait.
    if (poll(fds.data(), fds.size(), busy ? 0 : static_cast<int>(std::clamp<long long>(untilKeepAlive, 0, 1000))) < 0 &&
        errno != EINTR) {
      break;
    }
    if ((fds[0].revents & POLLIN) != 0) break;
    busy = false;
    const size_t polled = fds.size() - 3;  // the forwards that were looked at; a new one comes last
    if ((fds[1].revents & POLLIN) != 0) {
      const int socket = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (socket >= 0) {
        const int on = 1;
        // TCP_NODELAY keeps small replies sent to the client from being held back.
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // The first client takes the channel Open made; later ones open their own, and a failure
        // is kept as LastError while the client's socket is closed.
        TForward forward{socket, std::exchange(firstChannel_, nullptr)};
        if (forward.channel == nullptr) {
          try {
            forward.channel = SshOpenForward(session_, targetHost_, targetPort_);
          } catch (const ESshError& error) {
            SetLastError(error.Message());
          }
        }
        if (forward.channel != nullptr) forwards.push_back(forward);
        else close(socket);
      }
    }
    // From the database's clients to the SSH host.
    for (size_t i = 0; i < polled; ++i) {
      // fds[3 + i] matches forwards[i] because a forward accepted this turn was appended after the
      // polled ones; hang-up and error are checked so recv sees the close.
      if ((fds[3 + i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      TForward& forward = forwards[i];
      const ssize_t got = recv(forward.socket, buffer.data(), buffer.size(), 0);
      if (got > 0 && WriteChannel(forward.channel, buffer.data(), static_cast<int>(got))) {
        busy = true;
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      // The client closed: the database gets an EOF before the channel is closed.
      if (got == 0 && forward.channel != nullptr) ssh_channel_send_eof(forward.channel);
      CloseForward(forward);
    }
    // From the SSH host to the clients.
    for (TForward& forward : forwards) {
      if (forward.socket < 0) continue;
      int got = 0;
      // Drains the channel until libssh has nothing more; a send the client cannot take stops the
      // draining.
      while ((got = ssh_channel_read_nonblocking(forward.channel, buffer.data(), kBufferSize, 0)) > 0) {
        busy = true;
        if (!SendAll(forward.socket, buffer.data(), got)) break;
      }
      // A read error, or the database's EOF, closes the client's socket too.
      if (got < 0 || ssh_channel_is_eof(forward.channel) != 0) CloseForward(forward);
    }
    // Forwards closed this turn are dropped, keeping the vector in step with the next turn's fds.
    std::erase_if(forwards, [](const TForward& forward) { return forward.socket < 0; });
    if (Clock::now() >= nextKeepAlive) {
      nextKeepAlive = Clock::now() + keepAliveEvery;
      // An ignored message: no answer to wait for, and a write to a host gone away fails.
      if (ssh_send_ignore(session_, "keep-alive") != SSH_OK) ssh_disconnect(session_);
    }
    // Reading the session's packets (keep-alive answers, a closed connection) also when no
    // channel reads them.
    if ((fds[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0) ssh_event_dopoll(event, 0);
    // A loss seen by libssh, or a hang-up on its socket, records the reason and ends the loop;
    // every client is then closed below.
    if (ssh_is_connected(session_) == 0 || (fds[2].revents & (POLLHUP | POLLERR)) != 0) {
      SetLastError(QStringLiteral("SSH: the connection to the SSH host was lost: ") + QString::fromUtf8(ssh_get_error(session_)));
      break;
    }
  }
  // Cleared before the forwards close, so AcquireSshTunnel opens a new tunnel on the next use.
  alive_.store(false);
  for (TForward& forward : forwards) CloseForward(forward);
  ssh_event_remove_session(event, session_);
  ssh_event_free(event);
}
