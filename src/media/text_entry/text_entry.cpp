/*
 * Owns the one text entry state from start to end and feeds its character buffer. Typed keys and
 * characters pass the filter on the way, while PushInputChar goes straight in. The IME follows the
 * fields and a program setting that outlives the state.
 */
#include "media/text_entry/text_entry.h"

#include <memory>
#include <utility>

#include "media/base/clock.h"
#include "media/base/log.h"
#include "media/text_entry/text_entry_state.h"
#include "media/window/message_pump.h"

namespace varur {
namespace {

bool imeUseSetting = false;
std::unique_ptr<TextEntryState> textEntry;

void Type(auto key) {
  if (!textEntry || textEntry->buffer.Full()) return;
  const TypingFilter::Moment now{GetTickMilliseconds(), textEntry->ime.InUse(), textEntry->ime.composing};
  if (const auto unit = textEntry->filter.Accept(key, now)) PushInputChar(*unit);
}

}  // namespace

TextEntryState* CurrentTextEntry() { return textEntry.get(); }

void InitCharInputBuffer() {
  if (textEntry) return;
  AddLogTextU16(u"文字コードバッファの初期化を行います... ");
  textEntry.reset(new TextEntryState);
  // The connection comes first because SetEnabled, reached from the forced update, dereferences
  // it.
  ime::Connect(textEntry->ime);
  UpdateImeEnableState(true);
  AddLogTextU16(u"完了しました\n");
}

void EndCharInputBuffer() {
  if (!textEntry) return;
  ime::Disconnect();
  textEntry.reset();
}

void SetImeUseSetting(bool use) {
  imeUseSetting = use;
  UpdateImeEnableState(false);
}

void UpdateImeEnableState(bool force) {
  if (!textEntry) return;
  const bool wanted = imeUseSetting || textEntry->imeAllowed;
  if (wanted == textEntry->ime.enabled && !force) return;
  // Assigned in place, so the connection's reference stays good, and before SetEnabled, which
  // fills in `open` when switching on; the other order would wipe it.
  textEntry->ime = {.enabled = wanted};
  ime::SetEnabled(wanted);
}

void TypeEditingKey(EditingKey key) { Type(key); }
void TypeCharacter(char16_t unit) { Type(unit); }

int PushInputChar(char16_t unit) { return textEntry && textEntry->buffer.Push(unit) ? 0 : -1; }

void FlushCharInputBuffer() {
  if (!textEntry) return;
  while (PumpWindowMessagesCore() == 0 && !textEntry->buffer.Empty()) textEntry->buffer.Clear();
  // The loop also stops when the pump returns nonzero, possibly with units still in the buffer.
  textEntry->buffer.Clear();

  if (!textEntry->ime.InUse()) return;
  textEntry->ime.composition.clear();
  ime::CancelComposition();
}

void RestoreImeAfterActivation() {
  if (textEntry && textEntry->ime.InUse()) textEntry->imeReopenPending = true;
}

}  // namespace varur
