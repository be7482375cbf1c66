/*
 * Compiles a vertex and a fragment source, links them into one GL program and sets its uniforms by
 * name. The constructor does all the building and throws on failure, so a finished object holds a
 * linked program until its destructor deletes it. The Set overloads find their location through
 * Uniform and write to whichever program is current, so Use must come before them.
 */
#include "platform/backends/sdl_gl/ShaderProgram.h"

#include <stdexcept>

#include <glm/gtc/type_ptr.hpp>

#include "platform/backends/sdl_gl/GlApi.h"

namespace engine::sdl_gl {
namespace {

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error("shader " + name +
                             (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             " does not compile: " + log);
  }
  return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& name, const char* vertexSource,
                             const char* fragmentSource)
    : name_(name) {
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // GL only marks an attached shader for deletion, so both live on until the program itself is
  // deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    // The destructor doesn't run when the constructor throws, so the program is deleted here,
    // after its log is read.
    glDeleteProgram(program_);
    throw std::runtime_error("shader " + name + " does not link: " + log);
  }
}

ShaderProgram::~ShaderProgram() {
  glDeleteProgram(program_);
}

void ShaderProgram::Use() const {
  glUseProgram(program_);
}

// A name the linked program lacks gives -1, which is cached like any other location; the glUniform
// calls ignore -1, so setting such a uniform does nothing.
int ShaderProgram::Uniform(const std::string& uniform) {
  auto it = locations_.find(uniform);
  if (it == locations_.end())
    it = locations_.emplace(uniform, glGetUniformLocation(program_, uniform.c_str())).first;
  return it->second;
}

void ShaderProgram::Set(const std::string& uniform, int value) {
  glUniform1i(Uniform(uniform), value);
}
void ShaderProgram::Set(const std::string& uniform, float value) {
  glUniform1f(Uniform(uniform), value);
}
void ShaderProgram::Set(const std::string& uniform, const glm::vec2& value) {
  glUniform2fv(Uniform(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const std::string& uniform, const glm::vec3& value) {
  glUniform3fv(Uniform(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const std::string& uniform, const glm::vec4& value) {
  glUniform4fv(Uniform(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const std::string& uniform, const glm::mat4& value) {
  glUniformMatrix4fv(Uniform(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
// values must hold at least count elements, laid out one after another.
void ShaderProgram::Set(const std::string& uniform, const glm::vec4* values, int count) {
  glUniform4fv(Uniform(uniform), count, glm::value_ptr(values[0]));
}

}  // namespace engine::sdl_gl
