/*
 * Checks how pictures run movies, with StillMovie in place of a real decoder. The fixture installs
 * an opener that makes a StillMovie for each movie opened, and the tests reach it through the
 * static pointer latest. They set its time or playing state by hand, step the pictures, and then
 * read back what the picture code did to it.
 */
#include "media/graphics/graph_movie.h"
#include "picture_fixture.h"

namespace kest {
namespace {

// Two seconds long, and stands still unless the test moves it.
struct StillMovie final : varur::GraphMovie {
  static inline StillMovie* latest = nullptr;

  StillMovie() { latest = this; }
  // Clears latest only if it still points here, so an older movie that dies after a newer one was
  // made leaves the newer one reachable.
  ~StillMovie() override { latest = latest == this ? nullptr : latest; }

  varur::Size FrameSize() const override { return {32, 16}; }
  bool DrawsItsFrames() const override { return false; }
  void ShowIn(int) override {}
  void UpdateFrame() override {}
  int Play(int, bool) override { return Set(playing, true); }
  int Pause(bool) override { return Set(playing, false); }
  int Seek(int milliseconds) override { return Set(time, milliseconds); }
  int SetVolume(int value) override { return Set(volume, value); }
  int SetPlaySpeed(double value) override { return Set(speed, value); }
  int Time() override { return time; }
  int PlayState() override { return playing; }
  int TotalFrames() override { return 100; }
  // 100 frames of 20,000 microseconds make the length of 2000 milliseconds.
  std::int64_t FrameTimeUs() override { return 20'000; }

  template <typename T>
  static int Set(T& field, T value) {
    field = value;
    return 0;
  }

  bool playing = false;
  int time = 0;
  int volume = 0;
  double speed = 1;
};

class PictureMovies : public PictureFixture {
 protected:
  PictureMovies() {
    test::WriteText("Data/once.ogv", "a movie");
    test::WriteText("Data/rain_loop.ogv", "a movie");
    varur::SetMovieOpener([](auto) -> std::unique_ptr<varur::GraphMovie> { return std::make_unique<StillMovie>(); });
  }
  ~PictureMovies() override { varur::SetMovieOpener(nullptr); }

  static StillMovie& Movie() { return *StillMovie::latest; }
};

TEST_F(PictureMovies, PlayToTheirEndOrLoop) {
  for (const bool loops : {false, true}) {
    Show(1, Image(loops ? "rain_loop.ogv" : "once.ogv"));
    ASSERT_TRUE(Movie().playing);
    // This is where the last frame begins: 2000 - 20.
    Movie().time = 1980;
    Step();
    EXPECT_EQ(Get(1, Property::kMoviePosition), 1980);
    // A movie that stops by itself there has ended: the looping one is started again from 0, the
    // other reports its full length as its position.
    Movie().playing = false;
    Step();
    EXPECT_EQ(Movie().playing, loops);
    EXPECT_EQ(Get(1, Property::kMoviePosition), loops ? 0 : 2000);
    EXPECT_EQ(Get(1, Property::kMovieLength), 2000);
  }

  // The looping movie shown last is playing again by now, so it is the speed of 0 that stops it,
  // and the second step must not restart it.
  Effect(1, {Code::kMovieSpeed, 0});
  Step(2);
  EXPECT_FALSE(Movie().playing);
  Erase(1);
  Step();
  EXPECT_EQ(StillMovie::latest, nullptr);
}

TEST_F(PictureMovies, CarryOnAfterAReloadAndALoad) {
  screen.bgm.masterVolumePercent = 80;
  Show(1, Image("once.ogv"));
  // The volume falls with the cube of what is short of 100 %: 80 % is 20 short, which gives 10000
  // - 80 = 9920.
  EXPECT_EQ(Movie().volume, 10000 - 20 * 20 * 20 / 100);
  Effect(1, {Code::kMovieSpeed, 150});
  Effect(1, {Code::kMoviePosition, 700});
  Effect(1, {Code::kMovieVolume, 50});
  // A new StillMovie starts at time 0, speed 1 and volume 0, so a reopened one passes only if
  // these values are set on it again. Volume 50 under a master of 80 makes 40 %, which is 60
  // short: 10000 - 2160 = 7840.
  const auto expectCarriedOn = [&] {
    Step();
    EXPECT_TRUE(Movie().playing);
    EXPECT_EQ(Movie().time, 700);
    EXPECT_DOUBLE_EQ(Movie().speed, 1.5);
    EXPECT_EQ(Movie().volume, 10000 - 60 * 60 * 60 / 100);
  };

  varur::DeleteAllGraphHandles();
  pictures.ReloadAllPictureImages(context, ReloadMode::kRebuild);
  expectCarriedOn();

  auto buffer = SaveBuffer::Read(*WriteFields(kSaveFormat, [&](SaveBuffer& out) { out(pictures); }), kSaveFormat);
  // The list and the image cache are both emptied before the saved fields are read, so nothing
  // held in them can stand in for the restored movie.
  pictures.Clear();
  images.Clear();
  buffer(pictures);
  pictures.RestoreAfterLoad(context);
  expectCarriedOn();
}

}  // namespace
}  // namespace kest
