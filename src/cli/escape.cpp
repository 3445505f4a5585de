#include "cli/escape.h"

#include <locale.h>
#include <wchar.h>

#include <cstdint>

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendHex(std::string& out, const char* prefix, unsigned char c) {
  out += prefix;
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// The length of the valid UTF-8 sequence at the start of text and its code point; 0 when
// the first byte starts none (a stray continuation byte, an overlong form, a surrogate, a
// code point above U+10FFFF, or a sequence cut short).
size_t DecodeUtf8(std::string_view text, char32_t& cp) {
  const auto b = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char c = b(0);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  size_t n = 0;
  char32_t min = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, cp = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, cp = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b(i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

std::string EscapedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    char32_t cp = 0;
    size_t n = DecodeUtf8(text, cp);
    if (n == 0) {
      AppendHex(out, "\\x", static_cast<unsigned char>(text[0]));
      n = 1;
    } else if (cp == '\t') {
      out += "\\t";
    } else if (cp == '\n') {
      out += "\\n";
    } else if (cp == '\r') {
      out += "\\r";
    } else if (cp == '\\') {
      out += "\\\\";
    } else if (IsControl(cp)) {
      for (size_t i = 0; i < n; ++i) AppendHex(out, "\\x", static_cast<unsigned char>(text[i]));
    } else {
      out.append(text.substr(0, n));
    }
    text.remove_prefix(n);
  }
  return out;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  while (!text.empty()) {
    char32_t cp = 0;
    size_t n = DecodeUtf8(text, cp);
    if (n == 0) {
      AppendHex(out, "\\udc", static_cast<unsigned char>(text[0]));
      n = 1;
    } else if (cp == '"' || cp == '\\') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (IsControl(cp)) {
      AppendHex(out, "\\u00", static_cast<unsigned char>(cp));
    } else {
      out.append(text.substr(0, n));
    }
    text.remove_prefix(n);
  }
  return out + "\"";
}

size_t DisplayWidth(std::string_view utf8) {
  // wcwidth follows the character type of the locale in use; the table measures UTF-8
  // whatever the caller's locale is.
  static const locale_t utf8Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  const locale_t previous = utf8Locale != nullptr ? uselocale(utf8Locale) : nullptr;
  size_t width = 0;
  while (!utf8.empty()) {
    char32_t cp = 0;
    size_t n = DecodeUtf8(utf8, cp);
    if (n == 0) n = 1, cp = '?';
    const int w = utf8Locale != nullptr ? wcwidth(static_cast<wchar_t>(cp)) : 1;
    width += w > 0 ? static_cast<size_t>(w) : 0;
    utf8.remove_prefix(n);
  }
  if (previous != nullptr) uselocale(previous);
  return width;
}
