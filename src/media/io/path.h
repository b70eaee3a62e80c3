// Absolute paths and the parts of a path. Both separators are accepted; results use the backslash.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varur {

inline constexpr std::u16string_view kPathSeparators = u"\\/";

constexpr bool IsPathSeparator(char32_t character) { return character == '\\' || character == '/'; }

// Removes the first component and the separator after it from `path`, and returns the component.
std::u16string_view TakePathComponent(std::u16string_view& path);

// Resolves "." and ".." by the text alone; ".." never removes the drive. No path at all gives the base folder as it
// stands, with its trailing separator if it has one; an empty path gives it without.
std::u16string MakeAbsolutePath(std::optional<std::u16string_view> path, std::u16string_view baseFolder);

// The same against the current folder.
std::u16string MakeAbsolutePath(std::optional<std::u16string_view> path);

// "?" stands for one character and "*" for any number of them. Letter case counts.
bool MatchWildcard(std::u16string_view name, std::u16string_view pattern);

// The narrower rule of searches inside archives: a "*" before another character skips only to that character's first
// place in the name and never tries a later one, so "*.PNG" matches "A.PNG" but not "A.B.PNG".
bool MatchArchiveWildcard(std::u16string_view name, std::u16string_view pattern);

struct PathParts {
  std::u16string_view folder;  // Without the separator.
  std::u16string_view fileName;
};

// Splits at the last backslash, slash or colon.
PathParts SplitPathAtLastSeparator(std::u16string_view path);

struct FileNameParts {
  std::u16string_view baseName;
  std::u16string_view extension;  // Without the dot.
};

// Splits the file name of a path at its last dot.
FileNameParts SplitFileNameAndExtension(std::u16string_view path);

}  // namespace varur
