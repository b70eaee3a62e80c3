// The colours in which fields, the IME's composition and its candidates are drawn.
#pragma once

#include <array>
#include <optional>

#include "media/image/color.h"

namespace varur {

enum class KeyInputColor {
  kText,
  kTextEdge,
  kCursor,
  kSelectedText,
  kSelectedTextEdge,
  kSelectionBackground,
  kCompositionText,
  kCompositionEdge,  // unset by default
  kCompositionBackground,
  kCompositionCursor,
  kClauseUnderline,
  kConvertingText,
  kConvertingEdge,  // unset by default
  kConvertingBackground,
  kCandidateText,
  kCandidateEdge,
  kChosenCandidateText,
  kChosenCandidateEdge,
  kChosenCandidateBar,  // unset by default
  kCandidateFrame,
  kCandidateBackground,
  kInputModeText,
  kInputModeEdge,
};

inline constexpr int kKeyInputColorCount = 23;

using KeyInputPalette = std::array<std::optional<ColorCode>, kKeyInputColorCount>;

KeyInputPalette DefaultKeyInputPalette();

// A colour that is not given stays as it is, unless a comment says otherwise.
struct KeyInputColors {
  std::optional<ColorCode> text;  // of candidates too
  std::optional<ColorCode> cursor;
  std::optional<ColorCode> compositionBackground;
  std::optional<ColorCode> compositionCursor;
  std::optional<ColorCode> clauseUnderline;
  std::optional<ColorCode> chosen;  // behind the clause being converted, and the chosen candidate's text
  std::optional<ColorCode> inputModeText;
  std::optional<ColorCode> textEdge;  // of candidates too
  std::optional<ColorCode> chosenCandidateEdge;
  std::optional<ColorCode> inputModeEdge;
  std::optional<ColorCode> candidateFrame;       // else `compositionBackground`
  std::optional<ColorCode> candidateBackground;  // else black
  std::optional<ColorCode> selectionBackground;  // else white
  std::optional<ColorCode> selectedText;         // else black
  std::optional<ColorCode> selectedTextEdge;     // else grey
  std::optional<ColorCode> compositionText;
  std::optional<ColorCode> compositionEdge;
};

void SetKeyInputColors(const KeyInputColors& colors);
// -1 for a value that names no colour.
int ResetKeyInputColor(KeyInputColor color);
std::optional<ColorCode> GetKeyInputColor(KeyInputColor color);

}  // namespace varur
