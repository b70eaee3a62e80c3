#include "media/graphics/listeners.h"

#include <algorithm>
#include <vector>

#include "media/base/tracked.h"

namespace varur {
namespace {

TrackedVector<GraphicsListener*> listeners{TrackedAllocator<GraphicsListener*>()};

}  // namespace

void AddGraphicsListener(GraphicsListener& listener) {
  if (std::ranges::find(listeners, &listener) == listeners.end()) listeners.push_back(&listener);
}

// The list's memory goes with the last one, so that none is left once the library has ended.
void RemoveGraphicsListener(GraphicsListener& listener) {
  std::erase(listeners, &listener);
  if (listeners.empty()) TrackedVector<GraphicsListener*>().swap(listeners);
}

void NotifyGraphicsListeners(void (GraphicsListener::*event)()) {
  // A copy, because a listener may remove itself.
  for (GraphicsListener* const listener : std::vector(listeners)) (listener->*event)();
}

}  // namespace varur
