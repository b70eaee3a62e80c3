#include "runtime/data/map_data.h"

#include <algorithm>
#include <utility>

#include "runtime/catalogue/messages.h"
#include "runtime/data/data_file.h"
#include "runtime/data/game_data.h"
#include "runtime/support/errors.h"

namespace kest {
namespace {

constexpr int kMaxPatterns = 5;

std::size_t TileCount(varur::Size size) {
  return static_cast<std::size_t>(size.width * size.height) * TileLayers::kLayers;
}

std::string_view MapFileName(const Database& system, int mapId) {
  const auto* name = std::get_if<std::string>(system.FindCell(system_type::kMaps, mapId, 0));
  return name ? std::string_view(*name) : "";
}

void VisitPage(FieldBuffer& buffer, EventPage& page) {
  buffer(page.graphic, page.tileGraphic, page.direction, page.pattern, page.opacity, page.blend, page.shadow);
  buffer(page.trigger, page.conditions, page.route, page.commands);
  buffer.Require(page.tileGraphic >= kNoTileGraphic && page.tileGraphic < kAutoTileUnit);
  buffer.Require(DirectionFromKeypad(std::to_underlying(page.direction)) != Direction::kNone);
  buffer.Require(page.pattern >= -1 && page.pattern < kMaxPatterns);
  buffer.Require(page.blend <= BlendKind::kMultiply && page.trigger < Trigger::kCount);
}

}  // namespace

TileLayers::TileLayers(varur::Size size) : size_(size), tiles_(TileCount(size), kEmptyTile) {}

bool TileLayers::IsValidSize(varur::Size size) {
  return std::min(size.width, size.height) >= 1 && std::max(size.width, size.height) <= kMaxSide;
}

std::optional<MapData> LoadMap(const GameData& data, int mapId) {
  const std::string_view name = MapFileName(data.databases.system, mapId);
  if (name.empty()) {
    ShowMessageBox(GetMessageText("マップファイル名が設定されていないマップに移動しようとしました。"),
                   GetMessageText("マップ移動エラー"));
    return std::nullopt;
  }
  auto map = ReadRecord<MapData>(OpenGameDataFile(FileKind::kMap, name));
  if (map && std::cmp_less(map->header.tileSet, data.tileSets.size())) return std::move(*map);

  const bool missing = !map && map.error() == FileFault::kMissing;
  ShowMessageBox(
      missing
          ? FormatMessageText("マップファイル %s がありません", name)
          : FormatMessageText("エラー：マップデータ %s が破損しているか、\r\nマップファイル形式ではありません。", name),
      GetMessageText("読み込み失敗"));
  return std::nullopt;
}

void Visit(FieldBuffer& buffer, TileLayers& layers) {
  buffer(layers.size_.width, layers.size_.height, layers.tiles_);
  buffer.Require(TileLayers::IsValidSize(layers.size_) && layers.tiles_.size() == TileCount(layers.size_));
}

void Visit(FieldBuffer& buffer, MapEventData& event) {
  buffer(event.id, event.name, event.tile);
  buffer.List(event.pages, [&](EventPage& page) { VisitPage(buffer, page); });
  buffer.Require(event.id >= 0 && event.id < kMaxMapEvents);
}

void Visit(FieldBuffer& buffer, MapSound& sound) { buffer(sound.file, sound.volume, sound.tempo, sound.loopPoint); }

void Visit(FieldBuffer& buffer, MapHeader& header) {
  buffer(header.name, header.tileSet, header.loopsX, header.loopsY);
  buffer(header.distantView, header.music, header.backgroundSound);
  buffer.Require(header.tileSet >= 0);
}

void Visit(FieldBuffer& buffer, MapData& map) {
  buffer(map.header, map.layers, map.events);
  int previousId = -1;
  for (const MapEventData& event : map.events) {
    buffer.Require(event.id > std::exchange(previousId, event.id) &&
                   map.layers.Contains(0, event.tile.x, event.tile.y));
  }
}

}  // namespace kest
