// Circles and ovals thicker than a pixel, as the runs of pixels that they cover.
#pragma once

#include <climits>
#include <span>

#include "media/base/geometry.h"
#include "media/base/tracked.h"

namespace varur {

// Keeps its memory from one ring to the next.
class RingRasteriser {
 public:
  // The runs on the rows of `clip`, top to bottom and each one pixel high. They are valid until the next call.
  // A circle too small for a hole is a disc.
  std::span<const Rect> Circle(Point center, int radius, int thickness, const Rect& clip);
  std::span<const Rect> Oval(Point center, Size radii, int thickness, const Rect& clip);

  static bool OvalHasHole(Size radii, int thickness);

  // Gives the memory back.
  void Release() {
    rows_ = TrackedVector<Row>{TrackedAllocator<Row>()};
    spans_ = TrackedVector<Rect>{TrackedAllocator<Rect>()};
  }

 private:
  // How far the outer edge reaches from the centre column, and how close the inner one comes.
  struct Row {
    int outer = -1;
    int inner = INT_MAX;
  };
  enum class Edge { kOuter, kInner };

  void Start(Point center, const Rect& clip);
  void Record(Edge edge, int x, int y);
  void TraceCircle(Edge edge, int radius);
  void TraceOval(Edge edge, Size radii);
  std::span<const Rect> Finish();

  Point center_;
  int top_ = 0;
  TrackedVector<Row> rows_{TrackedAllocator<Row>()};
  TrackedVector<Rect> spans_{TrackedAllocator<Rect>()};
};

}  // namespace varur
