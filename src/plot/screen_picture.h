#pragma once
// The graphics screen as the user sees it, saved as a PNG: every pixel of the 640 x 480
// picture made a 2 x 2 block, with no smoothing, so each line stays one sharp colour.
#include <array>
#include <cstdint>
#include <span>

#include "plot/plot_bytes.h"

inline constexpr int kScreenPictureWidth = 640, kScreenPictureHeight = 480;
inline constexpr int kScreenPictureScale = 2;

// The 16 colours of the graphics screen, as 0xRRGGBB: the standard VGA ones.
inline constexpr std::array<uint32_t, 16> kScreenPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// pixels: 640 x 480 colour indexes, row after row (only the low 4 bits count).
PlotBytes EnlargedScreenPng(std::span<const uint8_t> pixels,
                            const std::array<uint32_t, 16>& palette = kScreenPalette);
