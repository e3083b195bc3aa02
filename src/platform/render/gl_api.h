// The one place the renderer learns which OpenGL it has: OpenGL 3.3 core through epoxy on the
// desktop, OpenGL ES 3.0 (WebGL2) in the browser. Shaders are written once, without a version
// line; glslHeader() gives each platform's version and precision lines.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>
#endif

#include "platform/core/build_target.h"

namespace kb {

// True in the browser build (WebGL2), false on the desktop.
inline constexpr bool kGlEs = kWebBuild;

// Prepended to every shader source.
inline const char* glslHeader() {
  if constexpr (kGlEs)
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n";
  return "#version 330 core\n";
}

// Whether the context offers the named extension.
bool glHasExtension(const char* name);

// glMultiDrawElements where it exists (the desktop); one glDrawElements per range in WebGL2.
void multiDrawElements(GLenum mode, const GLsizei* counts, GLenum type, const void* const* offsets,
                       GLsizei ranges);

}  // namespace kb
