/*
 * Builds the title screen and the pause menu as scripts and hooks them into the game. The title's
 * script starts by itself on the title map and offers its choices again until one of them leads
 * away. From then on kMode links two common events: the key watcher turns kWalking into kInMenu,
 * which starts the pause menu, and that ends by setting kWalking again. AddMenus needs the title
 * map to exist already.
 */
#include "sample/menus.h"

#include "sample/stagecraft.h"

namespace sample {
namespace {

using namespace kest;
using namespace test::script;

constexpr int kSlot = 0;

// The message is reached when there was nothing to load, as a load that works does not come back
// here.
Script Continue() { return {Load(kSlot), Scene(Narrate("There is no saved journey yet."))}; }

Script NewGame() {
  const auto graphicOf = [](int member) { return variable_id::PartyField(member, CharacterField::kGraphic); };
  constexpr VariableId kFacing = variable_id::PartyField(0, CharacterField::kDirection);
  // The menu key waits for kMode to be kWalking, so that is set last, after the travel.
  return {SetText(graphicOf(0), "Characters/wren.png"), SetText(graphicOf(1), "Characters/fox.png"),
          Set(kFacing, std::to_underlying(Direction::kRight)), TravelTo(kCape, kStart), Set(kMode, kWalking)};
}

Script TitleScreen() {
  constexpr Point kLamp{520, 186};
  return {PreferFreeFonts(),
          SetUpWindows(),
          ShowPicture(kHeadland, "Backdrops/headland.png", {0, 0}),
          ShowPicture(kBeam, {.name = "Scenery/beam.single.png",
                              .position = kLamp,
                              .anchor = Anchor::kCenter,
                              .look = {.blend = PictureBlend::kAdd}}),
          AnimatePicture(kBeam, {.code = PictureEffectCode::kBreathe, .value1 = -70, .frames = 150}),
          ShowText(kLogo,
                   R"(\font[2]\f[54]\E\wE[2]\c[1]The Last Ember)"
                   "\n"
                   R"(\font[1]\f[22]\wE[1]\c[0]\mx[6]さいごの灯)",
                   {44, 48}, {.frames = 40}),
          ShowText(kHint, R"(\f[14]\c[3]\sysS[0]: choose, talk   \sysS[1]: menu)", {420, 452}),
          Label("menu"),
          PlaceChoices({120, 324}),
          Choose({{"New game", {NewGame(), Jump("done")}}, {"Continue", Continue()}, {"Quit", EndGame()}}),
          Jump("menu"),
          Label("done")};
}

Script PauseMenu() {
  // The index of "Carry on", counted from 0, which has to follow when choices are added before it.
  // That choice has no commands and goes straight on to kWalking.
  constexpr int kCarryOn = 3;
  // The save is taken before anything opens, for a load does not resume this event.
  const Script save = {Set(kMode, kWalking), Save(kSlot), Scene(Narrate(R"(\i[1] Your journey is saved.)"))};
  return {Play(kConfirmEffect), PlaceChoices({548, 16}),
          Choose({{"Save", save}, {"Load", Continue()}, {"Quit", EndGame()}, {"Carry on"}}, kCarryOn),
          Set(kMode, kWalking)};
}

}  // namespace

void AddMenus(test::GameBuilder& game) {
  test::AddEvent(game.maps[kTitleMap], {1, 0}, {{.trigger = Trigger::kAutomatic, .commands = TitleScreen()}}, "Title");
  // kMode is tested again after the wait, because it can change before the button is pressed.
  game.AddCommonEvent({.name = "Menu key",
                       .trigger = CommonTrigger::kParallel,
                       .condition = Is(kMode, kWalking),
                       .commands = Script{WaitForButtons(variable_id::OwnCommonSelf(0), kButtonCancel),
                                          If(Is(kMode, kWalking), Set(kMode, kInMenu))}});
  game.AddCommonEvent(
      {.name = "Menu", .trigger = CommonTrigger::kAutomatic, .condition = Is(kMode, kInMenu), .commands = PauseMenu()});
}

}  // namespace sample
