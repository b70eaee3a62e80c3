// Blends: filters that combine the source, pixel by pixel, with a second graph.
#pragma once

#include <optional>

#include "media/base/geometry.h"

namespace varur {

enum class GraphBlendType {
  kNormal,
  kChannelMix,  // ignores the ratio
  kMultiply,
  kDifference,  // source minus blend graph, and never below 0
  kAdd,
  kScreen,
  kOverlay,
  kDodge,
  kBurn,
  kDarken,
  kLighten,
  kSoftLight,
  kHardLight,
  kExclusion,
  // Only these three change the source's alpha.
  kNormalWithAlpha,
  kAddWithAlpha,
  kMultiplyAlphaOnly,
};

// Where each channel of a channel mix comes from. Any other value leaves the source's own.
struct ChannelMix {
  enum From { kSourceRed, kSourceGreen, kSourceBlue, kSourceAlpha, kBlendRed, kBlendGreen, kBlendBlue, kBlendAlpha };

  int red = kSourceRed;
  int green = kSourceGreen;
  int blue = kSourceBlue;
  int alpha = kSourceAlpha;
};

struct GraphBlend {
  int graph = -1;
  GraphBlendType type = GraphBlendType::kNormal;
  int ratio = 255;
  bool premultiplied = false;  // both graphs and the result
  ChannelMix channels;

  // A device stretches this part of the graph over the source rectangle: all of it without a `start`, and as much as
  // the rectangle covers without an `end`. Software drawing always reads the graph at the source rectangle itself.
  std::optional<Point> start;
  std::optional<Point> end;
};

// Clips and answers as FilterGraphRectToGraph does.
int BlendGraphRectToGraph(int source, const Rect& rect, int destination, Point to, GraphBlend blend);

}  // namespace varur
