/*
 * Reads a spectrum from a file or standard input by trying the formats in a fixed order: the
 * program's own header, then an analyser's signature, then plain numbers after a header. A reader
 * that recognises its format settles the result, even when it fails; only an unrecognised one
 * passes the input on. Both routes end in the same BatchSpectrum with real-valued channels and
 * counts, and a failure comes back as a text.
 */
#include "cli/batch_input.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <span>
#include <utility>

#include "commands/detector_input.h"
#include "common/bytes.h"
#include "common/numbers.h"
#include "common/text_scanner.h"
#include "data/readers/detect.h"
#include "data/readers/headed_text_reader.h"
#include "data/readers/read_detector.h"
#include "data/vlm_text.h"
#include "platform/dosfs.h"
#include "platform/text_reader.h"

namespace {

std::string NotReadable(const std::string& path, int error) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // The file's state is looked up only after a failure, to word it better: a missing file or a
  // folder is named as such before the error code is used.
  if (!std::filesystem::exists(status)) return "no such file";
  if (std::filesystem::is_directory(status)) return "is a folder";
  return "cannot be read: " + dosfs::Reason(error != 0 ? error : EIO);
}

// The own format: nullopt when the file has no MOLVIRA header, else the reason it failed
// (empty when it did not).
std::optional<std::string> ReadOwnFormat(const std::string& path, BatchSpectrum& out) {
  TextReader in;
  if (const int error = in.OpenFile(path); error != 0) return NotReadable(path, error);
  std::vector<int16_t> x, y;
  const SpectrumReadResult r = ParseAllSpectrumPoints(in, x, y);
  switch (r.status) {
    case SpectrumReadStatus::BadHeader: return std::nullopt;
    case SpectrumReadStatus::BadNumber: return "bad number in line " + FormatInt(r.badLine);
    case SpectrumReadStatus::NotFound: return NotReadable(path, r.openError);
    case SpectrumReadStatus::Ok: break;
  }
  // Clears times and calibration left from an earlier reading, which this format does not fill in.
  // On the failure paths above, out stays untouched.
  out = BatchSpectrum{};
  out.format = "veldmark";
  out.x.assign(x.begin(), x.end());
  out.y.assign(y.begin(), y.end());
  return std::string();
}

}  // namespace

void TakeDetectorSpectrum(DetectorSpectrum&& from, BatchSpectrum& to) {
  to = BatchSpectrum{};
  to.format = std::move(from.format);
  // The channels are sized from the counts, so this must come before the counts are moved away.
  // They run on from the first channel: 3 counts from channel 1 give 1, 2, 3.
  to.x.resize(from.counts.size());
  for (size_t i = 0; i < to.x.size(); ++i) to.x[i] = static_cast<double>(from.first_channel) + static_cast<double>(i);
  to.y = std::move(from.counts);
  to.liveTime = from.live_time;
  to.realTime = from.real_time;
  to.calibration = from.calibration;
}

namespace {

// Standard input, read whole: the program's own format, an analyser's file by its signature,
// or a text of numbers after a header, as for a file.
std::string ReadStandardInput(BatchSpectrum& spectrum) {
  // The input is kept whole because it cannot be opened again as a file can; the later attempts
  // all read this same text from its start.
  const std::string text(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>{});
  if (std::cin.bad()) return "cannot be read";
  MemoryBytes bytes(text);
  TextScanner scanner(bytes);
  std::vector<int16_t> x, y;
  const SpectrumReadResult r = ParseAllSpectrumPoints(scanner, x, y);
  if (r.status == SpectrumReadStatus::BadNumber) return "bad number in line " + FormatInt(r.badLine);
  if (r.status == SpectrumReadStatus::Ok) {
    spectrum = BatchSpectrum{};
    spectrum.format = "veldmark";
    spectrum.x.assign(x.begin(), x.end());
    spectrum.y.assign(y.begin(), y.end());
    return {};
  }
  const std::span<const std::byte> raw(reinterpret_cast<const std::byte*>(text.data()), text.size());
  DetectorRead read = DetectDetectorFormat(raw) != DetectorFormat::None ? ReadDetectorFile(raw) : ReadHeadedText(text);
  if (!read.ok()) return "no spectrum of a known kind: " + read.error();
  TakeDetectorSpectrum(std::move(read.spectrum()), spectrum);
  return {};
}

std::string ReadAnyKind(const std::string& path, BatchSpectrum& spectrum) {
  if (path == "-") return ReadStandardInput(spectrum);
  // A value here is final, be it an empty text for success or a reason such as a bad number or a
  // missing file. Only a file without the own header goes on to the detector readers.
  if (auto own = ReadOwnFormat(path, spectrum)) return *own;
  if (auto detector = ReadDetectorInput(path)) {
    if (!detector->ok()) return detector->error();
    TakeDetectorSpectrum(std::move(detector->spectrum()), spectrum);
    return {};
  }
  const FileStart text = ReadFileStart(path, MaxDetectorFileBytes);
  if (!text.error.empty()) return "cannot be read: " + text.error;
  // A text cut at the limit is refused rather than read in part, which would give a spectrum short
  // of its last channels.
  if (!text.whole) return "not a spectrum of a known kind (and larger than 64 MiB)";
  DetectorRead read = ReadHeadedText(AsText(text.bytes));
  if (!read.ok()) return "no spectrum of a known kind: " + read.error();
  TakeDetectorSpectrum(std::move(read.spectrum()), spectrum);
  return {};
}

}  // namespace

std::string ReadBatchSpectrum(const std::string& path, BatchSpectrum& spectrum) {
  std::string reason = ReadAnyKind(path, spectrum);
  // Set last because the readers replace the whole struct, path included; it is filled in after a
  // failure too.
  spectrum.path = path;
  return reason;
}
