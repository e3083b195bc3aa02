// The web build's copy of the stb image reader and writer (the desktop links Debian's libstb,
// which holds them already).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
