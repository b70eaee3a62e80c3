#include "media/font/text_sheet.h"

#include <algorithm>

#include "media/base/log.h"
#include "media/font/software_text.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/graph_transfer.h"

namespace varur {
namespace {

// A line of text of the usual sizes fits in one or two pieces; the sheet costs a megabyte and its texture as much.
constexpr int kSheetSide = 512;

std::unique_ptr<TextSheet> sheet;
bool failureLogged = false;

// Tried again at every draw until it succeeds, so the texture, which fails more often, goes first and the pixels are
// allocated only once it stands.
std::unique_ptr<TextSheet> MakeSheet() {
  const int maxTextureSize = GetDrawState().device.maxTextureSize;
  const int side = maxTextureSize > 0 ? std::min(kSheetSide, maxTextureSize) : kSheetSide;

  GraphCreateSettings settings = ResetGraphCreateSettings(32, true, false);
  settings.keep = settings.updatedOften = settings.singleTexture = true;
  const int graph = CreateBlankGraphWithSettings(settings, {side, side});
  if (graph < 0) return nullptr;
  std::optional<MemImg> image = MemImg::Setup({side, side}, {.format = MemImgFormat::kXrgb8888, .alpha = true});
  if (!image) {
    DeleteHandleObject(graph);
    return nullptr;
  }
  return std::unique_ptr<TextSheet>(new TextSheet(graph, std::move(*image)));
}

}  // namespace

TextSheet* TextSheet::Get() {
  if (sheet && sheet->Graph() != kNoHandle) return sheet.get();
  sheet = MakeSheet();
  if (!sheet && !std::exchange(failureLogged, true)) {
    AddLogTextU16(u"メモリ上の文字キャッシュを描画するためのグラフィックの作成に失敗しました\n");
  }
  return sheet.get();
}

void TextSheet::Release() {
  sheet.reset();
  failureLogged = false;
}

TextSheet::TextSheet(int graph, MemImg image)
    : graph_(graph),
      image_(std::move(image)),
      textureSize_(ToFloat(QueryGraphTextureSize(graph).value_or(image_.Extent()))) {
  SetHandleResetTarget(graph_, &graph_);
}

TextSheet::~TextSheet() { DeleteHandleObject(graph_); }

Rect TextSheet::Write(const TextLayout& layout, const TextColors& colors, const Rect& area) {
  const Rect written{area.left - kBorder, area.top - kBorder, area.right + kBorder, area.bottom + kBorder};
  WriteMemoryTextBlock(layout, colors, written, image_);
  const BaseImage pixels = BorrowBaseImage(image_.AsTarget(), image_.Extent());
  TransferBaseImageToGraph(graph_, {.image = &pixels, .source = Rect::At({}, written.Extent())});
  return Rect::At({kBorder, kBorder}, area.Extent());
}

RectF TextSheet::TextureCoordinates(const Rect& source) const {
  const RectF pixels = ToFloat(source);
  const auto [width, height] = textureSize_;
  return {pixels.left / width, pixels.top / height, pixels.right / width, pixels.bottom / height};
}

}  // namespace varur
