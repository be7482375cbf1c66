#pragma once
// Components the scene-loader tests load: a probe with one field of every kind and operations
// of every argument kind, a small class tree for reference type checks, and a plain component
// (no enabled flag).
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/BindingList.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneArray.h"
#include "platform/core/TypeRegistry.h"

namespace loader_test {

class LoaderBase : public engine::Behaviour {
 public:
  int id = 0;
  static void Describe(engine::TypeInfo<LoaderBase>& t);
};

class LoaderDerived : public LoaderBase {
 public:
  static void Describe(engine::TypeInfo<LoaderDerived>& t);
};

class LoaderPlain : public engine::Component {
 public:
  float weight = 0;
  static void Describe(engine::TypeInfo<LoaderPlain>& t);
};

class LoaderProbe : public engine::Behaviour {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  glm::vec2 size{0.0f};
  glm::vec3 offset{0.0f};
  glm::vec4 colour{0.0f};
  engine::Ref<engine::Object> target;
  engine::Ref<LoaderBase> base;
  engine::Ref<LoaderProbe> peer;
  engine::SceneArray<int> numbers;
  engine::SceneArray<std::string> words;
  engine::SceneArray<glm::vec4> colours;
  engine::SceneArray<engine::Ref<engine::Object>> objects;
  engine::SceneArray<engine::Ref<LoaderBase>> bases;
  engine::BindingList onClick;
  engine::BindingList onValue;

  int pings = 0;
  void Ping() { ++pings; }
  void SetCount(int v) { count = v; }
  void SetSpeed(float v) { speed = v; }
  void SetLabel(const std::string& v) { label = v; }
  void SetFlag(bool v) { flag = v; }

  // "awake /Path" and "enable /Path" lines show the wake-up order.
  void Awake() override;
  void OnEnable() override;

  static void Describe(engine::TypeInfo<LoaderProbe>& t);
};

}  // namespace loader_test
