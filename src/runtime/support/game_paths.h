// Where the game lies, and the one gate for every path that game data, a variable, a save or a download names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kest {

inline constexpr std::string_view kDefaultDataFolderName = "Data/";
inline constexpr std::string_view kArchiveExtension = ".kest";

// Called once at start-up, before any other thread runs. Until then the game folder is the current one.
void SetGameFolders(std::string_view executableFolder, std::string_view dataFolderName = kDefaultDataFolderName);

// UTF-8, with "/" at the end. The executable's folder has "/" between its folders too; the data folder keeps the
// separators that the command line gave it, which Windows takes either way.
const std::string& ExecutableFolder();
const std::string& DataFolderName();
const std::string& GameDataPath();  // the two joined

enum class PathUse {
  kAsset,  // an image, sound, map or the like to read, named from the data folder
  kRead,   // a file or folder that a command reads, named from the game folder
  kWrite,  // the same for writing
};

// The full path for `name`. When the game may not use it so: nothing, after the error window has said why.
std::optional<std::string> ResolveGamePath(std::string_view name, PathUse use);

// The same without the window, for callers that stay silent or report in their own way. Safe on any thread.
std::optional<std::string> TryResolveGamePath(std::string_view name, PathUse use);

// The message for a name that is refused; nothing for one that is allowed.
std::optional<std::string_view> PathRefusal(std::string_view name, PathUse use);

// The rule for paths in commands. Stricter than the one for assets: it also refuses "%", "./" and most uses of "..".
bool IsSafeRelativePath(std::string_view path);

}  // namespace kest
