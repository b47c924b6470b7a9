// A tiny HTTP server on 127.0.0.1 for the tests of the HTTP client: it
// answers every connection with one canned reply (or, when told to stay
// silent, holds the connection open without answering) and records the
// request lines it saw.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::testing {

class LoopbackServer {
 public:
  // `body` is sent after a "200 OK" status line, unless `silent`.
  explicit LoopbackServer(std::string body, bool silent = false)
      : body_(std::move(body)), silent_(silent) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listener_, 4) != 0)
      return;
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool started() const { return port_ != 0; }
  // While held, a request is read but its reply waits (a slow server, for
  // tests that act before the reply can arrive).
  void Hold() { held_ = true; }
  void Release() { held_ = false; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> requestLines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requestLines_;
  }

 private:
  // Waits for `fd` to be readable, a little at a time, so that stop_ is seen.
  bool WaitReadable(int fd) {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  void Serve() {
    while (WaitReadable(listener_)) {
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[1024];
      while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(client)) {
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requestLines_.push_back(request.substr(0, request.find("\r\n")));
      }
      while (held_ && !stop_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (silent_) {
        // Hold the connection until the client gives up (or the test ends).
        while (WaitReadable(client))
          if (recv(client, buffer, sizeof buffer, 0) <= 0) break;
      } else {
        const std::string reply =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: "
            "close\r\n\r\n" +
            body_;
        size_t sent = 0;
        while (sent < reply.size()) {
          const ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
          if (n <= 0) break;
          sent += static_cast<size_t>(n);
        }
      }
      close(client);
    }
  }

  std::string body_;
  bool silent_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> held_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> requestLines_;
};

}  // namespace vantrel::testing
