#pragma once
// A UDP relay that loses and delays datagrams, standing in for a bad
// network (the kernel here has no netem).  It listens on one loopback
// address and port; the first sender there becomes its client, and every
// datagram is passed on between that client and the target, each direction
// losing its share and waiting a random delay (so datagrams may also
// overtake each other).  Only loopback addresses are ever used.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <queue>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_address.h"

namespace vantorix::testing {

class LossyUdpRelay {
 public:
  struct Settings {
    double Loss = 0.0;  // per datagram and direction
    int MinDelayMs = 0;
    int MaxDelayMs = 0;
    std::uint32_t Seed = 1;
    // Called with every datagram on its way to the client before the loss
    // is drawn; true drops it.  For losing chosen datagrams (on the relay's
    // thread).
    std::function<bool(const std::uint8_t* data, std::size_t size)> DropToClient;
    // The same for every datagram on its way to the target.
    std::function<bool(const std::uint8_t* data, std::size_t size)> DropToTarget;
  };

  LossyUdpRelay(const std::string& listenAddress, std::uint16_t listenPort,
                const std::string& targetAddress, std::uint16_t targetPort, Settings settings)
      : settings_(settings), random_(settings.Seed) {
    front_ = OpenSocket(listenAddress, listenPort);
    // Toward the target the relay speaks from an address of its own.
    back_ = OpenSocket(listenAddress, 0);
    target_ = Address(targetAddress, targetPort);
    thread_ = std::thread([this] { Run(); });
  }
  ~LossyUdpRelay() {
    stop_ = true;
    thread_.join();
    ::close(front_);
    ::close(back_);
  }
  LossyUdpRelay(const LossyUdpRelay&) = delete;
  LossyUdpRelay& operator=(const LossyUdpRelay&) = delete;

  long Passed() const { return passed_; }
  long Dropped() const { return dropped_; }
  // Datagrams sent on before one that came earlier the same way.
  long Overtaken() const { return overtaken_; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Pending {
    Clock::time_point Due;
    int Socket;
    sockaddr_in To;
    std::vector<std::uint8_t> Bytes;
    bool operator>(const Pending& other) const { return Due > other.Due; }
  };

  static sockaddr_in Address(const std::string& text, std::uint16_t port) {
    const std::optional<sockaddr_in> address = LoopbackAddress(text, port);
    if (!address) throw std::runtime_error("the relay works on loopback addresses only: " + text);
    return *address;
  }
  static int OpenSocket(const std::string& text, std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in address = Address(text, port);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
      throw std::runtime_error("the relay cannot listen on " + text);
    return fd;
  }

  void Take(int from, int to, const sockaddr_in* destination) {
    std::uint8_t buffer[2048];
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    const ssize_t size =
        ::recvfrom(from, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender), &length);
    if (size < 0) return;
    if (from == front_) {
      if (!hasClient_) {
        client_ = sender;
        hasClient_ = true;
      }
      if (sender.sin_addr.s_addr != client_.sin_addr.s_addr || sender.sin_port != client_.sin_port)
        return;
    }
    if (!destination) destination = &client_;
    const auto& drop = from == back_ ? settings_.DropToClient : settings_.DropToTarget;
    const bool chosen = drop && drop(buffer, static_cast<std::size_t>(size));
    if (chosen || std::uniform_real_distribution<double>(0, 1)(random_) < settings_.Loss) {
      ++dropped_;
      return;
    }
    const int delay =
        std::uniform_int_distribution<int>(settings_.MinDelayMs, settings_.MaxDelayMs)(random_);
    const Clock::time_point due = Clock::now() + std::chrono::milliseconds(delay);
    Clock::time_point& latest = from == front_ ? latestToTarget_ : latestToClient_;
    if (due < latest) ++overtaken_;
    latest = std::max(latest, due);
    queue_.push({due, to, *destination, std::vector<std::uint8_t>(buffer, buffer + size)});
  }

  void Run() {
    while (!stop_) {
      pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
      ::poll(fds, 2, 1);
      if (fds[0].revents & POLLIN) Take(front_, back_, &target_);
      if ((fds[1].revents & POLLIN) && hasClient_) Take(back_, front_, nullptr);
      while (!queue_.empty() && queue_.top().Due <= Clock::now()) {
        const Pending& p = queue_.top();
        ::sendto(p.Socket, p.Bytes.data(), p.Bytes.size(), 0,
                 reinterpret_cast<const sockaddr*>(&p.To), sizeof p.To);
        ++passed_;
        queue_.pop();
      }
    }
  }

  Settings settings_;
  std::mt19937 random_;
  int front_ = -1;
  int back_ = -1;
  sockaddr_in target_{};
  sockaddr_in client_{};
  bool hasClient_ = false;
  std::priority_queue<Pending, std::vector<Pending>, std::greater<>> queue_;
  std::atomic<bool> stop_{false};
  std::atomic<long> passed_{0};
  std::atomic<long> dropped_{0};
  std::atomic<long> overtaken_{0};
  Clock::time_point latestToTarget_{};
  Clock::time_point latestToClient_{};
  std::thread thread_;
};

}  // namespace vantorix::testing
