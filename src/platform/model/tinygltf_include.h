// tinygltf as the engine uses it (every file that includes it must agree on these): files are
// read by the loader itself, so no path inside a model is followed, and images are not decoded
// (parts draw in their colours), so tinygltf needs neither a file system nor stb.
#pragma once
#include <fstream>  // its writer uses std::ofstream even without a file system

#define TINYGLTF_NO_FS
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
