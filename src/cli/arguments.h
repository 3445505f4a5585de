#pragma once
// What the batch commands share on their command lines: the parse with its exit codes and
// usage line, the table format, and the model flags (--function, --params, --fix), each
// checked before anything runs.
#include <CLI/CLI.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program.h"

constexpr int ExitSuccess = 0;
constexpr int ExitFileFailed = 1;  // a file could not be read, converted or written
constexpr int ExitUsage = 2;

// Parses the command's arguments (argv[0] is the command's name). nullopt: go on; else the
// exit code to end with: 0 after --help (the help on stdout), ExitUsage after a bad
// command line (the reason, which names the option and the problem, and the usage line on
// stderr).
std::optional<int> ParseArguments(CLI::App& app, int argc, char** argv, std::string_view usage);
// Writes "veldmark: message" and the usage line on stderr; returns ExitUsage.
int UsageError(const CLI::App& app, std::string_view message, std::string_view usage);
// The parser's reason for a bad command line in the words of this program: "unknown option
// --bogus", "--range needs two channels, FIRST LAST", "--events: 0 is not in 1..60000".
std::string UsageReason(const CLI::App& app, const CLI::ParseError& e);

// A whole number in lo..hi, checked on the text as given, so a number too big for any type is
// told as typed ("--seed: 1e400 is not a whole number (0..9007199254740991)").
CLI::Validator WholeNumberIn(int64_t lo, int64_t hi);
// One of the names ("xml is not one of tsv, table, json").
CLI::Validator OneOf(std::vector<std::string> names);

// --format tsv|table|json, and --no-header and --quiet (RunOutputFlags).
void AddFormatOption(CLI::App& app, std::string& format);
// --range FIRST LAST, two channels.
CLI::Option* AddRangeOption(CLI::App& app, std::array<int, 2>& range);

// --function SEL and --params A,B,...
void AddModelOptions(CLI::App& app, std::string& selection, std::string& parameters);

// The selection as MOLVIRA.CFG stores it ("6+2", "U02") into the model; the reason when it
// is not one: a composite of one to five codes 2..7 joined by + - * /, or U and two digits.
std::string ApplySelection(ModelState& m, std::string_view selection);
// "A,B,..." into parameters 1, 2, ...: reals, at most 20; an empty item keeps the parameter.
std::string ApplyParameters(ModelState& m, std::string_view list);
// --function and --params, each when given; the first reason found, empty when both apply.
std::string ApplyModelFlags(ModelState& m, const std::string& selection, const std::string& parameters);
