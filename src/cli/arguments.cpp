#include "cli/arguments.h"

#include <charconv>
#include <cstdio>

#include "cli/escape.h"
#include "common/numbers.h"
#include "model/function.h"

std::optional<int> ParseArguments(CLI::App& app, int argc, char** argv, std::string_view usage) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return ExitSuccess;
  } catch (const CLI::ParseError& e) {
    return UsageError(app, e.what(), usage);
  }
  return std::nullopt;
}

int UsageError(const CLI::App& app, std::string_view message, std::string_view usage) {
  const std::string text = app.get_name() + ": " + EscapedText(message) + "\n" + std::string(usage) + "\n";
  std::fputs(text.c_str(), stderr);
  return ExitUsage;
}

CLI::Validator WholeNumberIn(int64_t lo, int64_t hi) {
  const std::string bounds = std::to_string(lo) + ".." + std::to_string(hi);
  return CLI::Validator(
      [lo, hi, bounds](std::string& text) -> std::string {
        int64_t v = 0;
        const char* end = text.data() + text.size();
        const auto r = std::from_chars(text.data(), end, v);
        if (r.ptr != end || text.empty()) return text + " is not a whole number " + bounds;
        if (r.ec != std::errc() || v < lo || v > hi) return text + " is out of " + bounds;
        return {};
      },
      bounds);
}

void AddFormatOption(CLI::App& app, std::string& format) {
  app.add_option("--format", format,
                 "tsv (tab-separated), table (aligned) or json; by default table on a terminal, tsv elsewhere")
      ->check(CLI::IsMember({"tsv", "table", "json"}));
}

CLI::Option* AddRangeOption(CLI::App& app, std::array<int, 2>& range) {
  return app.add_option("--range", range, "The points whose channels lie in FIRST..LAST (default: all)")
      ->type_name("FIRST LAST")
      ->check(CLI::Range(-32768, 32767));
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
  m.FunctionSelection = std::string(sel);
  m.FunctionSelection.resize(SelectionSize, ' ');
  m.SelectionLength = static_cast<int16_t>(sel.size());
  return {};
}

std::string ApplyParameters(ModelState& m, std::string_view list) {
  int k = 0;
  size_t start = 0;
  for (;;) {
    const size_t comma = list.find(',', start);
    const std::string_view item = list.substr(start, comma == std::string_view::npos ? comma : comma - start);
    if (++k > ParameterSlots) return "--params: at most " + FormatInt(ParameterSlots) + " parameters";
    if (!item.empty()) {
      const auto v = ParseReal(item);
      if (!v) return "--params: " + std::string(item) + " is not a number";
      m.ParameterTable[static_cast<size_t>(k)] = *v;
    }
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
}

std::string ApplyModelFlags(ModelState& m, const std::string& selection, const std::string& parameters) {
  if (!selection.empty())
    if (std::string e = ApplySelection(m, selection); !e.empty()) return e;
  return parameters.empty() ? std::string() : ApplyParameters(m, parameters);
}

int ParametersInUse(Program& p) {
  EvaluateFunction(p, 0.0);
  return p.Model.ParameterCount;
}
