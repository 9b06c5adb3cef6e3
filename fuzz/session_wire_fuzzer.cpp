// Fuzz target: the session layer's own messages as they come off the wire
// from any peer: control records (join requests, the name table,
// introductions, acceptances) and the query and answer datagrams.
//
// Reading must never crash or read outside the bytes; whatever is taken
// must write back to bytes that read as the same thing (nothing is taken
// that the writer could not have made), and no answer may outgrow a query.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/enet/session_wire.h"

using namespace vantorix;
using namespace vantorix::session_wire;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "\n==SESSION WIRE== %s\n", what);
  std::abort();
}

Bytes Rewrite(const ControlRecord& r) {
  switch (r.Kind) {
    case kJoin:
      return EncodeJoin(r.Join);
    case kWelcome:
      return EncodeWelcome(r.Welcome);
    case kMember:
    case kIntroduce:
      return EncodeMember(r.Kind, r.Member);
    case kAccept:
      return EncodeAccept(r.AcceptedBy);
  }
  Fail("a control record of an unknown kind was taken");
}

bool Same(const ControlRecord& a, const ControlRecord& b) {
  return a.Kind == b.Kind && a.Join.Version == b.Join.Version &&
         a.Join.Application == b.Join.Application && a.Join.SessionName == b.Join.SessionName &&
         a.Join.PlayerName == b.Join.PlayerName && a.Welcome.YourId == b.Welcome.YourId &&
         a.Welcome.YourJoinOrder == b.Welcome.YourJoinOrder &&
         a.Welcome.MaxPlayers == b.Welcome.MaxPlayers &&
         a.Welcome.MemberCount == b.Welcome.MemberCount && a.Member.Id == b.Member.Id &&
         a.Member.JoinOrder == b.Member.JoinOrder && a.Member.Address == b.Member.Address &&
         a.Member.Name == b.Member.Name && a.AcceptedBy == b.AcceptedBy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const auto record = DecodeControl(data, size)) {
    const Bytes again = Rewrite(*record);
    const auto reread = DecodeControl(again.data(), again.size());
    if (!reread || !Same(*record, *reread)) Fail("a control record does not read back as written");
    if (again.size() > size) Fail("a control record grew when written again");
  }
  if (const auto query = DecodeQuery(data, size)) {
    const Bytes again = EncodeQuery(*query);
    const auto reread = DecodeQuery(again.data(), again.size());
    if (!reread || reread->Nonce != query->Nonce || reread->Application != query->Application)
      Fail("a query does not read back as written");
  }
  if (const auto answer = DecodeAnswer(data, size)) {
    const Bytes again = EncodeAnswer(*answer);
    if (again.size() > kQuerySize) Fail("an answer outgrew the query size");
    const auto reread = DecodeAnswer(again.data(), again.size());
    if (!reread || reread->SessionName != answer->SessionName || reread->Players != answer->Players)
      Fail("an answer does not read back as written");
  }
  return 0;
}
