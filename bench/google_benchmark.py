"""The median time of one benchmark of the program's benchmark binary, for the companions
that time the same work in numpy or scipy side by side."""
import json
import subprocess


def median_ms(bench, name):
    out = subprocess.run(
        [bench, f"--benchmark_filter=^{name}$", "--benchmark_repetitions=10",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
            return b["real_time"] * scale
    raise RuntimeError("no median in the benchmark output")
