// One run of one command: what its handler reads its arguments from, and steers the event by.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/interpreter/game.h"
#include "runtime/interpreter/interpreter.h"
#include "runtime/interpreter/program.h"

namespace kest {

// Arguments are taken in their order, numbers and texts apart. The table has vouched for their count.
class CommandCall {
 public:
  // Stops an event that doubles a text over and over before it has used up the memory.
  static constexpr std::size_t kLongestText = std::size_t{4} << 20;

  // For the command at the frame's line.
  CommandCall(Game& runningGame, Interpreter& host, InterpreterFrame& runningFrame, const Program& program);

  bool HasNumber() const { return nextNumber_ < command.numbers.size(); }
  bool HasText() const { return nextText_ < command.strings.size(); }
  // The argument with the operation in it.
  int Flags() const { return command.numbers[1]; }

  // As it stands: for a variable to write to, or an option.
  int Literal() { return command.numbers[nextNumber_++]; }
  // These read the variable if the argument names one.
  int Number();
  int Clamped(int lowest, int highest);
  int Frames() { return Clamped(0, kMostFrames); }
  bool Switch() { return Number() != 0; }
  Point Position() { return {Clamped(-kFarthest, kFarthest), Clamped(-kFarthest, kFarthest)}; }

  // These three report an argument that names nothing.
  Game_Character* Character();
  std::optional<int> InRange(int value, int lowest, int highest) const;
  template <typename Enum>
  std::optional<Enum> Option(Enum last) {
    const auto value = InRange(Literal(), 0, static_cast<int>(last));
    return value ? std::optional(static_cast<Enum>(*value)) : std::nullopt;
  }

  const std::string& RawText() { return command.strings[nextText_++]; }
  // With values filled in and control codes compiled.
  std::string Text();
  std::string MessageText();
  // With values filled in, for the name of a file, a label or the like.
  std::string Name();

  void Store(VariableId target, int value) const;
  void Store(VariableId target, std::string text) const;
  // Reports a text that does not.
  bool FitsInVariable(std::string_view text) const;
  // The number or the text, whichever the variable holds.
  DatabaseCell Fetch(VariableId id) const;
  void StoreEither(VariableId target, DatabaseCell value) const;

  // Shows the error window with the command's location.
  void Report(std::string_view message, std::string_view extra = {}) const;

  // Without one of these the event goes on with the next line.
  void JumpTo(int line) { nextLine_ = line; }
  void SkipBlock() { JumpTo(program_.instructions[frame.line].skipTo); }
  // Ends the event's turn. The command runs again in the next frame, and finds `phase` in the frame.
  void Repeat(int phase = 0) { repeatPhase_ = phase; }

  std::optional<int> FindLabel(std::string_view name) const;
  bool IsFollowedBy(CommandCode code) const;

  // Moves the frame on as the handler has asked. False if the event's turn is over.
  bool Finish();

  Game& game;
  Interpreter& interpreter;
  InterpreterFrame& frame;
  const EventCommand& command;

 private:
  static constexpr int kMostFrames = 1'000'000;
  static constexpr int kFarthest = 1'000'000;

  const Program& program_;
  std::size_t nextNumber_;
  std::size_t nextText_ = 0;
  int nextLine_;
  std::optional<int> repeatPhase_;
};

}  // namespace kest
