#include "media/image/yuv.h"

#include "test_images.h"

namespace varur {
namespace {

// Wide enough for both the eight-pixel steps and the remainder.
constexpr Size kSize = {20, 4};

int Luma(int x, int y) { return (x * 37 + y * 91) % 256; }
int U(int column, int row) { return (column * 83 + row * 29) % 256; }
int V(int column, int row) { return (255 + column * 151 + row * 67) % 256; }

struct Frame {
  YuvLayout layout;
  Size group;
  std::vector<int> bytes;
};

std::vector<int> Plane(Size size, auto samplesAt) {
  std::vector<int> plane;
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x)
      for (const int sample : std::vector<int>{samplesAt(x, y)}) plane.push_back(sample);
  return plane;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<int> ChromaPairs(Size group) {
  return Plane({kSize.width / group.width, kSize.height / group.height},
               [](int x, int y) { return std::vector{U(x, y), V(x, y)}; });
}

// The order names the samples of two pixels: their lumas "0" and "1", "U" and "V".
std::vector<int> Packed(std::string_view order) {
  return Plane({kSize.width * 2, kSize.height}, [&](int i, int y) {
    const char sample = order[i % 4];
    return sample == 'U' ? U(i / 4, y) : sample == 'V' ? V(i / 4, y) : Luma(i / 4 * 2 + sample - '0', y);
  });
}

std::vector<Frame> Frames() {
  const std::vector<int> luma = Plane(kSize, Luma);
  const Size half = {kSize.width / 2, kSize.height / 2};
  return {{YuvLayout::kNv12, {2, 2}, luma + ChromaPairs({2, 2})},
          {YuvLayout::kNv11, {4, 1}, luma + ChromaPairs({4, 1})},
          {YuvLayout::kYv12, {2, 2}, luma + Plane(half, V) + Plane(half, U)},
          {YuvLayout::kYuy2, {2, 1}, Packed("0U1V")},
          {YuvLayout::kUyvy, {2, 1}, Packed("U0V1")},
          {YuvLayout::kYvyu, {2, 1}, Packed("0V1U")}};
}

std::uint32_t Expected(int y, int u, int v) {
  const auto channel = [&](int term) { return std::clamp((y * 32768 + term) >> 15, 0, 255); };
  return MakeColorU8(channel(45940 * (v - 128)), channel(-11272 * (u - 128) - 23396 * (v - 128)),
                     channel(58064 * (u - 128)), 255)
      .Argb();
}

TEST(Yuv, ConvertsEveryLayoutExactly) {
  for (const auto& [layout, group, bytes] : Frames()) {
    BaseImage image = ImageOf(kFormatXRGB32, kSize);
    ASSERT_TRUE(YuvFrameToXrgb(layout, BytesOf(bytes), kSize, image.AsTarget()));
    Values expected;
    for (int y = 0; y < kSize.height; ++y)
      for (int x = 0; x < kSize.width; ++x)
        expected.push_back(
            Expected(Luma(x, y), U(x / group.width, y / group.height), V(x / group.width, y / group.height)));
    EXPECT_EQ(ValuesOf(image), expected) << static_cast<int>(layout);
    EXPECT_FALSE(YuvFrameToXrgb(layout, Bytes(bytes.size() - 1), kSize, image.AsTarget()));
  }
}

TEST(Yuv, SplitsEveryLayoutIntoPlanes) {
  for (const Frame& frame : Frames()) {
    Bytes luma(kSize.width * kSize.height);
    Bytes chroma(YuvChromaSize(frame.layout, kSize));
    ASSERT_TRUE(SplitYuvPlanes(frame.layout, BytesOf(frame.bytes), kSize, luma, chroma));
    EXPECT_EQ(luma, BytesOf(Plane(kSize, Luma)));
    EXPECT_EQ(chroma, BytesOf(ChromaPairs(frame.group))) << static_cast<int>(frame.layout);
  }
}

TEST(Yuv, LeavesIncompleteGroupsUnwritten) {
  BaseImage image = ImageOf(kFormatXRGB32, {3, 3});
  const Bytes gray(YuvFrameSize(YuvLayout::kYv12, {3, 3}), std::byte{128});
  ASSERT_TRUE(YuvFrameToXrgb(YuvLayout::kYv12, gray, {3, 3}, image.AsTarget()));
  constexpr std::uint32_t kGray = 0xFF808080;
  EXPECT_EQ(ValuesOf(image), (Values{kGray, kGray, 0, kGray, kGray, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace varur
