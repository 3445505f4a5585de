// The cairo functions the plots call, each loading the cairo library the first time one is
// called. The program is not linked with cairo: a batch command other than plot, or a session
// that saves no picture, never loads cairo and the seventeen libraries it brings (pixman,
// fontconfig, freetype, X11 and its extensions, expat, brotli ...), which would cost every
// start a millisecond or more. CairoLoadFailure is asked before a picture is begun; should a
// function still be called without the library, it answers as cairo does for an object in
// error (no object, an error status, nothing drawn).
#include "plot/cairo_library.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include "common/shared_library.h"

namespace {
const SharedLibrary& Cairo() {
  static const SharedLibrary library("libcairo.so.2", "cairo");
  return library;
}
}  // namespace

std::string_view CairoLoadFailure() { return Cairo().LoadFailure(); }

#define VELDMARK_CAIRO(R, name, params, args, fallback) VELDMARK_LAZY(Cairo(), R, name, params, args, fallback)
// The functions that return nothing do nothing without the library.
#define VELDMARK_CAIRO_VOID(name, params, args) VELDMARK_CAIRO(void, name, params, args, void())

// Surfaces and their files.
VELDMARK_CAIRO(cairo_surface_t*, cairo_image_surface_create, (cairo_format_t format, int width, int height),
               (format, width, height), nullptr)
VELDMARK_CAIRO(cairo_surface_t*, cairo_svg_surface_create_for_stream,
               (cairo_write_func_t write, void* closure, double width, double height), (write, closure, width, height),
               nullptr)
VELDMARK_CAIRO(cairo_surface_t*, cairo_pdf_surface_create_for_stream,
               (cairo_write_func_t write, void* closure, double width, double height), (write, closure, width, height),
               nullptr)
VELDMARK_CAIRO_VOID(cairo_svg_surface_set_document_unit, (cairo_surface_t * surface, cairo_svg_unit_t unit),
                    (surface, unit))
VELDMARK_CAIRO(unsigned char*, cairo_image_surface_get_data, (cairo_surface_t * surface), (surface), nullptr)
VELDMARK_CAIRO(int, cairo_image_surface_get_stride, (cairo_surface_t * surface), (surface), 0)
VELDMARK_CAIRO_VOID(cairo_surface_flush, (cairo_surface_t * surface), (surface))
VELDMARK_CAIRO_VOID(cairo_surface_mark_dirty, (cairo_surface_t * surface), (surface))
VELDMARK_CAIRO_VOID(cairo_surface_finish, (cairo_surface_t * surface), (surface))
VELDMARK_CAIRO_VOID(cairo_surface_destroy, (cairo_surface_t * surface), (surface))
VELDMARK_CAIRO(cairo_status_t, cairo_surface_status, (cairo_surface_t * surface), (surface), CAIRO_STATUS_NULL_POINTER)
VELDMARK_CAIRO(cairo_status_t, cairo_surface_write_to_png_stream,
               (cairo_surface_t * surface, cairo_write_func_t write, void* closure), (surface, write, closure),
               CAIRO_STATUS_NULL_POINTER)

// The context, its state and its status.
VELDMARK_CAIRO(cairo_t*, cairo_create, (cairo_surface_t * target), (target), nullptr)
VELDMARK_CAIRO_VOID(cairo_destroy, (cairo_t * cr), (cr))
VELDMARK_CAIRO(cairo_status_t, cairo_status, (cairo_t * cr), (cr), CAIRO_STATUS_NULL_POINTER)
VELDMARK_CAIRO(const char*, cairo_status_to_string, (cairo_status_t status), (status),
               "the cairo library is not loaded")
VELDMARK_CAIRO_VOID(cairo_save, (cairo_t * cr), (cr))
VELDMARK_CAIRO_VOID(cairo_restore, (cairo_t * cr), (cr))
VELDMARK_CAIRO_VOID(cairo_translate, (cairo_t * cr, double tx, double ty), (cr, tx, ty))
VELDMARK_CAIRO_VOID(cairo_rotate, (cairo_t * cr, double angle), (cr, angle))
VELDMARK_CAIRO_VOID(cairo_set_source_rgb, (cairo_t * cr, double red, double green, double blue),
                    (cr, red, green, blue))
VELDMARK_CAIRO_VOID(cairo_set_line_width, (cairo_t * cr, double width), (cr, width))
VELDMARK_CAIRO_VOID(cairo_set_line_cap, (cairo_t * cr, cairo_line_cap_t cap), (cr, cap))
VELDMARK_CAIRO_VOID(cairo_set_line_join, (cairo_t * cr, cairo_line_join_t join), (cr, join))

// Paths, and what is drawn with them.
VELDMARK_CAIRO_VOID(cairo_move_to, (cairo_t * cr, double x, double y), (cr, x, y))
VELDMARK_CAIRO_VOID(cairo_line_to, (cairo_t * cr, double x, double y), (cr, x, y))
VELDMARK_CAIRO_VOID(cairo_new_sub_path, (cairo_t * cr), (cr))
VELDMARK_CAIRO_VOID(cairo_rectangle, (cairo_t * cr, double x, double y, double width, double height),
                    (cr, x, y, width, height))
VELDMARK_CAIRO_VOID(cairo_arc, (cairo_t * cr, double xc, double yc, double radius, double angle1, double angle2),
                    (cr, xc, yc, radius, angle1, angle2))
VELDMARK_CAIRO_VOID(cairo_clip, (cairo_t * cr), (cr))
VELDMARK_CAIRO_VOID(cairo_paint, (cairo_t * cr), (cr))
VELDMARK_CAIRO_VOID(cairo_stroke, (cairo_t * cr), (cr))
VELDMARK_CAIRO_VOID(cairo_fill, (cairo_t * cr), (cr))
VELDMARK_CAIRO_VOID(cairo_fill_preserve, (cairo_t * cr), (cr))

// Text.
VELDMARK_CAIRO(cairo_font_options_t*, cairo_font_options_create, (void), (), nullptr)
VELDMARK_CAIRO_VOID(cairo_font_options_destroy, (cairo_font_options_t * options), (options))
VELDMARK_CAIRO_VOID(cairo_font_options_set_hint_style, (cairo_font_options_t * options, cairo_hint_style_t style),
                    (options, style))
VELDMARK_CAIRO_VOID(cairo_font_options_set_hint_metrics,
                    (cairo_font_options_t * options, cairo_hint_metrics_t metrics), (options, metrics))
VELDMARK_CAIRO_VOID(cairo_set_font_options, (cairo_t * cr, const cairo_font_options_t* options), (cr, options))
VELDMARK_CAIRO_VOID(cairo_select_font_face,
                    (cairo_t * cr, const char* family, cairo_font_slant_t slant, cairo_font_weight_t weight),
                    (cr, family, slant, weight))
VELDMARK_CAIRO_VOID(cairo_set_font_size, (cairo_t * cr, double size), (cr, size))
// Without the library the text measures nothing.
VELDMARK_CAIRO(void, cairo_text_extents, (cairo_t * cr, const char* utf8, cairo_text_extents_t* extents),
               (cr, utf8, extents), void(*extents = cairo_text_extents_t{}))
VELDMARK_CAIRO_VOID(cairo_show_text, (cairo_t * cr, const char* utf8), (cr, utf8))
