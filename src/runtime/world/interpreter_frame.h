// The run state of one event, as plain values. Running it is the interpreter's work (WorldHost::RunFrame).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/data/event_command.h"
#include "runtime/data/save_buffer.h"
#include "runtime/world/variable_id.h"

namespace kest {

// Names a chain of frames for whoever must find it again later (World::FindFrame). A pointer would not do: a change
// of map or a load may end the chain meanwhile.
struct FrameOwner {
  enum class Kind : std::uint8_t { kMain, kMapEvent, kCommonEvent };

  Kind kind = Kind::kMain;
  int id = -1;     // Of the parallel event.
  int mapId = -1;  // Of a parallel map event.

  friend bool operator==(const FrameOwner&, const FrameOwner&) = default;
};

struct InterpreterFrame {
  static constexpr int kLocalCount = 50;
  static constexpr int kMaxCallDepth = 500;

  bool Running() const { return commands != nullptr; }
  bool IsMain() const { return owner.kind == FrameOwner::Kind::kMain; }

  // Back to idle. The owner stays.
  void Reset();
  // Begins a list at its first line.
  void Start(SharedCommands list, const VariableScope& listScope);
  // Begins a called list in a child frame, and returns that.
  InterpreterFrame& Call(SharedCommands list, const VariableScope& listScope);

  // The last frame of the chain of calls: the one whose commands run.
  InterpreterFrame& Innermost();
  const InterpreterFrame& Innermost() const;

  FrameOwner owner;
  SharedCommands commands;
  VariableScope scope;
  int line = 0;
  std::array<int, kLocalCount> locals{};   // By indent, the result of the choice or condition there.
  std::vector<InterpreterFrame> children;  // At most one: the called event, whose end this frame waits for.
  VariableId resultSource = 0;             // Of a called event: where it leaves its result,
  VariableId resultTarget = 0;             // and what receives that, if anything.

  int waitFrames = 0;  // At 60 a second.
  int phase = 0;       // How far the command at `line` has got, for those that take several frames.

  // The other ends of these waits do not outlive the process, so they are not saved.
  bool waitsForWindow = false;
  int waitsForDownload = 0;
  int keyInputHandle = -1;
};

void Visit(SaveBuffer& buffer, InterpreterFrame& frame);

}  // namespace kest
