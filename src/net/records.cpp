/*
 * Implements the size table, the size-checked reads and the makers of the wire records. Readers
 * memcpy into a local struct after checking the size, so a packed or misaligned buffer is never
 * reached through a cast pointer. Makers value-initialise the record, so padding and unused text
 * bytes go out as zeros. They then set Kind and each field, narrowing every value to its field's
 * width.
 */
#include "net/records.h"

#include <algorithm>
#include <cstring>

namespace vantorix {

// Kinds that share a struct share its size, so one size check covers both kinds of a pair.
std::optional<size_t> RecordSize(int32_t kind) {
  switch (kind) {
    case _msg_explode:
    case _msg_incstartpos:
    case _msg_addfrag:
    case _msg_showgoodies: return sizeof(KindRecord);
    case _msg_setfraglimit: return sizeof(FragLimitRecord);
    case _msg_position: return sizeof(PositionRecord);
    case _msg_statusinfo: return sizeof(StatusInfoRecord);
    case _msg_makeplayer:
    case _msg_tankinfo: return sizeof(TankRecord);
    case _msg_fire: return sizeof(FireRecord);
    case _msg_chat:
    case _msg_fragend: return sizeof(TextRecord);
    default: return std::nullopt;
  }
}

std::optional<int32_t> RecordKind(const void* data, size_t size) {
  const auto record = ReadRecord<KindRecord>(data, size);
  if (!record) return std::nullopt;
  return record->Kind;
}

template <class R>
std::optional<R> ReadRecord(const void* data, size_t size) {
  if (data == nullptr || size < sizeof(R)) return std::nullopt;
  R record;
  std::memcpy(&record, data, sizeof(R));
  return record;
}

// The template is defined in this file, so other files can use only the record types instantiated
// here.
template std::optional<KindRecord> ReadRecord<KindRecord>(const void*, size_t);
template std::optional<FragLimitRecord> ReadRecord<FragLimitRecord>(const void*, size_t);
template std::optional<PositionRecord> ReadRecord<PositionRecord>(const void*, size_t);
template std::optional<StatusInfoRecord> ReadRecord<StatusInfoRecord>(const void*, size_t);
template std::optional<TankRecord> ReadRecord<TankRecord>(const void*, size_t);
template std::optional<FireRecord> ReadRecord<FireRecord>(const void*, size_t);
template std::optional<TextRecord> ReadRecord<TextRecord>(const void*, size_t);

// Zeroing first keeps byte 255 at zero whenever the text is cut: a 300-character name keeps its
// first 255 characters and a terminating zero.
void WriteTextField(char (&field)[kRecordTextField], const std::string& text) {
  std::memset(field, 0, sizeof field);
  // Longer texts are cut: the field must keep its terminating zero.
  std::memcpy(field, text.data(), std::min(text.size(), kRecordTextMax));
}

std::string ReadTextField(const char (&field)[kRecordTextField]) {
  // The sender's zero is not trusted to be there: the text stops at the
  // last character a well-formed field could hold.
  const char* end = std::find(field, field + kRecordTextMax, '\0');
  // A field with no zero in its first 255 bytes yields those 255 characters, and byte 255 is never
  // read.
  return std::string(field, end);
}

KindRecord MakeKindRecord(MsgKind kind) { return KindRecord{kind}; }

FragLimitRecord MakeFragLimitRecord(int32_t fragLimit) {
  FragLimitRecord record{};
  record.Kind = _msg_setfraglimit;
  // Only values from 0 to 255 survive, so a limit of 300 goes out as 44.
  record.FragLimit = static_cast<uint8_t>(fragLimit & 0xFF);
  return record;
}

PositionRecord MakePositionRecord(int hull, int turret, int x, int y) {
  PositionRecord record{};
  record.Kind = _msg_position;
  // Angles above 32767 or below -32768 wrap when they are narrowed to 16 bits.
  record.Hull = static_cast<int16_t>(hull);
  record.Turret = static_cast<int16_t>(turret);
  record.X = x;
  record.Y = y;
  return record;
}

StatusInfoRecord MakeStatusInfoRecord(uint16_t frags) {
  StatusInfoRecord record{};
  record.Kind = _msg_statusinfo;
  record.Frags = frags;
  return record;
}

TankRecord MakeTankRecord(MsgKind kind, uint8_t tankType, const std::string& tankName) {
  TankRecord record{};
  record.Kind = kind;
  record.TankType = tankType;
  WriteTextField(record.TankName, tankName);
  return record;
}

FireRecord MakeFireRecord(uint8_t weapon, int x, int y, int direction) {
  FireRecord record{};
  record.Kind = _msg_fire;
  record.Weapon = weapon;
  record.X = x;
  record.Y = y;
  record.Direction = direction;
  return record;
}

TextRecord MakeTextRecord(MsgKind kind, const std::string& text) {
  TextRecord record{};
  record.Kind = kind;
  WriteTextField(record.Text, text);
  return record;
}

std::string PrintableText(const std::string& text) {
  std::string shown = text;
  for (char& ch : shown) {
    const auto byte = static_cast<unsigned char>(ch);
    // The unsigned cast keeps bytes 0x80 and above out of the below-0x20 test, so they pass
    // unchanged.
    if (byte < 0x20 || byte == 0x7F) ch = ' ';
  }
  return shown;
}

}  // namespace vantorix
