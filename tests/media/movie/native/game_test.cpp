/*
 * Packs a game whose automatic event shows a movie as a picture, runs it, and judges the result
 * from outside. The frame number is read back from the pixel at (4, 4) of the draw target, and the
 * pitch from sound that the test itself pulls.
 */
#include <gtest/gtest.h>

#include "support/drawing/drawing.h"
#include "support/event_script/event_script.h"
#include "support/game_builder/game_builder.h"
#include "support/movie_files/movie_files.h"
#include "support/native/audio/speakers.h"
#include "support/played_game/native/played_game.h"
#include "support/sound_files/sound_files.h"

namespace test {
namespace {

TEST(MoviePicture, PlaysAndLoopsInAPackedGame) {
  PlayedGame played;
  GameBuilder builder;
  builder.otherFiles["Picture/rain_loop.ogv"] = WriteMovie("made.ogv");
  const script::Script show{script::ShowPicture(1, "Picture/rain_loop.ogv", {0, 0}), script::Wait(900'000)};
  AddEvent(builder.AddMap(varur::Size{20, 15}), {1, 1}, {{.trigger = kest::Trigger::kAutomatic, .commands = show}});
  builder.StartAt(0, {10, 10});
  WriteBytes("Data.kest", builder.Pack());
  ASSERT_TRUE(played.Start());

  const auto shown = [] { return MovieFrameNumber(ReadDrawTarget().At(4, 4)); };
  ASSERT_TRUE(played.RunUntil([&] { return shown() >= 0; }));
  EXPECT_NEAR(MeasurePitch(PullSound(9600).left, 48000), 500, 5);
  EXPECT_TRUE(played.RunUntil([&] { return shown() == kMovieFrames - 1; }));
  KeepDrawTarget("movie_picture");

  PullSound(std::chrono::seconds(3));  // The movie waits for its sound.
  // A number below the last one means that a new round has begun, and 500 Hz is the pitch heard at
  // the first start, so picture and sound have both started over.
  EXPECT_TRUE(played.RunUntil([&] { return shown() < kMovieFrames - 1; }));
  EXPECT_NEAR(MeasurePitch(PullSound(9600).left, 48000), 500, 5);
  EXPECT_EQ(PlayedGame::ErrorLog(), "");
}

}  // namespace
}  // namespace test
