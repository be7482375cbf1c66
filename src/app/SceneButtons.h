#pragma once
// SceneButtons: finds the on-screen controls of a scene by what they call (the operation their
// bindings name), as a player finds them by what they do. Inactive controls are found too.
#include <string>

namespace engine {
class Button;
class Engine;
class Object;
class Slider;
}  // namespace engine

class SceneButtons {
 public:
  // The first button below root whose click or press calls op; null when there is none.
  static engine::Button* Find(engine::Object& root, const std::string& op);
  // The same over every root of the scene.
  static engine::Button* FindInScene(engine::Engine& engine, const std::string& op);
  // The first slider below root whose value change calls op.
  static engine::Slider* FindSlider(engine::Object& root, const std::string& op);
};
