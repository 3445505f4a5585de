/*
 * Turns a palette picture into the escape sequences that show it on a terminal with the kitty
 * graphics protocol. KittyFrame runs the whole path: EncodePalettePng compresses the pixels,
 * Base64 makes the result printable, and Apc wraps it piece by piece. An encoding failure travels
 * along as an empty string, so KittyFrame then returns nothing and does not even delete the
 * previous image. KittyDelete removes an image by the same id.
 */
#include "platform/kitty_encoder.h"

#include <png.h>

#include <array>
#include <vector>

namespace {

// The protocol takes at most 4096 bytes of payload per escape sequence.
constexpr size_t kChunk = 4096;

std::string Apc(std::string_view control, std::string_view payload = {}) {
  std::string s = "\x1b_G";
  s += control;
  if (!payload.empty()) {
    s += ';';
    s += payload;
  }
  s += "\x1b\\";
  return s;
}

}  // namespace

std::string EncodePalettePng(PixelView image) {
  if (image.width <= 0 || image.height <= 0) return {};
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = 16;
  // Frames go out many times a second; size matters less than time here.
  png.flags = PNG_IMAGE_FLAG_FAST;
  std::array<png_byte, 16 * 3> colormap{};
  for (size_t i = 0; i < 16; ++i) {
    // The palette holds red in the top of its three bytes, and the colour map wants red, green,
    // blue.
    colormap[i * 3] = static_cast<png_byte>(kVgaPalette[i] >> 16);
    colormap[i * 3 + 1] = static_cast<png_byte>(kVgaPalette[i] >> 8);
    colormap[i * 3 + 2] = static_cast<png_byte>(kVgaPalette[i]);
  }
  std::vector<png_byte> indices(image.pixels.begin(), image.pixels.end());
  // Masked so that no index points past the 16 colour map entries.
  for (png_byte& p : indices) p &= 15;
  png_alloc_size_t size = 0;
  // With no buffer, libpng only reports the size needed; the second call does the writing and
  // updates size to the bytes used.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, indices.data(), 0, colormap.data())) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, indices.data(), 0, colormap.data())) return {};
  out.resize(size);
  return out;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The step through uint8_t keeps bytes above 127 from being sign-extended over their
    // neighbours.
    const uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16 |
                       static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8 |
                       static_cast<uint8_t>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kDigits[(v >> shift) & 63];
  }
  const size_t left = bytes.size() - i;
  if (left > 0) {
    // One byte left, such as "M" (77), gives the digits 19 and 16 and two pads: "TQ==". Two bytes
    // left give three digits and one pad.
    uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
    if (left == 2) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += left == 2 ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string KittyFrame(PixelView image, uint32_t id, int z) {
  const std::string payload = Base64(EncodePalettePng(image));
  if (payload.empty()) return {};
  const std::string ids = "i=" + std::to_string(id);
  // Deletes the previous image under this id first. q=2 silences the terminal's replies, which
  // would otherwise arrive among the typed keys.
  std::string out = Apc("a=d,d=I," + ids + ",q=2");
  // A payload of 5000 goes out as 4096 with m=1 and 904 with m=0, which ends the image. Only the
  // first piece carries the full set of keys. kChunk is a multiple of 4, so no base64 group is
  // split.
  for (size_t at = 0; at < payload.size(); at += kChunk) {
    const bool more = at + kChunk < payload.size();
    const std::string_view chunk = std::string_view(payload).substr(at, kChunk);
    if (at == 0)
      out += Apc("a=T,f=100,t=d," + ids + ",q=2,C=1" + (z != 0 ? ",z=" + std::to_string(z) : "") + ",m=" +
                     (more ? "1" : "0"),
                 chunk);
    else
      out += Apc(more ? "m=1" : "m=0", chunk);
  }
  return out;
}

std::string KittyDelete(uint32_t id) { return Apc("a=d,d=I,i=" + std::to_string(id) + ",q=2"); }
