// The libpng functions the program calls, each loading libpng the first time one is called.
// The program is not linked with libpng: only a picture of the screen (--png, a kitty
// terminal's graphics) needs it, and --version or a batch command then starts without
// opening it. Without the library an image is not written, its message saying why.
#include <png.h>

#include <cstdio>
#include <string_view>

#include "common/shared_library.h"

namespace {

const SharedLibrary& Png() {
  static const SharedLibrary library("libpng16.so.16", "libpng");
  return library;
}

// What libpng does with an image it cannot write: marked failed, with the reason in it. The
// image holds a short message only: the loader's own reason when it fits, else the name.
int NotWritten(png_imagep image) {
  image->warning_or_error = PNG_IMAGE_ERROR;
  const std::string_view failure = Png().LoadFailure();
  const bool fits = failure.size() < sizeof image->message;
  std::snprintf(image->message, sizeof image->message, "%s", fits ? failure.data() : "libpng16.so.16 cannot be loaded");
  return 0;
}

}  // namespace

#define VELDMARK_PNG(R, name, params, args, fallback) VELDMARK_LAZY(Png(), R PNGAPI, name, params, args, fallback)

VELDMARK_PNG(int, png_image_write_to_file,
             (png_imagep image, const char* file, int convert_to_8bit, const void* buffer, png_int_32 row_stride,
              const void* colormap),
             (image, file, convert_to_8bit, buffer, row_stride, colormap), NotWritten(image))
VELDMARK_PNG(int, png_image_write_to_memory,
             (png_imagep image, void* memory, png_alloc_size_t* PNG_RESTRICT memory_bytes, int convert_to_8_bit,
              const void* buffer, png_int_32 row_stride, const void* colormap),
             (image, memory, memory_bytes, convert_to_8_bit, buffer, row_stride, colormap), NotWritten(image))
// --version --verbose asks the library's own version; without the library there is none.
VELDMARK_PNG(png_const_charp, png_get_libpng_ver, (png_const_structrp png_ptr), (png_ptr), "none")
