#pragma once
// Bytes for the detector reader tests: a measured file from tests/fixtures/analysers, or one
// made by hand.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::byte>;

inline Bytes SpectrumFixture(const std::string& name) {
  std::ifstream in(std::string(VELDMARK_FIXTURES) + "/analysers/" + name, std::ios::binary);
  const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Bytes b(s.size());
  std::memcpy(b.data(), s.data(), s.size());
  return b;
}

inline Bytes TextBytes(std::string_view s) {
  Bytes b(s.size());
  std::memcpy(b.data(), s.data(), s.size());
  return b;
}

// Little-endian fields written into a byte buffer, growing it as needed.
inline void Put(Bytes& b, size_t at, uint32_t value, size_t width) {
  if (b.size() < at + width) b.resize(at + width);
  for (size_t i = 0; i < width; ++i) b[at + i] = std::byte(static_cast<uint8_t>(value >> (8 * i)));
}
inline void Put16(Bytes& b, size_t at, int value) { Put(b, at, static_cast<uint32_t>(value), 2); }
inline void Put32(Bytes& b, size_t at, int64_t value) { Put(b, at, static_cast<uint32_t>(value), 4); }
inline void PutFloat(Bytes& b, size_t at, float value) {
  uint32_t u = 0;
  std::memcpy(&u, &value, 4);
  Put(b, at, u, 4);
}
