#include "runtime/world/variable_store.h"

namespace kest {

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
