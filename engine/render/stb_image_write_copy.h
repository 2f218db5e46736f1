#pragma once
// A private copy of stb_image_write for the file that includes this (static linkage, so its
// globals, such as the filter and level knobs, are that file's own), with stb's own warnings off.
// Define STBIW_ZLIB_COMPRESS first to give it another compressor.

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop
