/*
 * Computes sizes, rates and rectangles from its arguments alone and keeps no state. For a drag,
 * ConstrainSizing takes the frame off the proposed rectangle, lets either Crop or KeepAspect
 * correct the client size, puts the frame back and has Resize hold the edges that are not dragged.
 * The other functions scale, centre and snap the picture and find the room beside a task bar.
 */
#include "media/window/window_geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "media/base/numeric.h"

namespace varur {
namespace {

constexpr int kSmallestClientSide = 16;

struct ScaledClient {
  Size size;
  ExtendRate rate;
};

ExtendRate EvenRate(int length, int screenLength) {
  const double rate = static_cast<double>(length) / screenLength;
  return {rate, rate};
}

// The client may be smaller than the picture but not larger, down to the smallest side. A 640 x
// 480 screen at rate 1 and a wanted client of 800 x 300 give 640 x 300.
ScaledClient Crop(Size client, Size screen, ExtendRate rate) {
  const Size picture = Extend(screen, rate);
  return {{std::max(std::min(client.width, picture.width), kSmallestClientSide),
           std::max(std::min(client.height, picture.height), kSmallestClientSide)},
          rate};
}

bool FollowsWidth(SizingEdge edge, Size client, Size screen) {
  switch (edge) {
    case SizingEdge::kLeft:
    case SizingEdge::kRight: return true;
    case SizingEdge::kTop:
    case SizingEdge::kBottom: return false;
    // At a corner the side that asks for the larger picture leads. For 800 x 500 and a 640 x 480
    // screen, 384000 exceeds 320000, so the width leads and the client becomes 800 x 600.
    default: return client.width * screen.height > client.height * screen.width;
  }
}

ScaledClient KeepAspect(Size client, Size screen, SizingEdge edge) {
  const auto withWidth = [&](int width) { return Size{width, width * screen.height / screen.width}; };
  const auto withHeight = [&](int height) { return Size{height * screen.width / screen.height, height}; };

  const ScaledClient scaled = FollowsWidth(edge, client, screen)
                                  ? ScaledClient{withWidth(client.width), EvenRate(client.width, screen.width)}
                                  : ScaledClient{withHeight(client.height), EvenRate(client.height, screen.height)};
  if (std::min(scaled.size.width, scaled.size.height) >= kSmallestClientSide) return scaled;

  // The screen's shorter side gets the minimum, so the longer one cannot fall below it. A 640 x
  // 480 screen gives 21 x 16 at a rate of 21 / 640.
  const Size smallest = screen.width < screen.height ? withWidth(kSmallestClientSide) : withHeight(kSmallestClientSide);
  return {smallest, EvenRate(smallest.width, screen.width)};
}

// The dragged edges move; where only one is dragged, the right or the bottom one follows.
Rect Resize(const Rect& rect, SizingEdge edge, Size size) {
  using enum SizingEdge;
  const bool movesLeft = edge == kLeft || edge == kTopLeft || edge == kBottomLeft;
  const bool movesTop = edge == kTop || edge == kTopLeft || edge == kTopRight;
  return Rect::At({movesLeft ? rect.right - size.width : rect.left, movesTop ? rect.bottom - size.height : rect.top},
                  size);
}

}  // namespace

Size Extend(Size size, ExtendRate rate) {
  return {TruncateToInt(size.width * rate.x), TruncateToInt(size.height * rate.y)};
}

ExtendRate FittingRate(Size screen, Size client) {
  // One pixel is held back from each side. A 640 x 480 screen in a client of 1921 x 1081 gets the
  // smaller of 3 and 2.25. A client side of one pixel or less falls back to the default rate.
  const double rate = std::min((client.width - 1.0) / screen.width, (client.height - 1.0) / screen.height);
  return rate > 0 ? ExtendRate{rate, rate} : ExtendRate{};
}

Rect CentredIn(const Rect& area, Size size) {
  return Rect::At({area.left + (area.Width() - size.width) / 2, area.top + (area.Height() - size.height) / 2}, size);
}

Rect SnapEdges(Rect inner, const Rect& outer, int reach) {
  const auto snap = [reach](int& edge, int to) {
    // The difference is taken in 64 bits, so that edges far apart cannot overflow it.
    if (std::abs(std::int64_t{edge} - to) <= reach) edge = to;
  };
  snap(inner.left, outer.left);
  snap(inner.top, outer.top);
  snap(inner.right, outer.right);
  snap(inner.bottom, outer.bottom);
  return inner;
}

Rect PresentedPicture(const WindowLayout& layout, bool emulated320x240) {
  if (!layout.maximisedClient || layout.resizable || layout.keepsSize || emulated320x240) return layout.picture;
  return SnapEdges(layout.picture, Rect::At({}, *layout.maximisedClient), 1);
}

Rect AreaBesideTaskBar(const Rect& display, const std::optional<Rect>& taskBar) {
  if (!taskBar) return display;
  // Clipping makes a bar on another display empty, so it takes nothing away. A bar that covers the
  // display is ignored too, as it would leave no area.
  const Rect bar = Intersect(display, *taskBar);
  if (bar.Empty() || bar == display) return display;

  Rect area = display;
  if (bar.Width() == display.Width()) {
    if (bar.top == display.top) area.top = bar.bottom;
    if (bar.bottom == display.bottom) area.bottom = bar.top;
  } else if (bar.Height() == display.Height()) {
    if (bar.left == display.left) area.left = bar.right;
    if (bar.right == display.right) area.right = bar.left;
  }
  return area;
}

Sizing ConstrainSizing(const Rect& proposed, SizingEdge edge, const SizingRules& rules) {
  // The size may be negative here when the proposal is smaller than the frame; both ways of
  // correcting it raise it to the minimum.
  const Size wanted{std::min(proposed.Width(), rules.desktop.width) - rules.frame.width,
                    std::min(proposed.Height(), rules.desktop.height) - rules.frame.height};
  const auto [client, rate] =
      rules.fixedRate ? Crop(wanted, rules.screen, *rules.fixedRate) : KeepAspect(wanted, rules.screen, edge);
  return {Resize(proposed, edge, {client.width + rules.frame.width, client.height + rules.frame.height}), rate};
}

}  // namespace varur
