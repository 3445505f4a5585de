/*
 * Translates the written key notation into the list of key and wait steps that a scripted run
 * plays back. ParseKeyScript walks the text once: characters outside braces become keys as they
 * are, and a braced name is either a wait or looked up in kNamed. The first mistake ends the parse
 * with a message, and the steps gathered so far are dropped.
 */
#include "platform/key_script.h"

#include <array>
#include <charconv>

#include "platform/keys.h"

namespace {

struct NamedKey {
  std::string_view name;
  uint8_t first, second;  // second != 0: an extended key, 0 then its scan code
};

constexpr std::array<NamedKey, 12> kNamed{{
    {"Enter", key::Enter, 0}, {"Esc", key::Esc, 0}, {"Bksp", key::Backspace, 0}, {"Tab", key::Tab, 0},
    {"Up", key::Extended, scan::Up}, {"Down", key::Extended, scan::Down},
    {"Left", key::Extended, scan::Left}, {"Right", key::Extended, scan::Right},
    {"Home", key::Extended, scan::Home}, {"End", key::Extended, scan::End},
    {"PgUp", key::Extended, scan::PgUp}, {"PgDn", key::Extended, scan::PgDn},
}};

void AddKey(std::vector<ScriptStep>& steps, uint8_t key) { steps.push_back({false, key, 0}); }

}  // namespace

std::optional<std::vector<ScriptStep>> ParseKeyScript(std::string_view script, std::string& error) {
  std::vector<ScriptStep> steps;
  for (size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (c != '{') {
      AddKey(steps, static_cast<uint8_t>(c));
      continue;
    }
    // Tested before the search for a closing brace, so {{Up} yields the four literal keys {, U, p
    // and }.
    if (i + 1 < script.size() && script[i + 1] == '{') {
      AddKey(steps, '{');
      ++i;
      continue;
    }
    const size_t close = script.find('}', i);
    if (close == std::string_view::npos) {
      error = "unclosed '{' at position " + std::to_string(i + 1);
      return std::nullopt;
    }
    const std::string_view name = script.substr(i + 1, close - i - 1);
    // Stands on the closing brace now; the loop's ++i steps past it.
    i = close;
    if (name.substr(0, 5) == "Wait ") {
      const std::string_view number = name.substr(5);
      double seconds = 0;
      const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
      // Written so that a "nan", which from_chars reads, fails it too: no NaN may reach the
      // conversion to milliseconds below.
      if (ec != std::errc() || end != number.data() + number.size() || !(seconds >= 0 && seconds <= 86400)) {
        error = "bad wait time in {" + std::string(name) + "}";
        return std::nullopt;
      }
      // Adding 0.5 before the cut rounds to the nearest millisecond: 0.0006 s becomes 1 ms, not 0.
      steps.push_back({true, 0, static_cast<int64_t>(seconds * 1000 + 0.5)});
      continue;
    }
    bool known = false;
    for (const NamedKey& k : kNamed) {
      // Names must match exactly, upper and lower case included.
      if (k.name != name) continue;
      AddKey(steps, k.first);
      // An extended key takes two steps, so {Up} becomes 0 and then 72, as a program reading keys
      // expects.
      if (k.first == 0) AddKey(steps, k.second);
      known = true;
      break;
    }
    if (!known) {
      error = "unknown key {" + std::string(name) + "}";
      return std::nullopt;
    }
  }
  return steps;
}
