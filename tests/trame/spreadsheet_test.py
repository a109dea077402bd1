#!/usr/bin/env python3
"""quarnel-trame's French CSV opened by LibreOffice Calc as its text import dialog opens it by
default in French (comma, semicolon and tab ticked, '"' around text), and with ';' alone: the
header is text, every sample row three numbers, times one sample step apart, voltages the
line's two levels and the logic column agreeing with them. Calc converts the imports to flat
XML, which this script reads. Usage: spreadsheet_test.py QUARNEL_TRAME WORK_DIR"""
import os
import pathlib
import shutil
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal
from fractions import Fraction

sys.dont_write_bytecode = True  # keep the source tree clean
from trame_tool import run, run_bounded

COMMAND, WORK = sys.argv[1], sys.argv[2]

# Calc's CSV filter options: separators, text delimiter ('"' = 34), character set (76 =
# UTF-8), first line, column formats (none), language (1036 = French).
FRENCH_DIALOG = "CSV:44/59/9,34,76,1,,1036"
SEMICOLON_ONLY = "CSV:59,34,76,1,,1036"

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

NS = {"office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
      "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
      "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0"}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def attribute(element, name):
    prefix, local = name.split(":")
    return element.get(f"{{{NS[prefix]}}}{local}")


def read_sheet(path):
    """The first sheet's rows, each a list of (value type, value) cells: the number for a
    float cell (a Decimal, exactly as Calc stored it), the text for a string cell."""
    table = ET.parse(path).getroot().find("office:body/office:spreadsheet/table:table", NS)
    rows = []
    for row in table.iter(f"{{{NS['table']}}}table-row"):
        cells = []
        for cell in row.findall("table:table-cell", NS):
            kind = attribute(cell, "office:value-type")
            if kind == "float":
                value = Decimal(attribute(cell, "office:value"))
            else:
                value = "\n".join("".join(p.itertext()) for p in cell.findall("text:p", NS))
            cells += [(kind, value)] * int(attribute(cell, "table:number-columns-repeated") or 1)
        rows += [cells] * int(attribute(row, "table:number-rows-repeated") or 1)
    return rows


def convert(paths, filter_options, out_dir, home):
    """Imports every CSV with one start of Calc, on a profile of its own (made afresh in the
    emptied work folder), and returns each one's rows (None where no file came out)."""
    profile = os.path.join(home, "profile")
    os.makedirs(out_dir, exist_ok=True)
    # HOME may be unset or read-only: Calc gets a home of its own.
    env = {**os.environ, "HOME": home}
    profile_url = pathlib.Path(profile).resolve().as_uri()
    status, out, err = run_bounded(
        ["soffice", "--headless", f"-env:UserInstallation={profile_url}",
         f"--infilter={filter_options}", "--convert-to", "fods", "--outdir", out_dir, *paths],
        timeout=300, env=env)
    check(status == 0, f"soffice {filter_options}: exit {status}, {out.strip()} {err.strip()}")
    sheets = []
    for path in paths:
        fods = os.path.join(out_dir, os.path.splitext(os.path.basename(path))[0] + ".fods")
        sheets.append(read_sheet(fods) if os.path.exists(fods) else None)
        check(sheets[-1] is not None, f"{filter_options}: no sheet from {path} ({out.strip()})")
    return sheets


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

dialog = convert(paths + [control], FRENCH_DIALOG, os.path.join(WORK, "dialog"), home)
semicolon = convert(paths, SEMICOLON_ONLY, os.path.join(WORK, "semicolon"), home)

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
