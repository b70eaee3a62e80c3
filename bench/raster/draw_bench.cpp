// Whole screens drawn by the software renderer, against pixman's nearest equivalents.
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "harness/compare.h"
#include "media/base/bytes.h"
#include "media/raster/draw.h"

namespace varur::raster {
namespace {

constexpr Size kScreen{1280, 720};
constexpr Size kSmallPicture{800, 450};
constexpr int kTileSide = 32;
constexpr int kSheetSide = 8;  // in tiles
constexpr int kTileCount = kSheetSide * kSheetSide;
constexpr Size kTile{kTileSide, kTileSide};
constexpr Size kSheet{kSheetSide * kTileSide, kSheetSide* kTileSide};
constexpr float kAngle = 0.5f;

enum class Alpha {
  kNone,
  kEverywhere,  // every pixel is translucent
  kSprite,      // solid, clear and translucent stretches
};

// The same pixels as ours and as pixman's. They are premultiplied, which suits pixman and is all one to us.
struct Picture {
  Picture(Size size, Alpha alpha)
      : ours(MemImg::Setup(size, {.format = MemImgFormat::kXrgb8888, .alpha = alpha != Alpha::kNone}).value()),
        theirs(pixman_image_create_bits(alpha == Alpha::kNone ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, size.width,
                                        size.height, reinterpret_cast<std::uint32_t*>(ours.At(0, 0)), ours.Pitch()),
               pixman_image_unref) {
    // The default seed gives pictures of the same size and kind the same pixels, so both sides of
    // a comparison draw alike.
    std::minstd_rand random;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        const std::uint32_t partial = 1 + random() % 254;
        // Sprite pixels change kind every 13 steps of x + y: 0 to 12 are solid, 13 to 25 clear, 26
        // to 38 partial, then solid again.
        const std::uint32_t opacity =
            alpha == Alpha::kSprite ? std::array{255u, 0u, partial}[(x + y) / 13 % 3] : partial;
        // A grey no brighter than its opacity, as premultiplied pixels require: opacity 100 with
        // grey 37 is stored as 0x64252525. Clear pixels come out as 0.
        StoreLittleEndian<std::uint32_t>(ours.At(x, y), opacity << 24 | random() % (opacity + 1) * 0x010101);
      }
    }
  }

  // The transform leads from the screen to the picture.
  void Transform(const pixman_f_transform& transform) const {
    // Matrices are composed in doubles, but an image takes one in 16.16 fixed point.
    pixman_transform fixed;
    pixman_transform_from_pixman_f_transform(&fixed, &transform);
    pixman_image_set_transform(theirs.get(), &fixed);
    pixman_image_set_filter(theirs.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
  }

  // Holds the pixels that theirs points into, so it has to be declared first: it is built before
  // theirs and destroyed after it.
  MemImg ours;
  std::unique_ptr<pixman_image_t, decltype(&pixman_image_unref)> theirs;
};

struct Scene {
  void Composite(const Rect& to, Point from = {}) const {
    pixman_image_composite32(PIXMAN_OP_OVER, picture.theirs.get(), nullptr, screen.theirs.get(), from.x, from.y, 0, 0,
                             to.left, to.top, to.Width(), to.Height());
  }
  Source AsSource() const { return {picture.ours, picture.ours.Layout().alpha}; }

  Picture picture;
  Picture screen{kScreen, Alpha::kNone};
  MemImgDrawState state{Rect::At({}, kScreen)};
  std::vector<MemImg> tiles{};
};

// One scene serves a whole run, so making the pictures is not timed. ClobberMemory makes the
// compiler treat the pixels as read, or it could drop writes that nothing looks at.
bench::Body Drawing(Size pictureSize, Alpha alpha, void (*draw)(Scene&)) {
  return [=](benchmark::State& timer) {
    Scene scene{{pictureSize, alpha}};
    for (auto _ : timer) {
      draw(scene);
      benchmark::ClobberMemory();
    }
  };
}

bench::Comparison Compare(const char* name, const char* peerName, Size pictureSize, Alpha alpha, void (*ours)(Scene&),
                          void (*peer)(Scene&)) {
  return {name, Drawing(pictureSize, alpha, ours), peerName, Drawing(pictureSize, alpha, peer)};
}

void BlitWhole(Scene& s) { Blit(s.screen.ours, s.state, s.AsSource(), {}); }

Point PlaceInSheet(int tile) { return {tile % kSheetSide * kTileSide, tile / kSheetSide * kTileSide}; }

void ForEachTile(const auto& draw) {
  // The screen takes 40 columns and 23 rows. The last row begins at 704 and hangs 16 pixels over
  // the bottom edge, so clipping is measured too. Steps of 11 share no factor with 64, so all 64
  // tiles come up before one repeats: 0, 11, 22, 33, 44, 55, 2 and so on.
  for (int y = 0, tile = 0; y < kScreen.height; y += kTileSide) {
    for (int x = 0; x < kScreen.width; x += kTileSide, tile += 11) draw(Point{x, y}, tile % kTileCount);
  }
}

// Tiles are cut from their sheet once, as a game does on loading it.
void BlitTiles(Scene& s) {
  // Starts at the number of tiles already cut, so that later draws skip this loop.
  for (int tile = static_cast<int>(s.tiles.size()); tile < kTileCount; ++tile) {
    s.tiles.push_back(s.picture.ours.MakeView(Rect::At(PlaceInSheet(tile), kTile)).value());
  }
  ForEachTile([&](Point at, int tile) { Blit(s.screen.ours, s.state, {s.tiles[tile], true}, at); });
}

const auto kCopy = Compare("raster/copy", "memcpy", kScreen, Alpha::kNone, BlitWhole, [](Scene& s) {
  // One copy is enough because both images have the same size and format, and so the same pitch.
  std::memcpy(s.screen.ours.At(0, 0), s.picture.ours.At(0, 0), s.screen.ours.Pitch() * kScreen.height);
});

const auto kAlpha = Compare("raster/alpha", "pixman", kScreen, Alpha::kEverywhere, BlitWhole,
                            [](Scene& s) { s.Composite(s.state.area); });

const auto kTiles = Compare("raster/tiles", "pixman", kSheet, Alpha::kSprite, BlitTiles, [](Scene& s) {
  ForEachTile([&](Point at, int tile) { s.Composite(Rect::At(at, kTile), PlaceInSheet(tile)); });
});

const auto kFill = Compare(
    "raster/fill", "pixman", {1, 1}, Alpha::kNone,
    [](Scene& s) { FillRect(s.screen.ours, {s.state.area, BlendMode::kAlpha, 128}, s.state.area, 0x4080C0); },
    [](Scene& s) {
      // pixman wants 16-bit premultiplied channels: at half opacity 0x40, 0x80 and 0xC0 become
      // 0x20, 0x40 and 0x60 in the high byte.
      const pixman_color_t color{0x2000, 0x4000, 0x6000, 0x8000};
      const pixman_box32_t box{0, 0, kScreen.width, kScreen.height};
      pixman_image_fill_boxes(PIXMAN_OP_OVER, s.screen.theirs.get(), &color, 1, &box);
    });

const auto kRotate = Compare(
    "raster/rotate", "pixman", kScreen, Alpha::kEverywhere,
    [](Scene& s) {
      BlitRotate(s.screen.ours, s.state, s.AsSource(), {{kScreen.width / 2, kScreen.height / 2}, kAngle});
    },
    [](Scene& s) {
      constexpr Point kCentre{kScreen.width / 2, kScreen.height / 2};
      // Each step is applied after the ones before it: the centre goes to the origin, the picture
      // turns, and the centre returns to (640, 360). The sine is negated because the matrix leads
      // back from screen to picture and so undoes the turn.
      pixman_f_transform back;
      pixman_f_transform_init_translate(&back, -kCentre.x, -kCentre.y);
      pixman_f_transform_rotate(&back, nullptr, std::cos(kAngle), -std::sin(kAngle));
      pixman_f_transform_translate(&back, nullptr, kCentre.x, kCentre.y);
      s.picture.Transform(back);
      s.Composite(s.state.area);
    });

const auto kStretch = Compare(
    "raster/stretch", "pixman", kSmallPicture, Alpha::kEverywhere,
    [](Scene& s) { BlitStretch(s.screen.ours, s.state, s.AsSource(), s.state.area); },
    [](Scene& s) {
      // 800 / 1280 = 0.625, and 450 / 720 is the same, so one factor serves both axes. The centre
      // of the last column, 1279.5, falls at 799.7, still inside the picture.
      const double scale = static_cast<double>(kSmallPicture.width) / kScreen.width;
      pixman_f_transform back;
      pixman_f_transform_init_scale(&back, scale, scale);
      s.picture.Transform(back);
      s.Composite(s.state.area);
    });

}  // namespace
}  // namespace varur::raster
