// Common events: command lists that belong to no map.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/data/event_command.h"

namespace kest {

enum class CommonTrigger : std::uint8_t { kCallOnly, kAutomatic, kParallel, kCount };

inline constexpr int kMaxCommonEvents = 10'000;

struct CommonEvent {
  int id = 0;  // Its place in the list.
  std::string name{};
  CommonTrigger trigger = CommonTrigger::kCallOnly;
  Condition condition{};
  SharedCommands commands{};
  // A call puts its numbers into self variables 0 to 4 and its texts into 5 to 9.
  std::uint8_t numberArguments = 0;
  std::uint8_t textArguments = 0;
  int resultVariable = -1;  // The self variable that a call yields, if any.
  std::vector<std::string> selfVariableNames{};
};

struct CommonEventList {
  // These return null when there is no such event. Of two with the same name the later is found.
  const CommonEvent* Find(int id) const;
  const CommonEvent* FindByName(std::string_view name) const;

  std::vector<CommonEvent> events;
};

inline constexpr std::string_view kCommonEventFile = "BasicData/CommonEvent.dat";

// A failure is reported and changes nothing.
bool LoadCommonEvents(CommonEventList& list);

// One event from a ".common" file of the data folder. A failure is reported.
std::optional<CommonEvent> LoadCommonFile(std::string_view name);

void Visit(FieldBuffer& buffer, CommonEvent& event);
void Visit(FieldBuffer& buffer, CommonEventList& list);

}  // namespace kest
