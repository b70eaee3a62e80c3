/*
 * Saves picture lists to bytes and loads them again, in the current format and in older ones. Save
 * and Load wrap the field buffer: the same buffer call on the list writes or reads, and Load then
 * rebuilds images from their files. Some tests compare drawings or values after a round trip.
 * Others look at or damage bytes at offsets worked out from the layout, so a change in the order
 * or size of the fields breaks them on purpose.
 */
#include <cstdint>
#include <cstring>

#include "picture_fixture.h"

namespace kest {
namespace {

using Bytes = std::vector<std::byte>;

class PictureSaving : public PictureFixture {
 protected:
  // Gives nothing when a value does not fit its field. An older format number writes only what
  // that format held.
  std::optional<Bytes> Save(int format = kSaveFormat) {
    return WriteFields(format, [&](SaveBuffer& buffer) { buffer(pictures); });
  }

  bool Load(Bytes bytes, int format = kSaveFormat) {
    SaveBuffer buffer = SaveBuffer::Read(std::move(bytes), format);
    buffer(pictures);
    // A refused list ends here, before the image cache is emptied or anything is restored.
    if (buffer.Failed()) return false;
    images.Clear();
    pictures.RestoreAfterLoad(context);
    // Bytes left over count as a failure too, so a reader that stops early is noticed.
    return buffer.AtEnd();
  }

  // Where the numbers of the first record begin, if it shows "grey.png".
  static constexpr std::size_t kAfterName = 2 + 10 + 2 + 9;

  static std::vector<int> IntsAt(const Bytes& bytes, std::size_t offset, std::size_t count) {
    std::vector<int> values(count);
    // Taking the last byte with at() throws if the range runs past the end. The copy is by memcpy
    // because the offsets need not be aligned for int.
    std::memcpy(values.data(), &bytes.at(offset + count * 4 - 1) + 1 - count * 4, count * 4);
    return values;
  }
};

TEST_F(PictureSaving, ALoadedListDrawsTheSameFrames) {
  screen.pictureNearestDefault = true;
  Show(-3, {.name = "quarters.png",
            .divisions = {2, 2},
            .position = {30, 30},
            .anchor = Anchor::kCenter,
            .look = {2, 200, PictureBlend::kAdd, 400, 300, 300, ColorWord(80, 120, 100)}});
  Show(1, {.kind = Kind::kFourCorner,
           .name = "<CUT/X2-14/Y0-12>quarters.png",
           .corners = {{{100, 10}, {150, 20}, {90, 60}, {170, 70}}},
           .mapRelative = true,
           .look = {.opacity = 255}});
  Show(2, Shape("<TRI-UP>FRAME", {200, 10}, {50, 50}));
  Show(3, {.kind = Kind::kFigure,
           .name = "quarters.png",
           .divisions = {200, 60},
           .position = {10, 100},
           .tiledFrame = true,
           .look = {.opacity = 255}});
  Show(4, Text("Saved", {10, 200}));
  for (const PictureEffect& effect : std::initializer_list<PictureEffect>{{Code::kTone, -50, 30, 0, 20},
                                                                          {Code::kShift, 9, 20, 0, 20},
                                                                          {Code::kZoomAboutPoint, 5, 9, 130, 20},
                                                                          {Code::kColorSaw, 0, -90, 40, 7},
                                                                          {Code::kBreathe, 30, 60, 1, 5},
                                                                          {Code::kPatternsSwing, 1, 4, 0, 2},
                                                                          {Code::kPivotOffset, 3, 6, 0, 20},
                                                                          {Code::kZoomFactor, 120, 80, 0, 20},
                                                                          {Code::kExtraAngle, 200, 0, 0, 20},
                                                                          {Code::kExtraOpacity, -90, 0, 0, 20},
                                                                          {Code::kTurnHue, 60}}) {
    // The range covers -3 to 3, so the image, the four-cornered picture and both figures get these
    // effects, and the text, number 4, does not.
    pictures.ApplyEffect(context, {-3, 3}, effect);
  }
  Step(5);
  // Most effects last 20 frames and are under way after 5. The list then runs 4 frames further for
  // the expected drawing, and the loaded list runs the same 4, so progress has to survive as well
  // as the values.
  const Bytes saved = Save().value();
  Step(4);
  const test::Picture expected = Render();

  pictures.Clear();
  ASSERT_TRUE(Load(saved));
  // Saving again before any step must give the same bytes, which also covers state that the
  // drawing does not show.
  EXPECT_EQ(Save(), saved);
  Step(4);
  EXPECT_EQ(test::CountDifferentPixels(Render(), expected), 0);
  test::KeepDrawTarget("picture_loaded");
  EXPECT_EQ(errors.Text(), "");
}

TEST_F(PictureSaving, KeepsTheOrderOfItsFields) {
  // These two numbers turn up in the second row of the later expected list. Most values in this
  // test differ from one another, so that swapped fields are noticed.
  context.lastCommand = {.mapEvent = 71, .line = 73};
  Show(1, {.name = "<CUT/X1-3/Y4-9>grey.png",
           .divisions = {5, 2},
           .position = {11, 12},
           .look = {3, 14, PictureBlend::kSubtract, 15, 16, 17, ColorWord(120, 100, 0), 18}});
  for (const PictureEffect& effect : std::initializer_list<PictureEffect>{{Code::kTone, 2, 4, 6, 21},
                                                                          {Code::kShift, 22, 23, 0, 24},
                                                                          {Code::kZoomAboutPoint, 25, 26, 27, 28},
                                                                          {Code::kColorSaw, -200, -200, 0, 31},
                                                                          {Code::kBreathe, 32, 33, 34, 35},
                                                                          {Code::kPatternsLoop, 1, 4, 0, 36},
                                                                          {Code::kPivotOffset, 41, 42, 0, 43},
                                                                          {Code::kZoomFactor, 44, 45, 0, 46},
                                                                          {Code::kExtraAngle, 47, 0, 0, 48},
                                                                          {Code::kExtraOpacity, 49, 0, 0, 50},
                                                                          {Code::kLevels, 61, 62, 63, 64},
                                                                          {Code::kThroughMask}}) {
    Effect(1, effect);
  }
  // One update is enough to tell time left from time in total: the shift of 24 frames is saved as
  // 23, 24.
  Step();
  const Bytes bytes = Save().value();

  // A red of 120 % is saved as an offset of 20 x 2.55 = 51. The tone effect halves its strengths
  // around 100, so 2, 4 and 6 become 101, 102 and 103.
  const std::vector<int> before = {11,
                                   12,
                                   5,
                                   2,
                                   3,
                                   14,
                                   2,
                                   17,
                                   18,
                                   15,
                                   16,
                                   17,
                                   51,
                                   0,
                                   -254,  // blue at 0 %: -100 x 2.55 falls just short of -255
                                   51,
                                   0,
                                   -254,  //
                                   ColorWord(101, 102, 103),
                                   kNeutralColor,
                                   20,
                                   21,  //
                                   22,
                                   23,
                                   0,
                                   0,
                                   23,
                                   24,  //
                                   25,
                                   25,
                                   26,
                                   26,
                                   27,
                                   28,
                                   27,
                                   100};
  // The last five numbers are the cut: a 1, then left 1 and width 3 - 1 = 2, then top 4 and height
  // 9 - 4 = 5, from X1-3 and Y4-9 in the name.
  const std::vector<int> after = {100, 31, 1,  1,  32, 33, 69, 35,  34,  1,   4,  35, 36, 1, 1,       //
                                  71,  -1, 73, -1, -1, -1, -1, -1,  1,                                //
                                  41,  0,  42, 0,  43, 42, 44, 100, 45,  100, 46, 45, 47, 0, 48, 47,  //
                                  0,   49, 0,  50, 49, -1, -1, 0,   100, 100,                         //
                                  1,   5,  5,  61, 62, 63, 64, 1,   -1,  1,   1,  2,  4,  5};
  // Three single bytes and the eight corner numbers lie between the two lists.
  const std::size_t afterCorners = kAfterName + before.size() * 4 + 3 + 8 * 4;
  EXPECT_EQ(IntsAt(bytes, kAfterName, before.size()), before);
  EXPECT_EQ(IntsAt(bytes, afterCorners, after.size()), after);
  // Nothing may follow the last number, so a field added at the end fails here.
  EXPECT_EQ(bytes.size(), afterCorners + after.size() * 4);
}

TEST_F(PictureSaving, ReadsEachOlderFormat) {
  // The bytes that each format added.
  const std::pair<int, std::size_t> growth[] = {{104, 0},  {105, 72}, {107, 1},  {114, 34}, {115, 40}, {116, 20},
                                                {117, 24}, {118, 12}, {129, 84}, {135, 20}, {137, 32}};
  Show(1, Image("grey.png", {20, 30}));
  const test::Picture expected = Render();
  // The oldest size here is 23 + 72 = 95 bytes. With all the growth listed, 339 bytes, a record
  // without filters comes to 434.
  std::size_t size = kAfterName + 18 * 4;
  for (const auto& [format, added] : growth) {
    // The format just before must still have the old size, which shows that the bytes came with
    // this format and not between two listed ones.
    EXPECT_EQ(Save(format - 1)->size(), size) << format;
    EXPECT_EQ(Save(format)->size(), size += added) << format;
    // A plain image has to look the same from each format. The loaded list is also what the next
    // round saves.
    EXPECT_TRUE(Load(*Save(format), format) && Render() == expected) << format;
  }
}

TEST_F(PictureSaving, AMoveUnderWayResumesFromTheValuesOfAFreshRecord) {
  // Without a save, this move would stand at (50, 30) after five frames. The start position is not
  // among the saved values, so the loaded one starts from (0, 0) and stands at (45, 25).
  Show(1, Image("grey.png", {10, 10}));
  Move(1, {Point{90, 50},
           false,
           {.opacity = 200, .zoomX = 50, .zoomY = 50, .color = ColorWord(0, 100, 100), .frames = 10}});
  Step(5);
  ASSERT_TRUE(Load(*Save()));
  ASSERT_EQ(At(1).motion.time.left, 5);
  ASSERT_EQ(At(1).motion.time.total, 10);
  // Half way from position (0, 0), opacity 0 and zoom 100 to the saved targets; the colour from its saved start. Red at
  // 0 % is -100 x 2.55 = -254.99..., which is -254, and half way is -254 + 254 x 5 / 10.
  EXPECT_EQ(Position(1), (Point{45, 25}));
  EXPECT_EQ(Get(1, Property::kOpacity), 100);
  EXPECT_EQ(Get(1, Property::kZoom), 75);
  EXPECT_EQ(At(1).motion.color.At(At(1).motion.time).red, -127);
}

TEST_F(PictureSaving, ARecordNeverShownSavesNoScreenshotKind) {
  // A record ends with the mask mode, the screenshot kind and the five numbers of the cut.
  const auto screenshotKind = [&] {
    const Bytes bytes = Save().value();
    return IntsAt(bytes, bytes.size() - 6 * 4, 1).front();
  };
  // The delay leaves a record that is waiting for its first show.
  Show(1, Image("grey.png"), 100);
  EXPECT_EQ(screenshotKind(), 0);
  // Once shown, an ordinary image has the kind -1, which differs from the 0 of an untouched
  // record.
  Show(1, Image("grey.png"));
  EXPECT_EQ(screenshotKind(), -1);
}

TEST_F(PictureSaving, DropsWhatCannotComeBack) {
  Show(1, Image("<SCREENSHOT>"));
  // Picture 2 has only a delayed show waiting, so there is nothing of it to bring back.
  Show(2, Image("grey.png"), 100);
  Show(3, Image("grey.png"));
  Erase(3);
  Show(4, Image("quarters.png"));
  Move(4, {Point{9, 9}}, 100);
  // Load empties the image cache, so the picture needs its file again and does not find it.
  std::filesystem::remove("Data/quarters.png");
  ASSERT_TRUE(Load(*Save()));
  EXPECT_EQ(Numbers(), std::vector{4});
  // Picture 4 stays in the list, but blank and without its delayed move, and the failed image is
  // reported once.
  EXPECT_TRUE(At(4).blank && At(4).delayedCommands.empty());
  EXPECT_EQ(errors.windows.size(), 1u);
}

TEST_F(PictureSaving, ADamagedListIsRefusedAndChangesNothing) {
  pictures.Show(context, {1, 2}, Image("grey.png"));
  const Bytes good = Save().value();
  // Both records show the same image and so have the same size, after the 2 bytes of the count.
  const std::size_t recordSize = (good.size() - 2) / 2;
  pictures.Clear();
  // This picture stands in the list that the damaged bytes are read into, and must still be alone
  // there at the end.
  Show(9, Image("grey.png"));

  // Each shorter piece, down to no bytes at all, must be refused.
  for (std::size_t size = 0; size < good.size(); ++size)
    EXPECT_FALSE(Load({good.begin(), good.begin() + size})) << size;
  // Numbers are stored low byte first. Byte 8 after the name is the low byte of the columns, and
  // byte 14 the third of the rows, which turns 1 into 65537. The second record starts with its
  // number, so a 1 there repeats the first. The last offset is the top byte of the filter count,
  // just before the seven numbers that end the record.
  const std::pair<std::size_t, int> damage[] = {{1, 0x80},                            // a negative count
                                                {kAfterName + 8, 0},                  // no divisions
                                                {kAfterName + 14, 1},                 // too many
                                                {2 + recordSize, 1},                  // the same number twice
                                                {2 + recordSize - 7 * 4 - 1, 0x7F}};  // a huge list of filters
  for (const auto& [offset, value] : damage) {
    Bytes bytes = good;
    bytes[offset] = static_cast<std::byte>(value);
    EXPECT_FALSE(Load(bytes)) << offset;
  }
  EXPECT_EQ(Numbers(), std::vector{9});
}

TEST_F(PictureSaving, WhatDoesNotFitFailsTheSave) {
  Show(1, Text("A", {}));
  // With its one extra byte, a text of 32766 letters takes 32767, the most that a signed 16-bit
  // length holds. One letter more no longer fits.
  At(1).text->SetText(std::string(32766, 'A'));
  EXPECT_TRUE(Save());
  At(1).text->SetText(std::string(32767, 'A'));
  EXPECT_FALSE(Save());
}

TEST_F(PictureSaving, ASaveHoldsAListLongerThanASixteenBitCount) {
  const auto countAt = [](const Bytes& bytes) {
    std::int16_t narrow = 0;
    std::memcpy(&narrow, bytes.data(), sizeof narrow);
    return narrow;
  };
  pictures.Show(context, {1, 2}, Image("grey.png"));
  EXPECT_EQ(countAt(Save().value()), 2);

  // This range makes 32768 pictures, 1 and 2 among them, and number 100000 brings the list to
  // 32769.
  pictures.Show(context, {0, 32767}, Image("grey.png"));
  Show(100000, Image("quarters.png", {7, 5}));
  const Bytes bytes = Save().value();
  // A short count of -1 says that the real count follows as a 4-byte number.
  EXPECT_EQ(countAt(bytes), -1);
  EXPECT_EQ(IntsAt(bytes, 2, 1), std::vector{32769});
  pictures.Clear();
  ASSERT_TRUE(Load(bytes));
  EXPECT_EQ(pictures.ByNumber().size(), 32769u);
  EXPECT_EQ(Position(32767), (Point{0, 0}));
  EXPECT_EQ(Position(100000), (Point{7, 5}));
  EXPECT_EQ(Get(100000, Property::kWidth), 16);

  Bytes negative = bytes;
  // Byte 5 is the top byte of that wide count, so this makes it negative, and the list must be
  // refused.
  negative[5] = std::byte{0x80};
  EXPECT_FALSE(Load(negative));
}

}  // namespace
}  // namespace kest
