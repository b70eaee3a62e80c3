// Writes the commands of an event as readable code, for tests and for the sample game.
//
//   using namespace test::script;
//   const kest::EventPage page = {.graphic = "cat.png", .commands = Script{
//       Say("Hungry?"),
//       Choose({{"Yes", {Add(kFish, -1), PlayEffect("purr.wav")}},
//               {"No", Say("Suit yourself.")}}),
//   }};
//
// A number of 1,000,000 or more names a variable. Frames are counted at 60 a second.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/data/event_command.h"
#include "runtime/interpreter/command_codes.h"
#include "runtime/presentation/pictures/picture_command.h"
#include "runtime/presentation/sound/sound_context.h"
#include "runtime/world/variable_id.h"

namespace test::script {

using kest::Point;
using kest::VariableId;

struct Script {
  Script() = default;
  Script(kest::EventCommand command) : commands{std::move(command)} {}
  Script(std::initializer_list<Script> parts);

  Script& operator+=(const Script& more);
  operator kest::SharedCommands() const { return kest::ShareCommands(commands); }

  std::vector<kest::EventCommand> commands;
};

// Any command, by the tables of docs/commands.md. Enumerators and flags pass as they are.
struct Argument {
  template <typename T>
  constexpr Argument(T number) : value(static_cast<int>(number)) {}

  int value;
};
Script Command(kest::CommandCode code, const std::vector<Argument>& numbers = {}, std::vector<std::string> texts = {});

// Variables.
Script Calculate(VariableId target, int left, kest::Operator operation, int right);
Script Set(VariableId target, int value);
Script Add(VariableId target, int amount);
Script SetText(VariableId target, std::string text);

// Flow.
Script If(kest::Condition condition, const Script& then, const Script& otherwise = {});
Script IfText(VariableId variable, kest::TextComparison comparison, std::string text, const Script& then,
              const Script& otherwise = {});
Script Label(std::string name);
Script Jump(std::string label);
Script Call(int commonEvent, const std::vector<int>& numbers = {}, std::vector<std::string> texts = {},
            VariableId result = 0);
Script Wait(int frames);

// Windows and keys. A choice that comes straight after a message is shown together with it.
struct Option {
  std::string text;
  Script then{};
};
Script Say(std::string text);
// Cancelling picks the option `onCancel`, and is not possible without one.
Script Choose(const std::vector<Option>& options, std::optional<int> onCancel = std::nullopt);
// Both leave kest::ButtonBit values in `target`.
Script ReadButtons(VariableId target, int buttons);
Script WaitForButtons(VariableId target, int buttons);
Script EnableMovement(bool on);

// The map.
Script Move(int character, std::vector<kest::MoveCommand> route, int flags = kest::kRouteIsAwaited);
// With a transition, the one that was last prepared.
Script Transfer(int mapId, Point tile, bool withTransition = false);
Script SetTile(int layer, Point tile, int value);

// The screen. A negative rule is an even fade.
Script PrepareTransition(int rule, int frames, bool wait = true);
Script StartTransition();
Script Tone(int red, int green, int blue, int frames);
Script Flash(int red, int green, int blue, int frames);

// Sound. A fade is in frames.
Script PlayRow(kest::SoundKind kind, int row, int fade = 0);
Script PlayFile(kest::SoundKind kind, std::string file, int volume = 100, int fade = 0);
inline Script PlayMusic(std::string file, int fade = 0) { return PlayFile(kest::SoundKind::kMusic, file, 100, fade); }
inline Script StopMusic(int fade = 0) { return PlayRow(kest::SoundKind::kMusic, kest::kStopSoundRow, fade); }
inline Script PlayEffect(std::string file) { return PlayFile(kest::SoundKind::kEffect, file); }

// Pictures. Where a show's look says to keep a value, the picture gets the plain one: opaque, unzoomed, uncoloured.
// A range takes every number from `first` to `last`.
Script ShowPictures(int first, int last, kest::PictureShow show, int delay = 0);
Script ShowPicture(int number, kest::PictureShow show, int delay = 0);
Script ShowPicture(int number, std::string file, Point at, kest::PictureLook look = {});
Script ShowText(int number, std::string text, Point at, kest::PictureLook look = {});
Script MovePictures(int first, int last, const kest::PictureMove& move, int delay = 0);
Script MovePicture(int number, const kest::PictureMove& move, int delay = 0);
Script ErasePictures(int first, int last, int frames = 0);
inline Script ErasePicture(int number, int frames = 0) { return ErasePictures(number, number, frames); }
Script AnimatePictures(int first, int last, const kest::PictureEffect& effect);
inline Script AnimatePicture(int number, const kest::PictureEffect& effect) {
  return AnimatePictures(number, number, effect);
}

// Downloads. The flags are kest::DownloadFlag values, and the options kest::DownloadOption. A body makes it a POST.
struct Fetch {
  std::string target{};
  VariableId result = 0;
  int flags = kest::kDownloadIsAwaited;
  int options = 0;
  std::optional<std::string> body{};
};
Script Download(std::string url, const Fetch& how = {});

// The game. A load that succeeds ends the event, so what follows it runs only for a failure.
Script Save(int slot);
Script Load(int slot);
Script Replay(int slot);
Script Reset();
Script EndGame();
Script DebugText(std::string text);

}  // namespace test::script
