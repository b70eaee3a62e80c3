/*
 * Builds an event from its map data and keeps it on the page that suits the state of the game.
 * RefreshPage picks the page, which then supplies the looks and the commands to start. A change of
 * page resets the event's own frame and its place in the route, as both belong to the page that
 * was left.
 */
#include "runtime/world/map_event.h"

#include <algorithm>
#include <utility>

#include "runtime/world/variables.h"

namespace kest {

Game_Event::Game_Event(MapEventData data, int mapId, const BasicData& basic)
    : Game_Character(data.id, basic), data_(std::move(data)) {
  position = {2 * data_.tile.x, 2 * data_.tile.y};
  frame.owner = {FrameOwner::Kind::kMapEvent, id, mapId};
}

bool Game_Event::IsTriggeredBy(Trigger trigger) const {
  const EventPage* page = Page();
  return page && page->trigger == trigger && page->commands;
}

void Game_Event::Start(InterpreterFrame& mainFrame) const {
  // An idle main frame needs an active page here, so callers ask IsTriggeredBy first.
  if (!mainFrame.Running()) mainFrame.Start(Page()->commands, Scope());
}

void Game_Event::RefreshPage(const WorldContext& context, Appearance appearance) {
  const auto holds = [&](const Condition& condition) { return Holds(context, condition, Scope()); };
  // Runs from the last page down, so later pages take precedence. A page without conditions holds
  // at once, and -1 remains when none does.
  int chosen = static_cast<int>(data_.pages.size()) - 1;
  while (chosen >= 0 && !std::ranges::all_of(data_.pages[chosen].conditions, holds)) --chosen;
  // Leaving early lets a parallel page run on undisturbed.
  if (chosen == pageIndex_) return;

  pageIndex_ = chosen;
  nextRouteCommand = 0;
  frame.Reset();
  if (!Page()) {
    SetGraphicFile("");
  } else if (appearance == Appearance::kFromPage) {
    TakeAppearance(*Page());
  }
}

void Game_Event::TakeAppearance(const EventPage& page) {
  SetGraphicFile(page.graphic);
  tileGraphic = page.tileGraphic;
  Turn(page.direction);
  // A negative pattern selects the middle one, 1 of 3. Larger numbers stop at the last: 5 becomes
  // 2.
  pattern = restPattern = page.pattern < 0 ? patternCount / 2 : std::min<int>(page.pattern, patternCount - 1);
  opacity = page.opacity;
  blend = page.blend;
  shadow = page.shadow;
  speed = page.route.speed;
  animationSpeed = page.route.animationSpeed;
  options = page.route.options;
}

// The pages are saved too, so that a save resumes the events as they were even if the game has been edited since.
void Visit(SaveBuffer& buffer, Game_Event& event) {
  buffer(static_cast<Game_Character&>(event), event.data_, event.pageIndex_, event.nextRouteCommand, event.frame);
  // Keeps both ids equal after a load; Scope and FindEvent use this one.
  event.id = event.data_.id;
  // -1, for no active page, is valid; std::cmp_less compares it with the unsigned size correctly.
  buffer.Require(event.pageIndex_ >= -1 && std::cmp_less(event.pageIndex_, event.data_.pages.size()));
  buffer.Require(event.nextRouteCommand >= 0);
}

}  // namespace kest
