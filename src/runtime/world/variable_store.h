// The values of the game's own variables. All start as zero or empty, and take room only once they are written.
#pragma once

#include <array>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "runtime/data/save_buffer.h"
#include "runtime/world/variable_id.h"

namespace kest {

// Arguments are those of a decoded variable id. A reference lasts until the next call that returns one.
class VariableStore {
 public:
  static constexpr int kNumberSets = 10;

  int Number(int set, int index) const { return ValueAt(numbers_[set], index); }
  int& NumberSlot(int set, int index) { return SlotAt(numbers_[set], index); }

  std::string String(int index) const { return ValueAt(strings_, index); }
  std::string& StringSlot(int index) { return SlotAt(strings_, index); }

  int MapSelf(int mapId, int eventId, int n) const;
  int& MapSelfSlot(int mapId, int eventId, int n) { return SlotAt(mapSelves_[mapId], MapSelfIndex(eventId, n)); }

  int CommonSelf(int eventId, int n) const { return ValueAt(commonSelves_, CommonSelfIndex(eventId, n)); }
  int& CommonSelfSlot(int eventId, int n) { return SlotAt(commonSelves_, CommonSelfIndex(eventId, n)); }

  std::string CommonSelfText(int eventId, int n) const { return ValueAt(commonTexts_, CommonTextIndex(eventId, n)); }
  std::string& CommonSelfTextSlot(int eventId, int n) { return SlotAt(commonTexts_, CommonTextIndex(eventId, n)); }

  // For the interpreter's short cut: those of a group, from its first on, that have room so far.
  std::span<int> StoredNumbers(int set) { return numbers_[set]; }
  std::span<int> StoredMapSelves(int mapId, int eventId);
  std::span<int> StoredCommonSelves(int eventId);

  friend void Visit(SaveBuffer& buffer, VariableStore& store);

 private:
  static int MapSelfIndex(int eventId, int n) { return eventId * variable_id::kMapSelfCount + n; }
  static int CommonSelfIndex(int eventId, int n) { return eventId * variable_id::kCommonSelfCount + n; }
  static int CommonTextIndex(int eventId, int n) {
    return eventId * variable_id::kCommonSelfTextCount + n - variable_id::kFirstCommonSelfText;
  }

  template <typename T>
  static T ValueAt(const std::vector<T>& values, std::size_t index) {
    return index < values.size() ? values[index] : T{};
  }

  template <typename T>
  static T& SlotAt(std::vector<T>& values, std::size_t index) {
    if (index >= values.size()) values.resize(index + 1);
    return values[index];
  }

  std::array<std::vector<int>, kNumberSets> numbers_;
  std::vector<std::string> strings_;
  std::map<int, std::vector<int>> mapSelves_;  // By map id.
  std::vector<int> commonSelves_;
  std::vector<std::string> commonTexts_;
};

}  // namespace kest
