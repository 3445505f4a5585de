/*
 * Turns palette indices into sixel text with one dither and one output object, made in the
 * constructor and reused by each Encode. libsixel delivers the text in pieces to a callback, which
 * appends them to the string sink points at. If either object cannot be made, its pointer stays
 * null and Encode returns an empty string. Since buffer and sink are shared, calls on one encoder
 * must not overlap.
 */
#include "platform/sixel_encoder.h"

#include <sixel.h>

#include <array>
#include <vector>

#include "platform/image_scale.h"

struct SixelEncoder::State {
  sixel_dither_t* dither = nullptr;
  sixel_output_t* output = nullptr;
  std::string* sink = nullptr;        // where the output callback appends, during Encode only
  std::vector<unsigned char> buffer;  // libsixel takes the pixels as a mutable pointer

  ~State() {
    // Either pointer is null when the constructor stopped early.
    if (output) sixel_output_unref(output);
    if (dither) sixel_dither_unref(dither);
  }
};

SixelEncoder::SixelEncoder() : state_(std::make_unique<State>()) {
  if (SIXEL_FAILED(sixel_dither_new(&state_->dither, 16, nullptr))) {
    state_->dither = nullptr;
    return;
  }
  std::array<unsigned char, 16 * 3> palette{};
  for (size_t i = 0; i < 16; ++i) {
    // Red sits in the high byte: 0xAA5500 is stored as AA, 55, 00.
    palette[i * 3] = static_cast<unsigned char>(kVgaPalette[i] >> 16);
    palette[i * 3 + 1] = static_cast<unsigned char>(kVgaPalette[i] >> 8);
    palette[i * 3 + 2] = static_cast<unsigned char>(kVgaPalette[i]);
  }
  sixel_dither_set_palette(state_->dither, palette.data());
  sixel_dither_set_pixelformat(state_->dither, SIXEL_PIXELFORMAT_PAL8);
  // It captures nothing, so it converts to the plain function pointer libsixel takes; the State
  // comes through priv.
  auto append = [](char* data, int size, void* priv) {
    auto* state = static_cast<State*>(priv);
    if (state->sink && size > 0) state->sink->append(data, static_cast<size_t>(size));
    return size;
  };
  if (SIXEL_FAILED(sixel_output_new(&state_->output, append, state_.get(), nullptr))) {
    state_->output = nullptr;
    return;
  }
  // Plain 7-bit controls: terminals and multiplexers that take 8-bit C1 bytes are rare.
  sixel_output_set_8bit_availability(state_->output, 0);
  sixel_output_set_encode_policy(state_->output, SIXEL_ENCODEPOLICY_FAST);
}

SixelEncoder::~SixelEncoder() = default;

std::string SixelEncoder::Encode(PixelView image) {
  std::string out;
  if (!state_->dither || !state_->output || image.width <= 0 || image.height <= 0) return out;
  state_->buffer.assign(image.pixels.begin(), image.pixels.end());
  // The palette has 16 entries, so an index must stay within 0..15; 18 becomes 2.
  for (unsigned char& p : state_->buffer) p &= 15;
  state_->sink = &out;
  const SIXELSTATUS status =
      sixel_encode(state_->buffer.data(), image.width, image.height, 8, state_->dither, state_->output);
  // out is local, so no pointer to it may outlast this call.
  state_->sink = nullptr;
  // Pieces may have arrived before the failure; a partial sequence is dropped.
  if (SIXEL_FAILED(status)) out.clear();
  return out;
}

std::string SixelEncoder::EncodeScreen(const Framebuffer& fb, int maxWidth, int maxHeight) {
  const ImageSize size = PictureSize(Framebuffer::Width, Framebuffer::Height, maxWidth, maxHeight);
  // At the screen's own size the framebuffer is encoded directly, without building a scaled
  // picture.
  if (size == ImageSize{Framebuffer::Width, Framebuffer::Height}) return Encode(fb.View());
  const IndexedImage picture = ScreenPicture(fb, size.width, size.height);
  return Encode(picture.View());
}
