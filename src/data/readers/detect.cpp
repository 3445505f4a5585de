/*
 * Names a detector file by its content: the signature tests run in a fixed order and the first
 * match wins, so an early test can claim a file before a later one sees it. SPE, CHN and N42 are
 * judged here from the text or the leading bytes, while CNF and MCA go to xylib through
 * XylibAccepts. HeadedText has a name here but is never detected.
 */
#include "data/readers/detect.h"

#include <algorithm>

#include "data/readers/little_endian.h"
#include "data/readers/xylib_bridge.h"

namespace {

// The SPE keywords are looked for in this many lines at the start, no further.
constexpr int kSpeLines = 16;
// Bounds the search when lines are long: a keyword past byte 4096 is missed even on an early line.
constexpr size_t kSpeBytes = 4096;

// Dropping the carriage return lets keywords in CRLF files match; a blank line gives an empty
// view.
std::string_view Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::string_view WithoutBom(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

// A Lotus worksheet's BOF record (type 0, length 2, version 04xx): such a file is never a
// detector spectrum, whatever else its bytes happen to look like.
bool IsWorksheet(std::span<const std::byte> b) {
  // The size test comes first because byte 5 is read; 00 00 02 00 followed by any byte and 04
  // matches.
  return b.size() >= 6 && ReadU16(b, 0) == 0 && ReadU16(b, 2) == 2 && std::to_integer<unsigned>(b[5]) == 0x04;
}

// Past the XML declaration, processing instructions, comments and blanks before the root.
std::string_view SkipProlog(std::string_view text) {
  for (;;) {
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return {};
    text.remove_prefix(start);
    std::string_view end_mark;
    if (text.starts_with("<?"))
      end_mark = "?>";
    else if (text.starts_with("<!--"))
      end_mark = "-->";
    else
      return text;
    const auto end = text.find(end_mark);
    // An unclosed declaration or comment leaves no root, so LooksLikeN42 answers false.
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + end_mark.size());
  }
}

}  // namespace

bool LooksLikeSpe(std::span<const std::byte> bytes) {
  std::string_view text = WithoutBom(AsText(bytes.first(std::min(bytes.size(), kSpeBytes))));
  for (int line = 0; line < kSpeLines && !text.empty(); ++line) {
    const auto end = text.find('\n');
    const std::string_view keyword = Trimmed(text.substr(0, end));
    if (keyword == "$SPEC_ID:" || keyword == "$DATA:") return true;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return false;
}

bool LooksLikeChn(std::span<const std::byte> bytes) { return bytes.size() >= 2 && ReadI16(bytes, 0) == -1; }

bool LooksLikeCnf(std::span<const std::byte> bytes) {
  return !IsWorksheet(bytes) && XylibAccepts("canberra_cnf", bytes);
}

bool LooksLikeMca(std::span<const std::byte> bytes) {
  return !IsWorksheet(bytes) && XylibAccepts("canberra_mca", bytes);
}

bool LooksLikeN42(std::span<const std::byte> bytes) {
  const std::string_view root = SkipProlog(WithoutBom(AsText(bytes)));
  if (!root.starts_with("<")) return false;
  // The root's name, with or without a namespace prefix.
  const auto name_end = root.find_first_of(" \t\r\n/>", 1);
  // The name starts at index 1, so its length is name_end - 1: for n42:RadInstrumentData name_end
  // is 22, the length 21, and 17 characters remain past the colon.
  std::string_view name = root.substr(1, name_end == std::string_view::npos ? std::string_view::npos : name_end - 1);
  if (const auto colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
  // A name that runs to the end of the bytes has no delimiter after it and is refused.
  return name == "RadInstrumentData" && name_end != std::string_view::npos;
}

DetectorFormat DetectDetectorFormat(std::span<const std::byte> bytes) {
  // SPE and CHN files are settled before xylib is called.
  if (LooksLikeSpe(bytes)) return DetectorFormat::Spe;
  if (LooksLikeChn(bytes)) return DetectorFormat::Chn;
  if (LooksLikeCnf(bytes)) return DetectorFormat::Cnf;
  if (LooksLikeMca(bytes)) return DetectorFormat::Mca;
  if (LooksLikeN42(bytes)) return DetectorFormat::N42;
  return DetectorFormat::None;
}

std::string_view DetectorFormatName(DetectorFormat format) {
  switch (format) {
    case DetectorFormat::Spe: return "IAEA SPE";
    case DetectorFormat::Chn: return "Ortec CHN";
    case DetectorFormat::Cnf: return "Canberra CNF";
    case DetectorFormat::Mca: return "Canberra MCA";
    case DetectorFormat::N42: return "N42 XML";
    case DetectorFormat::HeadedText: return "headed text";
    case DetectorFormat::None: break;
  }
  return "";
}
