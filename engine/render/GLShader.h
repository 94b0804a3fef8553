#pragma once
// A linked GLSL program with its uniform locations looked up once. Sources
// are written for GLSL ES 3.00 and desktop GLSL 3.30 alike; the version line
// is put in front for the context at hand.

#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links, with `defines` (lines of #define) ahead of both
  // sources; on failure logs the compiler's words, naming the program.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
             const std::string& defines = "");
  void Use() const;
  int Uniform(const char* name);
  unsigned id() const { return program_; }

  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, const Vec2& v);
  void Set(const char* name, const Vec3& v);
  void Set(const char* name, const Vec4& v);
  void Set(const char* name, const Mat4& v);

 private:
  std::string name_;
  unsigned program_ = 0;
  std::unordered_map<std::string, int> uniforms_;
};

// "#version 330 core" on desktop OpenGL, "#version 300 es" and precision
// lines on OpenGL ES.
const char* ShaderPrelude();

}  // namespace engine
