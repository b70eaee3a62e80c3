// The files that commands read and write. Names are relative to the game folder, and every failure is reported.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kest {

std::optional<std::string> ReadCommandFile(std::string_view name);

// In UTF-8 with plain line feeds. A file that is not UTF-8 is taken to be in the game's code page.
std::optional<std::string> ReadCommandTextFile(std::string_view name);

// Makes the folders on the way. The game's own data and anything that Windows would run are refused.
void WriteCommandTextFile(std::string_view name, std::string_view text);

}  // namespace kest
