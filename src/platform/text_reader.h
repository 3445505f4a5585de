#pragma once
// A text file read by the rules of TextScanner: CR LF, CR or a lone LF end a line, 1Ah
// ends the text, numbers are a stream of tokens.
#include <string>

#include "common/text_scanner.h"
#include "platform/file_bytes.h"

class TextReader : public TextScanner {
 public:
  TextReader() = default;

  [[nodiscard]] bool Open(const std::string& path) { return OpenFile(path) == 0; }  // false when it cannot be opened
  // Open, with the errno value that says why it failed (0 when it did not).
  [[nodiscard]] int OpenFile(const std::string& path);
  bool IsOpen() const { return file_.IsOpen(); }
  void Close();

 private:
  FileBytes file_{8192};
};
