// The seam to the system's fonts: GDI and Uniscribe.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "media/font/glyph.h"

namespace varur {

struct SystemFontRequest {
  std::u16string face;  // may be empty
  int height = 0;       // with the leading
  int weight = 0;
  bool italic = false;
  CharSet charSet = kSystemCharSet;
  int scale = 1;  // for its glyphs to report
};

struct SystemFontFacts {
  std::u16string face;
  int height = 0;
  int leading = 0;
  int maxCharWidth = 0;
  bool hasOutlines = true;  // otherwise it draws only in two levels
};

// May be opened on one thread and used on another.
class SystemFont : public GlyphSource {
 public:
  virtual const SystemFontFacts& Facts() const = 0;
  virtual std::vector<KerningPair> KerningPairs() const = 0;
};

// Null, with a log line, when the system has nothing to offer.
std::unique_ptr<SystemFont> CreateGdiFont(const SystemFontRequest& request);

// The distinct full names of the installed fonts of a family, without those for vertical writing.
std::vector<std::u16string> ListFontFaceMatches(std::u16string_view family, CharSet charSet);

}  // namespace varur
