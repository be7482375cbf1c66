#pragma once
// A behaviour that writes each engine callback it gets into a shared journal, for tests of the
// life cycle and the frame order.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "support/World.h"

namespace core_test {

using Journal = std::vector<std::string>;

class Recorder : public engine::Behaviour {
 public:
  Journal* journal = nullptr;
  std::string id;
  bool fixed = false;  // also record FixedUpdate / LateUpdate
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (fixed) Note("FixedUpdate");
  }
  void Update() override { Note("Update"); }
  void LateUpdate() override {
    if (fixed) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const std::string& what) {
    if (journal) journal->push_back(id + "." + what);
  }
};

// Adds a recorder (or subclass) to an object; it journals from its Awake on.
template <class T = Recorder>
T& AddRecorder(testing_support::World& w, engine::Object& o, Journal& j, const std::string& id) {
  const bool active = o.activeSelf();
  o.SetActive(false);
  auto& r = w.Add<T>(o);
  r.journal = &j;
  r.id = id;
  o.SetActive(active);
  return r;
}

// A root object with one recorder (or subclass).
template <class T = Recorder>
T& MakeRecorder(testing_support::World& w, const std::string& name, Journal& j,
                const std::string& id) {
  return AddRecorder<T>(w, w.Create(name), j, id);
}

}  // namespace core_test
