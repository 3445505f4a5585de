#pragma once
// Little-endian fields of a binary file, read by offset; the caller checks the size first.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

inline uint16_t ReadU16(std::span<const std::byte> b, size_t at) {
  return static_cast<uint16_t>(std::to_integer<unsigned>(b[at]) | std::to_integer<unsigned>(b[at + 1]) << 8);
}
inline int16_t ReadI16(std::span<const std::byte> b, size_t at) { return static_cast<int16_t>(ReadU16(b, at)); }
inline uint32_t ReadU32(std::span<const std::byte> b, size_t at) {
  return uint32_t{ReadU16(b, at)} | uint32_t{ReadU16(b, at + 2)} << 16;
}
inline int32_t ReadI32(std::span<const std::byte> b, size_t at) { return static_cast<int32_t>(ReadU32(b, at)); }
inline float ReadF32(std::span<const std::byte> b, size_t at) { return std::bit_cast<float>(ReadU32(b, at)); }
