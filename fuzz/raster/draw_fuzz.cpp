// One drawing call with arbitrary images, state and geometry. It must end, and write only inside the draw area.
#include <algorithm>
#include <cstdlib>

#include "media/base/bytes.h"
#include "media/raster/draw.h"

namespace varur::raster {
namespace {

// The target is filled with this byte before the call, so that any other value found afterwards
// shows a write.
constexpr std::byte kUntouched{0x5A};
constexpr int kMaxSide = 24;

// Braced lists keep the order of its reads fixed.
class Input {
 public:
  explicit Input(std::span<const std::byte> bytes) : reader_(bytes) {}

  // One byte is read, so the result never exceeds 255, and the limit must not be 0. A byte of 200
  // with a limit of 24 gives 8.
  int Below(int limit) { return reader_.Read<std::uint8_t>() % limit; }
  bool Flag() { return Below(2) != 0; }
  std::uint32_t Word() { return reader_.Read<std::uint32_t>(); }

  // Mostly near the images, sometimes anywhere.
  int Coordinate() {
    // Bytes from -111 to 127 give -55 to 63, in and around images of up to 23 pixels. The 17
    // values below that read a whole word, shifted down by 0 to 23 bits. A shift evaluates its
    // left side first, so the order of the two reads is fixed.
    const std::int8_t near = reader_.Read<std::int8_t>();
    return near > -112 ? near / 2 : reader_.Read<std::int32_t>() >> Below(24);
  }
  // Half the flags lead to raw float bits, among them infinities and NaN. The others give -8 to
  // 7.9375 in sixteenths.
  float Real() { return Flag() ? reader_.Read<float>() : static_cast<float>(reader_.Read<std::int8_t>()) / 16; }
  Point Place() { return {Coordinate(), Coordinate()}; }
  Rect Edges() { return {Coordinate(), Coordinate(), Coordinate(), Coordinate()}; }
  MemImgVertex Vertex() { return {Coordinate(), Coordinate(), Coordinate(), Coordinate()}; }
  RoundStyle Style() { return {Flag(), Flag(), Flag()}; }

  MemImg Image(std::uint32_t value) {
    const Size size{Below(kMaxSide), Below(kMaxSide)};
    const MemImgLayout layout{static_cast<MemImgFormat>(Below(3)), Below(4) == 3, Below(4) == 3};
    MemImg image = MemImg::Setup(size, layout, Word()).value();
    // Whole rows are filled, with their padding, because UntouchedOutside checks the padding too.
    std::fill(image.At(0, 0), image.At(0, size.height), kUntouched);
    image.FillRaw(value);
    return image;
  }

 private:
  ByteReader reader_;
};

void Draw(Input& in, MemImg& target, const MemImgDrawState& state, const Source& source) {
  const std::uint32_t color = in.Word();
  const Point at = in.Place();
  // Values 8 and 9 match no case and go on to the circle and oval below.
  switch (in.Below(10)) {
    case 0: return Blit(target, state, source, at);
    case 1: return BlitStretch(target, state, source, in.Edges());
    case 2: return BlitRotate(target, state, source, {at, in.Real(), in.Real(), in.Real(), in.Flag(), in.Flag()});
    case 3: return QuadTransform(target, state, source, {at, in.Place(), in.Place(), in.Place()});
    case 4: return Triangle(target, state, source, {in.Vertex(), in.Vertex(), in.Vertex()});
    case 5: return Triangle(target, state, {at, in.Place(), in.Place()}, color);
    case 6: return FillRect(target, state, in.Edges(), color);
    case 7: return Line(target, state, at, in.Place(), color);
  }
  const RoundStyle style = in.Style();
  const Size radii{in.Coordinate(), in.Coordinate()};
  in.Flag() ? Circle(target, state, at, radii.width, color, style) : Oval(target, state, at, radii, color, style);
}

// The padding at the end of each row counts as outside.
bool UntouchedOutside(const MemImg& image, const Rect& area) {
  // Without this clipping, an area wider than the image would excuse writes into the padding. With
  // 3 bytes to a pixel, a width of 5 and a pitch of 16, byte 15 falls at x = 5, just outside the
  // bounds.
  const Rect allowed = Intersect(area, image.Bounds());
  for (int y = 0; y < image.Height(); ++y) {
    for (int i = 0; i < image.Pitch(); ++i) {
      if (image.At(0, y)[i] != kUntouched && !allowed.Contains(Point{i / image.BytesPerPixel(), y})) return false;
    }
  }
  return true;
}

void Run(Input in) {
  // The product repeats the marker in all four bytes, 0x5A5A5A5A, so raw pixels narrower than a
  // word hold it as well.
  MemImg target = in.Image(0x01010101 * std::to_integer<std::uint32_t>(kUntouched));
  const MemImg image = in.Image(in.Word());
  const MemImg blendImage = in.Image(in.Word());
  MemImgDrawState state{in.Edges(), static_cast<BlendMode>(in.Below(13)), in.Coordinate(), in.Word()};
  if (in.Flag()) state.blendParam = in.Below(256);
  if (in.Flag()) state.bright = 0xFFFFFF;
  const Point wipe = in.Place();
  state.SetBlendImageParam(wipe.x, wipe.y);

  // One time in eight the target is its own source, so the call reads the pixels it writes.
  Draw(in, target, state, {in.Below(8) == 7 ? target : image, in.Flag(), in.Flag() ? &blendImage : nullptr});
  if (!UntouchedOutside(target, state.area)) std::abort();
}

}  // namespace
}  // namespace varur::raster

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  varur::raster::Run(varur::raster::Input(std::as_bytes(std::span(data, size))));
  return 0;
}
