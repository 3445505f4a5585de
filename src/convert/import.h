#pragma once
// What Import and Bin-Import share about a foreign input file: telling its kind from its
// first line, the " Import from :" chooser, and the reading of one data line as a pair of
// 16-bit integers. Input text is read by its own rules here: a line ends at CR (an LF right
// after it belongs to it) or at a lone LF, and the byte 1Ah ends the text. The bytes come
// from a ByteSource that the caller opens.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/bytes.h"

// The kind of input file; the code is also its line in the chooser.
enum class ImportFormat : int { Veldmark = 0, Blank = 1, Separated = 2, Lotus = 3, Unknown = 9 };

// An integer as the import reads it: leading blanks, an optional sign, then decimal digits
// or "$" and hexadecimal digits, and nothing else. Values beyond -32768..32767 are cut to
// the nearer limit and flagged; an unsigned "$" form of up to four digits is the 16-bit
// pattern ($FFFF is -1), as everywhere else in the program.
struct IntegerText {
  bool valid = false;
  bool saturated = false;
  int16_t value = 0;
};

// Takes an integer text one character at a time, so a number can be read straight from
// the input buffer however long it is.
class IntegerScanner {
 public:
  void Take(unsigned char c) {
    switch (state_) {
      case State::Start:
        if (c == ' ') return;
        if (c == '+' || c == '-') {
          signed_ = true;
          negative_ = c == '-';
          state_ = State::Sign;
          return;
        }
        [[fallthrough]];
      case State::Sign:
        if (c == '$') {
          state_ = State::Dollar;
        } else if (c >= '0' && c <= '9') {
          state_ = State::Decimal;
          Add(c - '0', 10);
        } else {
          state_ = State::Bad;
        }
        return;
      case State::Decimal:
        if (c >= '0' && c <= '9')
          Add(c - '0', 10);
        else
          state_ = State::Bad;
        return;
      case State::Dollar:
      case State::Hex: {
        const int digit = HexDigit(c);
        if (digit < 0) {
          state_ = State::Bad;
        } else {
          state_ = State::Hex;
          Add(digit, 16);
        }
        return;
      }
      case State::Bad: return;
    }
  }
  IntegerText Result() const;

 private:
  enum class State : uint8_t { Start, Sign, Dollar, Decimal, Hex, Bad };
  static int HexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  // Far enough past every limit to tell it is past; never overflows however many digits.
  static constexpr int64_t kCap = int64_t{1} << 24;
  void Add(int digit, int base) {
    magnitude_ = magnitude_ * base + digit;
    if (magnitude_ > kCap) magnitude_ = kCap;
  }

  State state_ = State::Start;
  bool signed_ = false, negative_ = false;
  int64_t magnitude_ = 0;
};

IntegerText ReadIntegerText(std::string_view text);

// The kind of file whose first line this is; separator is the Separator setting.
ImportFormat DetectImportFormat(std::string_view firstLine, char separator);

// The chooser's line for a code: 11 characters.
std::string ImportMenuLabel(ImportFormat format, char separator);

struct DataPoint {
  int16_t x = 0, y = 0;
};

// A text input read from a ByteSource (a file, memory) in the pieces it comes in.
class ImportReader {
 public:
  ImportReader() = default;
  ImportReader(const ImportReader&) = delete;
  ImportReader& operator=(const ImportReader&) = delete;

  // Reads source from where it stands; source must outlive the reading.
  void Open(ByteSource& source);
  void OpenMemory(std::span<const unsigned char> bytes);
  // Back to the first byte. False when the source cannot be read again.
  [[nodiscard]] bool Rewind();

  // At the end of the text: its physical end, or 1Ah as the next byte.
  bool AtEnd() { return Peek() < 0; }
  // The characters up to the line end, at most maxLength of them (the rest of the line is
  // skipped), then the line end.
  std::string ReadLine(size_t maxLength = 255);
  // The rest of the current line and its line end.
  void SkipLine();

  enum class Token { Number, Empty, Bad };
  // The whitespace reader: skips every byte up to 20h (line ends too), then takes the run
  // of bytes above 20h as an integer. Empty (value 0) when the text ended first; Bad when
  // the run is no integer, with Line() still at the run's line.
  Token ReadInteger(int16_t& value);

  // Lines of exactly two plain decimals, one blank or tab between them, each ended by its
  // line end, read whole as the whitespace reader would read them, while they lie inside
  // the current piece: how many were read; it stops at the first line of another shape.
  size_t ReadPlainPairs(std::span<DataPoint> points);

  // The 1-based line the reader is in.
  int64_t Line() const { return line_; }
  // How many numbers read so far lay outside -32768..32767 and were cut to the limit.
  int64_t Saturated() const { return saturated_; }
  void CountSaturated() { ++saturated_; }
  // The reason a read of the source failed, empty when none did.
  std::string ReadError() const;
  // Bytes fetched from the source since it was opened or rewound, for a progress display.
  int64_t BytesRead() const { return bytesRead_; }

 private:
  int Peek() {
    if (cur_ == end_ && !Fill()) return -1;
    return *cur_;
  }
  bool Fill();
  void SkipLineEnd();
  void Restart();

  ByteSource* source_ = nullptr;
  MemoryBytes memory_;
  const unsigned char* cur_ = nullptr;
  const unsigned char* end_ = nullptr;
  bool ended_ = true;  // nothing more to fill: the end of the source or a 1Ah was met
  int64_t line_ = 1;
  int64_t saturated_ = 0;
  int64_t bytesRead_ = 0;
};

// ReadPlainPairs over bytes in memory: the plain pair lines that start before stop, from at
// on, with the bytes up to end (no 1Ah among those before stop) there to be looked at; at
// moves past them. cuts grows by the numbers cut to the 16-bit range.
size_t ReadPlainPairsAt(const unsigned char*& at, const unsigned char* stop, const unsigned char* end,
                        std::span<DataPoint> points, int64_t& cuts);

// Reads the next data line of a format 0, 1 or 2 input. False when a number of a format 0
// or 1 line is no integer (input.Line() names its line); format 2 never fails, a part that
// is no integer reads as 0.
bool ReadDataLine(ImportFormat format, ImportReader& input, char separator, DataPoint& point);
// ReadDataLine until points is full or the text ends: how many were read. bad tells that
// the line after them did not read (input.Line() names it).
size_t ReadDataLines(ImportFormat format, ImportReader& input, char separator, std::span<DataPoint> points,
                     bool& bad);
