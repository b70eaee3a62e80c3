/*
 * Keeps the palette held in the shared text entry state. Access to the live palette goes through
 * one bounds-checked lookup, so a write before text entry starts is dropped and a read gives
 * nothing. The bulk setter spreads its colours over the slots in a fixed order, where one colour
 * may fill two slots. An empty slot is a value of its own: a reset can restore it, the bulk setter
 * cannot.
 */
#include "media/text_entry/key_input_colors.h"

#include <initializer_list>
#include <utility>

#include "media/text_entry/text_entry_state.h"

namespace varur {
namespace {

using enum KeyInputColor;

std::optional<ColorCode> DefaultColor(KeyInputColor color) {
  switch (color) {
    case kCompositionEdge:
    case kConvertingEdge:
    case kChosenCandidateBar: return std::nullopt;
    case kText:
    case kCursor:
    case kSelectionBackground:
    case kClauseUnderline:
    case kCandidateText: return MakeScreenColorCode(255, 255, 255);
    case kSelectedTextEdge: return MakeScreenColorCode(128, 128, 128);
    case kCompositionBackground:
    case kCandidateFrame: return MakeScreenColorCode(255, 255, 0);
    case kCompositionCursor: return MakeScreenColorCode(0, 255, 255);
    case kConvertingBackground:
    case kChosenCandidateText: return MakeScreenColorCode(255, 0, 0);
    case kInputModeText: return MakeScreenColorCode(255, 255, 20);
    default: return MakeScreenColorCode(0, 0, 0);
  }
}

// The pointer lasts only as long as the text entry state, so it is looked up anew for each use.
std::optional<ColorCode>* FindSlot(KeyInputColor color) {
  TextEntryState* state = CurrentTextEntry();
  const int index = std::to_underlying(color);
  return state && index >= 0 && index < kKeyInputColorCount ? &state->palette[index] : nullptr;
}

void SetIfGiven(std::optional<ColorCode> value, std::initializer_list<KeyInputColor> colors) {
  for (const KeyInputColor color : colors) {
    if (auto* slot = FindSlot(color); slot && value) *slot = value;
  }
}

// Only for colours whose default is not empty: SetIfGiven would ignore an empty default and leave
// the slot as it was.
void SetOrReset(std::optional<ColorCode> value, KeyInputColor color) {
  SetIfGiven(value ? value : DefaultColor(color), {color});
}

}  // namespace

// Fills a fresh palette without FindSlot, because it runs while TextEntryState is being
// constructed and CurrentTextEntry is still null.
KeyInputPalette DefaultKeyInputPalette() {
  KeyInputPalette palette;
  for (int index = 0; index < kKeyInputColorCount; ++index)
    palette[index] = DefaultColor(static_cast<KeyInputColor>(index));
  return palette;
}

void SetKeyInputColors(const KeyInputColors& colors) {
  SetIfGiven(colors.text, {kText, kCandidateText});
  SetIfGiven(colors.cursor, {kCursor});
  SetIfGiven(colors.compositionBackground, {kCompositionBackground, kCandidateFrame});
  SetIfGiven(colors.compositionCursor, {kCompositionCursor});
  SetIfGiven(colors.clauseUnderline, {kClauseUnderline});
  SetIfGiven(colors.chosen, {kConvertingBackground, kChosenCandidateText});
  SetIfGiven(colors.inputModeText, {kInputModeText});
  SetIfGiven(colors.textEdge, {kTextEdge, kCandidateEdge});
  SetIfGiven(colors.chosenCandidateEdge, {kChosenCandidateEdge});
  SetIfGiven(colors.inputModeEdge, {kInputModeEdge});
  // Has to follow compositionBackground, which writes kCandidateFrame too: with red there and blue
  // here, the frame ends up blue.
  SetIfGiven(colors.candidateFrame, {kCandidateFrame});
  SetOrReset(colors.candidateBackground, kCandidateBackground);
  SetOrReset(colors.selectionBackground, kSelectionBackground);
  SetOrReset(colors.selectedText, kSelectedText);
  SetOrReset(colors.selectedTextEdge, kSelectedTextEdge);
  SetIfGiven(colors.compositionText, {kCompositionText});
  SetIfGiven(colors.compositionEdge, {kCompositionEdge});
}

// The candidate frame goes back to its own default, not to the current composition background.
int ResetKeyInputColor(KeyInputColor color) {
  auto* slot = FindSlot(color);
  if (!slot) return -1;
  *slot = DefaultColor(color);
  return 0;
}

std::optional<ColorCode> GetKeyInputColor(KeyInputColor color) {
  const auto* slot = FindSlot(color);
  return slot ? *slot : std::nullopt;
}

}  // namespace varur
