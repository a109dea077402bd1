#!/usr/bin/env python3
"""The physical line (--montee, --pente, --cable, --bruit, --graine) run for real. Our receiver's
verdicts against sigrok-cli's UART decoder, which we did not write, reading the CSV's logic
column sampled 16 times a bit, at the receiver's ticks: slow edges and noise must make some
frames wrong, and both must agree on every frame. The CSV's and the VCD's logic level must be
what the receiver's thresholds make of their own voltage column, worked here from the rule
(RS-232: above +3 V space, below -3 V mark; TTL: above 2 V high, below 0,8 V low; between them
the last level). The same seed gives the same bytes, another seed other bytes.
Usage: physical_test.py QUARNEL_TRAME WORK_DIR"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
from trame_tool import decode, differences, our_frames, read_vcd, run, sigrok_frames, uart_options

COMMAND, WORK = sys.argv[1], sys.argv[2]
os.makedirs(WORK, exist_ok=True)

RATE = 9600  # a bit lasts 104,2 µs
SAMPLE_RATE = 16 * RATE
TEXT = "Bonjour, U*Zj!"
IDLE_AFTER = 16  # bits of idle appended for sigrok, which stops where the file stops
ANNOTATIONS = "rx-data:rx-start:rx-parity-ok:rx-parity-err:rx-warnings:rx-break"

# name, options, parity, levels. Rows marked True must read some frame wrong.
ROWS = [
    ("cable of 10 µs", ["--cable", "10"], "paire", "rs232", False),
    ("cable of 80 µs", ["--cable", "80"], "paire", "rs232", True),
    ("rise of 125 µs", ["--montee", "125"], "paire", "rs232", True),
    ("slew of 0,07 V/µs through 20 µs", ["--pente", "0,07", "--cable", "20"], "aucune", "rs232", True),
    ("noise of 3,5 V, seed 1", ["--bruit", "3.5", "--graine", "1"], "paire", "rs232", True),
    ("noise of 3,5 V, seed 2", ["--bruit", "3.5", "--graine", "2"], "aucune", "rs232", True),
    ("noise of 1,2 V on TTL", ["--bruit", "1.2", "--graine", "3", "--niveaux", "ttl"], "paire", "ttl", True),
    ("noise and cable on inverted TTL",
     ["--bruit", "1.2", "--cable", "15", "--graine", "4", "--niveaux", "ttl-inverse"], "impaire",
     "ttl-inverse", True),
]

THRESHOLDS = {"rs232": (-3.0, 3.0, False), "ttl": (0.8, 2.0, True), "ttl-inverse": (0.8, 2.0, False)}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def threshold_disagreements(samples, levels):
    """(volts, level) pairs in time order whose level is not what the thresholds read; a
    voltage within a millivolt of a threshold (the files round to it) is taken either way."""
    low, high, mark_is_high = THRESHOLDS[levels]
    mark, wrong = True, []
    for volts, level in samples:
        if abs(volts - low) <= 0.001 or abs(volts - high) <= 0.001:
            mark = level == 1
            continue
        if volts > high:
            mark = mark_is_high
        elif volts < low:
            mark = not mark_is_high
        if level != int(mark):
            wrong.append((volts, level))
    return wrong


def csv_samples(path):
    with open(path, encoding="utf-8") as f:
        rows = [line.split(",") for line in f.read().splitlines()[1:]]
    return [(float(volts), int(level)) for _, volts, level in rows]


def vcd_samples(path):
    txd, volts, _, _ = read_vcd(path)
    changes = dict(txd)
    level, samples = 1, []
    for t, v in volts:
        level = changes.get(t, level)
        samples.append((v, level))
    return samples


wrong_rows = []
for name, options, parity, levels, must_go_wrong in ROWS:
    base = ["--debit", str(RATE), "--parite", parity, *options]
    csv_path = os.path.join(WORK, f"{len(wrong_rows)}-{levels}.csv")
    status, stdout, err = run(COMMAND, [TEXT, *base, "--verdict", "--frequence", str(SAMPLE_RATE),
                                        "--format", "csv", "-o", csv_path])
    if status != 0 or err:
        failures.append(f"{name}: exit {status}, {err!r}")
        continue
    samples = csv_samples(csv_path)
    check(not threshold_disagreements(samples, levels),
          f"{name} (csv): levels the thresholds do not read: {threshold_disagreements(samples, levels)[:3]}")
    idle_volts = samples[-1][0] if samples[-1][1] == 1 else None
    check(idle_volts is not None, f"{name}: the CSV does not end idle")
    with open(csv_path, "a", encoding="utf-8") as f:
        first = len(samples)
        f.write("".join(f"{n / SAMPLE_RATE:.10f},{idle_volts},1\n"
                        for n in range(first, first + 16 * IDLE_AFTER)))
    # The logic column is 1 at mark whatever the levels: sigrok reads it as it is.
    uart = uart_options(RATE, 8, parity, "1", "lsb")
    lines, err = decode(f"csv:column_formats=-,-,l:samplerate={SAMPLE_RATE}:header=yes", csv_path,
                        uart, ANNOTATIONS)
    check(not err.strip(), f"{name}: sigrok says {err.strip()}")
    ours = our_frames(stdout)
    theirs, _ = sigrok_frames(lines, parity)
    failures.extend(differences(name, ours, theirs))
    read_right = [frame for _, frame in ours] == [
        (value, "sans" if parity == "aucune" else "juste", True) for value in TEXT.encode()]
    if must_go_wrong:
        check(not read_right, f"{name}: every frame read right, expected some wrong")
    else:
        check(read_right, f"{name}: frames read wrong: {[line for line, _ in ours]}")

    vcd_path = csv_path.replace(".csv", ".vcd")
    status, _, err = run(COMMAND, [TEXT, *base, "--format", "vcd", "-o", vcd_path])
    check(status == 0 and not err, f"{name} (vcd): exit {status}, {err!r}")
    if status == 0:
        wrong = threshold_disagreements(vcd_samples(vcd_path), levels)
        check(not wrong, f"{name} (vcd): levels the thresholds do not read: {wrong[:3]}")
    wrong_rows.append(name)

# The same seed, the same bytes; another seed, other bytes: a sheet can be given again.
noise = ["Bonjour", "--bruit", "2", "--cable", "5", "--format", "csv", "-o", "-"]
_, seven, _ = run(COMMAND, [*noise, "--graine", "7"])
_, again, _ = run(COMMAND, [*noise, "--graine", "7"])
_, eight, _ = run(COMMAND, [*noise, "--graine", "8"])
check(seven and seven == again, "seed 7 twice: the CSVs differ")
check(seven != eight, "seeds 7 and 8: the same CSV")
_, first, _ = run(COMMAND, ["Bonjour", "--bruit", "2", "--graine", "7", "--format", "vcd", "-o", "-"])
_, second, _ = run(COMMAND, ["Bonjour", "--bruit", "2", "--graine", "7", "--format", "vcd", "-o", "-"])
check(first and first == second, "seed 7 twice: the VCDs differ")

# Square edges and no noise: the physical line's levels are the line as sent.
_, square, _ = run(COMMAND, ["Bonjour", "--montee", "0", "--format", "csv", "-o", "-"])
_, plain, _ = run(COMMAND, ["Bonjour", "--format", "csv", "-o", "-"])
levels_of = lambda data: [line.rsplit(b",", 1)[1] for line in data.splitlines()]
check(square and levels_of(square) == levels_of(plain),
      "--montee 0: the CSV's levels differ from those without a physical line")

for failure in failures:
    print("FAIL:", failure)
print(f"{len(wrong_rows)} rows read by both" if not failures else "")
sys.exit(1 if failures else 0)
