/*
 * Builds a shader program from two sources and finds its uniforms and blocks by name. The
 * constructor compiles the vertex stage, then the fragment stage, and links them; a failed step
 * frees its GL objects and throws with the driver's log. Construction, lookups and destruction all
 * need a current GL context.
 */
#include "platform/render/gl_program.h"

#include <stdexcept>
#include <vector>

namespace kb {

namespace {

GLuint compile(GLenum type, const char* source, const std::string& name) {
  GLuint shader = glCreateShader(type);
  // GL joins the two strings, so the version line comes first, as GLSL requires.
  const char* parts[2] = {glslHeader(), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The spare zero byte keeps the text terminated even when the driver reports length 0.
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error("shader \"" + name + "\" (" +
                             (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             ") does not compile: " + log.data());
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource,
                     const std::string& name) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name);
  GLuint fs = 0;
  // The destructor does not run when a constructor throws, so the vertex shader must be freed
  // here.
  try {
    fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion; GL frees them with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program_, length, nullptr, log.data());
    glDeleteProgram(program_);
    throw std::runtime_error("shader \"" + name + "\" does not link: " + log.data());
  }
}

void GlProgram::bindBlock(const char* block, GLuint binding) {
  const GLuint index = glGetUniformBlockIndex(program_, block);
  if (index != GL_INVALID_INDEX) glUniformBlockBinding(program_, index, binding);
}

GlProgram::~GlProgram() {
  glDeleteProgram(program_);
}

GLint GlProgram::uniform(const std::string& name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint location = glGetUniformLocation(program_, name.c_str());
  // A -1 is cached too, so a missing name is asked for only once.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace kb
