// The player's settings and their file, "Game.ini" beside the executable.
#pragma once

#include <string>
#include <string_view>

namespace kest {

// The numbers are kept as the file gave them, unclamped, so that writing it back changes nothing.
struct GameIniSettings {
  int start = 0;  // 1 while a start-up is under way, so the next one can tell that it died
  int softModeFlag = 0;
  int windowModeFlag = 1;
  int seAndBgm = 3;  // 0 silent, 1 effects only, 2 music and background sound only, 3 all
  int frameSkip = 0;
  std::string proxy;
  std::string proxyPort;
  int screenShotFlag = 1;
  int f12Reset = 1;
  int displayNumber = 0;  // from 1; 0 is the monitor under the mouse
  int oldDirectXUse = 0;
  int clipBoardUse = 1;
  int mainTextToClipBoard = 0;
  int selectedTextToClipBoardF2 = 0;

  friend bool operator==(const GameIniSettings&, const GameIniSettings&) = default;
};

// The settings in force. They outlive every reset of the game.
GameIniSettings& PlayerSettings();

// Fills `PlayerSettings`; what the file lacks takes its default.
void ReadGameIni();

// Replaces the file with `PlayerSettings` and these two values. On failure it tells the player and the old file stays.
bool WriteGameIni(int start, int frameSkip);

GameIniSettings ParseGameIni(std::string_view text);

}  // namespace kest
