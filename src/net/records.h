#pragma once
// The records the instances of a network match exchange: fixed layouts,
// little-endian, sent whole.  Every record starts with its 32-bit Kind.
// The structs below are the wire layout byte for byte, so a record is
// written with one copy and read with one copy after its size is checked;
// the static_asserts pin every offset.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vantorix {

static_assert(std::endian::native == std::endian::little,
              "records are copied to and from the wire as they lie in memory");

enum MsgKind : int32_t {
  _msg_explode = 1,
  _msg_incstartpos = 2,
  _msg_setfraglimit = 3,
  _msg_addfrag = 4,
  _msg_position = 5,
  _msg_statusinfo = 6,
  _msg_makeplayer = 7,
  _msg_fire = 8,
  _msg_chat = 9,
  _msg_showgoodies = 10,
  _msg_fragend = 11,
  _msg_tankinfo = 12,
};

// A text field holds at most this many characters and a zero.
inline constexpr size_t kRecordTextField = 256;
inline constexpr size_t kRecordTextMax = kRecordTextField - 1;

#pragma pack(push, 1)

// _msg_explode, _msg_incstartpos, _msg_addfrag, _msg_showgoodies.
struct KindRecord {
  int32_t Kind;
};

struct FragLimitRecord {
  int32_t Kind;
  uint8_t FragLimit;  // low 8 bits of the sender's FragLimit
  uint8_t Padding[3];
};

struct PositionRecord {
  int32_t Kind;
  int16_t Hull;    // HullAngle truncated
  int16_t Turret;  // TurretAngle truncated
  int32_t X;       // the tank's X truncated toward zero
  int32_t Y;
};

struct StatusInfoRecord {
  int32_t Kind;
  uint16_t Frags;  // low 16 bits
  uint8_t Padding[2];
};

// _msg_makeplayer and _msg_tankinfo.
struct TankRecord {
  int32_t Kind;
  uint8_t TankType;
  char TankName[kRecordTextField];
  uint8_t Padding[3];
};

struct FireRecord {
  int32_t Kind;
  uint8_t Weapon;
  uint8_t Padding[3];
  int32_t X;
  int32_t Y;
  int32_t Direction;
};

// _msg_chat and _msg_fragend.
struct TextRecord {
  int32_t Kind;
  char Text[kRecordTextField];
};

#pragma pack(pop)

static_assert(sizeof(KindRecord) == 4);
static_assert(sizeof(FragLimitRecord) == 8 && offsetof(FragLimitRecord, FragLimit) == 4);
static_assert(sizeof(PositionRecord) == 16 && offsetof(PositionRecord, Hull) == 4 &&
              offsetof(PositionRecord, Turret) == 6 && offsetof(PositionRecord, X) == 8 &&
              offsetof(PositionRecord, Y) == 12);
static_assert(sizeof(StatusInfoRecord) == 8 && offsetof(StatusInfoRecord, Frags) == 4);
static_assert(sizeof(TankRecord) == 264 && offsetof(TankRecord, TankType) == 4 &&
              offsetof(TankRecord, TankName) == 5 && offsetof(TankRecord, Padding) == 261);
static_assert(sizeof(FireRecord) == 20 && offsetof(FireRecord, Weapon) == 4 && offsetof(FireRecord, X) == 8 &&
              offsetof(FireRecord, Y) == 12 && offsetof(FireRecord, Direction) == 16);
static_assert(sizeof(TextRecord) == 260 && offsetof(TextRecord, Text) == 4);

// The size a record of `kind` has on the wire; nullopt for kinds this game
// does not know (0, negative, above 12).  _msg_incstartpos is "4 or more":
// its least size is returned.
std::optional<size_t> RecordSize(int32_t kind);

// The Kind of a record, or nullopt when it is shorter than a Kind.
std::optional<int32_t> RecordKind(const void* data, size_t size);

// Copies a record of type R out of `data`.  nullopt when `size` is below
// sizeof(R): a short record is never read past its end.  Bytes beyond
// sizeof(R) are not looked at.
template <class R>
std::optional<R> ReadRecord(const void* data, size_t size);

// Fills a text field: at most kRecordTextMax characters, then zeros to
// the end of the field (so the bytes after the text are defined too).
void WriteTextField(char (&field)[kRecordTextField], const std::string& text);
// The characters of a text field before its first zero, at most
// kRecordTextMax of them even when the field has no zero.
std::string ReadTextField(const char (&field)[kRecordTextField]);

// Records ready to send; unused bytes are zero.
KindRecord MakeKindRecord(MsgKind kind);
FragLimitRecord MakeFragLimitRecord(int32_t fragLimit);
PositionRecord MakePositionRecord(int hull, int turret, int x, int y);
StatusInfoRecord MakeStatusInfoRecord(uint16_t frags);
TankRecord MakeTankRecord(MsgKind kind, uint8_t tankType, const std::string& tankName);
FireRecord MakeFireRecord(uint8_t weapon, int x, int y, int direction);
TextRecord MakeTextRecord(MsgKind kind, const std::string& text);

// A received text as it may be shown: control characters become spaces,
// so a name or a chat line cannot move the text around on screen.
std::string PrintableText(const std::string& text);

}  // namespace vantorix
