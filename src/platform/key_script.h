#pragma once
// The notation of scripted keys: literal characters; {Enter} {Esc} {Bksp} {Tab} {Up} {Down}
// {Left} {Right} {Home} {End} {PgUp} {PgDn}; {Wait N} for N seconds without a key; {{ for "{".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ScriptStep {
  bool isWait = false;
  uint8_t key = 0;     // when !isWait
  int64_t waitMs = 0;  // when isWait
};

// nullopt and a message in error when the script does not read.
[[nodiscard]] std::optional<std::vector<ScriptStep>> ParseKeyScript(std::string_view script, std::string& error);
