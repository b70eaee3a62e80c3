// A map file (".mps"): its settings, three layers of tiles and its events.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "media/base/geometry.h"
#include "runtime/data/direction.h"
#include "runtime/data/event_command.h"
#include "runtime/data/move_route.h"
#include "runtime/data/tile_set.h"

namespace kest {

struct GameData;

enum class Trigger : std::uint8_t {
  kAction,
  kPlayerTouch,
  kEventTouch,  // Whichever of the two walks into the other.
  kAutomatic,
  kParallel,
  kCount,
};

enum class BlendKind : std::uint8_t { kNormal, kAdd, kSubtract, kMultiply };

inline constexpr int kNoTileGraphic = -1;
inline constexpr int kNoShadow = 255;

struct EventPage {
  std::string graphic{};
  int tileGraphic = kNoTileGraphic;  // A chip of the base tile image, shown in place of `graphic`.
  Direction direction = Direction::kDown;
  std::int8_t pattern = -1;  // The column shown at rest; -1 is the middle one.
  std::uint8_t opacity = 255;
  BlendKind blend = BlendKind::kNormal;
  std::uint8_t shadow = 0;
  Trigger trigger = Trigger::kAction;
  std::array<Condition, 4> conditions{};
  MoveRoute route{};
  SharedCommands commands{};
};

inline constexpr int kMaxMapEvents = 10'000;

struct MapEventData {
  int id = 0;  // Below kMaxMapEvents.
  std::string name{};
  Point tile{};
  std::vector<EventPage> pages{};
};

class TileLayers {
 public:
  static constexpr int kLayers = 3;
  static constexpr int kMaxSide = 1000;

  TileLayers() = default;
  // Filled with the empty tile.
  explicit TileLayers(varur::Size size);

  static bool IsValidSize(varur::Size size);

  int Width() const { return size_.width; }
  int Height() const { return size_.height; }
  bool Contains(int layer, int x, int y) const {
    return layer >= 0 && layer < kLayers && x >= 0 && x < Width() && y >= 0 && y < Height();
  }

  // The place must be one that the layers contain.
  int At(int layer, int x, int y) const { return tiles_[Index(layer, x, y)]; }
  int& At(int layer, int x, int y) { return tiles_[Index(layer, x, y)]; }

  friend void Visit(FieldBuffer& buffer, TileLayers& layers);

 private:
  std::size_t Index(int layer, int x, int y) const {
    const int index = (y * Width() + x) * kLayers + layer;
    return static_cast<std::size_t>(index);
  }

  varur::Size size_;
  std::vector<int> tiles_;  // The layers of a cell lie together, as both drawing and walking read them.
};

// An empty file name means silence.
struct MapSound {
  std::string file{};
  int volume = 100;
  int tempo = 100;
  int loopPoint = 0;
};

struct MapHeader {
  std::string name{};
  int tileSet = 0;
  bool loopsX = false;
  bool loopsY = false;
  std::string distantView{};
  // Without a value, what is playing plays on.
  std::optional<MapSound> music{};
  std::optional<MapSound> backgroundSound{};
};

struct MapData {
  MapHeader header;
  TileLayers layers;
  std::vector<MapEventData> events;  // By rising id.
};

// Reads the file that row `mapId` of the system database's map list names. A failure is reported; a tile set that the
// game lacks is one.
std::optional<MapData> LoadMap(const GameData& data, int mapId);

void Visit(FieldBuffer& buffer, MapEventData& event);
void Visit(FieldBuffer& buffer, MapSound& sound);
void Visit(FieldBuffer& buffer, MapHeader& header);
void Visit(FieldBuffer& buffer, MapData& map);

}  // namespace kest
