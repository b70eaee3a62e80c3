// The runtime's work on real files and folders. Paths are UTF-8; those that a game names pass `ResolveGamePath` first.
#pragma once

#include <string>
#include <string_view>

namespace kest {

// With the trailing separator.
std::u16string GetExecutableFolder();
std::string GetExecutableFolderUtf8();

// Creates the folders of `path` under `base` and returns what follows the last one. Every ".." is dropped.
std::string CreateFolderPath(std::string_view path, std::string_view base);

// Replaces the file, turning each LF into CR LF. `WriteTextFile` also tells the player when that fails.
[[nodiscard]] bool TryWriteTextFile(std::string_view text, std::string_view path);
bool WriteTextFile(std::string_view text, std::string_view path);

// Moves what `source` holds, except names that begin with ".", over what `target` holds. Stops at the first failure.
bool MoveFolderTree(std::string_view source, std::string_view target);

// Moves the files that an interrupted download left behind into the data folder.
void CleanUpDownloadFolder();

}  // namespace kest
