# The web build's program and site: kerbside.js/.wasm/.data beside the page, the manifest, the
# service worker and the icons, in build-web/site/ (a folder any static host can serve).
set(KB_SITE_DIR "${CMAKE_SOURCE_DIR}/build-web/site" CACHE PATH "Where the web site is written")

target_sources(kerbside PRIVATE src/app/web/stb_implementation.cpp)
set_target_properties(kerbside PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${KB_SITE_DIR}")
target_link_options(kerbside PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXIT_RUNTIME=0
  -sMODULARIZE=0
  -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency]
  -sMINIFY_HTML=0
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
# Rebuild the data file when an asset changes.
file(GLOB_RECURSE KB_WEB_ASSETS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET kerbside APPEND PROPERTY LINK_DEPENDS ${KB_WEB_ASSETS})

# The page, its manifest, service worker and icons; then the list of files with their hashes the
# service worker caches (written last, over everything in the site).
add_custom_command(TARGET kerbside POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/web/site" "${KB_SITE_DIR}"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/shell.html" "${KB_SITE_DIR}/index.html"
  COMMAND python3 "${CMAKE_SOURCE_DIR}/web/make_precache.py" "${KB_SITE_DIR}"
  VERBATIM)
