#pragma once
// Letter case as the menus, the prompts and the parameter letters compare keys.
#include <cstdint>

// Upper case of a key: only a..z change.
constexpr uint8_t UpCase(uint8_t key) { return key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 32) : key; }
