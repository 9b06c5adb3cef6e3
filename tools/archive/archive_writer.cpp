/*
 * Builds an archive from files on disk in one forward pass. ArchiveSink appends bytes to the
 * output while keeping a running CRC-32 and position, and PackMember streams each input into the
 * sink through zlib or as a plain copy. PackAll records each member's offset, size and CRC, then
 * appends the file table and the trailer. WriteArchive writes into a temporary file and renames it
 * over the output only after the sink has been finished, so an exception leaves no output behind.
 */
#include "archive_writer.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <stdexcept>

#include "resources/zlb_format.h"
#include "resources/zlb_paths.h"

namespace vantorix::tools {
namespace {

constexpr std::size_t kChunk = 64 * 1024;
constexpr int kLevel = Z_BEST_COMPRESSION;

// The archive file being written, with its running CRC-32 and position
// (offsets in the format are 32-bit).
class ArchiveSink {
 public:
  explicit ArchiveSink(const std::string& name) : name_(name), out_(name, std::ios::binary | std::ios::trunc) {
    if (!out_) throw std::runtime_error("cannot create " + name);
  }

  // covered=false leaves bytes out of the running CRC; only the trailer is written that way, so
  // ArchiveCrc covers everything before it, while position_ advances either way.
  void Write(const void* data, std::size_t size, bool covered = true) {
    out_.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out_) throw std::runtime_error("cannot write " + name_);
    if (covered) crc_ = crc32(crc_, static_cast<const Bytef*>(data), static_cast<uInt>(size));
    position_ += size;
  }

  // position_ is 64-bit so it can pass 4 GiB without wrapping; the limit is enforced here, when an
  // offset is actually taken, not on every write.
  std::uint32_t Position() const {
    if (position_ > std::numeric_limits<std::uint32_t>::max()) {
      throw std::runtime_error("archive grows beyond 4 GiB, which its offsets cannot address");
    }
    return static_cast<std::uint32_t>(position_);
  }
  std::uint32_t Crc() const { return static_cast<std::uint32_t>(crc_); }

  // Closing flushes buffered bytes, so a write error that only shows on the final flush is
  // reported instead of being lost in the destructor.
  void Finish() {
    out_.close();
    if (!out_) throw std::runtime_error("cannot write " + name_);
  }

 private:
  std::string name_;
  std::ofstream out_;
  uLong crc_ = crc32(0L, Z_NULL, 0);
  std::uint64_t position_ = 0;
};

// Streams one input file into the archive; returns the CRC-32 of its bytes.
std::uint32_t PackMember(ArchiveSink& sink, const std::string& path, std::uint64_t size, bool store) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<unsigned char> input(kChunk);
  std::vector<unsigned char> output(kChunk);
  uLong crc = crc32(0L, Z_NULL, 0);
  std::uint64_t total = 0;

  z_stream stream{};
  if (!store && deflateInit(&stream, kLevel) != Z_OK) throw std::runtime_error("zlib cannot start deflating");
  // Calls deflateEnd on every way out of PackMember, including throws from reading or from
  // sink.Write; in store mode deflateInit never ran, so it stays inactive.
  struct Ender {
    z_stream* s;
    bool active;
    ~Ender() {
      if (active) deflateEnd(s);
    }
  } ender{&stream, !store};

  bool last = false;
  while (!last) {
    in.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(input.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (in.bad()) throw std::runtime_error("cannot read " + path);
    // eof is set by the read that comes up short, so that chunk is the last and gets Z_FINISH: a
    // 150 KiB file reads 64, 64 and 22 KiB, while an exactly 128 KiB or empty file finishes on a
    // read that returns 0 bytes.
    last = in.eof();
    crc = crc32(crc, input.data(), static_cast<uInt>(got));
    total += got;
    if (store) {
      sink.Write(input.data(), got);
      continue;
    }
    stream.next_in = input.data();
    stream.avail_in = static_cast<uInt>(got);
    int status = Z_OK;
    // Each pass gives deflate a fresh 64 KiB output buffer; a full buffer means more output may be
    // pending, and on the last chunk the loop also keeps going until Z_STREAM_END.
    do {
      stream.next_out = output.data();
      stream.avail_out = static_cast<uInt>(output.size());
      status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      if (status == Z_STREAM_ERROR) throw std::runtime_error("zlib failed while deflating " + path);
      sink.Write(output.data(), output.size() - stream.avail_out);
    } while (stream.avail_out == 0 || (last && status != Z_STREAM_END));
  }
  // Compared with the size measured before packing, because entry.Size was already set from that
  // earlier value.
  if (total != size) throw std::runtime_error(path + " changed while it was packed");
  return static_cast<std::uint32_t>(crc);
}

std::string MemberName(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  if (!ZlbIsSafeMemberName(name)) throw std::runtime_error("no usable member name in " + path);
  // One byte of the name field is held back; per the format, names are a length byte and 255
  // characters.
  if (name.size() > kNameFieldSize - 1) throw std::runtime_error("member name longer than 255 bytes: " + name);
  return name;
}

void PackAll(ArchiveSink& sink, const std::vector<std::string>& files, const ArchiveWriteOptions& options) {
  std::vector<FileEntry> entries;
  std::set<std::string> names;
  for (const std::string& path : files) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) throw std::runtime_error("not a file: " + path);
    const std::uint64_t size = std::filesystem::file_size(path, error);
    if (error) throw std::runtime_error("cannot read " + path);
    if (size > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      throw std::runtime_error(path + " is larger than a member can be (2 GiB)");
    }
    FileEntry entry{};
    const std::string name = MemberName(path);
    // Lookups ignore ASCII case, so a second member of the same name could
    // never be found; refuse it rather than ship a dead member.
    if (!names.insert(AsciiLower(name)).second) throw std::runtime_error("two members named " + name);
    SetNameField(entry.Name, name);
    SetNameField(entry.Path, "");
    entry.Size = static_cast<std::int32_t>(size);
    // Taken before the member's bytes are written, so it points at the start of its data area.
    entry.Offset = sink.Position();
    entry.Stored = options.store ? 1 : 0;
    entry.Crc = PackMember(sink, path, size, options.store);
    entries.push_back(entry);
  }

  std::vector<unsigned char> table(entries.size() * kEntrySize);
  // The table is the entries' bytes copied in order; with no entries the copy is skipped and the
  // table is empty.
  if (!entries.empty()) std::memcpy(table.data(), entries.data(), table.size());
  ArchiveTrailer trailer{};
  trailer.EntryCount = static_cast<std::int32_t>(entries.size());
  trailer.TableOffset = sink.Position();
  trailer.TableCompressed = options.plain_table ? 0 : 1;
  if (options.plain_table) {
    sink.Write(table.data(), table.size());
  } else {
    // compressBound sizes a buffer big enough for any input of this length; compress2 then shrinks
    // packedSize to the bytes it produced, and only those are written.
    uLongf packedSize = compressBound(static_cast<uLong>(table.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, table.data(), static_cast<uLong>(table.size()), kLevel) != Z_OK) {
      throw std::runtime_error("zlib failed while deflating the file table");
    }
    sink.Write(packed.data(), packedSize);
  }
  sink.Position();  // the trailer's own position need not fit, but the table's end must
  trailer.ArchiveCrc = sink.Crc();
  sink.Write(&trailer, sizeof trailer, false);
  sink.Finish();
}

}  // namespace

void WriteArchive(const std::string& output, const std::vector<std::string>& files,
                  const ArchiveWriteOptions& options) {
  // Written beside the target and renamed at the end, so a failed run never
  // leaves a half archive that a build would take as up to date.
  const std::string partial = output + ".partial";
  try {
    // The sink lives inside the try, so its destructor has closed the file before the handler
    // removes it.
    ArchiveSink sink(partial);
    PackAll(sink, files, options);
  } catch (...) {
    std::remove(partial.c_str());
    throw;
  }
  std::error_code error;
  std::filesystem::rename(partial, output, error);
  if (error) {
    std::remove(partial.c_str());
    throw std::runtime_error("cannot create " + output);
  }
}

}  // namespace vantorix::tools
