/*
 * Sorts the raw bytes a terminal sends back into recognised answers and leftover input, then turns
 * those answers, the user's option and the locale into one way of drawing. ParseProbeReply scans
 * the bytes, with Split, Number and KittyAnswer as helpers, and fills a ProbeReply, which
 * ChooseProtocol reads only for the automatic option. ShowableProtocol is a separate check,
 * because a forced choice goes through ChooseProtocol without a look at the locale. No state is
 * kept between calls.
 */
#include "platform/graphics_probe.h"

#include <vector>

namespace {

// Empty parts are kept, so the result has at least one element and params[0] below exists even for
// an empty string.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = s.find(sep);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

// At most six digits keep the sum well inside an int; anything else yields 0, the same value as a
// size that was not told.
int Number(std::string_view digits) {
  if (digits.empty() || digits.size() > 6) return 0;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// "i=31;OK": the reply to our query, and it says the terminal took the image.
void KittyAnswer(std::string_view body, ProbeReply& reply) {
  const size_t semi = body.find(';');
  if (semi == std::string_view::npos) return;
  bool ours = false;
  for (std::string_view key : Split(body.substr(0, semi), ','))
    if (key == "i=31") ours = true;
  if (ours && body.substr(semi + 1) == "OK") reply.kitty = true;
}

}  // namespace

ProbeReply ParseProbeReply(std::string_view bytes) {
  ProbeReply reply;
  size_t i = 0;
  while (i < bytes.size()) {
    if (bytes.compare(i, 3, "\x1b_G") == 0) {
      const size_t end = bytes.find("\x1b\\", i + 3);
      if (end != std::string_view::npos) {
        KittyAnswer(bytes.substr(i + 3, end - i - 3), reply);
        // The sequence is consumed whatever it answered, so a refusal leaves kitty false and does
        // not turn up in rest.
        i = end + 2;
        continue;
      }
    } else if (bytes.compare(i, 2, "\x1b[") == 0) {
      size_t j = i + 2;
      const bool privateMark = j < bytes.size() && bytes[j] == '?';
      if (privateMark) ++j;
      const size_t paramsStart = j;
      while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) ++j;
      if (j < bytes.size()) {
        const char final = bytes[j];
        const auto params = Split(bytes.substr(paramsStart, j - paramsStart), ';');
        // For ?62;4c the params are 62 and 4, and the 4 at index 1 sets sixel.
        if (privateMark && final == 'c') {
          reply.da1 = true;
          for (size_t k = 1; k < params.size(); ++k)  // the first one is the terminal's class
            if (params[k] == "4") reply.sixel = true;
          i = j + 1;
          continue;
        }
        if (privateMark && final == 'S' && params.size() >= 2 && params[0] == "2") {
          // A reply with a non-zero status is still swallowed, but the limits stay 0.
          if (params[1] == "0" && params.size() == 4) {
            reply.sixelMaxWidth = Number(params[2]);
            reply.sixelMaxHeight = Number(params[3]);
          }
          i = j + 1;
          continue;
        }
        if (!privateMark && final == 't' && params.size() == 3 && params[0] == "4") {
          // The height comes before the width: 4;480;640t gives a width of 640.
          reply.pixelHeight = Number(params[1]);
          reply.pixelWidth = Number(params[2]);
          i = j + 1;
          continue;
        }
      }
    }
    // What no branch took moves over one byte at a time: an Up key sent as ESC [ A has no final
    // byte known here, so its three bytes land in rest in order. A reply cut off at the end goes
    // the same way.
    reply.rest += bytes[i];
    ++i;
  }
  return reply;
}

std::optional<GraphicsOption> ParseGraphicsOption(std::string_view text) {
  if (text == "auto") return GraphicsOption::Auto;
  if (text == "sixel") return GraphicsOption::Sixel;
  if (text == "kitty") return GraphicsOption::Kitty;
  if (text == "braille") return GraphicsOption::Braille;
  if (text == "blocks") return GraphicsOption::Blocks;
  if (text == "ascii") return GraphicsOption::Ascii;
  return std::nullopt;
}

GraphicsProtocol ChooseProtocol(GraphicsOption option, const ProbeReply& reply, bool utf8) {
  switch (option) {
    case GraphicsOption::Sixel:
      return GraphicsProtocol::Sixel;
    case GraphicsOption::Kitty:
      return GraphicsProtocol::Kitty;
    case GraphicsOption::Braille:
      return GraphicsProtocol::Braille;
    case GraphicsOption::Blocks:
      return GraphicsProtocol::HalfBlocks;
    case GraphicsOption::Ascii:
      return GraphicsProtocol::Ascii;
    case GraphicsOption::Auto:
      break;
  }
  if (reply.sixel) return GraphicsProtocol::Sixel;
  if (reply.kitty) return GraphicsProtocol::Kitty;
  return utf8 ? GraphicsProtocol::Braille : GraphicsProtocol::Ascii;
}

GraphicsProtocol ShowableProtocol(GraphicsProtocol chosen, bool utf8, std::string* why) {
  // The pixel protocols and ASCII pass whatever the locale, and why is then left untouched.
  if (utf8 || (chosen != GraphicsProtocol::Braille && chosen != GraphicsProtocol::HalfBlocks)) return chosen;
  if (why != nullptr) {
    *why = std::string("veldmark: the graphics were shown in ASCII: ") +
           (chosen == GraphicsProtocol::Braille ? "braille" : "blocks") +
           " needs a UTF-8 locale (set LANG to one, e.g. C.UTF-8)\n";
  }
  return GraphicsProtocol::Ascii;
}

bool NeedsProbe(GraphicsOption option) {
  // The pixel pictures need the text area's size; the character forms need nothing.
  return option == GraphicsOption::Auto || option == GraphicsOption::Sixel || option == GraphicsOption::Kitty;
}
