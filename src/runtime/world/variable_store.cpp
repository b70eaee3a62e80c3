/*
 * Looks up stored variables without making room for them, and passes all of them to the save
 * buffer.
 */
#include "runtime/world/variable_store.h"

#include <algorithm>

namespace kest {
namespace {

// A group beyond what is stored gives an empty span; subspan() past the end would be undefined.
std::span<int> From(std::span<int> values, std::size_t first) { return values.subspan(std::min(first, values.size())); }

}  // namespace

std::span<int> VariableStore::StoredMapSelves(int mapId, int eventId) {
  // Uses find() because [] would add an empty entry for a map that is merely asked about.
  const auto map = mapSelves_.find(mapId);
  return map == mapSelves_.end() ? std::span<int>() : From(map->second, MapSelfIndex(eventId, 0));
}

std::span<int> VariableStore::StoredCommonSelves(int eventId) {
  return From(commonSelves_, CommonSelfIndex(eventId, 0));
}

int VariableStore::MapSelf(int mapId, int eventId, int n) const {
  const auto map = mapSelves_.find(mapId);
  return map == mapSelves_.end() ? 0 : ValueAt(map->second, MapSelfIndex(eventId, n));
}

void Visit(SaveBuffer& buffer, VariableStore& store) {
  buffer(store.numbers_, store.mapSelves_, store.commonSelves_);
  for (auto* texts : {&store.strings_, &store.commonTexts_}) {
    buffer.List(*texts, [&](std::string& text) { buffer.CodedText(text); });
  }
}

}  // namespace kest
