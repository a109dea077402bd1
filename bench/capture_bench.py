#!/usr/bin/env python3
"""quarnel-trame --capture on a scope CSV of 1,000,000 samples (a Rigol DS1000Z file of
"Le message passe…" at 9600 bit/s, 1 MS/s, with noise): read, levelled, rate and format found,
frames decoded; against sigrok-cli loading the same file when told the rate (its CSV input,
output discarded). Each is run 5 times, its own process each time: the median wall time and
the peak memory.
Usage: capture_bench.py QUARNEL_TRAME OUT.json
"""
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

COMMAND, OUT = sys.argv[1], sys.argv[2]
SAMPLES = 1_000_000
SAMPLE_RATE = 1_000_000
BIT_RATE = 9600
TEXT = "Le message passe, octet par octet. "
RUNS = 5


def line_levels():
    """1 (mark) or 0 per sample: 8N1 frames back to back after 2 ms of idle."""
    bits = [1] * int(0.002 * BIT_RATE)
    while len(bits) * SAMPLE_RATE / BIT_RATE < SAMPLES:
        for c in TEXT:
            value = ord(c)
            bits += [0] + [(value >> k) & 1 for k in range(8)] + [1]
    return [bits[int(n * BIT_RATE / SAMPLE_RATE)] for n in range(SAMPLES)]


def write_rigol(path):
    rng = random.Random(29)
    with open(path, "w") as f:
        f.write("X,CH1,Start,Increment,\n")
        f.write(f"Sequence,Volt,-2.000000e-03,{1 / SAMPLE_RATE:.6e}\n")
        for n, mark in enumerate(line_levels()):
            f.write(f"{n},{(-5.0 if mark else 5.0) + rng.gauss(0, 0.2):.2e},\n")


def measure(args):
    times, peaks = [], []
    for _ in range(RUNS):
        start = time.perf_counter()
        process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(process.pid, 0)
        times.append(time.perf_counter() - start)
        peaks.append(usage.ru_maxrss)
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"capture_bench: {args[0]} failed: {process.stderr.read().decode()}")
    return {"seconds": statistics.median(times), "peak_kib": max(peaks)}


with tempfile.TemporaryDirectory() as folder:
    path = os.path.join(folder, "rigol.csv")
    write_rigol(path)
    results = {
        "bytes": os.path.getsize(path),
        "quarnel": measure([COMMAND, "--capture", path]),
        "sigrok": measure(["sigrok-cli", "-i", path, "-I",
                           f"csv:column_formats=-,a:samplerate={SAMPLE_RATE}:header=yes:start_line=2",
                           "-O", "null"]),
    }
with open(OUT, "w") as f:
    json.dump(results, f, indent=1)
ratio = results["quarnel"]["seconds"] / results["sigrok"]["seconds"]
print(f"capture of {SAMPLES} samples ({results['bytes'] / 1e6:.1f} MB): quarnel-trame "
      f"{results['quarnel']['seconds']:.3f} s, {results['quarnel']['peak_kib'] / 1024:.1f} MiB; "
      f"sigrok-cli {results['sigrok']['seconds']:.3f} s, "
      f"{results['sigrok']['peak_kib'] / 1024:.1f} MiB; ratio {ratio:.2f}x")
