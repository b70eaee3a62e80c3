// Every text that the runtime shows, keyed by its Japanese wording.
#pragma once

namespace kest {

// Blanks, line ends and character widths are part of a key. An English text takes the key's placeholders in the key's
// order, and may leave out trailing ones. Odd spellings stay: players search for them.
struct CatalogueEntry {
  const char* japanese;
  const char* english = japanese;
};

inline constexpr CatalogueEntry kCatalogue[] = {
#include "runtime/catalogue/entries/commands.inc"
#include "runtime/catalogue/entries/data_files.inc"
#include "runtime/catalogue/entries/debugging.inc"
#include "runtime/catalogue/entries/keys_and_files.inc"
#include "runtime/catalogue/entries/presentation.inc"
#include "runtime/catalogue/entries/startup.inc"
#include "runtime/catalogue/entries/variable_names.inc"
};

}  // namespace kest
