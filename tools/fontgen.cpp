// fontgen: turns a Hershey font file (.jhf) into the C++ table of platform/hershey_font.h.
//   fontgen INPUT.jhf OUTPUT.cpp
// A .jhf record is a 5-column glyph number, a 3-column count of coordinate pairs, then the
// pairs as letters, each coordinate being its letter minus 'R'. The first pair is the
// glyph's left and right extent; " R" lifts the pen. Long records may go on over several
// lines. The glyphs are taken in file order as ASCII 32, 33, ...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kGlyphCount = 96;

struct Glyph {
  int left = 0, right = 0;
  std::vector<std::pair<int, int>> points;  // pen-up as (-128, -128)
};

bool Fail(const std::string& why) {
  std::cerr << "fontgen: " << why << "\n";
  return false;
}

bool ReadGlyphs(std::istream& in, std::vector<Glyph>& glyphs) {
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    if (line.size() < 8) return Fail("short record: " + line);
    int pairs = 0;
    try {
      pairs = std::stoi(line.substr(5, 3));
    } catch (const std::exception&) {
      return Fail("bad pair count: " + line);
    }
    if (pairs < 1) return Fail("no extent pair: " + line);
    std::string data = line.substr(8);
    const size_t want = static_cast<size_t>(pairs) * 2;
    while (data.size() < want && std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      data += line;
    }
    if (data.size() != want) return Fail("record length does not match its count: " + data);
    Glyph g;
    g.left = data[0] - 'R';
    g.right = data[1] - 'R';
    for (size_t i = 2; i < want; i += 2) {
      if (data[i] == ' ' && data[i + 1] == 'R') {
        g.points.emplace_back(-128, -128);
        continue;
      }
      const int x = data[i] - 'R', y = data[i + 1] - 'R';
      if (x < -100 || x > 100 || y < -100 || y > 100) return Fail("coordinate out of range: " + data);
      g.points.emplace_back(x, y);
    }
    glyphs.push_back(std::move(g));
  }
  if (glyphs.size() != kGlyphCount)
    return Fail("expected " + std::to_string(kGlyphCount) + " glyphs, found " +
                std::to_string(glyphs.size()));
  return true;
}

std::string Table(const std::vector<Glyph>& glyphs, const std::string& source) {
  std::ostringstream out;
  out << "// Made by fontgen from " << source << "; not to be edited by hand.\n"
      << "#include \"platform/hershey_font.h\"\n\nnamespace hershey {\nnamespace {\n\n";
  size_t total = 0;
  for (const Glyph& g : glyphs) total += g.points.size();
  out << "constexpr std::array<Point, " << total << "> kPointData = {{\n";
  for (size_t c = 0; c < glyphs.size(); ++c) {
    out << "    // " << c + 32 << "\n";
    if (glyphs[c].points.empty()) continue;
    out << "   ";
    for (const auto& [x, y] : glyphs[c].points) out << " {" << x << ", " << y << "},";
    out << "\n";
  }
  out << "}};\n\n}  // namespace\n\nconst std::array<Glyph, kGlyphCount> kGlyphs = {{\n";
  size_t first = 0;
  for (const Glyph& g : glyphs) {
    out << "    {" << g.left << ", " << g.right << ", " << first << ", " << g.points.size() << "},\n";
    first += g.points.size();
  }
  out << "}};\n\nconst std::span<const Point> kPoints{kPointData};\n\n}  // namespace hershey\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fontgen INPUT.jhf OUTPUT.cpp\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "fontgen: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<Glyph> glyphs;
  if (!ReadGlyphs(in, glyphs)) return 1;
  const std::string text = Table(glyphs, argv[1]);
  // Written beside the target and renamed, so a failed run never leaves half a table.
  const std::string temp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary);
    out << text;
    if (!out.flush()) {
      std::cerr << "fontgen: cannot write " << temp << "\n";
      return 1;
    }
  }
  if (std::rename(temp.c_str(), argv[2]) != 0) {
    std::cerr << "fontgen: cannot rename " << temp << " to " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
