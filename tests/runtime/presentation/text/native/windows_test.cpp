/*
 * Plays messages and choices frame by frame and checks when their windows open, what they draw,
 * which input they take and when the waiting event may go on. Say and Ask queue the text and make
 * the event wait; Step then updates and draws both windows, and Press does the same for one frame
 * with a button held. Messages reads the result from the drawn pixels, and Choices adds the number
 * that the event receives and the sounds played. Windows keep their state between frames, so the
 * number of steps before each check matters.
 */
#include "../text_stage.h"

namespace kest {
namespace {

using varur::Rect;

class Messages : public WindowStage {
 protected:
  Rect Shown(std::uint32_t color = kWhite) { return Ink(test::ReadDrawTarget(), color); }
};

TEST_F(Messages, AppearAfterTheirDelayAndCloseOnlyWhenAllShown) {
  system.messageWaitAtCommand = 2;
  Say("ABCDEFGHIJ");
  Step(2);
  EXPECT_TRUE(system.windowShown && system.messageOpen);
  screen.messageWindow.x = 100;
  Step();
  EXPECT_EQ(Shown(), Rect{});

  Press(input.decide);
  // Deciding during the reveal does not close the window. Four letters reach from 101 to 139, and
  // the window has followed the x set after it opened.
  EXPECT_EQ(Shown(), (Rect{101, 305, 139, 323}));
  Step(2);
  Press(input.mouse.left);
  EXPECT_TRUE(system.messageAllShown && event.waitsForWindow);
  // The same click left the event waiting before this was set to 1.
  screen.windowMouse = 1;
  Press(input.mouse.left);
  EXPECT_FALSE(event.waitsForWindow || system.windowShown);
  EXPECT_EQ(Shown(), Rect{});
}

TEST_F(Messages, WaitForAKeyInTheMiddleAndCanCloseThemselves) {
  Say("A\\!B\\^");
  Step(10);
  // The text starts at x = 16, so only A is out after ten frames, held back by the wait; B then
  // ends at 35.
  EXPECT_EQ(Shown(), (Rect{17, 305, 25, 323}));
  Press(input.cancel);
  EXPECT_EQ(Shown().right, 35);
  EXPECT_TRUE(event.waitsForWindow);
  Step();
  EXPECT_FALSE(event.waitsForWindow);
}

TEST_F(Messages, NeverHoldTheirEventForEver) {
  Say("\r");
  Step();
  EXPECT_FALSE(event.waitsForWindow || system.windowShown);

  // Even a speed of 0 has to finish the text, or the event could wait without end.
  screen.messageSpeed = 0;
  Say("A");
  Step(33);
  EXPECT_TRUE(system.messageAllShown);
  system.messageCloseRequest = true;
  Step();
  EXPECT_FALSE(event.waitsForWindow);

  Say("The event is gone by the time that this closes.");
  // No map event of this world is 7, so Reset has to drop the text without finding the one that
  // waits.
  system.messageWaiter = FrameOwner{FrameOwner::Kind::kMapEvent, 7, 7};
  message.Reset(system, game.world);
  EXPECT_TRUE(system.pendingMessage.empty());
}

TEST_F(Messages, AnimateTheirCursor) {
  // Two frames of 10 x 6 lie one above the other, so the colour tells which frame is drawn.
  WriteImage("wait.png", {10, 12}, [](int, int y) { return y < 6 ? kRed : kGreen; });
  UseImage(WindowImage::kWaitCursor, "wait.png", 2);
  Say("A");
  Step();
  EXPECT_EQ(Shown(kRed), Rect{});
  Step(3);
  EXPECT_EQ(Shown(kRed), (Rect{315, 454, 325, 460}));

  screen.messageWindow.y = 300;
  screen.pauseCursor = {100, 500};
  Step();
  EXPECT_EQ(Shown(kGreen), (Rect{95, 464, 105, 470}));

  SetDrawScale(2);
  screen.messageWindow.y = -1;
  Step(5);
  // The x of 100 and the size of 10 x 6 are game pixels: doubled, the cursor is 20 x 12 around x =
  // 200.
  EXPECT_EQ(Shown(kRed), (Rect{190, 454, 210, 466}));
}

class Choices : public Messages {
 protected:
  static constexpr int kDecideSound = 1, kSelectSound = 2, kCancelSound = 3;
  static constexpr int kFramesToOpen = 6;

  // Each sound gets its own row, so the recorded rows tell which sounds were played and in what
  // order.
  Choices() {
    screen.choiceSeDecide = kDecideSound;
    screen.choiceSeSelect = kSelectSound;
    screen.choiceSeCancel = kCancelSound;
  }

  void Offer(std::initializer_list<std::string_view> choices = {"A", "BBBB", "C"}) {
    sounds.clear();
    Ask(choices);
    Step(kFramesToOpen);
  }

  // The slot keeps the result of an earlier choice, so it counts only once the event no longer
  // waits.
  std::optional<int> Result() const {
    return event.waitsForWindow ? std::nullopt : std::optional(event.locals[kResultSlot]);
  }
};

TEST_F(Choices, TheCursorWrapsAndSkipsEmptyOnes) {
  using enum KeypadDirection;
  // A start position beyond the last choice falls back to 0, on screen as well.
  screen.choiceStartPosition = 9;
  Offer({"A", "", "C", "\\c[1]"});
  EXPECT_EQ(system.choiceSelection, 0);
  EXPECT_EQ(screen.choiceStartPosition, 0);
  // Choices 1 and 3 hold no letter, so down goes from 0 to 2 and then round to 0. Left changes
  // nothing and plays no sound.
  for (const auto& [direction, selection] : {std::pair(kDown, 2), {kDown, 0}, {kUp, 2}, {kLeft, 2}}) {
    Press(direction);
    EXPECT_EQ(system.choiceSelection, selection);
  }
  Press(input.decide);
  // The result is the selected index plus 2.
  EXPECT_EQ(Result(), 4);
  EXPECT_EQ(sounds, (std::vector{kSelectSound, kSelectSound, kSelectSound, kDecideSound}));
  Step();
  EXPECT_EQ(system.choiceSelection, -1);
}

TEST_F(Choices, OtherExitsWorkOnlyWhereAllowed) {
  const std::pair<Button*, int> exits[] = {{&input.cancel, 3}, {&input.left, 100}, {&input.right, 101}};
  for (const auto& [button, result] : exits) {
    system.choiceCancelResult = -1;
    system.choiceOptions = 0;
    Offer();
    Press(*button);
    EXPECT_EQ(Result(), std::nullopt);
    // A cancel result of 1 gives 1 + 2 = 3; the first press, with -1 and no options, had to be
    // ignored.
    system.choiceCancelResult = 1;
    system.choiceOptions = kChoiceEndsOnLeft | kChoiceEndsOnRight;
    Press(*button);
    EXPECT_EQ(Result(), result);
    EXPECT_EQ(sounds, std::vector{kCancelSound});
  }
  // Without the option, a request to end takes the selected choice, 0 + 2; with it, the event gets
  // 102.
  for (const auto& [options, result] : {std::pair<int, int>(0, 2), {kChoiceEndsOnRequest, 102}}) {
    system.choiceOptions = options;
    Offer();
    system.choiceEndRequest = true;
    Step();
    EXPECT_EQ(Result(), result);
  }

  Offer();
  // With both buttons in one frame, deciding wins, yet both sounds are played.
  input.cancel.pressed = true;
  Press(input.decide);
  EXPECT_EQ(Result(), 2);
  EXPECT_EQ(sounds, (std::vector{kDecideSound, kCancelSound}));

  // With nothing to select, the choice ends by itself with the cancel result.
  Offer({"", ""});
  EXPECT_EQ(Result(), 3);
}

// The three lines are 40 x 72 around (320, 170), below a margin of 14.
TEST_F(Choices, TheMouseSelectsStrictlyInsideALine) {
  screen.windowMouse = 1;
  Offer();
  for (const auto& [position, selection] : {std::pair(Point{296, 180}, 0), {{297, 180}, 1}, {{343, 222}, 2}, {{}, 2}}) {
    input.mouse.position = position;
    Step();
    EXPECT_EQ(system.choiceSelection, selection) << position.x;
  }
  Press(input.mouse.right);
  Press(input.mouse.left);
  EXPECT_EQ(Result(), 4);
}

TEST_F(Choices, AreFramedByTheSkinWithTheCursorOnTheSelection) {
  WriteImage("skin.png", {12, 12}, [](int x, int y) { return x / 4 == 1 && y / 4 == 1 ? kGreen : kRed; });
  WriteImage("cursor.png", {6, 6}, kBlue);
  UseImage(WindowImage::kChoiceSkin, "skin.png", 1);
  UseImage(WindowImage::kChoiceCursor, "cursor.png", 1);
  screen.choiceCursorBlend = -1;  // Opaque.
  Offer();
  // After six frames the skin has a quarter of its strength, 255 / 4, and the cursor is not drawn
  // yet.
  EXPECT_NEAR(test::ReadDrawTarget().At(286, 134) >> 16, 64, 1);
  EXPECT_EQ(Shown(kBlue), Rect{});

  Step(2);
  Press(KeypadDirection::kDown);
  EXPECT_EQ(Shown(kRed), (Rect{286, 134, 354, 234}));
  // The border cells of the skin keep their 4 pixels, and the middle is stretched to fill the
  // rest: 286 + 4 = 290.
  EXPECT_EQ(Shown(kGreen), (Rect{290, 138, 350, 230}));
  EXPECT_EQ(Shown(kBlue), (Rect{296, 171, 344, 197}));
  EXPECT_EQ(Shown(), (Rect{301, 149, 339, 219}));

  Press(input.decide);
  screen.choiceWindowShown = 0;
  Offer();
  EXPECT_EQ(test::ReadDrawTarget().At(286, 134), 0u);
  EXPECT_EQ(Shown(kBlue).top, 145);

  UseImage(WindowImage::kChoiceCursor, "cursor.png", 3);
  Step(20);
  EXPECT_EQ(errors.windows.size(), 1u);
}

TEST_F(Choices, AShownSettingAboveOneKeepsTheLastChoiceOfSkin) {
  WriteImage("skin.png", {12, 12}, kRed);
  UseImage(WindowImage::kChoiceSkin, "skin.png", 1);
  for (const int shown : {0, 1}) {
    screen.choiceWindowShown = shown;
    Offer();
    Press(input.decide);
    screen.choiceWindowShown = 2;
    Offer();
    EXPECT_EQ(test::ReadDrawTarget().At(286, 134) != 0, shown == 1) << shown;
    Press(input.decide);
  }
}

TEST_F(Choices, TheCursorAnimationCarriesOnThroughAReload) {
  WriteImage("cursor.png", {6, 12}, [](int, int y) { return y < 6 ? kBlue : kGreen; });
  UseImage(WindowImage::kChoiceCursor, "cursor.png", 2);
  screen.choiceWindowShown = 0;
  screen.choiceCursorBlend = -1;  // Opaque.
  // Six updates: the second frame of the cursor.
  Offer();
  // Without the skin the cursor is already drawn at the end of Offer.
  ASSERT_NE(Shown(kGreen), Rect{});
  UseImage(WindowImage::kChoiceCursor, "cursor.png", 2);
  Step();
  EXPECT_NE(Shown(kGreen), Rect{});
  EXPECT_EQ(Shown(kBlue), Rect{});
}

TEST_F(Choices, OldGamesHaveFixedMarginsForEachTileSize) {
  const TextLine line{.width = 40, .height = 20};
  screen.choiceWindow = {133, 100};  // With its padding, the window is 66 x 46 at (100, 100).
  // The columns are chip size, version, skin and cursor. The two rows for 40 differ only in
  // version: the skin ends at 154 for 229 and at 148 for 227.
  const std::tuple<int, int, Rect, Rect> cases[] = {{16, 229, {99, 100, 158, 136}, {106, 107, 151, 129}},
                                                    {32, 229, {100, 100, 169, 148}, {110, 112, 157, 135}},
                                                    {40, 229, {100, 100, 179, 154}, {116, 116, 163, 139}},
                                                    {40, 227, {100, 100, 179, 148}, {116, 116, 163, 139}},
                                                    {48, 229, {100, 100, 182, 158}, {115, 119, 168, 142}}};
  for (const auto& [chipSize, version, skin, cursor] : cases) {
    SetGameProfile({.chipSize = chipSize});
    const ChoiceLayout layout({&line, 1}, screen, version);
    EXPECT_EQ(layout.Skin(screen), skin) << chipSize;
    EXPECT_EQ(layout.Cursor(line, screen), cursor) << chipSize;
  }
}

TEST_F(Choices, WaitForTheirMessageAndCloseWithIt) {
  for (const std::string_view question : {"Which of these will it be?", ""}) {
    Say(question);
    Ask({"A", "B"});
    system.choiceWithMessage = true;
    Step(3);
    Press(input.decide);
    // The choice is not open yet, so the decision just pressed must not count for it.
    EXPECT_EQ(system.choiceSelection, -1);
    Step(10);
    Press(input.cancel);
    EXPECT_EQ(Result(), std::nullopt);
    EXPECT_EQ(system.messageOpen, !question.empty());

    Press(input.decide);
    EXPECT_EQ(Result(), 2);
    EXPECT_EQ(Shown(), Rect{});
    Step();
  }
}

}  // namespace
}  // namespace kest
