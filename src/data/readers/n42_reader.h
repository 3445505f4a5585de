#pragma once
// ANSI N42.42-2011 XML (root RadInstrumentData): the gamma spectrum's <ChannelData> (plain
// or with compressionCode="CountedZeroes": a 0 followed by how many zeros it stands for),
// its LiveTimeDuration, its measurement's RealTimeDuration and the coefficients of the
// EnergyCalibration it refers to.
//
// Files are refused beyond MaxN42Bytes, with a document type declaration (N42 has none, and
// entities are how an XML bomb grows), or with elements nested deeper than MaxN42Depth.
#include <cstddef>
#include <span>

#include "data/readers/detector_reading.h"

constexpr size_t MaxN42Bytes = size_t{64} << 20;
constexpr int MaxN42Depth = 64;

DetectorRead ReadN42(std::span<const std::byte> bytes);
