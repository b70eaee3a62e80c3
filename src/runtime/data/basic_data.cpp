/*
 * Loads the game's settings and switches the program to the language they name. The file is
 * decoded twice, because the encoding of its texts depends on a number stored among its own
 * fields. Load replaces the record only after the second decoding succeeds, and shows message
 * boxes only if asked to report. Visit fixes both the order of the fields and the values that are
 * accepted.
 */
#include "runtime/data/basic_data.h"

#include <algorithm>

#include "runtime/catalogue/messages.h"
#include "runtime/data/data_file.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/text_encoding.h"

namespace kest {
namespace {

constexpr int kMaxScreenSide = 8192;
constexpr int kLastJapaneseRow = 1;

void ApplyLanguage(int language) {
  // Only the last two digits count: 101 gives row 1 and Japanese, 102 gives row 2 and English.
  const int row = language % 100;
  SetTextEncodingIndex(row);
  SetMessageLanguage(row <= kLastJapaneseRow ? Language::kJapanese : Language::kEnglish);
}

// The file names the code page of its own texts, so it is read once for that and then for good.
std::expected<BasicData, FileFault> ReadInOwnLanguage(const std::expected<FieldBuffer, FileFault>& file) {
  // ReadRecord takes its buffer by value, so each call decodes a fresh copy from the same starting
  // point. Only the language of this first record is used; its texts may have been decoded with
  // the wrong encoding.
  const auto first = ReadRecord<BasicData>(file);
  if (first) ApplyLanguage(first->language);
  return ReadRecord<BasicData>(file);
}

void ReportFault(FileFault fault, std::string_view path) {
  // If the first decoding failed, no language was applied, and these texts appear in the one that
  // was set before.
  const std::string_view title = GetMessageText("読み込みエラー");
  switch (fault) {
    case FileFault::kMissing:
      ShowMessageBox(
          FormatMessageText("基本情報データ %s が見つかりません。\r\n\r\n以下のどちらかの理由が考えられます。\r\n\r\n"
                            "・ファイルが存在しない。\r\n・暗号化ファイルとEngine.exeのバージョンが異なる。",
                            path),
          title, BoxButtons::kOkCancel);
      break;
    case FileFault::kDamaged:
      ShowMessageBox(FormatMessageText("基本情報データ %s が破損しています", path), title);
      break;
    case FileFault::kNewer:
      ShowMessageBox(GetMessageText("基本情報データ Game.dat が破損しているか、この実行ファイルが古くて読み込めません"),
                     title);
      break;
  }
}

// The extra zero keeps two digits after the point: 305 gives "3.05" and 310 gives "3.10". Without
// it, 305 would read "3.5".
std::string VersionText(int version) {
  return std::to_string(version / 100) + (version % 100 < 10 ? ".0" : ".") + std::to_string(version % 100);
}

void WarnOfNewerData(int dataVersion) {
  // kUnversioned is a marker, but as a number it is 10000 and could pass for a very new version,
  // so it is ruled out first.
  if (dataVersion == BasicData::kUnversioned || dataVersion <= RuntimeVersion()) return;
  ShowMessageBox(FormatMessageText("編集されたゲームデータのバージョンよりEngine.exeのバージョンの方が\r\n"
                                   "古いため、クラッシュする可能性があります。\r\n"
                                   "その場合は新しいEngine.exeを使用してください。\r\n\r\n"
                                   "ゲームデータのバージョン:%s\r\nEngine.exeのバージョン:%s",
                                   VersionText(dataVersion), VersionText(RuntimeVersion())),
                 GetMessageText("エラー"));
}

}  // namespace

std::string DefaultGameName() { return std::string(GetMessageText("新規ゲーム名")); }

std::expected<void, FileFault> BasicData::Load(std::string_view path, IfMissing ifMissing) {
  auto loaded = ReadInOwnLanguage(OpenDataFile(FileKind::kBasicData, path));
  const bool speaks = ifMissing == IfMissing::kReport;
  if (!loaded) {
    if (speaks) ReportFault(loaded.error(), path);
    return std::unexpected(loaded.error());
  }
  *this = std::move(*loaded);
  // Compares the version just loaded, so this has to follow the assignment above.
  if (speaks) WarnOfNewerData(dataVersion);
  return {};
}

// The calls run in the order of the stored fields, and As sets the stored width of members that
// are wider in memory. Moving a call or changing a type changes the file layout.
void Visit(FieldBuffer& buffer, BasicData& basic) {
  buffer.As<std::uint16_t>(basic.dataVersion, basic.screenWidth, basic.screenHeight);
  buffer.As<std::int8_t>(basic.language, basic.letterNarrowing);
  buffer.As<std::uint8_t>(basic.tileSize, basic.framesPerSecond, basic.interpolation, basic.lineSpacing,
                          basic.patternCount, basic.playerPace, basic.eventPace, basic.midiDevice);
  buffer(basic.textQuality, basic.snapScreenSize, basic.runWhileInactive, basic.eightDirectionSheets,
         basic.characterShadows, basic.wholeTileSteps, basic.fourWayMovement, basic.useMidi, basic.downloadsMayUseUtf8);
  FunctionKeyPermissions& allows = basic.permissions;
  buffer(allows.f4, allows.f5, allows.f8, allows.f11, allows.f12, allows.screenshots);
  buffer(basic.title, basic.titleSuffix, basic.playerGraphic, basic.fontFaces);

  buffer.Require(basic.patternCount == 3 || basic.patternCount == 5);
  // A side of 0 or of 8193 makes the whole file count as damaged.
  for (const int side : {basic.screenWidth, basic.screenHeight}) buffer.Require(side > 0 && side <= kMaxScreenSide);
  // A pace that is too low is raised, not refused: 2 becomes 4 and the file still loads.
  for (int* pace : {&basic.playerPace, &basic.eventPace}) *pace = std::max(*pace, BasicData::kNormalPace);
}

}  // namespace kest
