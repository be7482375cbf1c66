// The 3D view: the sky from its material, meshes with their materials and textures, lights,
// fog, blending, culling, particles and the camera choice, checked on the drawn pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>

#include "platform/backends/WindowFixture.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"

namespace engine::window_test {
namespace {

using sdl_gl::ScreenImage;

constexpr glm::vec4 kBlack{0, 0, 0, 1};

class Render : public WindowTest {
 protected:
  Render() {
    camera.clearFlags = "SolidColor";
    camera.backgroundColor = kBlack;
    RenderSettings::ambientLight = kBlack;
  }

  MeshRenderer& Mesh(const std::string& mesh, glm::vec3 position, const std::string& material,
                     glm::vec3 scale = glm::vec3(1)) {
    Object& o = world.Create(mesh);
    o.transform().localPosition = position;
    o.transform().localScale = scale;
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.material = material;
    return r;
  }
  static Material& Unlit(const std::string& name, glm::vec4 color) {
    Material& m = MaterialLibrary::Get(name);
    m.shader = "Unlit";
    m.color = color;
    return m;
  }
  Light& Lamp(const std::string& type, glm::vec3 position, glm::vec3 euler, float range) {
    Light& l = world.Spawn<Light>(type);
    l.type = type;
    l.color = {1, 1, 1, 1};
    l.range = range;
    l.transform().localPosition = position;
    l.transform().SetLocalEulerAngles(euler);
    return l;
  }
  glm::u8vec4 Center() { return Frame().At(kScreen.x / 2, kScreen.y / 2); }
  // A file name the window has not been shown before: it warns once per name for as long as it
  // is open, and it stays open from one test to the next (and through repeated runs).
  static std::string Unseen(const std::string& stem, const std::string& extension) {
    static int runs = 0;
    return stem + std::to_string(++runs) + extension;
  }

  Camera& camera = world.Spawn<Camera>("Camera");
};

// Straight up shows the zenith colour, level with the horizon the horizon colour, as each sky
// material says; the night and day skies differ by exactly that.
struct SkyCase {
  const char* name;
  glm::vec3 zenith;
  std::optional<glm::vec3> horizon;  // empty: the default halfway to white
  float exposure;
};

void PrintTo(const SkyCase& c, std::ostream* os) {
  *os << c.name;
}

class Sky : public Render, public ::testing::WithParamInterface<SkyCase> {};

TEST_P(Sky, ZenithAndHorizonComeFromTheMaterial) {
  const SkyCase& c = GetParam();
  Material& sky = MaterialLibrary::Get(c.name);
  sky.shader = "Skybox";
  sky.color = glm::vec4(c.zenith, 1);
  if (c.horizon) {
    sky.SetFloat("_HorizonR", c.horizon->r);
    sky.SetFloat("_HorizonG", c.horizon->g);
    sky.SetFloat("_HorizonB", c.horizon->b);
  }
  if (c.exposure != 1) sky.SetFloat("_Exposure", c.exposure);
  RenderSettings::skybox = c.name;
  camera.clearFlags = "Skybox";

  camera.transform().SetLocalEulerAngles({-90, 0, 0});
  EXPECT_TRUE(ColorNear(Center(), glm::vec4(c.zenith * c.exposure, 1))) << "zenith";
  camera.transform().SetLocalEulerAngles({0, 0, 0});
  const glm::vec3 horizon = c.horizon.value_or(glm::mix(c.zenith, glm::vec3(1), 0.5f));
  EXPECT_TRUE(ColorNear(Center(), glm::vec4(horizon * c.exposure, 1))) << "horizon";
}

INSTANTIATE_TEST_SUITE_P(
    Materials, Sky,
    ::testing::Values(SkyCase{"Day", {0.25f, 0.45f, 0.85f}, glm::vec3(0.8f, 0.85f, 0.95f), 1},
                      SkyCase{"Night", {0.02f, 0.03f, 0.10f}, glm::vec3(0.1f, 0.1f, 0.2f), 1},
                      SkyCase{"DefaultHorizon", {0.2f, 0.4f, 0.6f}, std::nullopt, 1},
                      SkyCase{"Dim", {0.4f, 0.6f, 0.8f}, glm::vec3(0.6f, 0.6f, 0.6f), 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Render, ChangingTheSkyMaterialAtRunTimeChangesTheSky) {
  Material& day = MaterialLibrary::Get("Day");
  day.color = {0.3f, 0.5f, 0.9f, 1};
  Material& night = MaterialLibrary::Get("Night");
  night.color = {0.02f, 0.02f, 0.08f, 1};
  RenderSettings::skybox = "Day";
  camera.clearFlags = "Skybox";
  camera.transform().SetLocalEulerAngles({-90, 0, 0});
  EXPECT_TRUE(ColorNear(Center(), day.color));
  RenderSettings::skybox = "Night";
  EXPECT_TRUE(ColorNear(Center(), night.color));
  // Without a sky material the camera's background colour shows.
  RenderSettings::skybox.clear();
  camera.backgroundColor = {0.5f, 0.25f, 0.0f, 1};
  EXPECT_TRUE(ColorNear(Center(), camera.backgroundColor));
}

// The sky draws before the scene and stands for the colour clear: wherever the camera looks,
// however wide, it leaves no pixel of the frame before (a magenta background), and the mesh in
// front of the camera still shows over it.
struct SkyView {
  const char* name;
  glm::vec3 euler;
  float fieldOfView;
};

void PrintTo(const SkyView& v, std::ostream* os) {
  *os << v.name;
}

class SkyCover : public Render, public ::testing::WithParamInterface<SkyView> {};

TEST_P(SkyCover, LeavesNoPixelOfTheFrameBeforeAndTheSceneOverIt) {
  Material& sky = MaterialLibrary::Get("CoverSky");
  sky.shader = "Skybox";
  sky.color = {0.25f, 0.45f, 0.85f, 1};
  Unlit("CoverGreen", {0, 1, 0, 1});
  camera.transform().SetLocalEulerAngles(GetParam().euler);
  camera.fieldOfView = GetParam().fieldOfView;
  Mesh("box", camera.transform().position() + camera.transform().forward() * 5.0f, "CoverGreen");
  camera.backgroundColor = {1, 0, 1, 1};
  ASSERT_EQ(Frame().At(0, 0), glm::u8vec4(255, 0, 255, 255));

  RenderSettings::skybox = "CoverSky";
  camera.clearFlags = "Skybox";
  const ScreenImage image = Frame();
  EXPECT_EQ(image.At(kScreen.x / 2, kScreen.y / 2), glm::u8vec4(0, 255, 0, 255));
  int magenta = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      magenta += image.At(x, y) == glm::u8vec4(255, 0, 255, 255);
  EXPECT_EQ(magenta, 0);
}

INSTANTIATE_TEST_SUITE_P(Views, SkyCover,
                         ::testing::Values(SkyView{"Level", {0, 0, 0}, 60},
                                           SkyView{"StraightUp", {-90, 0, 0}, 60},
                                           SkyView{"StraightDown", {90, 0, 0}, 60},
                                           SkyView{"TurnedAndRolled", {-30, 135, 40}, 60},
                                           SkyView{"Wide", {10, 200, -20}, 150},
                                           SkyView{"Narrow", {-60, 45, 0}, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sky's gradient lies the way the camera looks, at every render scale: each sampled pixel
// shows the colour of the direction it looks in (below the horizon's first ring the ground, above
// it the blend from the horizon to the zenith, linear in the height with _HorizonBlend 1). A
// picture of the sky stretched upside down, mirrored or turned shows the wrong end there.
struct SkyGradientView {
  const char* name;
  glm::vec3 euler;
  float renderScale;
};

void PrintTo(const SkyGradientView& v, std::ostream* os) {
  *os << v.name;
}

class SkyGradient : public Render, public ::testing::WithParamInterface<SkyGradientView> {
 protected:
  ~SkyGradient() override { window.SetRenderScale(1); }
};

TEST_P(SkyGradient, EachPixelShowsTheColourOfItsDirection) {
  const glm::vec3 zenith(0.1f, 0.2f, 0.9f), horizon(0.9f, 0.9f, 0.5f), ground(0.6f, 0.1f, 0.1f);
  Material& sky = MaterialLibrary::Get("GradientSky");
  sky.shader = "Skybox";
  sky.color = glm::vec4(zenith, 1);
  sky.SetFloat("_HorizonR", horizon.r);
  sky.SetFloat("_HorizonG", horizon.g);
  sky.SetFloat("_HorizonB", horizon.b);
  sky.SetFloat("_GroundR", ground.r);
  sky.SetFloat("_GroundG", ground.g);
  sky.SetFloat("_GroundB", ground.b);
  sky.SetFloat("_HorizonBlend", 1);
  RenderSettings::skybox = "GradientSky";
  camera.clearFlags = "Skybox";
  camera.fieldOfView = 90;
  camera.transform().SetLocalEulerAngles(GetParam().euler);
  window.SetRenderScale(GetParam().renderScale);
  const ScreenImage image = Frame();

  glm::mat4 rotation = camera.ViewMatrix();
  rotation[3] = glm::vec4(0, 0, 0, 1);
  const glm::mat4 toWorld = glm::inverse(
      camera.ProjectionMatrix(static_cast<float>(kScreen.x) / static_cast<float>(kScreen.y)) *
      rotation);
  int sampled = 0;
  for (int y = 8; y < kScreen.y; y += 43)
    for (int x = 8; x < kScreen.x; x += 57) {
      // y counts from the bottom, as the image does.
      const glm::vec4 ndc((static_cast<float>(x) + 0.5f) / kScreen.x * 2 - 1,
                          (static_cast<float>(y) + 0.5f) / kScreen.y * 2 - 1, 1, 1);
      const glm::vec4 far = toWorld * ndc;
      const float height = glm::normalize(glm::vec3(far) / far.w).y;
      // Between the horizon and the first ring below it (22.5 degrees) the dome blends along a
      // chord, and right above the horizon the sky's picture blends toward that; elsewhere the
      // colour is exact.
      if (height < 0.05f && height > -0.4f) continue;
      const glm::vec3 want = height < 0 ? ground : glm::mix(horizon, zenith, height);
      EXPECT_TRUE(ColorNear(image.At(x, y), glm::vec4(want, 1), 4)) << "at " << x << ", " << y;
      ++sampled;
    }
  EXPECT_GT(sampled, 20);
}

INSTANTIATE_TEST_SUITE_P(Views, SkyGradient,
                         ::testing::Values(SkyGradientView{"Level", {0, 0, 0}, 1},
                                           SkyGradientView{"LevelHalfScale", {0, 0, 0}, 0.5f},
                                           SkyGradientView{"UpAndTurned", {-30, 70, 0}, 1},
                                           SkyGradientView{"RolledOnItsSide", {0, 0, 90}, 0.75f},
                                           SkyGradientView{"DownAndRolled", {35, 200, -60}, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The moon draws over the sky at the frame's full resolution: its disc in its colour where it
// stands, the sky a little beside it.
TEST_F(Render, TheMoonShowsSharpOverTheSky) {
  Material& sky = MaterialLibrary::Get("MoonSky");
  sky.shader = "Skybox";
  sky.color = {0.02f, 0.03f, 0.1f, 1};
  sky.SetFloat("_HorizonR", 0.02f);
  sky.SetFloat("_HorizonG", 0.03f);
  sky.SetFloat("_HorizonB", 0.1f);
  sky.SetFloat("_MoonSize", 2);
  sky.SetFloat("_MoonYaw", 40);
  sky.SetFloat("_MoonPitch", 30);
  RenderSettings::skybox = "MoonSky";
  camera.clearFlags = "Skybox";
  camera.transform().SetLocalEulerAngles({-30, 40, 0});
  window.SetRenderScale(0.5f);
  const ScreenImage image = Frame();
  window.SetRenderScale(1);
  EXPECT_TRUE(ColorNear(image.At(kScreen.x / 2, kScreen.y / 2), {0.85f, 0.88f, 0.95f, 1}));
  // The disc's radius is 2 degrees: about 10 pixels at 60 degrees over 360.
  EXPECT_TRUE(ColorNear(image.At(kScreen.x / 2 + 20, kScreen.y / 2), sky.color));
  EXPECT_TRUE(ColorNear(image.At(kScreen.x / 2 + 7, kScreen.y / 2), {0.85f, 0.88f, 0.95f, 1}));
}

// Material colour x renderer colour x texture, for every primitive.
struct SurfaceCase {
  const char* mesh;
  glm::vec4 material, renderer;
  const char* texture;
};

void PrintTo(const SurfaceCase& c, std::ostream* os) {
  *os << c.mesh;
}

class Surface : public Render, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(Surface, ShowsMaterialTimesRendererColourTimesTexture) {
  const SurfaceCase& c = GetParam();
  Material& m = Unlit("Paint", c.material);
  m.mainTexture = c.texture;
  const bool plane = std::string(c.mesh) == "plane";
  // A plane faces up: look down at it.
  if (plane) camera.transform().SetLocalEulerAngles({90, 0, 0});
  Mesh(c.mesh, plane ? glm::vec3(0, -3, 0) : glm::vec3(0, 0, 3), "Paint").color = c.renderer;
  glm::vec4 expected = c.material * c.renderer;
  if (*c.texture) expected *= ToColor(kTextureColor);
  EXPECT_TRUE(ColorNear(Center(), expected));
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, Surface,
    ::testing::Values(SurfaceCase{"box", {0.8f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}, ""},
                      SurfaceCase{"sphere", {1, 1, 1, 1}, {0.2f, 0.4f, 0.9f, 1}, ""},
                      SurfaceCase{"cylinder", {0.5f, 1, 1, 1}, {1, 0.5f, 1, 1}, ""},
                      SurfaceCase{"capsule", {1, 1, 1, 1}, {1, 1, 1, 1}, "green.png"},
                      SurfaceCase{"plane", {1, 0.5f, 1, 1}, {1, 1, 1, 1}, "green.png"}),
    [](const auto& info) { return std::string(info.param.mesh); });

TEST_F(Render, AMissingTextureDrawsTheColourAndSaysSoOnce) {
  const std::string texture = Unseen("nowhere", ".png");
  Unlit("Paint", {0.6f, 0.3f, 0.1f, 1}).mainTexture = texture;
  Mesh("box", {0, 0, 3}, "Paint");
  EXPECT_TRUE(ColorNear(Center(), {0.6f, 0.3f, 0.1f, 1}));
  Frame();
  EXPECT_EQ(world.log().Count("texture '" + texture + "' cannot be read"), 1);
}

// The front face of a box turned toward the camera, lit by each kind of light.
TEST_F(Render, DirectionalLightLightsTheFacesItShinesOn) {
  MaterialLibrary::Get("Grey").color = {0.5f, 0.5f, 0.5f, 1};
  Mesh("box", {0, 0, 3}, "Grey");
  Light& sun = Lamp("Directional", {0, 0, 0}, {0, 0, 0}, 0);  // shines along +Z, at the face
  sun.intensity = 1.5f;
  EXPECT_TRUE(ColorNear(Center(), {0.75f, 0.75f, 0.75f, 1}));
  sun.transform().SetLocalEulerAngles({0, 180, 0});  // from behind the box
  EXPECT_TRUE(ColorNear(Center(), kBlack));
  sun.SetEnabled(false);
  RenderSettings::ambientLight = {0.4f, 0.4f, 0.4f, 1};
  // The face is vertical: the ambient term keeps 0.8 of its strength there.
  EXPECT_TRUE(ColorNear(Center(), {0.16f, 0.16f, 0.16f, 1}));
}

TEST_F(Render, PointAndSpotLightsReachAsFarAsTheirRangeAndCone) {
  MaterialLibrary::Get("White").color = {1, 1, 1, 1};
  camera.transform().SetLocalEulerAngles({90, 0, 0});  // looking down at a floor
  Mesh("plane", {0, -5, 0}, "White", {40, 1, 40});
  Light& lamp = Lamp("Point", {0, -4, 0}, {0, 0, 0}, 3);  // 1 m above the floor's centre
  ScreenImage image = Frame();
  const glm::ivec2 c = kScreen / 2;
  EXPECT_GT(image.At(c.x, c.y).r, 100) << "under the lamp";
  EXPECT_EQ(image.At(c.x + 250, c.y).r, 0) << "beyond its range";
  lamp.type = "Spot";
  lamp.spotAngle = 30;
  lamp.range = 10;
  lamp.transform().SetLocalEulerAngles({90, 0, 0});  // pointing down
  image = Frame();
  EXPECT_GT(image.At(c.x, c.y).r, 100) << "in the cone";
  EXPECT_EQ(image.At(c.x + 200, c.y).r, 0) << "outside the cone";
  lamp.gameObject().SetActive(false);
  EXPECT_EQ(Center().r, 0) << "an inactive light lights nothing";
}

TEST_F(Render, FogFadesDistantMeshesTowardTheFogColour) {
  const glm::vec4 red{1, 0, 0, 1}, fog{0.2f, 0.4f, 0.6f, 1};
  Unlit("Red", red);
  Mesh("box", {0, 0, 20.5f}, "Red");  // front face 20 m away
  RenderSettings::fog = true;
  RenderSettings::fogColor = fog;
  RenderSettings::fogDensity = 0.04f;
  const float kept = std::exp(-(0.04f * 20) * (0.04f * 20));
  EXPECT_TRUE(ColorNear(Center(), glm::mix(fog, red, kept)));
  RenderSettings::fog = false;
  EXPECT_TRUE(ColorNear(Center(), red));
}

// Once, also while it rains: the particles drawn before the glass leave its back faces hidden.
TEST_F(Render, TranslucentMeshesBlendOverWhatIsBehind) {
  Unlit("Back", {0, 0, 1, 1});
  Unlit("Glass", {1, 0, 0, 0.5f});
  Mesh("box", {0, 0, 6}, "Back", {4, 4, 1});
  Mesh("box", {0, 0, 3}, "Glass");
  EXPECT_TRUE(ColorNear(Center(), {0.5f, 0, 0.5f, 1}));
  ParticleEffect& rain = world.Spawn<ParticleEffect>("Rain");
  rain.rate = 2000;
  rain.color = {0, 0, 0, 0};  // drawn, but adds nothing to the picture
  Frames(5);
  ASSERT_GT(window.stats().particles, 0u);
  EXPECT_TRUE(ColorNear(Center(), {0.5f, 0, 0.5f, 1})) << "with rain";
}

TEST_F(Render, OnlyMeshesInTheViewAreDrawn) {
  Unlit("Paint", {1, 1, 1, 1});
  Mesh("box", {0, 0, 5}, "Paint");     // ahead
  Mesh("box", {0, 0, -5}, "Paint");    // behind
  Mesh("box", {60, 0, 5}, "Paint");    // far off to the right
  Mesh("box", {0, 0, 2000}, "Paint");  // beyond the far plane
  Mesh("sphere", {3, 0, 5}, "Paint").SetEnabled(false);
  Frame();
  EXPECT_EQ(window.stats().meshesDrawn, 1);
  EXPECT_EQ(window.stats().meshesCulled, 3);
}

// Meshes are drawn grouped by program, material and lights, not in scene order: each still
// shows its own material and renderer colour at its own place, and a mesh a lamp reaches is lit
// though the mesh of the same material drawn just before it is not.
TEST_F(Render, EachMeshKeepsItsMaterialColourAndLightsInWhateverOrderItIsDrawn) {
  Unlit("Red", {1, 0, 0, 1});
  Unlit("Blue", {0, 0, 1, 1});
  MaterialLibrary::Get("Lit").color = {1, 1, 1, 1};
  struct Case {
    const char* mesh;
    float x;
    const char* material;
    glm::vec4 tint, expected;
  };
  const Case cases[] = {
      {"box", -4.5f, "Red", {1, 1, 1, 1}, {1, 0, 0, 1}},
      {"sphere", -3.0f, "Blue", {1, 1, 1, 1}, {0, 0, 1, 1}},
      {"cylinder", -1.5f, "Red", {0.5f, 1, 1, 1}, {0.5f, 0, 0, 1}},
      {"box", 0.0f, "Blue", {1, 1, 0.5f, 1}, {0, 0, 0.5f, 1}},
      {"sphere", 1.5f, "Red", {1, 1, 1, 1}, {1, 0, 0, 1}},
  };
  for (const Case& c : cases) Mesh(c.mesh, {c.x, 0, 10}, c.material).color = c.tint;
  Mesh("box", {3, 0, 10}, "Lit");
  Mesh("box", {6, 0, 10}, "Lit");
  Lamp("Point", {3, 0, 8.5f}, {0, 0, 0}, 1.5f);  // reaches the first lit box only
  const ScreenImage image = Frame();
  // Where a point at z = 10 and x shows on the screen (60 degrees of vertical view).
  const float pixelsPerMetre = (kScreen.y / 2.0f) / std::tan(glm::radians(30.0f)) / 10.0f;
  auto at = [&](float x) {
    return image.At(kScreen.x / 2 + static_cast<int>(std::lround(x * pixelsPerMetre)),
                    kScreen.y / 2);
  };
  for (const Case& c : cases)
    EXPECT_TRUE(ColorNear(at(c.x), c.expected)) << c.mesh << " at x " << c.x;
  EXPECT_GT(at(3).r, 60) << "the lamp lights the box it reaches";
  EXPECT_EQ(at(6).r, 0) << "and not the one beyond its range";
}

// Each mesh writes its depth as it is drawn: what lies behind a large or a small one stays
// hidden, whichever is drawn later in the batch.
TEST_F(Render, MeshesHideWhatLiesBehindThemLargeOrSmall) {
  Unlit("Paint", {1, 1, 1, 1});
  const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  Mesh("box", {0, 0, 6}, "Paint", glm::vec3(4)).color = red;          // large: front face 4 m off
  Mesh("box", {0, 0, 10}, "Paint", glm::vec3(0.5f)).color = blue;     // behind it
  Mesh("box", {0.5f, 0, 2}, "Paint", glm::vec3(0.2f)).color = green;  // small, in front of it
  Mesh("box", {0.625f, 0, 2.5f}, "Paint", glm::vec3(0.2f)).color = blue;  // behind the small one
  const ScreenImage image = Frame();
  EXPECT_TRUE(ColorNear(image.At(kScreen.x / 2, kScreen.y / 2), red));
  // x = 0.5 m at 2 m (and 0.625 m at 2.5 m) shows 78 pixels right of the centre.
  EXPECT_TRUE(ColorNear(image.At(kScreen.x / 2 + 78, kScreen.y / 2), green));
  EXPECT_EQ(window.stats().drawCalls, 1) << "one batch, drawn once";
}

// A mesh wholly behind an opaque box is not drawn at all; the frame it would have been drawn in
// looks the same. It shows again as soon as it peeks past the box's edge, the box moves away or
// turns translucent.
TEST_F(Render, AMeshHiddenBehindABoxIsLeftOutAndShowsOnceItIsNot) {
  Unlit("Paint", {1, 1, 1, 1});
  const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1}, red{1, 0, 0, 1};
  MeshRenderer& wall = Mesh("box", {0, 0, 6}, "Paint", {6, 4, 1});  // front face at z = 5.5
  wall.color = grey;
  MeshRenderer& ball = Mesh("sphere", {0, 0, 12}, "Paint");
  ball.color = red;
  // The column showing a point at x, z (60 degrees of vertical view).
  auto column = [](float x, float z) {
    const float pixelsPerUnit = (kScreen.y / 2.0f) / std::tan(glm::radians(30.0f));
    return kScreen.x / 2 + static_cast<int>(std::lround(x / z * pixelsPerUnit));
  };
  auto pixels = [&](const ScreenImage& image) {
    return std::pair(image.At(kScreen.x / 2, kScreen.y / 2),
                     image.At(column(0.4f, 11.7f), kScreen.y / 2));
  };

  auto [centre, edge] = pixels(Frame());
  EXPECT_EQ(window.stats().meshesOccluded, 1);
  EXPECT_EQ(window.stats().meshesDrawn, 1);
  EXPECT_TRUE(ColorNear(centre, grey));
  EXPECT_TRUE(ColorNear(edge, grey));

  // Its centre behind the wall, its right side past the wall's edge (x = 3 at z = 5.5).
  ball.transform().localPosition = {6.5f, 0, 12};
  const ScreenImage peeking = Frame();
  EXPECT_EQ(window.stats().meshesOccluded, 0);
  EXPECT_TRUE(ColorNear(peeking.At(column(3, 5.5f) - 3, kScreen.y / 2), grey));
  EXPECT_TRUE(ColorNear(peeking.At(column(0.56f, 1), kScreen.y / 2), red)) << "past the edge";

  ball.transform().localPosition = {0, 0, 12};
  wall.transform().localPosition = {0, 6, 6};
  std::tie(centre, edge) = pixels(Frame());
  EXPECT_EQ(window.stats().meshesOccluded, 0);
  EXPECT_TRUE(ColorNear(centre, red)) << "the wall moved up, out of the way";
  EXPECT_TRUE(ColorNear(edge, red));

  wall.transform().localPosition = {0, 0, 6};
  wall.color = {0.5f, 0.5f, 0.5f, 0.5f};
  std::tie(centre, edge) = pixels(Frame());
  EXPECT_EQ(window.stats().meshesOccluded, 0);
  EXPECT_TRUE(ColorNear(centre, {0.75f, 0.25f, 0.25f, 1})) << "seen through the translucent wall";
}

// Meshes of one material lit by different lamps share a draw, each naming its own lamps: each
// shows only its lamp's colour. A lamp moved from one to the other, or switched off, lights the
// mesh it reaches now and no longer the one it left.
TEST_F(Render, MeshesLitByDifferentLampsInOneDrawEachShowTheirOwn) {
  MaterialLibrary::Get("White").color = {1, 1, 1, 1};
  Mesh("box", {-1.5f, 0, 10}, "White");
  Mesh("box", {1.5f, 0, 10}, "White");
  Light& red = Lamp("Point", {-1.5f, 0, 8.5f}, {0, 0, 0}, 1.5f);  // 1 m before the left face
  red.color = {1, 0, 0, 1};
  Light& green = Lamp("Point", {1.5f, 0, 8.5f}, {0, 0, 0}, 1.5f);
  green.color = {0, 1, 0, 1};
  // The front faces' centres, 9.5 m ahead.
  const int offset = static_cast<int>(
      std::lround(1.5f / 9.5f * (kScreen.y / 2.0f) / std::tan(glm::radians(30.0f))));
  auto faces = [&] {
    const ScreenImage image = Frame();
    return std::pair(image.At(kScreen.x / 2 - offset, kScreen.y / 2),
                     image.At(kScreen.x / 2 + offset, kScreen.y / 2));
  };
  auto [left, right] = faces();
  EXPECT_EQ(window.stats().drawCalls, 1) << "one draw for both boxes";
  EXPECT_GT(left.r, 40);
  EXPECT_EQ(left.g, 0) << "the left box shows only the red lamp";
  EXPECT_GT(right.g, 40);
  EXPECT_EQ(right.r, 0) << "the right box shows only the green lamp";

  red.transform().localPosition = {1.5f, 0, 8.5f};
  std::tie(left, right) = faces();
  EXPECT_EQ(left.r, 0) << "the red lamp has left";
  EXPECT_GT(right.r, 40) << "and lights the right box";
  EXPECT_GT(right.g, 40);

  green.SetEnabled(false);
  std::tie(left, right) = faces();
  EXPECT_GT(right.r, 40);
  EXPECT_EQ(right.g, 0) << "the green lamp is off";
}

// A long wall lit by a small lamp at each end draws in pieces, each with the lamps that reach
// into it: both ends lit, the middle dark, and a mesh drawn after the pieces is not cut to one.
// Moved out of the lamps' reach the wall is dark; with one lamp off, what the other lights keeps
// its exact colour.
TEST_F(Render, ALongWallLitAtBothEndsShowsEachLampWhereItReaches) {
  MaterialLibrary::Get("White").color = {1, 1, 1, 1};
  MeshRenderer& wall = Mesh("box", {3, 0, 20}, "White", {1, 6, 40});  // its face at x = 2.5
  Unlit("Red", {1, 0, 0, 1});
  Mesh("box", {-2, 0, 10}, "Red");
  Light& near = Lamp("Point", {2, 0, 4}, {0, 0, 0}, 2);
  Lamp("Point", {2, 0, 14}, {0, 0, 0}, 3);
  // Where the wall's face at z shows, and the red box.
  const float pixelsPerMetre = (kScreen.y / 2.0f) / std::tan(glm::radians(30.0f));
  auto at = [&](const ScreenImage& image, float x, float z) {
    return image.At(kScreen.x / 2 + static_cast<int>(std::lround(x / z * pixelsPerMetre)),
                    kScreen.y / 2);
  };
  const ScreenImage lit = Frame();
  EXPECT_GT(window.stats().drawCalls, 2) << "the wall in pieces, the red box";
  EXPECT_GT(at(lit, 2.5f, 4).r, 200) << "by the near lamp";
  EXPECT_EQ(at(lit, 2.5f, 8).r, 0) << "between the lamps";
  EXPECT_GT(at(lit, 2.5f, 14).r, 200) << "by the far lamp";
  EXPECT_TRUE(ColorNear(at(lit, -2, 9.5f), {1, 0, 0, 1})) << "the red box whole";

  wall.transform().localPosition = {13, 0, 20};
  const ScreenImage away = Frame();
  for (const float z : {4.0f, 8.0f, 14.0f})
    EXPECT_EQ(at(away, 2.5f, z).r, 0) << "moved away, at z " << z;
  EXPECT_TRUE(ColorNear(at(away, -2, 9.5f), {1, 0, 0, 1}));

  wall.transform().localPosition = {3, 0, 20};
  near.gameObject().SetActive(false);
  const ScreenImage one = Frame();
  EXPECT_EQ(at(one, 2.5f, 4).r, 0) << "the near lamp off";
  EXPECT_EQ(at(one, 2.5f, 14), at(lit, 2.5f, 14)) << "the far lamp's light unchanged";
}

TEST_F(Render, AModelFileDrawsAsABoxWithOneWarning) {
  Unlit("Paint", {0.2f, 0.9f, 0.2f, 1});
  const std::string model = Unseen("bus", ".obj");
  Mesh(model, {0, 0, 3}, "Paint");
  EXPECT_TRUE(ColorNear(Center(), {0.2f, 0.9f, 0.2f, 1}));
  Frame();
  EXPECT_EQ(world.log().Count("mesh '" + model + "' is not a primitive"), 1);
}

TEST_F(Render, ParticlesFlyWhileTheEffectPlaysAndDieOutAfter) {
  for (const char* kind : {"rain", "checkpoint", "hit"}) {
    SCOPED_TRACE(kind);
    ParticleEffect& effect = world.Spawn<ParticleEffect>(kind);
    effect.kind = kind;
    effect.rate = 600;
    effect.transform().localPosition = {0, 0, 5};
    Frames(30);
    EXPECT_GT(window.stats().particles, 100u);
    effect.Stop();
    Frames(150);
    EXPECT_EQ(window.stats().particles, 0u);
  }
}

TEST_F(Render, RainStreaksShowInTheirColour) {
  ParticleEffect& rain = world.Spawn<ParticleEffect>("Rain");
  rain.rate = 20000;
  rain.color = {0, 1, 0, 1};
  const ScreenImage image = Frames(40);
  int green = 0;
  for (int y = 0; y < kScreen.y; y += 2)
    for (int x = 0; x < kScreen.x; x += 2) green += image.At(x, y).g > 128 ? 1 : 0;
  EXPECT_GT(green, 200);
}

// The window outlives the worlds it shows (a scene unloaded, a test ended): the drops of a
// stopped effect fall on, but those of an effect that is gone go with it, so the next world
// starts with none of them.
TEST_F(Render, ParticlesGoWithTheirEffect) {
  ParticleEffect& rain = world.Spawn<ParticleEffect>("Rain");
  rain.rate = 20000;
  Frames(10);
  ASSERT_GT(window.stats().particles, 0u);
  rain.Stop();
  Frame();
  EXPECT_GT(window.stats().particles, 0u) << "a stopped effect's drops fall on";
  world.engine().Destroy(rain.gameObject());
  Frames(2);  // destroyed at the end of the first
  EXPECT_EQ(window.stats().particles, 0u);
}

TEST_F(Render, TheActiveCameraIsTheOneShown) {
  Camera& cutScene = world.Spawn<Camera>("CutScene");
  cutScene.clearFlags = "SolidColor";
  cutScene.backgroundColor = {0, 1, 0, 1};
  cutScene.depth = 1;
  EXPECT_TRUE(ColorNear(Center(), cutScene.backgroundColor));
  cutScene.SetEnabled(false);
  EXPECT_TRUE(ColorNear(Center(), kBlack));
}

}  // namespace
}  // namespace engine::window_test
