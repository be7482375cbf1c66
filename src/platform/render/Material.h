#pragma once
// Material: how a surface looks, shared by every renderer that names it (MaterialLibrary), so a
// change shows on all of them at once. shader names the look ("Standard", "Unlit", "Skybox",
// "Water"); mainTexture is a file under content/textures ("" = none); named float properties
// feed the shader ("_Speed", "_Amplitude").
#include <map>
#include <string>

#include <glm/glm.hpp>

namespace engine {

class Material {
 public:
  std::string name;
  std::string shader = "Standard";
  glm::vec4 color{1.0f};
  std::string mainTexture;

  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  // 0 for a property never set.
  float GetFloat(const std::string& property) const;
  bool HasFloat(const std::string& property) const { return floats_.count(property) > 0; }
  const std::map<std::string, float>& floats() const { return floats_; }

 private:
  std::map<std::string, float> floats_;
};

}  // namespace engine
