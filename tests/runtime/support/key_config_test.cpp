/*
 * Checks the key configuration and the queries a game makes for key codes. Keyboard codes are 100
 * plus the scan code and pad codes start at 301; the configuration keeps the first as they are but
 * the second as bit masks, so a pad code has to be worked out again when it is read. The queries
 * take the same codes, with 0 for any key, and keep their memory in a variable of the caller.
 */
#include "runtime/support/key_config.h"

#include <gtest/gtest.h>

#include "runtime/support/key_queries.h"
#include "support/runtime_doubles/error_recorder.h"
#include "support/runtime_doubles/scoped_process_state.h"

namespace kest {
namespace {

using enum GameButton;
using enum InputDevice;
namespace key = varur::key;

TEST(KeyConfig, TakingAnotherButtonsKeySwapsThem) {
  KeyConfiguration keys;
  // Decide starts with 144 and cancel with 145, so cancel is given 144 in exchange. On the pad,
  // sub takes 0x10 from decide, which gets 0x40.
  AssignButtonKey(keys, kDecide, kKeyboard, 145);
  AssignButtonKey(keys, kSub, kPad, 301);
  EXPECT_EQ(keys, (KeyConfiguration{{145, 144, 146}, {0x40, 0x20, 0x10}}));
  EXPECT_EQ(GetButtonKeyName(keys, kDecide, kKeyboard), "X");
}

TEST(KeyConfig, PadCodesReadBackOnlyUpToButtonFifteen) {
  // From 301, which is 0x10, up to 316 each code doubles the mask. 318 and 319 share the masks of
  // 307 and 310 and so read back as those.
  const std::tuple<int, int, int, const char*> cases[] = {{315, 0x40000, 315, "Button 15"},
                                                          {316, 0x80000, 0, ""},
                                                          {318, 0x400, 307, "Button 7"},
                                                          {319, 0x2000, 310, "Button 10"},
                                                          {320, 0x400000, 0, ""}};
  for (const auto& [code, mask, readBack, name] : cases) {
    KeyConfiguration keys;
    AssignButtonKey(keys, kSub, kPad, code);
    EXPECT_EQ(keys.padMasks[2], mask) << code;
    EXPECT_EQ(GetButtonKey(keys, kSub, kPad), readBack) << code;
    EXPECT_EQ(GetButtonKeyName(keys, kSub, kPad), name) << code;
  }
}

TEST(KeyConfig, CodesOutOfRangeChangeNothingAndShowInTestPlayOnly) {
  for (const bool testPlay : {false, true}) {
    const test::ScopedProcessState state({.testPlayMode = testPlay});
    test::ErrorRecorder errors;
    KeyConfiguration keys;
    // Just outside the ranges: 100 to 355 covers the 256 scan codes, and pad codes run from 301 to
    // 320. With the unknown button below, five calls are refused, yet only four windows are
    // expected.
    for (const int code : {99, 356}) AssignButtonKey(keys, kDecide, kKeyboard, code);
    for (const int code : {300, 321}) AssignButtonKey(keys, kDecide, kPad, code);
    AssignButtonKey(keys, GameButton{3}, kKeyboard, 144);
    EXPECT_EQ(keys, KeyConfiguration());
    EXPECT_EQ(errors.windows.size(), testPlay ? 4u : 0u);
    EXPECT_EQ(errors.Text().contains("Set key(Pad)"), testPlay);
  }
}

TEST(KeyConfig, NamesKeys) {
  const std::pair<int, const char*> cases[] = {{0x03, "2"},  {0x0B, "0"}, {0x1D, "Left Ctrl"},
                                               {0x7D, "\\"}, {0xC8, "↑"}, {0x54, "???"}};
  for (const auto& [scanCode, name] : cases) EXPECT_EQ(GetKeyName(scanCode), name);
}

TEST(KeyQueries, AnyKeySkipsReservedKeysAndOptionallyOldOnes) {
  InputState input;
  int last = 0;
  // All four are held but passed over when any key will do. Asked for by its code, 128, Return
  // still answers.
  for (const int scanCode : {key::kEscape, key::kReturn, key::kSpace, key::kUp}) input.keys.set(scanCode);
  EXPECT_EQ(QueryKeyboardCode(input, {}, last, 0), 0);
  EXPECT_EQ(QueryKeyboardCode(input, {}, last, 128), 128);

  input.keys.set(key::kA).set(key::kZ);
  // Makes A the old key. A plain query still finds it first, but one that remembers goes on to Z
  // and notes its scan code in last.
  input.previousKeys.set(key::kA);
  EXPECT_EQ(QueryKeyboardCode(input, {}, last, 0), 130);
  EXPECT_EQ(QueryKeyboardCode(input, {.remember = true}, last, 0), 144);
  EXPECT_EQ(last, key::kZ);
  EXPECT_EQ(QueryKeyboardCode(input, {.once = true}, last, 0), 0);
  EXPECT_EQ(last, 0);
}

TEST(KeyQueries, ARememberedPadButtonAnswersOncePerPress) {
  InputState input;
  int last = 0;
  // 0x60 holds buttons 302 and 303. Once 302 has answered it stays silent while held, but 303 can
  // still answer for itself. The frame with no bits forgets that, so 303 answers again. 316 never
  // answers, even with its bit set.
  const std::tuple<unsigned, int, int> frames[] = {{0x60, 0, 302},    {0x60, 0, 0},   {0x60, 302, 0},
                                                   {0x60, 303, 303},  {0x00, 303, 0}, {0x40, 303, 303},
                                                   {0x80040, 316, 0}, {0x40, 0, 303}};
  for (const auto& [bits, code, answer] : frames) {
    input.pad.bits = bits;
    EXPECT_EQ(QueryPadCode(input, {.remember = true}, last, code), answer) << bits << " " << code;
  }
  EXPECT_EQ(QueryPadCode(input, {}, last, 0), 303);
}

}  // namespace
}  // namespace kest
