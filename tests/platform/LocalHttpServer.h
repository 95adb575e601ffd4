// A tiny HTTP server on 127.0.0.1 for the download tests. It answers each request from a table
// of routes (matched on the path without its query), one connection at a time, keeps the list of
// what was asked for, and stops by itself after a while even if a test hangs.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gunsim::test {

class LocalHttpServer {
 public:
  struct Route {
    int status = 200;
    std::string body = {};
    bool sendLength = true;     // without it the body ends when the connection closes
    bool silent = false;        // read the request and never answer
    std::string location = {};  // for redirects
  };

  explicit LocalHttpServer(std::map<std::string, Route> routes,
                           std::chrono::seconds lifetime = std::chrono::seconds(30))
      : routes_(std::move(routes)), deadline_(std::chrono::steady_clock::now() + lifetime) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }

  ~LocalHttpServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : held_) ::close(fd);
    if (listener_ >= 0) ::close(listener_);
  }

  int port() const { return port_; }
  // The paths asked for so far, queries included, in order.
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // A port on 127.0.0.1 where nothing listens.
  static int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
  }

 private:
  bool running() const { return !stop_ && std::chrono::steady_clock::now() < deadline_; }

  void serve() {
    while (running()) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) answer(fd);
    }
  }

  void answer(int fd) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && running()) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    size_t start = request.find(' ') + 1;
    std::string path = request.substr(start, request.find(' ', start) - start);
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(path);
    }
    auto it = routes_.find(path.substr(0, path.find('?')));
    Route route = it != routes_.end() ? it->second : Route{.status = 404, .body = "not here"};
    if (route.silent) {
      held_.push_back(fd);
      return;
    }
    std::string reply =
        "HTTP/1.1 " + std::to_string(route.status) + " Answer\r\nConnection: close\r\n";
    if (route.sendLength) reply += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    if (!route.location.empty()) reply += "Location: " + route.location + "\r\n";
    reply += "\r\n" + route.body;
    for (size_t sent = 0; sent < reply.size() && running();) {
      ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    ::close(fd);
  }

  std::map<std::string, Route> routes_;
  std::chrono::steady_clock::time_point deadline_;
  std::atomic<bool> stop_{false};
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> held_;  // silent connections, closed at the end
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;  // guarded by mutex_
  std::thread thread_;
};

}  // namespace gunsim::test
