#pragma once
// The reading of the program's text files the way its file formats expect: a line ends at
// CR LF, CR or a lone LF (files made with Linux tools), the byte 1Ah ends the text, and
// numbers are read as a stream of tokens separated by blanks, tabs and line ends. The text
// comes from a ByteSource, so the same rules serve a file and a string alike.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "common/bytes.h"

class TextScanner {
 public:
  TextScanner() = default;
  explicit TextScanner(ByteSource& source) { Start(source); }
  TextScanner(const TextScanner&) = delete;
  TextScanner& operator=(const TextScanner&) = delete;

  // Reads source from where it stands, at line 1; source must outlive the reading.
  void Start(ByteSource& source);
  // Nothing to read: as at the end of an empty text.
  void Stop();

  // At the end of the text: the end of the bytes or the byte 1Ah.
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

  ByteSource* source_ = nullptr;
  std::span<const unsigned char> piece_;
  size_t pos_ = 0;
  bool ended_ = false;  // the end of the bytes or 1Ah was reached
  int line_ = 1;
};

// The scanner over a text in memory.
class TextInMemory : public TextScanner {
 public:
  explicit TextInMemory(std::string_view text) : bytes_(text) { Start(bytes_); }
  explicit TextInMemory(const char* text) : TextInMemory(std::string_view(text)) {}
  // The text is read where it lies, so it must outlive the scanner: no temporary string.
  explicit TextInMemory(std::string&&) = delete;

 private:
  MemoryBytes bytes_;
};
