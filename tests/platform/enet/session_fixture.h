#pragma once
// Several session instances in one test process, each listening on its own
// loopback address (127.0.0.1, 127.0.0.2, ...).  They share one port,
// picked free by the kernel, so parallel test processes never meet.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/enet/enet_session.h"
#include "support/loopback_address.h"

namespace vantorix::testing {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// A UDP port that is free on every one of the addresses right now.
inline std::uint16_t FreeUdpPort(int addressCount) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::vector<int> sockets;
    std::uint16_t port = 0;
    bool ok = true;
    for (int i = 1; i <= addressCount && ok; ++i) {
      const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
      sockets.push_back(fd);
      sockaddr_in address = LoopbackAddress("127.0.0." + std::to_string(i), port).value();
      ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      if (ok && port == 0) {
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
      }
    }
    for (int fd : sockets) ::close(fd);
    if (ok) return port;
  }
  throw std::runtime_error("no free UDP port on the loopback addresses");
}

inline Bytes Record(std::int32_t kind, std::size_t size, std::uint8_t fill = 0xAB) {
  Bytes bytes(size, fill);
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(kind) >> (8 * i));
  return bytes;
}

// One instance of the game's session, with what its events said.
struct Node {
  struct Received {
    std::uint32_t FromId;
    std::string FromName;
    Bytes Data;
  };

  Node(std::string address, std::uint16_t port, std::string name)
      : Address(std::move(address)), Name(std::move(name)) {
    Session.BindAddress = Address;
    Session.TCPIP.Enabled = true;
    Session.TCPIP.Port = port;
    Session.OnAddPlayer = [this](const TDXPlayPlayer& p) { Log.push_back("add " + p.Name); };
    Session.OnDeletePlayer = [this](const TDXPlayPlayer& p) {
      bool listed = false;
      for (const auto& q : Session.SessionPlayers()) listed |= q.Id == p.Id;
      Log.push_back("delete " + p.Name + (listed ? "" : " (already unlisted)"));
    };
    Session.OnMessage = [this](const TDXPlayPlayer& from, const std::uint8_t* data,
                               std::size_t size) {
      Messages.push_back({from.Id, from.Name, Bytes(data, data + size)});
    };
    Session.SelectProvider(Session.ProviderList().at(0).Name);
  }

  void Host(const std::string& sessionName = "ARENA", int maxPlayers = 8) {
    Session.MaxPlayers = maxPlayers;
    Session.OpenSession(true, sessionName, Name);
  }

  std::uint32_t Id() const { return Session.OwnPlayer().Id; }
  std::vector<std::string> PlayerNames() const {
    std::vector<std::string> names;
    for (const auto& p : Session.SessionPlayers()) names.push_back(p.Name);
    std::sort(names.begin(), names.end());
    return names;
  }
  std::uint32_t IdOf(const std::string& name) const {
    for (const auto& p : Session.SessionPlayers())
      if (p.Name == name) return p.Id;
    return 0;
  }

  std::string Address;
  std::string Name;
  EnetSession Session;
  std::vector<std::string> Log;
  std::vector<Received> Messages;
};

inline void PollAll(const std::vector<Node*>& nodes) {
  for (Node* n : nodes) n->Session.Poll();
}

// Polls every node until done() or the time is up; returns done().
inline bool PollUntil(const std::vector<Node*>& nodes, const std::function<bool()>& done,
                      int timeoutMs = 3000) {
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done() && Clock::now() < until) {
    PollAll(nodes);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

inline void PollFor(const std::vector<Node*>& nodes, int ms) {
  PollUntil(
      nodes, [] { return false; }, ms);
}

// The joiner asks hostAddress, as a player typing it into the address
// dialog would, and joins the first session found.  Joining waits for the
// session, so it runs on a thread of its own while the others are polled
// here as their main loops would.
inline void Join(Node& joiner, const std::string& hostAddress, const std::vector<Node*>& others) {
  joiner.Session.AskHostAddress = [hostAddress] { return std::optional<std::string>(hostAddress); };
  auto done = std::async(std::launch::async, [&joiner] {
    joiner.Session.RefreshSessions();
    if (joiner.Session.SessionList().empty()) throw SessionError("no session found");
    joiner.Session.OpenSession(false, joiner.Session.SessionList()[0], joiner.Name);
  });
  while (done.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) PollAll(others);
  done.get();
}

}  // namespace vantorix::testing
