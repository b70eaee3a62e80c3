/*
 * Runs the sample game with an extra parallel event that writes a line of numbers to state.txt
 * when the line changes, and parses that line back. Steps that press keys poll the parsed state
 * until the game shows the effect, and throw with the state and the error log if it does not. The
 * event and State() are tied together by nothing but the order of the fields, so a new field must
 * go into both at the same place.
 */
#include "watched_sample.h"

#include <sstream>
#include <stdexcept>

#include "support/event_script/event_script.h"

namespace test {
namespace {

using namespace kest;
using namespace script;

constexpr char kStateFile[] = "state.txt";

Script ReportChanges() {
  using variable_id::Number, variable_id::PartyField, variable_id::String;
  constexpr int kMap = 90, kButtons = 91, kCopy = 92, kChoiceLine = 201;
  constexpr VariableId kReport = String(90), kLastReport = String(91);
  const VariableId fields[] = {Number(kMap),
                               PartyField(0, CharacterField::kTileX),
                               PartyField(0, CharacterField::kTileY),
                               PartyField(1, CharacterField::kTileX),
                               PartyField(1, CharacterField::kTileY),
                               sample::kMode,
                               sample::kQuest,
                               variable_id::SystemNumber(kChoiceLine),
                               Number(kButtons)};

  // Twice a single bit less one is that bit and all the bits below it, as 8 gives 15, so the mask
  // takes in the buttons up to cancel.
  Script script = {Command(CommandCode::kVariablePlus, {VariablePlusOperation::kMap, Number(kMap)}),
                   ReadButtons(Number(kButtons), 2 * kButtonCancel - 1), SetText(kReport, "")};
  // The text names one fixed variable, number 92, so each field is copied there first. Each turn
  // then appends a space and the value to string 90.
  for (const VariableId field : fields) script += {Set(Number(kCopy), field), SetText(kReport, R"(\s[90] \v[92])")};
  // String 91 remembers the line last written. Without it the parallel event would write the file
  // on every pass.
  return script += IfText(kLastReport, TextComparison::kNotEqual, R"(\s[90])",
                          {Command(CommandCode::kString, {StringOperation::kWriteFile}, {kStateFile, R"(\s[90])"}),
                           SetText(kLastReport, R"(\s[90])")});
}

std::string_view KeyOf(ButtonBit button) {
  switch (button) {
    case kButtonUp: return "Up";
    case kButtonDown: return "Down";
    case kButtonLeft: return "Left";
    case kButtonRight: return "Right";
    case kButtonDecide: return "z";
    default: return "x";
  }
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const SampleState& s) {
  return out << "map " << s.map << " at " << s.tile.x << "," << s.tile.y << ", follower at " << s.followerTile.x << ","
             << s.followerTile.y << ", mode " << s.mode << ", quest " << s.quest << ", choice " << s.choiceLine
             << ", buttons " << s.heldButtons;
}

WatchedSample::WatchedSample(const std::filesystem::path& folderName, Packing packing) : InstalledGame(folderName) {
  GameBuilder game = sample::DescribeGame();
  game.basic.playerPace *= 4;  // Where a device is emulated, every frame is slow.
  game.AddCommonEvent({.trigger = CommonTrigger::kParallel, .commands = ReportChanges()});
  Install(game, packing);
}

SampleState WatchedSample::State() const {
  // Empty text leaves the defaults, because the first extraction fails before it stores anything.
  // A line that stops early leaves the later fields at theirs.
  SampleState s;
  std::istringstream(Read(kStateFile)) >> s.map >> s.tile.x >> s.tile.y >> s.followerTile.x >> s.followerTile.y >>
      s.mode >> s.quest >> s.choiceLine >> s.heldButtons;
  return s;
}

void WatchedSample::Await(const std::function<bool(const SampleState&)>& condition) const {
  Expect(WaitUntil([&] { return condition(State()); }));
}

void WatchedSample::Expect(bool happened) const {
  if (!happened) throw std::runtime_error((std::ostringstream() << "stuck in " << State() << "\n" << ErrorLog()).str());
}

void WatchedSample::StartToTitle() {
  // A file left by an earlier run could satisfy the wait below before the game has started.
  std::filesystem::remove(Folder() / kStateFile);
  Start();
  Await([](const SampleState& s) { return s.map == sample::kTitleMap && s.choiceLine == 0; });
}

void WatchedSample::Tap(ButtonBit button) {
  // The buttons must equal this one alone. The wait for zero afterwards makes the next tap a new
  // press for the game.
  Expect(HoldUntil(KeyOf(button), [&] { return State().heldButtons == button; }));
  Await([](const SampleState& s) { return s.heldButtons == 0; });
}

// A key that repeats may carry the cursor too far, but it comes round again.
void WatchedSample::MoveCursorTo(int line) {
  Await([](const SampleState& s) { return s.choiceLine != SampleState::kNoChoice; });
  // The condition itself presses the key. It still answers from the state read before the tap, so
  // the next poll judges the new line: from 0 to 2 takes two taps.
  Await([&](const SampleState& s) {
    if (s.choiceLine != line) Tap(kButtonDown);
    return s.choiceLine == line;
  });
}

void WatchedSample::Choose(int line) {
  MoveCursorTo(line);
  Tap(kButtonDecide);
}

void WatchedSample::WalkTo(ButtonBit direction, sample::Map map, Point tile) {
  const auto hasArrived = [&](const SampleState& s) { return s.map == map && s.tile == tile; };
  // Time runs out only for a walk that gets nowhere.
  for (SampleState before = State(); !HoldUntil(KeyOf(direction), [&] { return hasArrived(State()); });
       before = State())
    Expect(State().tile != before.tile);
  Await([](const SampleState& s) { return s.heldButtons == 0; });
}

void WatchedSample::FinishScene(ButtonBit button) {
  // Before the game reports the scene the mode is another one, and the loop below would end
  // without a single tap.
  Await([](const SampleState& s) { return s.mode == sample::kInScene; });
  while (State().mode == sample::kInScene) Tap(button);
}

}  // namespace test
