/*
 * Reads Game.ini text into settings and writes them back, through the file and through
 * ParseGameIni alone. PlayerSettings, the game folders and the message language are shared by the
 * whole process, so tests set them before calling ReadGameIni or WriteGameIni. Start and frame
 * skip are handed to WriteGameIni as arguments.
 */
#include "runtime/support/settings.h"

#include <gtest/gtest.h>

#include "support/harness/files.h"
#include "support/runtime_doubles/error_recorder.h"
#include "support/runtime_doubles/scoped_process_state.h"

namespace kest {
namespace {

class Settings : public testing::Test {
 protected:
  test::ScratchFolder folder;
  test::ScopedProcessState state;
  test::ErrorRecorder errors;
};

TEST_F(Settings, ReadsWhatPlayersAndToolsWrite) {
  // WindowModeFlag stops after two characters, so -12 gives -1, and Display_Number after one, so
  // 12 gives 1. Spaces in a key are ignored, the first of two Start lines wins, and an empty Proxy
  // does not swallow the next line.
  const std::pair<const char*, GameIniSettings> cases[] = {
      {"", {}},
      {"Window Mode Flag = 0\r\n", {.windowModeFlag = 0}},
      {"WindowModeFlag=-12", {.windowModeFlag = -1}},
      {"SoftModeFlag=-1\nDisplay_Number=12", {.displayNumber = 1}},
      {"Start=123\r\nStart=4", {.start = 123}},
      {"SEandBGM=", {.seAndBgm = 0}},
      {"Proxy=host\nProxyPort=8080", {.proxy = "host", .proxyPort = "8080"}},
      {"Proxy=\r\nProxyPort=80\r\n", {.proxyPort = "80"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseGameIni(text), expected) << text;
}

TEST_F(Settings, AMissingFileMeansTheDefaults) {
  // A leftover value that reading without a file must reset to 0.
  PlayerSettings().frameSkip = 2;
  ReadGameIni();
  ASSERT_TRUE(WriteGameIni(1, PlayerSettings().frameSkip));
  EXPECT_EQ(test::ReadText("Game.ini"),
            "[DEFAULT]\r\nStart=1\r\nSoftModeFlag=0\r\nWindowModeFlag=1\r\n"
            "SEandBGM=3  # 0:No Sound 1:Only SE 2:Only BGM 3:SE+BGM ON\r\nFrameSkip=0\r\nProxy=\r\nProxyPort=\r\n"
            "ScreenShotFlag=1\r\nF12_Reset=1\r\nDisplay_Number=0\r\nOld_DirectX_Use=0\r\nClipBoard_Use=1\r\n"
            "MainText_to_ClipBoard=0\r\nSelectedText_to_ClipBoard_F2=0\r\n");
}

TEST_F(Settings, EverySettingSurvivesWritingInJapanese) {
  std::filesystem::create_directory(u8"ゲーム");
  SetGameFolders("ゲーム");
  SetMessageLanguage(Language::kJapanese);
  // The numbers all differ, so two swapped fields would show.
  const GameIniSettings changed = {11, 2, 10, 4, 5, "プロキシ.example", "8080", 6, 7, 8, 9, 0, 1, 3};
  PlayerSettings() = changed;
  ASSERT_TRUE(WriteGameIni(changed.start, changed.frameSkip));
  PlayerSettings() = {};
  ReadGameIni();
  EXPECT_EQ(PlayerSettings(), changed);
  EXPECT_TRUE(test::ReadText(u8"ゲーム/Game.ini").contains("SEandBGM=4  # 0:SE･BGMなし"));
}

TEST_F(Settings, AFailedWriteIsReported) {
  SetGameFolders("missing");
  EXPECT_FALSE(WriteGameIni(0, 0));
  EXPECT_EQ(errors.Text(), "Writing Error\nCannot write to Game.ini \r\nCheck Access Permission settings.\n");
}

}  // namespace
}  // namespace kest
