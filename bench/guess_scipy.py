#!/usr/bin/python3
"""Synthetic spectra of one and two peaks for `fit --guess` (tests/cli/fit_guess_scipy_test.cpp),
each fitted by scipy's least_squares from its TRUE parameters: the chi-square the program's
fit from the peak search's start must reach.

    /usr/bin/python3 bench/guess_scipy.py COUNTS
        draws the spectra (numpy Poisson, fixed seed): for 420 and 4,096 channels, 100 of one
        peak and 100 of two; one sigma of 2 to 15 channels per spectrum (each peak within
        10 % of it), heights 5 to 100 standard deviations of the background at the peak
        (log-uniform) on a linear background of 20 to 2,000 counts per channel; the peaks at
        least 3.3 sigma apart and 5 sigma + 2 channels from either end. Each is fitted with
        the model the search's start builds, Gaussians h exp(-((x - mu) / s)^2 / 2) plus a
        straight line, on the Pearson residuals (f - y) / sqrt(f) (method lm, tolerances
        1e-15), from the true heights, centres, sigmas and line. The line is fitted as
        c0 + c1 (x - n/2): the same functions as a (x - b), so the same least chi-square,
        without b running away where the true slope is near 0.
        COUNTS: one spectrum a line: the number of true peaks, scipy's chi-square
        sum (f - y)^2 / f (not divided by the degrees of freedom), then the counts of
        channels 0, 1, ...
"""
import math
import sys

import numpy as np
from scipy.optimize import least_squares

SEED = 20261226
SPECTRA_PER_CASE = 100
LENGTHS = (420, 4096)
PEAK_COUNTS = (1, 2)


def draw(rng, n, k):
    sigma = rng.uniform(2, 15)
    margin = 5 * sigma + 2
    while True:
        mus = np.sort(rng.uniform(margin, n - margin, k))
        if k == 1 or np.min(np.diff(mus)) >= 3.3 * sigma:
            break
    sigmas = sigma * rng.uniform(0.9, 1.1, k)
    level = math.exp(rng.uniform(math.log(20), math.log(2000)))
    slope = rng.uniform(-0.5, 0.5) * level / n
    heights = np.exp(rng.uniform(math.log(5), math.log(100), k)) * np.sqrt(level + slope * (mus - n / 2))
    truth = []
    for h, m, s in zip(heights, mus, sigmas):
        truth += [h, m, s]
    truth += [level, slope]
    x = np.arange(n, dtype=float)
    return x, rng.poisson(model(truth, x)), truth


def model(q, x):
    n = len(x)
    f = q[-2] + q[-1] * (x - n / 2)
    for j in range(0, len(q) - 2, 3):
        f = f + q[j] * np.exp(-0.5 * ((x - q[j + 1]) / q[j + 2]) ** 2)
    return f


def least_chi_square(x, y, truth):
    def residuals(q):
        f = model(q, x)
        return (f - y) / np.sqrt(f)

    result = least_squares(residuals, np.array(truth), method="lm", x_scale="jac", xtol=1e-15, ftol=1e-15,
                           gtol=1e-15)
    f = model(result.x, x)
    return float(np.sum((f - y) ** 2 / f))


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    rng = np.random.default_rng(SEED)
    with open(argv[1], "w") as out:
        for n in LENGTHS:
            for k in PEAK_COUNTS:
                for _ in range(SPECTRA_PER_CASE):
                    x, y, truth = draw(rng, n, k)
                    out.write(f"{k} {least_chi_square(x, y, truth)!r} " + " ".join(str(int(v)) for v in y) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
