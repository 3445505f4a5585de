#include "common/text_scanner.h"

namespace {

constexpr int kCR = '\r';
constexpr int kLF = '\n';
constexpr int kEndOfText = 0x1A;
constexpr size_t kMaxToken = 255;

bool IsBlank(int c) { return c == ' ' || c == '\t'; }

}  // namespace

void TextScanner::Start(ByteSource& source) {
  source_ = &source;
  piece_ = {};
  pos_ = 0;
  ended_ = false;
  line_ = 1;
}

void TextScanner::Stop() {
  source_ = nullptr;
  piece_ = {};
  pos_ = 0;
  ended_ = false;
  line_ = 1;
}

bool TextScanner::Fill() {
  if (ended_ || source_ == nullptr) return false;
  if (pos_ < piece_.size()) return true;
  pos_ = 0;
  piece_ = source_->Next();
  // A failed read ends the text like the end of the bytes: there is nothing more to give.
  if (piece_.empty()) ended_ = true;
  return !piece_.empty();
}

int TextScanner::Peek() {
  if (ended_ || (pos_ >= piece_.size() && !Fill())) return -1;
  int c = piece_[pos_];
  if (c == kEndOfText) {
    ended_ = true;  // nothing after 1Ah belongs to the text
    return -1;
  }
  return c;
}

int TextScanner::Get() {
  int c = Peek();
  if (c >= 0) ++pos_;
  return c;
}

void TextScanner::SkipLineEnd() {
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

void TextScanner::SkipSpace() {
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

bool TextScanner::Eof() { return Peek() < 0; }

bool TextScanner::SeekEof() {
  SkipSpace();
  return Eof();
}

bool TextScanner::Eoln() {
  int c = Peek();
  return c < 0 || c == kCR || c == kLF;
}

int TextScanner::ReadChar() {
  int c = Get();
  // The line count moves once per line end: at a lone CR, or at the LF that ends one.
  if (c == kLF || (c == kCR && Peek() != kLF)) ++line_;
  return c;
}

std::string TextScanner::ReadLine(size_t maxLength) {
  std::string line;
  for (;;) {
    int c = Peek();
    if (c < 0 || c == kCR || c == kLF) break;
    // Take the run up to the next line end or 1Ah straight from the piece: lines can be
    // megabytes long.
    size_t end = pos_;
    while (end < piece_.size() && piece_[end] != kCR && piece_[end] != kLF && piece_[end] != kEndOfText) ++end;
    size_t room = maxLength - line.size();
    size_t take = end - pos_ < room ? end - pos_ : room;
    line.append(reinterpret_cast<const char*>(piece_.data() + pos_), take);
    pos_ = end;
  }
  SkipLineEnd();
  return line;
}

void TextScanner::SkipLine() {
  while (!Eoln()) ++pos_;
  SkipLineEnd();
}

std::string TextScanner::ReadToken() {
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
