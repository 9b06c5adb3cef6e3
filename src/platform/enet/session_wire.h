#pragma once
// The session layer's own messages, as bytes.  Two families:
//  - control records, sent reliably on channel 0 of an ENet connection
//    (join request, welcome and name table, introductions, acceptance);
//  - query and answer datagrams, plain UDP on the game socket, taken off
//    before ENet sees them, for finding sessions.
// Everything is little-endian except IPv4 addresses, which travel in
// network order as they are kept.  The readers take bytes from any peer
// and check every length before they read a field; what does not fit the
// layout exactly is refused as a whole.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/session.h"

namespace vantorix::session_wire {

inline constexpr std::uint16_t kProtocolVersion = 1;

// ENet channels of every connection.
enum Channel : std::uint8_t {
  kControlChannel = 0,
  kGuaranteedChannel = 1,
  kSequencedChannel = 2,
  kChannelCount = 3
};

// Reasons carried in the data of an ENet disconnect.
enum RefusalReason : std::uint32_t {
  kLeaving = 0,
  kRefusedNotHost = 1,
  kRefusedFull = 2,
  kRefusedWrongApplication = 3,
  kRefusedWrongSession = 4,
  kRefusedMalformed = 5,
  kRefusedNotIntroduced = 6,
  kRefusedTooSlow = 7,
  kRefusedNoSession = 8,
  kGivenUp = 9,  // not heard from for too long
};

enum ControlKind : std::uint8_t {
  kJoin = 1,       // joiner -> host
  kWelcome = 2,    // host -> joiner, followed by one kMember per player
  kMember = 3,     // host -> joiner
  kIntroduce = 4,  // host -> every member: a joiner will connect
  kAccept = 5,     // member -> joiner: the introduced connection is taken
};

struct WireAddress {
  std::uint32_t Host = 0;  // network byte order, as ENet keeps it
  std::uint16_t Port = 0;
  bool operator==(const WireAddress&) const = default;
};

// One entry of the host's name table.
struct MemberEntry {
  std::uint32_t Id = 0;
  std::uint32_t JoinOrder = 0;  // the creator is 0; later joiners count up
  WireAddress Address;
  std::string Name;
};

struct JoinRequest {
  std::uint16_t Version = 0;
  GuidBytes Application{};
  std::string SessionName;
  std::string PlayerName;
};

struct WelcomeHeader {
  std::uint32_t YourId = 0;
  std::uint32_t YourJoinOrder = 0;
  std::uint16_t MaxPlayers = 0;
  std::uint16_t MemberCount = 0;
};

struct ControlRecord {
  ControlKind Kind{};
  JoinRequest Join;              // kJoin
  WelcomeHeader Welcome;         // kWelcome
  MemberEntry Member;            // kMember, kIntroduce
  std::uint32_t AcceptedBy = 0;  // kAccept
};

using Bytes = std::vector<std::uint8_t>;

Bytes EncodeJoin(const JoinRequest& join);
Bytes EncodeWelcome(const WelcomeHeader& welcome);
Bytes EncodeMember(ControlKind kind, const MemberEntry& member);
Bytes EncodeAccept(std::uint32_t acceptedBy);
std::optional<ControlRecord> DecodeControl(const std::uint8_t* data, std::size_t size);

// Queries are padded to this size and answers never exceed it, so an
// answer is never larger than the query that asked for it.
inline constexpr std::size_t kQuerySize = 288;

struct Query {
  std::uint16_t Version = 0;
  GuidBytes Application{};
  std::uint32_t Nonce = 0;
};

struct Answer {
  std::uint16_t Version = 0;
  GuidBytes Application{};
  std::uint32_t Nonce = 0;  // the query's, so stale answers are told apart
  std::uint16_t Players = 0;
  std::uint16_t MaxPlayers = 0;
  std::string SessionName;
};

Bytes EncodeQuery(const Query& query);
Bytes EncodeAnswer(const Answer& answer);
std::optional<Query> DecodeQuery(const std::uint8_t* data, std::size_t size);
std::optional<Answer> DecodeAnswer(const std::uint8_t* data, std::size_t size);

// Names and session names on the wire: at most 255 bytes, cut at the first
// zero byte.
std::string WireText(std::string_view text);

}  // namespace vantorix::session_wire
