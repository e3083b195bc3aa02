// A linked OpenGL shader program with cached uniform locations.
#pragma once

#include "platform/render/gl_api.h"

#include <string>
#include <unordered_map>

namespace kb {

class GlProgram {
 public:
  // Compiles and links, each source after the platform's glslHeader(); throws std::runtime_error naming the program (`name`) with the
  // driver's log on failure.
  GlProgram(const char* vertexSource, const char* fragmentSource,
            const std::string& name = "shader");
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const { glUseProgram(program_); }
  // -1 for uniforms the compiler dropped, which GL ignores on set.
  GLint uniform(const std::string& name);
  // Points the named uniform block at a binding index (ignored when the block was dropped).
  void bindBlock(const char* block, GLuint binding);
  GLuint name() const { return program_; }

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace kb
