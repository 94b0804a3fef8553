/*
 * Turns a vertex and a fragment source into one linked GL program and sends uniform values to it.
 * Build compiles both stages behind the same prelude and defines, links them and keeps the
 * program's id, or logs the reason and returns false. Afterwards Use makes the program current,
 * and the Set overloads write through the locations that Uniform remembers.
 */
#include "engine/render/GLShader.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

unsigned Compile(const std::string& program, GLenum kind, const char* source, const std::string& defines) {
  unsigned s = glCreateShader(kind);
  // The prelude goes first because GLSL wants #version ahead of everything but comments and blank
  // space; the defines come next so that the source can test them.
  const char* parts[] = {ShaderPrelude(), defines.c_str(), source};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed char, so text.data() is a terminated string even when the reported log
    // length is 0.
    std::vector<char> text(std::size_t(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, text.data());
    Log::Error("Render", "shader '" + program + "' (" + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             ") does not compile: " + text.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

const char* ShaderPrelude() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version && std::strstr(version, "OpenGL ES"))
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
  return "#version 330 core\n";
}

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                          const std::string& defines) {
  name_ = name;
  // Both stages compile before either result is looked at, so one run logs the errors of both.
  unsigned vs = Compile(name, GL_VERTEX_SHADER, vertexSource, defines);
  unsigned fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource, defines);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Still attached, the shaders are only marked for deletion here and go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(std::size_t(std::max(len, 1)));
    glGetProgramInfoLog(program_, len, nullptr, text.data());
    Log::Error("Render", "shader '" + name + "' does not link: " + text.data());
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
  return true;
}

void ShaderProgram::Use() const {
  glUseProgram(program_);
}

// A name the program lacks gives -1, which is remembered too; glUniform calls ignore that
// location, so setting it does nothing.
int ShaderProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  int loc = glGetUniformLocation(program_, name);
  uniforms_.emplace(name, loc);
  return loc;
}

// glUniform calls write to the program in use, so each Set needs Use() of this same program first.
void ShaderProgram::Set(const char* name, int v) {
  glUniform1i(Uniform(name), v);
}
void ShaderProgram::Set(const char* name, float v) {
  glUniform1f(Uniform(name), v);
}
void ShaderProgram::Set(const char* name, const Vec2& v) {
  glUniform2fv(Uniform(name), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* name, const Vec3& v) {
  glUniform3fv(Uniform(name), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* name, const Vec4& v) {
  glUniform4fv(Uniform(name), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* name, const Mat4& v) {
  glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace engine
