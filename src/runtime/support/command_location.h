// Where an event command stands, and the two ways in which that is written out.
#pragma once

#include <string>
#include <string_view>

namespace kest {

// -1 for what does not apply.
struct CommandLocation {
  int mapId = -1;
  int mapEvent = -1;
  int commonEvent = -1;
  int line = -1;
};

// `callers` names the events that led there, if any did.
std::string DescribeForErrorWindow(const CommandLocation& location, std::string_view callers = {});

std::string DescribeForDebugLog(const CommandLocation& location);

}  // namespace kest
