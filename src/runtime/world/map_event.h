// An event on the current map: a character whose looks and behaviour come from its active page.
#pragma once

#include "runtime/data/map_data.h"
#include "runtime/world/character.h"
#include "runtime/world/interpreter_frame.h"
#include "runtime/world/world_context.h"

namespace kest {

// Just after a load an event keeps its saved looks even if its page changes.
enum class Appearance { kFromPage, kKeep };

class Game_Event : public Game_Character {
 public:
  Game_Event() = default;
  Game_Event(MapEventData data, int mapId, const BasicData& basic);

  const MapEventData& Data() const { return data_; }
  // Null while no page's conditions hold.
  const EventPage* Page() const { return pageIndex_ < 0 ? nullptr : &data_.pages[pageIndex_]; }
  int PageIndex() const { return pageIndex_; }
  VariableScope Scope() const { return {.mapId = frame.owner.mapId, .mapEventId = id}; }

  // Whether the active page has commands that start this way.
  bool IsTriggeredBy(Trigger trigger) const;
  // Hands the active page to the main frame, unless that is busy.
  void Start(InterpreterFrame& mainFrame) const;

  // Makes the last page whose conditions hold the active one.
  void RefreshPage(const WorldContext& context, Appearance appearance = Appearance::kFromPage);

  friend void Visit(SaveBuffer& buffer, Game_Event& event);

  InterpreterFrame frame;    // Runs a parallel page. Other pages run in the world's main frame.
  int nextRouteCommand = 0;  // Of the page's route.

 private:
  void TakeAppearance(const EventPage& page);

  MapEventData data_;
  int pageIndex_ = -1;
};

}  // namespace kest
