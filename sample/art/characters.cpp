// The people, the fox and the small living lights.
#include <cmath>

#include "sample/art/art.h"
#include "sample/art/palette.h"

namespace sample::art {
namespace {

constexpr int kPatterns = 3;
constexpr int kRestingPattern = 1;

// The right side is the left one mirrored.
struct Views {
  // A View points at one of these members, so a single value picks the same side from the head,
  // the body, the legs and the headwear.
  Drawing front, left, back;
};
using View = Drawing Views::*;

// Each pattern fills one column of the sheet. The paint function should return a picture no larger
// than a cell, as Stamp would let a larger one run over its neighbours.
Canvas Sheet(Size cell, const std::function<Canvas(View, int pattern)>& paint) {
  Canvas sheet({kPatterns * cell.width, 4 * cell.height});
  for (int pattern = 0; pattern < kPatterns; ++pattern) {
    const Canvas left = paint(&Views::left, pattern);
    const Canvas rows[] = {paint(&Views::front, pattern), left, left.Mirrored(), paint(&Views::back, pattern)};
    for (int row = 0; row < 4; ++row) sheet.Stamp({pattern * cell.width, row * cell.height}, rows[row]);
  }
  return sheet;
}

// clang-format off

// Capitals are the lighter shade. h: hair, s: skin, e: eye, r: cheek, c: coat, a: accent, b: boots, t: hat.
const Views kHead = {
    {"....hHHHhh....",
     "..hHHHHHHhhh..",
     ".hHHHhHHhhhhh.",
     ".hHHhhhhhhhhh.",
     ".hhhShhSShhhh.",
     ".hhSSSSSSSShh.",
     ".hSSeSSSSeSsh.",
     ".hSSeSSSSeSsh.",
     ".hhrSSSSSSrhh.",
     "..hhsSSSSshh.."},
    {"....hHHHhh....",
     "..hHHHHHHhhh..",
     ".hHHHHHHhhhhh.",
     ".hHhhHHhhhhhh.",
     ".hhShhhhhhhhh.",
     "..SSSShhhhhhh.",
     "..SeSSShShhhh.",
     "..SeSSSSshhhh.",
     "..SSrSSshhhhh.",
     "...sSSsshhhh.."},
    {"....hHHHhh....",
     "..hHHHHHHhhh..",
     ".hHHHHHHHhhhh.",
     ".hHHhHHhhhhhh.",
     ".hhHhhHhhhhhh.",
     ".hhhhhhhhhhhh.",
     ".hhhhhhhhhhhh.",
     ".hhhhhhhhhhhh.",
     ".hhhhhhhhhhhh.",
     "..hhhhhhhhhh.."}};

const Views kBody = {
    {"...AAAAAAaa...",
     "..CCaaaaAacc..",
     ".CCCCCCCAaccc.",
     ".CcCCCCCacccc.",
     ".ScCCCCCccccs.",
     "..CCCCCCcccc..",
     "..cccccccccc.."},
    {"...AAAAAaaa...",
     "....aaCCcaAa..",
     "....CCCCccaAa.",
     "...CCcCCccc.a.",
     "...CCcSSccc...",
     "...CCCCcccc...",
     "...cccccccc..."},
    {"...AAAAAAaa...",
     "..CCaAaaaacc..",
     ".CCCCAaCccccc.",
     ".CcCCAaCccccc.",
     ".ScCCaCCccccs.",
     "..CCCCCCcccc..",
     "..cccccccccc.."}};

// One entry for each pattern, with front, left and back in it. The steps have three rows and the
// resting pattern two, because the resting body stands one row lower. Both end on row 22 of the
// cell, so the feet stay on the ground.
const Views kLegs[kPatterns] = {
    {{"....bb..BB....", "....BB........", "....bb........"},
     {"....bb..bb....", "...BB....bb...", "..BBb....bb..."},
     {"....bb..bb....", "........bb....", "........BB...."}},
    {{"....bb..bb....", "....BB..BB...."},
     {".....bbbb.....", "....BBBbb....."},
     {"....bb..bb....", "....bb..bb...."}},
    {{"....BB..bb....", "........BB....", "........bb...."},
     {".....bbbb.....", "....bb.BB.....", "...bbb.BBb...."},
     {"....bb..bb....", "....bb........", "....BB........"}}};

// What each wears over the head, from two rows above it.
const Views kRibbon = {
    {"..............", ".........Aa.A.", ".........AAaA.", "..........aAa."},
    {"..............", ".........Aa.A.", ".........AAaA.", "..........aAa."},
    {"..............", ".A.AA.........", ".AaAa.........", ".aAa.........."}};

// Empty rows let the head show through. The beard reaches past the head's last row and over the
// top two rows of the body, so PaintPerson has to stamp the headwear last.
const Views kCapAndBeard = {
    {"..............", "...TTTTTTtt...", "..TTTTTTTttt..", ".TTTTTAAttttt.", ".tttttttttttt.", "..eeeeeeeeee..",
     "..............", "...HH....HH...", "..............", "......ss......", "..HHHHHHHHhh..", "..HHHHssHHhh..",
     "...HHHHHHhh...", ".....HHhh....."},
    {"..............", "...TTTTTTtt...", "..TTTTTTTttt..", ".TATTTTTttttt.", ".tttttttttttt.", "eeeeee........",
     "..............", "..HHH.........", "..............", ".S............", ".HHHHHHh......", "..HHHHHh......",
     "..HHHhh.......", "...Hh........."},
    {"..............", "...TTTTTTtt...", "..TTTTTTTttt..", ".TTTTTTTttttt.", ".tttttttttttt."}};

const Drawing kCone = {
     "......Tt......", "....TTTTtt....", "...TTTTTttt...", ".TTTTTTTTtttt.", "TTTTTTTTTttttt", ".tttttttttttt."};
// The same cone from every side. Drawings are vectors built at start-up in the order of their
// definitions, so kCone has to stay above this line.
const Views kStrawHat = {kCone, kCone, kCone};

// f: fur, w: white, e: eye and nose, b: paws.
const Views kFox = {
    {"..b......b....",
     "..Ff....Ff....",
     "..FFFFFFff..w.",
     "..FFFFFfff.www",
     ".FFeFFFfefffFw",
     ".wwFFFFffwwFFf",
     "..wwweewww.Fff",
     "...fwwwwffFff.",
     "...FFwwfffff..",
     "...FFFffff...."},
    {"..b..b........",
     "..Ff.Ff.......",
     "..FFFFf.....ww",
     ".FFFFFf....Fww",
     ".FeFFff...FFfw",
     "eFFwwfFFFFFff.",
     ".wwwwFFFFFfff.",
     "...wwFFFFfff..",
     "....wfffff....",
     "....ff..ff...."},
    {"..b......b....",
     "..Ff....ff....",
     "..FFFFFFff....",
     "..FFFFFfff....",
     ".FFFFwwffff...",
     ".wFFwwwwffw...",
     "...fFwwff.....",
     "...fFFFff.....",
     "...fFFfff.....",
     "...ffFfff....."}};

const Views kPaws[kPatterns] = {
    {{"...bb........."}, {"...bb....bb..."}, {"...bb........."}},
    {{"...bb..bb....."}, {"....bb..bb...."}, {"...bb..bb....."}},
    {{".......bb....."}, {".....bbbb....."}, {".......bb....."}}};

// clang-format on

constexpr Size kPersonCell{16, 24};
constexpr Color kSilver[] = {0xFF9CA0BC, 0xFFD8DCEC};

// Holds only a reference and spans, so the drawings and shades must outlive it, as constants at
// file level do.
struct Costume {
  const Views& headwear;
  Ramp hair, coat, accent, hat;  // Two shades of each.
};

Ramp TwoShades(Ramp ramp, int darker) { return ramp.subspan(darker, 2); }

Costume CostumeOf(Person person) {
  switch (person) {
    case Person::kHeroine:
      return {kRibbon, TwoShades(kTimber, 1), TwoShades(kRed, 2), TwoShades(kFlame, 2), TwoShades(kRed, 2)};
    case Person::kKeeper:
      return {kCapAndBeard, kSilver, TwoShades(kBlue, 1), TwoShades(kFlame, 2), TwoShades(kBlue, 1)};
    default:
      return {kStrawHat, TwoShades(kStone, 0), TwoShades(kBlossom, 2), TwoShades(kPlaster, 2), TwoShades(kSand, 3)};
  }
}

Canvas PaintPerson(Person person, View view, int pattern) {
  const auto [headwear, hair, coat, accent, hat] = CostumeOf(person);
  const Inks inks = {{'h', hair[0]},     {'H', hair[1]}, {'c', coat[0]},    {'C', coat[1]},    {'a', accent[0]},
                     {'A', accent[1]},   {'t', hat[0]},  {'T', hat[1]},     {'s', 0xFFE0A088}, {'S', 0xFFFAD0A8},
                     {'r', kBlossom[3]}, {'e', kInk},    {'b', kTimber[0]}, {'B', kTimber[2]}};
  const int top = pattern == kRestingPattern ? 2 : 1;  // A step lifts the body.
  Canvas cell(kPersonCell);
  // Later parts cover earlier ones, from the legs up to the headwear. The parts are 14 wide in a
  // cell of 16 and start at x = 1, which leaves a clear column on either side for the outline.
  cell.Stamp({1, top + 19}, {kLegs[pattern].*view, inks});
  cell.Stamp({1, top + 12}, {kBody.*view, inks});
  cell.Stamp({1, top + 2}, {kHead.*view, inks});
  cell.Stamp({1, top}, {headwear.*view, inks});
  // Comes after the last stamp, so that the line runs around the whole figure and not around each
  // part.
  return cell.Outlined();
}

}  // namespace

Canvas PersonSheet(Person person) {
  return Sheet(kPersonCell, [&](View view, int pattern) { return PaintPerson(person, view, pattern); });
}

Canvas Portrait(Person person) {
  Canvas inside({20, 20}, [](Point at) { return Shade(kSky, 0.25 + at.y / 34.0, at); });
  // The picture is 20 rows high and the figure's cell 24, so the legs and the lower edge of the
  // coat fall outside and only the upper part remains.
  inside.Stamp({2, 1}, PaintPerson(person, &Views::front, kRestingPattern));
  Canvas portrait({42, 42}, [](Point) { return kTimber[4]; });
  portrait.Stamp({1, 1}, inside.Enlarged(2));
  return portrait;
}

Canvas FoxSheet() {
  constexpr Size kCell{16, 16};
  const Inks inks = {{'F', 0xFFF4984C}, {'f', 0xFFD06840}, {'w', kCream}, {'e', kInk}, {'b', kTimber[0]}};
  return Sheet(kCell, [&](View view, int pattern) {
    Canvas cell(kCell);
    const int top = pattern == kRestingPattern ? 4 : 3;
    // The side view fills all 14 columns of its drawing, so it starts at 1 to leave room for the
    // outline on both sides.
    cell.Stamp({view == &Views::left ? 1 : 2, top + 10}, {kPaws[pattern].*view, inks});
    cell.Stamp({view == &Views::left ? 1 : 2, top}, {kFox.*view, inks});
    return cell.Outlined();
  });
}

Canvas FlameSheet() {
  constexpr Size kCell{48, 48};
  // The view is ignored, but Sheet still mirrors the row for the right, so there the flame leans
  // the other way.
  return Sheet(kCell, [&](View, int pattern) {
    Canvas cell = Glow(kCell, WithAlpha(kFlame[2], 120 + 15 * pattern));
    cell.Fill({16, 18, 32, 33}, [&](Point at) {
      const double up = (33 - at.y) / 14.0;
      // At full height the flame leans 2 pixels to the left, stands straight or leans 2 to the
      // right, by pattern. The square keeps its foot nearly still.
      const double sway = (pattern - kRestingPattern) * 2 * up * up;
      // The first term peaks at about 1 a third of the way up, where the flame reaches 4.5 pixels
      // to either side of its middle. On the top row, where up is 15/14, it is below 0, so the
      // flame closes before the area ends.
      const double heat = 2.6 * std::sqrt(up) * (1 - up) - std::abs(at.x - 23.5 - sway) / 4.5;
      return heat > 0 ? Shade(kFlame, 0.2 + heat, at) : kClear;
    });
    return cell;
  });
}

Canvas FireflySheet() {
  return Sheet(kPersonCell, [&](View, int pattern) {
    Canvas cell(kPersonCell);
    // Each pattern sits one row lower and glows more strongly, with an alpha of 90, 150 and then
    // 210. The glow is 11 wide, so its middle lies 5 pixels in, at the cream pixel plotted next.
    cell.Stamp({2, pattern}, Glow({11, 11}, WithAlpha(kGrass[5], 90 + 60 * pattern)));
    cell.Plot({7, 5 + pattern}, kCream);
    return cell;
  });
}

Canvas ShadowSheet() {
  constexpr Size kCell{16, 5};
  // Both arguments are ignored and the oval is symmetrical, so all twelve cells come out alike.
  return Sheet(kCell, [&](View, int) {
    Canvas cell(kCell);
    cell.Oval({1, 0, 15, 5}, kShadow);
    return cell;
  });
}

}  // namespace sample::art
