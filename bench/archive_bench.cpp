// How much the archive reader costs over the bare work it must do.
//
// BM_ReaderOpenAndExtractAll opens an archive of about 50 MB of compressible
// data (checking its CRC-32) and extracts every member to disk.
// BM_PlainUncompressAndCrc inflates the same member streams from memory with
// zlib's uncompress and takes the CRC-32 of the output: the floor.
//
// Run only the reader to see that its memory stays flat:
//   /usr/bin/time -v ./archive_bench --benchmark_filter=Reader

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "resources/zlb_archive.h"

namespace {

// Ten members of 5 MiB each make total_bytes 52,428,800 uncompressed bytes, the figure both
// benchmarks report as bytes processed.
constexpr int kMembers = 10;
constexpr std::size_t kMemberSize = 5 * 1024 * 1024;

// A log-like text: compresses to roughly a quarter, like the game's
// bitmaps and scripts rather than like noise.
void FillChunk(std::vector<unsigned char>& chunk, std::uint32_t& state) {
  // Eight entries, so the top three bits of the state (state >> 29, 0 to 7) reach every word; a
  // record such as "rocket 731," is at most 12 characters and fits text.
  static const char* const kWords[] = {"tank ", "fired ", "at ", "rocket ", "mine ", "frag ", "bot ", "\n"};
  std::size_t at = 0;
  while (at < chunk.size()) {
    // One linear congruential step per record; state is passed by reference and carried across
    // chunks and members, so starting from 12345 the archive comes out the same on every run.
    state = state * 1664525u + 1013904223u;
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%s%u,", kWords[state >> 29], (state >> 8) & 0x3FF);
    // A record that does not fit is cut at the chunk's end; the next call starts a fresh record,
    // not the rest of this one.
    for (int i = 0; i < length && at < chunk.size(); ++i) chunk[at++] = static_cast<unsigned char>(text[i]);
  }
}

// Built once through Archive(): a private temporary folder holding bench.DAT, removed with
// everything in it when the object is destroyed.
struct BenchArchive {
  std::filesystem::path folder;
  std::string file;
  std::vector<std::string> streams;  // member data areas, for the baseline
  std::uint64_t total_bytes = static_cast<std::uint64_t>(kMembers) * kMemberSize;

  BenchArchive() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vxbench_XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the writable buffer that data()
    // gives.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temp folder");
    folder = pattern;
    file = (folder / "bench.DAT").string();
    Write();
  }
  ~BenchArchive() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(folder, ignored);
  }

  // Streams every member through deflate so that making the archive does
  // not itself hold 50 MB.
  void Write() {
    std::ofstream out(file, std::ios::binary);
    // The archive CRC covers every byte passed through put (packed members and packed table) but
    // not the trailer, which is written directly.
    uLong archiveCrc = crc32(0L, Z_NULL, 0);
    std::uint64_t position = 0;
    const auto put = [&](const void* data, std::size_t size) {
      out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
      archiveCrc = crc32(archiveCrc, static_cast<const Bytef*>(data), static_cast<uInt>(size));
      position += size;
    };
    // The entry table is built in memory, one kEntrySize slot per member, and stored compressed
    // after the last member.
    std::vector<unsigned char> table(kMembers * vantorix::kEntrySize, 0);
    std::vector<unsigned char> chunk(64 * 1024);
    std::vector<unsigned char> packed(80 * 1024);
    std::uint32_t state = 12345;
    for (int m = 0; m < kMembers; ++m) {
      vantorix::FileEntry entry{};
      vantorix::SetNameField(entry.Name, "MEMBER" + std::to_string(m) + ".BIN");
      entry.Size = static_cast<std::int32_t>(kMemberSize);
      // Offset is the byte count written so far, so members sit back to back; LoadStreams relies
      // on this to cut out each member's data area.
      entry.Offset = static_cast<std::uint32_t>(position);
      // The member CRC is over the uncompressed chunks, unlike the archive CRC, which is over
      // packed bytes.
      uLong memberCrc = crc32(0L, Z_NULL, 0);
      z_stream stream{};
      deflateInit(&stream, Z_DEFAULT_COMPRESSION);
      for (std::size_t done = 0; done < kMemberSize; done += chunk.size()) {
        FillChunk(chunk, state);
        memberCrc = crc32(memberCrc, chunk.data(), static_cast<uInt>(chunk.size()));
        // 5 MiB is exactly 80 chunks of 64 KiB, so last is true only on the 80th chunk, where
        // Z_FINISH ends the stream.
        const bool last = done + chunk.size() >= kMemberSize;
        stream.next_in = chunk.data();
        stream.avail_in = static_cast<uInt>(chunk.size());
        // Drains deflate into packed until a call leaves room in it, meaning deflate had no more
        // output for the input given.
        do {
          stream.next_out = packed.data();
          stream.avail_out = static_cast<uInt>(packed.size());
          deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
          put(packed.data(), packed.size() - stream.avail_out);
        } while (stream.avail_out == 0);
      }
      deflateEnd(&stream);
      entry.Crc = static_cast<std::uint32_t>(memberCrc);
      std::memcpy(table.data() + static_cast<std::size_t>(m) * vantorix::kEntrySize, &entry, sizeof entry);
    }
    vantorix::ArchiveTrailer trailer{};
    trailer.EntryCount = kMembers;
    trailer.TableOffset = static_cast<std::uint32_t>(position);
    trailer.TableCompressed = 1;
    uLongf packedTableSize = compressBound(static_cast<uLong>(table.size()));
    std::vector<unsigned char> packedTable(packedTableSize);
    // packedTableSize goes in as the compressBound capacity and comes back as the packed length
    // that put then writes.
    compress2(packedTable.data(), &packedTableSize, table.data(), static_cast<uLong>(table.size()), 6);
    put(packedTable.data(), packedTableSize);
    trailer.ArchiveCrc = static_cast<std::uint32_t>(archiveCrc);
    // Written outside put, so the trailer stays out of the CRC it carries.
    out.write(reinterpret_cast<const char*>(&trailer), sizeof trailer);
    if (!out) throw std::runtime_error("cannot write the benchmark archive");
  }

  // Runs its body once per process, since the archive is static: each member's area ends where the
  // next member begins, and the last one ends at the table offset.
  void LoadStreams() {
    if (!streams.empty()) return;
    vantorix::TZLBArchive reader;
    reader.OpenArchive(file);
    std::ifstream in(file, std::ios::binary);
    const std::uint32_t tableOffset = reader.Trailer().TableOffset;
    for (int m = 0; m < reader.FileCount(); ++m) {
      const std::uint32_t start = reader.GetFileEntry(m).Offset;
      const std::uint32_t end = m + 1 < reader.FileCount() ? reader.GetFileEntry(m + 1).Offset : tableOffset;
      std::string area(end - start, '\0');
      in.seekg(start);
      in.read(area.data(), static_cast<std::streamsize>(area.size()));
      streams.push_back(std::move(area));
    }
  }
};

BenchArchive& Archive() {
  static BenchArchive archive;
  return archive;
}

void BM_ReaderOpenAndExtractAll(benchmark::State& state) {
  BenchArchive& archive = Archive();
  const std::string out = (archive.folder / "out").string();
  for (auto _ : state) {
    // A new reader each iteration, so opening, the CRC check and the table read are timed along
    // with extraction.
    vantorix::TZLBArchive reader;
    reader.OpenArchive(archive.file);
    reader.ExtractAll(out);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(archive.total_bytes));
  // The packed file size in decimal megabytes, beside the uncompressed bytes counted above.
  state.counters["archive_MB"] = static_cast<double>(std::filesystem::file_size(archive.file)) / 1e6;
}
BENCHMARK(BM_ReaderOpenAndExtractAll)->Unit(benchmark::kMillisecond);

void BM_PlainUncompressAndCrc(benchmark::State& state) {
  BenchArchive& archive = Archive();
  archive.LoadStreams();
  // One buffer of exactly kMemberSize serves every member, as each inflates to that size.
  std::vector<unsigned char> output(kMemberSize);
  for (auto _ : state) {
    uLong crc = 0;
    for (const std::string& area : archive.streams) {
      uLongf size = static_cast<uLongf>(output.size());
      if (uncompress(output.data(), &size, reinterpret_cast<const Bytef*>(area.data()),
                     static_cast<uLong>(area.size())) != Z_OK) {
        state.SkipWithError("uncompress failed");
        return;
      }
      // Each member's CRC starts fresh and is XORed in, giving the loop a result that
      // DoNotOptimize keeps alive.
      crc ^= crc32(crc32(0L, Z_NULL, 0), output.data(), static_cast<uInt>(size));
    }
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(archive.total_bytes));
}
BENCHMARK(BM_PlainUncompressAndCrc)->Unit(benchmark::kMillisecond);

}  // namespace
