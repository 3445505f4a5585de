#pragma once
// What a run leaves behind for whoever scripted it: the text screen, the tones, the
// graphics screen and the texts drawn on it.
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/framebuffer.h"

// 25 lines of exactly 80 characters (UTF-8 glyphs); with attrs, 25 more lines of 160 hex
// digits, two per cell, background then foreground.
std::string TextDump(const TextScreen& screen, bool attrs);
// One "FREQ MS" line per tone.
std::string ToneDump(const std::vector<ToneRecord>& tones);
// One "X Y text" line per text drawn.
std::string GraphicsTextDump(const Framebuffer& fb);
// Empty string on success, else the reason.
[[nodiscard]] std::string WritePng(const std::string& path, const Framebuffer& fb);
// The text screen as the window shows it, 8 x 16 pixels a cell (640 x 400), without the
// cursor, which blinks and so belongs to no one moment. Empty string on success, else the reason.
[[nodiscard]] std::string WriteTextPng(const std::string& path, const TextScreen& screen);
// Writes text to path; empty string on success, else the reason.
[[nodiscard]] std::string WriteDumpFile(const std::string& path, const std::string& text);
