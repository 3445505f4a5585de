// The libsixel functions the sixel encoder calls, each loading libsixel the first time one is
// called. The program is not linked with libsixel: only a terminal that shows sixel pictures
// needs it, and --version or a batch command then starts without opening it. Without the
// library no encoder can be made and no picture is sent, as for an encoder libsixel refuses.
#include <sixel.h>

#include "common/shared_library.h"

namespace {
const SharedLibrary& Sixel() {
  static const SharedLibrary library("libsixel.so.1", "libsixel");
  return library;
}
}  // namespace

#define VELDMARK_SIXEL(R, name, params, args, fallback) VELDMARK_LAZY(Sixel(), R, name, params, args, fallback)
#define VELDMARK_SIXEL_VOID(name, params, args) VELDMARK_SIXEL(void, name, params, args, void())

VELDMARK_SIXEL(SIXELSTATUS, sixel_dither_new, (sixel_dither_t** dither, int colours, sixel_allocator_t* allocator),
               (dither, colours, allocator), SIXEL_RUNTIME_ERROR)
VELDMARK_SIXEL_VOID(sixel_dither_unref, (sixel_dither_t * dither), (dither))
VELDMARK_SIXEL_VOID(sixel_dither_set_palette, (sixel_dither_t * dither, unsigned char* palette), (dither, palette))
VELDMARK_SIXEL_VOID(sixel_dither_set_pixelformat, (sixel_dither_t * dither, int format), (dither, format))
VELDMARK_SIXEL(SIXELSTATUS, sixel_output_new,
               (sixel_output_t** output, sixel_write_function write, void* priv, sixel_allocator_t* allocator),
               (output, write, priv, allocator), SIXEL_RUNTIME_ERROR)
VELDMARK_SIXEL_VOID(sixel_output_unref, (sixel_output_t * output), (output))
VELDMARK_SIXEL_VOID(sixel_output_set_8bit_availability, (sixel_output_t * output, int availability),
                    (output, availability))
VELDMARK_SIXEL_VOID(sixel_output_set_encode_policy, (sixel_output_t * output, int policy), (output, policy))
VELDMARK_SIXEL(SIXELSTATUS, sixel_encode,
               (unsigned char* pixels, int width, int height, int depth, sixel_dither_t* dither,
                sixel_output_t* output),
               (pixels, width, height, depth, dither, output), SIXEL_RUNTIME_ERROR)
