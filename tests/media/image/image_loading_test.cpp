/*
 * Feeds image files, some from fixtures and most built byte by byte, to LoadImageToBaseImage and
 * compares the resulting pixels, or expects a refusal. The builders state header fields and data
 * separately, so a test can make the two disagree in one place and see whether the loader notices.
 * Good files are mostly checked through LoadedValues, which gives one integer for each pixel, top
 * row first. Sizes are chosen so small that the expected values can be worked out by hand.
 */
#include <climits>
#include <numeric>

#include "media/base/memory.h"
#include "test_files.h"

namespace varur {
namespace {

// The tolerance allows for rounding where channels are widened or mixed.
const std::pair<std::string, int> kFixtures[] = {
    {"rgb24.bmp", 0},  {"mono.bmp", 0},       {"rle8.bmp", 0},       {"v5_16_colors.bmp", 0},
    {"r5g6b5.bmp", 1}, {"argb32.bmp", 0},     {"x1r5g5b5.bmp", 1},   {"pal8.bmp", 0},
    {"rle32.tga", 0},  {"raw24.tga", 0},      {"rle_mapped.tga", 0}, {"dxt1.dds", 1},
    {"dxt5.dds", 1},   {"mipmapped.dds", 0},  {"rgba.png", 0},       {"interlaced.png", 0},
    {"paeth.png", 0},  {"color.jpg", 0},      {"cmyk.jpg", 1},       {"progressive_gray.jpg", 0},
    {"strips.tif", 0}, {"big_endian.tif", 0},
};

TEST(Loading, SeesWhatTheWritingProgramSees) {
  for (const auto& [name, tolerance] : kFixtures) EXPECT_LE(ErrorAgainstWriter(name), tolerance) << name;
}

TEST(Loading, RefusesFilesCutOffAndKeepsNoMemory) {
  // Taken before the first load and compared after the last, so a block kept by any of the
  // attempts shows up as a difference.
  const std::size_t blocks = GetTrackedAllocCount();
  for (const auto& [name, tolerance] : kFixtures) {
    const Bytes file = Fixture(name);
    for (std::size_t length = 0; length < file.size(); length += 7) {
      // Every cut is loaded, even where the outcome is not judged below, so the memory count
      // covers those attempts too.
      const bool loaded = LoadImageToBaseImage(Bytes(file.begin(), file.begin() + length)).has_value();
      // Run-length images keep what was decoded.
      if (name.ends_with(".jpg") || name.starts_with("rle") || length > file.size() / 2) continue;
      EXPECT_FALSE(loaded) << name << " cut at " << length;
    }
  }
  EXPECT_EQ(GetTrackedAllocCount(), blocks);
}

TEST(Loading, AnImageOfNoPixelsIsStillAnImage) {
  // Gives -1 for a refused file, which keeps a refusal apart from an image whose width really is
  // 0.
  const auto width = [](std::span<const std::byte> file, bool mirror = false) {
    const auto image = LoadImageToBaseImage(file, mirror);
    return image ? image->width : -1;
  };
  EXPECT_EQ(width(Join({Text("BGRA"), Words({0x08080808, 0, 1})})), 0);
  EXPECT_EQ(width(DdsFile({.width = 0, .height = 3}, {})), 0);
  // Mirroring a block-compressed image involves decoding it, and that path has to cope with an
  // empty image as well.
  EXPECT_EQ(width(DdsFile({0, 3, {4, LoadLittleEndian<std::uint32_t>("DXT1")}}, {}), true), 0);
}

TEST(Loading, AJpegLoadsWithoutItsEnd) {
  const Bytes file = Fixture("color.jpg");
  // A JPEG stream closes with a two-byte end-of-image marker, and those are the bytes dropped
  // here.
  EXPECT_EQ(LoadedValues(std::span(file).first(file.size() - 2)), LoadedValues(file));
}

TEST(Loading, FindsTheAlphaImageAndMirrorsBoth) {
  const test::ScratchFolder folder;
  // The name says PNG but the content is a BMP, so the format has to be found from the bytes.
  test::WriteBytes("a.png", BmpFile({2, 1}, 32, 0, {}, {1, 0, 0, 0, 2, 0, 0, 0}));
  EXPECT_FALSE(LoadImageWithAlphaImage(u"missing.png"));
  EXPECT_FALSE(LoadImageWithAlphaImage(u"a.png").value().alpha);

  // One of another size is still the alpha image: the graph made of the two refuses it.
  test::WriteBytes("a_a.png", BmpFile({1, 1}, 32, 0, {}, {3, 0, 0, 0}));
  EXPECT_EQ(ValuesOf(LoadImageWithAlphaImage(u"a.png").value().alpha.value()), Values{3});

  test::WriteBytes("a_a.png", BmpFile({2, 1}, 32, 0, {}, {3, 0, 0, 0, 4, 0, 0, 0}));
  const ImageWithAlpha both = LoadImageWithAlphaImage(u"a.png", true).value();
  EXPECT_EQ(ValuesOf(both.image), (Values{2, 1}));
  EXPECT_EQ(ValuesOf(both.alpha.value()), (Values{4, 3}));

  // The suffix goes in front of the dot even if the dot belongs to a folder's name, and at the
  // very end if there is none.
  EXPECT_TRUE(MakeAlphaImageName(u"dir.old/chara") == u"dir_a.old/chara");
  EXPECT_TRUE(MakeAlphaImageName(u"chara") == u"chara_a");
  EXPECT_TRUE(LoadImageToBaseImage(Fixture("dxt5.dds"))->format.IsBlockCompressed());
  // Mirroring needs single pixels, so the blocks are decoded first and the result no longer has a
  // block format.
  EXPECT_FALSE(LoadImageToBaseImage(Fixture("dxt5.dds"), true)->format.IsBlockCompressed());
}

TEST(Bmp, ReadsRowsEitherWayUp) {
  // Two rows of one 24-bit pixel, each padded to four bytes. A positive height stores the bottom
  // row first, so 4, 5, 6 is then the top pixel: blue 4, green 5, red 6, or 0x060504.
  const std::vector<int> rows = {1, 2, 3, 0, 4, 5, 6, 0};
  EXPECT_EQ(LoadedValues(BmpFile({1, 2}, 24, 0, {}, rows)), (Values{0x060504, 0x030201}));
  EXPECT_EQ(LoadedValues(BmpFile({1, -2}, 24, 0, {}, rows)), (Values{0x030201, 0x060504}));
  EXPECT_TRUE(LoadImageToBaseImage(BmpFile({1, 2}, 32, 0, {}, rows))->format.HasAlpha());
  // Compression 3 brings its own channel masks. The top row reads as the word 0x00060504, in which
  // these masks find red 0, green 6 and blue 5.
  const auto rgbx = LoadImageToBaseImage(BmpFile({1, 2}, 32, 3, {0xFF000000, 0xFF0000, 0xFF00}, rows));
  EXPECT_EQ(ReadPixel(rgbx.value(), {}), (Rgba{0, 6, 5, 0}));
  // Height 3 needs 12 bytes where 8 exist. 0x40000001 pixels of four bytes wrap to 4 in 32 bits
  // and would seem to fit, and INT_MIN has no positive counterpart to use as a height.
  for (const Size size : {Size{1, 3}, {0x40000001, 1}, {-1, 1}, {1, INT_MIN}, {1, 0}})
    EXPECT_FALSE(LoadImageToBaseImage(BmpFile(size, 32, 0, {}, rows)));
}

TEST(Bmp, DecodesRunsInsideTheImage) {
  const auto rle4 = [](const std::vector<int>& bits) { return LoadedValues(BmpFile({5, -2}, 4, 2, Values(16), bits)); };
  // A run of 3 alternates the two nibbles: 1, 2, 1. After the end of the line come five literal
  // pixels, whose three bytes are padded to an even count, and then the end of the picture.
  EXPECT_EQ(rle4({3, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1}), (Values{1, 2, 1, 0, 0, 3, 4, 5, 6, 7}));
  // After one pixel the jump of 2 right and 1 down leads to column 3 of the second row, where the
  // run of 200 is clipped to the two pixels left.
  EXPECT_EQ(rle4({1, 0x90, 0, 2, 2, 1, 200, 0x88}), (Values{9, 0, 0, 0, 0, 0, 0, 0, 8, 8}));
  // A jump far outside the picture is no error, but the run after it draws nothing.
  EXPECT_EQ(rle4({0, 2, 255, 255, 9, 0x11}), Values(10));
  EXPECT_EQ(rle4({0, 200, 0x11}), Values(10));
  EXPECT_EQ(rle4({3, 0x12}), (Values{1, 2, 1, 0, 0, 0, 0, 0, 0, 0})) << "data that ends early";
  // The positive height makes the first decoded row the bottom one: the literals 7, 8, 9 with a
  // padding byte, then one 6.
  EXPECT_EQ(LoadedValues(BmpFile({4, 2}, 8, 1, Values(256), {0, 3, 7, 8, 9, 0, 1, 6, 0, 0, 2, 5, 0, 1})),
            (Values{5, 5, 0, 0, 7, 8, 9, 6}));
}

// Builds a 2 x 2 image. The header announces an ID field of one byte, the '!', which a loader has
// to step over, and a map of 24-bit entries that starts at index 4.
Bytes TgaFile(int type, int bits, int descriptor, const std::vector<int>& map, const std::vector<int>& data) {
  const int entries = static_cast<int>(map.size()) / 3;
  return Join({BytesOf({1, entries != 0, type, 4, 0, entries, 0, 24, 0, 0, 0, 0, 2, 0, 2, 0, bits, descriptor, '!'}),
               BytesOf(map), BytesOf(data)});
}

TEST(Tga, HonoursOrientationAndColorMaps) {
  const std::vector<int> pixels = {1, 0, 2, 0, 3, 0, 4, 0};
  const std::vector<int> map = {7, 0, 0, 9, 0, 0};  // Entries 4 and 5.
  // Descriptor bit 0x20 means top row first and 0x10 means right to left. With neither, the rows
  // 1, 2 and 3, 4 arrive bottom row first.
  EXPECT_EQ(LoadedValues(TgaFile(2, 16, 0x00, {}, pixels)), (Values{3, 4, 1, 2}));
  EXPECT_EQ(LoadedValues(TgaFile(2, 16, 0x30, {}, pixels)), (Values{2, 1, 4, 3}));
  // A true-colour image may still carry a map, which has to be skipped to reach the pixels.
  EXPECT_EQ(LoadedValues(TgaFile(2, 16, 0x20, map, pixels)), (Values{1, 2, 3, 4}));
  // Index 255 has no entry in the map and reads as 0. Entries 4 and 5 give 7 and 9.
  EXPECT_EQ(LoadedValues(TgaFile(1, 8, 0x20, map, {5, 4, 255, 5})), (Values{9, 7, 0, 9}));
  // Packet 0 holds one literal pixel, and 0xFF is a run of 128, of which the three remaining
  // pixels are taken.
  EXPECT_EQ(LoadedValues(TgaFile(9, 8, 0x20, map, {0, 4, 0xFF, 5})), (Values{7, 9, 9, 9}));

  EXPECT_FALSE(LoadImageToBaseImage(TgaFile(3, 16, 0, {}, pixels)));
  // The run covers three pixels, filling the bottom row first and then the left half of the top
  // row. The fourth pixel stays 0.
  EXPECT_EQ(LoadedValues(TgaFile(10, 16, 0, {}, {0x82, 1, 0})), (Values{1, 0, 1, 1})) << "packets that end early";
  EXPECT_FALSE(LoadImageToBaseImage(WithWord(TgaFile(2, 16, 0, {}, pixels), 8, 0x10000))) << "y origin";
  EXPECT_FALSE(LoadImageToBaseImage(WithWord(TgaFile(1, 8, 0, map, pixels), 3, 0x200FF))) << "entries 255 and 256";
}

// A footer counts only when its extension-area offset is 0; otherwise its bytes may be packets.
TEST(Tga, ReadsPacketsUpToAFooter) {
  const Bytes signature = Join({Words({0}), Text("TRUEVISION-XFILE."), Bytes(1)});
  const auto withFooter = [&](std::uint32_t extensionArea) {
    return Join({TgaFile(10, 16, 0x20, {}, {0x81, 1, 0}), Words({extensionArea}), signature});
  };
  EXPECT_EQ(LoadedValues(withFooter(0)), (Values{1, 1, 0, 0}));
  // Stored low byte first, 0x0581 is the packet 0x81 with pixel 5: a run of two that completes the
  // picture.
  EXPECT_EQ(LoadedValues(withFooter(0x0581)), (Values{1, 1, 5, 5}));
}

// The words count up from 0, so the content of a level tells where in the data it was read.
Bytes CountingWords(int count) {
  Values words(count);
  std::iota(words.begin(), words.end(), 0);
  return Words(words);
}

TEST(Dds, FindsEveryLevelOfEveryFace) {
  const auto cube =
      LoadImageToBaseImage(DdsFile({.width = 8, .height = 1, .levels = 4, .caps2 = 0xFE00}, CountingWords(90)));
  ASSERT_EQ(cube.value().cubeFaceCount, 6);
  // A face holds 8 + 4 + 2 + 1 = 15 words. Face 5 starts at word 75 and its level 2 comes 12 words
  // later, at 87.
  EXPECT_THAT(GetBaseImageLevel(*cube, 5, 2).bytes, testing::ElementsAreArray(Words({87, 88})));

  // 0x7E00 lacks the bit of one of the six faces, so this is no cube. Of the countless levels
  // promised, 8 + 4 words fit into 13 and the next 2 do not, which leaves two levels.
  const auto cut =
      LoadImageToBaseImage(DdsFile({.width = 8, .height = 1, .levels = ~0u, .caps2 = 0x7E00}, CountingWords(13)));
  EXPECT_EQ(cut.value().mipLevelCount, 2);
  EXPECT_EQ(cut->cubeFaceCount, 0);

  const DdsFields dxt1 = {64, 64, {4, LoadLittleEndian<std::uint32_t>("DXT1")}, 7, 0xFE00};
  // A 64 x 64 face with seven levels takes 2048 + 512 + 128 + 32 + 8 + 8 + 8 = 2744 bytes, since
  // even the smallest level fills a whole block. The byte set below makes the first colour of face
  // 5 pure blue.
  Bytes blocks(6 * 2744);
  blocks[5 * 2744] = std::byte{0x1F};
  EXPECT_EQ(ValuesOf(DecodeBlockImage(LoadImageToBaseImage(DdsFile(dxt1, blocks)).value()).value(), 5)[0], 0xFF0000FF);
  blocks.pop_back();
  EXPECT_FALSE(LoadImageToBaseImage(DdsFile(dxt1, blocks)));
}

TEST(Dds, TakesTheHeaderSizeThatTheFileStates) {
  const Bytes file = DdsFile({.width = 2, .height = 1}, CountingWords(2));
  // The size counts from after the four-byte magic, so 120 puts the pixels at offset 124. Removing
  // four bytes from the header's end moves them there.
  Bytes shorter = WithWord(file, 4, 120);
  shorter.erase(shorter.begin() + 124, shorter.begin() + 128);  // The last reserved word.
  EXPECT_EQ(LoadedValues(shorter), (Values{0, 1}));
  Bytes longer = WithWord(file, 4, 128);
  longer.insert(longer.begin() + 128, 4, std::byte{});
  EXPECT_FALSE(LoadImageToBaseImage(longer));
}

TEST(Dds, ChecksPitchAndPixelFormat) {
  const auto load = [](const DdsFields& fields) { return LoadImageToBaseImage(DdsFile(fields, CountingWords(16))); };
  // A row needs 8 bytes, so a pitch of 12 skips every third word, here word 2. The pitch of 4
  // below is shorter than a row and is refused.
  EXPECT_EQ(ValuesOf(load({.width = 2, .height = 2, .pitch = 12}).value()), (Values{0, 1, 3, 4}));
  EXPECT_FALSE(load({.width = 2, .height = 2, .pitch = 4}));
  // A chain of levels is read row after row, 8 bytes a row here, whatever pitch the header states.
  for (const std::uint32_t pitch : {4u, 12u}) {
    const auto chain =
        LoadImageToBaseImage(DdsFile({.width = 2, .height = 2, .levels = 2, .pitch = pitch}, CountingWords(5)));
    ASSERT_TRUE(chain) << pitch;
    EXPECT_EQ(chain->mipLevelCount, 2);
    EXPECT_EQ(ValuesOf(*chain), (Values{0, 1, 2, 3})) << pitch;
    EXPECT_THAT(GetBaseImageLevel(*chain, 0, 1).bytes, testing::ElementsAreArray(Words({4})));
  }
  // So is one that promises more levels than its size allows.
  EXPECT_EQ(LoadedValues(DdsFile({.width = 1, .height = 1, .levels = 3, .pitch = 8}, CountingWords(1))), Values{0});
  EXPECT_FALSE(load({.width = 0x40000001, .height = 1}));
  // Twelve bits are not a whole number of bytes for a pixel.
  EXPECT_FALSE(load({2, 2, {0x40, 0, 12, 0xF00, 0xF0, 0xF}}));
  EXPECT_TRUE(load({2, 2, {4, 116}}).value().format.HasLayoutOf(kFormatARGBF32));
  // Pixels of one byte with 3, 3 and 2 bits: byte 12 is the low byte of word 3, so only its two
  // blue bits are set, which scales to 255.
  EXPECT_EQ(ReadPixel(load({16, 1, {4, 27}}).value(), {12, 0}), (Rgba{0, 0, 255, 0}));
  const DdsFields extended = {4, 4, {4, LoadLittleEndian<std::uint32_t>("DX10")}};
  // The word 99 and the next 16 bytes form the extended header, and the last 16 bytes are the
  // single 4 x 4 block.
  EXPECT_EQ(LoadImageToBaseImage(DdsFile(extended, Join({Words({99}), Bytes(32)}))).value().format.blockCode,
            BlockCode::kBc7Srgb);
}

TEST(RawFormats, BgraKeepsTheHighBytes) {
  const auto file = [](const Values& words) { return Join({Text("BGRA"), Words(words)}); };
  EXPECT_EQ(LoadedValues(file({0x08080808, 2, 1, 5, 6})), (Values{5, 6}));
  // Sixteen-bit channels lie in the order blue, green, red, alpha: 0x11FF, 0x22FF, 0x33FF, 0x44FF.
  // Keeping the high bytes gives 0x44332211.
  EXPECT_EQ(LoadedValues(file({0x10101010, 1, 1, 0x22FF11FF, 0x44FF33FF})), Values{0x44332211});
  for (const Values& bad : {Values{0x00080808, 1, 1, 5}, {0x10101010, 1, 1, 5}, {0x08080808, 0x10000, 0x10000, 5}})
    EXPECT_FALSE(LoadImageToBaseImage(file(bad)));
}

TEST(RawFormats, ADumpMustDescribeItsOwnData) {
  // The data start at offset 84, right after two palette entries, 0 and 0x102030. The rows are 4
  // bytes apart and hold the indices 0, 1 and 1, 0.
  const Bytes dump = Join({Text("DBIM"), Words({2, 2, 4, 0, 0, 84, 8, 0}), BytesOf({0, 0, 0, 0, 1, 1}), Bytes(10),
                           Words({0xFF0000, 0xFF00, 0xFF, 0, 0xFF000000, 1, 0, 0x102030}), Words({0x0100, 0x0001})});
  const auto image = LoadImageToBaseImage(dump);
  EXPECT_EQ(ValuesOf(image.value()), (Values{0, 1, 1, 0}));
  EXPECT_EQ(ReadPixel(*image, {1, 0}), (Rgba{16, 32, 48, 0}));

  // Width, height, pitch, levels, faces, data offset, data size, block code, pixel size and highest index.
  // A block format has only the fields that the file carries, and its pitch.
  const Bytes blocks = Join({Text("DBIM"), Words({4, 4, 16, 0, 0, 41, 8, 0}), BytesOf({1, 0, 0, 0, 4}), Bytes(8)});
  const auto dxt1 = LoadImageToBaseImage(blocks).value();
  EXPECT_EQ(dxt1.pitch, 16);
  EXPECT_EQ(dxt1.format.bitsPerPixel, 0);
  EXPECT_EQ(dxt1.format.red.mask | dxt1.format.alpha.mask, 0u);

  // Each pair spoils one field of a dump that loads otherwise. Width 5 outruns the pitch of 4,
  // height 3 outruns the 8 bytes of data, offset 85 runs past the end of the 92-byte dump, and
  // index 256 does not fit into a byte.
  for (const auto& [offset, word] :
       {std::pair{4, 5}, {8, 3}, {12, -4}, {16, 2}, {20, 6}, {24, 85}, {28, 7}, {36, 8}, {40, 0x104}, {72, 256}})
    EXPECT_FALSE(LoadImageToBaseImage(WithWord(dump, offset, word))) << offset;
}

}  // namespace
}  // namespace varur
