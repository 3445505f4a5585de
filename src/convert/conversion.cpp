/*
 * Turns the numbers an ImportReader yields into point lines gathered in a PointLines buffer. Both
 * conversion loops stop at the first line that does not read, and both end through Finish, so
 * lines gathered before a bad one still reach the sink. The outcome counts points and cut values
 * as the loops go.
 */
#include "convert/conversion.h"

#include "common/numbers.h"

namespace {

// Saturate16, counting the values it cuts.
int16_t Saturate(int64_t v, int64_t& saturated) {
  const int16_t s = Saturate16(v);
  saturated += s != v;
  return s;
}

// Letters compared as the DOS file system compares them: a-z as A-Z, nothing else changed.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// The end of a reading: what is gathered goes out, and a read that failed is told.
void Finish(ImportReader& in, PointLines& out, ConversionOutcome& o) {
  out.Flush();
  // A bad line takes precedence: the read error is filled in only when no line was bad.
  if (o.badLine == 0) o.readError = in.ReadError();
}

}  // namespace

void PointLines::Write(std::string_view text) {
  // used_ never exceeds the buffer size, so the subtraction cannot wrap. Text larger than the
  // whole buffer goes straight to the sink, after the flush that keeps the order.
  if (text.size() > buffer_.size() - used_) {
    Flush();
    if (text.size() > buffer_.size()) {
      sink_.Write(text);
      return;
    }
  }
  text.copy(buffer_.data() + used_, text.size());
  used_ += text.size();
}

void PointLines::Flush() {
  if (used_ == 0) return;
  sink_.Write(std::string_view(buffer_.data(), used_));
  used_ = 0;
}

ConversionOutcome ConvertDataLines(ImportReader& in, ImportFormat format, char separator, int bin, PointLines& out,
                                   ConversionSink& sink) {
  ConversionOutcome o;
  std::array<DataPoint, 4096> batch;
  // The group's state lives outside the loop because a group may span two batches.
  int inGroup = 0;
  int16_t first = 0;
  int64_t total = 0;
  for (;;) {
    bool bad = false;
    const size_t n = ReadDataLines(format, in, separator, batch, bad);
    for (size_t i = 0; i < n; ++i) {
      const DataPoint& pt = batch[i];
      if (bin == 0) {
        out.Point(pt.x, pt.y);
        continue;
      }
      if (inGroup == 0) first = pt.x;
      total += pt.y;
      if (++inGroup == bin) {
        const int16_t x = GroupMiddle(first, pt.x);
        // The sum is cut once, when the group is full: 30000, 30000 and -40000 give 20000, with
        // nothing counted as cut.
        const int16_t y = Saturate(total, o.saturated);
        out.Point(x, y);
        ++o.points;
        sink.Group(x, y);
        total = 0;
        inGroup = 0;
      }
    }
    if (bin == 0) o.points += static_cast<int64_t>(n);
    if (bad) {
      o.badLine = in.Line();
      Finish(in, out, o);
      return o;
    }
    // A text that exactly fills its last batch takes one more round, which reads 0 lines.
    if (n < batch.size()) break;  // the end of the text
    sink.Progress();
  }
  o.saturated += in.Saturated();
  Finish(in, out, o);
  return o;
}

ConversionOutcome MakeDataLines(ImportReader& in, MakeMode mode, int16_t value, PointLines& out) {
  ConversionOutcome o;
  // 64 bits wide, so that X keeps counting past the 16-bit range: a step of 20000 writes 0, 20000,
  // then 32767, counted as cut.
  int64_t x = 0;
  while (!in.AtEnd()) {
    int16_t v = 0;
    if (in.ReadInteger(v) == ImportReader::Token::Bad) {
      o.badLine = in.Line();
      break;
    }
    in.SkipLine();
    if (mode == MakeMode::YData) {
      out.Point(v, value);
    } else {
      out.Point(Saturate(x, o.saturated), v);
      x += value;
    }
    ++o.points;
  }
  o.saturated += in.Saturated();
  Finish(in, out, o);
  return o;
}

std::string ConvertedName(std::string_view inputName, std::string_view extension,
                          std::string_view fixedName) {
  // The first point decides: "a.b.txt" splits into "a." and "b.txt".
  const size_t dot = inputName.find('.');
  const std::string_view base =
      dot == std::string_view::npos ? std::string_view() : inputName.substr(0, dot + 1);
  const std::string_view own =
      dot == std::string_view::npos ? inputName.substr(0, 3) : inputName.substr(dot + 1);
  // Equal lengths are required first, which keeps extension[i] in range below.
  bool same = own.size() == extension.size();
  for (size_t i = 0; same && i < own.size(); ++i)
    same = UpperAscii(own[i]) == UpperAscii(extension[i]);
  return same ? std::string(fixedName) : std::string(base) + std::string(extension);
}
