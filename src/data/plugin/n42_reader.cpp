/*
 * Picks one gamma spectrum out of an XML document and copies its counts, times and energy
 * calibration into a DetectorSpectrum. ReadN42 first turns away input by size, document type,
 * syntax, root name and nesting, then lets GammaSpectrum choose the element that the remaining
 * helpers read from. Bad counts or a bad duration fail the whole read with a text that starts with
 * the format's name, while a calibration that cannot be used is simply left out. The string views
 * passed around point into the parsed document, so they hold only while it lives.
 */
#include "data/readers/n42_reader.h"

#include <pugixml.hpp>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/readers/detect.h"
#include "data/readers/iso_duration.h"
#include "data/readers/text_lines.h"

namespace {

constexpr std::string_view kXmlBlanks = " \t\r\n";

// An element's name without its namespace prefix.
std::string_view LocalName(const pugi::xml_node& node) {
  // Only the part after the first colon counts: "a:Spectrum" and "Spectrum" both give "Spectrum".
  std::string_view name = node.name();
  if (const auto colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
  return name;
}

// Looks at direct children only and gives the first match. Without one it gives a null node, whose
// children, attributes and text all read as empty, so callers can chain calls without testing.
pugi::xml_node Child(const pugi::xml_node& parent, std::string_view local) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && LocalName(c) == local) return c;
  return {};
}

std::string_view TrimXml(std::string_view s) {
  // Text of nothing but blanks must leave here, as there is no first or last character to measure
  // between. For " ab " the positions are 1 and 2, so the length is 2.
  const auto first = s.find_first_not_of(kXmlBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kXmlBlanks) - first + 1);
}

std::string_view Text(const pugi::xml_node& node) { return TrimXml(node.child_value()); }

// Walks every node without recursion, so that no nesting can exhaust the stack.
bool NestedDeeperThan(const pugi::xml_node& root, int limit) {
  // The root is level 1, and text is a node of its own: a root holding one element with text in it
  // reaches level 3, so it passes a limit of 3 and not one of 2.
  int depth = 1;
  pugi::xml_node n = root;
  for (;;) {
    if (depth > limit) return true;
    if (const pugi::xml_node child = n.first_child()) {
      n = child;
      ++depth;
      continue;
    }
    // Climbs to the nearest ancestor that still has a sibling to visit, giving back one level per
    // step. Stopping at root keeps the walk inside its subtree.
    while (n != root && !n.next_sibling()) {
      n = n.parent();
      --depth;
    }
    if (n == root) return false;
    n = n.next_sibling();
  }
}

// The detector of a spectrum is a gamma one, not one, or not said.
enum class Kind { Gamma, Other, Unknown };

// The first detector with this id decides. No reference, no such detector or an empty category all
// give Unknown, which keeps the spectrum as a second choice, whereas any category but "Gamma"
// rules it out.
Kind DetectorKind(const pugi::xml_node& root, std::string_view id) {
  if (id.empty()) return Kind::Unknown;
  for (pugi::xml_node d = root.first_child(); d; d = d.next_sibling())
    if (LocalName(d) == "RadDetectorInformation" && d.attribute("id").value() == id) {
      const std::string_view category = Text(Child(d, "RadDetectorCategoryCode"));
      return category == "Gamma" ? Kind::Gamma : category.empty() ? Kind::Unknown : Kind::Other;
    }
  return Kind::Unknown;
}

// The gamma spectrum: the first that says it is one, else the first not said to be another.
pugi::xml_node GammaSpectrum(const pugi::xml_node& root) {
  pugi::xml_node fallback;
  for (pugi::xml_node m = root.first_child(); m; m = m.next_sibling()) {
    if (LocalName(m) != "RadMeasurement") continue;
    for (pugi::xml_node s = m.first_child(); s; s = s.next_sibling()) {
      if (LocalName(s) != "Spectrum" || !Child(s, "ChannelData")) continue;
      const Kind kind = DetectorKind(root, s.attribute("radDetectorInformationReference").value());
      // A declared gamma spectrum wins even after a fallback was found: with Other, Unknown, Gamma
      // in file order the third is taken, and without the last one the second.
      if (kind == Kind::Gamma) return s;
      if (kind == Kind::Unknown && !fallback) fallback = s;
    }
  }
  return fallback;
}

// before "text" after, built by appending (g++'s -O3 string analysis misreads a literal put in
// front of a temporary string).
std::string Quoted(std::string_view before, std::string_view text, std::string_view after) {
  std::string out(before);
  out += '"';
  out += text;
  out += '"';
  out += after;
  return out;
}

// The return value is the problem, nothing when all went well. After a problem counts may hold the
// channels read so far, so the caller must drop it.
std::optional<std::string> ReadChannelData(const pugi::xml_node& data, std::vector<double>& counts) {
  const std::string_view code = TrimXml(data.attribute("compressionCode").value());
  const bool counted_zeroes = code == "CountedZeroes";
  if (!counted_zeroes && !code.empty() && code != "None") return Quoted("unknown compressionCode ", code.substr(0, 30), "");
  const std::string_view text = data.child_value();
  size_t pos = 0;
  for (std::string_view f = NextField(text, pos, kXmlBlanks); !f.empty(); f = NextField(text, pos, kXmlBlanks)) {
    const auto v = ParseNumber(f);
    if (!v) return Quoted("", f.substr(0, 20), " in ChannelData is not a count");
    double run = 1;
    // A zero is followed by its run length, taken from the same position so that the loop does not
    // see it as a count: "5 0 3 7" becomes 5, 0, 0, 0, 7.
    if (counted_zeroes && *v == 0) {
      const std::string_view n = NextField(text, pos, kXmlBlanks);
      const auto zeros = ParseNumber(n);
      if (!zeros || *zeros < 1 || *zeros != std::floor(*zeros)) return "a 0 in counted-zero ChannelData must be followed by how many";
      run = *zeros;
    }
    // Tested before the insert, so a huge run neither allocates memory nor overflows the cast to
    // size_t. It also keeps counts within the limit, so the subtraction cannot wrap on the next
    // turn.
    if (run > static_cast<double>(MaxDetectorChannels - counts.size()))
      return "more than " + std::to_string(MaxDetectorChannels) + " channels";
    counts.insert(counts.end(), static_cast<size_t>(run), *v);
  }
  return std::nullopt;
}

// A duration element's seconds: nothing when it is absent, an error text when it is bad.
std::optional<std::string> ReadDuration(const pugi::xml_node& element, std::optional<double>& seconds) {
  if (!element) return std::nullopt;
  seconds = ParseIsoDuration(Text(element));
  if (!seconds) return std::string(LocalName(element)) + " \"" + std::string(Text(element).substr(0, 30)) + "\" is not a duration";
  return std::nullopt;
}

std::optional<EnergyCalibration> Calibration(const pugi::xml_node& root, const pugi::xml_node& spectrum) {
  const std::string_view ref = spectrum.attribute("energyCalibrationReference").value();
  pugi::xml_node chosen;
  int calibrations = 0;
  for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
    if (LocalName(c) != "EnergyCalibration") continue;
    ++calibrations;
    // The loop runs on after a match because the total is needed below. With a reference, the last
    // calibration bearing that id is the one kept.
    if (ref.empty() ? calibrations == 1 : c.attribute("id").value() == ref) chosen = c;
  }
  // Without a reference only a file's one calibration is the spectrum's for sure.
  if (!chosen || (ref.empty() && calibrations != 1)) return std::nullopt;
  const std::string_view text = Child(chosen, "CoefficientValues").child_value();
  std::array<double, 3> c{};
  size_t pos = 0, n = 0;
  for (std::string_view f = NextField(text, pos, kXmlBlanks); !f.empty() && n < c.size(); f = NextField(text, pos, kXmlBlanks)) {
    const auto v = ParseNumber(f);
    if (!v) return std::nullopt;
    c[n++] = *v;
  }
  // Two coefficients are enough, the third then staying 0: "1 3" gives 1, 3, 0. Fields after the
  // third are not looked at.
  if (n < 2) return std::nullopt;
  return UsableCalibration({c[0], c[1], c[2]});
}

}  // namespace

DetectorRead ReadN42(std::span<const std::byte> bytes) {
  const std::string prefix = std::string(DetectorFormatName(DetectorFormat::N42)) + ": ";
  if (bytes.size() > MaxN42Bytes)
    return DetectorRead::Failure(prefix + "larger than " + std::to_string(MaxN42Bytes >> 20) + " MiB");
  const std::string_view text = AsText(bytes);
  if (text.find("<!DOCTYPE") != std::string_view::npos || text.find("<!ENTITY") != std::string_view::npos)
    return DetectorRead::Failure(prefix + "a document type declaration is not allowed");

  pugi::xml_document doc;
  // The parser works on its own copy of the bytes, so the input stays unchanged and the nodes
  // belong to doc.
  const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
  if (!parsed)
    return DetectorRead::Failure(prefix + "not well-formed XML (" + parsed.description() + " at byte " +
                                 std::to_string(parsed.offset) + ")");
  const pugi::xml_node root = doc.document_element();
  if (LocalName(root) != "RadInstrumentData") return DetectorRead::Failure(prefix + "the root element is not RadInstrumentData");
  if (NestedDeeperThan(root, MaxN42Depth))
    return DetectorRead::Failure(prefix + "elements nested deeper than " + std::to_string(MaxN42Depth));

  const pugi::xml_node spectrum = GammaSpectrum(root);
  if (!spectrum) return DetectorRead::Failure(prefix + "no gamma spectrum with ChannelData");
  DetectorSpectrum s;
  s.format = DetectorFormatName(DetectorFormat::N42);
  if (auto problem = ReadChannelData(Child(spectrum, "ChannelData"), s.counts)) return DetectorRead::Failure(prefix + *problem);
  if (auto problem = CountsProblem(s.counts, 0)) return DetectorRead::Failure(prefix + *problem);
  if (auto problem = ReadDuration(Child(spectrum, "LiveTimeDuration"), s.live_time)) return DetectorRead::Failure(prefix + *problem);
  // The real time is looked up in the measurement around the spectrum, the live time in the
  // spectrum itself.
  if (auto problem = ReadDuration(Child(spectrum.parent(), "RealTimeDuration"), s.real_time))
    return DetectorRead::Failure(prefix + *problem);
  s.calibration = Calibration(root, spectrum);
  return s;
}
