#pragma once
// Reading of the program's text files the way its file formats expect: a line ends at
// CR LF, CR or a lone LF (files made with Linux tools), the byte 1Ah ends the text, and
// numbers are read as a stream of tokens separated by blanks, tabs and line ends.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

class TextReader {
 public:
  TextReader() = default;
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  [[nodiscard]] bool Open(const std::string& path);  // false when the file cannot be opened
  bool IsOpen() const { return file_ != nullptr; }
  void Close();

  // At the end of the text: the end of the file or the byte 1Ah.
  bool Eof();
  // Skips blanks, tabs and line ends; true when only those were left before the end.
  bool SeekEof();
  // At a line end or the end of the text.
  bool Eoln();

  // The next byte, or -1 at the end of the text. A line end is returned as its bytes.
  int ReadChar();
  // The characters up to the line end (at most maxLength kept, the rest of the line skipped),
  // then the line end itself.
  std::string ReadLine(size_t maxLength = 255);
  // Skips the rest of the current line and its line end.
  void SkipLine();

  // Skips blanks, tabs and line ends, then takes the characters up to the next blank, tab,
  // line end or end of text (at most 255 kept). Empty at the end of the text.
  std::string ReadToken();

  // 1-based number of the line the reader is in.
  int LineNumber() const { return line_; }

 private:
  int Peek();
  int Get();
  bool Fill();
  void SkipLineEnd();  // consumes one line end (CR LF, CR or LF) if the reader is at one
  void SkipSpace();    // consumes blanks, tabs and line ends

  std::FILE* file_ = nullptr;
  unsigned char buffer_[8192];
  size_t pos_ = 0, len_ = 0;
  bool ended_ = false;  // the end of the file or 1Ah was reached
  int line_ = 1;
};
