/*
 * Starts, nests, resets and saves the chain of frames that records how far a list of commands has
 * run. A call adds one child, Innermost walks to the end of the chain, and a new frame takes over
 * its parent's owner, so that one FrameOwner names the whole chain.
 */
#include "runtime/world/interpreter_frame.h"

#include <utility>

#include "runtime/data/common_event.h"
#include "runtime/data/map_data.h"

namespace kest {
namespace {

void VisitWithoutChildren(SaveBuffer& buffer, InterpreterFrame& frame) {
  VariableScope& scope = frame.scope;
  buffer(frame.owner.kind, frame.owner.id, frame.owner.mapId, frame.commands);
  buffer.Require(frame.owner.kind <= FrameOwner::Kind::kCommonEvent);
  // An idle frame has nothing else to save, and the check of `line` below needs the list.
  if (!frame.Running()) return;

  buffer(scope.mapId, scope.mapEventId, scope.commonEventId);
  buffer(frame.line, frame.locals, frame.resultSource, frame.resultTarget, frame.waitFrames, frame.phase);
  buffer.Require(scope.mapEventId < kMaxMapEvents && scope.commonEventId < kMaxCommonEvents);
  buffer.Require(frame.line >= 0 && std::cmp_less_equal(frame.line, frame.commands->commands.size()));
}

}  // namespace

void InterpreterFrame::Reset() { *this = {.owner = owner}; }

void InterpreterFrame::Start(SharedCommands list, const VariableScope& listScope) {
  *this = {.owner = owner, .commands = std::move(list), .scope = listScope};
}

InterpreterFrame& InterpreterFrame::Call(SharedCommands list, const VariableScope& listScope) {
  // Replaces an earlier child, so references into the old one end here.
  children.assign(1, {.owner = owner, .commands = std::move(list), .scope = listScope});
  return children.front();
}

InterpreterFrame& InterpreterFrame::Innermost() {
  InterpreterFrame* frame = this;
  while (!frame->children.empty()) frame = &frame->children.front();
  return *frame;
}

const InterpreterFrame& InterpreterFrame::Innermost() const { return const_cast<InterpreterFrame&>(*this).Innermost(); }

// A loop rather than a recursion, so that a forged chain cannot exhaust the stack.
void Visit(SaveBuffer& buffer, InterpreterFrame& frame) {
  InterpreterFrame* link = &frame;
  for (int depth = 0; link && !buffer.Failed(); ++depth) {
    VisitWithoutChildren(buffer, *link);
    bool calls = !link->children.empty();
    // Writing stores the flag; reading overwrites it, and the next lines build the child it
    // announces.
    buffer(calls);
    // The outermost frame has depth 0, so the limit of 500 calls admits 501 frames.
    buffer.Require(depth <= InterpreterFrame::kMaxCallDepth);
    if (buffer.Reading()) link->children.resize(calls ? 1 : 0);
    link = calls ? &link->children.front() : nullptr;
  }
}

}  // namespace kest
