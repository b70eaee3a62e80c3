/*
 * Writes a command's place as one line of text, in a long and a short form. Negative event numbers
 * are left out, but the line number is written even at -1, and the map's own number appears in
 * neither form.
 */
#include "runtime/support/command_location.h"

#include "runtime/catalogue/messages.h"

namespace kest {

std::string DescribeForErrorWindow(const CommandLocation& location, std::string_view callers) {
  std::string text(GetMessageText("処理地点:【"));
  if (location.mapEvent >= 0) text += FormatMessageText("マップEv %d ", location.mapEvent);
  if (location.commonEvent >= 0) text += FormatMessageText("コモンEv %d ", location.commonEvent);
  if (!callers.empty()) text.append("(").append(callers).append(") ");
  return text + FormatMessageText("行 %d 】", location.line);
}

std::string DescribeForDebugLog(const CommandLocation& location) {
  std::string text = " -->[";
  // Map event 3 gives "MapEv3/".
  if (location.mapEvent >= 0) text += "MapEv" + std::to_string(location.mapEvent) + "/";
  if (location.commonEvent >= 0) text += FormatMessageText("ｺﾓﾝ%d/", location.commonEvent);
  return text + FormatMessageText("%d行]", location.line);
}

}  // namespace kest
