// Prefabs: instances with their own names, transforms, overrides and added children; prefabs
// inside prefabs; "./" references that point at each instance's own parts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene_io/LoaderTestTypes.h"
#include "support/TempContentDir.h"
#include "support/World.h"

namespace {

using loader_test::LoaderProbe;
using testing::HasSubstr;
using testing_support::TempContentDir;
using testing_support::World;

// A passenger whose probe points at its own seat and belt (and at a scene object).
constexpr const char* kPassenger = R"({"object": {"name": "Passenger",
  "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]},
  "components": [{"type": "LoaderProbe", "fields": {"count": 1, "label": "waiting",
    "target": "./Seat", "peer": ".:LoaderProbe", "objects": ["./Seat/Belt", "/Stop"]}}],
  "children": [{"name": "Seat", "components": [{"type": "LoaderProbe", "fields": {"speed": 1}}],
                "children": [{"name": "Belt"}]}]}})";

// Fixture for the prefab tests. The constructor writes passenger.json before it hands the
// directory to UseContent, and a test can add more prefabs through dir, provided it does so before
// the Load that names them.
struct PrefabWorld : World {
  TempContentDir dir;
  PrefabWorld() {
    dir.Write("prefabs/passenger.json", kPassenger);
    UseContent(dir.path());
  }
  // Puts the given objects into a scene after a root object called Stop, which the passenger's
  // "/Stop" reference needs. The text is pasted in after a comma, so it must hold at least one
  // object. Each call overwrites the same T.json and loads it again.
  void Load(const std::string& objects) {
    dir.Write("scenes/T.json", R"({"scene": "T", "objects": [{"name": "Stop"}, )" + objects + "]}");
    LoadScene("T");
  }
  // Throws instead of returning null, so a wrong path ends the test with that path in the message.
  engine::Object& At(const std::string& path) {
    engine::Object* o = engine().FindPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // Dereferences the component unchecked, so the path must lead to an object with a LoaderProbe.
  // Belt, Bag and Stop have none and are reached through At.
  LoaderProbe& Probe(const std::string& path) { return *At(path).GetComponent<LoaderProbe>(); }
};

TEST(ScenePrefabs, InstancesTakeNameTransformOverridesAndChildren) {
  PrefabWorld w;
  // Override keys are read from the instance's root: "LoaderProbe.count" is a field on the root
  // itself, "Seat:LoaderProbe.speed" one on a child, and "Seat/Belt:active" names no component
  // because it sets the object's own flag. The second instance gives neither name nor overrides.
  w.Load(R"({"prefab": "prefabs/passenger.json", "name": "P1",
             "transform": {"position": [5, 0, 0]},
             "overrides": {"LoaderProbe.count": 7, "Seat:LoaderProbe.speed": 4.5,
                           "Seat:LoaderProbe.enabled": false, "Seat/Belt:active": false},
             "children": [{"name": "Bag"}]},
            {"prefab": "prefabs/passenger.json"})");

  LoaderProbe& p1 = w.Probe("/P1");
  EXPECT_EQ(p1.count, 7);
  EXPECT_EQ(p1.label, "waiting") << "fields not overridden keep the prefab's value";
  // A given position replaces the prefab's: (0, 1, 0) becomes (5, 0, 0), not the sum (5, 1, 0).
  EXPECT_EQ(w.At("/P1").transform().localPosition, glm::vec3(5, 0, 0));
  EXPECT_EQ(w.At("/P1").transform().localScale, glm::vec3(2)) << "transform keys not given stay";
  EXPECT_FLOAT_EQ(w.Probe("/P1/Seat").speed, 4.5f);
  EXPECT_FALSE(w.Probe("/P1/Seat").enabled());
  EXPECT_FALSE(w.At("/P1/Seat/Belt").activeSelf());
  // Fatal on a wrong count, because GetChild(1) below needs two children: Seat at 0, Bag at 1.
  ASSERT_EQ(w.At("/P1").childCount(), 2);
  EXPECT_EQ(w.At("/P1").GetChild(1).name(), "Bag") << "added children follow the prefab's own";

  // The second instance keeps the prefab root's name and values.
  LoaderProbe& p2 = w.Probe("/Passenger");
  // Both instances come from one prefab file, so these checks would fail if P1's overrides leaked
  // into data shared between them.
  EXPECT_EQ(p2.count, 1);
  EXPECT_EQ(w.At("/Passenger").transform().localPosition, glm::vec3(0, 1, 0));
  EXPECT_FLOAT_EQ(w.Probe("/Passenger/Seat").speed, 1.0f);
  EXPECT_TRUE(w.Probe("/Passenger/Seat").enabled());
  EXPECT_TRUE(w.At("/Passenger/Seat/Belt").activeSelf());

  // "./" points at each instance's own parts.
  EXPECT_EQ(p1.target.get(), &w.At("/P1/Seat"));
  EXPECT_EQ(p2.target.get(), &w.At("/Passenger/Seat"));
  EXPECT_EQ(p1.peer.get(), &p1);
  EXPECT_EQ(p2.peer.get(), &p2);
  ASSERT_EQ(p2.objects.size(), 2);
  EXPECT_EQ(p2.objects[0].get(), &w.At("/Passenger/Seat/Belt"));
  // A path with a leading "/" starts at the scene's root, so it is not redirected into the
  // instance.
  EXPECT_EQ(p2.objects[1].get(), &w.At("/Stop"));
}

TEST(ScenePrefabs, NestedPrefabsApplyInnerThenOuterOverrides) {
  PrefabWorld w;
  // The root object stands here without the "object" wrapper that the passenger file has; both
  // forms load. Within this file "./" means the bus, while the passenger's own "./Seat" must still
  // mean the driver.
  w.dir.Write("prefabs/bus.json", R"({"name": "Bus",
    "components": [{"type": "LoaderProbe", "fields": {"target": "./Driver/Seat"}}],
    "children": [{"prefab": "prefabs/passenger.json", "name": "Driver",
                  "overrides": {"LoaderProbe.label": "driving", "LoaderProbe.count": 2}},
                 {"name": "Mirror", "components": [{"type": "LoaderProbe",
                  "fields": {"target": "./Driver"}}]}]})");
  // A prefab whose root is itself an instance of another prefab.
  w.dir.Write("prefabs/vip.json", R"({"prefab": "prefabs/passenger.json", "name": "Vip",
    "overrides": {"LoaderProbe.label": "vip"}})");
  w.Load(R"({"prefab": "prefabs/bus.json", "name": "Bus1",
             "overrides": {"Driver:LoaderProbe.count": 3}},
            {"prefab": "prefabs/vip.json", "name": "V1"},
            {"prefab": "prefabs/vip.json"})");

  LoaderProbe& driver = w.Probe("/Bus1/Driver");
  EXPECT_EQ(driver.label, "driving");
  // The count goes from 1 in the passenger to 2 in the bus file to 3 in the scene. The label is
  // overridden only in the bus file, so the scene's override must leave it alone.
  EXPECT_EQ(driver.count, 3) << "the outer instance's override wins";
  EXPECT_EQ(driver.target.get(), &w.At("/Bus1/Driver/Seat"));
  // Seat is not written in bus.json; it comes from the nested passenger, so a bus reference can
  // reach into the inner instance.
  EXPECT_EQ(w.Probe("/Bus1").target.get(), &w.At("/Bus1/Driver/Seat"));
  EXPECT_EQ(w.Probe("/Bus1/Mirror").target.get(), &w.At("/Bus1/Driver"))
      << "after the inner instance, \"./\" is the bus again";

  // The name passes through three levels here: Passenger, then Vip, then V1, with the outermost
  // one winning.
  EXPECT_EQ(w.Probe("/V1").label, "vip");
  EXPECT_EQ(w.Probe("/V1").target.get(), &w.At("/V1/Seat"));
  EXPECT_EQ(w.Probe("/Vip").target.get(), &w.At("/Vip/Seat"))
      << "without a name of its own the instance takes the inner instance's";
}

TEST(ScenePrefabs, OverriddenReferenceIsNotResolved) {
  PrefabWorld w;
  // The lamp points at a street this scene does not have.
  w.dir.Write("prefabs/lamp.json",
              R"({"name": "Lamp", "components": [{"type": "LoaderProbe",
                  "fields": {"target": "/Street", "objects": ["/Street"]}}]})");
  // Both fields that name "/Street" are overridden, so the load can succeed only if the replaced
  // values are never looked up.
  w.Load(R"({"prefab": "prefabs/lamp.json",
             "overrides": {"LoaderProbe.target": null, "LoaderProbe.objects": ["/Stop"]}})");
  EXPECT_FALSE(w.Probe("/Lamp").target);
  // An override replaces the whole array rather than appending to it: one entry remains, not two.
  ASSERT_EQ(w.Probe("/Lamp").objects.size(), 1);
  EXPECT_EQ(w.Probe("/Lamp").objects[0].get(), &w.At("/Stop"));

  try {
    // With only target overridden, objects keeps "/Street" and the load must throw. FAIL is
    // reached only if it does not.
    w.Load(R"({"prefab": "prefabs/lamp.json", "overrides": {"LoaderProbe.target": null}})");
    FAIL() << "the lamp's array still points at a missing street";
  } catch (const engine::SceneLoadError& e) {
    // The message has to name the prefab file that holds the bad value as well as the object's
    // path in the scene, down to the array index.
    EXPECT_THAT(e.what(), HasSubstr("prefabs/lamp.json (in "));
    EXPECT_THAT(e.what(), HasSubstr("object /Lamp, component LoaderProbe, field objects[0]: "
                                    "\"/Street\" names no object"));
  }
}

}  // namespace
