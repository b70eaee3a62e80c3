/*
 * Pins down the screen state that a save keeps: its defaults, its fades and its bytes in each
 * format from 95 on. Save and Load run the same Visit over a buffer, once writing and once
 * reading, so the layout can be checked from both ends, by peeking at fixed offsets and by loading
 * the bytes back. A field that is moved, resized or given to another format shows up here as a
 * wrong offset or size.
 */
#include "runtime/presentation/screen/screen_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "runtime/presentation/screen/screen_filters.h"
#include "support/runtime_doubles/scoped_process_state.h"

namespace kest {
namespace {

using Bytes = std::vector<std::byte>;

// With two rows of music and of background sounds before the spare ones.
Database SystemDatabase() {
  const DatabaseTypeData rows(2 + kSpareSoundRows);
  return *Database::From(DatabaseKind::kSystem, std::vector<DatabaseTypeDef>(3), {rows, rows, rows});
}

// Takes a copy because Visit, which also fills a state when loading, needs one that it may change.
// The result is empty when a field cannot be written.
std::optional<Bytes> Save(ScreenState screen, int format = kSaveFormat) {
  return WriteFields(format, [&](SaveBuffer& buffer) { Visit(buffer, screen, SystemDatabase()); });
}

// Success also requires that the bytes are used up, so input that is too long fails just as input
// that is too short does.
bool Load(const Bytes& bytes, ScreenState& screen, int format = kSaveFormat) {
  SaveBuffer buffer = SaveBuffer::Read(bytes, format);
  Visit(buffer, screen, SystemDatabase());
  return !buffer.Failed() && buffer.AtEnd();
}

// Copies the bytes out because fields may stand unaligned, such as the number at 133. The range
// check covers the first byte of the value, not the rest.
template <typename T>
T Peek(const Bytes& bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, &bytes.at(offset), sizeof value);
  return value;
}

TEST(ScreenState, DefaultsFollowTheGame) {
  test::ScopedProcessState process;
  // Beyond the range on purpose: the new state brings it down to 2, which goes with a speed factor
  // of 0.25.
  PlayerSettings().frameSkip = 7;
  const ScreenState large;
  EXPECT_EQ(std::pair(large.basicFontSize, large.rubyFontSize), std::pair(22, 10));
  EXPECT_EQ(large.pauseCursor, (Point{320, 137}));
  EXPECT_EQ(large.keyInput, (Point{150, 400}));
  EXPECT_EQ(std::pair(large.frameSkip, large.speedFactor), std::pair(2, 0.25F));
  EXPECT_EQ(ScreenState(229).choiceMargin.x, -999);

  SetGameProfile({.drawScale = 2, .chipSize = 16});
  const ScreenState small(230);
  EXPECT_EQ(std::pair(small.basicFontSize, small.rubyFontSize), std::pair(12, 5));
  EXPECT_EQ(small.choiceMargin, (Point{7, 7}));
}

TEST(ScreenState, ToneFadeTakesItsFramesAtEitherRate) {
  for (const int divisor : {1, 2}) {
    test::ScopedProcessState process({.frameDivisor = divisor});
    ScreenState screen;
    // The target 900 is held to 255. After 10 of 30 frames red is -255 x 10 / 30 = -85 and blue is
    // 85.
    screen.FadeTone({-255, 0, 900}, 30);
    // At divisor 2 there are half as many updates and each counts for two frames, so both rates
    // reach frames 10 and 30.
    for (int frame = divisor; frame <= 30; frame += divisor) {
      screen.UpdateTone();
      if (frame != 10) continue;
      EXPECT_EQ(screen.tone, (Rgb{-85, 0, 85}));
    }
    EXPECT_EQ(screen.tone, (Rgb{-255, 0, 255}));
    EXPECT_EQ(screen.toneRemaining, -1);

    // A fade of no frames still waits for the next update before the tone changes.
    screen.FadeTone({1, 2, 3}, 0);
    screen.UpdateTone();
    EXPECT_EQ(screen.tone, (Rgb{1, 2, 3}));
  }
}

TEST(ScreenFilters, FadeAndWrap) {
  // Stands in (0, 0) for a missing filter, so that the cases below compare plain pairs.
  const auto blur = [](FilterFade<int> fade) {
    const auto gauss = CurrentBlurFilter({.blur = fade});
    return gauss ? std::pair(gauss->pixelWidth, gauss->strength) : std::pair(0, 0);
  };
  EXPECT_EQ(blur({}), std::pair(0, 0));
  EXPECT_EQ(blur({8}), std::pair(8, 800));
  // The width stops at 16 while the strength of a settled filter keeps growing with the value.
  EXPECT_EQ(blur({20}), std::pair(16, 2000));
  // The fields are value, start, remaining and duration. With 1 of 10 frames left 20 has reached
  // 18, which is held to 16 during a fade and gives 1600.
  EXPECT_EQ(blur({20, 0, 1, 10}), std::pair(16, 1600));
  // Three of eight frames are left: 1 + 4 x 5 / 8 = 3.5, a strength of 350.
  EXPECT_EQ(blur({5, 1, 3, 8}), std::pair(8, 350));

  EXPECT_FALSE(CurrentHsbFilter({}));
  // An absolute hue wraps into a full turn from 0, so -30 is 330. A relative one wraps around zero
  // instead, as the -60 below shows.
  EXPECT_EQ(CurrentHsbFilter({.absoluteHue = true, .hsb = {{-30}}})->hue, 330);
  EXPECT_EQ(CurrentHsbFilter({.hsb = {{540}}})->hue, 180);
  // Three of four frames are done: the hue reaches 300, which wraps to -60, the saturation 100 -
  // 200 x 3 / 4 = -50, and the brightness 40 - 40 x 3 / 4 = 10.
  const auto fading = CurrentHsbFilter({.hsb = {{400, -100, 0}, {0, 100, 40}, 1, 4}});
  EXPECT_EQ(std::tuple(fading->hue, fading->saturation, fading->brightness), std::tuple(-60, -50, 10));
}

TEST(ScreenSave, FieldsStandAtTheirOffsets) {
  ScreenState screen;
  screen.playSeconds = 77;
  screen.bgm.row = 1;
  screen.bgs.row = 2;  // The first spare row.
  screen.SetFrameSkip(1);
  screen.choiceStartPosition = 4;
  screen.toneFrom.blue = -9;
  screen.Flash({1, 2, 3}, 12);
  screen.input.keyConfiguration = {{1, 3, 5}, {2, 4, 6}};
  screen.messagePrefix = "a";
  screen.messageSuffix = "b";
  screen.carried.systemStrings[2] = "c";
  screen.screenFilter.blur = {.value = 5, .from = 6, .remaining = 7, .duration = 8};
  const Bytes bytes = *Save(screen);

  // The spare row 2 is written as -3, not as its index. A blur's start and duration, at 483 and
  // 491, stand 48 bytes behind its value and remaining frames, at 435 and 443.
  for (const auto& [offset, value] : {std::pair(2, 77),
                                      {10, 1},
                                      {14, -3},
                                      {22, 1},
                                      {58, 4},
                                      {94, 22},
                                      {126, 255},
                                      {133, 16},
                                      {149, 120},
                                      {174, -1},
                                      {178, 20},
                                      {187, 5},
                                      {231, 1},
                                      {235, 2},
                                      {251, 6},
                                      {435, 5},
                                      {443, 7},
                                      {483, 6},
                                      {491, 8}}) {
    EXPECT_EQ(Peek<std::int32_t>(bytes, offset), value) << offset;
  }
  for (const auto& [offset, value] : {std::pair(78, -9), {88, 3}, {90, 12}, {141, 320}, {255, 2}}) {
    EXPECT_EQ(Peek<std::int16_t>(bytes, offset), value) << offset;
  }
  EXPECT_EQ(Peek<float>(bytes, 18), 0.5F);
  // The system string is stored between the prefix and the suffix of messages, hence the order a,
  // c, b.
  EXPECT_EQ((std::string{Peek<char>(bytes, 319), Peek<char>(bytes, 323), Peek<char>(bytes, 327)}), "acb");

  ScreenState loaded;
  ASSERT_TRUE(Load(bytes, loaded));
  // Saving the loaded state again must give the same bytes, which also covers fields not peeked at
  // above.
  EXPECT_EQ(Save(loaded), bytes);
  EXPECT_EQ(loaded.screenFilter.blur.duration, 8);
}

TEST(ScreenSave, EachFormatAddsItsFields) {
  // The bytes that each format adds, with empty texts and the default lists.
  const std::map<int, int> growth = {{97, -4},  {98, 8},   {100, 57},  {101, 24}, {102, 2}, {103, 6}, {104, 4},
                                     {106, 12}, {108, 30}, {109, 7},   {110, 1},  {119, 9}, {121, 4}, {122, 4},
                                     {124, 4},  {126, 4},  {128, 4},   {129, 8},  {130, 4}, {131, 4}, {132, 16},
                                     {134, 1},  {136, 1},  {137, 112}, {138, 50}};
  ScreenState saved;
  saved.frameCounter = 5;
  saved.seVolumePercent = 6;
  // The size at format 95, to which the growth is added up: 170 at 96, 166 at 97, which is
  // shorter, and 174 at 98.
  std::size_t size = 170;
  for (int format = 95; format <= kSaveFormat; ++format) {
    if (growth.contains(format)) size += growth.at(format);
    const Bytes bytes = *Save(saved, format);
    EXPECT_EQ(bytes.size(), size) << format;

    ScreenState live;
    // Values unlike the saved ones: a format that lacks the field must leave the live 1 alone and
    // not reset it.
    live.frameCounter = live.seVolumePercent = 1;
    ASSERT_TRUE(Load(bytes, live, format)) << format;
    EXPECT_EQ(live.frameCounter, format >= 104 ? 5 : 1);
    EXPECT_EQ(live.seVolumePercent, format >= 106 ? 6 : 1);
  }
}

TEST(ScreenSave, RefusesDamage) {
  const std::function<void(ScreenState&)> damages[] = {
      [](ScreenState& s) { s.speedFactor = 0; },
      [](ScreenState& s) { s.speedFactor = std::numeric_limits<float>::quiet_NaN(); },
      [](ScreenState& s) { s.toneRemaining = 5; },
      [](ScreenState& s) { s.flashRemaining = 5; },
      [](ScreenState& s) { s.mapFilter.hsb.remaining = 5; },
  };
  ScreenState spare;
  for (const auto& damage : damages) {
    ScreenState screen;
    damage(screen);
    EXPECT_FALSE(Load(*Save(screen), spare));
  }

  Bytes bytes = *Save(ScreenState());
  EXPECT_FALSE(Load({bytes.begin(), bytes.end() - 1}, spare));
  // The save is otherwise whole, so the refusal comes from this byte alone.
  bytes[bytes.size() - 29] = std::byte{4};  // The count of faces.
  EXPECT_FALSE(Load(bytes, spare));

  spare = ScreenState();
  // Too long to be written, so the save as a whole fails instead of cutting the name short.
  spare.bgm.fileName.assign(65535, 'x');
  EXPECT_FALSE(Save(spare));
}

}  // namespace
}  // namespace kest
