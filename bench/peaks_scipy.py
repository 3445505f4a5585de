#!/usr/bin/python3
"""Synthetic spectra for the peak search, its scoring, and scipy's find_peaks on the same
spectra as the yardstick: the independent check of the program's search
(tests/peaks/synthetic_test.cpp) and the companion of bench/peaks_bench.cpp.

    /usr/bin/python3 bench/peaks_scipy.py --make COUNTS TRUTH
        draws the spectra (numpy Poisson, fixed seed): 100 of 420 channels and 100 of 4,096,
        each 1 to 6 Gaussians of sigma 2 to 15 channels (one sigma per spectrum, each peak
        within 10 % of it), heights 5 to 100 standard deviations of the background at the
        peak (log-uniform), on a linear background of 20 to 2,000 counts per channel; peaks at
        least 3 sigma apart and 5 sigma + 2 channels from either end (the smoothed second
        difference needs room on both sides). COUNTS: one spectrum a line, the spectrum's
        sigma and then the counts of channels 0, 1, ...; TRUTH: the peaks as JSON.

    /usr/bin/python3 bench/peaks_scipy.py --check COUNTS TRUTH FOUND [FOUND ...]
        scores each FOUND file (one line per spectrum: channel, sigma, significance of each
        peak found, all on one line) and scipy.signal.find_peaks (prominence 5 sqrt(counts))
        on the same spectra. A true peak is found when a peak lies within 1 sigma of it; a
        found peak within 1 sigma of no true peak is false. The program must find >= 95 % of
        the peaks whose expected significance is >= 7 (the filtered value of the noise-free
        peak over its standard deviation, the filter written anew below), make <= 1 false
        peak per 20 spectra, and place >= 99 % of those it finds within 0.5 sigma.
        Exit 0 when each FOUND file passes, 1 otherwise.

    /usr/bin/python3 bench/peaks_scipy.py [path/to/veldmark_bench]
        times find_peaks on the spectra of the benchmarks and, given the benchmark program,
        runs BM_PeakSearch* in the same run.
"""
import json
import math
import sys
import time

import numpy as np
from scipy.signal import find_peaks

SEED = 20261225
SPECTRA_PER_LENGTH = 100
LENGTHS = (420, 4096)


def draw_spectrum(rng, n):
    sigma = rng.uniform(2, 15)
    margin = 5 * sigma + 2
    room = n - 2 * margin
    wanted = int(rng.integers(1, 7))
    most = int(room // (3.3 * sigma)) + 1
    k = min(wanted, most)
    while True:  # positions at least 3 sigma apart (each peak's own sigma may be 10 % wider)
        mus = np.sort(rng.uniform(margin, n - margin, k))
        if k == 1 or np.min(np.diff(mus)) >= 3.3 * sigma:
            break
    sigmas = sigma * rng.uniform(0.9, 1.1, k)
    level = math.exp(rng.uniform(math.log(20), math.log(2000)))
    slope = rng.uniform(-0.5, 0.5) * level / n
    x = np.arange(n, dtype=float)
    background = level + slope * (x - n / 2)
    heights = np.exp(rng.uniform(math.log(5), math.log(100), k)) * np.sqrt(level + slope * (mus - n / 2))
    expected = background.copy()
    for mu, s, h in zip(mus, sigmas, heights):
        expected += h * np.exp(-0.5 * ((x - mu) / s) ** 2)
    counts = rng.poisson(expected)
    peaks = [{"mu": float(m), "sigma": float(s), "height": float(h)} for m, s, h in zip(mus, sigmas, heights)]
    return sigma, counts, background, peaks


def filter_kernel(sigma):
    """The smoothed second difference for peaks of sigma: [1, -2, 1] convolved with a sampled
    Gaussian of 1.2 sigma (cut at 3.5 of its sigma, normalized to sum 1)."""
    s = 1.2 * sigma
    half = max(1, math.ceil(3.5 * s))
    j = np.arange(-half, half + 1)
    g = np.exp(-0.5 * (j / s) ** 2)
    return np.convolve(g / g.sum(), [1.0, -2.0, 1.0])


def expected_significance(peak, background):
    """The filtered value of the noise-free peak at its nearest channel over the standard
    deviation of the filtered value with Poisson counts of background + peak."""
    c = filter_kernel(peak["sigma"])
    reach = len(c) // 2
    centre = int(round(peak["mu"]))
    x = np.arange(centre - reach, centre + reach + 1, dtype=float)
    peak_counts = peak["height"] * np.exp(-0.5 * ((x - peak["mu"]) / peak["sigma"]) ** 2)
    total = background[centre - reach:centre + reach + 1] + peak_counts
    return -np.dot(c, peak_counts) / math.sqrt(np.dot(c * c, np.maximum(total, 1)))


def make(counts_path, truth_path):
    rng = np.random.default_rng(SEED)
    truth = []
    with open(counts_path, "w") as out:
        for n in LENGTHS:
            for _ in range(SPECTRA_PER_LENGTH):
                sigma, counts, background, peaks = draw_spectrum(rng, n)
                for p in peaks:
                    p["expected_significance"] = float(expected_significance(p, background))
                truth.append({"sigma": sigma, "peaks": peaks})
                out.write(f"{sigma:.6f} " + " ".join(str(int(c)) for c in counts) + "\n")
    with open(truth_path, "w") as f:
        json.dump(truth, f)


def read_counts(path):
    with open(path) as f:
        return [np.array([float(v) for v in line.split()[1:]]) for line in f]


def read_found(path):
    found = []
    with open(path) as f:
        for line in f:
            v = [float(t) for t in line.split()]
            found.append([v[i] for i in range(0, len(v), 3)])
    return found


def score(truth, found):
    """Counts over all spectra: strong (expected significance >= 7) peaks and how many of them
    were found and placed within 0.5 sigma, all peaks and how many were found, false peaks."""
    s = dict(strong=0, strong_found=0, strong_placed=0, all=0, all_found=0, false=0)
    for spectrum, channels in zip(truth, found):
        channels = np.array(channels)
        used = np.zeros(len(channels), dtype=bool)
        for p in spectrum["peaks"]:
            strong = p["expected_significance"] >= 7
            distance = np.abs(channels - p["mu"]) if len(channels) else np.array([])
            near = distance <= p["sigma"]
            used |= near
            hit = bool(near.any())
            s["all"] += 1
            s["all_found"] += hit
            if strong:
                s["strong"] += 1
                s["strong_found"] += hit
                s["strong_placed"] += hit and distance[near].min() <= 0.5 * p["sigma"]
        s["false"] += int((~used).sum())
    return s


def scipy_found(counts):
    return [list(find_peaks(y, prominence=5 * np.sqrt(np.maximum(y, 1)))[0].astype(float)) for y in counts]


def report(name, s, spectra):
    print(f"{name:>22}: strong peaks found {s['strong_found']}/{s['strong']} "
          f"({100 * s['strong_found'] / s['strong']:.1f} %), placed within 0.5 sigma {s['strong_placed']}, "
          f"all peaks found {s['all_found']}/{s['all']} ({100 * s['all_found'] / s['all']:.1f} %), "
          f"false {s['false']} in {spectra} spectra")


def check(counts_path, truth_path, found_paths):
    with open(truth_path) as f:
        truth = json.load(f)
    spectra = len(truth)
    ok = True
    for path in found_paths:
        s = score(truth, read_found(path))
        report(path.rsplit("/", 1)[-1], s, spectra)
        passed = (s["strong_found"] >= 0.95 * s["strong"] and s["false"] * 20 <= spectra
                  and s["strong_placed"] >= 0.99 * s["strong_found"])
        ok &= passed
        if not passed:
            print("  FAILED: needs >= 95 % strong peaks found, <= 1 false peak per 20 spectra, 99 % placed")
    report("scipy find_peaks", score(truth, scipy_found(read_counts(counts_path))), spectra)
    return 0 if ok else 1


def bench_spectrum(n, sigma, peaks):
    """The spectrum of BM_PeakSearch in bench/peaks_bench.cpp, formula for formula."""
    i = np.arange(n)
    x = i.astype(float)
    f = 200 + 0.01 * x
    for k in range(peaks):
        mu = (k + 0.5) * n / peaks
        f = f + (400 + 150 * (k % 4)) * np.exp(-0.5 * ((x - mu) / sigma) ** 2)
    scatter = ((i * 7919) % 1000 / 1000.0 * 2 - 1) * 1.7
    return np.maximum(0, np.floor(f + np.sqrt(f) * scatter + 0.5))


def timing(bench):
    from google_benchmark import median_ms
    for name, n, sigma, peaks in (("BM_PeakSearch16384", 16384, 3.0, 40), ("BM_PeakSearch420", 420, 4.0, 5)):
        y = bench_spectrum(n, sigma, peaks)
        prominence = 5 * np.sqrt(np.maximum(y, 1))
        runs = []
        for _ in range(7):
            t = time.perf_counter()
            for _ in range(100):
                find_peaks(y, prominence=prominence)
            runs.append((time.perf_counter() - t) / 100 * 1e3)
        scipy_ms = sorted(runs)[3]
        line = f"{name}: scipy find_peaks {scipy_ms * 1e3:.1f} us"
        if bench:
            ours = median_ms(bench, name)
            line += f", the program's search {ours * 1e3:.1f} us"
        print(line)


def main(argv):
    if len(argv) == 4 and argv[1] == "--make":
        make(argv[2], argv[3])
        return 0
    if len(argv) >= 5 and argv[1] == "--check":
        return check(argv[2], argv[3], argv[4:])
    timing(argv[1] if len(argv) > 1 else None)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
