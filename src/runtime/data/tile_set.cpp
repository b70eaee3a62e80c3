#include "runtime/data/tile_set.h"

#include <utility>

#include "runtime/catalogue/messages.h"
#include "runtime/data/data_file.h"
#include "runtime/support/errors.h"

namespace kest {
namespace {

int EntryOrZero(const std::vector<int>& table, int index) {
  return index >= 0 && std::cmp_less(index, table.size()) ? table[index] : 0;
}

std::string DescribeFault(FileFault fault) {
  if (fault == FileFault::kMissing) return FormatMessageText("データファイル %s がありません", kTileSetFile);
  return std::string(GetMessageText("タイルセットのロードに失敗しました、ファイル破損の可能性があります")) +
         "\r\n\r\n" + std::string(kTileSetFile);
}

}  // namespace

int TileSetData::Flags(int flagIndex) const { return EntryOrZero(flags, flagIndex); }

int TileSetData::Tag(int flagIndex) const { return EntryOrZero(tags, flagIndex); }

bool LoadTileSets(std::vector<TileSetData>& tileSets) {
  auto loaded = ReadRecord<std::vector<TileSetData>>(OpenGameDataFile(FileKind::kTileSets, kTileSetFile));
  if (!loaded) {
    ShowMessageBox(DescribeFault(loaded.error()), GetMessageText("タイルセットデータの読み込みに失敗しました"));
    return false;
  }
  tileSets = std::move(*loaded);
  return true;
}

void Visit(FieldBuffer& buffer, TileSetData& tileSet) {
  buffer(tileSet.name, tileSet.images, tileSet.tags, tileSet.flags);
  buffer.Require(tileSet.flags.size() >= kTileImageSlots);
}

}  // namespace kest
