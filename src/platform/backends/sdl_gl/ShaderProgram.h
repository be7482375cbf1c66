#pragma once
// A linked GL program from vertex and fragment source, with its uniform locations looked up
// once per name. Compile and link errors throw std::runtime_error with the driver's log.
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

namespace engine::sdl_gl {

class ShaderProgram {
 public:
  ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void Use() const;
  int Uniform(const std::string& uniform);
  void Set(const std::string& uniform, int value);
  void Set(const std::string& uniform, float value);
  void Set(const std::string& uniform, const glm::vec2& value);
  void Set(const std::string& uniform, const glm::vec3& value);
  void Set(const std::string& uniform, const glm::vec4& value);
  void Set(const std::string& uniform, const glm::mat4& value);
  // Arrays of count elements.
  void Set(const std::string& uniform, const glm::vec4* values, int count);

 private:
  std::string name_;
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace engine::sdl_gl
