#!/usr/bin/python3
"""The fit of the model function done again with scipy's least_squares on the same residuals,
(f - y) / sqrt(f) for Pearson weights or f - y for unit weights: the independent check of the
program's fit and the yardstick for BM_Fit* in bench/fit_bench.cpp.

The model function is written here anew from its definition: the terms 2..7 on the
parameters in order, all products formed first, then the quotients (by zero: 1E34), then
sums and differences left to right; exp is taken only below 80 in magnitude (else the term
is 0); user function 2 is (AB)^m exp(-AB) / m!, m = x rounded.

    /usr/bin/python3 bench/fit_scipy.py --check PROBLEMS.json
        fits every problem of the file (written by tests/fit/scipy_test.cpp: the selection,
        the start, the held parameters, the points and the program's result) and compares:
        the reduced chi-square to 1e-6 relative, each parameter to 1e-4 relative. Exit 0
        when all agree, 1 otherwise.

    /usr/bin/python3 bench/fit_scipy.py --starts PROBLEMS.json [ALLOWED_HIGHER]
        fits every problem (written by tests/fit/starts_test.cpp: many starts of each model,
        the program's outcome with each) with scipy's lm and trf and counts the starts where
        scipy's lm reaches a verified minimum and the program ends higher or does not converge,
        and the program's fits that are no minimum. Exit 0 when every count is 0 (the starts
        that end higher at most ALLOWED_HIGHER).

    /usr/bin/python3 bench/fit_scipy.py [path/to/veldmark_bench]
        times scipy on the spectra of the benchmarks (Gaussian + constant on 100 points,
        five Gaussians on 420), and, given the benchmark program, runs BM_Fit* right after in
        the same run and prints how many times faster the program is.
"""
import json
import math
import sys
import time

import numpy as np
from scipy.optimize import least_squares

from google_benchmark import median_ms

HUGE = 1e34
EXP_LIMIT = 80.0
TERM_PARAMETERS = {"2": 1, "3": 2, "4": 2, "5": 3, "6": 3, "7": 3}


def guarded_exp(u):
    return np.where(np.abs(u) < EXP_LIMIT, np.exp(np.clip(u, -EXP_LIMIT, EXP_LIMIT)), 0.0)


def term(code, a, b, c, x):
    if code == "2":
        return np.full_like(x, a)
    if code == "3":
        return a * (x - b)
    if code == "4":
        return a * (x - b) ** 2
    if code == "5":
        return a * guarded_exp((x - b) / c)
    if code == "6":
        return a * guarded_exp(-0.5 * ((x - b) / c) ** 2)
    return a * np.sin(b * x + c)  # "7"


def round_half_away(v):
    return int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)


def poisson(base, m):
    """base^m exp(-base) / m! (base^m = 1 for m <= 0), 0 where |base| reaches 80."""
    if not abs(base) < EXP_LIMIT:
        return 0.0
    power = base ** m if m > 0 else 1.0
    return power * math.exp(-base) / math.factorial(max(m, 0))


def model(selection, t, x):
    """t[1..] are the parameters A, B, ...; x an array of channels."""
    if selection == "U01":  # a Lorentzian of unit area, width A, centre B
        if t[1] == 0:
            return np.full_like(x, HUGE)
        u = (x - t[2]) / t[1]
        return 1.0 / (math.pi * t[1]) / (1.0 + u * u)
    if selection == "U03":  # (Bx)^m exp(-Bx) / m!, m = A rounded
        return np.array([poisson(t[2] * v, round_half_away(t[1])) for v in x])
    if selection == "U04":  # A^m exp(-A) / m!, m = x rounded
        return np.array([poisson(t[1], round_half_away(v)) for v in x])
    if selection.startswith("U"):
        assert selection == "U02", "only user functions 1..4 are written here"
        ab = t[1] * t[2]
        m = np.floor(np.abs(x) + 0.5) * np.sign(x)
        if abs(ab) >= EXP_LIMIT:
            return np.zeros_like(x)
        factorial = np.array([math.factorial(int(k)) if 0 < k < 30 else (1.0 if k <= 0 else 3e32) for k in m])
        return np.where(m > 0, ab ** np.maximum(m, 1), 1.0) * math.exp(-ab) / factorial
    t = list(t) + [0.0] * 3  # a last term of one or two parameters reads none beyond
    values, ops, k = [], [], 1
    for pos in range(0, len(selection), 2):
        code = selection[pos]
        values.append(term(code, t[k], t[k + 1], t[k + 2], x))
        k += TERM_PARAMETERS[code]
        if pos + 1 < len(selection):
            ops.append(selection[pos + 1])
    for wanted in ("*", "/"):
        j = 0
        while j < len(ops):
            if ops[j] != wanted:
                j += 1
                continue
            if wanted == "*":
                values[j] = values[j] * values[j + 1]
            else:
                safe = np.where(values[j + 1] != 0, values[j + 1], 1.0)
                values[j] = np.where(values[j + 1] != 0, values[j] / safe, HUGE)
            del values[j + 1], ops[j]
    r = values[0]
    for j, op in enumerate(ops):
        r = r + values[j + 1] if op == "+" else r - values[j + 1]
    return r


def fit(problem, tight=True):
    x = np.asarray(problem["x"], float)
    y = np.asarray(problem["y"], float)
    start = [0.0] + list(problem["start"])
    fixed = problem["fixed"]  # 1-based letters held, as indices
    free = [k for k in range(1, len(start)) if k not in fixed]
    pearson = problem["weights"] == "pearson"

    def table(q):
        t = list(start)
        for j, k in enumerate(free):
            t[k] = q[j]
        return t

    def residuals(q):
        f = model(problem["selection"], table(q), x)
        return (f - y) / np.sqrt(f) if pearson else f - y

    q0 = np.array([start[k] for k in free])
    options = dict(xtol=1e-15, ftol=1e-15, gtol=1e-15) if tight else {}
    result = least_squares(residuals, q0, method="lm", x_scale="jac", **options)
    t = table(result.x)
    f = model(problem["selection"], t, x)
    n, k = len(x), len(free)
    measure = np.sum((f - y) ** 2 / f) if pearson else np.sum((f - y) ** 2)
    return t, measure / (n - k), free


def residual_function(problem):
    """The residuals of the problem's free parameters q, and the table q stands for."""
    x = np.asarray(problem["x"], float)
    y = np.asarray(problem["y"], float)
    start = [0.0] + list(problem["start"])
    free = [k for k in range(1, len(start)) if k not in problem["fixed"]]
    pearson = problem["weights"] == "pearson"

    def table(q):
        t = list(start)
        for j, k in enumerate(free):
            t[k] = q[j]
        return t

    def residuals(q):
        with np.errstate(all="ignore"):
            f = model(problem["selection"], table(q), x)
            r = (f - y) / np.sqrt(f) if pearson else f - y
        return np.where(np.isfinite(r), r, 1e30)

    return residuals, table, free, np.array([start[k] for k in free]), y


def is_minimum(residuals, q, y, cosine=1e-4):
    """First-order optimality by central differences: every column of the Jacobian nearly
    orthogonal to the residuals, or residuals that vanish against the data."""
    r = residuals(q)
    if not np.all(np.isfinite(r)) or np.any(np.abs(r) >= 1e29):
        return False
    norm = np.linalg.norm(r)
    if norm <= 1e-9 * np.linalg.norm(y):
        return True
    for j in range(len(q)):
        h = 1e-6 * max(abs(q[j]), 1e-6)
        up, down = q.copy(), q.copy()
        up[j] += h
        down[j] -= h
        column = (residuals(up) - residuals(down)) / (2 * h)
        size = np.linalg.norm(column)
        if size == 0 or not np.isfinite(size):
            continue
        if abs(column @ r) > cosine * size * norm:
            return False
    return True


def starts(path, allowed_higher=0):
    """Counts, over problems from many starts, where the program does worse than scipy; fails
    when any count but the starts that end higher is above 0, or those above allowed_higher."""
    problems = json.load(open(path))
    higher = no_convergence = false_fits = trf_lower = lm_minima = 0
    for p in problems:
        residuals, table, free, q0, y = residual_function(p)
        n, k = len(y), len(free)
        ours = None
        if p["outcome"] == "fitted":
            ours = np.array([p["parameters"][j - 1] for j in free])
            if not is_minimum(residuals, ours, y):
                false_fits += 1
                print(f"not a minimum: {p['name']} from {p['start']}: X^2 {p['x2']:.9g}")
        best = {}
        for method in ("lm", "trf"):
            try:
                options = dict(xtol=1e-15, ftol=1e-15, gtol=1e-15)
                result = least_squares(residuals, q0, method=method, x_scale="jac", **options)
            except (ValueError, np.linalg.LinAlgError):
                continue
            if result.status > 0 and is_minimum(residuals, result.x, y):
                best[method] = float(np.sum(residuals(result.x) ** 2)) / (n - k)
        if "lm" in best:
            lm_minima += 1
            if ours is None:
                no_convergence += 1
                print(f"no convergence where scipy lm converges: {p['name']} from {p['start']} ({p['outcome']}), "
                      f"lm X^2 {best['lm']:.9g}")
            elif p["x2"] > best["lm"] * (1 + 1e-6):
                higher += 1
                print(f"higher than scipy lm: {p['name']} from {p['start']}: {p['x2']:.9g} > {best['lm']:.9g}")
        if "trf" in best and ours is not None and p["x2"] > best["trf"] * (1 + 1e-6):
            trf_lower += 1
    print(f"{len(problems)} starts, {lm_minima} where scipy's lm reaches a verified minimum: "
          f"{higher} end higher, {no_convergence} 'no convergence' where it converges, "
          f"{false_fits} reported fits that are no minimum; scipy's trf ends lower in {trf_lower} (for information)")
    return 1 if higher > allowed_higher or no_convergence or false_fits else 0


def check(path):
    problems = json.load(open(path))
    failed = 0
    for p in problems:
        t, x2, free = fit(p)
        ours = [0.0] + list(p["parameters"])
        worst = max(abs(ours[k] - t[k]) / abs(t[k]) for k in free)
        x2_gap = abs(p["x2"] - x2) / x2
        ok = worst <= 1e-4 and x2_gap <= 1e-6
        failed += not ok
        print(f"{'ok  ' if ok else 'FAIL'} {p['name']:28} X^2 {x2:.9g} (ours {p['x2']:.9g}, gap {x2_gap:.1e}), "
              f"largest parameter gap {worst:.1e}")
    return 1 if failed else 0


# The benchmarks' spectra, made as bench/fit_bench.cpp makes them: the counts round the
# function plus sqrt(f) times a fixed scatter in -1.7..1.7.
def scatter(i):
    return ((i * 7919) % 1000 / 1000.0 * 2 - 1) * 1.7


def bench_problem(selection, parameters, start, points):
    x = np.arange(1, points + 1, dtype=float)
    f = model(selection, [0.0] + parameters, x)
    y = np.floor(f + np.sqrt(f) * np.array([scatter(i) for i in range(points)]) + 0.5)
    return {"selection": selection, "start": start, "fixed": [], "x": list(x), "y": list(np.maximum(y, 0)),
            "weights": "pearson"}


BENCHES = {
    "BM_FitGaussianConstant100": bench_problem("6+2", [800, 50, 7, 30], [700, 48, 8, 25], 100),
    "BM_FitFiveGaussians420": bench_problem(
        "6+6+6+6+6",
        [300, 50, 10, 450, 130, 11, 600, 210, 12, 500, 290, 13, 700, 370, 14],
        [280, 52, 11, 430, 128, 10, 620, 212, 13, 480, 288, 12, 720, 372, 15], 420),
}


def batch_problems():
    """The 1,000 spectra of BM_FitGaussianConstant1000Spectra, made as that benchmark makes them."""
    problems = []
    for s in range(1000):
        truth = [800.0 + 50 * (s % 7), 45.0 + s % 11, 7 + 0.5 * (s % 5), 30]
        x = np.arange(1, 101, dtype=float)
        f = model("6+2", [0.0] + truth, x)
        y = np.floor(f + np.sqrt(f) * np.array([scatter(i + 37 * s) for i in range(100)]) + 0.5)
        problems.append({"selection": "6+2", "start": [700, 48, 8, 25], "fixed": [], "x": list(x),
                         "y": list(np.maximum(y, 0)), "weights": "pearson"})
    return problems


def time_scipy_batch():
    """ms for one lean lm fit, over the 1,000 spectra fitted one after the other."""
    problems = batch_problems()
    start = time.perf_counter()
    for p in problems:
        fit(p, tight=False)
    return (time.perf_counter() - start) / len(problems) * 1e3


def time_scipy(problem, repeats):
    fit(problem, tight=False)  # warm up
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        fit(problem, tight=False)
        times.append(time.perf_counter() - start)
    times.sort()
    return times[len(times) // 2] * 1e3


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        sys.exit(check(sys.argv[2]))
    if len(sys.argv) in (3, 4) and sys.argv[1] == "--starts":
        sys.exit(starts(sys.argv[2], int(sys.argv[3]) if len(sys.argv) == 4 else 0))
    import scipy
    for name, problem in BENCHES.items():
        theirs = time_scipy(problem, 50)
        print(f"scipy {scipy.__version__} least_squares (lm) for {name}: median {theirs:.3f} ms")
        if len(sys.argv) > 1:
            ours = median_ms(sys.argv[1], name)
            print(f"{name}: median {ours:.3f} ms; scipy / ours: {theirs / ours:.1f}x")
    theirs = time_scipy_batch()
    print(f"scipy least_squares (lm) over the 1,000 spectra of BM_FitGaussianConstant1000Spectra: {theirs:.3f} ms a fit")
    if len(sys.argv) > 1:
        ours = median_ms(sys.argv[1], "BM_FitGaussianConstant1000Spectra") / 1000
        print(f"BM_FitGaussianConstant1000Spectra: {ours:.4f} ms a fit; scipy / ours: {theirs / ours:.1f}x")


if __name__ == "__main__":
    main()
