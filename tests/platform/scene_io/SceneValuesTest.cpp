// What a scene file says arrives in the live objects: every field kind, forward references,
// bindings that call their operations, transforms, tags, flags and the wake-up order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/scene_io/LoaderTestTypes.h"
#include "support/Fixtures.h"
#include "support/World.h"

namespace {

using loader_test::LoaderBase;
using loader_test::LoaderDerived;
using loader_test::LoaderProbe;
using testing::ElementsAre;
using testing_support::LoadSceneText;
using testing_support::World;

// Tolerance for floats that come from a division or a rotation and so may not match exactly.
constexpr float kEps = 1e-5f;

// The object's absence is reported by an exception carrying the path, but the component is
// dereferenced unchecked, so the object must have a LoaderProbe.
LoaderProbe& ProbeAt(World& w, const std::string& path) {
  engine::Object* o = w.engine().FindPath(path);
  if (!o) throw std::runtime_error("no object " + path);
  return *o->GetComponent<LoaderProbe>();
}

TEST(SceneValues, EveryFieldKindArrivesAndReferencesMayPointForward) {
  World w;
  // A comes first and refers to Later and its child, which the file has yet to describe, so
  // references can be settled only once those objects exist.
  LoadSceneText(w, R"({"scene": "Values", "objects": [
    {"name": "A", "components": [{"type": "LoaderProbe", "fields": {
      "flag": true, "count": -7, "speed": 2.5, "precise": 0.125, "label": "Bus 1",
      "size": [1, 2], "offset": [1.5, -2, 3], "colour": "#ff800040",
      "target": "/Later/Child", "base": "/Later:LoaderDerived", "peer": "/A",
      "numbers": [1, 2.0, 3], "words": ["a", "b"], "colours": [[0, 0.5, 1, 1], "#00FF00"],
      "objects": ["/A", null, "/Later"], "bases": ["/Later", "/Later/Child:LoaderBase"]}}]},
    {"name": "Later", "components": [{"type": "LoaderDerived", "fields": {"id": 2}}],
     "children": [{"name": "Child", "components": [{"type": "LoaderBase", "fields": {"id": 3}}]}]}
  ]})");
  LoaderProbe& a = ProbeAt(w, "/A");
  engine::Object& later = *w.engine().FindPath("/Later");
  engine::Object& child = *w.engine().FindPath("/Later/Child");

  EXPECT_TRUE(a.flag);
  EXPECT_EQ(a.count, -7);
  EXPECT_FLOAT_EQ(a.speed, 2.5f);
  EXPECT_DOUBLE_EQ(a.precise, 0.125);
  EXPECT_EQ(a.label, "Bus 1");
  EXPECT_EQ(a.size, glm::vec2(1, 2));
  EXPECT_EQ(a.offset, glm::vec3(1.5f, -2, 3));
  // The hex digits are read as red, green, blue, alpha: ff is 255/255 = 1, 80 is 128/255, about
  // 0.502, 00 is 0 and 40 is 64/255, about 0.251.
  EXPECT_NEAR(a.colour.r, 1.0f, kEps);
  EXPECT_NEAR(a.colour.g, 128 / 255.0f, kEps);
  EXPECT_NEAR(a.colour.b, 0.0f, kEps);
  EXPECT_NEAR(a.colour.a, 64 / 255.0f, kEps);

  EXPECT_EQ(a.target.get(), &child);
  EXPECT_EQ(a.base.get(), later.GetComponent<LoaderDerived>()) << "a derived type fits";
  // The file gives just "/A" for this field, so the loader picks the fitting component on that
  // object, here the probe itself.
  EXPECT_EQ(a.peer.get(), &a);

  // The file writes the second number as 2.0, which is accepted and compares equal to 2.
  EXPECT_THAT(a.numbers.items(), ElementsAre(1, 2, 3));
  EXPECT_THAT(a.words.items(), ElementsAre("a", "b"));
  ASSERT_EQ(a.colours.size(), 2);
  // Colours may be mixed within one array: this entry is a list of four numbers, the next a hex
  // string.
  EXPECT_EQ(a.colours[0], glm::vec4(0, 0.5f, 1, 1));
  EXPECT_EQ(a.colours[1], glm::vec4(0, 1, 0, 1)) << "no alpha digits: opaque";
  // The null entry keeps its slot, so the size is 3 and Later stays at index 2.
  ASSERT_EQ(a.objects.size(), 3);
  EXPECT_EQ(a.objects[0].get(), &a.gameObject());
  EXPECT_FALSE(a.objects[1]) << "null is an empty reference";
  EXPECT_EQ(a.objects[2].get(), &later);
  ASSERT_EQ(a.bases.size(), 2);
  EXPECT_EQ(a.bases[0].get(), later.GetComponent<LoaderBase>())
      << "without :Type, the first component that fits";
  // Id 3 belongs to Child and id 2 to Later, so the value shows which object's component was
  // bound.
  EXPECT_EQ(a.bases[1]->id, 3);
}

// A null in the file must leave the reference empty yet still tied to its field, so that the error
// raised on use can say which one was not set.
TEST(SceneValues, EmptyReferenceFromTheFileStillNamesItsField) {
  World w;
  LoadSceneText(w, R"({"scene": "Empty", "objects": [
    {"name": "A", "components": [{"type": "LoaderProbe", "fields": {"target": null}}]}]})");
  LoaderProbe& a = ProbeAt(w, "/A");
  try {
    (void)*a.target;
    // Reached only if the dereference on the line before did not throw.
    FAIL() << "an empty reference dereferenced";
  } catch (const engine::EngineError& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("LoaderProbe.target"));
  }
}

TEST(SceneValues, BindingsCallTheirOperationsWithFixedOrCallerValues) {
  World w;
  // Every onClick binding either takes no value or carries a fixed "arg". In onValue the first
  // binding has none and so depends on the value given to Invoke, while the second has its own.
  LoadSceneText(w, R"({"scene": "Buttons", "objects": [
    {"name": "Button", "components": [{"type": "LoaderProbe", "fields": {
      "onClick": [{"target": "/Target:LoaderProbe", "op": "Ping"},
                  {"target": "/Target:LoaderProbe", "op": "SetCount", "arg": 4},
                  {"target": "/Target:LoaderProbe", "op": "SetLabel", "arg": "go"},
                  {"target": "/Target:LoaderProbe", "op": "SetFlag", "arg": true},
                  {"target": "/Target:LoaderProbe", "op": "SetSpeed", "arg": 3}],
      "onValue": [{"target": "/Target:LoaderProbe", "op": "SetSpeed"},
                  {"target": "/Target:LoaderProbe", "op": "SetCount", "arg": 9}]}}]},
    {"name": "Target", "components": [{"type": "LoaderProbe"}]}]})");
  LoaderProbe& button = ProbeAt(w, "/Button");
  LoaderProbe& target = ProbeAt(w, "/Target");

  // One call runs all five bindings. Each changes a different member of the target, so a binding
  // that did nothing shows up in its own check below.
  button.onClick.Invoke();
  EXPECT_EQ(target.pings, 1);
  EXPECT_EQ(target.count, 4);
  EXPECT_EQ(target.label, "go");
  EXPECT_TRUE(target.flag);
  EXPECT_FLOAT_EQ(target.speed, 3.0f);

  // A slider passes its value to the binding that has no argument of its own.
  button.onValue.Invoke(0.75f);
  // Speed was 3 after the click and now takes the caller's 0.75.
  EXPECT_FLOAT_EQ(target.speed, 0.75f);
  // The fixed argument wins over the caller's value: count goes from 4 to 9, and 0.75 plays no
  // part.
  EXPECT_EQ(target.count, 9);
  // A binding is dynamic when the file gives it no "arg"; that decides whether it receives the
  // invoked value.
  EXPECT_TRUE(button.onValue.bindings()[0].dynamic);
  EXPECT_FALSE(button.onValue.bindings()[1].dynamic);
}

TEST(SceneValues, TransformTagActiveEnabledAndWakeUpInFileOrder) {
  World w;
  LoadSceneText(w, R"({"scene": "Order", "objects": [
    {"name": "R1", "components": [{"type": "LoaderProbe"}], "children": [
      {"name": "C1", "components": [{"type": "LoaderProbe"}]},
      {"name": "Off", "active": false, "components": [{"type": "LoaderProbe"}]},
      {"name": "C2", "components": [{"type": "LoaderProbe"}]}]},
    {"name": "R2", "tag": "Player",
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [{"type": "LoaderProbe", "enabled": false}]}]})");

  std::vector<std::string> wake;
  // Keeps only the awake and enable lines, in logged order, so other log output cannot disturb the
  // comparison.
  for (const auto& line : w.log().Lines())
    if (line.starts_with("awake ") || line.starts_with("enable ")) wake.push_back(line);
  // The order is depth first: an object wakes and is enabled before its children, and R1's whole
  // subtree comes before R2. Off leaves no line at all, and R2 has an awake line without an enable
  // line.
  EXPECT_THAT(wake, ElementsAre("awake /R1", "enable /R1", "awake /R1/C1", "enable /R1/C1",
                                "awake /R1/C2", "enable /R1/C2", "awake /R2"))
      << "inactive objects sleep; a disabled behaviour wakes but is not enabled";

  engine::Object& r1 = *w.engine().FindPath("/R1");
  ASSERT_EQ(r1.childCount(), 3);
  // The inactive child is still built and keeps its place between C1 and C2.
  EXPECT_EQ(r1.GetChild(1).name(), "Off");
  EXPECT_FALSE(r1.GetChild(1).activeSelf());
  // R1 has no "tag" in the file, so this is the default.
  EXPECT_EQ(r1.tag(), "Untagged");

  engine::Object& r2 = *w.engine().FindPath("/R2");
  EXPECT_EQ(r2.tag(), "Player");
  EXPECT_FALSE(r2.GetComponent<LoaderProbe>()->enabled());
  EXPECT_EQ(r2.transform().localPosition, glm::vec3(1, 2, 3));
  EXPECT_EQ(r2.transform().localScale, glm::vec3(2));
  const glm::vec3 forward = r2.transform().forward();
  EXPECT_NEAR(forward.x, 1.0f, kEps) << "rotation is Euler degrees: a yaw of 90 faces +X";
  EXPECT_NEAR(forward.z, 0.0f, kEps);
}

}  // namespace

namespace {

// A component holding records: a struct with its own fields, and an array of them, with an
// enumeration among the fields.
enum class LoaderSize { Small = 0, Large = 6 };

// A plain struct, not a component, that can be a field of one or an element of its array. Members
// the file leaves out keep the initial values given here.
struct LoaderUnit {
  std::string id;
  LoaderSize size = LoaderSize::Small;
  engine::Ref<engine::Object> marker;
  // The strings are the keys accepted in the scene file and the names that appear in error
  // messages. A key not described here is rejected, as the "name" case in the last test shows.
  static void DescribeRecord(engine::RecordInfo<LoaderUnit>& r) {
    r.field("id", &LoaderUnit::id);
    r.field("size", &LoaderUnit::size);
    r.field("marker", &LoaderUnit::marker);
  }
};

// Holds the same record type once directly and once in an array, so both ways of nesting go
// through the loader.
class LoaderUnits : public engine::Behaviour {
 public:
  LoaderUnit main;
  engine::SceneArray<LoaderUnit> units;
  // Records are registered like ordinary fields; their inner fields come from DescribeRecord.
  static void Describe(engine::TypeInfo<LoaderUnits>& t) {
    t.field("main", &LoaderUnits::main);
    t.field("units", &LoaderUnits::units);
  }
};
BUSGAME_REGISTER(LoaderUnits)

TEST(SceneValues, RecordsAndArraysOfRecordsSetTheirFieldsAndMissingOnesKeepDefaults) {
  World w;
  // The main record omits size and marker, and the second unit omits id and marker, to show that
  // partial records load.
  LoadSceneText(w, R"({"scene": "Records", "objects": [
    {"name": "Ads", "components": [{"type": "LoaderUnits", "fields": {
      "main": {"id": "one"},
      "units": [{"id": "a", "size": 6, "marker": "/Spot"}, {"size": 0}]}}]},
    {"name": "Spot"}]})");
  auto* u = w.engine().FindPath("/Ads")->GetComponent<LoaderUnits>();
  EXPECT_EQ(u->main.id, "one");
  EXPECT_EQ(u->main.size, LoaderSize::Small);
  ASSERT_EQ(u->units.size(), 2);
  EXPECT_EQ(u->units[0].id, "a");
  // The file gives an enumeration as its numeric value. Large is 6 although it is the second
  // enumerator, so a position in the list would not match.
  EXPECT_EQ(u->units[0].size, LoaderSize::Large);
  // References inside array elements are resolved too, here to an object that comes later in the
  // file.
  EXPECT_EQ(u->units[0].marker.get(), w.engine().FindPath("/Spot"));
  EXPECT_EQ(u->units[1].id, "");
}

TEST(SceneValues, ARecordWithAnUnknownOrMistypedFieldNamesIt) {
  struct Row {
    const char* fields;
    const char* expected;
  };
  // Three different mistakes: a key the record does not describe, a number where id needs a
  // string, and an array where a whole record is expected.
  for (const Row& row : {Row{R"({"units": [{"name": "a"}]})", "units[0].name: unknown field"},
                         Row{R"({"units": [{"id": 5}]})", "units[0].id"},
                         Row{R"({"main": [1]})", "main: expected an object"}}) {
    // A new world for each row keeps whatever a failed load leaves behind out of the next case.
    World w;
    try {
      LoadSceneText(w, std::string(R"({"scene": "Records", "objects": [{"name": "Ads",
        "components": [{"type": "LoaderUnits", "fields": )") +
                           row.fields + "}]}]}");
      // Unlike FAIL, this does not return from the test, so the remaining rows still run.
      ADD_FAILURE() << row.fields;
    } catch (const engine::SceneLoadError& e) {
      // The expected text includes the index, as in units[0].id, so an error naming only the outer
      // field would not pass.
      EXPECT_THAT(e.what(), testing::HasSubstr(row.expected)) << e.what();
      EXPECT_THAT(e.what(), testing::HasSubstr("object /Ads, component LoaderUnits"));
    }
  }
}

}  // namespace
