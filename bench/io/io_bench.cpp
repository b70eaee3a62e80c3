/*
 * Times three steps of reading packed game data against plain counterparts: LZ decoding against
 * inflate, reading an archive member against memcpy, and opening one against fopen. The first two
 * share the generated text of Content. The archive cases pack a Data.vra into a scratch folder,
 * reach its members through paths that begin with Data/, and shut the archive layer down when they
 * finish.
 */
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "harness/compare.h"
#include "media/base/bytes.h"
#include "media/io/archives.h"
#include "media/io/files.h"
#include "media/io/lz.h"
#include "media/text/convert.h"
#include "support/archive_packer/encoders.h"
#include "support/archive_packer/packer.h"
#include "support/harness/files.h"

namespace {

using namespace varur;
using Bytes = std::vector<std::byte>;

// Four mebibytes of words, the common ones far more often than the rest, as in a game's texts and commands.
const Bytes& Content() {
  static const Bytes content = [] {
    // A fixed seed, so every run packs and reads the same text.
    std::mt19937 random(1);
    std::vector<std::string> words(4096);
    for (std::string& word : words) {
      // Words have 2 to 13 random letters.
      for (int left = 2 + random() % 12; left > 0; --left) word += static_cast<char>('a' + random() % 26);
    }
    // The inner draw sets a limit from 1 to 4,096 and the outer one picks a word below it. Word 0
    // can come up under any limit, the last only under the highest, which makes low indices
    // common. The text ends with the word that reaches 4,194,304 bytes, so it may run slightly
    // over.
    ByteWriter text;
    while (text.Position() < 4 << 20) text.Append(words[random() % (1 + random() % words.size())] + ' ');
    return text.Release();
  }();
  return content;
}

void DecodeWithLz(benchmark::State& state) {
  // Static, so that repeated calls of the body do not encode again.
  static const Bytes block = test::EncodeLz(Content());
  Bytes decoded(Content().size());
  for (auto _ : state) benchmark::DoNotOptimize(DecompressLz(block, decoded));
  // Compared after the loop, so the check costs no measured time.
  if (decoded != Content()) state.SkipWithError("Wrong bytes");
}

void DecodeWithInflate(benchmark::State& state) {
  // Starts as the worst-case size for the buffer; compress then replaces it with the length
  // actually used.
  uLongf packedSize = compressBound(Content().size());
  std::vector<Bytef> packed(packedSize), decoded(Content().size());
  compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(Content().data()), Content().size());
  // Goes in as the room available and comes back as the length decoded. Both are the full size, so
  // it needs no reset between iterations.
  uLongf size = decoded.size();
  for (auto _ : state) benchmark::DoNotOptimize(uncompress(decoded.data(), &size, packed.data(), packedSize));
}

// From disk, so that every read deciphers.
void ReadKeyedMember(benchmark::State& state) {
  const test::ScratchFolder folder;
  // Stored without compression, so the read is compared with a copy and no decoder is involved.
  test::WriteBytes("Data.vra", test::PackArchive({{"music.ogg", Content()}}, {.storage = test::Storage::kStored}));
  const auto member = OpenStreamByPath(u"Data/music.ogg");
  Bytes read(Content().size());
  for (auto _ : state) {
    // Each read goes through the whole member, so the next one has to start from the beginning
    // again.
    member->Seek(0);
    benchmark::DoNotOptimize(member->Read(read));
  }
  if (read != Content()) state.SkipWithError("Wrong bytes");
  TermArchiveLayer();
}

void CopyMemory(benchmark::State& state) {
  Bytes copy(Content().size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::memcpy(copy.data(), Content().data(), copy.size()));
    // Makes the compiler assume that the copy is read, so it cannot drop the memcpy.
    benchmark::ClobberMemory();
  }
}

void OpenMember(benchmark::State& state) {
  constexpr std::size_t kMembers = 10'000;
  test::FileTree files;
  std::vector<std::u16string> paths;
  for (std::size_t i = 0; i < kMembers; ++i) {
    const std::string path = "Picture/face" + std::to_string(i) + ".png";
    files[path] = Bytes(100);
    paths.push_back(u"Data/" + Utf8ToUtf16(path));
  }
  const test::ScratchFolder folder;
  test::WriteBytes("Data.vra", test::PackArchive(files, {.storage = test::Storage::kStored}));
  // Keeps the archive in memory, so the loop times finding and opening a member rather than the
  // disk.
  LoadArchiveIntoMemory("Data.vra");

  std::size_t next = 0;
  for (auto _ : state) {
    // 7919 has no factor in common with 10,000, so the walk visits every member once before it
    // repeats, in long jumps: 7,919, then 5,838, then 3,757.
    next = (next + 7919) % kMembers;
    if (!OpenStreamByPath(paths[next])) state.SkipWithError("Not found");
  }
  TermArchiveLayer();
}

void OpenRealFile(benchmark::State& state) {
  const test::ScratchFolder folder;
  test::WriteBytes("Data/Picture/face1.png", Bytes(100));
  for (auto _ : state) std::fclose(std::fopen("Data/Picture/face1.png", "rb"));
}

const bench::Comparison kLz("io/lz", DecodeWithLz, "inflate", DecodeWithInflate);
const bench::Comparison kRead("io/archive-read", ReadKeyedMember, "memcpy", CopyMemory);
const bench::Comparison kOpen("io/archive-open", OpenMember, "fopen", OpenRealFile);

}  // namespace
