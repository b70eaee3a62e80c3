// What the back end works out without a device.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "media/d3d9/renderer.h"
#include "support/log_capture/log_capture.h"

namespace varur::d3d9 {
namespace {

// The device knows five formats, and the screen's own D3DFMT_R5G6B5 is not one of them. Choose
// still succeeds, because each kind it cannot do without finds a substitute among the five.
TEST(FormatTable, FallsBackOnWhatAPoorDeviceHas) {
  using enum TextureFormat;
  const test::LogCapture log;
  std::vector has{D3DFMT_X1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5, D3DFMT_A16B16G16R16F, D3DFMT_D24X8};
  // It reads the list by reference, so the erase further down changes what the second Choose sees.
  // The DWORD is ignored: a listed format counts for any use.
  const auto supports = [&](D3DFORMAT format, DWORD) { return std::ranges::count(has, format) != 0; };
  FormatTable table;
  ASSERT_TRUE(table.Choose(D3DFMT_R5G6B5, 32, supports));
  const std::pair<TextureFormat, D3DFORMAT> cases[] = {
      {kPalette8, D3DFMT_X1R5G5B5}, {kRgb32, D3DFMT_X1R5G5B5},         {kAlpha32, D3DFMT_A4R4G4B4},
      {kDxt1, D3DFMT_A1R5G5B5},     {kDxt5, D3DFMT_A4R4G4B4},          {kFourFloat32, D3DFMT_A16B16G16R16F},
      {kOneInt8, D3DFMT_UNKNOWN},   {kDrawableRgb16, D3DFMT_X1R5G5B5}, {kDrawableTwoFloat32, D3DFMT_A16B16G16R16F}};
  // A kind may end as D3DFMT_UNKNOWN, as kOneInt8 does here, without making Choose fail.
  for (const auto& [kind, format] : cases) EXPECT_EQ(table.For(kind), format) << std::to_underlying(kind);
  EXPECT_EQ(table.For(DepthFormat::k32), D3DFMT_D24X8);
  for (const char* line : {"ＤＸＴ１テクスチャフォーマットは使えません\n",
                           "使用できる描画用ABGR整数16ビット型カラーフォーマットがありませんでした\n"}) {
    EXPECT_NE(log.Text().find(line), std::string::npos) << line;
  }

  // D3DFMT_A1R5G5B5 stays, so alpha as such is still to be had. Losing this one format is enough
  // to make the table unusable.
  std::erase(has, D3DFMT_A4R4G4B4);
  EXPECT_FALSE(table.Choose(D3DFMT_R5G6B5, 32, supports));
}

// The versions as D3DCAPS9 holds them, the stage's kind in the high half.
TEST(ShaderModels, AreWhatBothStagesReach) {
  using enum ShaderModel;
  const struct {
    DWORD vertex;
    DWORD pixel;
    ShaderModel model;
  } kCases[] = {{0xFFFE0300, 0xFFFF0300, k3},    {0xFFFE0300, 0xFFFF0200, k2},    {0xFFFE0200, 0xFFFF0300, k2},
                {0xFFFE0200, 0xFFFF0104, kNone}, {0xFFFE0101, 0xFFFF0300, kNone}, {0xFFFE0400, 0xFFFF0201, k2}};
  // The weaker stage decides, and a minor version lifts nothing: 0xFFFE0400 with 0xFFFF0201 is k2,
  // while pixel version 1.4 gives kNone whatever the vertex stage reaches.
  for (const auto& [vertex, pixel, model] : kCases)
    EXPECT_EQ(CommonShaderModel(vertex, pixel), model) << std::hex << vertex << ' ' << pixel;
}

TEST(RegisterBank, SendsTheHighestActiveLayerAndOnlyWhatChanges) {
  RegisterBank<int, 8> bank;
  using Runs = std::map<int, std::vector<int>>;
  const auto commit = [&](LayerMask layers) {
    // Runs are keyed by their first register, so the test fixes how values are grouped but not the
    // order in which the groups arrive.
    Runs runs;
    bank.Commit(layers,
                [&](int first, std::span<const int> values) { runs[first].assign(values.begin(), values.end()); });
    return runs;
  };
  bank.SetValues(ConstantLayer::kBase, 0, std::array{1, 2, 3});
  // Register 2 gets 3 in both layers. Switching to the filter layer therefore skips it, and what
  // would be one run of three becomes two runs of one.
  bank.SetValues(ConstantLayer::kFilter, 1, std::array{20, 3, 40});
  bank.Set(7, 8);
  EXPECT_EQ(commit(kBaseLayer), (Runs{{0, {1, 2, 3}}, {7, {8}}}));
  EXPECT_EQ(commit(kFilterLayers), (Runs{{1, {20}}, {3, {40}}}));
  // This lands in the base layer, where the filter's 20 hides it. It is sent only once the
  // filter's value is cleared.
  bank.Set(1, 5);
  EXPECT_EQ(commit(kFilterLayers), Runs{});
  bank.ClearRange(ConstantLayer::kFilter, 1, 3);
  EXPECT_EQ(commit(kFilterLayers), (Runs{{1, {5}}}));
}

TEST(VertexLayout, PacksItsElements) {
  for (int kind = 0; const UINT stride : {32, 52, 72, 56, 76, 96}) {
    // The six kinds are two rounds of the three skinnings: kind 4 is the second round's
    // Skinning{1}, with 76 bytes. Each step of skinning adds 20 bytes, the flag 24.
    EXPECT_EQ(LayoutOf(ModelVertex{kind >= 3, Skinning{kind % 3}, 0}).stride, stride) << kind;
    ++kind;
  }
  // at() throws if the layout has fewer than 16 elements.
  EXPECT_EQ(LayoutOf(ModelVertex{false, Skinning::kEightBones, 8}).elements.at(15).Offset, 184);
  for (int kind = 0; const UINT stride : {20, 28, 40, 84, 16, 24, 48, 88}) {
    EXPECT_EQ(LayoutOf(CommonVertex{kind++}).stride, stride);
  }
}

TEST(ShaderCode, MustEndWithinItsBytes) {
  constexpr std::uint32_t kEnd = 0x0000FFFF;
  // An end token counts only where an instruction could start. The comment token 0x0001FFFE covers
  // one word, so the kEnd after it is content and a second one is needed. From version 2 an
  // instruction carries its length, as the 5 in 0x05000051; version 1.1 does not, so the length
  // must follow from the opcode, and the five words after 0x00000051 are all operands.
  const std::pair<std::vector<std::uint32_t>, bool> cases[] = {
      {{}, false},
      {{0xFFFF0200, kEnd}, true},
      {{0xFFFF0200, 0x0001FFFE, kEnd}, false},  // the end is inside a comment
      {{0xFFFF0200, 0x0001FFFE, kEnd, kEnd}, true},
      {{0xFFFF0200, 0x05000051, 0xA00F0000, kEnd}, false},  // or is the value of a constant
      {{0xFFFF0101, 0x00000051, 0xA00F0000, kEnd, 0, 0, 0}, false},
      {{0xFFFF0101, 0x00000001, 0x800F0000, 0x90E40000, kEnd}, true}};
  for (int number = 0; const auto& [code, whole] : cases) {
    EXPECT_EQ(EndsWithinItsBytes(as_bytes(std::span(code))), whole) << number++;
  }
}

}  // namespace
}  // namespace varur::d3d9
