/*
 * Runs event commands one frame at a time. RunFrame rebuilds the chain of called events from the
 * outermost frame, then keeps working on the innermost: RunCommands lets the fast code go as far
 * as it can and passes the next command to Dispatch, while Return takes an ended event off the
 * chain and hands its result to the caller. The chain, the command counter and the stop flag are
 * shared by these steps. The rest answers requests for system values, sounds and error texts.
 */
#include "runtime/interpreter/interpreter.h"

#include <utility>

#include "media/base/scope_exit.h"
#include "runtime/catalogue/messages.h"
#include "runtime/interpreter/command_call.h"
#include "runtime/interpreter/frame_trace.h"
#include "runtime/interpreter/game.h"
#include "runtime/interpreter/program.h"
#include "runtime/interpreter/system_values.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/text_operations.h"
#include "runtime/world/variables.h"

namespace kest {
namespace {

bool IsWaiting(const InterpreterFrame& frame) {
  return frame.waitFrames > 0 || frame.waitsForWindow || frame.waitsForDownload != 0;
}

bool HasEnded(const InterpreterFrame& frame) {
  return !frame.Running() || std::cmp_greater_equal(frame.line, frame.commands->commands.size());
}

// Dispatch comes here when BindHandlers left the form null, which has two causes: no such command,
// or a form that the arguments do not fit.
std::string DescribeFault(const EventCommand& command) {
  if (!FindCommandForm(command)) return FormatMessageText("コマンド %d、またはその処理は存在しません", command.Code());
  return FormatMessageText("コマンド %d の引数の数が正しくありません (数値%d個 文字列%d個)", command.Code(),
                           command.numbers.size() - 1, command.strings.size());
}

}  // namespace

Interpreter::Interpreter(Game& game)
    : game_(game), context_{game.world, game.data, *this}, saves_(game), prompt_(game) {}

void Interpreter::PrecompileCommonEvents() {
  for (const CommonEvent& event : game_.data.commonEvents.events) {
    if (event.commands) Precompile(*event.commands);
  }
}

void Interpreter::RunMainFrame() {
  RunFrame(game_.world.mainFrame);
  // Only here, after RunFrame has cleared the chain, since a loaded save replaces the world whose
  // frames the chain points into.
  saves_.ApplyLoadedSave();
  prompt_.CloseIfAbandoned();
}

void Interpreter::RunFrame(InterpreterFrame& frame) {
  if (!frame.Running() || !MayRun()) return;
  const varur::ScopeExit leave([&] { chain_.clear(); });
  for (chain_ = {&frame}; !chain_.back()->children.empty();) chain_.push_back(&chain_.back()->children.front());
  // Only the innermost frame counts down. The wait may pass below zero, as from 1 to -1 with a
  // divisor of 2, so IsWaiting tests for more than zero.
  if (int& wait = chain_.back()->waitFrames; wait > 0) wait -= FrameDivisor();

  while (!chain_.empty() && MayRun() && !IsWaiting(*chain_.back())) {
    if (HasEnded(*chain_.back())) {
      Return();
    } else if (!RunCommands(*chain_.back())) {
      return;
    }
  }
}

bool Interpreter::MayRun() const {
  return !stopFrame_ && !game_.system.resetInProgress && game_.system.sceneState == SceneState::kRunning;
}

bool Interpreter::RunCommands(InterpreterFrame& frame) {
  const Program& program = Precompile(*frame.commands);
  if (program.fastCode.Covers(frame.line)) {
    // With the limit at 5,000,000 and 4,999,990 commands run, the fast code gets 10. If it uses
    // them all, the check below reports the limit.
    const int budget = commandLimit_ - commandCounter_;
    commandCounter_ += program.fastCode.Run(frame.line, budget, game_.world.variables, frame.scope);
    // The fast code can move past the last line, where there is no instruction for Dispatch to
    // look up.
    if (HasEnded(frame)) return true;
  }

  // Set before the limit is checked, so the report names the line reached.
  game_.lastCommand = {game_.world.map.Id(), frame.scope.mapEventId, frame.scope.commonEventId, frame.line};
  if (commandCounter_ >= commandLimit_) {
    Report(GetMessageText("1フレームあたりの処理が500万回を越えました！ 無限ループに入った疑いがあります"));
    StopFrame();
    return false;
  }
  ++commandCounter_;
  return Dispatch(frame, program);
}

bool Interpreter::Dispatch(InterpreterFrame& frame, const Program& program) {
  const Instruction& instruction = program.instructions[frame.line];
  if (!instruction.form) {
    Report(DescribeFault(frame.commands->commands[frame.line]));
    // The block under a faulty command is skipped along with it.
    frame.line = instruction.skipTo;
    return true;
  }
  CommandCall call(game_, *this, frame, program);
  instruction.form->run(call);
  if (!frame.children.empty()) chain_.push_back(&frame.children.front());
  return call.Finish();
}

void Interpreter::Return() {
  InterpreterFrame& ended = *chain_.back();
  chain_.pop_back();
  if (chain_.empty()) return ended.Reset();

  InterpreterFrame& caller = *chain_.back();
  // Copied first, because clearing the children destroys the ended frame. The source is read in
  // the ended event's scope and the target written in the caller's.
  const VariableScope scope = ended.scope;
  const VariableId source = ended.resultSource;
  const VariableId target = ended.resultTarget;
  caller.children.clear();
  if (target == 0) return;
  if (IsStringVariable(context_, source, scope)) {
    SetVariableString(context_, target, GetVariableString(context_, source, scope), caller.scope);
  } else {
    SetVariableNumber(context_, target, GetVariableNumber(context_, source, scope), caller.scope);
  }
}

void Interpreter::Report(std::string_view message) const { ShowErrorWindow(message, GetErrorLocationText()); }

const CommonEvent* Interpreter::FindCommonFile(const std::string& name) {
  if (const auto known = commonFiles_.find(name); known != commonFiles_.end()) return &known->second;
  auto loaded = LoadCommonFile(name);
  // A failed load is not remembered, so the next call tries again. Pointers handed out earlier
  // stay valid, as a map does not move its entries.
  return loaded ? &commonFiles_.emplace(name, std::move(*loaded)).first->second : nullptr;
}

void Interpreter::EndRun(SceneState next) {
  game_.system.sceneState = next;
  StopFrame();
}

std::string Interpreter::GetErrorLocationText() const {
  const std::string callers = CallDepth() > 0 ? GetFrameTraceText(*chain_.front(), TraceOrder::kFromInnermost) : "";
  return DescribeForErrorWindow(game_.lastCommand, ReplaceAll(callers, "\r\n", ""));
}

int Interpreter::GetSystemVariable(int n) { return ReadSystemVariable(game_, n); }

void Interpreter::SetSystemVariable(int n, int value) {
  if (WriteSystemVariable(game_, n, value)) return;
  Report(
      FormatMessageText("格納先 %d 代入値 %d  変数処理:エラー、代入できません", variable_id::SystemNumber(n), value));
}

std::string Interpreter::GetSystemString(int n) {
  if (n != system_string::kEventPath) return ReadSystemString(game_, n);
  // The chain is filled only while an event runs; at other times there is no path to tell.
  return chain_.empty() ? "" : GetFrameTraceText(*chain_.front(), TraceOrder::kFromOutermost);
}

void Interpreter::SetSystemString(int n, std::string text) {
  if (WriteSystemString(game_, n, std::move(text))) return;
  Report(FormatMessageText("システム文字列 %d には書き込めません", n));
}

MovementSettings Interpreter::GetMovementSettings() {
  const ScreenState& screen = game_.screen;
  return {screen.followerSpacing, screen.diagonalSpeedPercent, screen.playerCenterOffset};
}

void Interpreter::ShowDistantView(const std::string& file) { game_.screen.distantView.ShowStill(file); }

void Interpreter::PlayMapSound(SoundChannel channel, const MapSound& sound) {
  const SoundKind kind = channel == SoundChannel::kMusic ? SoundKind::kMusic : SoundKind::kBackground;
  if (sound.file.empty()) return game_.sound.PlayByIndex(kind, kStopSoundRow);
  game_.sound.PlayByFileName(kind, {sound.file, sound.volume, sound.tempo, sound.loopPoint});
}

}  // namespace kest
