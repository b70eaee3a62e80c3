#include "runtime/support/game_paths.h"

#include <algorithm>
#include <array>

#include "media/text/convert.h"
#include "runtime/catalogue/messages.h"
#include "runtime/support/errors.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

std::string executableFolder;
std::string dataFolderName(kDefaultDataFolderName);
std::string gameDataPath(kDefaultDataFolderName);

constexpr std::string_view kSeparators = "/\\";

std::string WithForwardSlashes(std::string_view path) { return ReplaceAll(path, "\\", "/"); }

std::string_view WithoutTrailing(std::string_view text, std::string_view characters) {
  return text.substr(0, text.find_last_not_of(characters) + 1);
}

// Windows finds these in every folder, with any extension.
bool NamesDevice(std::string_view component) {
  static constexpr std::array<std::string_view, 6> kDevices = {"con", "prn", "aux", "nul", "conin$", "conout$"};
  const std::string stem = ToLowerAscii(WithoutTrailing(component.substr(0, component.find('.')), " "));
  const bool isPort =
      stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '1' && stem[3] <= '9';
  return isPort || std::ranges::count(kDevices, stem) > 0;
}

// Windows drops blanks and points from the end of a name, so ".. " climbs as well.
bool NamesParent(std::string_view component) {
  return component.starts_with("..") && WithoutTrailing(component, ". ").empty();
}

// Otherwise the system would open another name than the one that was checked: one cut at a zero or a malformed byte,
// or with an overlong "." made plain.
bool SurvivesWidening(std::string_view path) { return varur::Utf16ToUtf8(varur::Utf8ToUtf16(path)) == path; }

bool StaysInFolder(std::string_view path) {
  if (path.find_first_of(kSeparators) == 0 || path.contains(':') || !SurvivesWidening(path)) return false;
  for (std::size_t begin = 0; begin < path.size();) {
    const auto component = path.substr(begin, path.find_first_of(kSeparators, begin) - begin);
    if (NamesParent(component) || NamesDevice(component)) return false;
    begin += component.size() + 1;
  }
  return true;
}

// The next start would load and run a library that lies beside the executable.
bool NamesLibrary(std::string_view path) { return ToLowerAscii(WithoutTrailing(path, ". /\\")).ends_with(".dll"); }

}  // namespace

void SetGameFolders(std::string_view executable, std::string_view data) {
  executableFolder = WithForwardSlashes(executable);
  if (!executableFolder.empty() && !executableFolder.ends_with('/')) executableFolder += '/';
  dataFolderName = data;
  gameDataPath = executableFolder + dataFolderName;
}

const std::string& ExecutableFolder() { return executableFolder; }
const std::string& DataFolderName() { return dataFolderName; }
const std::string& GameDataPath() { return gameDataPath; }

bool IsSafeRelativePath(std::string_view path) {
  return StaysInFolder(path) && path.find("..", 1) == path.npos && !path.contains('%') && !path.contains("./") &&
         !path.contains(".\\");
}

std::optional<std::string_view> PathRefusal(std::string_view name, PathUse use) {
  if (!(use == PathUse::kAsset ? StaysInFolder(name) : IsSafeRelativePath(name))) {
    return GetMessageText("エラー：ゲームフォルダ外部にはファイル出力/読込はできません([./]も使えません)");
  }
  if (use == PathUse::kWrite && NamesLibrary(name)) {
    return GetMessageText("【文字列操作】危険な拡張子のファイルを出力することはできません。");
  }
  return std::nullopt;
}

std::optional<std::string> TryResolveGamePath(std::string_view name, PathUse use) {
  if (PathRefusal(name, use)) return std::nullopt;
  return (use == PathUse::kAsset ? gameDataPath : executableFolder) + WithForwardSlashes(name);
}

std::optional<std::string> ResolveGamePath(std::string_view name, PathUse use) {
  auto path = TryResolveGamePath(name, use);
  if (!path) ShowErrorWindow(*PathRefusal(name, use), GetErrorLocationText(), name);
  return path;
}

}  // namespace kest
