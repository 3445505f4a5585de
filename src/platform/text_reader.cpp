#include "platform/text_reader.h"

#include <sys/stat.h>

namespace {

constexpr int kCR = '\r';
constexpr int kLF = '\n';
constexpr int kEndOfText = 0x1A;
constexpr size_t kMaxToken = 255;

bool IsBlank(int c) { return c == ' ' || c == '\t'; }

}  // namespace

TextReader::~TextReader() { Close(); }

bool TextReader::Open(const std::string& path) {
  Close();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  // A folder opens fine on Linux and only fails at the first read; refuse it here so the
  // caller can say why.
  struct stat st {};
  if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    return false;
  }
  // The reader keeps its own buffer; a second one in stdio would only copy twice.
  std::setvbuf(f, nullptr, _IONBF, 0);
  file_ = f;
  return true;
}

void TextReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  pos_ = len_ = 0;
  ended_ = false;
  line_ = 1;
}

bool TextReader::Fill() {
  if (ended_ || file_ == nullptr) return false;
  if (pos_ < len_) return true;
  pos_ = 0;
  len_ = std::fread(buffer_, 1, sizeof buffer_, file_);
  // A read error ends the text like the end of the file: there is nothing more to give.
  if (len_ == 0) ended_ = true;
  return len_ > 0;
}

int TextReader::Peek() {
  if (ended_ || (pos_ >= len_ && !Fill())) return -1;
  int c = buffer_[pos_];
  if (c == kEndOfText) {
    ended_ = true;  // nothing after 1Ah belongs to the text
    return -1;
  }
  return c;
}

int TextReader::Get() {
  int c = Peek();
  if (c >= 0) ++pos_;
  return c;
}

void TextReader::SkipLineEnd() {
  int c = Peek();
  if (c == kCR) {
    ++pos_;
    if (Peek() == kLF) ++pos_;
    ++line_;
  } else if (c == kLF) {
    ++pos_;
    ++line_;
  }
}

void TextReader::SkipSpace() {
  for (;;) {
    int c = Peek();
    if (IsBlank(c)) {
      ++pos_;
    } else if (c == kCR || c == kLF) {
      SkipLineEnd();
    } else {
      return;
    }
  }
}

bool TextReader::Eof() { return Peek() < 0; }

bool TextReader::SeekEof() {
  SkipSpace();
  return Eof();
}

bool TextReader::Eoln() {
  int c = Peek();
  return c < 0 || c == kCR || c == kLF;
}

int TextReader::ReadChar() {
  int c = Get();
  // The line count moves once per line end: at a lone CR, or at the LF that ends one.
  if (c == kLF || (c == kCR && Peek() != kLF)) ++line_;
  return c;
}

std::string TextReader::ReadLine(size_t maxLength) {
  std::string line;
  for (;;) {
    int c = Peek();
    if (c < 0 || c == kCR || c == kLF) break;
    // Take the run up to the next line end or 1Ah straight from the buffer: lines can be
    // megabytes long.
    size_t end = pos_;
    while (end < len_ && buffer_[end] != kCR && buffer_[end] != kLF &&
           buffer_[end] != kEndOfText)
      ++end;
    size_t room = maxLength - line.size();
    size_t take = end - pos_ < room ? end - pos_ : room;
    line.append(reinterpret_cast<const char*>(buffer_ + pos_), take);
    pos_ = end;
  }
  SkipLineEnd();
  return line;
}

void TextReader::SkipLine() {
  while (!Eoln()) ++pos_;
  SkipLineEnd();
}

std::string TextReader::ReadToken() {
  SkipSpace();
  std::string token;
  for (;;) {
    int c = Peek();
    if (c < 0 || c == kCR || c == kLF || IsBlank(c)) break;
    if (token.size() < kMaxToken) token.push_back(static_cast<char>(c));
    ++pos_;
  }
  return token;
}
