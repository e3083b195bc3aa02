// A linked OpenGL shader program with cached uniform locations.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace kb {

class GlProgram {
 public:
  // Compiles and links; throws std::runtime_error with the driver's log on failure.
  GlProgram(const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const { glUseProgram(program_); }
  // -1 for uniforms the compiler dropped, which GL ignores on set.
  GLint uniform(const std::string& name);

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace kb
