#!/usr/bin/python3
"""Whole processes of the batch commands, timed as a user's shell starts them, side by side in
one run with the Python they are measured against: start-up, a Montecarlo series against a
numpy multinomial loop writing the same files, fits against a scipy loop, info over many
files, and the scaling of fit with --jobs. Prints a Markdown table of each.

    /usr/bin/python3 bench/batch_processes.py [--quick] path/to/veldmark

--quick takes fewer repetitions and a smaller scipy sample (the scipy loop over all 10,000
spectra takes most of a full run; with --quick its time is that of 1,000 fits times ten).
"""
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np
from scipy.optimize import least_squares

SERIES_FILES, SERIES_EVENTS = 100, 60000
FIT_FILES = 10000


def run_once(argv):
    """One whole process in the current folder, started with posix_spawn (a fork of this
    interpreter would cost more than the program itself), its output thrown away."""
    null = os.open(os.devnull, os.O_WRONLY)
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, null, 1)])
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    os.close(null)
    if status != 0:
        raise RuntimeError(f"{argv} ended with status {status}")
    return elapsed


def run_together(argvs):
    """Several whole processes started at once, as a shell's `&` would; the time until the
    last has ended."""
    null = os.open(os.devnull, os.O_WRONLY)
    start = time.perf_counter()
    pids = [os.posix_spawn(a[0], a, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, null, 1)]) for a in argvs]
    statuses = [os.waitpid(pid, 0)[1] for pid in pids]
    elapsed = time.perf_counter() - start
    os.close(null)
    if any(statuses):
        raise RuntimeError(f"{argvs[0]} and the others ended with {statuses}")
    return elapsed


def median_s(argv, repeats, before=None):
    """The median of repeats runs; before(k) gives the arguments of run k, when it is given."""
    times = []
    for k in range(repeats):
        times.append(run_once(before(k) if before else argv))
    return statistics.median(times)


def ms(seconds):
    return f"{seconds * 1e3:.1f} ms" if seconds < 10 else f"{seconds:.1f} s"


# The numpy yardstick of a series: the same 100 bins of a Gaussian plus a constant, each
# spectrum one multinomial draw of the events, each written as a spectrum file.
NUMPY_SERIES = r"""
import sys
import numpy as np
out, files, events = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
x = np.arange(100)
f = 1000.0 * np.exp(-0.5 * ((x - 50.0) / 10.0) ** 2) + 100.0
p = f / f.sum()
rng = np.random.default_rng(1)
for k in range(1, files + 1):
    counts = rng.multinomial(events, p)
    text = "MOLVIRA\r\n" + "".join(f"{c} {n}\r\n" for c, n in zip(x, counts))
    with open(f"{out}/NP{k:03d}.VLM", "w", newline="") as file:
        file.write(text)
"""


def series(veldmark, work, repeats):
    # Every run writes into a folder of its own, made beforehand, as a user's new run would.
    def fresh(name, k):
        d = os.path.join(work, f"{name}{k}")
        os.mkdir(d)
        return d

    def ours_args(k):
        return [veldmark, "montecarlo", "--events", str(SERIES_EVENTS), "--count", str(SERIES_FILES), "--out",
                fresh("mc", k), "--function", "6+2", "--params", "1000,50,10,100", "--bins", "0", "100", "1",
                "--seed", "1"]

    def numpy_args(k):
        return [sys.executable, "-c", NUMPY_SERIES, fresh("np", k), str(SERIES_FILES), str(SERIES_EVENTS)]

    ours = median_s(None, repeats, ours_args)
    theirs = median_s(None, repeats, numpy_args)
    print(f"\n{SERIES_FILES} Montecarlo spectra of {SERIES_EVENTS} events, 100 bins, written as files "
          f"(median of {repeats} whole processes)\n")
    print("| | time |\n|---|---|")
    print(f"| veldmark montecarlo --count {SERIES_FILES} (all cores) | {ms(ours)} |")
    print(f"| numpy multinomial loop | {ms(theirs)} |")
    print(f"| ratio | {theirs / ours:.1f}x |")


def startup(veldmark, work, repeats):
    with open(os.path.join(work, "ONE.VLM"), "w", newline="") as f:
        f.write("MOLVIRA\r\n" + "".join(f"{c} {c % 17}\r\n" for c in range(100, 300)))
    version = median_s([veldmark, "--version"], repeats)
    info = median_s([veldmark, "info", "ONE.VLM"], repeats)
    print(f"\nStart-up (median of {repeats} whole processes)\n")
    print("| | time |\n|---|---|")
    print(f"| veldmark --version | {ms(version)} |")
    print(f"| veldmark info of one file | {ms(info)} |")


def make_fit_files(veldmark, work):
    d = os.path.join(work, "fit")
    subprocess.run([veldmark, "montecarlo", "--quiet", "--events", "20000", "--count", str(FIT_FILES), "--out", d,
                    "--function", "6+2", "--params", "1000,50,10,100", "--bins", "0", "100", "1", "--seed", "7", "S"],
                   check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(work, "fit.list"), "w") as f:
        for name in sorted(os.listdir(d)):
            f.write(os.path.join(d, name) + "\n")
    return d


def scipy_fits(files):
    def residuals(t, x, y):
        f = t[0] * np.exp(-0.5 * ((x - t[1]) / t[2]) ** 2) + t[3]
        return (f - y) / np.sqrt(np.abs(f))

    start = time.perf_counter()
    for path in files:
        with open(path) as f:
            next(f)
            x, y = np.loadtxt(f, unpack=True)
        least_squares(residuals, [900.0, 55.0, 12.0, 90.0], args=(x, y), method="lm")
    return time.perf_counter() - start


def fits(veldmark, work, repeats, quick):
    make_fit_files(veldmark, work)
    argv = [veldmark, "fit", "--function", "6+2", "--params", "900,55,12,90", "--files-from", "fit.list"]
    ours = median_s(argv, repeats)
    files = [line.strip() for line in open(os.path.join(work, "fit.list"))]
    sample = files[:1000] if quick else files
    theirs = scipy_fits(sample) * len(files) / len(sample)
    info = median_s([veldmark, "info", "--files-from", "fit.list"], repeats)
    print(f"\n{FIT_FILES} spectra of 100 points, Gaussian + constant (median of {repeats} whole processes)\n")
    print("| | time |\n|---|---|")
    print(f"| veldmark fit (all cores) | {ms(ours)} |")
    scaled = " (1,000 fits times ten)" if quick else ""
    print(f"| scipy least_squares loop, one process{scaled} | {ms(theirs)} |")
    print(f"| ratio | {theirs / ours:.1f}x |")
    print(f"| veldmark info over the {FIT_FILES} files | {ms(info)} |")

    cores = os.cpu_count() or 1
    jobs = sorted({j for j in (1, 2, 4, 8, cores) if j <= cores})
    one = median_s(argv + ["--jobs", "1"], repeats)
    # The machine's own limit for this very work: as many separate processes of one worker
    # each, every one with its share of the files, which share nothing but the machine.
    base = [a for a in argv if a not in ("--files-from", "fit.list")]
    print(f"\nveldmark fit over the {FIT_FILES} files by --jobs ({cores} CPUs), and the same files split")
    print("over as many processes of --jobs 1 started together\n")
    print("| --jobs | time | speed-up | of linear | N processes | of linear |\n|---|---|---|---|---|---|")
    for j in jobs:
        t = one if j == 1 else median_s(argv + ["--jobs", str(j)], repeats)
        shares = [files[k::j] for k in range(j)]
        for k, share in enumerate(shares):
            with open(os.path.join(work, f"share.{k}"), "w") as f:
                f.write("".join(name + "\n" for name in share))
        split = statistics.median(
            run_together([base + ["--jobs", "1", "--files-from", f"share.{k}"] for k in range(j)]) for _ in range(repeats))
        print(f"| {j} | {ms(t)} | {one / t:.2f}x | {one / t / j:.2f} | {ms(split)} | {one / split / j:.2f} |")


def main():
    args = [a for a in sys.argv[1:] if a != "--quick"]
    quick = len(args) < len(sys.argv) - 1
    if len(args) != 1:
        sys.exit(__doc__)
    veldmark = os.path.abspath(args[0])
    repeats = 5 if quick else 15
    with tempfile.TemporaryDirectory() as work:
        os.chdir(work)
        startup(veldmark, work, repeats * 20)
        series(veldmark, work, repeats)
        fits(veldmark, work, repeats, quick)


if __name__ == "__main__":
    main()
