#!/usr/bin/env python3
"""quarnel-trame's VCD opened by GTKWave in a real window on the X server that DISPLAY names,
for every format of the shared table: GTKWave exits cleanly, finds TxD and V_ligne, ends where
the file ends (the last stop bit and the rest after it shown) and reads TxD's every change
where the file puts it. A Tcl script that GTKWave runs writes down what it found. Usage: gtkwave_test.py QUARNEL_TRAME WORK_DIR"""
import os
import shutil
import sys
from fractions import Fraction

sys.dont_write_bytecode = True  # keep the source tree clean
from trame_tool import CASES, VCD_UNITS, read_vcd, run, run_bounded

COMMAND, WORK = sys.argv[1], sys.argv[2]

# The time unit GTKWave counts in, named by its first letter.
DIMENSIONS = {"s": VCD_UNITS["s"], "m": VCD_UNITS["ms"], "u": VCD_UNITS["us"], "n": VCD_UNITS["ns"],
              "p": VCD_UNITS["ps"], "f": VCD_UNITS["fs"]}

# Braces quote the output path for Tcl, spaces and all.
SCRIPT = """\
set out [open {%s} w]
set count [gtkwave::getNumFacs]
puts $out "facs $count"
set txd ""
for {set i 0} {$i < $count} {incr i} {
    set name [gtkwave::getFacName $i]
    puts $out "fac $name"
    if {[string match *TxD $name]} { set txd $name }
}
puts $out "dimension [gtkwave::getTimeDimension]"
puts $out "max [gtkwave::getMaxTime]"
if {$txd ne ""} {
    puts $out "shown [gtkwave::addSignalsFromList [list $txd]]"
    puts $out "changes [gtkwave::signalChangeList $txd]"
}
puts $out "end"
close $out
gtkwave::/File/Quit
"""

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def read_found(path):
    """What the Tcl script wrote: facility names, and the other lines by their first word."""
    names, found = [], {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition(" ")
            if key == "fac":
                names.append(value)
            else:
                found[key] = value
    return names, found


def check_case(name, text, options):
    vcd = os.path.join(WORK, f"{name}.vcd")
    found_path = os.path.join(WORK, f"{name}.found")
    script = os.path.join(WORK, f"{name}.tcl")
    status, _, err = run(COMMAND, [text, *options, "--format", "vcd", "-o", vcd])
    if not check(status == 0, f"{name}: quarnel-trame exit {status}, {err!r}"):
        return
    with open(script, "w", encoding="utf-8") as f:
        f.write(SCRIPT % os.path.abspath(found_path))
    # GTKWave keeps settings under HOME: a home of its own, whatever the user's is.
    env = {**os.environ, "HOME": os.path.join(WORK, "home")}
    status, out, err = run_bounded(["gtkwave", "-S", script, vcd], timeout=120, env=env)
    said = (out + err).strip().splitlines()[-3:]
    ended = f"exit {status}" if status is not None else "killed after 120 s"
    check(status == 0, f"{name}: gtkwave {ended}, {said}")
    if not check(os.path.exists(found_path), f"{name}: GTKWave did not run the script, {said}"):
        return
    names, found = read_found(found_path)
    check("end" in found, f"{name}: the script stopped before its end: {found}")

    # GTKWave names a variable with its scope ("ligne.TxD").
    short = sorted(n.rpartition(".")[2] for n in names)
    check(short == ["TxD", "V_ligne"],
          f"{name}: GTKWave found {names} ({found.get('facs')} facilities)")
    txd, _, end, unit = read_vcd(vcd)
    if not check(unit, f"{name}: no $timescale in the file"):
        return
    # In seconds, and only where the level changes, as GTKWave lists them.
    changes = [(t * unit, level) for i, (t, level) in enumerate(txd) if i == 0 or txd[i - 1][1] != level]
    end *= unit
    dimension = DIMENSIONS.get(found.get("dimension"))
    if not check(dimension and found.get("max", "").isdigit(),
                 f"{name}: no time unit or end from GTKWave: {found}"):
        return
    check(int(found["max"]) * dimension == end,
          f"{name}: GTKWave ends at {found['max']} {found['dimension']}s, "
          f"the file at {float(end)} s")
    check(found.get("shown") == "1", f"{name}: TxD not added to the view: {found.get('shown')}")

    # Pairs of time and value; GTKWave closes the list with marks past the end of time.
    listed = found.get("changes", "").split()
    seen = [(int(t) * dimension, int(v)) for t, v in zip(listed[::2], listed[1::2])
            if int(t) * dimension <= end and v in ("0", "1")]
    check(seen == changes and len(seen) > 2,
          f"{name}: GTKWave reads {len(seen)} TxD changes, the file has {len(changes)}; first "
          f"difference {next((p for p in zip(seen, changes) if p[0] != p[1]), None)}")
    # After the last edge, into the stop bit, come at least one stop bit and two bit times of
    # rest: GTKWave must show them, not end the line at that edge.
    rate = int(options[options.index("--debit") + 1]) if "--debit" in options else 19200
    shown_end = int(found["max"]) * dimension
    check(seen and shown_end - seen[-1][0] >= Fraction(3, rate) - unit,
          f"{name}: GTKWave ends {float(shown_end - seen[-1][0]) * rate if seen else '?'} bit "
          f"times after the last edge, not 3 or more")


if not os.environ.get("DISPLAY"):
    print("FAIL: no DISPLAY: GTKWave needs an X server")
    sys.exit(1)
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(os.path.join(WORK, "home"))
# A physical line's VCD too, a voltage every 1/32 bit: with noise alone its TxD changes at the
# same instants as the line sent.
PHYSICAL_CASES = [("8E1-19200-noise", "Bonjour", ["--bruit", "0.5", "--graine", "3"])]
for name, text, options in [(c[0], c[1], c[2]) for c in CASES] + PHYSICAL_CASES:
    check_case(name, text, options)

for failure in failures:
    print("FAIL:", failure)
print(f"{len(CASES) + len(PHYSICAL_CASES)} VCD files opened by GTKWave" if not failures else "")
sys.exit(1 if failures else 0)
