#!/usr/bin/python3
"""The Montecarlo spectrum's acceptance-rejection vectorised with numpy: the yardstick for
BM_MontecarloSpectrum in bench/montecarlo_bench.cpp.

The same case: a Gaussian of height 1000 at channel 50 with width 10, plus 100, over the
100 bins of channels 0..99; 60000 events; the bin and u = r / 1000 (r = 0..1000) drawn per
trial, an event accepted when u is below the bin's value over the maximum. The trials are
drawn in whole arrays, as many as the events still wanted should need, and the accepted
ones counted with bincount until there are enough.

    /usr/bin/python3 bench/montecarlo_numpy.py [path/to/veldmark_bench]

Given the benchmark program, it runs BM_MontecarloSpectrum right after its own timing, in
the same run, and prints how many times faster the program's version is.
"""
import sys
import time

import numpy as np

from google_benchmark import median_ms

EVENTS = 60000
BINS = 100
REPEATS = 200


def function_values():
    x = np.arange(BINS, dtype=np.float64)
    return 1000.0 * np.exp(-0.5 * ((x - 50.0) / 10.0) ** 2) + 100.0


def spectrum(rng, values):
    p = values / values.max()
    acceptance = p.mean()  # the chance that one trial accepts
    counts = np.zeros(BINS, dtype=np.int64)
    accepted = 0
    while accepted < EVENTS:
        wanted = EVENTS - accepted
        n = int(wanted / acceptance * 1.05) + 64
        i = rng.integers(0, BINS, n)
        u = rng.integers(0, 1001, n) / 1000.0
        hits = i[u < p[i]][:wanted]
        counts += np.bincount(hits, minlength=BINS)
        accepted += hits.size
    return counts


def time_numpy():
    rng = np.random.default_rng(2024)
    values = function_values()
    spectrum(rng, values)  # warm up
    times = []
    for _ in range(REPEATS):
        start = time.perf_counter()
        counts = spectrum(rng, values)
        times.append(time.perf_counter() - start)
        assert counts.sum() == EVENTS
    times.sort()
    return times[len(times) // 2] * 1e3, sum(times) / len(times) * 1e3


def main():
    median, mean = time_numpy()
    print(f"numpy {np.__version__}: {EVENTS} events over {BINS} bins: median {median:.2f} ms, mean {mean:.2f} ms")
    if len(sys.argv) > 1:
        ours = median_ms(sys.argv[1], "BM_MontecarloSpectrum")
        print(f"BM_MontecarloSpectrum: median {ours:.2f} ms")
        print(f"ratio numpy / ours: {median / ours:.1f}x")


if __name__ == "__main__":
    main()
