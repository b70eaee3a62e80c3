/*
 * Puts the people, the shrine and the ways between the maps in place as events. The plot hangs on
 * kQuest: the keeper's talk moves it to kSeekingEmber, the shrine to kCarryingEmber, and the
 * keeper again to kLampLit. Event pages made with When() ask for one of these values, so setting
 * the variable is what changes how people and things look and answer. AddStory() needs the maps to
 * be there already.
 */
#include "sample/story.h"

#include "runtime/world/character.h"
#include "sample/maps.h"
#include "sample/stagecraft.h"

namespace sample {
namespace {

using namespace kest;
using namespace test::script;
using test::AddEvent;

const Speaker kWren = {"Wren", "Portraits/wren.png"};
const Speaker kKeeper = {"Old Tam", "Portraits/keeper.png"};
// The name switches to font 1 and back to 0, so that the switch does not run on into the text that
// Says() puts after it.
const Speaker kTraveller = {R"(\font[1]旅人\font[0])", "Portraits/traveller.png"};

// Fills the first condition slot of its own copy of the page, replacing a condition that was
// there.
EventPage When(Quest quest, EventPage page) {
  page.conditions[0] = Is(kQuest, quest);
  return page;
}

EventPage Doing(EventPage page, const Script& script) {
  page.commands = script;
  return page;
}

EventPage WayTo(Map map, Point tile) { return {.trigger = Trigger::kPlayerTouch, .commands = TravelTo(map, tile)}; }

Script Flare() { return {Play(kKindleEffect), Flash(255, 200, 120, 40)}; }

// Only the first answer sets kQuest. After the second it is still kNotAsked, so the keeper asks
// again next time.
Script AskForHelp() {
  return Scene({
      kKeeper.Says(R"(The great lamp has gone out, Wren,\.)"
                   "\nand the boats are still at sea."),
      PlaceChoices({140, 260}),
      kKeeper.Says(R"(An \i[1]\c[2]ember\c[0] still burns at the shrine)"
                   "\nin the wood. Will you fetch it for me?"),
      Choose({{"Leave it to us!",
               {Set(kQuest, kSeekingEmber), kKeeper.Says(R"(Follow the road \c[2]west\c[0], and mind the mist.)")}},
              {"Not just yet.", kKeeper.Says(R"(\sp[8]...\sp[70] Don't be long. The sun won't wait.)")}},
             1),
  });
}

// Takes down the badge that the shrine put up. Once kQuest is kLampLit, the pages of the lit
// lighthouse and its beam have their condition met.
Script LightTheLamp() {
  constexpr int kFox = kFirstFollowerId;
  return Scene({
      kKeeper.Says("You found it! Stand back, now."),
      ErasePicture(kEmberBadge, 20),
      Flare(),
      Set(kQuest, kLampLit),
      Move(kFox, {{MoveCode::kJump}, {MoveCode::kJump}}),
      kWren.Says(R"(\f[26]Look!\f[20]\. The boats are turning for home.)"),
      Narrate("\n"
              R"(\font[2]\f[26]\c[1]The End.\font[0]\f[20]\c[0]   Thank you for playing.)"),
  });
}

// The keeper stands at (21, 9), one tile right of kBesideKeeper. His first page has no condition
// and serves for kNotAsked. The order relies on a later page whose condition holds being chosen
// over an earlier one, so keep the unconditional page first.
void AddKeeper(MapData& cape) {
  const EventPage keeper = {.graphic = "Characters/keeper.png", .direction = Direction::kLeft};
  AddEvent(cape, kBesideKeeper + Point{1, 0},
           {Doing(keeper, AskForHelp()),
            When(kSeekingEmber, Doing(keeper, Scene(kKeeper.Says("West along the road, and over the bridge.")))),
            When(kCarryingEmber, Doing(keeper, LightTheLamp())),
            When(kLampLit, Doing(keeper, Scene(kKeeper.Says("She has never burned brighter."))))},
           "Keeper");
  AddEvent(cape, {20, 7}, {Prop("lighthouse"), When(kLampLit, Prop("lighthouse_lit"))}, "Lighthouse");
  // With no unconditional page, the beam has nothing to show until the lamp is lit.
  AddEvent(cape, {20, 3}, {When(kLampLit, Light("beam"))}, "Beam");
}

void AddTraveller(MapData& cape) {
  const auto step = [](Direction way) { return MoveCommand{MoveCode::kStep, std::to_underlying(way)}; };
  const MoveCommand left = step(Direction::kLeft), right = step(Direction::kRight);
  const MoveCommand faceTheSea = {MoveCode::kFace, std::to_underlying(Direction::kUp)}, gaze = {MoveCode::kWait, 120};
  // The traveller says that the sunset is beautiful, and that the shrine in the wood is said to
  // have a fire that never goes out. Wren puts only the second part into English, so change the
  // two together.
  const Script talk = Scene({
      kTraveller.Says(R"(\font[1]\space[11]きれいな\c[2]\r[夕焼,ゆうや]け\c[0]ですね。\!)"
                      "\n"
                      R"(\r[森,もり]の\r[祠,ほこら]には、消えない火があるそうですよ。)"),
      kWren.Says(R"(\c[3](She says that the fire at the shrine)"
                 "\nnever goes out.)"),
  });
  // The two steps left and two right cancel out, from x = 12 to 10 and back, so the repeating
  // route does not drift.
  AddEvent(cape, {12, 8},
           {{.graphic = "Characters/traveller.png",
             .route = {.type = MoveType::kRoute,
                       .speed = 1,
                       .flags = kRouteRepeats,
                       .commands = {gaze, left, left, faceTheSea, gaze, right, right, faceTheSea}},
             .commands = talk}},
           "Traveller");
}

void AddShrine(MapData& wood) {
  const Point shrine = kBeforeShrine - Point{0, 1};
  // Setting kCarryingEmber ends the condition of the page that runs this, so the ember is taken
  // once. After that the shrine falls back to its first page, which also serves before the keeper
  // has asked.
  const Script takeEmber = Scene({
      Narrate(R"(A small flame dances on the stone.\.)"
              "\nIt leans toward you, as if it had been waiting."),
      Flare(),
      Set(kQuest, kCarryingEmber),
      ShowPicture(kEmberBadge, "BasicData/icon001.png", {16, 60}, {.zoomX = 200, .zoomY = 200, .frames = 20}),
      kWren.Says(R"(The \i[1]\c[2]ember\c[0]! Quick, back to Old Tam.)"),
  });
  AddEvent(wood, shrine,
           {Doing(Prop("shrine"), Scene(Narrate("The flame burns on, quiet and warm."))),
            When(kSeekingEmber, Doing(Prop("shrine"), takeEmber))},
           "Shrine");
  // A second event on the shrine's own tile, so that the flame animates by itself; it passes
  // through, and so can share the tile.
  AddEvent(wood, shrine,
           {{.graphic = "Characters/flame.png",
             .shadow = kNoShadow,
             .route = {.options = kAnimatesStanding | kPassesThrough}}},
           "Flame");
}

}  // namespace

void AddStory(test::GameBuilder& game) {
  MapData& cape = game.maps[kCape];
  MapData& wood = game.maps[kWood];
  AddKeeper(cape);
  AddTraveller(cape);
  AddShrine(wood);
  AddEvent(cape, {2, 10}, {Doing(Prop("signpost"), Scene(Narrate("West: Whisper Wood\nEast: the lighthouse")))});

  // Each way leads to the tile just inside the other map's edge, not onto the event that leads
  // back. In a wood 30 tiles wide that event is at x = 29, and the player arrives at 28.
  const int road = kStart.y, edgeOfWood = wood.layers.Width() - 1;
  AddEvent(cape, {0, road}, {WayTo(kWood, {edgeOfWood - 1, road})}, "To the wood");
  AddEvent(wood, {edgeOfWood, road}, {WayTo(kCape, {1, road})}, "To the cape");
}

}  // namespace sample
