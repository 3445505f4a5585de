#include "convert/conversion.h"

#include "common/numbers.h"

namespace {

// The middle of a group's first and last X: first + Round((last - first) / 2), the half
// rounded away from zero, in whole numbers (it lies between the two, so it fits).
int16_t GroupMiddle(int16_t first, int16_t last) {
  const int d = last - first;
  return static_cast<int16_t>(first + (d + (d > 0) - (d < 0)) / 2);
}

}  // namespace

ConversionOutcome ConvertDataLines(ImportReader& in, ImportFormat format, char separator, int bin,
                                   dosfs::AtomicWriter& out, ConversionSink& sink) {
  ConversionOutcome o;
  std::array<DataPoint, 4096> batch;
  int inGroup = 0;
  int16_t first = 0;
  int64_t total = 0;
  for (;;) {
    bool bad = false;
    const size_t n = ReadDataLines(format, in, separator, batch, bad);
    for (size_t i = 0; i < n; ++i) {
      const DataPoint& pt = batch[i];
      if (bin == 0) {
        WritePoint(out, pt.x, pt.y);
        continue;
      }
      if (inGroup == 0) first = pt.x;
      total += pt.y;
      if (++inGroup == bin) {
        const int16_t x = GroupMiddle(first, pt.x);
        const int16_t y = Saturate16(total);
        o.saturated += y != total;
        WritePoint(out, x, y);
        ++o.points;
        sink.Group(x, y);
        total = 0;
        inGroup = 0;
      }
    }
    if (bin == 0) o.points += static_cast<int64_t>(n);
    if (bad) {
      o.badLine = in.Line();
      return o;
    }
    if (n < batch.size()) break;  // the end of the text
    sink.Progress();
  }
  o.saturated += in.Saturated();
  return o;
}

void FinishConversion(ImportReader& in, dosfs::AtomicWriter& out, ConversionOutcome& o) {
  if (o.badLine > 0) {
    out.Discard();
    return;
  }
  o.readError = in.ReadError();
  if (!o.readError.empty()) {
    out.Discard();
    return;
  }
  o.writeError = out.Commit();
}
