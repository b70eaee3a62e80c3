/*
 * Runs a typing field through the library's key input handles. Open stores the new handle both
 * here and in the asking frame, and the field belongs to that frame while the two match.
 * TakeAnswer is polled until typing ends, and CloseIfAbandoned drops a field whose frame is gone
 * or holds another handle. Both end in Close, which resets a frame that still matches.
 */
#include "runtime/interpreter/text_prompt.h"

#include <utility>

#include "media/font/default_font.h"
#include "media/graphics/draw_settings.h"
#include "media/text_entry/draw_key_input.h"
#include "runtime/interpreter/game.h"
#include "runtime/presentation/text/font_size.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/text_encoding.h"

namespace kest {
namespace {

// Bit 0 asks for antialiasing and bit 1 for an edge, so 3 gives an antialiased edge.
varur::FontType FontTypeOf(int setting) {
  const bool antialiased = setting & 1;
  if (setting & 2) return antialiased ? varur::FontType::kAntialiasingEdge : varur::FontType::kEdge;
  return antialiased ? varur::FontType::kAntialiasing : varur::FontType::kNormal;
}

}  // namespace

bool TextPrompt::Open(InterpreterFrame& frame, const varur::KeyInputRules& rules, std::string_view text) {
  handle_ = frame.keyInputHandle = varur::CreateKeyInputHandle(rules);
  if (!IsOpen()) return false;
  owner_ = frame.owner;
  varur::SetKeyInputHandleText(text, handle_);
  varur::ActivateKeyInputHandle(handle_);
  return true;
}

std::optional<TextPrompt::Answer> TextPrompt::TakeAnswer() {
  const varur::KeyInputStatus status = varur::GetKeyInputHandleStatus(handle_);
  // A forced enter counts as finished, so the answer is not cancelled even while the status is
  // still editing.
  const bool entered = status == varur::KeyInputStatus::kFinished || game_.session.input.forcedEnter;
  if (status == varur::KeyInputStatus::kEditing && !entered) return std::nullopt;
  // The text is read first, since Close deletes the handle that holds it.
  Answer answer = {varur::GetKeyInputHandleText(handle_).value_or(""), !entered};
  Close();
  return answer;
}

void TextPrompt::CloseIfAbandoned() {
  if (IsOpen() && !Asker()) Close();
}

// The error window and the debug displays share the default font, so it is chosen anew each time.
void TextPrompt::Draw() const {
  if (!IsOpen()) return;
  const ScreenState& screen = game_.screen;
  const int scale = DrawScale();
  const std::u16string face = Utf8ToWide(game_.fonts.KeyInputFace(screen));
  const int size = MapFontSize(screen.basicFontSize, game_.data.basic.dataVersion) * scale;
  varur::SetDefaultFontSettings(face, {.size = size, .type = FontTypeOf(screen.keyInputFontType)});
  varur::SetBlendModeAndParam(varur::BlendMode::kNone, 255);
  varur::DrawKeyInputHandle({screen.keyInput.x * scale, screen.keyInput.y * scale}, handle_);
}

InterpreterFrame* TextPrompt::Asker() const {
  InterpreterFrame* frame = game_.world.FindFrame(owner_);
  return frame && IsOpenFor(*frame) ? frame : nullptr;
}

void TextPrompt::Close() {
  if (!IsOpen()) return;
  // Asker compares with handle_, so the frame is reset before the exchange clears it.
  if (InterpreterFrame* frame = Asker()) frame->keyInputHandle = -1;
  varur::DeleteKeyInputHandle(std::exchange(handle_, -1));
}

}  // namespace kest
