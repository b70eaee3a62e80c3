// The function keys of the real Engine.exe, pressed on the desktop's keyboard.
#include <gmock/gmock.h>
#include <windows.h>

#include "media/base/win/wide.h"
#include "runtime/shell/win/resources.h"
#include "runtime/support/text_encoding.h"
#include "support/drawing/drawing.h"
#include "support/event_script/event_script.h"
#include "support/installed_game/win/installed_game.h"

namespace kest {
namespace {

using namespace test::script;
using test::Renderer;
using test::Screenshot;
using test::WaitUntil;
using testing::HasSubstr;

constexpr std::uint32_t kRed = 0xFF0000, kSkinBlue = 0x0000C0, kWhite = 0xFFFFFF;
// The size the game draws at. AreaOf measures against it, and it is also the client width that F4
// must bring back.
constexpr varur::Size kScreen{640, 480};

// The part of a window that pixels near this colour take up, as if it had the game's own size.
int AreaOf(const Screenshot& window, std::uint32_t color, int tolerance = 8) {
  const auto isNear = [&](std::uint32_t pixel) { return test::ColorDistance(pixel, color) <= tolerance; };
  // The smaller ratio is the scale of a picture fitted into the window with its shape kept. A 1920
  // by 1080 window gives min(3, 2.25) = 2.25, so counts are divided by 5.0625 and can be compared
  // with areas at 640 by 480.
  const double scale = std::min(1.0 * window.width / kScreen.width, 1.0 * window.height / kScreen.height);
  return static_cast<int>(std::ranges::count_if(window.pixels, isNear) / (scale * scale));
}

// A still scene: a picture from a file, a text, and a choice in its window.
class Keys : public testing::Test {
 protected:
  // Installs the game but does not start it, so that a test can still write settings or choose the
  // command line.
  Keys() {
    test::GameBuilder builder;
    builder.basic.title = "Tale";
    builder.AddMap(varur::Size{20, 15});
    builder.otherFiles["red.png"] = PlainPng({80, 60}, kRed);
    builder.otherFiles["skin.png"] = PlainPng({48, 48}, kSkinBlue);
    builder.system[system_type::kWindowImages].rows[1].cells[0] = "skin.png";
    // The automatic trigger brings the scene up without a key. DebugText adds nothing that
    // ShowsTheScene looks for; TheDebugWindowShowsAndSavesTheLog waits for its words.
    builder.AddCommonEvent(
        {.trigger = CommonTrigger::kAutomatic,
         .commands = Script{ShowPicture(1, "red.png", {40, 30}), ShowText(2, "\\f[40]Hello, world", {200, 40}),
                            DebugText("Grüße"), Choose({{"Yes, please"}, {"No, thanks"}})}});
    game.Install(builder);
  }

  // The encoded bytes take a detour through the file plain.png, which each call writes anew.
  static std::vector<std::byte> PlainPng(varur::Size size, std::uint32_t color) {
    return test::ReadBytes(test::WritePng("plain.png", test::MakeImage(size, [=](int, int) { return color; })));
  }

  // Takes new pictures until one has all three colours: the red picture within 200 of its 4,800
  // pixels, and at least some window skin and text. Since AreaOf removes the scale, the same
  // limits serve every window size.
  bool ShowsTheScene(std::string_view name) {
    return WaitUntil([&] {
      Screenshot window;
      try {
        window = game.Look(name);
      } catch (const std::runtime_error&) {
        return false;  // Half way through a change of size, the window reaches past the screen.
      }
      return std::abs(AreaOf(window, kRed) - 80 * 60) < 200 && AreaOf(window, kSkinBlue) > 2000 &&
             AreaOf(window, kWhite, 20) > 500;
    });
  }

  bool PressForWidth(std::string_view key, int width) {
    return game.HoldUntil(key, [&] {
      // A client rectangle starts at 0, so right is the width without the frame. If the call
      // fails, the zeros stay and the key is held on.
      RECT client{};
      GetClientRect(static_cast<HWND>(game.Process().Window()), &client);
      return client.right == width;
    });
  }

  bool PressForTitle(std::string_view key, std::string_view part) {
    return game.HoldUntil(key, [&] { return game.Title().contains(part); });
  }

  test::InstalledGame game;
};

// Runs its tests once per renderer, while those on plain Keys run once with the settings the game
// was installed with.
class KeysOnRenderer : public Keys, public testing::WithParamInterface<Renderer> {};

INSTANTIATE_TEST_SUITE_P(Each, KeysOnRenderer,
                         testing::Values(Renderer::kSoftware, Renderer::kDirect3D11, Renderer::kDirect3D9));

TEST_P(KeysOnRenderer, EverySizeAndModeKeepsTheScene) {
  const int desktopWidth = GetSystemMetrics(SM_CXSCREEN);
  game.WriteSettings(GetParam(), "WindowModeFlag=0\r\n");
  game.Start();
  ASSERT_TRUE(ShowsTheScene("full_screen"));

  // From full screen, F11 goes to a window, F4 steps through 640, 1280 and the desktop's width and
  // round to 640, and F11 goes to full screen and back. This needs a desktop that is neither 640
  // nor 1280 wide, or a step would bring no change of width to wait for.
  const struct {
    const char* key;
    int width;
  } steps[] = {{"F11", 640}, {"F4", 1280}, {"F4", desktopWidth}, {"F4", 640}, {"F11", desktopWidth}, {"F11", 640}};
  for (int number = 0; const auto& [key, width] : steps) {
    const std::string name = "size_" + std::to_string(++number);
    ASSERT_TRUE(PressForWidth(key, width)) << name;
    ASSERT_TRUE(ShowsTheScene(name)) << name;
  }

  EXPECT_TRUE(PressForTitle("F8", "High Spec"));
  EXPECT_TRUE(PressForTitle("F5", "Med Spec"));
  EXPECT_TRUE(PressForTitle("F12", "Tale"));
  EXPECT_TRUE(ShowsTheScene("after_reset"));
  EXPECT_EQ(game.Close(), 0);
  EXPECT_EQ(game.ErrorLog(), "");
  // Read after Close, so that what the game saves on its way out counts too. It started with
  // WindowModeFlag=0, so the 1 comes from the key presses.
  EXPECT_THAT(game.Read("Game.ini"), AllOf(HasSubstr("WindowModeFlag=1"), HasSubstr("FrameSkip=1")));
}

TEST_F(Keys, F4RestoresAWindowThatThePlayerMaximisedFromItsTitleBar) {
  game.Start();
  // What a double click on the title bar sends.
  const auto window = static_cast<HWND>(game.Process().Window());
  // The system uses the low four bits of this parameter for itself: 0xF030 | 2 is 0xF032, so
  // comparing the whole value with SC_MAXIMIZE would miss it. Posting returns at once, hence the
  // wait that follows.
  PostMessageW(window, WM_SYSCOMMAND, SC_MAXIMIZE | HTCAPTION, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsZoomed(window) != 0; }));

  // Held for a few frames, but not long enough to repeat. A game that missed the maximising would enlarge it.
  test::RunOnHost("xdotool keydown F4 sleep 0.2 keyup F4");
  // Both conditions are needed: a window that is resized but still counts as maximised must not
  // pass.
  EXPECT_TRUE(WaitUntil([&] {
    RECT client{};
    GetClientRect(window, &client);
    return !IsZoomed(window) && client.right == kScreen.width;
  }));
  EXPECT_EQ(game.Close(), 0);
}

TEST_P(KeysOnRenderer, AScreenshotIsOpaqueAndEqualsTheWindow) {
  game.WriteSettings(GetParam());
  game.Start();
  ASSERT_TRUE(ShowsTheScene("before_screenshot"));
  Screenshot window;
  // Each round stores a new picture and compares it with the one it replaced, so the wait ends
  // when two in a row are equal. The first round compares with an empty picture. Afterwards window
  // holds what the screenshot must match.
  ASSERT_TRUE(WaitUntil([&] { return std::exchange(window, game.Look()).pixels == window.pixels; }));
  // The window manager has its own use for Print Screen.
  ASSERT_TRUE(game.HoldUntil("Pause", [&] { return AreaOf(game.Look("notice"), 63 << 8) > 40'000; }));

  // Laid over magenta, anything transparent would show.
  const std::string pixels = test::RunOnHost("convert " + test::HostPath(game.Folder()) +
                                             "/ScreenShot_*.png -background magenta -flatten -depth 8 bgr:-");
  // Three bytes a pixel, in the blue, green, red order that the low bytes of a 32-bit pixel have
  // in memory. The sizes must agree before the loop indexes both.
  ASSERT_EQ(pixels.size(), window.pixels.size() * 3);
  int different = 0;
  for (std::size_t i = 0; i < window.pixels.size(); ++i)
    different += std::memcmp(&pixels[i * 3], &window.pixels[i], 3) != 0;
  EXPECT_EQ(different, 0);
  EXPECT_TRUE(PressForTitle("Escape", "Tale"));
}

TEST_F(Keys, TestPlayHasItsPagesOverlayAndReload) {
  // 125 x 190 / 255 is 93, or 0x5D, and 255 x 190 / 255 is 190, or 0xBE.
  constexpr std::uint32_t kScrollBar = 0x5D5DBE;  // (125, 125, 255) at 190 over black.
  game.Start(L"Test_Of_Main");
  ASSERT_TRUE(ShowsTheScene("test_play"));
  // Anything dark laid over the picture moves its red further than the tolerance of 8, so the area
  // drops to exactly 0.
  const auto isDarkened = [&](std::string_view name) { return AreaOf(game.Look(name), kRed) == 0; };

  ASSERT_TRUE(game.HoldUntil("F7", [&] { return AreaOf(game.Look("picture_pages"), kScrollBar) > 6000; }));
  ASSERT_TRUE(game.HoldUntil("Control_L", [&] { return ShowsTheScene("test_play"); }));
  ASSERT_TRUE(game.HoldUntil("F8", [&] { return isDarkened("overlay"); }));
  // No key is pressed for this: the overlay has to go away by itself.
  ASSERT_TRUE(ShowsTheScene("test_play"));

  // The file changes under the running game, so green can appear only if F11 reads it again. In
  // test play F11 reloads instead of changing the window's size.
  test::WriteBytes(game.Folder() / "Data/skin.png", PlainPng({48, 48}, 0x00C000));
  EXPECT_TRUE(game.HoldUntil("F11", [&] { return AreaOf(game.Look("reloaded"), 0x00C000) > 2000; }));

  ASSERT_TRUE(game.HoldUntil("F9", [&] { return AreaOf(game.Look("variable_pages"), kScrollBar) > 1000; }));
  EXPECT_EQ(game.Close(), 0);
  EXPECT_EQ(game.ErrorLog(), "");
}

TEST_F(Keys, TheDebugWindowShowsAndSavesTheLog) {
  // Looked up anew on each call, because the dialog appears some time after Launch. Until then the
  // text stays empty and shows answers false, so WaitUntil tries again.
  const auto findDialog = [] { return FindWindowW(nullptr, L"デバッグウィンドウ"); };
  const auto shows = [&](std::string_view part) {
    char16_t text[2048] = {};
    SendDlgItemMessageW(findDialog(), IDC_LOG_TEXT, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
    return WideToUtf8(text).contains(part);
  };
  // Start would wait for the game's window to have the keyboard, which the window manager gives to the dialog.
  game.Launch(L"Test_Of_Main Use_Debug_Window");
  ASSERT_TRUE(WaitUntil([&] { return shows("Grüße"); }));

  // A high word of 0 is BN_CLICKED, so this looks like a click on the button. It is posted so that
  // the test does not wait inside the dialog's handler.
  PostMessageW(findDialog(), WM_COMMAND, IDC_SAVE_LOG, 0);
  ASSERT_TRUE(WaitUntil([&] { return shows("Saved the contents"); }));
  test::TakeScreenshot(findDialog(), "debug_window");
  // The e is written \x65 because a hex escape takes every hex digit after it, and \xDFe would be
  // one escape.
  EXPECT_THAT(game.Read("DebugLog.txt"), HasSubstr("Gr\xFC\xDF\x65\r\n"));  // In the game's code page, 1252.
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
}  // namespace kest
