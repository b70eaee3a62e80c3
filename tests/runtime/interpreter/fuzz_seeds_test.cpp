// The fuzz targets start from the files in their corpus folders. A file that its reader has come to refuse, because a
// format gained a field, would leave the fuzzer to find the format again by chance, and the replay of the corpus would
// test only the refusal.
#include <filesystem>

#include "events.h"
#include "runtime/data/basic_data.h"
#include "runtime/data/common_event.h"
#include "runtime/data/data_file.h"
#include "runtime/data/database.h"
#include "runtime/data/map_data.h"
#include "runtime/data/save_buffer.h"
#include "runtime/data/tile_set.h"
#include "runtime/interpreter/save_snapshot.h"
#include "runtime/world/world.h"
#include "support/harness/files.h"

namespace kest {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::byte>;

std::vector<fs::path> Seeds(const char* target) {
  std::vector<fs::path> seeds;
  for (const auto& entry : fs::directory_iterator(test::SourcePath("fuzz/" + std::string(target) + "/corpus"))) {
    seeds.push_back(entry.path());
  }
  return seeds;
}

template <typename Record>
bool Reads(const Bytes& body) {
  return ReadRecord<Record>(FieldBuffer::Read(body, kSaveFormat)).has_value();
}

bool ReadsTheSystemDatabase(const Bytes& body) {
  Databases all;
  auto buffer = FieldBuffer::Read(body, kSaveFormat);
  buffer(all.system);
  return !buffer.Failed();
}

// As the target chooses, by the first byte.
bool GameDataReads(const Bytes& seed) {
  const Bytes body(seed.begin() + 1, seed.end());
  switch (std::to_integer<int>(seed[0]) % 8) {
    case 0: return OpenSaveFile(body, "").has_value();
    case 1: return Reads<BasicData>(body);
    case 2: return ReadsTheSystemDatabase(body);
    case 3: return Reads<CommonEventList>(body);
    case 4: return Reads<std::vector<TileSetData>>(body);
    case 5: return Reads<MapData>(body);
    default: return Reads<World>(body);
  }
}

TEST(FuzzSeeds, AreReadByTheReadersTheyAreFor) {
  const std::vector<fs::path> gameData = Seeds("game_data");
  EXPECT_GE(gameData.size(), 7u);
  for (const fs::path& seed : gameData) {
    const Bytes bytes = test::ReadBytes(seed);
    ASSERT_FALSE(bytes.empty()) << seed;
    EXPECT_TRUE(GameDataReads(bytes)) << seed;
  }

  EventStage stage;
  const std::vector<fs::path> saves = Seeds("save");
  EXPECT_FALSE(saves.empty());
  for (const fs::path& seed : saves) {
    EXPECT_TRUE(DecodeSave(SealEnvelope(FileKind::kSave, test::ReadBytes(seed)), stage.Game())) << seed;
  }
}

}  // namespace
}  // namespace kest
