#pragma once
// An ISO 8601 duration as N42 files give times: "PT841.42S", "PT1H2M3.5S", "P1DT12H".
// Years and months are refused: they have no fixed length in seconds.
#include <optional>
#include <string_view>

std::optional<double> ParseIsoDuration(std::string_view text);
