#pragma once
// The names of a run of files that share a common name and differ by a running number: the
// spectra of a series and the sub-files of a division.
#include <string>
#include <string_view>

// The file of the k-th spectrum of a series: common name, k in at least two digits, ".VLM",
// the whole cut to 12 characters (RUN01.VLM, RUN100.VLM, ABCDEF100.VL).
std::string SeriesFileName(std::string_view common, int k);

// The DOS path of sub-file k: the data folder's file of common name + k in two digits +
// ".VLM", the whole cut at 79 characters.
std::string SubFilePath(std::string_view dataPath, std::string_view common, int k);
