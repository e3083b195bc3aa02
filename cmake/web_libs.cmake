# The libraries of the web build, as imported targets with the names the desktop build gets
# from find_package, so that the rest of the build links the same way on both platforms.
# scripts/web_deps.sh builds them (static, with emscripten) into KB_WEB_PREFIX; the header-only
# ones are copied there too, so nothing here points at the host's /usr/include.

set(KB_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build-web/prefix" CACHE PATH
  "Prefix holding the web build's libraries (scripts/web_deps.sh)")
set(_kb_inc "${KB_WEB_PREFIX}/include")
set(_kb_lib "${KB_WEB_PREFIX}/lib")

foreach(_kb_file
    include/SDL2/SDL.h include/SDL2/SDL_ttf.h include/sqlite3.h
    include/bullet/btBulletDynamicsCommon.h include/recastnavigation/DetourCrowd.h
    include/glm/glm.hpp include/nlohmann/json.hpp include/CLI/CLI.hpp include/stb/stb_image.h
    lib/libSDL2.a lib/libSDL2_ttf.a lib/libfreetype.a lib/libsqlite3.a
    lib/libBulletDynamics.a lib/libBulletCollision.a lib/libLinearMath.a
    lib/libRecast.a lib/libDetour.a lib/libDetourCrowd.a)
  if(NOT EXISTS "${KB_WEB_PREFIX}/${_kb_file}")
    message(FATAL_ERROR "${KB_WEB_PREFIX}/${_kb_file} is missing: run scripts/web_deps.sh")
  endif()
endforeach()

# A static library from the prefix, with its include directories and dependencies.
function(_kb_web_static target file includes)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${_kb_lib}/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

# A header-only library from the prefix.
function(_kb_web_headers target includes)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}")
endfunction()

# SDL's audio back end calls these JavaScript helpers, which emscripten only links when asked
# (without them the page dies with "autoResumeAudioContext is not defined"). emcc keeps only
# the last such list, so a program that needs more helpers appends them to this variable before
# including this file. The '$' in their names must reach emcc unchanged (the Makefile generator
# doubles it on the command line), hence a response file.
list(APPEND KB_WEB_JS_LIBRARY_FUNCS "$autoResumeAudioContext" "$dynCall")
list(REMOVE_DUPLICATES KB_WEB_JS_LIBRARY_FUNCS)
list(JOIN KB_WEB_JS_LIBRARY_FUNCS "," _kb_funcs)
set(_kb_sdl_rsp "${CMAKE_BINARY_DIR}/kb_web_sdl2_link.rsp")
file(CONFIGURE OUTPUT "${_kb_sdl_rsp}"
  CONTENT "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[${_kb_funcs}]\n" @ONLY)

_kb_web_static(SDL2::SDL2 libSDL2.a "${_kb_inc}/SDL2;${_kb_inc}")
set_property(TARGET SDL2::SDL2 PROPERTY INTERFACE_LINK_OPTIONS "@${_kb_sdl_rsp}")
_kb_web_static(SDL2_ttf::SDL2_ttf libSDL2_ttf.a "${_kb_inc}/SDL2;${_kb_inc}"
  SDL2::SDL2 "${_kb_lib}/libfreetype.a")

_kb_web_static(SQLite::SQLite3 libsqlite3.a "${_kb_inc}")

_kb_web_static(recast::Recast libRecast.a "${_kb_inc}/recastnavigation")
_kb_web_static(recast::Detour libDetour.a "${_kb_inc}/recastnavigation")
_kb_web_static(recast::DetourCrowd libDetourCrowd.a "${_kb_inc}/recastnavigation" recast::Detour)

_kb_web_headers(glm::glm "${_kb_inc}")
_kb_web_headers(nlohmann_json::nlohmann_json "${_kb_inc}")
_kb_web_headers(CLI11::CLI11 "${_kb_inc}")
# As pkg-config's stb: its own folder, and the prefix for <stb/...> includes. One source file
# of the program defines the *_IMPLEMENTATION macros.
_kb_web_headers(PkgConfig::STB "${_kb_inc}/stb;${_kb_inc}")

# Bullet in float precision, as FindBullet reports it.
set(BULLET_FOUND TRUE)
set(BULLET_INCLUDE_DIRS "${_kb_inc}/bullet")
set(BULLET_LIBRARIES
  "${_kb_lib}/libBulletDynamics.a" "${_kb_lib}/libBulletCollision.a" "${_kb_lib}/libLinearMath.a")
