/*
 * Turns the words of a batch command line into checked settings and reports a bad one on stderr.
 * The Add functions bind options to variables of the caller, which must live until ParseArguments
 * has run; the validators refuse bad text during that parse. A parser error goes through
 * UsageReason, which rewrites it, to UsageError, which prints it and gives the exit code. The
 * Apply functions follow the parse: they put the option texts into the model and return a reason,
 * empty on success.
 */
#include "cli/arguments.h"

#include <charconv>
#include <cstdio>

#include "cli/escape.h"
#include "cli/help_text.h"
#include "cli/output_flags.h"
#include "common/numbers.h"
#include "model/selection.h"

std::optional<int> ParseArguments(CLI::App& app, int argc, char** argv, std::string_view usage) {
  // CallForHelp derives from ParseError, so its handler has to come first; the other way round
  // --help would end as a usage error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(WrapHelp(app.help(), HelpWidth()).c_str(), stdout);
    return ExitSuccess;
  } catch (const CLI::ParseError& e) {
    return UsageError(app, UsageReason(app, e), usage);
  }
  return std::nullopt;
}

int UsageError(const CLI::App&, std::string_view message, std::string_view usage) {
  const std::string text = "veldmark: " + EscapedText(message) + "\n" + std::string(usage) + "\n";
  std::fputs(text.c_str(), stderr);
  return ExitUsage;
}

namespace {

// What the options of several values need, in words.
std::string Needs(const CLI::Option& o) {
  const std::string name = o.get_name();
  if (name == "--range") return "two channels, FIRST LAST";
  if (name == "--bins") return "three numbers, FIRST END DIM";
  const int n = o.get_items_expected_min();
  return n > 1 ? std::to_string(n) + " values" : "a value";
}

// The option a message of the parser starts with ("--range: ..."), if any.
const CLI::Option* OptionOf(const CLI::App& app, std::string_view message) {
  if (message.substr(0, 2) != "--") return nullptr;
  const std::string name(message.substr(0, message.find_first_of(": ")));
  return app.get_option_no_throw(name);
}

std::string Remainder(std::string_view message, std::string_view after) {
  const size_t at = message.find(after);
  return std::string(at == std::string_view::npos ? message : message.substr(at + after.size()));
}

}  // namespace

std::string UsageReason(const CLI::App& app, const CLI::ParseError& e) {
  const std::string_view message = e.what();
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
    // The parser lists the leftovers after "expected: " and only the first is named. A lone "-" is
    // told as an argument, not an option, hence the size test.
    std::string extra = Remainder(message, "expected: ");
    extra = extra.substr(0, extra.find(' '));
    return extra.rfind('-', 0) == 0 && extra.size() > 1 ? "unknown option " + extra
                                                       : "unexpected argument '" + extra + "'";
  }
  const CLI::Option* o = OptionOf(app, message);
  if (o == nullptr) return std::string(message);
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) return o->get_name() + " needs " + Needs(*o);
  // With several values the expected shape is told before the cause: "--range needs two channels,
  // FIRST LAST: 40000 is not in -32768..32767".
  if (dynamic_cast<const CLI::ValidationError*>(&e) != nullptr && o->get_items_expected_min() > 1)
    return o->get_name() + " needs " + Needs(*o) + ": " + Remainder(message, ": ");
  return std::string(message);
}

CLI::Validator WholeNumberIn(int64_t lo, int64_t hi) {
  const std::string bounds = std::to_string(lo) + ".." + std::to_string(hi);
  return CLI::Validator(
      [lo, hi, bounds](std::string& text) -> std::string {
        int64_t v = 0;
        const char* end = text.data() + text.size();
        const auto r = std::from_chars(text.data(), end, v);
        // from_chars passes over all the digits even when the number overflows, so
        // 99999999999999999999 reaches the end and is told as out of bounds, while 1e400 stops at
        // the e. Empty text also leaves ptr at the end, so it needs its own test.
        if (r.ptr != end || text.empty()) return text + " is not a whole number (" + bounds + ")";
        if (r.ec != std::errc() || v < lo || v > hi) return text + " is not in " + bounds;
        return {};
      },
      bounds);
}

CLI::Validator OneOf(std::vector<std::string> names) {
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
  return CLI::Validator(
      [names, list](std::string& text) -> std::string {
        for (const std::string& n : names)
          if (text == n) return {};
        return text + " is not one of " + list;
      },
      list);
}

void AddFormatOption(CLI::App& app, std::string& format) {
  app.add_option("--format", format,
                 "tsv (tab-separated), table (aligned) or json; by default table on a terminal, tsv elsewhere")
      ->check(OneOf({"tsv", "table", "json"}))
      ->type_name("FORMAT");
  app.add_flag("--no-header", RunOutputFlags().noHeader, "No row of column names (tsv and table)");
  app.add_flag("--quiet,-q", RunOutputFlags().quiet, "No progress bar, and no notes on stderr but failures");
}

// Each value is checked alone; FIRST is not compared with LAST here. An absent option leaves range
// unchanged, and the returned option lets the caller ask whether it was given.
CLI::Option* AddRangeOption(CLI::App& app, std::array<int, 2>& range) {
  return app.add_option("--range", range, "The points whose channels lie in FIRST..LAST (default: all)")
      ->type_name("FIRST LAST")
      ->check(WholeNumberIn(-32768, 32767));
}

void AddModelOptions(CLI::App& app, std::string& selection, std::string& parameters) {
  app.add_option("--function", selection, "The function as MOLVIRA.CFG stores it: 6+2, 3*5, U02, ...");
  app.add_option("--params", parameters, "Parameters A,B,... (an empty item keeps one)");
}

std::string ApplySelection(ModelState& m, std::string_view sel) {
  bool ok = false;
  if (!sel.empty() && sel[0] == 'U') {
    ok = sel.size() == 3 && sel[1] >= '0' && sel[1] <= '9' && sel[2] >= '0' && sel[2] <= '9';
  } else if (sel.size() % 2 == 1 && sel.size() <= 9) {
    // An odd length up to 9 leaves room for one to five codes with an operator between neighbours:
    // in 6+2, places 0 and 2 are codes and place 1 is an operator.
    ok = true;
    for (size_t i = 0; i < sel.size(); ++i) {
      const bool code = i % 2 == 0;
      const char c = sel[i];
      ok = ok && (code ? c >= '2' && c <= '7' : c == '+' || c == '-' || c == '*' || c == '/');
    }
  }
  if (!ok) {
    return "--function " + std::string(sel) +
           ": a selection is one to five codes 2..7 joined by + - * / (e.g. 6+2), or U and two digits (U02)";
  }
  SetSelection(m, sel);
  return {};
}

std::string ApplyParameters(ModelState& m, std::string_view list) {
  int k = 0;
  size_t start = 0;
  for (;;) {
    const size_t comma = list.find(',', start);
    const std::string_view item = list.substr(start, comma == std::string_view::npos ? comma : comma - start);
    // k is raised before use, so the first item is parameter 1. Empty items take a place too:
    // ",,2.5" sets parameter 3 alone.
    if (++k > ParameterSlots) return "--params: at most " + FormatInt(ParameterSlots) + " parameters";
    if (!item.empty()) {
      const auto v = ParseReal(item);
      if (!v) return "--params: " + std::string(item) + " is not a number";
      // Items are stored as they are read: with "1,x" parameter 1 is already changed when the
      // reason for x comes back.
      m.ParameterTable[static_cast<size_t>(k)] = *v;
    }
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
}

// The selection goes in first; if it is refused, the call ends before any parameter is touched.
std::string ApplyModelFlags(ModelState& m, const std::string& selection, const std::string& parameters) {
  if (!selection.empty())
    if (std::string e = ApplySelection(m, selection); !e.empty()) return e;
  return parameters.empty() ? std::string() : ApplyParameters(m, parameters);
}
