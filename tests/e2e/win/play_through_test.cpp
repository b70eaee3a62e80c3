// The sample game, played as a player would on each way of drawing and from each form of its data.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <complex>
#include <numbers>

#include "media/base/scope_exit.h"
#include "sample/art/art.h"
#include "sample/art/palette.h"
#include "watched_sample.h"

namespace test {
namespace {

using namespace kest;
using namespace sample;

constexpr double kMiddleC = 261.63, kMiddleD = 293.66;  // The drones of the wood's tune and of the cape's.

enum TitleLine { kNewGame, kContinue };
enum MenuLine { kSave, kLoad, kQuit };

// The amplitude at one frequency. It is taken over short stretches, so gaps in the sound do little harm.
double Strength(const Recording& sound, double hertz) {
  constexpr std::size_t kStretch = kRecordingRate / 10;
  double total = 0;
  for (std::size_t start = 0; start + kStretch <= sound.left.size(); start += kStretch) {
    std::complex<double> sum;
    for (std::size_t i = 0; i < kStretch; ++i)
      sum += std::polar(1.0, 2 * std::numbers::pi * hertz * i / kRecordingRate) *
             static_cast<double>(sound.left[start + i]);
    total += std::abs(sum);
  }
  return 2 * total / sound.left.size();
}

bool Hears(double drone, double otherDrone) {
  return WaitUntil([&] {
    const Recording sound = RecordSound(std::chrono::seconds(1));
    return Strength(sound, drone) > std::max(200.0, 4 * Strength(sound, otherDrone));
  });
}

// Software drawing blends the map at an opacity of 254, which costs a few levels.
bool LooksLike(Color shown, Color painted) {
  return std::ranges::all_of(std::array{0, 8, 16}, [&](int shift) {
    return std::abs(int(shown >> shift & 0xFF) - int(painted >> shift & 0xFF)) <= 4;
  });
}

// Whether what is opaque in a painting comes to stand on the screen, pixel for pixel.
bool Shows(InstalledGame& game, const std::string& name, Point at, const Canvas& painting, Rect part) {
  return WaitUntil([&] {
    const Screenshot shot = game.Look(name);
    for (int y = part.top; y < part.bottom; ++y) {
      for (int x = part.left; x < part.right; ++x) {
        const Color color = painting.At({x, y});
        if (color >> 24 == 255 && !LooksLike(shot.At(at.x + x, at.y + y), color)) return false;
      }
    }
    return true;
  });
}

bool ShowsTitle(InstalledGame& game) {
  return Shows(game, "title", {}, art::Sunset(art::kScreen, 160).Enlarged(2), {0, 240, 300, 320});
}

bool ShowsKeeperSpeaking(InstalledGame& game) {
  const Canvas portrait = art::Portrait(art::Person::kKeeper).Enlarged(2);
  const auto showsLetters = [&] {
    const Screenshot shot = game.Look("cape");
    int bright = 0;
    for (int y = 394; y < 450; ++y)
      for (int x = 132; x < 580; ++x) bright += (shot.At(x, y) >> 16) > 128;
    return bright > 1000;
  };
  return Shows(game, "cape", {32, 368}, portrait, portrait.Bounds()) && WaitUntil(showsLetters);
}

// Under the drifting mist no colour is exact, but the shrine's left pillar stays the reddest thing around.
bool ShowsShrineAndEmber(InstalledGame& game) {
  const Canvas badge = art::EmberIcon().Enlarged(4);
  if (!Shows(game, "wood", {16, 60}, badge, badge.Bounds())) return false;
  const std::uint32_t pillar = game.Look("wood").At(180, 150);
  return (pillar >> 16) > (pillar >> 8 & 0xFF) + 40;
}

struct Installation {
  const char* name;
  Renderer renderer;
  Packing packing;
  const char8_t* folder;

  friend void PrintTo(const Installation& installation, std::ostream* out) { *out << installation.name; }
};

class PlayThrough : public testing::TestWithParam<Installation> {};

TEST_P(PlayThrough, FindsTheSameStateAfterSavingAndQuitting) {
  WatchedSample game(GetParam().folder, GetParam().packing);
  game.WriteSettings(GetParam().renderer);
  game.StartToTitle();
  EXPECT_EQ(game.RendererInUse(), GetParam().renderer);
  EXPECT_TRUE(game.Title().starts_with("The Last Ember")) << game.Title();
  ASSERT_TRUE(ShowsTitle(game));

  game.Choose(kNewGame);
  game.WalkTo(kButtonRight, kCape, kBesideKeeper);
  EXPECT_TRUE(Hears(kMiddleD, kMiddleC));

  game.Tap(kButtonDecide);
  ASSERT_TRUE(ShowsKeeperSpeaking(game));
  game.FinishScene(kButtonCancel);
  EXPECT_EQ(game.State().quest, kNotAsked);
  game.Tap(kButtonDecide);
  game.FinishScene(kButtonDecide);
  EXPECT_EQ(game.State().quest, kSeekingEmber);

  game.WalkTo(kButtonLeft, kWood, kEndOfRoad);
  EXPECT_TRUE(Hears(kMiddleC, kMiddleD));
  game.WalkTo(kButtonUp, kWood, kBeforeShrine);
  game.Tap(kButtonDecide);
  game.FinishScene(kButtonDecide);
  const SampleState saved = {kWood, kBeforeShrine, kBeforeShrine + Point{0, 1}, kWalking, kCarryingEmber};
  EXPECT_EQ(game.State(), saved);

  game.Tap(kButtonCancel);
  game.Choose(kSave);
  game.FinishScene(kButtonDecide);
  game.Tap(kButtonCancel);
  game.MoveCursorTo(kQuit);
  ASSERT_TRUE(game.HoldUntil("z", [&] { return !game.Process().Running(); }));
  EXPECT_EQ(game.Process().ExitCode(), 0);
  EXPECT_EQ(game.ErrorLog(), "");

  game.StartToTitle();
  game.Choose(kContinue);
  game.Await([&](const SampleState& state) { return state == saved; });
  EXPECT_TRUE(ShowsShrineAndEmber(game));
  EXPECT_TRUE(Hears(kMiddleC, kMiddleD));
  game.WalkTo(kButtonDown, kWood, kEndOfRoad);
  EXPECT_EQ(game.Close(), 0);
  EXPECT_EQ(game.ErrorLog(), "");
}

const Installation kInstallations[] = {
    {"SoftwareFromFolderWithJapaneseName", Renderer::kSoftware, Packing::kFolder, u8"さいごの灯 体験版"},
    {"Direct3D11FromArchiveWithJapaneseName", Renderer::kDirect3D11, Packing::kArchive, u8"さいごの灯 体験版"},
    {"Direct3D9FromFolder", Renderer::kDirect3D9, Packing::kFolder, u8"Game"},
};
INSTANTIATE_TEST_SUITE_P(Sample, PlayThrough, testing::ValuesIn(kInstallations), testing::PrintToStringParamName());

TEST(Fallback, DrawsWithTheBestThatCanBeLoaded) {
  WatchedSample game("Game", Packing::kArchive);
  // Wine refuses to load a library that has an empty text here.
  constexpr auto kOverrides = LR"(Software\Wine\AppDefaults\Engine.exe\DllOverrides)";
  const varur::ScopeExit restore([&] { RegDeleteKeyW(HKEY_CURRENT_USER, kOverrides); });
  for (const auto& [alsoMissing, renderer] :
       {std::pair{L"d3d11", Renderer::kDirect3D9}, {L"d3d9", Renderer::kSoftware}}) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kOverrides, alsoMissing, REG_SZ, L"", sizeof L"");
    game.WriteSettings(Renderer::kDirect3D11);
    game.StartToTitle();
    EXPECT_EQ(game.RendererInUse(), renderer);
    ASSERT_TRUE(ShowsTitle(game));
    EXPECT_EQ(game.Close(), 0);
  }
}

// The old Direct3D asks for hardware drawing, and a player's choice of software drawing still wins over it.
TEST(Fallback, SoftwareDrawingWinsOverTheOldDirect3D) {
  WatchedSample game("Game", Packing::kArchive);
  WriteText(game.Folder() / "Game.ini", "SoftModeFlag=1\r\nOld_DirectX_Use=1\r\n");
  game.StartToTitle();
  EXPECT_EQ(game.RendererInUse(), Renderer::kSoftware);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
}  // namespace test
