#!/usr/bin/env python3
"""Peak memory of quarnel-atelier's window with 10 000 characters against the empty window.

Usage: measure_atelier_memory.py MEMORY_PROGRAM RUNS OUT.json

MEMORY_PROGRAM (quarnel-bench-atelier-memory) shows the window with a text of the length it is
given, draws it, and exits. Each length runs in its own process, RUNS times, in turns; writes
the median peak resident memory of each, in KiB, on the platform of the environment.
"""
import json
import os
import statistics
import subprocess
import sys

LENGTHS = {"empty": 0, "full": 10_000}


def peak_rss_kib(program, length):
    child = subprocess.Popen([program, str(length)], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{program} {length} did not show its text")
    return usage.ru_maxrss


def main():
    program, runs, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    samples = {name: [] for name in LENGTHS}
    for _ in range(runs):
        for name, length in LENGTHS.items():  # in turns, so that drift hits both alike
            samples[name].append(peak_rss_kib(program, length))
    result = {"platform": os.environ.get("QT_QPA_PLATFORM", ""), "runs": runs}
    for name, length in LENGTHS.items():
        result[name] = {"characters": length,
                        "peak_rss_kib": statistics.median(samples[name])}
    with open(out, "w") as f:
        json.dump(result, f, indent=2)


if __name__ == "__main__":
    main()
