#pragma once
// Test files in the Lotus 1-2-3 WK1 layout, made record by record.
#include <cstring>
#include <string>

// A WK1 file built record by record: a record is its type and its body length (both 16
// bits, low byte first) and the body. Cell bodies start with the format byte, the column
// and the row.
class Wk1Writer {
 public:
  Wk1Writer& Bof() { return Record(0x00, Le16(0x0406)); }  // beginning of file, version 406h
  Wk1Writer& Eof() { return Record(0x01, ""); }
  Wk1Writer& Integer(int col, int row, int value, unsigned char format = 0xFF) {
    return Record(0x0D, Cell(format, col, row) + Le16(value));
  }
  Wk1Writer& Number(int col, int row, double value) {
    return Record(0x0E, Cell(0xFF, col, row) + Le64(value));
  }
  Wk1Writer& Formula(int col, int row, double value, const std::string& code) {
    return Record(0x10, Cell(0xFF, col, row) + Le64(value) + Le16(static_cast<int>(code.size())) + code);
  }
  Wk1Writer& Label(int col, int row, const std::string& text) {
    return Record(0x0F, Cell(0xFF, col, row) + "'" + text + std::string(1, '\0'));
  }
  const std::string& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }

 private:
  static std::string Le16(int v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
  }
  static std::string Le64(double v) {
    unsigned char raw[8];
    std::memcpy(raw, &v, 8);  // x86 doubles are already low byte first
    return std::string(reinterpret_cast<const char*>(raw), 8);
  }
  static std::string Cell(unsigned char format, int col, int row) {
    return std::string(1, static_cast<char>(format)) + Le16(col) + Le16(row);
  }
  Wk1Writer& Record(int type, const std::string& body) {
    bytes_ += Le16(type) + Le16(static_cast<int>(body.size())) + body;
    return *this;
  }
  std::string bytes_;
};
