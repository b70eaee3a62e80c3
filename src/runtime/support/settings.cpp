/*
 * Turns the text of Game.ini into a `GameIniSettings` and back. Reading strips the text once and
 * then looks up each key on its own, so the section heading and the order of the lines have no
 * effect. Writing fills a fixed template from the shared settings, except for the start mark and
 * the frame skip, which the caller passes in. The two directions name the keys separately, so a
 * new setting needs a line in `ParseGameIni` and another in the template.
 */
#include "runtime/support/settings.h"

#include "media/base/bytes.h"
#include "media/io/files.h"
#include "runtime/catalogue/messages.h"
#include "runtime/support/errors.h"
#include "runtime/support/files.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/text_encoding.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

std::string GameIniPath() { return ExecutableFolder() + "Game.ini"; }

// The file has no structure to speak of: blanks mean nothing, and a key counts wherever it first occurs.
class SettingReader {
 public:
  // Blanks go from the values as well, so a proxy name is read without them. The first zero byte
  // ends the text.
  explicit SettingReader(std::string_view text) : text_(ReplaceAll(text.substr(0, text.find('\0')), " ", "")) {}

  // By default just the first character of the value counts, so "3  # 0:" is read as 3. A key with
  // nothing after it gives 0, while a missing key leaves the setting as it was.
  void Number(std::string_view key, int& setting, std::size_t characters = 1) const {
    if (const auto value = Value(key)) setting = TextToInt(value->substr(0, characters));
  }

  void Text(std::string_view key, std::string& setting) const {
    if (const auto value = Value(key)) setting = *value;
  }

 private:
  // The result points into `text_` and must not outlive the reader. The "=" is part of the key,
  // which keeps "Proxy=" from matching "ProxyPort=".
  std::optional<std::string_view> Value(std::string_view key) const {
    const auto found = text_.find(key);
    if (found == text_.npos) return std::nullopt;
    const auto rest = std::string_view(text_).substr(found + key.size());
    return rest.substr(0, rest.find_first_of("\r\n"));
  }

  std::string text_;
};

std::string FormatGameIni(const GameIniSettings& s, int start, int frameSkip) {
  // The arguments below must keep the order of the placeholders.
  return FormatMessageText(
      "[DEFAULT]\r\n"
      "Start=%d\n"
      "SoftModeFlag=%d\n"
      "WindowModeFlag=%d\n"
      "SEandBGM=%d  # 0:SE･BGMなし 1:SEのみ 2:BGMのみ 3:SE+BGMあり\n"
      "FrameSkip=%d\n"
      "Proxy=%s\n"
      "ProxyPort=%s\n"
      "ScreenShotFlag=%d\n"
      "F12_Reset=%d\n"
      "Display_Number=%d\n"
      "Old_DirectX_Use=%d\n"
      "ClipBoard_Use=%d\n"
      "MainText_to_ClipBoard=%d\n"
      "SelectedText_to_ClipBoard_F2=%d\n",
      start, s.softModeFlag, s.windowModeFlag, s.seAndBgm, frameSkip, s.proxy, s.proxyPort, s.screenShotFlag,
      s.f12Reset, s.displayNumber, s.oldDirectXUse, s.clipBoardUse, s.mainTextToClipBoard, s.selectedTextToClipBoardF2);
}

}  // namespace

GameIniSettings& PlayerSettings() {
  static GameIniSettings settings;
  return settings;
}

GameIniSettings ParseGameIni(std::string_view text) {
  const SettingReader read(text);
  GameIniSettings settings;
  read.Number("Start=", settings.start, text.npos);
  read.Number("SoftModeFlag=", settings.softModeFlag);
  // Two characters leave room for a sign or a second digit.
  read.Number("WindowModeFlag=", settings.windowModeFlag, 2);
  read.Number("SEandBGM=", settings.seAndBgm);
  read.Number("FrameSkip=", settings.frameSkip);
  read.Text("Proxy=", settings.proxy);
  read.Text("ProxyPort=", settings.proxyPort);
  read.Number("ScreenShotFlag=", settings.screenShotFlag);
  read.Number("F12_Reset=", settings.f12Reset);
  read.Number("Display_Number=", settings.displayNumber);
  read.Number("Old_DirectX_Use=", settings.oldDirectXUse);
  read.Number("ClipBoard_Use=", settings.clipBoardUse);
  read.Number("MainText_to_ClipBoard=", settings.mainTextToClipBoard);
  read.Number("SelectedText_to_ClipBoard_F2=", settings.selectedTextToClipBoardF2);
  return settings;
}

void ReadGameIni() {
  const auto file = varur::ReadWholeFile(Utf8ToWide(GameIniPath()));
  // When no file can be read, the defaults replace whatever was in force.
  PlayerSettings() = file ? ParseGameIni(varur::AsText(file->Span())) : GameIniSettings{};
}

bool WriteGameIni(int start, int frameSkip) {
  // The template ends its first line in CR LF and the others in LF, and the writer turns every LF into CR LF. So each
  // line is brought to LF first, lest the first one end in CR CR LF.
  const std::string text = ReplaceAll(FormatGameIni(PlayerSettings(), start, frameSkip), "\r\n", "\n");
  if (TryWriteTextFile(text, GameIniPath())) return true;
  ShowMessageBox(GetMessageText("Game.iniに書き込めませんでした。\r\nアクセス権限などをご確認下さい。"),
                 GetMessageText("書き込みエラー"));
  return false;
}

}  // namespace kest
