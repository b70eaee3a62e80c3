// The effects that play on top of a picture's own move. Their counters run in game frames.
#pragma once

#include "runtime/data/save_buffer.h"
#include "runtime/presentation/pictures/held_apart.h"
#include "runtime/presentation/pictures/picture_command.h"
#include "runtime/presentation/pictures/tween.h"

namespace kest {

// Most pictures never play an effect, so their effects take no room in the picture until one starts: the walks of every
// frame then pass over a pointer, not three hundred bytes of counters at rest.
class PictureEffects {
 public:
  // Codes that are none of these effects do nothing.
  void Start(const PictureEffect& effect);

  // One frame. A pattern animation that plays once leaves its steps in `pattern`.
  void Update(int& pattern);

  Rgb ColorOffset() const;
  PointD Shift() const;
  Point ZoomPoint() const { return Read().zoomPoint_.At(Read().zoomPercent_.time); }
  int ZoomPointPercent() const { return Read().zoomPercent_.Now(); }
  // The zoom factor, the extra angle and opacity and the pivot offset reach the placement only from the update after
  // they start, and until they are back at rest.
  PointD Zoomed(PointD zoom) const;
  int ExtraAngle() const { return Read().angleOrOpacityActive_ ? TurningAngle() : 0; }
  int ExtraOpacity() const { return Read().angleOrOpacityActive_ ? Read().extraOpacity_.Now() : 0; }
  Point PivotOffset() const { return Read().pivotActive_ ? Read().pivotOffset_.Now() : Point{}; }
  // The hit test turns by the extra angle even before the update.
  int TurningAngle() const { return Read().extraAngle_.Now(); }
  int ShownPattern(int pattern) const { return Read().patterns_.interval > 0 ? Read().patterns_.current : pattern; }

  // The effects lie scattered over a picture's saved record, in the order in which they joined it.
  void VisitToneShiftAndZoom(SaveBuffer& buffer);
  void VisitColorCycle(SaveBuffer& buffer);
  void VisitBreathing(SaveBuffer& buffer);
  void VisitPatternAnimation(SaveBuffer& buffer);
  void VisitPivotZoomAndAngle(SaveBuffer& buffer);
  void VisitExtraOpacity(SaveBuffer& buffer);

 private:
  // A tone's channels run from 0 to 200, and 100 changes nothing.
  struct Glow {
    friend bool operator==(const Glow&, const Glow&) = default;

    Rgb tone;
    Countdown time;
  };

  struct ColorCycle {
    enum class Mode { kSwing, kSaw };

    friend bool operator==(const ColorCycle&, const ColorCycle&) = default;
    void Update();

    Rgb tone;
    int period = 0;
    int counter = 0;
    Mode mode = Mode::kSwing;
  };

  struct Shake {
    friend bool operator==(const Shake&, const Shake&) = default;
    void Update();
    PointD Offset() const;

    Point amplitude;
    int swings = 0;
    int period = 0;
    int phase = 0;
  };

  struct Breathing {
    friend bool operator==(const Breathing&, const Breathing&) = default;
    void Update();
    PointD ExtraZoom() const;

    Point amplitude;
    int counter = 0;  // Below 0 it rests.
    int period = 0;
    int restFrames = 0;
  };

  struct PatternAnimation {
    enum class Mode { kOnce = 0, kLoop = 1, kForward = 2, kBackward = -2 };

    friend bool operator==(const PatternAnimation&, const PatternAnimation&) = default;
    void Update(int& pattern);

    int from = 0;
    int to = 0;
    int counter = 0;
    int interval = 0;
    Mode mode = Mode::kOnce;
    int current = 0;
  };

  // The counters and values of every effect; a default one is at rest.
  struct State {
    friend bool operator==(const State&, const State&) = default;

    Glow flash_;
    Glow pulse_;
    Fade<Rgb> tone_{Rgb{100, 100, 100}};
    ColorCycle cycle_;
    Fade<Point> shift_;
    Shake shake_;
    Tween<Point> zoomPoint_;
    Fade<int> zoomPercent_{100};
    Breathing breathing_;
    PatternAnimation patterns_;
    Fade<Point> pivotOffset_;
    Fade<Point> zoomFactor_{Point{100, 100}};
    Fade<int> extraAngle_;
    Fade<int> extraOpacity_;
    bool zoomFactorActive_ = false;
    bool angleOrOpacityActive_ = false;
    bool pivotActive_ = false;
  };

  static const State kAtRest;

  const State& Read() const { return state_ ? *state_ : kAtRest; }
  State& Own();
  // Writing a save reads a copy of the state at rest, as that of a picture without one.
  template <typename VisitState>
  void VisitWith(SaveBuffer& buffer, VisitState visit);

  void StartZoomAboutPoint(Point point, int percent, int frames);

  HeldApart<State> state_;  // None until an effect starts.
};

// The channels of a colour word or a saved tone.
constexpr Rgb UnpackChannels(int packed) { return {packed / 0x10000, packed % 0x10000 / 0x100, packed % 0x100}; }

}  // namespace kest
