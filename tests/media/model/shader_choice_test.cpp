/*
 * Checks how a model material, its lights and the current pass become shader numbers, and how such
 * numbers are read back. ChooseModelShaders fills up to two vertex and pixel pairs, one for
 * lighting by the vertex and one for lighting by the pixel, and TakesPerPixelPair decides between
 * them when the light count is known. One sweep runs through the inputs to prove that the table is
 * reached and described without gaps or overlaps. The last test covers the separate Direct3D 9
 * numbers, where each property is a digit added to a base.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "media/graphics/draw_state.h"
#include "media/model/mesh_shader_digits.h"
#include "media/model/shader_choice.h"

namespace varur {
namespace {

using enum LightType;

// A rigid list of an ordinary material with one layer, lit by a directional light in slot 0.
ModelShaderInputs Lit() {
  ModelShaderInputs in;
  in.lighting = true;
  in.lights = 1;
  in.firstLights = {kDirectional, kUnset, kUnset};
  return in;
}

TEST(ModelShaderChoice, NumbersTheCasesAsTheTableDoes) {
  struct Case {
    const char* what;
    ModelShaderInputs in;
    ModelShaderPair perVertex;
    ModelShaderPair perPixel;
  };
  std::vector<Case> cases;
  // A lone directional light is light combination 10 and class combination 4, which gives 632 + 10
  // and 2076 + 2 * 4. By the pixel only the number of lights counts, and one light is the first
  // entry, 314.
  cases.push_back({"one directional light", Lit(), {642, 2084}, {2, 314}});
  // The vertex side sees just the first three lights, combination 19 and classes 9. The pixel side
  // counts all four: 314 + 2 * 3 = 320.
  ModelShaderInputs four = Lit();
  four.lights = 4;
  four.firstLights = {kDirectional, kDirectional, kDirectional};
  cases.push_back({"four lights", four, {651, 2076 + 2 * 9}, {2, 320}});
  ModelShaderInputs tested = Lit();
  tested.alphaTest = true;
  cases.push_back({"alpha test", tested, {642, 2085}, {2, 315}});
  ModelShaderInputs sphere = Lit();
  sphere.kind = 2;
  sphere.sphere = 2;
  cases.push_back({"shaded toon, added sphere", sphere, {642, 1956 + 2 * 4 + 20 * 2}, {2, 242 + 12 * 2}});
  // Fog 2, normal map 4, group 1 times 8 and shadow maps 24 make 38, taken times 20 because each
  // variant has 20 light combinations: 642 + 760 = 1402. The four toon flags are all set and make
  // 15 on the pixel side.
  ModelShaderInputs toon = Lit();
  toon.kind = 1;
  toon.toonMultiplied = toon.toonSpecularAdded = toon.bump = toon.shadowMaps = true;
  toon.fog = 2;
  toon.group = 1;
  cases.push_back({"toon, everything",
                   toon,
                   {632 + 10 + 20 * (2 + 4 + 8 + 24), 1636 + 8 + 20 * 15},
                   {2 + 2 + 4 + 8 + 24, 50 + 12 * 15}});
  // The layer counts twice, as the normal map has the digit below it, so layer 3 moves the number
  // by 6 variants.
  ModelShaderInputs layered = Lit();
  layered.layer = 3;
  cases.push_back({"second layer multiplied", layered, {642, 2084 + 20 * 6}, {2, 314 + 12 * 6}});
  // Lighting is on but no light is, so there is nothing to work out by the pixel: that pair has a
  // vertex shader but -1 for the pixel shader.
  ModelShaderInputs dark = Lit();
  dark.lights = 0;
  dark.firstLights = {};
  cases.push_back({"lighting without a light", dark, {632, 2076}, {2, -1}});
  // Only normal map and group matter for depth on the vertex side: 602 + 1 + 2 * 2 = 607. Fog 3
  // and layer 2 must leave no trace, and the pair by the pixel stays unset.
  ModelShaderInputs shadow = Lit();
  shadow.drawingIntoShadowMap = shadow.bump = true;
  shadow.group = 2;
  shadow.fog = 3;
  shadow.layer = 2;
  cases.push_back({"into a shadow map", shadow, {602 + 5, 1616}, {}});
  // The same object is changed step by step; push_back stores a copy, so the cases already added
  // keep their values.
  shadow.kind = 1;
  shadow.toonMultiplied = true;
  cases.push_back({"toon into a shadow map", shadow, {607, 1592 + 2}, {}});
  shadow.kind = 2;
  shadow.sphere = 1;
  cases.push_back({"shaded toon into a shadow map", shadow, {607, 1604 + 4}, {}});
  // Vertex entry 601 is the last one before the shadow map's 602. The pixel entry is the unlit
  // material's 1626 plus 1 for the alpha test.
  ModelShaderInputs outline = Lit();
  outline.outline = outline.bump = true;
  outline.group = 2;
  outline.fog = 3;
  outline.alphaTest = true;
  cases.push_back({"outline", outline, {601, 1627}, {}});
  outline.drawingIntoShadowMap = true;
  cases.push_back({"outline into a shadow map", outline, {577, 1617}, {}});
  // Kind 3 has shaders of its own and ignores the light. Its vertex entry counts group 1 as 8 but
  // not the fog, or it would be 617.
  ModelShaderInputs special = Lit();
  special.kind = 3;
  special.fog = 1;
  special.group = 1;
  cases.push_back({"kind 3", special, {608 + 8, 554 + 6}, {}});
  // Without lighting the directional light from Lit() has no effect: fog gives 608 + 1 and layer 4
  // gives 1626 + 2 * 4.
  ModelShaderInputs unlit = Lit();
  unlit.lighting = false;
  unlit.fog = 1;
  unlit.layer = 4;
  cases.push_back({"unlit", unlit, {609, 1626 + 8}, {}});
  unlit.kind = 1;
  unlit.toonMultiplied = true;
  cases.push_back({"unlit toon", unlit, {609, 1618 + 2}, {}});
  unlit.kind = 2;
  cases.push_back({"unlit shaded toon", unlit, {609, 1622}, {}});
  // A plain draw fills only the pair by the pixel. Normal map and group make 4 * (1 + 2 * 2) = 20
  // above 2, while fog and shadow maps are left out.
  ModelShaderInputs plain = Lit();
  plain.plain = plain.bump = true;
  plain.group = 2;
  plain.fog = 3;
  plain.shadowMaps = true;
  cases.push_back({"plain", plain, {}, {2 + 4 * 5, 1}});

  for (const Case& c : cases) {
    const ModelShaderChoice choice = ChooseModelShaders(c.in);
    EXPECT_EQ(choice.perVertex.vertex, c.perVertex.vertex) << c.what;
    EXPECT_EQ(choice.perVertex.pixel, c.perVertex.pixel) << c.what;
    EXPECT_EQ(choice.perPixel.vertex, c.perPixel.vertex) << c.what;
    EXPECT_EQ(choice.perPixel.pixel, c.perPixel.pixel) << c.what;
  }
}

// The limit is three lights, as the vertex shaders have three light slots. A request for pixel
// lighting can lower it, but neither the count nor the request can select a pair that does not
// exist.
TEST(ModelShaderChoice, LightsByThePixelWithMoreThanThreeLightsOrWhenAsked) {
  const ModelShaderChoice lit = ChooseModelShaders(Lit());
  EXPECT_FALSE(TakesPerPixelPair(lit, 3, false));
  EXPECT_TRUE(TakesPerPixelPair(lit, 4, false));
  EXPECT_TRUE(TakesPerPixelPair(lit, 1, true));
  ModelShaderInputs dark = Lit();
  dark.lights = 0;
  EXPECT_FALSE(TakesPerPixelPair(ChooseModelShaders(dark), 4, true)) << "no light, no pixel lighting";
  // The reverse case: only the pair by the pixel exists, so it is taken with no lights and without
  // being asked for.
  ModelShaderInputs plain = dark;
  plain.plain = true;
  EXPECT_TRUE(TakesPerPixelPair(ChooseModelShaders(plain), 0, false));
  ModelShaderInputs unlit = Lit();
  unlit.lighting = false;
  EXPECT_FALSE(TakesPerPixelPair(ChooseModelShaders(unlit), 6, true));
}

TEST(ModelShaderChoice, TakesItsInputsFromTheMaterial) {
  ModelBaseMaterial base{.kind = MaterialKind::kToonShaded, .normalMapLayers = 1};
  ModelMaterial material;
  material.alphaTest = true;
  // This comparison is what the shader does anyway, so the test flag must not ask for a variant;
  // kGreaterEqual below does.
  material.alphaTestFunction = static_cast<int>(Comparison::kGreater);
  material.diffuseLayers = 2;
  // The blend of the second layer sets the layer input: kMultiply2 gives 4. Entry 0 belongs to the
  // first layer and does not count here.
  material.diffuseBlends[1] = LayerBlend::kMultiply2;
  material.toonDiffuseBlend = 2;
  material.toonSpecularBlend = 1;
  // 0 is a valid texture index; only -1 means that there is no sphere map, whatever the blend
  // says.
  material.sphereMapTexture = 0;
  material.sphereMapBlend = 2;
  ModelShaderInputs in = ModelMaterialShaderInputs(1, base, material);
  EXPECT_EQ(in.group, 1);
  EXPECT_TRUE(in.bump);
  EXPECT_FALSE(in.alphaTest) << "the default comparison needs no variant";
  EXPECT_EQ(in.kind, 2);
  EXPECT_EQ(in.layer, 4);
  EXPECT_TRUE(in.toonMultiplied);
  EXPECT_TRUE(in.toonSpecularAdded);
  // The material's blend and the shader's digit run opposite ways: blend 2 gives sphere 1, and
  // blend 1 gives sphere 2.
  EXPECT_EQ(in.sphere, 1);
  material.alphaTestFunction = static_cast<int>(Comparison::kGreaterEqual);
  material.sphereMapBlend = 1;
  material.toonDiffuseBlend = 0;
  in = ModelMaterialShaderInputs(3, base, material);
  EXPECT_EQ(in.group, 0) << "skinned on the processor, drawn rigid";
  EXPECT_TRUE(in.alphaTest);
  EXPECT_EQ(in.sphere, 2);
  EXPECT_FALSE(in.toonMultiplied);
  material.sphereMapTexture = -1;
  EXPECT_EQ(ModelMaterialShaderInputs(2, base, material).sphere, 0) << "no sphere map";
}

// Every number chosen names a slot whose description gives back what chose it, and together they reach every slot
// of the table but its unused ones.
TEST(ModelShaderChoice, ReachesEverySlotAndReadsBackItsMeaning) {
  // One mark per slot and shader type; vertex and pixel shaders share the slots, so a clash shows
  // as a slot marked twice.
  std::vector<bool> vertexReached(kModelShaderSlots), pixelReached(kModelShaderSlots);
  std::string wrong;
  const auto check = [&](const ModelShaderInputs& in, const ModelShaderPair& pair, bool perPixel) {
    // A negative number means that the choice has no such pair, as with lighting by the pixel
    // without a light.
    if (pair.vertex < 0 || pair.pixel < 0) return;
    const std::optional<ModelVertexProgram> vertex = DescribeModelVertexShader(pair.vertex);
    const std::optional<ModelPixelProgram> pixel = DescribeModelPixelShader(pair.pixel);
    if (!vertex || !pixel || pair.pixel >= kModelShaderSlots) {
      wrong += "undescribed " + std::to_string(pair.vertex) + "/" + std::to_string(pair.pixel) + "\n";
      return;
    }
    vertexReached[static_cast<std::size_t>(pair.vertex)] = pixelReached[static_cast<std::size_t>(pair.pixel)] = true;
    // Only these draws carry fog, shadow maps, lights and the material's variants in their
    // numbers. Outlines, shadow-map passes, plain draws and kinds 3 to 8 drop some of them, so
    // just group and normal map are compared there.
    const bool lit =
        in.lighting && !in.outline && !in.drawingIntoShadowMap && !in.plain && (in.kind < 3 || in.kind > 8);
    bool same = vertex->group == in.group && vertex->bump == in.bump;
    if (lit) {
      // Kinds above 8 fall back to the ordinary material, so they must read back as kind 0.
      const int kind = in.kind > 8 ? 0 : in.kind;
      same = same && vertex->fog == in.fog && vertex->shadowMaps == in.shadowMaps && pixel->kind == kind &&
             pixel->alphaTest == in.alphaTest && pixel->shadowMaps == in.shadowMaps;
      // Each kind has digits of its own, and a property that a kind ignores cannot be read back,
      // so each compares only what it stores.
      if (kind == 0) same = same && pixel->bump == in.bump && pixel->layer == in.layer;
      if (kind == 1)
        same = same && pixel->bump == in.bump && pixel->toonMultiplied == in.toonMultiplied &&
               pixel->toonSpecularAdded == in.toonSpecularAdded;
      if (kind == 2) same = same && pixel->sphere == in.sphere;
      // The role decides where the lights are found: by the pixel the pixel shader knows their
      // number, by the vertex the vertex shader knows the first three types.
      same = same && (perPixel ? vertex->role == ModelVertexRole::kPerPixel && pixel->lights == in.lights
                               : vertex->role == ModelVertexRole::kPerVertex && vertex->lights == in.firstLights);
    }
    if (!same) wrong += "misread " + std::to_string(pair.vertex) + "/" + std::to_string(pair.pixel) + "\n";
  };

  // Strongest first, with repeats: 1 + 3 + 6 + 10 = 20 triples. The first one is all unset, and
  // passes without lights use just that one.
  std::vector<std::array<LightType, 3>> triples;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b <= a; ++b)
      for (int c = 0; c <= b; ++c)
        triples.push_back({static_cast<LightType>(a), static_cast<LightType>(b), static_cast<LightType>(c)});
  // Its fields serve as loop counters and it lives through the whole sweep, so the innermost body
  // has to set the remaining fields anew each time.
  ModelShaderInputs in;
  for (in.group = 0; in.group < 3; ++in.group)
    for (const bool bump : {false, true})
      for (const bool alpha : {false, true})
        for (const bool shadows : {false, true})
          for (in.fog = 0; in.fog < 4; ++in.fog)
            for (const int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
              for (int variant = 0; variant < 5; ++variant)
                for (int pass = 0; pass < 7; ++pass) {
                  in.bump = bump;
                  in.alphaTest = alpha;
                  in.shadowMaps = shadows;
                  in.kind = kind;
                  // One counter feeds three kinds: layers 0 to 4, the four pairs of toon flags
                  // from its two low bits, and the three sphere modes by remainder. Counts past a
                  // kind's own range only repeat earlier cases.
                  in.layer = variant;
                  in.toonMultiplied = (variant & 1) != 0;
                  in.toonSpecularAdded = (variant & 2) != 0;
                  in.sphere = variant % 3;
                  // Passes 0 to 6 are unlit, outline, outline into a shadow map, shadow map,
                  // plain, lit without lights, and lit with lights.
                  in.outline = pass == 1 || pass == 2;
                  in.drawingIntoShadowMap = pass == 2 || pass == 3;
                  in.plain = pass == 4;
                  in.lighting = pass >= 5;
                  // Lit passes go through every light combination and count.
                  const int lightCounts = pass == 6 ? 7 : 1;
                  for (in.lights = 0; in.lights < lightCounts; ++in.lights)
                    for (std::size_t t = 0; t < (pass == 6 ? triples.size() : 1); ++t) {
                      in.firstLights = triples[t];
                      const ModelShaderChoice choice = ChooseModelShaders(in);
                      check(in, choice.perVertex, false);
                      check(in, choice.perPixel, !choice.plain);
                    }
                }
  // One mistake in a formula can show up in thousands of combinations, so the message is cut to
  // 2000 characters.
  EXPECT_EQ(wrong.substr(0, 2000), "");
  int reached = 0;
  for (int slot = 0; slot < kModelShaderSlots; ++slot) {
    reached += vertexReached[static_cast<std::size_t>(slot)] || pixelReached[static_cast<std::size_t>(slot)];
    EXPECT_FALSE(vertexReached[static_cast<std::size_t>(slot)] && pixelReached[static_cast<std::size_t>(slot)]) << slot;
    // The describing functions must accept exactly the slots that a choice can give, so an unused
    // slot has to be refused by both.
    const bool described = DescribeModelVertexShader(slot) || DescribeModelPixelShader(slot);
    EXPECT_EQ(described, vertexReached[static_cast<std::size_t>(slot)] || pixelReached[static_cast<std::size_t>(slot)])
        << slot;
  }
  // Kinds 3 to 8 leave six slots of theirs unused, the shadow-map toon group fourteen, the single shaders two.
  EXPECT_EQ(reached, kModelShaderSlots - 22);
  EXPECT_FALSE(DescribeModelPixelShader(-1));
  EXPECT_FALSE(DescribeModelPixelShader(kModelShaderSlots));
}

// Direct3D 9's numbers: base V = light combination 10, fog 2, shadow maps, into a shadow map; P = light classes 4,
// shadow maps, into a shadow map; VL = fog 2, shadow maps; PL = light kinds 30, shadow maps.
TEST(Direct3D9ShaderNumbers, AddTheMeshsDigitsAndReadBackAsTheyWereAdded) {
  // The lowest digit of V, P and PL is the highlight, so light numbers count twice: combination 10
  // adds 20, classes 4 add 8 and light kinds 30 add 60.
  constexpr ModelShaderNumbers kBase{20 + 80 + 960 + 3840, 8 + 19200 + 76800, 2 + 24, 60 + 80640};
  ModelBaseMaterial base{.kind = static_cast<MaterialKind>(3), .normalMapLayers = 1};
  ModelMaterial material;
  material.diffuseLayers = 2;
  material.diffuseBlends[1] = LayerBlend::kMultiply;
  material.specularMapLayers = 1;
  // A kind with programs of its own keeps only the shadow maps' digits, and the pass in P, before the rest is added.
  const ModelShaderNumbers special = AddMeshShaderDigits(kBase, base, material, true);
  // V loses its lights, its fog and the shadow-map pass, keeps 960, and gains 160 for the normal
  // map and 1 for the highlight. P keeps 96000 and gains kind, layer, normal map, highlight and
  // specular map. VL keeps its fog digit, 2 + 24, and only gains 4.
  EXPECT_EQ(special, (ModelShaderNumbers{960 + 160 + 1, 96000 + 3 * 230400 + 3 * 3840 + 20 + 1 + 40, 26 + 4,
                                         80640 + 3 * 16128 + 168 + 1 + 336}));
  EXPECT_EQ(ReadModelPerPixelVertexNumber(special.perPixelVertex),
            (ModelPerPixelVertexNumber{.fog = 2, .bump = true, .shadowUse = 1}));
  EXPECT_EQ(ReadModelPerPixelNumber(special.perPixelPixel),
            (ModelPerPixelNumber{.specular = true, .bump = true, .specularMap = true, .layer = 3, .shadowUse = 1}));
  EXPECT_EQ(
      ReadModelPixelNumber(special.pixel),
      (ModelPixelNumber{
          .specular = true, .bump = true, .specularMap = true, .layer = 3, .shadowUse = 1, .pass = 1, .kind = 3}));

  // A toon material's highlight gradation adds only where the highlight counts.
  base = {.kind = MaterialKind::kToon};
  material = {};
  material.toonDiffuseBlend = 2;
  material.toonSpecularBlend = 1;
  // Without the highlight the added gradation would have nothing to act on, so P lacks the 80 and
  // PL the 672 that both get below.
  EXPECT_EQ(AddMeshShaderDigits({}, base, material, false), (ModelShaderNumbers{0, 1920 + 160, 0, 161280 + 1344}));
  const ModelShaderNumbers lit = AddMeshShaderDigits({}, base, material, true);
  EXPECT_EQ(lit, (ModelShaderNumbers{1, 1920 + 160 + 80 + 1, 0, 161280 + 1344 + 672 + 1}));
  EXPECT_EQ(ReadModelPixelNumber(lit.pixel),
            (ModelPixelNumber{.specular = true, .toonSpecularAdded = true, .toonMultiplied = true, .toon = true}));
  // Lights are added to PL after the material's digits, so 2 * 30 must read back as light kinds 30
  // and leave the other digits alone.
  EXPECT_EQ(ReadModelPerPixelNumber(lit.perPixelPixel + 2 * 30),
            (ModelPerPixelNumber{
                .specular = true, .lightKinds = 30, .toonSpecularAdded = true, .toonMultiplied = true, .toon = true}));

  // A shaded toon material's added sphere map; without a sphere texture none.
  base = {.kind = MaterialKind::kToonShaded};
  material = {};
  material.sphereMapBlend = 1;
  // A shaded toon is 1920 for toon plus 960 for shaded. The blend alone adds nothing while no
  // sphere texture is set.
  EXPECT_EQ(AddMeshShaderDigits({}, base, material, false).pixel, 2880);
  material.sphereMapTexture = 0;
  const ModelShaderNumbers sphere = AddMeshShaderDigits({}, base, material, false);
  // Sphere mode 2 adds 2 * 320 to P and 2 * 2688 to PL.
  EXPECT_EQ(sphere, (ModelShaderNumbers{0, 2880 + 640, 0, 169344 + 5376}));
  EXPECT_EQ(ReadModelPixelNumber(sphere.pixel), (ModelPixelNumber{.sphere = 2, .shaded = true, .toon = true}));
  EXPECT_EQ(ReadModelPerPixelNumber(sphere.perPixelPixel),
            (ModelPerPixelNumber{.sphere = 2, .shaded = true, .toon = true}));
  // The drawing adds a list's group to VL.
  EXPECT_EQ(ReadModelPerPixelVertexNumber(3 + 4 + 8 * 2 + 24), (ModelPerPixelVertexNumber{3, true, 2, 1}));
}

}  // namespace
}  // namespace varur
