/*
 * Exercises the store of materials by name, its JSON definitions, the scene's render settings and
 * the timing of particle effects. Materials and RenderSettings are reached through static calls,
 * so this state lives outside the test's own variables, and a World is built before it is used.
 * Renderers carry a material name and resolve it through the library, which is how a change made
 * in one place reaches them.
 */
#include "platform/render/MaterialLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneRenderSettings.h"
#include "support/TempContentDir.h"
#include "support/World.h"

namespace engine {
namespace {

TEST(MaterialLibraryTest, SharedByNameSoEveryRendererSeesAChange) {
  testing_support::World world;
  auto& a = world.Spawn<MeshRenderer>("BusA");
  auto& b = world.Spawn<MeshRenderer>("BusB");
  a.material = b.material = "BusBody";
  // Get makes an entry for a new name, while Find returns null for one that does not exist, as
  // NoSuch shows below.
  MaterialLibrary::Get("BusBody").mainTexture = "paint2.png";
  MaterialLibrary::Get("Water").SetFloat("_Amplitude", 0.46f);
  EXPECT_EQ(b.sharedMaterial().mainTexture, "paint2.png");
  // Equal textures could also come from two copies; equal addresses prove there is one shared
  // Material.
  EXPECT_EQ(&a.sharedMaterial(), &b.sharedMaterial());
  EXPECT_FLOAT_EQ(MaterialLibrary::Find("Water")->GetFloat("_Amplitude"), 0.46f);
  EXPECT_FLOAT_EQ(MaterialLibrary::Get("Water").GetFloat("_Speed"), 0.0f);  // never set
  EXPECT_EQ(MaterialLibrary::Find("NoSuch"), nullptr);
}

TEST(MaterialLibraryTest, ContentFileDefinesMaterials) {
  const testing_support::TempContentDir dir;
  dir.Write("materials.json", R"({
    "Night": { "shader": "Skybox", "color": "#102040", "mainTexture": "night.png",
               "floats": { "_Exposure": 0.5 } },
    "Day": { "color": [1, 1, 0.5] } })");
  testing_support::World world;
  world.UseContent(dir.path());
  const Material& night = MaterialLibrary::Get("Night");
  EXPECT_EQ(night.shader, "Skybox");
  // Green is the middle pair of #102040: hex 20 is 32, and 32 / 255 is about 0.125.
  EXPECT_FLOAT_EQ(night.color.g, 0x20 / 255.0f);
  EXPECT_EQ(night.mainTexture, "night.png");
  EXPECT_FLOAT_EQ(night.GetFloat("_Exposure"), 0.5f);
  EXPECT_FLOAT_EQ(MaterialLibrary::Get("Day").color.b, 0.5f);
  // Day lists three numbers, so alpha falls back to 1.
  EXPECT_FLOAT_EQ(MaterialLibrary::Get("Day").color.a, 1.0f);
}

TEST(MaterialLibraryTest, MalformedDefinitionsAreErrorLines) {
  testing_support::World world;
  // In turn: a root that is no object, an unknown key, a hex colour that is too short, a
  // one-element colour, a syntax error, and two numbers that fit a double but not a float, whose
  // limit is about 3.4e38.
  const char* bad[] = {"[1, 2]",
                       R"({"A": {"colour": [1,1,1]}})",
                       R"({"A": {"color": "#12"}})",
                       R"({"A": {"color": [1]}})",
                       "{not json",
                       R"({"A": {"floats": {"_Glow": 1e39}}})",
                       R"({"A": {"color": [1, -1e300, 1]}})"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // Without this, the error line of an earlier text would satisfy the check for this one.
    world.log().Clear();
    EXPECT_FALSE(MaterialLibrary::LoadText(text, "materials.json"));
    EXPECT_TRUE(world.log().Contains("error: materials: materials.json"));
  }
  // A directory where the file should be is named, not read.
  const testing_support::TempContentDir temp;
  const std::string dir = temp.path() + "/materials.json";
  std::filesystem::create_directories(dir);
  world.log().Clear();
  EXPECT_FALSE(MaterialLibrary::LoadFile(dir));
  EXPECT_TRUE(world.log().Contains("error: materials: cannot read " + dir +
                                   ": it is a directory, not a file"));
}

TEST(RenderSettingsTest, SceneSetsTheSkyAndANewEngineResetsIt) {
  {
    testing_support::World world;
    Object& o = world.Create("Lighting");
    // The object stays off until the component is filled in; switching it on is what carries
    // skybox and fog into RenderSettings.
    o.SetActive(false);
    auto& s = o.AddComponent<SceneRenderSettings>();
    s.skybox = "Day";
    s.fog = true;
    o.SetActive(true);
    EXPECT_EQ(RenderSettings::skybox, "Day");
    EXPECT_TRUE(RenderSettings::fog);
    RenderSettings::skybox = "Night";  // the night level's script
    MaterialLibrary::Get("Night").color = {0, 0, 0, 1};
  }
  // The first world has ended with its scope, so what its script wrote into the statics must be
  // gone here.
  testing_support::World world;
  EXPECT_EQ(RenderSettings::skybox, "");
  EXPECT_FALSE(RenderSettings::fog);
  EXPECT_EQ(MaterialLibrary::Find("Night"), nullptr);
}

TEST(ParticleEffectTest, OneShotEffectStopsAfterItsDurationInGameTime) {
  // A frame is 0.1 s: four frames reach 0.4, still inside the duration of 0.5, and the fifth
  // reaches the end.
  testing_support::World world(0.1);
  Object& o = world.Create("Hit");
  o.SetActive(false);
  auto& fx = o.AddComponent<ParticleEffect>();
  fx.loop = false;
  fx.duration = 0.5f;
  o.SetActive(true);
  EXPECT_TRUE(fx.isPlaying());
  world.Frames(4);
  EXPECT_TRUE(fx.emitting());
  world.Frames(1);
  EXPECT_FALSE(fx.emitting());
  fx.loop = true;
  fx.Play();
  // Twenty frames are 2 s, four times the duration, so only looping keeps the effect playing.
  world.Frames(20);
  EXPECT_TRUE(fx.isPlaying());
  o.SetActive(false);
  EXPECT_FALSE(fx.isPlaying());
}

}  // namespace
}  // namespace engine
