#include "convert/import.h"

#include <bit>
#include <cstring>

#include "common/numbers.h"

namespace {

constexpr unsigned char kCR = '\r';
constexpr unsigned char kLF = '\n';
constexpr unsigned char kEndOfText = 0x1A;
// The value of the decimal digits at p (at most seven), their count in length and the
// byte after them in after: eight bytes at once, without a branch per digit. length is 0
// when p holds no digit, when fewer than eight bytes are left before end, or when all eight
// bytes are digits; the caller reads those the slow way.
[[gnu::always_inline]] inline uint64_t LeadingDigits(const unsigned char* p, const unsigned char* end,
                                                     int& length, unsigned& after) {
  length = 0;
  if (end - p < 8) return 0;
  uint64_t w;
  std::memcpy(&w, p, 8);  // the first character in the lowest byte
  constexpr uint64_t kOnes = 0x0101010101010101;
  // A byte is a digit when its high nibble is 3 both before and after adding 6 (a carry
  // out of a byte of FAh or more only disturbs the bytes after it, past the first
  // non-digit).
  const uint64_t notDigit =
      ((w & 0xF0 * kOnes) ^ 0x30 * kOnes) | (((w + 0x06 * kOnes) & 0xF0 * kOnes) ^ 0x30 * kOnes);
  if (notDigit == 0) return 0;
  length = std::countr_zero(notDigit) / 8;
  if (length == 0) return 0;
  after = static_cast<unsigned>(w >> (8 * length)) & 0xFF;  // the byte after the digits
  // Move the digits to the top bytes, so the empty low bytes act as leading zeros, and add
  // them up pairwise: 8 digits -> 4 -> 2 -> 1.
  uint64_t v = (w << (64 - 8 * length)) & 0x0F * kOnes;
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FF;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFF;
  v = (v * 10000 + (v >> 32)) & 0xFFFFFFFF;
  return v;
}

// A decimal with an optional "-" at p, read by LeadingDigits and cut to the 16-bit range:
// the number of bytes it takes (0 when p holds none, or too few bytes are left), the byte
// after it, and whether it was cut.
[[gnu::always_inline]] inline int QuickInteger(const unsigned char* p, const unsigned char* end,
                                               int16_t& value, unsigned& after, bool& cut) {
  const int sign = *p == '-' ? 1 : 0;
  int length = 0;
  const auto digits = static_cast<int64_t>(LeadingDigits(p + sign, end, length, after));
  if (length == 0) return 0;
  const int64_t v = sign ? -digits : digits;
  value = Saturate16(v);
  cut = value != v;
  return sign + length;
}

}  // namespace

IntegerText IntegerScanner::Result() const {
  IntegerText r;
  if (state_ != State::Decimal && state_ != State::Hex) return r;
  r.valid = true;
  if (state_ == State::Hex && !signed_) {
    // Without a sign, up to four hex digits are the bit pattern of the 16-bit value.
    if (magnitude_ <= 0xFFFF) {
      r.value = static_cast<int16_t>(static_cast<uint16_t>(magnitude_));
    } else {
      r.value = INT16_MAX;
      r.saturated = true;
    }
    return r;
  }
  const int64_t v = negative_ ? -magnitude_ : magnitude_;
  r.value = Saturate16(v);
  r.saturated = r.value != v;
  return r;
}

IntegerText ReadIntegerText(std::string_view text) {
  IntegerScanner s;
  for (char c : text) s.Take(static_cast<unsigned char>(c));
  return s.Result();
}

ImportFormat DetectImportFormat(std::string_view firstLine, char separator) {
  if (firstLine == "MOLVIRA") return ImportFormat::Veldmark;
  // Each test works on what the tests before it left of the line.
  std::string line(firstLine);
  if (const size_t blank = line.find(' '); blank != std::string::npos) line.erase(blank, 1);
  if (ReadIntegerText(line).valid) return ImportFormat::Blank;
  if (const size_t sep = line.find(separator); sep != std::string::npos) line.erase(sep, 1);
  if (ReadIntegerText(line).valid) return ImportFormat::Separated;
  // A WK1 file opens with its beginning-of-file record, six bytes of small values. A line
  // shorter than six characters counts its missing ones as blanks, so an empty line or a
  // short caption never passes for a spreadsheet.
  int sum = 0;
  for (size_t i = 0; i < 6; ++i) sum += i < line.size() ? static_cast<unsigned char>(line[i]) : ' ';
  if (sum < 60) return ImportFormat::Lotus;
  return ImportFormat::Unknown;
}

std::string ImportMenuLabel(ImportFormat format, char separator) {
  switch (format) {
    case ImportFormat::Veldmark: return " Veldmark  ";
    case ImportFormat::Blank: return " xxxx yyyy ";
    case ImportFormat::Separated: return std::string(" xxxx") + separator + "yyyy ";
    case ImportFormat::Lotus: return " Lotus WK1 ";
    case ImportFormat::Unknown: break;
  }
  return std::string(11, ' ');
}

// --- ImportReader ---

void ImportReader::Open(ByteSource& source) {
  source_ = &source;
  Restart();
}

void ImportReader::OpenMemory(std::span<const unsigned char> bytes) {
  memory_ = MemoryBytes(bytes);
  Open(memory_);
}

bool ImportReader::Rewind() {
  if (source_ == nullptr || !source_->Rewind()) {
    ended_ = true;
    cur_ = end_;
    return false;
  }
  Restart();
  return true;
}

void ImportReader::Restart() {
  line_ = 1;
  saturated_ = 0;
  bytesRead_ = 0;
  cur_ = end_ = nullptr;
  ended_ = false;
}

bool ImportReader::Fill() {
  if (ended_) return false;
  const std::span<const unsigned char> piece = source_->Next();
  if (piece.empty()) {
    ended_ = true;
    return false;
  }
  bytesRead_ += static_cast<int64_t>(piece.size());
  cur_ = piece.data();
  // Nothing after a 1Ah belongs to the text: cut the piece there and read no more.
  const void* stop = std::memchr(cur_, kEndOfText, piece.size());
  if (stop != nullptr) {
    end_ = static_cast<const unsigned char*>(stop);
    ended_ = true;
  } else {
    end_ = cur_ + piece.size();
  }
  return cur_ != end_;
}

std::string ImportReader::ReadError() const { return source_ == nullptr ? std::string() : source_->Failure(); }

void ImportReader::SkipLineEnd() {
  const int c = Peek();
  if (c == kCR) {
    ++cur_;
    ++line_;
    if (Peek() == kLF) ++cur_;
  } else if (c == kLF) {
    ++cur_;
    ++line_;
  }
}

std::string ImportReader::ReadLine(size_t maxLength) {
  std::string line;
  while (Peek() >= 0) {
    // Take the run up to the line end straight from the buffer: a line can be huge.
    const unsigned char* stop = cur_;
    while (stop != end_ && *stop != kCR && *stop != kLF) ++stop;
    const size_t room = maxLength - line.size();
    const size_t run = static_cast<size_t>(stop - cur_);
    line.append(reinterpret_cast<const char*>(cur_), run < room ? run : room);
    cur_ = stop;
    if (cur_ != end_) break;  // at the line end
  }
  SkipLineEnd();
  return line;
}

void ImportReader::SkipLine() {
  while (Peek() >= 0) {
    while (cur_ != end_ && *cur_ != kCR && *cur_ != kLF) ++cur_;
    if (cur_ != end_) break;
  }
  SkipLineEnd();
}

ImportReader::Token ImportReader::ReadInteger(int16_t& value) {
  // Blanks, tabs, line ends and every other byte up to 20h separate numbers.
  for (;;) {
    if (cur_ == end_ && !Fill()) {
      value = 0;
      return Token::Empty;
    }
    const unsigned char c = *cur_;
    if (c > ' ') break;
    ++cur_;
    if (c == kCR) {
      ++line_;
      if (Peek() == kLF) ++cur_;
    } else if (c == kLF) {
      ++line_;
    }
  }
  // Nearly every number is a plain decimal of a few digits that ends inside the buffer:
  // read it in one pass. Anything else (hex, junk, a number cut by the end of the buffer,
  // more than eight digits) goes through the scanner from the start of the run.
  {
    const unsigned char* q = cur_;
    const bool negative = *q == '-';
    if (negative || *q == '+') ++q;
    int length = 0;
    unsigned after = 0;
    const uint64_t digits = LeadingDigits(q, end_, length, after);
    if (length > 0 && after <= ' ') {
      cur_ = q + length;
      const int64_t v = negative ? -static_cast<int64_t>(digits) : static_cast<int64_t>(digits);
      value = Saturate16(v);
      saturated_ += value != v;
      return Token::Number;
    }
  }
  IntegerScanner scanner;
  for (;;) {
    while (cur_ != end_ && *cur_ > ' ') scanner.Take(*cur_++);
    if (cur_ != end_ || !Fill()) break;
  }
  const IntegerText r = scanner.Result();
  if (!r.valid) {
    value = 0;
    return Token::Bad;
  }
  if (r.saturated) ++saturated_;
  value = r.value;
  return Token::Number;
}

namespace {

// A line of two plain decimals at p, one blank or tab between them, ended by CR, CR LF or
// LF: its end, or nullptr when the line is of another shape. At least 32 bytes must be
// readable at p. cuts grows by the numbers cut to the 16-bit range.
[[gnu::always_inline]] inline const unsigned char* PlainPairAt(const unsigned char* p, DataPoint& point,
                                                               int64_t& cuts) {
  const unsigned char* const end = p + 32;
  unsigned after = 0;
  bool cutX = false, cutY = false;
  const int xLength = QuickInteger(p, end, point.x, after, cutX);
  if (xLength == 0 || (after != ' ' && after != '\t')) return nullptr;
  p += xLength + 1;
  const int yLength = QuickInteger(p, end, point.y, after, cutY);
  if (yLength == 0) return nullptr;
  p += yLength;
  if (after == '\n') {
    ++p;
  } else if (after == '\r') {
    p += p[1] == '\n' ? 2 : 1;
  } else {
    return nullptr;
  }
  cuts += int{cutX} + int{cutY};
  return p;
}

}  // namespace

size_t ReadPlainPairsAt(const unsigned char*& at, const unsigned char* stop, const unsigned char* end,
                        std::span<DataPoint> points, int64_t& cuts) {
  // The position stays in a register through the loop: this is the loop every line of a
  // large file goes through.
  const unsigned char* p = at;
  size_t n = 0;
  while (n < points.size() && p < stop && end - p >= 32) {
    const unsigned char* next = PlainPairAt(p, points[n], cuts);
    if (next == nullptr) break;
    p = next;
    ++n;
  }
  at = p;
  return n;
}

size_t ImportReader::ReadPlainPairs(std::span<DataPoint> points) {
  int64_t cuts = 0;
  const size_t n = ReadPlainPairsAt(cur_, end_, end_, points, cuts);
  line_ += static_cast<int64_t>(n);
  saturated_ += cuts;
  return n;
}

size_t ReadDataLines(ImportFormat format, ImportReader& input, char separator, std::span<DataPoint> points,
                     bool& bad) {
  bad = false;
  size_t n = 0;
  while (n < points.size() && !input.AtEnd()) {
    if (format != ImportFormat::Separated) {
      n += input.ReadPlainPairs(points.subspan(n));
      if (n == points.size() || input.AtEnd()) break;
    }
    if (!ReadDataLine(format, input, separator, points[n])) {
      bad = true;
      break;
    }
    ++n;
  }
  return n;
}

bool ReadDataLine(ImportFormat format, ImportReader& input, char separator, DataPoint& point) {
  if (format == ImportFormat::Separated) {
    const std::string line = input.ReadLine(255);
    const size_t p = line.find(separator);
    const std::string_view all(line);
    const auto part = [&](std::string_view text) -> int16_t {
      const IntegerText r = ReadIntegerText(text);
      if (r.saturated) input.CountSaturated();
      return r.valid ? r.value : int16_t{0};
    };
    if (p == std::string::npos) {
      point.x = 0;
      point.y = part(all);
    } else {
      point.x = part(all.substr(0, p));
      point.y = part(all.substr(p + 1));
    }
    return true;
  }
  // Most lines are "X Y" and a line end: read in one go; every other line by the rules.
  if (input.ReadPlainPairs(std::span(&point, 1)) == 1) return true;
  // The Y of a line holding one number is the first number of the next line.
  if (input.ReadInteger(point.x) == ImportReader::Token::Bad) return false;
  if (input.ReadInteger(point.y) == ImportReader::Token::Bad) return false;
  input.SkipLine();
  return true;
}
