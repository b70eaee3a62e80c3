// The native build's stand-in for the system's fonts. Every face is the same font of boxes.
//
// At size S, codes below U+0100 and the half-width katakana advance S / 2 (rounded down) and all others S. Every
// character but the two spaces is a solid box one pixel inside its advance and S. Lines are S + 1 apart, rounded up to
// an even number. An edge of E adds 2 x E to every advance and to the line, and moves the box by E both ways.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "media/font/system_font.h"

namespace test {

struct BlockFontSystem {
  // What a test may change. Fonts that exist keep what they were made with.
  std::optional<std::vector<std::u16string>> installedFaces;  // otherwise every face is
  bool refusesFonts = false;
  bool hasOutlines = true;
  int leadingPercent = 0;  // of the height; it lies above the boxes
  std::vector<varur::KerningPair> kerning;

  // What has happened.
  std::vector<varur::SystemFontRequest> requests;
  int batches = 0;
  std::u32string rasterized;  // the first thousands of codes
};

// Assign {} to start afresh.
BlockFontSystem& BlockFonts();

inline void SetInstalledFaces(std::optional<std::vector<std::u16string>> faces) {
  BlockFonts().installedFaces = std::move(faces);
}

}  // namespace test
