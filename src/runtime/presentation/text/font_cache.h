// The faces that game text can choose from, and the library's fonts for them, made on first use.
#pragma once

#include <array>
#include <compare>
#include <map>
#include <string>
#include <string_view>

#include "runtime/data/basic_data.h"
#include "runtime/presentation/screen/screen_state.h"

namespace kest {

struct FontRequest {
  int faceSlot = 0;  // 0 to 3.
  int pixelSize = 0;
  int thickness = 0;
  int edgeWidth = 0;  // 0 for none.
  bool antialiased = false;

  friend constexpr auto operator<=>(const FontRequest&, const FontRequest&) = default;
};

class FontHandleCache {
 public:
  static constexpr int kTextFaceSlots = 4;
  static constexpr int kKeyInputFaceSlot = 4;

  // Puts every slot back to the game's own face, and gives the library's default font the face of the game's language.
  void ChooseDefaultFonts(const BasicData& basic, ScreenState& screen);

  // A face that is empty or not installed puts the slot back to its default. False for a slot that does not exist.
  bool SetFontFaceSlot(int slot, std::string face, const BasicData& basic, ScreenState& screen);

  // For a game that was just loaded: the defaults, then the faces that it had asked for.
  void RestoreRequestedFaces(const BasicData& basic, ScreenState& screen);

  // Deletes every font of the library, not only those made here.
  void Reset();

  // The handle is good until the next call, which may have to make room. -1 when not even the language's face will do.
  int EnsureFont(const FontRequest& request);

  const std::string& KeyInputFace(const ScreenState& screen) const;
  bool Antialiased() const { return antialiased_; }
  // 2 when text is set at half its size and then enlarged, for a coarse look; otherwise 1.
  int Magnification() const { return magnification_; }

 private:
  const std::string& DefaultFace(int slot, const BasicData& basic) const;
  int Create(const FontRequest& request) const;
  int CreateOrFallBack(const FontRequest& request);

  std::map<FontRequest, int> handles_;
  std::array<std::string, kTextFaceSlots> faceSlots_;
  std::string languageFace_;
  bool antialiased_ = false;
  int magnification_ = 1;
};

}  // namespace kest
