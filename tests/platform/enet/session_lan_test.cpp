// Searching the local network by broadcast.  The broadcast must never leave
// this test, so the two instances live in two network namespaces of its
// own, joined by a veth pair; without the rights to make them the test is
// skipped.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <future>

#include "platform/enet/session_fixture.h"

namespace vantorix {
namespace {

using namespace vantorix::testing;

bool Run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Two namespaces, A (10.213.7.1) and B (10.213.7.2), on one veth link.
class NamespacePair {
 public:
  NamespacePair()
      : a_("vxlanA" + std::to_string(::getpid())), b_("vxlanB" + std::to_string(::getpid())) {
    made_ = Run("ip netns add " + a_) && Run("ip netns add " + b_) &&
            Run("ip -n " + a_ + " link add vx0 type veth peer name vx1 netns " + b_) &&
            Run("ip -n " + a_ + " addr add 10.213.7.1/24 dev vx0") &&
            Run("ip -n " + a_ + " link set vx0 up") &&
            Run("ip -n " + b_ + " addr add 10.213.7.2/24 dev vx1") &&
            Run("ip -n " + b_ + " link set vx1 up") &&
            // The limited broadcast needs a route; this one stays in B.
            Run("ip -n " + b_ + " route add default dev vx1");
  }
  ~NamespacePair() {
    Run("ip netns del " + a_);
    Run("ip netns del " + b_);
  }
  bool Made() const { return made_; }
  // Moves the calling thread (only it) into the namespace.
  bool Enter(bool a) const {
    const int fd = ::open(("/var/run/netns/" + (a ? a_ : b_)).c_str(), O_RDONLY);
    const bool ok = fd >= 0 && ::setns(fd, CLONE_NEWNET) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
  }

 private:
  std::string a_, b_;
  bool made_ = false;
};

TEST(SessionLanTest, ABlankAddressFindsTheHostByBroadcastAndJoinsIt) {
  NamespacePair net;
  if (!net.Made()) GTEST_SKIP() << "no rights to make network namespaces";

  std::atomic<bool> hosting{false}, stop{false};
  std::atomic<int> hostSees{0};
  auto host = std::async(std::launch::async, [&] {
    if (!net.Enter(true)) throw std::runtime_error("cannot enter namespace A");
    Node ann("", kDefaultSessionPort, "Ann");
    ann.Host("LANPARTY");
    hosting = true;
    while (!stop) {
      ann.Session.Poll();
      // The most she saw: Bob's leaving at the end takes him off again.
      hostSees = std::max<int>(hostSees, static_cast<int>(ann.Session.SessionPlayers().size()));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  while (!hosting && host.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
  }

  auto joiner = std::async(std::launch::async, [&] {
    if (!net.Enter(false)) throw std::runtime_error("cannot enter namespace B");
    Node bob("", kDefaultSessionPort, "Bob");
    bob.Session.AskHostAddress = [] { return std::optional<std::string>(""); };
    bob.Session.RefreshSessions();
    const std::vector<std::string> found = bob.Session.SessionList();
    if (!found.empty()) bob.Session.OpenSession(false, found[0], "Bob");
    PollUntil({&bob}, [&] { return hostSees == 2; });
    return std::make_pair(found, bob.PlayerNames());
  });
  const auto [found, bobSees] = joiner.get();
  stop = true;
  host.get();
  EXPECT_EQ(found, (std::vector<std::string>{"LANPARTY"}));
  EXPECT_EQ(bobSees, (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(hostSees, 2);
}

}  // namespace
}  // namespace vantorix
