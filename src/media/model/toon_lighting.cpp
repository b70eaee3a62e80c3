/*
 * Lights one vertex in a single pass over the lights, then packs the sums into two colours and up
 * to two coordinate pairs. ToonLightOf has to prepare each light first, because the loop relies on
 * its cone cosines and premultiplied ambient. Diffuse light is worked out in world space and
 * highlights in view space. A toon-shaded surface keeps the light colours in the vertex and puts
 * the angle factor into set 1; other kinds keep only the hue, with brightness in set 1 and
 * highlight strength in set 2.
 */
#include "media/model/toon_lighting.h"

#include <algorithm>
#include <cmath>

namespace varur {
namespace {

// Serves both as the least sum of channels that counts as lit and as the least spread between them
// that counts as coloured.
constexpr float kDarkest = 1e-5f;

struct Rgb {
  float r = 0, g = 0, b = 0;
  Rgb& operator+=(Rgb o) {
    r += o.r;
    g += o.g;
    b += o.b;
    return *this;
  }
  float Largest() const { return std::max({r, g, b}); }
};

Rgb RgbOf(ColorF c, float scale = 1) { return {c.red * scale, c.green * scale, c.blue * scale}; }

// Truncates after clamping, so the largest result is 254: an input of 300 becomes 254.9999 and
// then 254.
std::uint8_t Channel(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 254.9999f)); }

std::uint32_t Argb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
         static_cast<std::uint32_t>(g) << 8 | b;
}

// Takes v as a row vector, so the offset lies in the matrix's fourth row. Points need it;
// directions and normals must pass false, or the camera's place would bend them.
VectorF ThroughView(const MatrixF& view, VectorF v, bool translate) {
  VectorF out{v.x * view.m[0][0] + v.y * view.m[1][0] + v.z * view.m[2][0],
              v.x * view.m[0][1] + v.y * view.m[1][1] + v.z * view.m[2][1],
              v.x * view.m[0][2] + v.y * view.m[1][2] + v.z * view.m[2][2]};
  if (translate) out = out + VectorF{view.m[3][0], view.m[3][1], view.m[3][2]};
  return out;
}

}  // namespace

ColorF ScaleColorToMaxBrightness(float red, float green, float blue) {
  const float largest = std::max({red, green, blue});
  const float smallest = std::min({red, green, blue});
  // The sum test also keeps the division below away from zero. With (0.2, 0.4, 0.1) the result is
  // (0.5, 1, 0.25), while (0.3, 0.3, 0.3) has no spread and gives white.
  if (red + green + blue < kDarkest || largest - smallest < kDarkest) return {1, 1, 1, 0};
  return {red / largest, green / largest, blue / largest, 0};
}

ToonLight ToonLightOf(const LightParams& light, ColorF materialAmbient) {
  ToonLight out;
  out.type = light.type;
  out.diffuse = light.diffuse;
  out.specular = light.specular;
  out.ambient = {light.ambient.red * materialAmbient.red, light.ambient.green * materialAmbient.green,
                 light.ambient.blue * materialAmbient.blue, light.ambient.alpha * materialAmbient.alpha};
  out.position = light.position;
  out.direction = light.direction;
  out.attenuation = light.attenuation;
  // Halving turns a full cone angle into one measured from the axis. A wider angle has a smaller
  // cosine, so the outer cone gives the lower bound of the spot falloff.
  out.cosPhi = std::cos(light.outerAngle / 2);
  out.cosTheta = std::cos(light.innerAngle / 2);
  return out;
}

std::array<std::uint8_t, 4> ColorBytes(ColorF color) {
  const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(v * 255), 0, 255)); };
  return {byte(color.red), byte(color.green), byte(color.blue), byte(color.alpha)};
}

std::array<std::uint8_t, 4> ArgbBytes(std::uint32_t argb) {
  // The order matches ToonSurface, with alpha last: 0x80FF4020 gives 255, 64, 32, 128.
  return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb),
          static_cast<std::uint8_t>(argb >> 24)};
}

ToonVertex LightToonVertex(const ToonSurface& surface, std::span<const ToonLight> lights, const MatrixF& view,
                           VectorF position, VectorF normal) {
  const bool shaded = surface.kind == MaterialKind::kToonShaded;
  Rgb diffuseOnly, total, ambient, specular;
  float factor = 0;

  const VectorF viewPosition = ThroughView(view, position, true);
  const VectorF viewNormal = ThroughView(view, normal, false);
  // The camera is the origin of view space, so the negated position points from the vertex to the
  // eye.
  const VectorF eye = NormalizeVectorF(viewPosition * -1.0f);

  for (const ToonLight& light : lights) {
    VectorF direction;
    float lit = 0;
    float attenuation = 1;
    float spot = 1;
    if (light.type == LightType::kDirectional) {
      direction = light.direction;
      lit = std::max(0.0f, -Dot(normal, direction));
    } else {
      const VectorF toLight = light.position - position;
      const float distance = VectorLengthF(toLight);
      const VectorF unit = toLight / distance;
      // From here on direction runs from the light to the vertex, as it does for a directional
      // light, so the half vector below is made alike for all types.
      direction = unit * -1.0f;
      attenuation =
          1 / (light.attenuation[0] + light.attenuation[1] * distance + light.attenuation[2] * distance * distance);
      lit = std::max(0.0f, Dot(normal, unit));
      if (light.type == LightType::kSpot) {
        const float rho = -Dot(unit, light.direction);
        float span = light.cosTheta - light.cosPhi;
        // Equal cones would otherwise make the falloff below divide by zero.
        if (std::fabs(span) < 1e-7f) span = 1e-7f;
        // Linear between the two cosines: with cosPhi 0.5, cosTheta 0.9 and rho 0.7 the spot
        // factor is 0.5.
        spot = light.cosPhi > rho ? 0.0f : rho > light.cosTheta ? 1.0f : (rho - light.cosPhi) / span;
      }
    }
    if (shaded) {
      // Light colours are summed at full strength here; angle, distance and cone go into factor
      // alone, which several lights can take above 1.
      total += RgbOf(light.diffuse);
      ambient += RgbOf(light.ambient);
      factor += lit * attenuation * spot;
    } else {
      diffuseOnly += RgbOf(light.diffuse, lit * attenuation * spot);
      // A light's ambient part fades with distance and cone but not with the angle of the surface.
      const float scale = attenuation * spot;
      total += {(light.diffuse.red * lit + light.ambient.red) * scale,
                (light.diffuse.green * lit + light.ambient.green) * scale,
                (light.diffuse.blue * lit + light.ambient.blue) * scale};
    }
    // A surface turned away from the half vector gets no highlight, whatever the power.
    const VectorF half = NormalizeVectorF(eye - ThroughView(view, direction, false));
    const float highlight = std::pow(std::max(0.0f, Dot(viewNormal, half)), surface.power);
    specular +=
        RgbOf(light.specular, light.type == LightType::kDirectional ? highlight : highlight * spot * attenuation);
  }

  const auto& base = surface.diffuse;
  const auto& baseSpecular = surface.specular;
  ToonVertex out;
  if (shaded) {
    // Base channels are already bytes while the ambient terms are fractions, hence the 255: base
    // 200, total 0.5 and ambient 0.1 in all give 125.
    out.diffuse = Argb(base[3], Channel(base[0] * total.r + (surface.ambientTerm.red + ambient.r) * 255),
                       Channel(base[1] * total.g + (surface.ambientTerm.green + ambient.g) * 255),
                       Channel(base[2] * total.b + (surface.ambientTerm.blue + ambient.b) * 255));
    // The product is clamped, so that a bright highlight on a dark base does not wrap around.
    out.specular = Argb(baseSpecular[3], Channel(baseSpecular[0] * specular.r), Channel(baseSpecular[1] * specular.g),
                        Channel(baseSpecular[2] * specular.b));
    out.set1 = {factor, factor};
    if (surface.sphere) {
      out.writesSet2 = true;
      // Maps the normal's -1 to 1 onto 0 to 1 with y flipped, so a normal pointing straight up in
      // view space gives (0.5, 0).
      out.set2 = {viewNormal.x * 0.5f + 0.5f, 0.5f - viewNormal.y * 0.5f};
    }
    return out;
  }
  // The hue leaves ambient light out; that counts only towards the brightness below.
  const ColorF hue = ScaleColorToMaxBrightness(diffuseOnly.r, diffuseOnly.g, diffuseOnly.b);
  const ColorF shine = ScaleColorToMaxBrightness(specular.r, specular.g, specular.b);
  // The factors come from ScaleColorToMaxBrightness and do not exceed 1, so a channel cannot grow
  // past its base byte.
  const auto scaled = [](std::uint8_t value, float by) { return static_cast<std::uint8_t>(value * by); };
  out.diffuse = Argb(base[3], scaled(base[0], hue.red), scaled(base[1], hue.green), scaled(base[2], hue.blue));
  out.specular = Argb(baseSpecular[3], scaled(baseSpecular[0], shine.red), scaled(baseSpecular[1], shine.green),
                      scaled(baseSpecular[2], shine.blue));
  const float brightness = std::max(
      {surface.ambientTerm.red + total.r, surface.ambientTerm.green + total.g, surface.ambientTerm.blue + total.b});
  out.set1 = {brightness, brightness};
  out.set2 = {specular.Largest(), specular.Largest()};
  out.writesSet2 = true;
  return out;
}

}  // namespace varur
