#!/usr/bin/env python3
"""quarnel-trame's French CSV opened by LibreOffice Calc as its text import dialog opens it by
default in French (comma, semicolon and tab ticked, '"' around text), and with ';' alone: the
header is text, every sample row three numbers, times one sample step apart, voltages the
line's two levels and the logic column agreeing with them. Calc converts the imports to flat
XML, which this script reads. Usage: spreadsheet_test.py QUARNEL_TRAME WORK_DIR"""
import os
import shutil
import sys
from decimal import Decimal
from fractions import Fraction

sys.dont_write_bytecode = True  # keep the source tree clean
from calc_sheet import FRENCH_DIALOG, SEMICOLON_ONLY, convert
from trame_tool import run

COMMAND, WORK = sys.argv[1], sys.argv[2]

# name, options, bit rate, the voltages of mark (1) and space (0) that the levels give:
# RS-232 puts mark at -V and space at +V, TTL mark at +V and space at 0 V.
CASES = [
    ("rs232-5V-19200", [], 19200, {1: "-5", 0: "5"}),
    ("rs232-12V-300", ["--tension", "12", "--debit", "300"], 300, {1: "-12", 0: "12"}),
    ("ttl-3.3V-19200", ["--niveaux", "ttl", "--tension", "3.3"], 19200, {1: "3.3", 0: "0"}),
    ("ttl-3.3V-300", ["--niveaux", "ttl", "--tension", "3.3", "--debit", "300"], 300,
     {1: "3.3", 0: "0"}),
]
TEXT = "Bonjour"
# 8E1: 2 bit times of rest, 7 frames of 11 bits, 2 of rest; 100 samples a bit.
SAMPLES = (2 + 7 * 11 + 2) * 100
# The first frame, 'B' = 0x42, bit by bit from the start of the line: rest, rest, start, the
# data bits LSB first 0 1 0 0 0 0 1 0, even parity 0 (two ones), stop.
FIRST_FRAME = [1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1]
HEADER = ["temps (s)", "tension (V)", "TxD"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def check_sheet(name, rows, rate, volts):
    if not check(rows, f"{name}: empty sheet"):
        return
    check(rows[0] == [("string", h) for h in HEADER], f"{name}: header {rows[0]}")
    samples = rows[1:]
    check(len(samples) == SAMPLES, f"{name}: {len(samples)} sample rows, expected {SAMPLES}")
    step = Fraction(1, rate * 100)
    want_levels = {Decimal(v): bit for bit, v in volts.items()}
    for i, row in enumerate(samples):
        if not check(len(row) == 3 and all(kind == "float" for kind, _ in row),
                     f"{name} row {i + 2}: not three numbers: {row}"):
            break
        time, volt, bit = (Fraction(value) for _, value in row)
        if not (check(abs(time - i * step) < step / 100,
                      f"{name} row {i + 2}: time {float(time)} s, expected {float(i * step)} s")
                and check(row[1][1] in want_levels and want_levels[row[1][1]] == bit,
                          f"{name} row {i + 2}: {float(volt)} V with logic {bit}, levels {volts}")):
            break
    # Each bit read in the middle of its 100 rows.
    middles = [samples[k * 100 + 50] for k in range(len(FIRST_FRAME)) if k * 100 + 50 < len(samples)]
    read = [row[2][1] if len(row) > 2 else None for row in middles]
    check(read == FIRST_FRAME, f"{name}: the first frame reads {read}, expected {FIRST_FRAME}")


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
home = os.path.join(WORK, "home")
os.makedirs(home)
paths = []
for name, options, _, _ in CASES:
    paths.append(os.path.join(WORK, f"{name}.csv"))
    status, _, err = run(COMMAND, [TEXT, *options, "--format", "csv-fr", "-o", paths[-1]])
    check(status == 0 and err == "", f"{name}: quarnel-trame exit {status}, {err!r}")

# The default dialog must really split on commas, or the rest proves nothing: the first file
# without its quotes comes apart on its decimal commas.
control = os.path.join(WORK, "sans-guillemets.csv")
with open(paths[0], encoding="utf-8") as f, open(control, "w", encoding="utf-8") as out:
    out.write(f.read().replace('"', ""))

dialog = convert(paths + [control], FRENCH_DIALOG, os.path.join(WORK, "dialog"), home, check)
semicolon = convert(paths, SEMICOLON_ONLY, os.path.join(WORK, "semicolon"), home, check)

for (name, _, rate, volts), by_dialog, by_semicolon in zip(CASES, dialog, semicolon):
    check_sheet(name, by_dialog, rate, volts)
    check(by_semicolon == by_dialog, f"{name}: ';' alone reads another sheet than the dialog")
if dialog[-1]:
    check(any(len(row) > 3 for row in dialog[-1][1:]),
          "the dialog's options did not split on commas: the unquoted control read whole")

for failure in failures:
    print("FAIL:", failure)
print(f"{len(CASES)} French CSV files read by Calc" if not failures else "")
sys.exit(1 if failures else 0)
