/*
 * Keeps a text, what was laid out of it and how far it is revealed. SetText only marks a restart,
 * which the next Layout carries out before it hands over to TextPass. From then on AdvanceReveal
 * moves the progress, Render draws up to it, and the waits met in drawing hold the progress back.
 */
#include "runtime/presentation/text/text_object.h"

#include <algorithm>

#include "runtime/presentation/text/font_size.h"
#include "runtime/presentation/text/text_codes.h"
#include "runtime/presentation/text/text_context.h"
#include "runtime/presentation/text/text_pass.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

constexpr double kFramesPerSpeedUnit = 30;
constexpr double kProgressOfAll = 1'000'000;
constexpr double kMaxProgress = 50'000'000;

std::size_t FindSpeedCode(std::string_view text) {
  // Mark, length and code without the digits, so that a speed code matches whatever its number.
  static const std::string kHead = EncodeTextCode(TextCode::kSpeed).substr(0, 3);
  return text.find(kHead);
}

}  // namespace

void TextObject::SetText(std::string compiled) {
  text_ = std::move(compiled);
  restartPending_ = true;
}

void TextObject::Layout(const TextContext& context) {
  if (text_.empty()) return;
  if (restartPending_) Restart(context);
  if (paletteDirty_) BuildPalette(context);
  TextPass::Layout(*this, context);
}

varur::Size TextObject::Measure(const TextContext& context) {
  Layout(context);
  varur::Size size;
  for (const TextLine& line : lines_) {
    size = {std::max(size.width, line.width), std::max(size.height, line.top + line.height)};
  }
  return size;
}

void TextObject::Render(const TextContext& context, const TextTransform& transform) {
  if (text_.empty()) return;
  // A forgotten palette alone causes no restart, so the reveal goes on from where it was.
  if (restartPending_ || paletteDirty_) Layout(context);
  TextPass::Draw(*this, context, transform);
}

void TextObject::AdvanceReveal() {
  if (reveal_.waitFrames > 0) {
    // With a divisor of 2, a pause of 60 runs down in 30 calls.
    reveal_.waitFrames -= FrameDivisor();
  } else if (!reveal_.waitingForKey) {
    // The upper limit keeps the later conversion to int in range.
    reveal_.progress = std::clamp(reveal_.progress + BytesPerFrame(), 0.0, kMaxProgress);
  }
}

bool TextObject::AllRevealed() const { return reveal_.RevealedBytes() >= std::ssize(work_); }

bool TextObject::ShownCompletely() const {
  // At 8 bytes a frame, a text of 100 bytes has to reach 107.
  return reveal_.RevealedBytes() - BytesPerFrame() + 1 >= static_cast<double>(work_.size());
}

void TextObject::Restart(const TextContext& context) {
  restartPending_ = false;
  work_ = text_;
  lines_.clear();
  maxLinePixelWidth_ = 0;
  reveal_ = {.progress = showAll ? kProgressOfAll : 0};
  reported_ = {};
  rubySize_ = std::clamp(context.screen.rubyFontSize, 1, kLargestFontSize);

  // The first frame must not run past a change of speed before drawing has seen it.
  if (const std::size_t at = FindSpeedCode(work_); at != work_.npos) {
    // The speed at which one frame reveals at + 1 bytes: with a divisor of 1, a code at byte 4
    // lowers 240 to 150.
    const double upToCode = static_cast<double>(at + 1) * kFramesPerSpeedUnit / FrameDivisor();
    letterSpeed = std::max(1.0, std::min(letterSpeed, upToCode));
  }
}

void TextObject::BuildPalette(const TextContext& context) {
  paletteDirty_ = false;
  palette_.clear();
  const Database& system = context.data.databases.system;
  for (int row = 0; row < system.GetRowCount(system_type::kTextColors); ++row) {
    const auto channel = [&](int item) { return std::max(system.GetInt(system_type::kTextColors, row, item), 0); };
    palette_.push_back(varur::MakeScreenColorCode(channel(0), channel(1), channel(2)));
  }
}

varur::ColorCode TextObject::GetPaletteColor(int index) const {
  // An index outside the table gives black, as does any index while the palette is empty.
  return index >= 0 && index < std::ssize(palette_) ? palette_[index] : varur::MakeScreenColorCode(0, 0, 0);
}

double TextObject::BytesPerFrame() const { return FrameDivisor() * letterSpeed / kFramesPerSpeedUnit; }

}  // namespace kest
