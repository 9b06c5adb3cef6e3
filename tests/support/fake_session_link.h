#pragma once
// A session that only records what the game passed on, for tests of the
// sends, and a pair of them joined in memory for tests of two instances.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "net/session_link.h"

namespace vantorix::testing {

struct SentRecord {
  uint32_t To = 0;
  std::string Bytes;
  bool Guaranteed = false;
  int32_t Kind() const {
    int32_t kind = 0;
    if (Bytes.size() >= 4) std::memcpy(&kind, Bytes.data(), 4);
    return kind;
  }
};

class FakeSessionLink : public SessionLink {
 public:
  bool Open = true;
  bool Host = false;
  uint32_t OwnId = 0;
  std::vector<SentRecord> Sent;

  bool SessionOpen() const override { return Open; }
  uint32_t OwnPlayerId() const override { return Open ? OwnId : 0; }
  bool Hosting() const override { return Host; }
  void Send(uint32_t toId, const void* data, size_t size, bool guaranteed) override {
    Sent.push_back({toId, std::string(static_cast<const char*>(data), size), guaranteed});
  }

  // The records sent so far, emptied.
  std::vector<SentRecord> Take() {
    std::vector<SentRecord> taken;
    taken.swap(Sent);
    return taken;
  }
};

}  // namespace vantorix::testing
