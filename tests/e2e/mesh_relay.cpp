// A lossy network between several game instances on this machine, for
// the network loss test (the kernel here has no netem).
//
// Each player has a private address it listens on and a public one the
// others know it by:
//
//     mesh_relay [--loss P] [--delay-ms D] [--jitter-ms J] [--seed S]
//                [--stats FILE] PUBLIC=PRIVATE ...      (ADDRESS:PORT each)
//
// A datagram that player A's private address sends to player B's public
// address leaves the relay from A's public address toward B's private one,
// so every player sees every other at its public address, as across a
// real network, and the session's address checks hold.  Each datagram is
// lost with probability P and held D to D+J milliseconds (so datagrams also
// overtake each other).  Datagrams from unknown senders are dropped.  Once
// a second, and when stopped (SIGTERM or SIGINT), the relay rewrites FILE
// with one line per direction of every pair:
//     <from public> <to public> <datagrams> <bytes> <lost>
// bytes being UDP payload, ENet's headers included, counted as sent.
// Only loopback addresses (127.0.0.0/8) are accepted.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/loopback_address.h"

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t gStop = 0;
void Stop(int) { gStop = 1; }

struct Endpoint {
  sockaddr_in Address{};
  std::string Text;
};

bool ParseEndpoint(const std::string& text, Endpoint& out) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string host = text.substr(0, colon);
  const int port = std::atoi(text.c_str() + colon + 1);
  if (port <= 0 || port > 65535) return false;
  const std::optional<sockaddr_in> address =
      vantorix::testing::LoopbackAddress(host, static_cast<std::uint16_t>(port));
  if (!address) return false;
  out.Address = *address;
  out.Text = text;
  return true;
}

bool Same(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

struct Player {
  Endpoint Public, Private;
  int Socket = -1;  // bound to the public address
};

struct Pending {
  Clock::time_point Due;
  int Socket;
  sockaddr_in To;
  std::vector<std::uint8_t> Bytes;
  bool operator>(const Pending& other) const { return Due > other.Due; }
};

struct PairCount {
  long Datagrams = 0;
  long long Bytes = 0;
  long Lost = 0;
};

void WriteStats(const std::string& path, const std::vector<Player>& players,
                const std::map<std::pair<int, int>, PairCount>& counts) {
  if (path.empty()) return;
  const std::string temporary = path + ".new";
  std::FILE* file = std::fopen(temporary.c_str(), "w");
  if (!file) return;
  for (const auto& [pair, c] : counts)
    std::fprintf(file, "%s %s %ld %lld %ld\n", players[pair.first].Public.Text.c_str(),
                 players[pair.second].Public.Text.c_str(), c.Datagrams, c.Bytes, c.Lost);
  std::fclose(file);
  std::rename(temporary.c_str(), path.c_str());
}

int Usage() {
  std::fprintf(stderr,
               "usage: mesh_relay [--loss P] [--delay-ms D] [--jitter-ms J] [--seed S] "
               "[--stats FILE] PUBLIC=PRIVATE ... (loopback ADDRESS:PORT)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double loss = 0;
  int delayMs = 0, jitterMs = 0;
  unsigned seed = 1;
  std::string statsPath;
  std::vector<Player> players;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--loss" && hasValue) loss = std::atof(argv[++i]);
    else if (arg == "--delay-ms" && hasValue) delayMs = std::atoi(argv[++i]);
    else if (arg == "--jitter-ms" && hasValue) jitterMs = std::atoi(argv[++i]);
    else if (arg == "--seed" && hasValue) seed = static_cast<unsigned>(std::atol(argv[++i]));
    else if (arg == "--stats" && hasValue) statsPath = argv[++i];
    else {
      const auto equals = arg.find('=');
      Player p;
      if (equals == std::string::npos || !ParseEndpoint(arg.substr(0, equals), p.Public) ||
          !ParseEndpoint(arg.substr(equals + 1), p.Private))
        return Usage();
      players.push_back(p);
    }
  }
  if (players.size() < 2 || loss < 0 || loss >= 1 || delayMs < 0 || jitterMs < 0) return Usage();

  for (Player& p : players) {
    p.Socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (p.Socket < 0 || ::bind(p.Socket, reinterpret_cast<const sockaddr*>(&p.Public.Address),
                               sizeof p.Public.Address) != 0) {
      std::fprintf(stderr, "mesh_relay: cannot listen on %s: %s\n", p.Public.Text.c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  std::signal(SIGTERM, Stop);
  std::signal(SIGINT, Stop);

  std::mt19937 random(seed);
  std::uniform_real_distribution<double> chance(0, 1);
  std::uniform_int_distribution<int> jitter(0, jitterMs);
  std::priority_queue<Pending, std::vector<Pending>, std::greater<>> queue;
  std::map<std::pair<int, int>, PairCount> counts;
  std::vector<pollfd> fds;
  for (const Player& p : players) fds.push_back({p.Socket, POLLIN, 0});
  Clock::time_point nextStats = Clock::now();

  while (!gStop) {
    ::poll(fds.data(), fds.size(), 1);
    for (std::size_t to = 0; to < players.size(); ++to) {
      if (!(fds[to].revents & POLLIN)) continue;
      std::uint8_t buffer[2048];
      sockaddr_in sender{};
      socklen_t length = sizeof sender;
      const ssize_t size = ::recvfrom(players[to].Socket, buffer, sizeof buffer, 0,
                                      reinterpret_cast<sockaddr*>(&sender), &length);
      if (size < 0) continue;
      int from = -1;
      for (std::size_t k = 0; k < players.size(); ++k)
        if (Same(sender, players[k].Private.Address)) from = static_cast<int>(k);
      if (from < 0 || from == static_cast<int>(to)) continue;
      PairCount& count = counts[{from, static_cast<int>(to)}];
      ++count.Datagrams;
      count.Bytes += size;
      if (chance(random) < loss) {
        ++count.Lost;
        continue;
      }
      queue.push({Clock::now() + std::chrono::milliseconds(delayMs + jitter(random)),
                  players[from].Socket, players[to].Private.Address,
                  std::vector<std::uint8_t>(buffer, buffer + size)});
    }
    const Clock::time_point now = Clock::now();
    while (!queue.empty() && queue.top().Due <= now) {
      const Pending& p = queue.top();
      ::sendto(p.Socket, p.Bytes.data(), p.Bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&p.To), sizeof p.To);
      queue.pop();
    }
    if (now >= nextStats) {
      WriteStats(statsPath, players, counts);
      nextStats = now + std::chrono::seconds(1);
    }
  }
  WriteStats(statsPath, players, counts);
  return 0;
}
