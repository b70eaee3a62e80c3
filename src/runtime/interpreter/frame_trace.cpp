/*
 * Walks the chain of event calls from the outermost frame through each first child, turns every
 * frame into a short text and joins them with arrows in the order asked for.
 */
#include "runtime/interpreter/frame_trace.h"

#include <algorithm>
#include <vector>

namespace kest {
namespace {

std::string Describe(const InterpreterFrame& frame) {
  std::string text;
  if (frame.scope.mapEventId >= 0) text += "Ev" + std::to_string(frame.scope.mapEventId) + " ";
  if (frame.scope.commonEventId >= 0) text += "Common" + std::to_string(frame.scope.commonEventId);
  // A caller already stands at the line after its call.
  return text + " line" + std::to_string(frame.line - (frame.children.empty() ? 0 : 1));
}

}  // namespace

std::string GetFrameTraceText(const InterpreterFrame& outermost, TraceOrder order) {
  std::vector<const InterpreterFrame*> chain = {&outermost};
  while (!chain.back()->children.empty()) chain.push_back(&chain.back()->children.front());
  if (order == TraceOrder::kFromInnermost) std::ranges::reverse(chain);

  std::string text;
  for (const InterpreterFrame* frame : chain) {
    if (!text.empty()) text += order == TraceOrder::kFromInnermost ? " <- \r\n" : " -> \r\n";
    text += Describe(*frame);
  }
  return text;
}

}  // namespace kest
