// A running game with just what text and its windows need.
#pragma once

#include <gtest/gtest.h>

#include <climits>

#include "media/graphics/draw_target.h"
#include "runtime/presentation/text/choice_window.h"
#include "runtime/presentation/text/compiler.h"
#include "runtime/presentation/text/message_window.h"
#include "support/drawing/drawing.h"
#include "support/game_builder/test_world.h"
#include "support/runtime_doubles/error_recorder.h"
#include "support/runtime_doubles/scoped_process_state.h"

namespace kest {

class TextStage : public testing::Test {
 protected:
  static constexpr std::uint32_t kWhite = 0xFFFFFF;  // Text colour 0.
  static constexpr std::uint32_t kRed = 0xFF0000;    // 1
  static constexpr std::uint32_t kGreen = 0x00FF00;  // 2 to 12
  static constexpr std::uint32_t kBlue = 0x0000FF;   // 13, the last.

  // The size goes to both the process state and the graphics. The font settings have to be in
  // place before the default fonts are chosen from them.
  explicit TextStage(varur::Size size = {320, 240}, varur::GraphicsApi api = varur::GraphicsApi::kSoftware)
      : process({.screenWidth = size.width, .screenHeight = size.height}), library(api, size) {
    SetMessageLanguage(Language::kJapanese);
    screen.basicFontSize = 20;
    screen.rubyFontSize = 8;
    basic.textQuality = TextQuality::kPlain;  // Antialiased letters are never quite opaque in software.
    fonts.ChooseDefaultFonts(basic, screen);
  }

  static test::GameBuilder GameWithColors() {
    test::GameBuilder built;
    built.AddMap({4, 4});
    test::Table& colors = built.system[system_type::kTextColors];
    // The -1 has to act as 0, since the tests look for exactly kRed. Green then fills the table up
    // to 13 rows, so that blue lands at index 13.
    colors.AddRow({255, -1, 0});
    while (colors.rows.size() < 13) colors.AddRow({0, 255, 0});
    colors.AddRow({0, 0, 255});
    return built;
  }

  static void WriteImage(const std::string& name, varur::Size size, const test::PixelFunction& color) {
    test::WritePng("Data/" + name, test::MakeImage(size, color));
  }

  static void WriteImage(const std::string& name, varur::Size size, std::uint32_t color) {
    WriteImage(name, size, [=](int, int) { return color; });
  }

  // Around the pixels of that colour; all zero when there are none.
  static varur::Rect Ink(const test::Picture& picture, std::uint32_t color) {
    // The right and bottom edges lie one past the ink: a single pixel at (3, 5) gives {3, 5, 4,
    // 6}. Rows are read downwards, so the bottom needs no maximum. With no match the start value
    // stays empty and is replaced by zeros.
    varur::Rect ink{INT_MAX, INT_MAX, 0, 0};
    for (int y = 0; y < picture.size.height; ++y) {
      for (int x = 0; x < picture.size.width; ++x) {
        if (picture.At(x, y) != color) continue;
        ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), y + 1};
      }
    }
    return ink.Empty() ? varur::Rect{} : ink;
  }

  // Scale times chip size stays 32, so scale 2 has chips of 16. The rest of the profile is kept.
  void SetDrawScale(int scale) {
    GameProfile profile = CurrentGameProfile();
    profile.drawScale = scale;
    profile.chipSize = 32 / scale;
    SetGameProfile(profile);
  }

  std::string Compile(std::string_view text) { return CompileTextControlCodes(text, {game.context}); }

  // Members are built in this order and destroyed in reverse. The process state and graphics
  // therefore outlive the caches, and the context comes after what it is made from.
  test::ScopedProcessState process;
  test::ErrorRecorder errors;
  test::RunningGraphics library;
  test::TestWorld game{GameWithColors()};
  BasicData& basic = game.data.basic;
  ScreenState screen;
  FontHandleCache fonts;
  IconImages icons;
  GraphicCache graphics;
  const TextContext context{game.data, screen, fonts, icons, graphics};
};

// Plays the message and choice commands of the main event, and the player.
class WindowStage : public TextStage {
 protected:
  static constexpr int kResultSlot = 3;

  explicit WindowStage(varur::GraphicsApi api = varur::GraphicsApi::kSoftware) : TextStage({640, 480}, api) {}

  // The image has to be written first, because both cursors are loaded again here, whichever of
  // the images was changed.
  void UseImage(WindowImage image, std::string file, int frames) {
    Database& database = game.data.databases.system;
    database.SetString(system_type::kWindowImages, static_cast<int>(image), 0, std::move(file));
    database.SetInt(system_type::kWindowImages, static_cast<int>(image), 1, frames);
    message.LoadMessageWaitCursor(database);
    choice.LoadChoiceCursorImage(database);
  }

  // The text is only queued; the window takes it up in the next Step and finds the event to
  // release through the waiter.
  void Say(std::string_view text) {
    event.waitsForWindow = true;
    system.messageWaiter = event.owner;
    system.pendingMessage = Compile(text);
  }

  void Ask(std::initializer_list<std::string_view> choices) {
    event.waitsForWindow = true;
    system.choiceWaiter = event.owner;
    system.choiceResultSlot = kResultSlot;
    system.choiceCount = static_cast<int>(choices.size());
    // Each choice ends with a line break, so empty ones still take a line and agree with
    // choiceCount. The text is appended, so an earlier choice must have been taken up already.
    for (const std::string_view text : choices) system.pendingChoice += Compile(text) + '\n';
  }

  // Whatever `input` holds lasts for the first of the frames.
  void Step(int frames = 1) {
    // Choices are drawn after the message and so lie on top of it. Clearing the input ends a press
    // after one frame, which keeps it from acting twice.
    for (; frames > 0; --frames) {
      choice.Update(windows);
      message.Update(windows);
      varur::ClearDrawTarget();
      message.Draw(context);
      choice.Draw(context);
      input = {};
    }
  }

  // Other buttons set beforehand stay pressed for the same frame, which lets a test press two at
  // once.
  void Press(Button& button) {
    button.pressed = true;
    Step();
  }

  void Press(KeypadDirection direction) {
    input.fourWay.repeated = direction;
    Step();
  }

  InterpreterFrame& event = game.world.mainFrame;
  SystemState system;
  InputState input;
  std::vector<int> sounds;
  MessageWindow message;
  ChoiceWindow choice;
  const WindowContext windows{context, system, game.world, input, [this](int row) { sounds.push_back(row); }};
};

}  // namespace kest
