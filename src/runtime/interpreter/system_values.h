// The numbered values and texts through which events read and change the game's settings (docs/commands.md).
#pragma once

#include <string>

namespace kest {

struct Game;

namespace system_string {
inline constexpr int kFirstKeyName = 0;  // Decide, cancel and sub on the keyboard, then on the pad.
inline constexpr int kMessagePrefix = 26;
inline constexpr int kMessageSuffix = 27;
inline constexpr int kDistantView = 100;
inline constexpr int kFog = 101;
inline constexpr int kLastError = 102;
inline constexpr int kEventPath = 103;
}  // namespace system_string

// A number that names nothing reads as 0 or as an empty text. Writing it, or a value that is only read, gives false.
int ReadSystemVariable(Game& game, int n);
bool WriteSystemVariable(Game& game, int n, int value);
std::string ReadSystemString(const Game& game, int n);
bool WriteSystemString(Game& game, int n, std::string text);

}  // namespace kest
