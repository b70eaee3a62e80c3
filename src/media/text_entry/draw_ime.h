// Draws what the IME is composing and its candidates, in place of the IME's own windows.
#pragma once

#include "media/text_entry/field_layout.h"
#include "media/text_entry/ime.h"

namespace varur {

// Draws nothing unless the IME is in use and has a composition.
void DrawImeComposition(const FieldLayout& layout, Point at, const ImeState& ime, bool showCandidates);

}  // namespace varur
