/*
 * Hides two differences between desktop OpenGL and WebGL2 from callers: finding an extension by
 * name and drawing several index ranges in one call.
 */
#include "platform/render/gl_api.h"

#include <cstring>

namespace kb {

bool glHasExtension(const char* name) {
#ifdef __EMSCRIPTEN__
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
    // Compares whole names, so a longer extension name that merely contains this one does not
    // match.
    if (ext && std::strcmp(ext, name) == 0) return true;
  }
  return false;
#else
  return epoxy_has_gl_extension(name);
#endif
}

void multiDrawElements(GLenum mode, const GLsizei* counts, GLenum type, const void* const* offsets,
                       GLsizei ranges) {
#ifdef __EMSCRIPTEN__
  for (GLsizei i = 0; i < ranges; ++i) glDrawElements(mode, counts[i], type, offsets[i]);
#else
  glMultiDrawElements(mode, counts, type, offsets, ranges);
#endif
}

}  // namespace kb
