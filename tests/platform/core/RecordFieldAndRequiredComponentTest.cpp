// Fields of a record held by a component, components that scene data promises, and finding
// components as they come and go.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "support/World.h"

namespace {

using testing_support::World;

class WithRecord : public engine::Behaviour {
 public:
  struct Settings {
    engine::Ref<engine::Object> panel;
    int seconds = 5;
  };
  Settings settings;
  static void Describe(engine::TypeInfo<WithRecord>& t) {
    t.field("settings.panel", &WithRecord::settings, &Settings::panel);
    t.field("settings.seconds", &WithRecord::settings, &Settings::seconds);
  }
  void Start() override { settings.panel->SetActive(true); }
};
BUSGAME_REGISTER(WithRecord)

class Needy : public engine::Behaviour {
 public:
  bool reached = false;
  static void Describe(engine::TypeInfo<Needy>&) {}
  void Start() override {
    gameObject().RequireComponent<WithRecord>();
    reached = true;
  }
};
BUSGAME_REGISTER(Needy)

TEST(RecordField, IsSetThroughTheRegistryAndNamedInErrors) {
  World w;
  auto& holder = w.Create("Holder");
  auto& c = w.Add<WithRecord>(holder);
  const engine::TypeDesc* desc = engine::TypeRegistry::Find("WithRecord");
  ASSERT_NE(desc, nullptr);
  const engine::FieldInfo* seconds = desc->FindField("settings.seconds");
  ASSERT_NE(seconds, nullptr);
  *static_cast<int*>(seconds->address(c)) = 7;
  EXPECT_EQ(c.settings.seconds, 7);

  w.Frames(1);  // Start dereferences the unset record reference
  EXPECT_TRUE(w.log().Contains("WithRecord.settings.panel"));
}

TEST(RequireComponent, AMissingComponentIsAnEngineErrorNamingObjectAndType) {
  World w;
  auto& needy = w.Spawn<Needy>("Lonely");
  w.Frames(1);
  EXPECT_FALSE(needy.reached);
  EXPECT_TRUE(w.log().Contains("object /Lonely has no WithRecord component"));
}

// GetComponent remembers its answers: one given before a component came, or before it went, must
// not outlive the change.
TEST(GetComponent, SeesAComponentAddedOrDestroyedAfterAnEarlierAnswer) {
  World w;
  auto& holder = w.Create("Holder");
  EXPECT_EQ(holder.GetComponent<WithRecord>(), nullptr);
  auto& added = w.Add<WithRecord>(holder);
  EXPECT_EQ(holder.GetComponent<WithRecord>(), &added);
  EXPECT_EQ(holder.GetComponent<engine::Behaviour>(), &added);  // asked for by a base class
  engine::Destroy(added);
  w.Frames(1);
  EXPECT_EQ(holder.GetComponent<WithRecord>(), nullptr);
  EXPECT_EQ(holder.GetComponent<engine::Behaviour>(), nullptr);
  auto& again = w.Add<WithRecord>(holder);
  EXPECT_EQ(holder.GetComponent<WithRecord>(), &again);
}

}  // namespace
