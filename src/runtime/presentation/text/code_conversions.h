// Ways back from compiled text, and forward from the form that old saves hold.
#pragma once

#include <string>
#include <string_view>

namespace kest {

// Gives each code the length byte that it lacked in saves before kFirstSaveFormatWithCurrentTextCodes.
std::string UpgradeOldTextCodes(std::string_view text);

// For compiled text that is handed on as a file name or the like. Codes without a number are spelled out again; those
// for colour, speed, face and spacing stay compiled; the others go.
std::string DecompileTextCodes(std::string_view text);

// Makes every compiled backslash a plain one, and leaves the other codes alone.
std::string RestoreBackslashCodes(std::string_view text);

}  // namespace kest
