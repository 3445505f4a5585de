#include "convert/spread_import.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Zero bytes after a block's data: a plain line is looked at 32 bytes at a time.
constexpr size_t kPadding = 64;
constexpr unsigned char kEndOfText = 0x1A;
constexpr unsigned kMostWorkers = 16;

struct Block {
  std::vector<unsigned char> bytes;  // the data, then kPadding zero bytes
  size_t size = 0;                   // bytes of data
  size_t cut = 0;                    // the lines of this block end here
  size_t stop = 0;                   // where its plain lines stopped; cut when all were plain
  int64_t offset = 0;                // where bytes[0] lies in the text
  bool last = false;                 // no block follows
  bool atEnd = false;                // the text ends in it
  std::string failure;               // reading it failed
  int64_t lines = 0, cuts = 0;       // plain lines formatted, numbers cut to the 16-bit range
  TextSink out;
  // Its lines were all plain, and the text goes on in the next block or ends here.
  bool Whole() const { return failure.empty() && stop == cut && (!last || atEnd); }
};

// Just after the last line end of data before its last byte (a CR LF kept together), or 0
// when there is none: the byte after a CR must be seen to know where its line ends.
size_t LastLineEnd(const unsigned char* data, size_t size) {
  if (size < 2) return 0;
  const void* lf = memrchr(data, '\n', size - 1);
  const size_t from = lf == nullptr ? 0 : static_cast<size_t>(static_cast<const unsigned char*>(lf) - data);
  const void* cr = memrchr(data + from, '\r', size - 1 - from);
  const void* end = cr != nullptr ? cr : lf;
  if (end == nullptr) return 0;
  const size_t at = static_cast<size_t>(static_cast<const unsigned char*>(end) - data);
  return data[at] == '\r' && data[at + 1] == '\n' ? at + 2 : at + 1;
}

// The plain lines of a block into its own buffer.
void FormatBlock(Block& b) {
  b.lines = b.cuts = 0;
  b.out.text.clear();
  if (!b.failure.empty()) {
    b.stop = 0;
    return;
  }
  const unsigned char* const data = b.bytes.data();
  const void* eot = std::memchr(data, kEndOfText, b.cut);
  const unsigned char* const limit = eot != nullptr ? static_cast<const unsigned char*>(eot) : data + b.cut;
  // "1 2\n" becomes "1 2\r\n": the output is at most a quarter longer than the input.
  b.out.text.reserve(b.cut + b.cut / 4 + 64);
  PointLines lines(b.out);
  std::array<DataPoint, 4096> batch;
  const unsigned char* p = data;
  for (;;) {
    const size_t n = ReadPlainPairsAt(p, limit, data + b.size + kPadding, batch, b.cuts);
    for (size_t i = 0; i < n; ++i) lines.Point(batch[i].x, batch[i].y);
    b.lines += static_cast<int64_t>(n);
    if (n < batch.size()) break;
  }
  lines.Flush();
  b.stop = static_cast<size_t>(p - data);
}

// Blocks read by one thread, formatted by the workers, taken in order by the caller.
class Pipeline {
 public:
  Pipeline(PlacedBytes& text, unsigned workers, size_t blockBytes)
      : text_(text), blockBytes_(blockBytes), slots_(workers + 2) {
    reader_ = std::jthread([this] { ReadBlocks(); });
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { FormatBlocks(); });
  }
  ~Pipeline() { Stop(); }
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  // The next block in order once it is formatted; nullptr after the last.
  Block* Next() {
    std::unique_lock lock(mutex_);
    Slot& s = slots_[taken_ % slots_.size()];
    formatted_.wait(lock, [&] { return s.state == State::Formatted || (readAll_ && taken_ >= blocks_); });
    if (s.state != State::Formatted) return nullptr;
    return &s.block;
  }
  // Done with the block Next gave: its slot is read into again.
  void Release() {
    {
      std::lock_guard lock(mutex_);
      slots_[taken_ % slots_.size()].state = State::Free;
      ++taken_;
    }
    freed_.notify_one();
  }
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    queued_.notify_all();
    freed_.notify_all();
    reader_ = {};
    workers_.clear();
  }

 private:
  enum class State { Free, Read, Formatted };
  struct Slot {
    State state = State::Free;
    Block block;
  };

  void ReadBlocks() {
    std::vector<unsigned char> carry;
    int64_t offset = 0;  // where the next read starts
    for (int64_t n = 0;; ++n) {
      Slot& s = slots_[n % static_cast<int64_t>(slots_.size())];
      {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return stopping_ || s.state == State::Free; });
        if (stopping_) return;
      }
      Block& b = s.block;
      if (b.bytes.size() < carry.size() + blockBytes_ + kPadding) b.bytes.resize(carry.size() + blockBytes_ + kPadding);
      std::copy(carry.begin(), carry.end(), b.bytes.begin());
      b.failure.clear();
      const size_t got = text_.ReadAt(offset, std::span(b.bytes.data() + carry.size(), blockBytes_), b.failure);
      b.offset = offset - static_cast<int64_t>(carry.size());
      b.size = carry.size() + got;
      std::memset(b.bytes.data() + b.size, 0, kPadding);
      offset += static_cast<int64_t>(got);
      b.atEnd = got < blockBytes_ && b.failure.empty();
      b.cut = b.atEnd ? b.size : LastLineEnd(b.bytes.data(), b.size);
      // After a failure, or a line longer than a block, the lines are read one after the
      // other from the block's start.
      b.last = b.atEnd || !b.failure.empty() || b.cut == 0;
      carry.assign(b.bytes.begin() + static_cast<ptrdiff_t>(b.cut), b.bytes.begin() + static_cast<ptrdiff_t>(b.size));
      {
        std::lock_guard lock(mutex_);
        s.state = State::Read;
        queue_.push_back(&s);
        if (b.last) {
          readAll_ = true;
          blocks_ = n + 1;
        }
      }
      queued_.notify_one();
      if (b.last) formatted_.notify_one();
      if (b.last) return;
    }
  }

  void FormatBlocks() {
    for (;;) {
      Slot* s = nullptr;
      {
        std::unique_lock lock(mutex_);
        queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        s = queue_.front();
        queue_.pop_front();
      }
      FormatBlock(s->block);
      {
        std::lock_guard lock(mutex_);
        s->state = State::Formatted;
      }
      formatted_.notify_one();
    }
  }

  PlacedBytes& text_;
  size_t blockBytes_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  // Each waited on by one side: the caller for a formatted block, the workers for a read
  // one, the reader for a free slot.
  std::condition_variable formatted_, queued_, freed_;
  std::deque<Slot*> queue_;  // read, waiting for a worker
  bool stopping_ = false, readAll_ = false;
  int64_t blocks_ = 0;  // how many blocks there are, once readAll_
  int64_t taken_ = 0;   // blocks the caller is done with
  std::jthread reader_;
  std::vector<std::jthread> workers_;
};

// The rest of a text from an offset on, in pieces, for the line-by-line reader.
class RestOfText : public ByteSource {
 public:
  RestOfText(PlacedBytes& text, int64_t from) : text_(text), offset_(from) {}
  // A read that fails after some bytes gives those first; the failure counts only once the
  // reader asks for more, since a 1Ah among them may have ended the text.
  std::span<const unsigned char> Next() override {
    if (!pending_.empty()) {
      failure_ = std::move(pending_);
      pending_.clear();
    }
    if (!failure_.empty()) return {};
    std::string failure;
    const size_t n = text_.ReadAt(offset_, buffer_, failure);
    offset_ += static_cast<int64_t>(n);
    (n == 0 ? failure_ : pending_) = std::move(failure);
    return std::span(buffer_.data(), n);
  }
  bool Rewind() override { return false; }
  std::string Failure() const override { return failure_; }

 private:
  PlacedBytes& text_;
  int64_t offset_;
  std::string failure_, pending_;
  std::vector<unsigned char> buffer_ = std::vector<unsigned char>(size_t{1} << 18);
};

// Tells the caller's sink how far the line-by-line reader has come.
class RestProgress : public ConversionSink {
 public:
  RestProgress(ConversionSink& sink, const ImportReader& in, int64_t from) : sink_(sink), in_(in), from_(from) {}
  void Progress() override { sink_.ReadTo(from_ + in_.BytesRead()); }

 private:
  ConversionSink& sink_;
  const ImportReader& in_;
  int64_t from_;
};

// The text from offset from on, read line by line; o holds what came before.
void ConvertRest(PlacedBytes& text, int64_t from, char separator, PointLines& out, ConversionSink& sink,
                 ConversionOutcome& o) {
  RestOfText rest(text, from);
  ImportReader in;
  in.Open(rest);
  RestProgress progress(sink, in, from);
  const ConversionOutcome r = ConvertDataLines(in, ImportFormat::Blank, separator, 0, out, progress);
  // A bad line ends the conversion with nothing written, and no count of cut numbers.
  if (r.badLine > 0) o.badLine = o.points + r.badLine;
  o.saturated = r.badLine > 0 ? r.saturated : o.saturated + r.saturated;
  o.points += r.points;
  o.readError = r.readError;
}

}  // namespace

ConversionOutcome ConvertPlainBlocks(PlacedBytes& text, char separator, PointLines& out, ConversionSink& sink,
                                     unsigned threads, size_t blockBytes) {
  ConversionOutcome o;
  // Every block more in flight is memory that must first be touched; past a dozen workers
  // the writing on this thread is the slower step anyway.
  Pipeline pipeline(text, std::clamp(threads, 1u, kMostWorkers), std::max<size_t>(blockBytes, 1));
  while (Block* b = pipeline.Next()) {
    out.Write(b->out.text);
    o.points += b->lines;
    o.saturated += b->cuts;
    if (!b->Whole()) {
      const int64_t from = b->offset + static_cast<int64_t>(b->stop);
      pipeline.Stop();
      ConvertRest(text, from, separator, out, sink, o);
      return o;
    }
    sink.ReadTo(b->offset + static_cast<int64_t>(b->cut));
    pipeline.Release();
  }
  out.Flush();
  return o;
}
