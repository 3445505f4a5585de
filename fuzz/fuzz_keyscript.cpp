// The key script notation on any text: a script either reads or gives a reason, never both
// and never neither, and a script with no brace at all is its own bytes, one key each.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto steps = ParseKeyScript(script, error);
  if (steps.has_value() == !error.empty()) std::abort();
  if (steps)
    for (const ScriptStep& step : *steps)
      if (step.isWait && step.waitMs < 0) std::abort();

  // The same bytes with every brace taken out: literal keys only.
  std::string plain;
  for (const char c : script)
    if (c != '{' && c != '}') plain += c;
  std::string plainError;
  const auto literal = ParseKeyScript(plain, plainError);
  if (!literal || !plainError.empty() || literal->size() != plain.size()) std::abort();
  for (size_t i = 0; i < plain.size(); ++i) {
    const ScriptStep& step = (*literal)[i];
    if (step.isWait || step.key != static_cast<uint8_t>(plain[i])) std::abort();
  }
  return 0;
}
