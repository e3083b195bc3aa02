// tinygltf's implementation, compiled once.
#define TINYGLTF_IMPLEMENTATION
#include "platform/model/tinygltf_include.h"
