// The game's own settings, from "Game.dat". The defaults describe a complete game.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "runtime/data/envelope.h"
#include "runtime/data/field_buffer.h"

namespace kest {

enum class TextQuality : std::uint8_t { kAntialiased, kPlain, kPlainDoubleScale };

struct FunctionKeyPermissions {
  bool f4 = true;
  bool f5 = true;
  bool f8 = true;
  bool f11 = true;  // Outside test play.
  bool f12 = true;
  bool screenshots = true;
};

// The name of a game that has no basic data of its own, in the language of the messages.
std::string DefaultGameName();

struct BasicData {
  // Above every version that ever changed a behaviour.
  static constexpr int kUnversioned = 10000;
  static constexpr int kNormalPace = 4;

  enum class IfMissing { kStaySilent, kReport };

  // Also sets the message language and the text encoding. On failure the record stays as it was. Staying silent also
  // covers a damaged file and the warning that the game is newer than this program.
  std::expected<void, FileFault> Load(std::string_view path, IfMissing ifMissing);

  int dataVersion = kUnversioned;  // Of the authoring tool, times 100.
  int language = 0;                // Modulo 100, the row of the language table.
  std::string title = DefaultGameName();
  std::string titleSuffix;

  int screenWidth = 640;
  int screenHeight = 480;
  bool snapScreenSize = false;
  int tileSize = 32;
  int framesPerSecond = 60;
  int interpolation = 0;  // The drawing's interpolation mode; 1 also turns the full-screen scaling filter off.
  bool runWhileInactive = true;
  FunctionKeyPermissions permissions;

  std::array<std::string, 4> fontFaces;
  TextQuality textQuality = TextQuality::kAntialiased;
  int letterNarrowing = 0;
  int lineSpacing = 6;

  std::string playerGraphic;
  int patternCount = 3;  // Walking patterns of a character sheet: 3 or 5.
  bool eightDirectionSheets = false;
  bool characterShadows = false;
  bool wholeTileSteps = false;
  bool fourWayMovement = false;
  int playerPace = kNormalPace;  // Speed factors in quarters, never below the normal pace.
  int eventPace = kNormalPace;

  bool useMidi = true;
  int midiDevice = 0;
  bool downloadsMayUseUtf8 = true;
};

void Visit(FieldBuffer& buffer, BasicData& basic);

}  // namespace kest
