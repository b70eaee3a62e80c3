/*
 * Builds absolute paths, splits paths into parts and matches names against wildcards.
 * MakeAbsolutePath lets TakeStart pick the drive, root or base folder to begin from, then appends
 * the remaining components one by one, with ".." cutting the last one off again. Both matchers
 * consume name and pattern from the front and let "?" take a surrogate pair as one character. The
 * split functions return views into the caller's text, which must outlive them.
 */
#include "media/io/path.h"

#include <algorithm>

#include "media/io/files.h"

namespace varur {
namespace {

constexpr std::size_t kNotFound = std::u16string_view::npos;
constexpr std::u16string_view kSeparatorsAndColon = u"\\/:";

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// A surrogate at the very end counts as one unit, so the result can be removed from any text that
// is not empty.
std::size_t FirstCharacterLength(std::u16string_view text) { return text.size() > 1 && IsSurrogate(text[0]) ? 2 : 1; }

bool IsNetworkPath(std::u16string_view path) { return path.starts_with(u"\\\\") || path.starts_with(u"//"); }

// The length of a leading "C:", or of any longer name in its place; 0 when there is none.
std::size_t DriveLength(std::u16string_view path) {
  const auto end = std::ranges::find_if_not(path, [](char16_t unit) {
    return (unit >= '0' && unit <= '9') || (unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z') ||
           IsSurrogate(unit);
  });
  // At least one such character must precede the colon: "C:\a" gives 2, "ab1:" gives 4 and ":a"
  // gives 0.
  return end != path.begin() && end != path.end() && *end == ':' ? end - path.begin() + 1 : 0;
}

// The drive, or the server and share, that a folder lies on.
std::u16string_view RootOf(std::u16string_view folder) {
  if (!IsNetworkPath(folder)) return folder.substr(0, 2);
  const std::size_t serverEnd = folder.find_first_of(kPathSeparators, 2);
  // "\\srv\share\dir" gives "\\srv\share". When nothing follows the share, npos makes substr keep
  // the whole folder.
  return serverEnd == kNotFound ? folder : folder.substr(0, folder.find_first_of(kPathSeparators, serverEnd + 1));
}

// Takes a drive off the front of `path` and returns what its components are to be appended to.
std::u16string_view TakeStart(std::u16string_view& path, std::u16string_view baseFolder) {
  if (IsNetworkPath(path)) return u"\\";  // The first component brings the second backslash.
  if (const auto drive = path.substr(0, DriveLength(path)); !drive.empty()) {
    path.remove_prefix(drive.size());
    return drive;
  }
  if (!path.empty() && IsPathSeparator(path.front())) return RootOf(baseFolder);
  // MakeAbsolutePath puts a separator before each component it appends, so one left here would be
  // doubled.
  if (!baseFolder.empty() && IsPathSeparator(baseFolder.back())) baseFolder.remove_suffix(1);
  return baseFolder;
}

void RemoveLastComponent(std::u16string& path) {
  const std::size_t last = path.find_last_of(kSeparatorsAndColon);
  if (last == kNotFound) return path.clear();
  // At a root the character found is kept: "C:" and "\" stay as they are, while "C:\a" shrinks to
  // "C:".
  const bool endsRoot = last == 0 || path[last] == ':';
  path.resize(endsRoot ? last + 1 : last);
}

}  // namespace

std::u16string_view TakePathComponent(std::u16string_view& path) {
  const auto component = path.substr(0, std::ranges::find_if(path, IsPathSeparator) - path.begin());
  // The last component has no separator after it, so the count is capped at what is left.
  path.remove_prefix(std::min(component.size() + 1, path.size()));
  return component;
}

std::u16string MakeAbsolutePath(std::optional<std::u16string_view> wholePath, std::u16string_view baseFolder) {
  if (!wholePath) return std::u16string(baseFolder);
  std::u16string_view path = *wholePath;
  std::u16string result;
  result.reserve(baseFolder.size() + 1 + path.size());
  result = TakeStart(path, baseFolder);
  // Base "C:\data\" and path "..\img\.\a.png" go from "C:\data" through "C:" and "C:\img" to
  // "C:\img\a.png". Doubled separators give empty components, which are skipped.
  while (!path.empty()) {
    const auto component = TakePathComponent(path);
    if (component == u"..") {
      RemoveLastComponent(result);
    } else if (!component.empty() && component != u".") {
      if (!result.empty()) result += u'\\';
      result += component;
    }
  }
  return result;
}

std::u16string MakeAbsolutePath(std::optional<std::u16string_view> path) {
  // The current folder is asked for only when the path brings no network or drive root of its own.
  const bool hasOwnRoot = path && (IsNetworkPath(*path) || DriveLength(*path) != 0);
  return MakeAbsolutePath(path, hasOwnRoot ? std::u16string() : GetStreamCurrentDirectory());
}

bool MatchWildcard(std::u16string_view name, std::u16string_view pattern) {
  // After a mismatch the latest star takes one more character. Earlier stars never need to.
  bool sawStar = false;
  std::u16string_view nameAfterStar, patternAfterStar;
  while (!name.empty()) {
    if (pattern.starts_with(u'*')) {
      pattern.remove_prefix(1);
      sawStar = true;
      nameAfterStar = name;
      patternAfterStar = pattern;
    } else if (pattern.starts_with(u'?') || pattern.starts_with(name.front())) {
      name.remove_prefix(pattern.front() == '?' ? FirstCharacterLength(name) : 1);
      pattern.remove_prefix(1);
    } else if (sawStar) {
      // With "a.b.png" and "*.png" the star takes "a", then "." and "b" on later mismatches, until
      // ".png" fits.
      nameAfterStar.remove_prefix(FirstCharacterLength(nameAfterStar));
      name = nameAfterStar;
      pattern = patternAfterStar;
    } else {
      return false;
    }
  }
  return pattern.find_first_not_of(u'*') == kNotFound;
}

bool MatchArchiveWildcard(std::u16string_view name, std::u16string_view pattern) {
  while (!pattern.empty()) {
    if (pattern.front() == u'*') {
      const std::size_t afterStars = pattern.find_first_not_of(u'*');
      if (afterStars == kNotFound) return true;
      pattern.remove_prefix(afterStars);
      // Any one character is found where the name stands.
      if (pattern.front() == u'?') continue;
      const std::size_t next = name.find(pattern.front());
      if (next == kNotFound) return false;
      // The character found stays at the front of both, and the next round matches it.
      name.remove_prefix(next);
    } else if (!name.empty() && pattern.front() == u'?') {
      name.remove_prefix(FirstCharacterLength(name));
      pattern.remove_prefix(1);
    } else if (!name.empty() && pattern.front() == name.front()) {
      name.remove_prefix(1);
      pattern.remove_prefix(1);
    } else {
      return false;
    }
  }
  // Without a star at its end the pattern must use up the name: "*?" matches "a" but not "ab".
  return name.empty();
}

PathParts SplitPathAtLastSeparator(std::u16string_view path) {
  const std::size_t last = path.find_last_of(kSeparatorsAndColon);
  if (last == kNotFound) return {.fileName = path};
  // The colon is dropped like a separator: "C:a.txt" gives "C" and "a.txt".
  return {path.substr(0, last), path.substr(last + 1)};
}

FileNameParts SplitFileNameAndExtension(std::u16string_view path) {
  // Cutting the folder off first keeps a dot in a folder name from being taken for the
  // extension's.
  const auto fileName = SplitPathAtLastSeparator(path).fileName;
  const std::size_t dot = fileName.rfind(u'.');
  if (dot == kNotFound) return {.baseName = fileName};
  return {fileName.substr(0, dot), fileName.substr(dot + 1)};
}

}  // namespace varur
