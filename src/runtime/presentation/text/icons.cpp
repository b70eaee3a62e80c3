/*
 * Fills a map from icon number to image and answers lookups in it. Loading takes file names from
 * the icon list or from a folder search, reads the number out of each name and loads the image.
 * Names from the list skip the check that searched names must pass.
 */
#include "runtime/presentation/text/icons.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "media/io/files.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/text_encoding.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

constexpr std::string_view kPrefix = "icon";
constexpr std::string_view kExtension = ".png";
constexpr std::size_t kMostDigits = 4;
constexpr int kFirstFourDigitNumber = 1000;

std::string InIconFolder(std::string_view name) { return std::string("BasicData/") += name; }

std::u16string PathInIconFolder(std::string_view name) { return Utf8ToWide(GameDataPath() + InIconFolder(name)); }

// Negative when the name has no room for one.
int IconNumber(std::string_view name) {
  // For "icon12.png" the four characters handed on are "12.p".
  return name.size() < kPrefix.size() ? -1 : TextToInt(name.substr(kPrefix.size(), kMostDigits));
}

std::vector<std::string> ListedNames(const varur::Buffer& list) {
  // Starts with one empty name to append to. A list that ends in a line break therefore leaves an
  // empty name at the end, which IconNumber turns into -1 and the loader skips.
  std::vector<std::string> names(1);
  for (const std::byte byte : list) {
    const auto c = static_cast<char>(byte);
    if (c == '\n') {
      names.emplace_back();
    } else if (c != '\r') {
      names.back() += c;
    }
  }
  return names;
}

// Four digits are only for the numbers that need them.
bool IsIconName(const std::string& name) {
  if (!ToLowerAscii(name).ends_with(kExtension)) return false;
  // A name shorter than prefix and extension together wraps around to a huge count and is refused
  // below. "icon012.png" has 3 digits and passes, while "icon0012.png" has 4 for a number under
  // 1000 and does not.
  const std::size_t digits = name.size() - kPrefix.size() - kExtension.size();
  return digits < kMostDigits || (digits == kMostDigits && IconNumber(name) >= kFirstFourDigitNumber);
}

std::vector<std::string> FoundNames() {
  std::vector<std::string> names;
  const auto search = varur::SearchFiles(PathInIconFolder("icon*.png"));
  if (!search) return names;
  while (const auto file = search->Next()) {
    std::string name = WideToUtf8(file->name);
    if (!file->isFolder && IsIconName(name)) names.push_back(std::move(name));
  }
  std::ranges::sort(names);  // Which of two files for one number wins must not depend on the file system.
  return names;
}

}  // namespace

void IconImages::LoadIconImages() {
  icons_.clear();
  const auto list = varur::ReadWholeFile(PathInIconFolder("EncodedIconList.xxxxx"));
  for (const std::string& name : list ? ListedNames(*list) : FoundNames()) {
    const int number = IconNumber(name);
    if (number < 0) continue;
    auto icon = LoadDividedGraphic(InIconFolder(name), {}, IfImageMissing::kReport);
    // A later name replaces an earlier one with the same number, but an image that fails to load
    // leaves the earlier one in place.
    if (icon) icons_.insert_or_assign(number, std::move(*icon));
  }
}

const DividedGraphic* IconImages::Find(int number) const {
  const auto found = icons_.find(number);
  // The pointer is good until the next LoadIconImages, which clears the map.
  return found != icons_.end() ? &found->second : nullptr;
}

}  // namespace kest
