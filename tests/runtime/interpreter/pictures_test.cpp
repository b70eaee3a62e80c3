// The picture commands as a game runs them: each reaches every picture of its range, however wide the range.
#include "events.h"
#include "media/graphics/graph.h"
#include "runtime/presentation/pictures/picture.h"

namespace kest {
namespace {

using Code = PictureEffectCode;

Point PositionOf(EventStage& stage, int number) {
  Picture* const picture = stage.Game().pictures.Find(number);
  if (!picture) return {-1, -1};
  const PictureContext context = stage.Game().ContextForPictures();
  return {GetPictureProperty(context, *picture, PictureProperty::kX, {}),
          GetPictureProperty(context, *picture, PictureProperty::kY, {})};
}

int MaskModeOf(EventStage& stage, int number) { return stage.Game().pictures.Find(number)->maskMode; }

TEST(PictureRanges, ReachEveryPictureTheyHoldHoweverWide) {
  EventStage stage;
  stage.Run({ShowPicture(5, "red.png", {1, 1}), ShowPicture(39000, "red.png", {2, 2}),
             ShowPicture(100000, "red.png", {3, 3})});
  stage.Run({AnimatePictures(0, 40000, {Code::kThroughMask}), MovePictures(0, 99999, {Point{30, 20}})});
  EXPECT_EQ(TakeErrors(stage), "");
  EXPECT_EQ(MaskModeOf(stage, 5), 1);
  EXPECT_EQ(MaskModeOf(stage, 39000), 1);
  EXPECT_EQ(MaskModeOf(stage, 100000), 0);
  EXPECT_EQ(PositionOf(stage, 5), (Point{30, 20}));
  EXPECT_EQ(PositionOf(stage, 39000), (Point{30, 20}));
  EXPECT_EQ(PositionOf(stage, 100000), (Point{3, 3}));

  // A reversed range holds no number; the widest that a command can name holds them all.
  stage.Run({AnimatePictures(99999, 0, {Code::kWithoutMask}), MovePictures(-999999, 999999, {Point{4, 4}})});
  EXPECT_EQ(TakeErrors(stage), "");
  EXPECT_EQ(MaskModeOf(stage, 5), 1);
  EXPECT_EQ(PositionOf(stage, 100000), (Point{4, 4}));

  // A copy from a picture that does not exist does nothing, and the event goes on.
  stage.Run({AnimatePictures(0, 999999, {Code::kCopyFrom, 77}), Set(kA, 1)});
  EXPECT_EQ(TakeErrors(stage), "");
  EXPECT_EQ(stage.Number(kA), 1);
  EXPECT_EQ(stage.Game().pictures.ByNumber().size(), 3u);
}

TEST(PictureRanges, AHugeShowWarnsOnceAndMakesEveryPictureOfOneImage) {
  EventStage stage;
  stage.Run(ShowPictures(0, 9999, {.name = "red.png", .position = {6, 0}}));
  EXPECT_EQ(TakeErrors(stage), "");
  stage.Run(ErasePictures(0, 9999));
  stage.Step();

  const int graphs = varur::GetGraphHandleCount();
  stage.Run(ShowPictures(0, 10000, {.name = "red.png", .position = {7, 0}}));
  ASSERT_EQ(stage.errors.windows.size(), 1u);
  EXPECT_EQ(stage.errors.windows[0].location, "0 - 10000");
  EXPECT_EQ(stage.Game().pictures.ByNumber().size(), 10001u);
  EXPECT_EQ(PositionOf(stage, 0), (Point{7, 0}));
  EXPECT_EQ(PositionOf(stage, 10000), (Point{7, 0}));
  // One image serves them all: its whole graph and its one part.
  EXPECT_LE(varur::GetGraphHandleCount(), graphs + 2);
}

TEST(PictureRanges, ASaveHoldsMorePicturesThanASixteenBitCount) {
  EventStage stage;
  stage.Run({ShowPictures(-1, 32767, {.name = "red.png", .position = {2, 3}}), Save(3)});
  // The warning of a huge show, and nothing about the save.
  EXPECT_EQ(stage.errors.windows.size(), 1u);
  EXPECT_THAT(TakeErrors(stage), HasSubstr("-1 - 32767"));
  stage.Run(ErasePictures(-1, 32767));
  stage.Step();
  EXPECT_TRUE(stage.Game().pictures.ByNumber().empty());

  stage.Run({Set(kA, 0), Load(3), Set(kA, 1)});
  EXPECT_EQ(stage.Number(kA), 0);
  EXPECT_EQ(TakeErrors(stage), "");
  EXPECT_EQ(stage.Game().pictures.ByNumber().size(), 32769u);
  EXPECT_EQ(PositionOf(stage, -1), (Point{2, 3}));
  EXPECT_EQ(PositionOf(stage, 32767), (Point{2, 3}));
}

}  // namespace
}  // namespace kest
