#pragma once
// Which analyser file a file is, from its bytes alone. Only strong signatures count here;
// plain text with numbers is a guess the caller makes on purpose (ReadHeadedText).
#include <cstddef>
#include <span>
#include <string_view>

enum class DetectorFormat { None, Spe, Chn, Cnf, Mca, N42, HeadedText };

DetectorFormat DetectDetectorFormat(std::span<const std::byte> bytes);

// "IAEA SPE", "Ortec CHN", "Canberra CNF", "Canberra MCA", "N42 XML", "headed text"; "" for None.
std::string_view DetectorFormatName(DetectorFormat format);

// The single signatures, for the readers that check they were given the right file.
bool LooksLikeSpe(std::span<const std::byte> bytes);
bool LooksLikeChn(std::span<const std::byte> bytes);
bool LooksLikeCnf(std::span<const std::byte> bytes);
bool LooksLikeMca(std::span<const std::byte> bytes);
bool LooksLikeN42(std::span<const std::byte> bytes);
