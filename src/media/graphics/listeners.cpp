#include "media/graphics/listeners.h"

#include <algorithm>
#include <vector>

namespace varur {
namespace {

std::vector<GraphicsListener*> listeners;

}  // namespace

void AddGraphicsListener(GraphicsListener& listener) {
  if (std::ranges::find(listeners, &listener) == listeners.end()) listeners.push_back(&listener);
}

void RemoveGraphicsListener(GraphicsListener& listener) { std::erase(listeners, &listener); }

void NotifyGraphicsListeners(void (GraphicsListener::*event)()) {
  // A copy, because a listener may remove itself.
  for (GraphicsListener* const listener : std::vector(listeners)) (listener->*event)();
}

}  // namespace varur
