#include "platform/enet/session_wire.h"

#include <algorithm>
#include <cstring>

namespace vantorix::session_wire {
namespace {

// Layouts (offsets in bytes; text fields are a length byte and that many
// bytes, so every record has one exact size for its texts):
//   kJoin:      0 kind, 1 version u16, 3 application[16], 19 session text, then player text
//   kWelcome:   0 kind, 1 your id u32, 5 your join order u32, 9 max players u16, 11 member count
//   u16 kMember, kIntroduce: 0 kind, 1 id u32, 5 join order u32, 9 IPv4[4], 13 port u16, 15 name
//   text kAccept:    0 kind, 1 accepting player's id u32 query:      0 "VXSQ", 4 version u16, 6
//   application[16], 22 nonce u32, 26 zeros up to kQuerySize answer:     0 "VXSA", 4 version u16, 6
//   application[16], 22 nonce u32, 26 players u16,
//               28 max players u16, 30 session text
constexpr std::size_t kWelcomeSize = 13;
constexpr std::size_t kMemberFixed = 15;
constexpr std::size_t kAcceptSize = 5;
constexpr std::size_t kJoinFixed = 19;
constexpr std::size_t kAnswerFixed = 30;
constexpr std::uint8_t kQueryMagic[4] = {'V', 'X', 'S', 'Q'};
constexpr std::uint8_t kAnswerMagic[4] = {'V', 'X', 'S', 'A'};
static_assert(kAnswerFixed + 1 + 255 <= kQuerySize, "an answer must never outgrow its query");

class Writer {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void Raw(const std::uint8_t* data, std::size_t size) {
    bytes_.insert(bytes_.end(), data, data + size);
  }
  void Text(const std::string& text) {
    const std::string cut = WireText(text);
    U8(static_cast<std::uint8_t>(cut.size()));
    Raw(reinterpret_cast<const std::uint8_t*>(cut.data()), cut.size());
  }
  void Address(const WireAddress& address) {
    std::uint8_t host[4];
    std::memcpy(host, &address.Host, 4);
    Raw(host, 4);
    U16(address.Port);
  }
  Bytes Take() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

// Reads from bytes whose size it was told; every read first checks that the
// field lies inside them and otherwise marks the reader failed.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Ok() const { return ok_; }
  bool AtEnd() const { return ok_ && pos_ == size_; }
  std::uint8_t U8() { return Has(1) ? data_[pos_++] : 0; }
  std::uint16_t U16() {
    if (!Has(2)) return 0;
    const std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  std::uint32_t U32() {
    const std::uint32_t low = U16();
    const std::uint32_t high = U16();
    return low | (high << 16);
  }
  void Raw(std::uint8_t* out, std::size_t size) {
    if (!Has(size)) return;
    std::memcpy(out, data_ + pos_, size);
    pos_ += size;
  }
  // A length byte (so at most 255) and that many bytes; cut at a zero.
  std::string Text() {
    const std::size_t length = U8();
    if (!Has(length)) return {};
    std::string text(reinterpret_cast<const char*>(data_ + pos_), length);
    pos_ += length;
    return WireText(text);
  }
  WireAddress Address() {
    WireAddress address;
    std::uint8_t host[4] = {};
    Raw(host, 4);
    std::memcpy(&address.Host, host, 4);
    address.Port = U16();
    return address;
  }

 private:
  bool Has(std::size_t count) {
    if (!ok_ || count > size_ - pos_) ok_ = false;
    return ok_;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace

std::string WireText(std::string_view text) {
  const std::size_t zero = text.find('\0');
  return std::string(text.substr(0, std::min<std::size_t>(std::min(zero, text.size()), 255)));
}

Bytes EncodeJoin(const JoinRequest& join) {
  Writer w;
  w.U8(kJoin);
  w.U16(join.Version);
  w.Raw(join.Application.data(), join.Application.size());
  w.Text(join.SessionName);
  w.Text(join.PlayerName);
  return w.Take();
}

Bytes EncodeWelcome(const WelcomeHeader& welcome) {
  Writer w;
  w.U8(kWelcome);
  w.U32(welcome.YourId);
  w.U32(welcome.YourJoinOrder);
  w.U16(welcome.MaxPlayers);
  w.U16(welcome.MemberCount);
  return w.Take();
}

Bytes EncodeMember(ControlKind kind, const MemberEntry& member) {
  Writer w;
  w.U8(kind);
  w.U32(member.Id);
  w.U32(member.JoinOrder);
  w.Address(member.Address);
  w.Text(member.Name);
  return w.Take();
}

Bytes EncodeAccept(std::uint32_t acceptedBy) {
  Writer w;
  w.U8(kAccept);
  w.U32(acceptedBy);
  return w.Take();
}

std::optional<ControlRecord> DecodeControl(const std::uint8_t* data, std::size_t size) {
  // Every kind has a fixed part and at most two texts of at most 255 bytes,
  // so nothing legal is longer than kJoinFixed + 2 * 256; the exact size is
  // checked below by requiring the reader to end on the last byte.
  if (size < 1 || size > kJoinFixed + 2 * 256) return std::nullopt;
  Reader r(data, size);
  ControlRecord record;
  record.Kind = static_cast<ControlKind>(r.U8());
  switch (record.Kind) {
    case kJoin:
      if (size < kJoinFixed + 2) return std::nullopt;
      record.Join.Version = r.U16();
      r.Raw(record.Join.Application.data(), record.Join.Application.size());
      record.Join.SessionName = r.Text();
      record.Join.PlayerName = r.Text();
      break;
    case kWelcome:
      if (size != kWelcomeSize) return std::nullopt;
      record.Welcome.YourId = r.U32();
      record.Welcome.YourJoinOrder = r.U32();
      record.Welcome.MaxPlayers = r.U16();
      record.Welcome.MemberCount = r.U16();
      // The joiner's own id, like every id, is never 0; the table holds at
      // least the host.
      if (record.Welcome.YourId == 0 || record.Welcome.MemberCount == 0) return std::nullopt;
      break;
    case kMember:
    case kIntroduce:
      if (size < kMemberFixed + 1) return std::nullopt;
      record.Member.Id = r.U32();
      record.Member.JoinOrder = r.U32();
      record.Member.Address = r.Address();
      record.Member.Name = r.Text();
      if (record.Member.Id == 0 || record.Member.Address.Port == 0) return std::nullopt;
      break;
    case kAccept:
      if (size != kAcceptSize) return std::nullopt;
      record.AcceptedBy = r.U32();
      if (record.AcceptedBy == 0) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  if (!r.AtEnd()) return std::nullopt;
  return record;
}

Bytes EncodeQuery(const Query& query) {
  Writer w;
  w.Raw(kQueryMagic, 4);
  w.U16(query.Version);
  w.Raw(query.Application.data(), query.Application.size());
  w.U32(query.Nonce);
  Bytes bytes = w.Take();
  bytes.resize(kQuerySize, 0);
  return bytes;
}

Bytes EncodeAnswer(const Answer& answer) {
  Writer w;
  w.Raw(kAnswerMagic, 4);
  w.U16(answer.Version);
  w.Raw(answer.Application.data(), answer.Application.size());
  w.U32(answer.Nonce);
  w.U16(answer.Players);
  w.U16(answer.MaxPlayers);
  w.Text(answer.SessionName);
  return w.Take();
}

std::optional<Query> DecodeQuery(const std::uint8_t* data, std::size_t size) {
  // Only a datagram of exactly kQuerySize counts: a shorter one would buy an
  // answer larger than itself.  (No ENet datagram starts with "VX": as an
  // ENet header that would name a peer beyond any host's peer table.)
  if (size != kQuerySize || std::memcmp(data, kQueryMagic, 4) != 0) return std::nullopt;
  Reader r(data + 4, size - 4);
  Query query;
  query.Version = r.U16();
  r.Raw(query.Application.data(), query.Application.size());
  query.Nonce = r.U32();
  if (!r.Ok()) return std::nullopt;
  return query;
}

std::optional<Answer> DecodeAnswer(const std::uint8_t* data, std::size_t size) {
  // A fixed part and a session name of at most 255 bytes: exactly
  // kAnswerFixed + 1 + its length.
  if (size < kAnswerFixed + 1 || size > kQuerySize || std::memcmp(data, kAnswerMagic, 4) != 0)
    return std::nullopt;
  Reader r(data + 4, size - 4);
  Answer answer;
  answer.Version = r.U16();
  r.Raw(answer.Application.data(), answer.Application.size());
  answer.Nonce = r.U32();
  answer.Players = r.U16();
  answer.MaxPlayers = r.U16();
  answer.SessionName = r.Text();
  if (!r.AtEnd()) return std::nullopt;
  return answer;
}

}  // namespace vantorix::session_wire
