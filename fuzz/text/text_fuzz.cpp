// The first byte chooses the game's version, scale and text quality. The rest is compiled, converted, and shown as a
// turned picture text, as a message and as a choice. Codes in it that are already compiled reach the drawing as they
// are.
#include <cstdint>
#include <string>

#include "runtime/presentation/text/choice_window.h"
#include "runtime/presentation/text/code_conversions.h"
#include "runtime/presentation/text/compiler.h"
#include "runtime/presentation/text/message_window.h"
#include "runtime/support/game_profile.h"
#include "support/drawing/drawing.h"
#include "support/game_builder/test_world.h"

namespace kest {
namespace {

constexpr std::size_t kLongestText = 300;

test::GameBuilder SmallGame() {
  test::GameBuilder game;
  game.AddMap({2, 2});
  game.user = {{{"Items", {test::TextItem("text"), test::NumberItem("price")}}, {{"\\E", {"\\c[\\v[", 5}}}}};
  game.system[system_type::kWindowImages].rows.assign(3, {"", {"a.png", 2}});
  return game;
}

class Stage {
 public:
  // The images are written first because the loads below need them; SmallGame names a.png in its
  // system rows.
  Stage() {
    for (const char* name : {"Data/a.png", "Data/BasicData/icon001.png"}) {
      test::WritePng(name, test::MakeQuarters(0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF));
    }
    icons_.LoadIconImages();
    message_.LoadMessageWaitCursor(game_.data.databases.system);
    choice_.LoadChoiceCursorImage(game_.data.databases.system);
  }

  // The option byte holds the version index in bits 0 and 1, the scale in bit 2, the quality in
  // bit 3, the upgrade of old codes in bit 4, the turn in bit 5 and the width factor in bits 6 and
  // 7. For 0xB1 that is version 219, scale 1, plain quality, upgraded text, an angle of 0.7 and a
  // scaleX of -1.5.
  void Run(int options, std::string_view source) {
    Configure(options);
    const std::string compiled = CompileMessageText(source, {game_.context, {0, 0, 0}});
    SubstituteTextValues(source, {game_.context});
    RestoreBackslashCodes(DecompileTextCodes(compiled));

    TextObject picture;
    picture.showAll = true;
    picture.SetText(options & 0x10 ? UpgradeOldTextCodes(source) : compiled);
    picture.Render(context_, {.angle = (options >> 5 & 1) * 0.7, .scaleX = 0.5 - (options >> 6), .scaleY = 1.5});
    ShowWindows(compiled);
  }

 private:
  void Configure(int options) {
    constexpr int kVersions[] = {202, 219, 229, 320};
    BasicData& basic = game_.data.basic;
    basic.dataVersion = kVersions[options & 3];
    SetGameProfile({.screenWidth = test::kDrawingScreen.width,
                    .screenHeight = test::kDrawingScreen.height,
                    .drawScale = options & 4 ? 2 : 1});
    basic.textQuality = options & 8 ? TextQuality::kPlainDoubleScale : TextQuality::kPlain;
    fonts_.ChooseDefaultFonts(basic, screen_);
    // The stage lives on from one input to the next, so graphics loaded under earlier options are
    // dropped.
    graphics_.FreeAllGraphics();
  }

  void ShowWindows(const std::string& compiled) {
    screen_.messageSpeed = 900;
    screen_.choiceWindow = {40, 10};
    system_.pendingMessage = compiled;
    system_.pendingChoice = compiled + '\n';
    // Fixed at 3 however many lines the text has, so the count and the lines may disagree.
    system_.choiceCount = 3;
    input_.fourWay.repeated = KeypadDirection::kUp;
    for (int frame = 0; frame < 7; ++frame) {
      choice_.Update(context_);
      message_.Update(context_);
      message_.Draw(context_);
      choice_.Draw(context_);
      // Cleared after each frame, so that the next does not begin with the message marked as fully
      // shown.
      system_.messageAllShown = false;
    }
    // The next input uses the same windows and must not start in the middle of this text.
    choice_.Reset(system_, game_.world);
    message_.Reset(system_, game_.world);
  }

  test::RunningGraphics library_;
  test::TestWorld game_{SmallGame()};
  ScreenState screen_;
  SystemState system_;
  InputState input_;
  FontHandleCache fonts_;
  IconImages icons_;
  GraphicCache graphics_;
  MessageWindow message_;
  ChoiceWindow choice_;
  // Built from the members above, so it must be declared after them: members are initialised in
  // the order of their declaration.
  const WindowContext context_{
      {game_.data, screen_, fonts_, icons_, graphics_}, system_, game_.world, input_, [](int) {}};
};

}  // namespace
}  // namespace kest

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kest::Stage stage;
  // An empty input has no option byte to read. A single byte gives an empty text, and whatever
  // follows the first 300 bytes of text is ignored.
  if (size > 0) stage.Run(data[0], {reinterpret_cast<const char*>(data + 1), std::min(size - 1, kest::kLongestText)});
  return 0;
}
