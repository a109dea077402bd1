#!/usr/bin/env python3
"""quarnel-trame's WaveJSON drawn by WaveDrom's own renderer (wavedrom-cli) as a handout shows
the line: no notch between equal bits, the TxD lane the line the VCD holds, time labels that a
browser lays out without overlap and within a percent of a bit of their time, and each frame
named. Usage: wavedrom_test.py QUARNEL_TRAME WORK_DIR WAVEDROM_CLI"""
import json
import os
import re
import subprocess
import sys
from fractions import Fraction

sys.dont_write_bytecode = True  # keep the source tree clean
from browser import text_boxes
from trame_tool import level_at, read_vcd, run

COMMAND, WORK, WAVEDROM = sys.argv[1], sys.argv[2], sys.argv[3]
if not os.access(WAVEDROM, os.X_OK):
    print(f"FAIL: no wavedrom-cli at {WAVEDROM}: run `make deps` to install it into the build folder")
    sys.exit(1)
os.makedirs(WORK, exist_ok=True)

# name, text, options, rate, unit the time labels are in, frame names (from the code tables)
CASES = [
    ("8E1-19200", "Bonjour", [], 19200, "µs",
     ["« B » 0x42", "« o » 0x6F", "« n » 0x6E", "« j » 0x6A", "« o » 0x6F", "« u » 0x75",
      "« r » 0x72"]),
    ("7O2-9600", "Hi!", ["--debit", "9600", "--donnees", "7", "--parite", "impaire", "--stop", "2"],
     9600, "µs", ["« H » 0x48", "« i » 0x69", "« ! » 0x21"]),
    ("8E1.5-2400", "Oui", ["--debit", "2400", "--stop", "1.5"], 2400, "µs",
     ["« O » 0x4F", "« u » 0x75", "« i » 0x69"]),
    ("break-12", "Oui", ["--pause-ligne", "12"], 19200, "µs",
     ["« O » 0x4F", "« u » 0x75", "« i » 0x69"]),
    ("pause-3", "AT", ["--pause", "3"], 19200, "µs", ["« A » 0x41", "« T » 0x54"]),
    ("300", "ok", ["--debit", "300"], 300, "ms", ["« o » 0x6F", "« k » 0x6B"]),
    # Long labels: 35 frames at 300 bit/s end past a second.
    ("300-long", "abcdefghijklmnopqrstuvwxyzABCDEFGHI", ["--debit", "300"], 300, "ms",
     [f"« {c} » 0x{ord(c):02X}" for c in "abcdefghijklmnopqrstuvwxyzABCDEFGHI"]),
    ("1-bit-per-second", "ok", ["--debit", "1"], 1, "ms", ["« o » 0x6F", "« k » 0x6B"]),
    ("1000000", "Az", ["--debit", "1000000"], 1_000_000, "µs", ["« A » 0x41", "« z » 0x7A"]),
    ("10000000", "Az", ["--debit", "10000000"], 10_000_000, "µs", ["« A » 0x41", "« z » 0x7A"]),
]

DATA_CELLS = set("=23456789")  # named cells: two in a row are two cells, not a notch
NUMBER = re.compile(r"\d+(\.\d+)?")
MIN_GAP_PX = 4

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def check_case(name, text, options, rate, unit, frame_names):
    paths = {kind: os.path.join(WORK, f"{name}.{kind}") for kind in ("json", "vcd", "svg")}
    for kind in ("json", "vcd"):
        status, _, err = run(COMMAND, [text, *options, "--format", kind, "-o", paths[kind]])
        check(status == 0 and err == "", f"{name} {kind}: exit {status}, {err!r}")
    drawn = subprocess.run([WAVEDROM, "-i", paths["json"], "-s", paths["svg"]], capture_output=True,
                           text=True, timeout=120)
    check(drawn.returncode == 0 and drawn.stderr == "",
          f"{name}: wavedrom-cli exit {drawn.returncode}, {drawn.stderr!r}")
    if failures:
        return
    with open(paths["json"], encoding="utf-8") as f:
        wave = json.load(f)
    with open(paths["svg"], encoding="utf-8") as f:
        svg = f.read()

    # Two equal levels in a row draw a notch: none written, none drawn (WaveDrom's bricks
    # "1m1", "0m0", "zmz" are a level meeting itself).
    for lane in wave["signal"]:
        written = lane["wave"].replace(".", "")
        repeats = [a for a, b in zip(written, written[1:]) if a == b and a not in DATA_CELLS]
        check(not repeats, f"{name}: lane {lane['name']} writes {repeats} twice in a row")
    notches = sorted(set(re.findall(r'href="#(([01xz])m\2)"', svg)))
    check(not notches, f"{name}: WaveDrom draws notches {notches}")

    # TxD with '.' holding the level is the VCD's line sampled in the middle of each character.
    lanes = {lane["name"]: lane["wave"] for lane in wave["signal"]}
    tx = lanes["TxD"]
    held, level = "", None
    for c in tx:
        level = level if c == "." else c
        held += level
    changes, _, end, _ = read_vcd(paths["vcd"])
    step = Fraction(end, len(tx))
    from_vcd = "".join(str(level_at(changes, step * i + step / 2)) for i in range(len(tx)))
    check(held == from_vcd, f"{name}: TxD {held} against the VCD {from_vcd}")

    # Time labels: one token per character boundary (and WaveDrom's appended one past the
    # end); each within 1 % of a bit of its exact time, with no trailing zero.
    tick = wave["head"]["tick"]
    tokens = tick.split() if isinstance(tick, str) else [str(t) for t in tick]
    check(len(tokens) == len(tx) + 1, f"{name}: {len(tokens)} tick labels for {len(tx)} characters")
    check(wave["foot"]["text"] == f"temps en {unit}", f"{name}: foot {wave['foot']['text']!r}")
    per_second = {"µs": 10**6, "ms": 10**3}[unit]
    char_time = Fraction(per_second, rate * (2 if "1.5" in options else 1))
    bit_time = Fraction(per_second, rate)
    labels = [(k, token) for k, token in enumerate(tokens) if NUMBER.fullmatch(token)]
    for k, token in labels:
        check(abs(Fraction(token) - k * char_time) <= bit_time / 100,
              f"{name}: label {token} at boundary {k}, exact {float(k * char_time)}")
        check(not re.search(r"\.\d*0$", token), f"{name}: label {token} has a trailing zero")

    # As Chromium lays the SVG out: the labels WaveDrom drew are ours, in order, apart from
    # each other and inside the picture; every frame is named.
    boxes = text_boxes(paths["svg"], os.path.join(WORK, "browser"))
    ticks = sorted((b for b in boxes if NUMBER.fullmatch(b["text"])), key=lambda b: b["x"])
    check([b["text"] for b in ticks] == [t for _, t in labels],
          f"{name}: WaveDrom drew labels {[b['text'] for b in ticks]}, "
          f"the file has {[t for _, t in labels]}")
    check(len(ticks) >= 3, f"{name}: only {len(ticks)} time labels")
    for a, b in zip(ticks, ticks[1:]):
        check(a["x"] + a["width"] + MIN_GAP_PX <= b["x"],
              f"{name}: labels {a['text']} and {b['text']} overlap or touch "
              f"({a['x']:.1f}+{a['width']:.1f} against {b['x']:.1f})")
    width = float(re.search(r'<svg[^>]*\swidth="([\d.]+)"', svg).group(1))
    for b in ticks:
        check(b["x"] >= 0 and b["x"] + b["width"] <= width,
              f"{name}: label {b['text']} cut off at the picture's edge ({width})")
    shown = [b["text"] for b in boxes]
    for frame in frame_names:
        check(frame in shown, f"{name}: frame {frame!r} not drawn")
    frames = lanes.get("trames", "")
    check(sum(c in DATA_CELLS for c in frames) == len(frame_names),
          f"{name}: the frame lane has not one cell per frame: {frames!r}")


for case in CASES:
    check_case(*case)

for failure in failures:
    print("FAIL:", failure)
print(f"{len(CASES)} pictures checked" if not failures else "")
sys.exit(1 if failures else 0)
