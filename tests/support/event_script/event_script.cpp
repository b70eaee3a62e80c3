/*
 * Builds event commands as flat lists of integers and strings, and joins them into scripts. The
 * builders hand their values to Command, which puts the command code first, so the meaning of a
 * number depends on its position alone. Nesting is not a tree: Block raises the indent of a body,
 * and the branch commands around it stay one level lower. Picture builders assemble their longer
 * lists from the ArgumentsOf overloads, whose lengths have to agree with the flags in the first
 * word.
 */
#include "support/event_script/event_script.h"

#include <variant>

namespace test::script {

using namespace kest;
using enum CommandCode;

namespace {

using Arguments = std::vector<Argument>;

Arguments operator+(Arguments first, const Arguments& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The head keeps its own level. As a body may hold blocks already, a command gains one level for
// each Block around it, so one that is two blocks deep ends up two above where it started.
Script Block(Script head, Script body) {
  for (EventCommand& command : body.commands) ++command.indent;
  return head += body;
}

// Puts kElse at the level of the test, between the two bodies. With an empty `otherwise` there is
// no kElse at all, only the test and its indented body.
Script Conditional(Script test, const Script& then, const Script& otherwise) {
  Script script = Block(std::move(test), then);
  return otherwise.commands.empty() ? script : script += Block(Command(kElse), otherwise);
}

int SoundWord(SoundOperation operation, SoundKind kind) {
  // The shift binds tighter than the bitwise or, so only the kind moves up and the operation keeps
  // the low bits.
  return std::to_underlying(operation) | std::to_underlying(kind) << kSoundKindShift;
}

Arguments ArgumentsOf(Point point) { return {point.x, point.y}; }

Arguments ArgumentsOf(const Corners& corners) {
  return ArgumentsOf(corners[0]) + ArgumentsOf(corners[1]) + ArgumentsOf(corners[2]) + ArgumentsOf(corners[3]);
}

// Ten numbers, in the same order for a show and a move. A red of -1 says that the colour is kept;
// otherwise 0x804020 splits into 128, 64 and 32.
Arguments ArgumentsOf(const PictureLook& look) {
  const int red = look.color & kKeepColor ? -1 : look.color >> 16;
  return Arguments{look.frames, red, look.color >> 8 & 0xFF, look.color & 0xFF} +
         Arguments{look.pattern, look.opacity, look.blend, look.zoomX, look.zoomY, look.angle};
}

// Applied to shows only. A move passes its look on as it is, so there the keep values still reach
// the command. The duration in `frames` is left alone, and blend and colour are tested apart
// because each has a keep value of its own.
PictureLook Complete(PictureLook look) {
  const auto fill = [](int& value, int plain) { value = value == kKeepValue ? plain : value; };
  fill(look.pattern, 1);
  fill(look.opacity, 255);
  fill(look.zoomX, 100);
  fill(look.zoomY, 100);
  fill(look.angle, 0);
  if (look.blend == PictureBlend::kKeep) look.blend = PictureBlend::kAlpha;
  if (look.color == kKeepColor) look.color = kNeutralColor;
  return look;
}

}  // namespace

// A single command converts to a Script, so a list can mix commands with whole scripts. They are
// joined in order and keep their indents.
Script::Script(std::initializer_list<Script> parts) {
  for (const Script& part : parts) *this += part;
}

Script& Script::operator+=(const Script& more) {
  commands.insert(commands.end(), more.commands.begin(), more.commands.end());
  return *this;
}

// The code takes index 0 of the command's numbers, so the arguments start at index 1.
Script Command(CommandCode code, const Arguments& numbers, std::vector<std::string> texts) {
  EventCommand command = {.numbers = {std::to_underlying(code)}, .strings = std::move(texts)};
  for (const Argument number : numbers) command.numbers.push_back(number.value);
  return command;
}

Script Calculate(VariableId target, int left, Operator operation, int right) {
  return Command(kVariable, {target, left, operation, right});
}

// An assignment is written as a sum with 0. As `value` is an operand, it may also name a variable,
// whose content is then copied.
Script Set(VariableId target, int value) { return Calculate(target, value, Operator::kAdd, 0); }

// The target's id is also the left operand. Being a variable's name, it stands for the present
// value, so Add(v, -1) means v = v + -1.
Script Add(VariableId target, int amount) { return Calculate(target, target, Operator::kAdd, amount); }

Script SetText(VariableId target, std::string text) {
  return Command(kString, {StringOperation::kAssign, target}, {std::move(text)});
}

Script If(Condition condition, const Script& then, const Script& otherwise) {
  return Conditional(Command(kCondition, {condition.left, condition.comparison, condition.right}), then, otherwise);
}

Script IfText(VariableId variable, TextComparison comparison, std::string text, const Script& then,
              const Script& otherwise) {
  return Conditional(Command(kStringCondition, {variable, comparison}, {std::move(text)}), then, otherwise);
}

Script Label(std::string name) { return Command(kLabel, {}, {std::move(name)}); }

Script Jump(std::string label) { return Command(kJump, {}, {std::move(label)}); }

Script Call(int commonEvent, const std::vector<int>& numbers, std::vector<std::string> texts, VariableId result) {
  // The result goes before the numbers for the event, so it keeps its position however many of
  // them follow.
  const Arguments head = {CallOperation::kById, commonEvent, result};
  return Command(kCall, head + Arguments(numbers.begin(), numbers.end()), std::move(texts));
}

Script Wait(int frames) { return Command(kWait, {frames}); }

Script Say(std::string text) { return Command(kMessage, {}, {std::move(text)}); }

Script Choose(const std::vector<Option>& options, std::optional<int> onCancel) {
  std::vector<std::string> texts;
  Script branches;
  for (const Option& option : options) {
    // Must run before the push below: the size is then this option's own index, 0 for the first
    // and 1 for the second, which is also the place of its text in kChoice.
    branches += Block(Command(kBranch, {texts.size()}), option.then);
    texts.push_back(option.text);
  }
  // The choice comes first with all its texts, followed by the branches in the same order. -1
  // stands for no option to cancel with.
  return {Command(kChoice, {onCancel.value_or(-1), 0}, std::move(texts)), branches};
}

Script ReadButtons(VariableId target, int buttons) {
  return Command(kKeyInput, {KeyInputOperation::kButtons, target, buttons, false});
}

Script WaitForButtons(VariableId target, int buttons) {
  return Command(kKeyInput, {KeyInputOperation::kButtons, target, buttons, true});
}

Script EnableMovement(bool on) { return Command(kEnableInput, {EnableInputOperation::kMovement, -1, on}); }

Script Move(int character, std::vector<MoveCommand> route, int flags) {
  Script script = Command(kMoveRoute, {character});
  // The route travels beside the numbers, on the one command just made. Only the low eight bits of
  // `flags` survive the cast.
  script.commands[0].route = MoveRoute{.flags = static_cast<std::uint8_t>(flags), .commands = std::move(route)};
  return script;
}

Script Transfer(int mapId, Point tile, bool withTransition) {
  return Command(kTransfer, {mapId, tile.x, tile.y, withTransition});
}

// The value is split so that neither part reaches 1,000,000, where a number would name a variable:
// 2,345,678 is sent as 23 and 45,678.
Script SetTile(int layer, Point tile, int value) {
  constexpr int kUnit = 100'000;
  return Command(kTile, {layer, tile.x, tile.y, value / kUnit, value % kUnit});
}

Script PrepareTransition(int rule, int frames, bool wait) {
  return Command(kTransition, {TransitionOperation::kPrepare, rule, frames, wait});
}

Script StartTransition() { return Command(kTransition, {TransitionOperation::kStart}); }

Script Tone(int red, int green, int blue, int frames) {
  return Command(kScreenEffect, {EffectOperation::kTone, red, green, blue, frames});
}

Script Flash(int red, int green, int blue, int frames) {
  return Command(kScreenEffect, {EffectOperation::kFlash, red, green, blue, frames});
}

Script PlayRow(SoundKind kind, int row, int fade) {
  return Command(kSound, {SoundWord(SoundOperation::kPlayRow, kind), fade, 0, -1, row});
}

Script PlayFile(SoundKind kind, std::string file, int volume, int fade) {
  return Command(kSound, {SoundWord(SoundOperation::kPlayFile, kind), fade, 0, -1, volume, 100, 0}, {std::move(file)});
}

Script ShowPictures(int first, int last, PictureShow show, int delay) {
  using enum PictureShow::Kind;
  // A four-corner show is an image show as well; the flag kPictureByCorners in the word below
  // tells it apart.
  const PictureOperation operation = show.kind == kText     ? PictureOperation::kShowText
                                     : show.kind == kFigure ? PictureOperation::kShowFigure
                                                            : PictureOperation::kShowImage;
  const bool byCorners = show.kind == kFourCorner;
  // A bool times its flag gives the flag or 0. kPictureByCorners has to match the list built
  // below: a position takes two numbers and corners take eight, which moves the anchor from index
  // 17 to 23 of the command.
  const int word = std::to_underlying(operation) | show.relative * kPictureRelative | show.mapRelative * kPictureOnMap |
                   show.tiledFrame * kPictureTiledFrame | byCorners * kPictureByCorners;
  return Command(kPicture,
                 Arguments{word, first, last, delay} + ArgumentsOf(Complete(show.look)) +
                     (byCorners ? ArgumentsOf(show.corners) : ArgumentsOf(show.position)) +
                     Arguments{show.anchor, show.divisions.width, show.divisions.height},
                 {std::move(show.name)});
}

Script ShowPicture(int number, PictureShow show, int delay) {
  return ShowPictures(number, number, std::move(show), delay);
}

Script ShowPicture(int number, std::string file, Point at, PictureLook look) {
  return ShowPicture(number, {.name = std::move(file), .position = at, .look = look});
}

Script ShowText(int number, std::string text, Point at, PictureLook look) {
  return ShowPicture(number, {.kind = PictureShow::Kind::kText, .name = std::move(text), .position = at, .look = look});
}

// `move.to` holds either a point or corners. The visit picks the fitting ArgumentsOf, for two or
// eight numbers, and the flag in the word says which. They come last, so their length shifts
// nothing else.
Script MovePictures(int first, int last, const PictureMove& move, int delay) {
  const int word = std::to_underlying(PictureOperation::kMove) | move.relative * kPictureRelative |
                   std::holds_alternative<Corners>(move.to) * kPictureByCorners;
  const Arguments to = std::visit([](const auto& place) { return ArgumentsOf(place); }, move.to);
  return Command(kPicture, Arguments{word, first, last, delay} + ArgumentsOf(move.look) + to);
}

Script MovePicture(int number, const PictureMove& move, int delay) { return MovePictures(number, number, move, delay); }

Script ErasePictures(int first, int last, int frames) {
  // Follows the order of the other picture commands: a delay of 0, the frames, and then a colour
  // whose red of -1 means that it is kept.
  return Command(kPicture, {PictureOperation::kErase, first, last, 0, frames, -1, 0, 0});
}

Script AnimatePictures(int first, int last, const PictureEffect& effect) {
  return Command(kScreenEffect, {EffectOperation::kPictures, first, last, effect.code, effect.value1, effect.value2,
                                 effect.value3, effect.frames});
}

Script Download(std::string url, const Fetch& how) {
  // The short form, without a number for the options or a third text, serves a plain download. A
  // body that is present but empty does not take it, since the test is on the optional and not on
  // its text, and is still posted.
  if (!how.body && how.options == 0) return Command(CommandCode::kDownload, {how.flags, how.result}, {url, how.target});
  const int options = how.options | (how.body ? kDownloadPosts : 0);
  return Command(CommandCode::kDownload, {how.flags, how.result, options}, {url, how.target, how.body.value_or("")});
}

Script Save(int slot) { return Command(kSave, {SaveOperation::kGame, slot}); }

Script Load(int slot) { return Command(kLoad, {LoadOperation::kGame, slot}); }

Script Replay(int slot) { return Command(kLoad, {LoadOperation::kReplay, slot}); }

Script Reset() { return Command(kReset); }

Script EndGame() { return Command(kEndGame); }

Script DebugText(std::string text) { return Command(kDebugText, {}, {std::move(text)}); }

}  // namespace test::script
