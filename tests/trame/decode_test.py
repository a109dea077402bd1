#!/usr/bin/env python3
"""quarnel-trame's VCD, CSV and WaveJSON read back by tools we did not write: sigrok-cli's UART
decoder gives back every value of a table of formats with no parity or frame error; the French
CSV is read as a spreadsheet reads it; the JSON is strict and its TxD lane is the line that
the VCD holds. Usage: decode_test.py QUARNEL_TRAME WORK_DIR"""
import csv
import json
import os
import subprocess
import sys
from fractions import Fraction

sys.dont_write_bytecode = True  # keep the source tree clean
from trame_tool import CASES, level_at, read_vcd, decode, run, uart_options

COMMAND, WORK = sys.argv[1], sys.argv[2]
os.makedirs(WORK, exist_ok=True)

# The voltages each level kind must give to mark (1) and space (0).
LEVELS = {"rs232": {1: -5.0, 0: 5.0}, "ttl": {1: 5.0, 0: 0.0}, "ttl-inverse": {1: 0.0, 0: 5.0}}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def option(options, name, default):
    return options[options.index(name) + 1] if name in options else default


def check_case(name, text, options, expected):
    rate = int(option(options, "--debit", "19200"))
    data_bits = option(options, "--donnees", "8")
    uart = uart_options(rate, data_bits, option(options, "--parite", "paire"),
                        option(options, "--stop", "1"), option(options, "--ordre", "lsb"))
    levels = option(options, "--niveaux", "rs232")
    high = float(option(options, "--tension", "5"))
    want_volts = {bit: v / 5.0 * high for bit, v in LEVELS[levels].items()}
    digits = 3 if data_bits == "9" else 2
    want = [f"{int(v, 16):0{digits}X}" for v in expected.split()]

    paths = {kind: os.path.join(WORK, f"{name}.{kind}") for kind in ("vcd", "csv", "json")}
    paths["csv-fr"] = os.path.join(WORK, f"{name}-fr.csv")
    for kind, path in paths.items():
        status, _, err = run(COMMAND, [text, *options, "--format", kind, "-o", path])
        check(status == 0 and err == "", f"{name} {kind}: exit {status}, {err!r}")

    # VCD: decoded at about 100 samples a bit (the file's unit gives 100 to 999; sigrok takes
    # its time over the long line at 520).
    txd, volts, end, unit = read_vcd(paths["vcd"])
    downsample = max(1, int(1 / (unit * rate * 100)))
    values, err = decode(f"vcd:downsample={downsample}", paths["vcd"], uart)
    check(values == want, f"{name} vcd: sigrok decoded {values}, expected {want} {err}")
    # Every edge at round(k × bit time / 2) in the file's unit: exact, never a sum of rounded
    # steps.
    for t, _ in txd:
        k = round(Fraction(t) * unit * 2 * rate)
        check(abs(Fraction(t) - Fraction(k, 2 * rate) / unit) <= Fraction(1, 2),
              f"{name} vcd: edge at {t} is not a rounded half-bit multiple")
    check(end > txd[-1][0], f"{name} vcd: no time stamp after the last edge")
    check([v for _, v in volts] == [want_volts[b] for _, b in txd],
          f"{name} vcd: V_ligne {sorted(set(v for _, v in volts))}, expected {want_volts}")

    # CSV: sigrok reads the third column as the logic channel, at the default 100 samples a bit.
    values, err = decode(f"csv:column_formats=-,-,l:samplerate={rate * 100}:header=yes",
                         paths["csv"], uart)
    check(values == want, f"{name} csv: sigrok decoded {values}, expected {want} {err}")

    # French CSV as a spreadsheet reads it: ';' between cells, a decimal comma, every cell in
    # quotes (a spreadsheet that also splits on ',' keeps each number whole), the same samples.
    with open(paths["csv"], encoding="utf-8") as f:
        point_rows = [line.rstrip("\n").split(",") for line in f][1:]
    with open(paths["csv-fr"], encoding="utf-8", newline="") as f:
        french_lines = f.read().splitlines()
    unquoted = [line for line in french_lines
                if not (line.startswith('"') and line.endswith('"') and line.count('"') == 6)]
    check(not unquoted,
          f"{name} csv-fr: {len(unquoted)} lines with a cell out of quotes: {unquoted[:2]}")
    french_rows = list(csv.reader(french_lines, delimiter=";", quotechar='"', strict=True))
    check(french_rows[0] == ["temps (s)", "tension (V)", "TxD"],
          f"{name} csv-fr: header {french_rows[0]}")
    french_rows = french_rows[1:]
    check(len(french_rows) == len(point_rows) and all(len(r) == 3 for r in french_rows),
          f"{name} csv-fr: {len(french_rows)} rows, not three cells each as the CSV's {len(point_rows)}")
    step = 1.0 / (rate * 100)
    for i, (fr, pt) in enumerate(zip(french_rows, point_rows)):
        time, volt, bit = (float(cell.replace(",", ".")) for cell in fr)
        if i % 997 == 0 or i == len(french_rows) - 1:
            check(abs(time - i * step) < step / 100, f"{name} csv-fr row {i}: time {fr[0]}")
        check(volt == want_volts[int(bit)] and [float(c) for c in pt] == [time, volt, bit],
              f"{name} csv-fr row {i}: {fr} against {pt}")
        if failures:
            break

    # WaveJSON: strict JSON; its TxD lane, each '.' holding the level before it, sampled in
    # each character is the VCD's line, and a level is written only where it changes.
    def refuse(token):
        raise ValueError(f"not JSON: {token}")
    with open(paths["json"], encoding="utf-8") as f:
        wave = json.load(f, parse_constant=refuse)
    lanes = {lane["name"]: lane for lane in wave["signal"]}
    tx = lanes["TxD"]["wave"]
    held, level = "", None
    for c in tx:
        level = level if c == "." else c
        held += level
    written = tx.replace(".", "")
    check(all(a != b for a, b in zip(written, written[1:])), f"{name} json: TxD {tx} repeats a level")
    step = Fraction(end, len(tx))
    from_vcd = "".join(str(level_at(txd, step * (i + Fraction(1, 2)))) for i in range(len(tx)))
    check(held == from_vcd, f"{name} json: TxD {held} against the VCD {from_vcd}")
    bits = lanes["bits"]
    check(len(bits["wave"]) == len(tx) and len(bits["data"]) == sum(c in "=23456789" for c in bits["wave"]),
          f"{name} json: the bit lane does not name one cell per value")
    check(bits["data"].count("Start") == len(want), f"{name} json: {bits['data'].count('Start')} Start")
    frames = lanes["trames"]
    check(len(frames["wave"]) == len(tx)
          and len(frames["data"]) == sum(c in "=23456789" for c in frames["wave"]) == len(want),
          f"{name} json: the frame lane does not name one cell per frame")


for case in CASES:
    check_case(*case)

# PulseView samples a VCD at one over its time unit and holds every sample: sigrok's reader,
# which PulseView uses, must get 50 to 1000 samples a bit at any rate.
for rate in (300, 9600, 19200, 115200, 1_000_000, 10_000_000):
    path = os.path.join(WORK, f"rate-{rate}.vcd")
    status, _, err = run(COMMAND, ["U", "--debit", str(rate), "--format", "vcd", "-o", path])
    shown = subprocess.run(["sigrok-cli", "-I", "vcd", "-i", path, "--show"], capture_output=True,
                           text=True, timeout=60).stdout
    samplerate = [line.split(":")[1].strip() for line in shown.splitlines() if line.startswith("Samplerate")]
    per_bit = Fraction(int(samplerate[0]), rate) if samplerate else 0
    check(status == 0 and 50 <= per_bit <= 1000,
          f"{rate} bit/s: sigrok samples the VCD at {samplerate} ({float(per_bit):.1f} a bit) {err}")

# The process locale must not reach the files: under a French locale (built here from the
# system's locale sources, so that none need be installed) every output is byte for byte the
# same as under C, where a number written through the C library would get a decimal comma.
locales = os.path.join(WORK, "locales")
os.makedirs(locales, exist_ok=True)
built = subprocess.run(["localedef", "-i", "fr_FR", "-f", "UTF-8", os.path.join(locales, "fr_FR.UTF-8")],
                       capture_output=True, text=True)
french = {"LOCPATH": locales, "LC_ALL": "fr_FR.UTF-8", "LANG": "fr_FR.UTF-8"}
decimal = subprocess.run(["python3", "-c", "import locale; locale.setlocale(locale.LC_ALL, ''); "
                          "print(locale.localeconv()['decimal_point'])"],
                         capture_output=True, text=True, env={**os.environ, **french}).stdout.strip()
check(decimal == ",", f"the French locale was not built ({built.stderr.strip()})")
for kind in ("vcd", "csv", "csv-fr", "json", "svg"):
    args = ["Bonjour", "--niveaux", "ttl", "--tension", "3.3", "--debit", "9600", "--format", kind]
    outputs = [run(COMMAND, args + ["-o", "-"], env=env)[1] for env in ({"LC_ALL": "C"}, french)]
    check(outputs[0] == outputs[1] and outputs[0], f"{kind}: the French locale changes the output")

for failure in failures:
    print("FAIL:", failure)
print(f"{len(CASES)} formats checked" if not failures else "")
sys.exit(1 if failures else 0)
