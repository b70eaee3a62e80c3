/*
 * Turns a request for a face slot, size and style into a font handle of the library, creating the
 * font on first use and keeping the handle in a map. ChooseDefaultFonts has to run first, since it
 * fills the slots and the language face that the fallbacks end in. Handles are keyed by slot
 * number and not by face name, so a change of face must also empty the map. Reset does that
 * together with deleting the library's fonts, so that no handle outlives its font.
 */
#include "runtime/presentation/text/font_cache.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "media/font/default_font.h"
#include "media/font/font.h"
#include "runtime/support/errors.h"

namespace kest {
namespace {

using varur::FontType;

constexpr varur::CharSet kCharSet = varur::CharSet::kUtf8;
constexpr std::size_t kMostFonts = 100;
constexpr int kGlyphsPerFont = 170;
constexpr int kDefaultFontSize = 10;
constexpr int kDefaultFontThickness = 5;

enum FaceStatus { kFaceMissing = -1, kNoFaceRequested, kFaceInUse };

std::string_view FirstInstalled(std::initializer_list<std::string_view> faces, std::string_view fallback) {
  // The fallback is returned without being looked up, so the result may name a face that is not
  // installed.
  const auto found =
      std::ranges::find_if(faces, [](std::string_view face) { return varur::CountFontsNamed(face) != 0; });
  return found != faces.end() ? *found : fallback;
}

std::optional<std::string_view> FaceOfLanguage(int language) {
  // Only the last two digits count, and anything below 1 becomes 1: 0 is read as 1, and 102 as 2.
  switch (std::max(language % 100, 1)) {
    case 1: return FirstInstalled({"Yu Gothic UI", "Meiryo"}, "MS Gothic");
    case 2: return FirstInstalled({"Malgun Gothic", "Batang", "Gulim"}, "Malgun Gothic");
    case 3: return FirstInstalled({"Microsoft JhengHei", "微軟正黑體", "PMingLiu", "新細明體"}, "Microsoft JhengHei");
    case 4:
      return FirstInstalled(
          {"Microsoft YaHei", "黑体", "SimHei", "KaiTi", "楷体", "SimSun", "宋体", "SimSun-ExtB", "中易宋体"},
          "Microsoft YaHei");
    case 5: return FirstInstalled({"Tahoma", "Segoe UI", "Times New Roman", "MS Serif", "System"}, "Arial");
    case 6:
    case 7: return FirstInstalled({"Segoe UI", "Times New Roman", "MS Serif"}, "Arial");
    // For other languages the caller keeps the language face that it already had.
    default: return std::nullopt;
  }
}

FontType TypeOf(const FontRequest& request) {
  if (request.edgeWidth > 0) return request.antialiased ? FontType::kAntialiasingEdge8x8 : FontType::kEdge;
  return request.antialiased ? FontType::kAntialiasing8x8 : FontType::kNormal;
}

}  // namespace

void FontHandleCache::ChooseDefaultFonts(const BasicData& basic, ScreenState& screen) {
  // Has to come before the loop, because DefaultFace hands out the language face for slots that
  // the game leaves empty.
  if (const auto face = FaceOfLanguage(basic.language)) languageFace_ = *face;
  for (int slot = 0; slot < kTextFaceSlots; ++slot) faceSlots_[slot] = DefaultFace(slot, basic);
  screen.extraFace = languageFace_;

  varur::SetDefaultFontSize(kDefaultFontSize);
  varur::SetDefaultFontThickness(kDefaultFontThickness);
  varur::SetDefaultFontType(FontType::kAntialiasing8x8);
  varur::SetDefaultFontName(languageFace_, kCharSet);
  Reset();

  antialiased_ = basic.textQuality == TextQuality::kAntialiased;
  magnification_ = basic.textQuality == TextQuality::kPlainDoubleScale ? 2 : 1;
}

bool FontHandleCache::SetFontFaceSlot(int slot, std::string face, const BasicData& basic, ScreenState& screen) {
  if (slot < 0 || slot >= ScreenState::kFaceSlots) return false;
  // The key input slot, 4, lies one past the end of faceSlots_, so its face is kept in the screen
  // state instead.
  const bool installed = !face.empty() && varur::CountFontsNamed(face, kCharSet) != 0;
  (slot == kKeyInputFaceSlot ? screen.extraFace : faceSlots_[slot]) = installed ? face : DefaultFace(slot, basic);
  screen.faceSlotStatus[slot] = installed ? kFaceInUse : face.empty() ? kNoFaceRequested : kFaceMissing;
  // The name is kept even when the face is missing, so that RestoreRequestedFaces can try it
  // again. The move comes last because the lines above still read the name.
  screen.requestedFaces[slot] = std::move(face);
  Reset();
  return true;
}

void FontHandleCache::RestoreRequestedFaces(const BasicData& basic, ScreenState& screen) {
  ChooseDefaultFonts(basic, screen);
  for (int slot = 0; slot < ScreenState::kFaceSlots; ++slot) {
    SetFontFaceSlot(slot, screen.requestedFaces[slot], basic, screen);
  }
}

void FontHandleCache::Reset() {
  varur::ResetAllFonts();
  handles_.clear();
}

int FontHandleCache::EnsureFont(const FontRequest& request) {
  // Checked before the lookup, so an overfull cache is emptied even when it holds the request. The
  // map reaches 101 entries before this happens.
  if (handles_.size() > kMostFonts) Reset();
  if (const auto found = handles_.find(request); found != handles_.end()) return found->second;
  const int font = CreateOrFallBack(request);
  // A failure is stored too, so the same request is neither tried nor reported again until the
  // next Reset.
  handles_.emplace(request, font);
  return font;
}

const std::string& FontHandleCache::KeyInputFace(const ScreenState& screen) const {
  const bool requested = screen.faceSlotStatus[kKeyInputFaceSlot] != kNoFaceRequested;
  return requested && !screen.extraFace.empty() ? screen.extraFace : languageFace_;
}

const std::string& FontHandleCache::DefaultFace(int slot, const BasicData& basic) const {
  return slot < kTextFaceSlots && !basic.fontFaces[slot].empty() ? basic.fontFaces[slot] : languageFace_;
}

int FontHandleCache::Create(const FontRequest& request) const {
  varur::SetFontCacheCharCount(kGlyphsPerFont);
  return varur::CreateFontByName(faceSlots_[request.faceSlot], {.size = request.pixelSize,
                                                                .thickness = request.thickness,
                                                                .type = TypeOf(request),
                                                                .charSet = kCharSet,
                                                                .edgeSize = request.edgeWidth});
}

int FontHandleCache::CreateOrFallBack(const FontRequest& request) {
  if (const int font = Create(request); font > 0) return font;
  Reset();  // The library may just have run out of room.
  if (const int font = Create(request); font > 0) return font;

  ShowErrorWindow(faceSlots_[request.faceSlot], "This font was not generable.");
  // This changes the slot for later requests as well. No handle with the old face is left, since
  // the Reset above emptied the map.
  faceSlots_[request.faceSlot] = languageFace_;
  return Create(request);
}

}  // namespace kest
