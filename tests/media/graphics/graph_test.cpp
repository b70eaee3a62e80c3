/*
 * Follows graphs through their whole life: loading at once or through the queue, deriving,
 * dividing, refilling, copying, saving and deleting. Most tests use an image whose colours spell
 * out each pixel's position, so one pixel read back tells where it came from. Counts of the
 * remaining handles show that a failed load leaves nothing behind. Graphs cut from another share
 * its pixels and, for a movie, its player, which live until the last of them is deleted. Load
 * flags, the movie opener and the asynchronous switch are global, so tests that go on after
 * changing them set them back.
 */
#include "media/graphics/graph.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "media/base/async_load.h"
#include "media/base/handle.h"
#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_target.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/graph_movie.h"
#include "media/graphics/graph_pixels.h"
#include "media/graphics/graph_record.h"
#include "media/graphics/mask.h"
#include "media/graphics/soft_image.h"
#include "media/image/image_loading.h"
#include "media/image/image_operations.h"
#include "media/movie/movie.h"
#include "support/drawing/drawing.h"
#include "support/log_capture/log_capture.h"

namespace varur {
namespace {

using test::DrawnPicture;

// Painted behind a graph before it is drawn, so a see-through pixel shows this colour.
constexpr std::uint32_t kBehind = 0x123456;

// Red holds x, green holds y and blue is 7, so pixel 39, 19 is 0x271307. The last byte keeps pixel
// 0, 0 from being plain black.
std::uint32_t Pattern(int x, int y) { return static_cast<std::uint32_t>(x << 16 | y << 8 | 7); }

class Graphs : public testing::Test {
 protected:
  // The switch for asynchronous loading is global and would carry over into the next test. The
  // body runs before the members are destroyed, so the graphics are still up.
  ~Graphs() override { EnableAsyncLoad(false); }

  const test::RunningGraphics graphics_;
  const std::string file_ = test::WritePng("pattern.png", test::MakeImage({40, 20}, Pattern));
  // Must stay below file_, since members are initialized in the order they are declared and this
  // one reads the file just written.
  const std::vector<std::byte> bytes_ = test::ReadBytes(file_);
};

TEST_F(Graphs, AreTheSameFromEverySourceLoadedNowOrLater) {
  const test::Picture expected = DrawnPicture(LoadImageToGraph(file_));
  ASSERT_EQ(expected.size, (Size{40, 20}));
  EXPECT_EQ(expected.At(39, 19), Pattern(39, 19));

  for (const bool async : {false, true}) {
    EnableAsyncLoad(async);
    std::vector<int> graphs;
    // Ten rounds of three graphs, each with a load that is deleted straight away, keep several
    // loads in the queue at once and mix in some whose handle is gone.
    for (int i = 0; i < 10; ++i) {
      graphs.push_back(LoadImageToGraph(file_));
      // The bytes are a temporary that dies at the end of the statement. A queued load that still
      // read from them later would fail here.
      graphs.push_back(CreateGraphFromImageInMemory({test::ReadBytes(file_)}));
      // The image is already mirrored, and the last argument mirrors it again, so the result has
      // to match the file.
      graphs.push_back(CreateGraphFromBaseImagePair(
          test::MakeImage({40, 20}, [](int x, int y) { return Pattern(39 - x, y); }), nullptr, true));
      DeleteHandleGeneric(LoadImageToGraph(file_));
    }
    for (const int graph : graphs) EXPECT_EQ(DrawnPicture(graph), expected) << async;
  }
}

TEST_F(Graphs, ThatFailToLoadLeaveNoHandle) {
  test::WriteText("text.png", "not an image");
  const test::LogCapture log;
  EXPECT_EQ(LoadImageToGraph("text.png"), -1);
  // Twenty bytes hold the PNG signature and the start of its header, so the format is recognizable
  // but the picture is missing.
  EXPECT_EQ(CreateGraphFromImageInMemory({std::span(bytes_).first(20)}), -1);
  EXPECT_EQ(CreateBlankGraph({0, 5}), -1);
  EXPECT_EQ(CreateDrawableScreenGraph({8, 8}, true), -1);
  EXPECT_EQ(CreateMaskFromImageFile("text.png"), -1);

  EnableAsyncLoad(true);
  // A queued load hands out its handle before it looks for the file, so the failure shows up
  // later.
  const int missing = LoadImageToGraph("missing.png");
  EXPECT_GT(missing, 0);
  // The query comes before the two checks below because they need the outcome of the load: the
  // message in the log and the handle given back.
  EXPECT_EQ(QueryGraphDimensions(missing), std::nullopt);
  EXPECT_NE(log.Text().find("missing.png がありません"), std::string::npos);
  EXPECT_EQ(GetGraphHandleCount(), 0);
}

TEST_F(Graphs, TakeTheirTransparencyFromTheSettings) {
  const std::string path = test::WritePng("a.png", test::MakeQuarters(0xFF00FF, 0xFFFFFF, 0, 0));
  SetTransparentColorRGB(255, 0, 255);
  // The first quarter is exactly the transparent colour, so what lies behind it is seen.
  EXPECT_EQ(DrawnPicture(LoadImageToGraph(path), kBehind).At(0, 0), kBehind);

  Palette palette{};
  palette[3] = MakeColorU8(255, 0, 255, 0);
  BaseImage indexed = AllocBaseImage({2, 1}, PaletteFormat(palette, false)).value();
  indexed.Row(0)[0] = std::byte{3};
  indexed.Row(0)[1] = std::byte{0};
  // Index 3 is the transparent colour and lets the background through. Index 0 is black and stays
  // visible, so it is the entry's colour that decides.
  EXPECT_EQ(DrawnPicture(CreateGraphFromBaseImageSimple(indexed), kBehind).pixels, (std::vector{kBehind, 0u}));

  // With this flag off the transparent colour no longer counts when an image is loaded.
  SetImageLoadOptionFlag(false);
  EXPECT_EQ(DrawnPicture(LoadImageToGraph(path), kBehind).At(0, 0), 0xFF00FFu);

  // A file with _a added to its name supplies the alpha of a.png without being asked for. Its
  // second quarter is black, so pixel 8, 0 vanishes even though a.png is white there.
  test::WritePng("a_a.png", test::MakeQuarters(0xFFFFFF, 0, 0, 0));
  EXPECT_EQ(DrawnPicture(LoadImageToGraph(path), kBehind).At(8, 0), kBehind);
  // With this flag off the neighbouring file is ignored, and the white of a.png itself is seen.
  SetGraphCreateOptionFlag(false);
  EXPECT_EQ(DrawnPicture(LoadImageToGraph(path), kBehind).At(8, 0), 0xFFFFFFu);
}

TEST_F(Graphs, RefuseAnAlphaImageOfAnotherSize) {
  const std::string path = test::WritePng("a.png", test::MakeQuarters(1, 2, 3, 4));
  // One pixel of alpha cannot serve a 16 x 16 image. The load fails as a whole instead of going on
  // without transparency.
  test::WritePng("a_a.png", test::MakeImage({1, 1}, [](int, int) { return 0xFFFFFFu; }));
  EXPECT_EQ(LoadImageToGraph(path), -1);
  EXPECT_EQ(GetGraphHandleCount(), 0);
}

TEST_F(Graphs, DerivedFromAnotherOutliveIt) {
  const int source = LoadImageToGraph(file_);
  // Beyond the right edge, starting left of it, without width, and with the bottom above the top.
  for (const Rect& rect : {Rect{40, 0, 41, 1}, {-1, 0, 4, 4}, {4, 4, 4, 8}, {4, 4, 8, 2}}) {
    EXPECT_EQ(DeriveGraphFromRect(rect, source), -1);
  }
  // The start lies inside the graph, so the far end is cut to 40, 20 and leaves 10 x 10 pixels.
  const int part = DeriveGraphFromRect({30, 10, 99, 99}, source);
  const int partOfPart = DeriveGraphFromRect({2, 3, 4, 5}, part);
  EXPECT_EQ(QueryGraphDimensions(part), (Size{10, 10}));
  DeleteHandleGeneric(source);
  DeleteHandleGeneric(part);
  // Offsets add up through both cuts: 30 + 2 + 1 = 33 across and 10 + 3 + 1 = 14 down. The pixels
  // are still there although both graphs they came through have been deleted.
  EXPECT_EQ(DrawnPicture(partOfPart).At(1, 1), Pattern(33, 14));
  EXPECT_EQ(DrawGraphAt({}, part, false), -1);
  // The count covers handles, not pixels, so the shared image of the deleted source does not
  // appear in it.
  EXPECT_EQ(GetGraphHandleCount(), 1);
}

TEST_F(Graphs, AreDividedRowByRow) {
  // The grid has four cells, but just the three there is room for are made.
  std::array<int, 3> cells;
  ASSERT_EQ(CreateDividedGraphsFromImageInMemory({bytes_}, {2, 2, {20, 10}}, cells), 0);
  EXPECT_EQ(DrawnPicture(cells[1]).At(0, 0), Pattern(20, 0));
  // Cell 2 starts the second row at 0, 10, so its last pixel is 19, 19 of the sheet.
  EXPECT_EQ(DrawnPicture(cells[2]).At(19, 9), Pattern(19, 19));

  // Each cell keeps its place in the sheet and is mirrored within it.
  ASSERT_EQ(CreateDividedGraphsFromImageInMemory({bytes_}, {2, 2, {20, 10}}, cells, true), 0);
  // Mirrored within its own 20 columns, the cell begins with column 19. Mirroring the whole sheet
  // would put column 39 here.
  EXPECT_EQ(DrawnPicture(cells[0]).At(0, 0), Pattern(19, 0));
  test::WritePng("other.png", test::MakeImage({40, 20}, [](int x, int y) { return Pattern(x + 100, y); }));
  ASSERT_EQ(RefillDividedGraphs({test::ReadBytes("other.png")}, {2, 2, {20, 10}}, cells, true), 0);
  // The new sheet adds 100 to x, and cell 2 starts with its column 19 in row 10, which gives 119
  // and 10.
  EXPECT_EQ(DrawnPicture(cells[2]).At(0, 0), Pattern(119, 10));

  DeleteAllGraphHandles();
  // Two cells where three are wanted, three cells of 14 that need 42 of 40 columns, and a grid
  // without columns.
  for (const CellGrid& grid : {CellGrid{2, 1, {20, 10}}, {3, 1, {14, 10}}, {0, 3, {1, 1}}}) {
    EXPECT_EQ(CreateDividedGraphsFromImageInMemory({bytes_}, grid, cells), -1);
    // Every entry is overwritten with -1, so the caller is not left with handles from an earlier
    // call.
    EXPECT_EQ(cells, (std::array{-1, -1, -1}));
  }
  EXPECT_EQ(GetGraphHandleCount(), 0);
}

// The whole image is held by a graph of its own while the cells are cut, which the next handle shows.
TEST_F(Graphs, AreDividedThroughAGraphOfTheWholeImage) {
  for (const bool async : {false, true}) {
    EnableAsyncLoad(async);
    std::array<int, 3> cells;
    ASSERT_EQ(CreateDividedGraphsFromImageInMemory({bytes_}, {2, 2, {20, 10}}, cells), 0);
    ASSERT_TRUE(IsGraphHandleValid(cells[2]));
    // A queued load lets the whole image go only once it has cut the cells.
    ASSERT_EQ(WaitHandleAsyncLoad(cells[2]), 0);
    const int next = CreateBlankGraph({1, 1});
    // The handle right after the last cell is free again, so the graph of the whole image has been
    // let go.
    EXPECT_EQ(HandleIndexOf(next), HandleIndexOf(cells[2]) + 1);
    // The check number has moved by two and not by one: once for the graph of the whole image and
    // once for this one. It wraps at 255.
    EXPECT_EQ(HandleCheckOf(next), (HandleCheckOf(cells[2]) + 2) % 255) << async;
    EXPECT_EQ(DrawnPicture(cells[2]).At(19, 9), Pattern(19, 19));
    DeleteAllGraphHandles();
  }
}

TEST_F(Graphs, SurviveARefillThatFails) {
  const int graph = CreateBlankGraph({40, 20});
  const int part = DeriveGraphFromRect({5, 5, 9, 9}, graph);
  const std::string small = test::WritePng("small.png", test::MakeQuarters(1, 2, 3, 4));
  // 16 x 16 pixels do not fit a graph of 40 x 20, and a refill does not change a graph's size.
  EXPECT_EQ(RefillGraphFromImageFile(small, graph), -1);
  EnableAsyncLoad(true);
  EXPECT_EQ(RefillGraphFromMemImage({bytes_}, graph), 0);
  ASSERT_TRUE(IsGraphHandleValid(graph));
  EXPECT_EQ(GetHandleAsyncResult(graph), 0);
  // A queued refill reports what it did through the handle's asynchronous result.
  for (const std::string& path : {small, std::string("missing.png")}) {
    // Zero means here that the load was queued, not that it worked.
    EXPECT_EQ(RefillGraphFromImageFile(path, graph), 0);
    ASSERT_TRUE(IsGraphHandleValid(graph));
    EXPECT_EQ(GetHandleAsyncResult(graph), -1) << path;
  }
  // The part was cut from the graph while it was still blank. It shows the new pixels because it
  // shares them, and the two failed refills have not disturbed them.
  EXPECT_EQ(DrawnPicture(part).At(0, 0), Pattern(5, 5));

  std::array<int, 2> cells;
  ASSERT_EQ(CreateDividedGraphsFromImageInMemory({bytes_}, {2, 1, {20, 20}}, cells), 0);
  for (const int cell : cells) ASSERT_TRUE(IsGraphHandleValid(cell));
  // The sheet is too small for two cells of 20 x 20. Each cell reports the failure, and both keep
  // their old picture.
  EXPECT_EQ(RefillDividedGraphs({test::ReadBytes(small)}, {2, 1, {20, 20}}, cells, false), 0);
  for (const int cell : cells) {
    ASSERT_TRUE(IsGraphHandleValid(cell));
    EXPECT_EQ(GetHandleAsyncResult(cell), -1);
  }
  EXPECT_EQ(DrawnPicture(cells[1]).At(0, 0), Pattern(20, 0));
}

// Loads that wait until they are let go keep the queue full.
TEST_F(Graphs, SurviveARefillThatFindsTheLoadingQueueFull) {
  const int graph = CreateBlankGraph({40, 20});
  // Shared ownership keeps the flag alive for queued loads that may still be waiting on it when
  // the test returns.
  const auto letGo = std::make_shared<std::atomic<bool>>(false);
  // Posts loads until one is refused, which is when the queue is full. Each of them sleeps until
  // the flag is set, so no place becomes free in the meantime.
  while (PostAsyncLoadData({.run = [letGo] {
    while (!*letGo) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }})) {
  }
  EnableAsyncLoad(true);
  // With no place in the queue the refill fails at once. The graph must not be left marked as
  // loading, or the refill below could not succeed.
  EXPECT_EQ(RefillGraphFromMemImage({bytes_}, graph), -1);
  *letGo = true;
  ASSERT_TRUE(IsGraphHandleValid(graph));
  EnableAsyncLoad(false);
  EXPECT_EQ(RefillGraphFromMemImage({bytes_}, graph), 0);
  EXPECT_EQ(DrawnPicture(graph).At(5, 5), Pattern(5, 5));
}

TEST_F(Graphs, WithAKeepFlagAreSparedByTheDeleteOfAll) {
  const int plain = CreateDrawableScreenGraph({8, 8}, false);
  // Graphs made from here on are spared, while the one above was made before and is not.
  SetGraphCreateOptionFlag3(false);
  const int kept = DeriveGraphFromRect({0, 0, 2, 2}, CreateBlankGraph({8, 8}));
  // Starts as true so that the check below can tell that registering the flag sets it to false.
  bool deleted = true;
  SetGraphDeletedFlag(plain, &deleted);
  EXPECT_FALSE(deleted);
  // The graph about to be deleted is both the draw target and the blend graph, so neither may go
  // on pointing to it.
  SetDrawTargetScreen(plain);
  SelectBlendGraph(plain, 128, 64);

  DeleteAllGraphHandles();
  EXPECT_TRUE(deleted);
  // Drawing falls back to the front screen, and the clip rectangle returns to the full screen
  // size.
  EXPECT_EQ(GetDrawTargetScreen(), kFrontScreen);
  EXPECT_EQ(GetDrawClipRect(), Rect::At({}, test::kDrawingScreen));
  EXPECT_EQ(DrawGraphAt({}, kept, false), 0);
}

TEST_F(Graphs, AreFilledWhateverTheDrawSettings) {
  const int graph = LoadImageToGraph(file_);
  // A clip of one pixel, additive blending and a brightness of zero would each spoil the fill if
  // it were an ordinary draw.
  SetDrawClipRect({0, 0, 1, 1});
  SetBlendModeAndParam(BlendMode::kAdd, 10);
  SetBrightnessColor(0, 0, 0);
  // The right edge of 41 is one past the graph. The fill is refused and not cut to fit.
  EXPECT_EQ(FillGraphRect(graph, {30, 0, 41, 5}, {}), -1);
  // Filling a derived graph writes into the shared image, but just within its own 2 x 2 pixels.
  // The colour is cut to 255, 0, 9.
  EXPECT_EQ(FillGraphColor(DeriveGraphFromRect({10, 10, 12, 12}, graph), {300, -5, 9}), 0);

  // The two locked pixels lie on either side of the fill's right edge: 11, 11 is filled and 12, 11
  // keeps its pattern.
  const auto pixels = LockGraphPixelsForRead({graph}, {11, 11, 13, 12});
  EXPECT_EQ(ReadPixelAsARGB32(pixels.value().Image(), {0, 0}) & 0xFFFFFF, 0xFF0009u);
  EXPECT_EQ(ReadPixelAsARGB32(pixels.value().Image(), {1, 0}) & 0xFFFFFF, Pattern(12, 11));
}

TEST_F(Graphs, RefuseCopiesThatLeaveEitherSide) {
  const int source = LoadImageToGraph(file_);
  const int target = CreateBlankGraph({8, 8});
  // No width, a start or an end outside the source, and then three places that do not fit the
  // target. Adding the width to INT_MAX would overflow, so the check must not do that sum in an
  // int.
  const std::pair<Rect, Point> kRefused[] = {{{0, 0, 0, 4}, {}},     {{-1, 0, 4, 4}, {}},
                                             {{36, 0, 41, 4}, {}},   {{0, 0, 4, 4}, {-1, 0}},
                                             {{0, 0, 4, 4}, {4, 5}}, {{0, 0, 4, 4}, {INT_MAX, 0}}};
  for (const auto& [rect, to] : kRefused) EXPECT_EQ(CopyGraphRectToGraph({source}, rect, to, target), -1);
  // Touches the far corner of both graphs: 36 + 4 = 40 in the source and 4 + 4 = 8 in the target,
  // the largest values still allowed.
  ASSERT_EQ(CopyGraphRectToGraph({source}, {36, 16, 40, 20}, {4, 4}, target), 0);
  EXPECT_EQ(DrawnPicture(target).At(7, 7), Pattern(39, 19));

  BaseImage image = AllocBaseImage({4, 4}, kFormatXRGB32).value();
  EXPECT_EQ(ReadDrawTargetRectToBaseImage({0, 0, 4, 4}, image, {-1, 0}), -1);
  EXPECT_EQ(ReadDrawTargetRectToBaseImage({0, 0, 4, 4}, image, {1, 0}), -1);
  // The area must have the size of the graph, and 7 x 8 is one column short of 8 x 8.
  EXPECT_EQ(CopyDrawTargetRectToGraph({0, 0, 7, 8}, target), -1);
  // A graph handle is not a software image, so the kind of handle is checked as well as its
  // number.
  EXPECT_EQ(CaptureScreenToSoftImage({0, 0, 4, 4}, target), -1);
  EXPECT_EQ(GetDrawTargetPixelColor({7, 7}).value() & 0xFFFFFF, Pattern(39, 19));
  EXPECT_EQ(GetDrawTargetPixelColor({test::kDrawingScreen.width, 0}), std::nullopt);
}

TEST_F(Graphs, AreSavedOrSayThatTheyWereNot) {
  const int graph = LoadImageToGraph(file_);
  for (const ImageFileType type :
       {ImageFileType::kBmp, ImageFileType::kJpeg, ImageFileType::kPng, ImageFileType::kDds}) {
    // Each type is written to the same name without an extension, so loading it back has to go by
    // the contents. 27 - 10 and 20 - 5 give the 17 x 15 pixels expected below.
    ASSERT_EQ(SaveGraphArea(graph, {10, 5, 27, 20}, "saved", {.type = type, .jpegQuality = 100}), 0);
    const test::Picture saved = DrawnPicture(LoadImageToGraph("saved"));
    ASSERT_EQ(saved.size, (Size{17, 15}));
    // JPEG loses a little even at quality 100, so a small distance is allowed. The other types
    // must match exactly.
    EXPECT_LE(test::ColorDistance(saved.At(16, 14), Pattern(26, 19)), type == ImageFileType::kJpeg ? 4 : 0);
    EXPECT_EQ(SaveScreenArea({0, 0, 8, 8}, "no folder/saved", {.type = type}), -1);
  }
  EXPECT_EQ(SaveGraphArea(graph, {0, 0, 8, 8}, "saved", {.type = ImageFileType{4}}), -1);
  EXPECT_EQ(SaveGraphAreaAsPng(graph, {0, 0, 41, 8}, "saved", 6), -1);
}

// Its time is also the colour of its frame.
class FakeMovie final : public GraphMovie {
 public:
  // Goes up and down with each object, which lets a test see when the last owner has let go.
  static inline int alive = 0;

  FakeMovie() { ++alive; }
  ~FakeMovie() override { --alive; }

  Size FrameSize() const override { return {6, 4}; }
  bool DrawsItsFrames() const override { return false; }
  void ShowIn(int graph) override { graph_ = graph; }
  // Needs ShowIn to have been called, since graph_ is -1 until then.
  void UpdateFrame() override { FillGraphColor(graph_, {0, 0, time_}); }
  int Play(int, bool) override { return 0; }
  int Pause(bool) override { return 0; }
  int Seek(int milliseconds) override { return time_ = milliseconds, 0; }
  int SetVolume(int) override { return 0; }
  int SetPlaySpeed(double) override { return 0; }
  int Time() override { return time_; }
  int PlayState() override { return 1; }
  int TotalFrames() override { return 25; }
  std::int64_t FrameTimeUs() override { return 40'000; }

 private:
  int graph_ = -1;
  int time_ = 0;
};

TEST_F(Graphs, ShowAMovieWhenTheFileIsNoImage) {
  // Accepts whatever it is given, so it is up to the loader to decide when a movie is tried at
  // all.
  SetMovieOpener([](const std::shared_ptr<const GraphReloadSource>&) -> std::unique_ptr<GraphMovie> {
    return std::make_unique<FakeMovie>();
  });
  test::WriteText("movie", "frames");
  const int movie = LoadImageToGraph("movie");
  const int still = LoadImageToGraph(file_);
  // A file that does not exist is no movie either, although the opener would have taken it.
  EXPECT_EQ(LoadImageToGraph("missing"), -1);
  // The opener is global, so it is removed as soon as the loads are done. Movies already open are
  // not affected.
  SetMovieOpener(nullptr);

  EXPECT_EQ(graph_movie::Play(movie, kKeepMoviePlayType), 0);
  // Playing a still picture does nothing and succeeds, and it has 0 frames. A handle that is no
  // graph gives -1 instead.
  EXPECT_EQ(graph_movie::Play(still, kKeepMoviePlayType), 0);
  EXPECT_TRUE(graph_movie::IsMovieGraph(movie));
  EXPECT_FALSE(graph_movie::IsMovieGraph(still));
  EXPECT_EQ(graph_movie::GetTotalFrames(still), 0);
  EXPECT_EQ(graph_movie::GetTotalFrames(-1), -1);

  const int part = DeriveGraphFromRect({1, 1, 3, 3}, movie);
  // Seeking through the part moves the movie that both graphs share, so the whole graph shows blue
  // 200 as well.
  graph_movie::Seek(part, 200);
  EXPECT_EQ(DrawnPicture(movie).At(5, 3), 200u);
  DeleteHandleGeneric(movie);
  // The part still holds the movie after the graph it came from is gone.
  EXPECT_EQ(FakeMovie::alive, 1);
  DeleteHandleGeneric(part);
  EXPECT_EQ(FakeMovie::alive, 0);
}

std::unique_ptr<GraphMovie> OpenFakeMovie(const std::shared_ptr<const GraphReloadSource>&) {
  return std::make_unique<FakeMovie>();
}

// Eight letters are no image, so the load turns to the opener. The reference points into the
// record of a graph that is not deleted here, so it stays good while the caller's graphics are
// running.
const GraphOriginalImage& LoadFakeMovie(const GraphCreateSettings& create) {
  const std::vector<std::byte> frames(8, std::byte{'f'});
  const int graph = CreateGraphFromImageInMemoryWithSettings({.create = create}, {frames}, false, false);
  return *LookupGraphRecord(graph)->image;
}

// The movie asks for what it needs, an opaque colour texture of one level, and the caller's other settings stand.
TEST_F(Graphs, MakeAMovieGraphWithTheCallersOtherSettings) {
  SetMovieOpener(OpenFakeMovie);
  EXPECT_TRUE(LoadFakeMovie({.blendImage = true}).desc.blendImage);
  SetMovieOpener(nullptr);
}

#ifdef _WIN32
// Starts its own graphics on a real device, since texture limits and pieces matter there. For that
// reason it does not use the fixture above.
TEST(MovieGraph, OnADeviceKeepsTheCallersOtherTextureSettings) {
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11);
  SetMovieOpener(OpenFakeMovie);
  // Asks for everything a movie has to turn down, along with float channels and a texture limit,
  // which should both be kept.
  const GraphCreateSettings asked{.floatChannels = true,
                                  .alphaTest = true,
                                  .alpha = true,
                                  .cubeMap = true,
                                  .mipLevelCount = kFullMipChain,
                                  .maxTextureSize = 4};
  const GraphOriginalImage& split = LoadFakeMovie(asked);
  EXPECT_TRUE(split.desc.floatChannels);
  EXPECT_FALSE(split.desc.alpha || split.desc.alphaTest || split.desc.cubeMap);
  EXPECT_EQ(split.desc.mipLevelCount, 1);
  // A frame of 6 x 4 with textures of at most 4 pixels needs two pieces, 4 and 2 columns wide.
  EXPECT_EQ(split.pieces.size(), 2u);

  GraphCreateSettings whole = asked;
  // Asking for a single texture wins over the limit of 4, so the frame stays whole.
  whole.singleTexture = true;
  EXPECT_EQ(LoadFakeMovie(whole).pieces.size(), 1u);
  SetMovieOpener(nullptr);
}
#endif

}  // namespace
}  // namespace varur
