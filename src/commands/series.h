#pragma once
// Create > Options, and Create > More Montecarlos / More Regulars: the creation settings,
// and whole series of spectra, each generated anew and written to a file of its own under
// a common name with a running number, with its regression file on request.
#include <cstdint>

#include "program.h"

// The most events a spectrum of a series gets; an answer outside 1..MaxSeriesEvents is 100.
constexpr int32_t MaxSeriesEvents = 50000;

// Create > Options: First Channel, End Channel, Bin dimension and Random quality, each
// taken as entered except a random quality outside 1..5, which becomes 1.
void CreationOptions(Program& p);

// kind 0: Poisson spectra (MontecarloSpectrum), kind 1: regular ones (RegularSpectrum).
// The series stops at the first file that cannot be written, after saying which one with
// the error tone; the files written before it stay.
void SpectrumSeries(Program& p, int16_t kind);
