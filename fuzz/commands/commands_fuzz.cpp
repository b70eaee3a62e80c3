// Turns the input into a command list, mostly with the right numbers of arguments, and plays it as the main event and
// as a parallel one. Whatever state that leaves, a save of it must be readable.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>
#include <span>
#include <utility>

#include "media/base/bytes.h"
#include "runtime/interpreter/command_table.h"
#include "runtime/interpreter/save_snapshot.h"
#include "runtime/support/random.h"
#include "support/event_stage/event_stage.h"

namespace kest {
namespace {

using varur::ByteReader;

constexpr int kDecideKey = 0x2C;
constexpr int kCommandLimit = 200;
// Names number variable 1, which Play sets to the highest int, so that an argument can stand for
// it.
constexpr VariableId kHighest = variable_id::Number(1);
constexpr int kFarthestPicture = 300'000, kWidestRange = 20'000;

std::uint8_t Byte(ByteReader& input) { return input.Read<std::uint8_t>(); }

int TakeNumber(ByteReader& input) {
  // The high half of the tag picks the kind of number. Tags below 0x80 give small plain ones, and
  // half of these just 0 or 1. The others run from -2 to 12: 0x5B gives 3 - 2 + 5 = 6.
  switch (const int tag = Byte(input); tag >> 4) {
    case 8: return variable_id::Number(tag & 3);
    case 9: return variable_id::String(tag & 1);
    case 10: return variable_id::SystemNumber(Byte(input));
    case 11: return variable_id::SystemString(Byte(input));
    case 12: return tag & 1 ? kHighest : std::numeric_limits<int>::min();
    case 13: return input.Read<std::int8_t>();
    case 14: return input.Read<std::int16_t>();
    case 15: return input.Read<std::int32_t>();
    default: return (tag & 15) < 8 ? tag & 1 : (tag & 7) - 2 + (tag >> 4);
  }
}

std::string TakeText(ByteReader& input) {
  static constexpr const char* kTexts[] = {"",      "a",        "red.png",      "tone.wav",         "\\s[0]",
                                           "t.csv", "<SQUARE>", "<SCREENSHOT>", "<MAP_SCREENSHOT>", "\\c[1]x\\!\\v[0]"};
  // Tag 17 picks the text at index 7. From 128 up the text is raw input of up to 31 bytes: tag 202
  // takes the next 10.
  const std::size_t tag = Byte(input);
  return tag < 128 ? kTexts[tag % std::size(kTexts)] : std::string(varur::AsText(input.Take(tag % 32)));
}

// The code and operation of every form that the table knows, and one that it does not.
std::vector<EventCommand> ListHeads() {
  std::vector<EventCommand> heads = {{{0, 0}}};
  // Holding nullptr from the start keeps out the pairs that have no form. Each form is listed
  // once, under the first pair that leads to it.
  std::set<const CommandForm*> seen = {nullptr};
  for (int code = 0; code < 1000; ++code) {
    for (int operation = 0; operation < 32; ++operation) {
      for (const int word : {operation, operation | kPictureByCorners}) {
        if (seen.insert(FindCommandForm({{code, word}})).second) heads.push_back({{code, word}});
      }
    }
  }
  return heads;
}

// A picture range is as wide as a game asks, and one of a billion numbers takes the memory of a billion pictures. So
// its ends are plain numbers here, within the bands and their edges, and no more than 20,000 apart.
void BoundPictureRange(const CommandForm& form, EventCommand& command) {
  static const CommandForm* const effects = FindCommandForm(
      {{std::to_underlying(CommandCode::kScreenEffect), std::to_underlying(EffectOperation::kPictures)}});
  const std::size_t first = form.FirstArgument();
  if ((form.code != CommandCode::kPicture && &form != effects) || command.numbers.size() < first + 2) return;
  const auto plain = [](int number) { return std::clamp(number, -kFarthestPicture, kFarthestPicture); };
  command.numbers[first] = plain(command.numbers[first]);
  // Both ends are within 300,000 of zero here, so the difference cannot overflow. A range from 5
  // to 2,000,000,000 is first cut to 300,000 and then to 20,005; one that runs backwards keeps its
  // direction.
  const int span = plain(command.numbers[first + 1]) - command.numbers[first];
  command.numbers[first + 1] = command.numbers[first] + std::clamp(span, -kWidestRange, kWidestRange);
}

EventCommand TakeCommand(ByteReader& input) {
  static const std::vector<EventCommand> heads = ListHeads();
  EventCommand command = heads[Byte(input) % heads.size()];
  // One byte shapes the command: two bits for the indent, three for flags in the operation word,
  // three for arguments above the fewest, as far as the form allows. 0x4F gives indent 1, flag
  // bits 0x300 and two more arguments. The flags go in before the lookup, because the form is
  // found by that word too.
  const int shape = Byte(input);
  command.indent = (shape & 3) == 3;
  command.numbers[1] |= (shape >> 2 & 7) << 8;

  const CommandForm* form = FindCommandForm(command);
  if (!form) return command;
  const auto count = [&](ArgumentCount allowed) {
    return std::min<std::size_t>(allowed.fewest + (shape >> 5), allowed.most);
  };
  // Makes the arguments start at the index where the form expects them, whatever the head's
  // length.
  command.numbers.resize(form->FirstArgument());
  for (std::size_t i = count(form->numbers); i > 0; --i) command.numbers.push_back(TakeNumber(input));
  for (std::size_t i = count(form->texts); i > 0; --i) command.strings.push_back(TakeText(input));
  BoundPictureRange(*form, command);
  if (form->code == CommandCode::kMoveRoute) {
    const auto move = static_cast<MoveCode>(Byte(input) % std::to_underlying(MoveCode::kCount));
    // Braces evaluate from left to right, so the flags are read before the two numbers and an
    // input keeps its meaning.
    command.route = MoveRoute{.flags = Byte(input), .commands = {{move, TakeNumber(input), TakeNumber(input)}}};
  }
  return command;
}

test::GameBuilder MakeGame() {
  test::GameBuilder game = test::SmallGame();
  game.basic.playerGraphic = "red.png";
  game.tileSets[0].images[1] = "red.png";
  test::AddEvent(game.maps[0], {3, 3}, {{.graphic = "red.png"}});
  game.AddCommonEvent({.name = "a", .trigger = CommonTrigger::kParallel, .numberArguments = 2, .resultVariable = 0});
  return game;
}

void Play(ByteReader input) {
  // The stage outlives an input, so the lines down to Restart clear what the last one left: saves,
  // errors, the replay, the log and the random state. Otherwise a crash might not come back when
  // its input is run alone.
  static test::EventStage stage(MakeGame());
  std::filesystem::remove_all("Save");
  stage.errors.windows.clear();
  stage.errors.boxes.clear();
  stage.session.replay = {};
  ClearDebugLog();
  SetEngineRandomState(1);
  stage.Restart();
  // This limit and the variable below are set after Restart so that they hold for the new run.
  stage.run->interpreter.LowerCommandLimit(kCommandLimit);
  stage.Game().world.variables.NumberSlot(0, 1) = std::numeric_limits<int>::max();

  const bool parallelToo = Byte(input) & 1;
  test::script::Script script;
  while (input.Remaining() > 0) script += TakeCommand(input);
  if (parallelToo) stage.Game().data.commonEvents.events[0].commands = script;
  stage.Run(script);
  for (int i = 0; i < 3; ++i) {
    // Ends the innermost frame's wait, which could outlast these three rounds.
    stage.Game().world.mainFrame.Innermost().waitFrames = 0;
    stage.Tap(kDecideKey);
  }

  // EncodeSave may decline, which is no failure; a file that it does produce has to load again.
  const auto file = EncodeSave(SaveSnapshot(stage.Game()), stage.Game().data);
  if (file && !DecodeSave(*file, stage.Game())) std::abort();
}

}  // namespace
}  // namespace kest

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kest::Play(varur::ByteReader(std::as_bytes(std::span(data, size))));
  return 0;
}
