// How a pass sets icons and images. They stand on the bottom of their line.
#include <algorithm>
#include <string>

#include "media/base/owned_handle.h"
#include "media/graphics/graph.h"
#include "runtime/presentation/text/code_conversions.h"
#include "runtime/presentation/text/inline_image.h"
#include "runtime/presentation/text/text_pass.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_profile.h"

namespace kest {

// A number without an icon puts nothing and leaves the pen where it is.
void TextPass::PutIcon(int number, Sampling sampling) {
  if (const DividedGraphic* const icon = context_.icons.Find(number)) {
    PutImage(*icon, varur::Rect::At({}, icon->ImageSize()), sampling);
  }
}

void TextPass::PutNamedImage(Sampling sampling) {
  const int start = cursor_;
  const InlineImageName name(DecompileTextCodes(TakeThroughBracket()));
  // The name and its bracket are never shown, so they are hidden from the reveal whether or not
  // the image loads.
  reveal_.hiddenBytes += cursor_ - start;
  if (const DividedGraphic* const image = LoadNamedImage(name.File())) {
    PutImage(*image, name.ShownPart(image->ImageSize(), context_.screen.frameCounter), sampling);
  }
}

const DividedGraphic* TextPass::LoadNamedImage(const std::string& file) {
  // A file that failed once is not tried again for this object; otherwise each pass would open the
  // error window anew.
  if (file.empty() || object_.reported_.missingImages.contains(file)) return nullptr;
  if (const GraphicId id = context_.graphics.LoadGraphic(file)) return context_.graphics.Find(id);

  object_.reported_.missingImages.insert(file);
  ShowErrorWindow(GetMessageText("【エラー】\\i,\\iS,\\img,\\imgSで指定されたファイルが見つかりません！"), file,
                  DescribeForErrorWindow(object_.source));
  return nullptr;
}

void TextPass::PutImage(const DividedGraphic& image, const varur::Rect& part, Sampling sampling) {
  if (image.Whole() == varur::kNoHandle || part.Empty()) return;
  const varur::Size size{part.Width() * style_.imagePercent / 100, part.Height() * style_.imagePercent / 100};
  // The line must grow before the image is placed, since its top is reckoned up from the bottom of
  // the line.
  lineHeight_ = std::max(lineHeight_, size.height);

  if (Drawing() && canvas_->MayShow({{pen_.x, pen_.y + lineHeight_ - size.height}}, size)) {
    if (part.Extent() == image.ImageSize()) {
      DrawImage(image.Whole(), size, sampling);
    } else {
      // The temporary handle lives until DrawImage has returned, so the derived graph is still
      // there while it is drawn.
      DrawImage(varur::OwnedHandle(varur::DeriveGraphFromRect(part, image.Whole())).Get(), size, sampling);
    }
  }

  // At magnification 2 the draw scale cancels out: a width of 40 becomes 80 and is halved at draw
  // scale 1, or stays 40 throughout at draw scale 2.
  const int width = context_.fonts.Magnification() > 1 ? size.width * 2 / DrawScale() : size.width;
  MovePen(ToPenUnits(width) - ToPenUnits(style_.letterSpacing), 0);
  anythingSet_ = true;
  RecordLineExtents();
}

void TextPass::DrawImage(int graph, varur::Size size, Sampling sampling) const {
  using varur::Interpolation;
  if (sampling == Sampling::kNearest) varur::SetDrawInterpolationMode(Interpolation::kNearest);
  if (canvas_->Turned()) {
    // A turned image takes one factor instead of an area: draw scale 2 at 150 percent gives 3.0.
    canvas_->DrawTurnedImage({{pen_.x, pen_.y + lineHeight_ - size.height}, LineShift()},
                             DrawScale() * style_.imagePercent / 100.0, graph);
  } else {
    canvas_->DrawStretchedImage(ImageArea(size), LineShift(), graph);
  }
  // The drawing mode outlasts this call, so without an override on the object the runtime's own
  // mode is put back for what is drawn next.
  if (sampling == Sampling::kNearest && !object_.interpolationOverride) {
    varur::SetDrawInterpolationMode(static_cast<Interpolation>(RuntimeInterpolationMode()));
  }
}

varur::Rect TextPass::ImageArea(varur::Size size) const {
  if (context_.fonts.Magnification() > 1) {
    // With factor 2, a line height of 48 and an image 32 tall, the area runs from 16 to 48 below
    // the pen, ending at the bottom of the line.
    const int factor = baselineFactor_;
    return {pen_.x, pen_.y + factor * (lineHeight_ - 2 * size.height / factor) / 2,
            pen_.x + size.width * factor / DrawScale(), pen_.y + factor * lineHeight_ / 2};
  }
  return varur::Rect::At({pen_.x, pen_.y + lineHeight_ - size.height},
                         {ToPenUnits(size.width), ToPenUnits(size.height)});
}

}  // namespace kest
