/*
 * Checks which faces the font slots get, when the cache starts over, what is reported when a font
 * cannot be made, how sizes are mapped and which icon files are found. The fonts come from a block
 * font double that records requests and can be told to refuse them. Face checks go from a slot
 * through EnsureFont to a handle and read the face back from that handle's state.
 */
#include "../text_stage.h"
#include "media/font/font.h"
#include "runtime/presentation/text/font_size.h"
#include "runtime/support/text_encoding.h"
#include "support/native/font/block_font.h"

namespace kest {
namespace {

class TextFonts : public TextStage {
 protected:
  // The double is shared by the tests, so a refusal or recorded requests would otherwise carry
  // over into the next one.
  ~TextFonts() override { test::BlockFonts() = {}; }

  std::string FaceOfSlot(int slot) {
    return WideToUtf8(varur::GetFontHandleState(fonts.EnsureFont({.faceSlot = slot, .pixelSize = 12})).value().face);
  }
};

TEST_F(TextFonts, TheLanguageChoosesTheFirstInstalledFace) {
  test::SetInstalledFaces({{u"Meiryo", u"宋体", u"SimSun-ExtB", u"MS Serif"}});
  // Language 2 expects Malgun Gothic although it is not among the installed faces, so a language
  // with no installed face still yields a name.
  const std::pair<int, std::string_view> cases[] = {{101, "Meiryo"}, {2, "Malgun Gothic"}, {-3, "Meiryo"},
                                                    {4, "宋体"},     {7, "MS Serif"},      {8, "MS Serif"}};
  for (const auto& [language, face] : cases) {
    basic.language = language;
    fonts.ChooseDefaultFonts(basic, screen);
    EXPECT_EQ(FaceOfSlot(0), face) << language;
  }
}

TEST_F(TextFonts, ASlotFallsBackAndIsRestoredAfterALoad) {
  test::SetInstalledFaces({{u"Tahoma", u"Fancy"}});
  basic.fontFaces[1] = "Own";
  fonts.SetFontFaceSlot(0, "Fancy", basic, screen);
  fonts.SetFontFaceSlot(1, "Absent", basic, screen);
  fonts.SetFontFaceSlot(4, "Fancy", basic, screen);
  EXPECT_FALSE(fonts.SetFontFaceSlot(5, "Fancy", basic, screen));
  EXPECT_EQ(screen.faceSlotStatus, (std::array{1, -1, 0, 0, 1}));

  // The new cache has to take its faces from screen and basic. Slot 1 had asked for an absent
  // face, so it gets Own from basic; slot 2 had asked for none and gets Tahoma.
  fonts = {};
  fonts.RestoreRequestedFaces(basic, screen);
  EXPECT_EQ(FaceOfSlot(0) + FaceOfSlot(1) + FaceOfSlot(2) + fonts.KeyInputFace(screen), "FancyOwnTahomaFancy");
  fonts.SetFontFaceSlot(4, "", basic, screen);
  EXPECT_EQ(fonts.KeyInputFace(screen), "Tahoma");
}

TEST_F(TextFonts, KeepsAHundredFontsAndThenStartsOver) {
  const int first = fonts.EnsureFont({.pixelSize = 1, .edgeWidth = 2, .antialiased = true});
  EXPECT_EQ(varur::GetFontHandleState(first)->style.type, varur::FontType::kAntialiasingEdge8x8);
  // Slot i % 4 with size 4 + i / 4 differs for each i, for example slot 1 at size 5 for i = 5, so
  // these 99 fonts and the first make 100.
  for (int i = 1; i < 100; ++i) fonts.EnsureFont({.faceSlot = i % 4, .pixelSize = 4 + i / 4});
  EXPECT_EQ(fonts.EnsureFont({.pixelSize = 1, .edgeWidth = 2, .antialiased = true}), first);

  fonts.EnsureFont({.pixelSize = 2});
  // Size 2 was the 101st font. Asking for it again adds a request, so it was not taken from the
  // cache.
  const std::size_t made = test::BlockFonts().requests.size();
  EXPECT_TRUE(varur::IsFontHandleValid(fonts.EnsureFont({.pixelSize = 2})));
  EXPECT_GT(test::BlockFonts().requests.size(), made);
}

TEST_F(TextFonts, AFontThatCannotBeMadeIsReportedOnce) {
  fonts.SetFontFaceSlot(0, "Broken", basic, screen);
  test::BlockFonts().refusesFonts = true;
  TextObject text;
  text.showAll = true;
  text.SetText("AB");
  for (int frame = 0; frame < 3; ++frame) text.Render(context);
  EXPECT_EQ(errors.Text(), "Broken\nThis font was not generable.\n\nCan't Draw Message.\nAB\nA\n");

  test::BlockFonts().refusesFonts = false;
  EXPECT_EQ(FaceOfSlot(0), "Tahoma");
}

// Each pass asks for the font that it starts with, whether or not a character comes to use it.
TEST_F(TextFonts, EachPassFetchesItsStartingFont) {
  fonts.SetFontFaceSlot(0, "Broken", basic, screen);
  test::BlockFonts().refusesFonts = true;
  TextObject text;
  text.SetText(Compile("\\f[30]"));
  text.Render(context);
  EXPECT_EQ(errors.Text(), "Broken\nThis font was not generable.\n\n");
}

TEST_F(TextFonts, SizesDependOnScaleVersionAndPlatform) {
  using enum FontPlatform;
  // The columns are scale, version, platform, requested size and used size. A request of 200 ends
  // at 128 in the row with scale 1 and at 64 in the row with scale 2; 22 stays 22 on kNt but
  // becomes 21 on kBeforeNt.
  const std::tuple<int, int, FontPlatform, int, int> cases[] = {
      {1, 300, kNt, 200, 128}, {2, 219, kNt, 200, 64},    {1, 219, kNt, 3, 7},         {1, 220, kNt, -3, 4},
      {2, 219, kNt, 0, 2},     {2, 300, kBeforeNt, 5, 6}, {1, 300, kBeforeNt, 22, 21}, {1, 300, kNt, 22, 22}};
  for (const auto& [scale, version, platform, requested, used] : cases) {
    SetDrawScale(scale);
    EXPECT_EQ(MapFontSize(requested, version, platform), used) << requested;
  }
}

TEST_F(TextFonts, IconsComeFromTheListOrElseFromASearch) {
  for (const char* name : {"icon012.png", "icon0005.png", "icon1500.png", "icon12345.png"}) {
    WriteImage(std::string("BasicData/") + name, {3, 2}, kRed);
  }
  const auto loaded = [&] {
    icons.LoadIconImages();
    std::vector<int> numbers;
    for (int number = 0; number < 20'000; ++number) {
      if (icons.Find(number)) numbers.push_back(number);
    }
    return numbers;
  };
  EXPECT_EQ(loaded(), (std::vector{12, 1500}));
  EXPECT_EQ(errors.Text(), "");

  test::WriteText("Data/BasicData/EncodedIconList.xxxxx", "icon0005.png\r\n\r\nicon9/../../../x.png\nicon012.png");
  // With a list, icon0005 is found and the unlisted 1500 from the earlier load is gone. The entry
  // that climbs out of the folder accounts for the one error.
  EXPECT_EQ(loaded(), (std::vector{5, 12}));
  EXPECT_EQ(errors.windows.size(), 1u);
}

}  // namespace
}  // namespace kest
