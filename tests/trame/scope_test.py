#!/usr/bin/env python3
"""quarnel-trame --ecran oscilloscope read as a student reads a scope's screen: the frame and
the graticule found in the PNG's pixels (ImageMagick gives them), the edges of the trace
measured against the divisions and compared with bit times worked by hand, the whole line
sampled column by column and decoded by sigrok-cli, and the PDF's words by pdftotext.
Usage: scope_test.py QUARNEL_TRAME WORK_DIR"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
from trame_tool import decode, run, tool

COMMAND, WORK = sys.argv[1], sys.argv[2]
os.makedirs(WORK, exist_ok=True)
SCOPE = ["--ecran", "oscilloscope"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def make(name, text, *options):
    path = os.path.join(WORK, name)
    status, _, err = run(COMMAND, [text, "-o", path, *SCOPE, *options])
    check(status == 0 and err == "", f"{name}: exit {status}, {err!r}")
    return path


class Picture:
    """A PNG's pixels, with what a reader finds in them."""

    def __init__(self, path):
        _, size, _ = tool("identify", "-format", "%w %h", path)
        self.width, self.height = map(int, size.split())
        _, self.raw, _ = tool("convert", path, "-depth", "8", "rgb:-")

    def rgb(self, x, y):
        i = 3 * (y * self.width + x)
        return self.raw[i], self.raw[i + 1], self.raw[i + 2]

    def grey(self, x, y, lightest, darkest=0):
        r, g, b = self.rgb(x, y)
        return max(r, g, b) - min(r, g, b) < 20 and darkest <= r <= lightest

    def blue(self, x, y):
        r, g, b = self.rgb(x, y)
        return b - r > 80 and b - g > 80

    def frame(self):
        """The screen's frame, (left, top, right, bottom): the rows that a dark grey line runs
        along for a third of the width, their first and last dark pixels."""
        rows = []
        for y in range(self.height):
            xs = [x for x in range(self.width) if self.grey(x, y, 170)]
            if len(xs) > self.width // 3:
                rows.append((y, xs[0], xs[-1]))
        top, bottom = rows[0], rows[-1]
        # A line drawn on a pixel boundary covers the two pixels either side of it.
        return ((top[1] + bottom[1]) / 2 + 0.5, top[0] + 0.5, (top[2] + bottom[2]) / 2 - 0.5,
                bottom[0] - 0.5)

    def lines(self, span, across, is_line):
        """The middles of the runs of columns (or rows) in `span` whose pixels across `across`
        are mostly `is_line`: the graticule's lines."""
        found, run_ = [], []
        for i in span:
            count = sum(1 for j in across if is_line(i, j))
            if count > len(across) // 4:
                run_.append(i)
            elif run_:
                found.append((run_[0] + run_[-1]) / 2)
                run_ = []
        return found

    def trace(self, left, right):
        """The trace's vertical edges (the middle of each run of columns where the blue fills
        more than half its height) and, per column, whether the blue lies in its upper half."""
        ys = [y for y in range(self.height) for x in range(left, right, 7) if self.blue(x, y)]
        top, bottom = min(ys), max(ys)
        edges, run_, upper, last = [], [], [], None
        for x in range(left, right):
            column = [y for y in range(top, bottom + 1) if self.blue(x, y)]
            if len(column) > (bottom - top) // 2:
                run_.append(x)
            else:
                if run_:
                    edges.append((run_[0] + run_[-1]) / 2)
                    run_ = []
                if column:
                    last = sum(column) / len(column) < (top + bottom) / 2
            upper.append(last)
        return edges, upper, top, bottom


# The graticule: 10 × 8 divisions of one size, read from the pixels. "U" at 9600 bit/s, 8N1,
# changes level at every bit: 104,17 µs (1/9600 s, by hand) between two edges. The trigger
# half a division in keeps the edges off the graticule's lines.
picture = Picture(make("graticule.png", "U", "--debit", "9600", "--parite", "aucune",
                       "--temps-div", "20us", "--volts-div", "2", "--declenchement", "0,5"))
left, top, right, bottom = picture.frame()
div = (right - left) / 10
check(abs((bottom - top) - 8 * div) <= 1.5, f"frame {left},{top} to {right},{bottom}: not 10 × 8")
inside_x = range(int(left) + 3, int(right) - 2)
inside_y = range(int(top) + 3, int(bottom) - 2)
light = lambda x, y: picture.grey(x, y, 245, 150)
columns = picture.lines(inside_x, inside_y, lambda x, y: light(x, y))
rows = picture.lines(inside_y, inside_x, lambda y, x: light(x, y))
check(len(columns) == 9 and all(abs(c - (left + (k + 1) * div)) <= 1.5
                                for k, c in enumerate(columns)),
      f"graticule columns {columns}, frame {left} to {right}")
check(len(rows) == 7 and all(abs(r - (top + (k + 1) * div)) <= 1.5 for k, r in enumerate(rows)),
      f"graticule rows {rows}, frame {top} to {bottom}")
# Nothing of the trace beside the frame, where the line runs on past the screen's edges: a
# scope shows it only on its screen (the frame's line itself covers a pixel either side).
beside = [(x, y) for y in range(int(top), int(bottom) + 1)
          for x in [*range(int(left) - 20, int(left) - 1), *range(int(right) + 3, int(right) + 21)]
          if picture.blue(x, y)]
check(not beside, f"the trace beside the frame at {beside[:4]}, frame {left} to {right}")
edges, _, high, low = picture.trace(int(left) + 2, int(right) - 1)
check(len(edges) >= 2, f"edges {edges}")
if len(edges) >= 2:
    pixel_us = 20 / div
    bit_us = (edges[1] - edges[0]) / div * 20
    check(abs(bit_us - 104.17) <= pixel_us, f"bit read as {bit_us:.2f} µs, 104,17 µs by hand")
# RS-232 at ±5 V, 2 V a division, 0 V on the centre line: the levels 2,5 divisions either side.
middle = (top + bottom) / 2
check(abs(high - (middle - 2.5 * div)) <= 2 and abs(low - (middle + 2.5 * div)) <= 2,
      f"levels at rows {high} and {low}, centre {middle}, a division {div}")

# A physical line on the screen: a driver 40 µs from 10 to 90 % of its swing takes 50 µs for
# the whole edge (by hand, 40 / 0,8), so the start bit's ramp, from -5 V at the trigger, is at
# -2,5 V 12,5 µs later and crosses 0 V at 25 µs.
picture = Picture(make("ramp.png", "U", "--debit", "9600", "--parite", "aucune", "--montee", "40",
                       "--temps-div", "20us", "--volts-div", "2", "--declenchement", "0,5"))
left, top, right, bottom = picture.frame()
div = (right - left) / 10
middle = (top + bottom) / 2


def trace_row(x):
    ys = [y for y in range(int(top) + 2, int(bottom) - 1) if picture.blue(x, y)]
    return sum(ys) / len(ys) if ys else None


rows = {x: trace_row(x) for x in range(int(left) + 2, int(right) - 1)}
crossing = next((x for x, y in rows.items() if y is not None and y < middle), None)
check(crossing is not None and abs(crossing - (left + (0.5 + 25 / 20) * div)) <= 1.5,
      f"the ramp crosses 0 V at column {crossing}, {left + 1.75 * div} by hand")
quarter = round(left + (0.5 + 12.5 / 20) * div)
check(rows.get(quarter) is not None and abs(rows[quarter] - (middle + 1.25 * div)) <= 2,
      f"the ramp at 12,5 µs on row {rows.get(quarter)}, {middle + 1.25 * div} by hand")

# The trigger: the first edge at the place asked for, the screen moved along the line when asked.
for trigger, shift, expected in [("1", None, 1), ("2,5", None, 2.5), ("7", None, 7),
                                 ("5", "2", 3), ("0.5", None, 0.5)]:
    options = ["--temps-div", "10us", "--parite", "aucune", "--declenchement", trigger]
    if shift:
        options += ["--decalage", shift]
    picture = Picture(make(f"trigger-{trigger}-{shift}.png", "U", *options))
    left, top, right, bottom = picture.frame()
    div = (right - left) / 10
    edges, _, _, _ = picture.trace(int(left) + 2, int(right) - 1)
    check(edges and abs(edges[0] - (left + expected * div)) <= 1.5,
          f"--declenchement {trigger} --decalage {shift}: first edge at {edges[:1]}, "
          f"{left + expected * div} expected")

# The whole line read back: "Ok", 8E1 at 19200 bit/s, the scope's own settings. By hand: the
# last edge 21 bits (1093,75 µs) after the trigger must fit in the 8,5 divisions right of it:
# 200 µs/div, the smallest 1-2-5 step past 128,7 µs; ±5 V in ±4 divisions: 2 V/div. A bit
# flipped on purpose is drawn as sent: 0x4F with its bit 0 flipped reads 0x4E, parity wrong.
for name, options, expected in [
        ("ok", [], ["4F", "6B"]),
        ("ok-flipped", ["--inverser", "0", "--trame", "1"], ["4E", "Parity error", "6B"])]:
    picture = Picture(make(f"{name}.png", "Ok", *options))
    left, top, right, bottom = picture.frame()
    div = (right - left) / 10
    _, upper, _, _ = picture.trace(int(left) + 2, int(right) - 1)
    csv = os.path.join(WORK, f"{name}.csv")
    with open(csv, "w") as f:
        f.write("TxD\n")
        # RS-232: the upper level is a space (0).
        f.writelines("0\n" if u else "1\n" for u in upper if u is not None)
    samples_per_bit = div * (1e6 / 19200) / 200
    values, err = decode(
        f"csv:column_formats=l:samplerate={round(samples_per_bit * 1000)}:header=yes", csv,
        "uart:rx=TxD:baudrate=1000:data_bits=8:parity=even:format=hex")
    check(values == expected, f"{name}: the screen decodes to {values} {err}")
pdf = make("ok.pdf", "Ok")
words = tool("pdftotext", pdf, "-")[1].decode().split()
check(words == ["La", "ligne", "série", "à", "l'oscilloscope", "T", "0", "200", "µs/div", "2",
                "V/div", "déclenchement", ":", "front", "montant,", "en", "T"],
      f"the PDF's words: {words}")
svg = make("ok.svg", "Ok")
status, _, err = tool("xmllint", "--noout", svg)
check(status == 0, f"xmllint: {err}")
# TTL: the start edge falls, 0 V two divisions under the centre.
words = tool("pdftotext", make("ttl.pdf", "Ok", "--niveaux", "ttl"), "-")[1].decode().split()
check("descendant," in words and "1 V/div" in " ".join(words), f"TTL: {words}")

# What the command refuses, and why.
for args, message in [
    (["--temps-div", "30us"], "« 30us » n'est pas un pas 1-2-5"),
    (["--temps-div", "20"], "« 20 » n'est pas un pas 1-2-5"),
    (["--temps-div", "5ns"], "« 5ns » n'est pas un pas 1-2-5"),
    (["--volts-div", "3"], "« 3 » n'est pas un pas 1-2-5"),
    (["--declenchement", "11"],
     "--declenchement : « 11 » n'est pas un nombre de divisions de 0 à 10"),
    (["--decalage", "-1"], "--decalage : « -1 » n'est pas un nombre de divisions"),
    (["--ecran", "ecran"],
     "--ecran : valeur « ecran » inconnue ; valeurs possibles : trames, oscilloscope"),
    (["--debut-a-droite"], "--debut-a-droite va avec --ecran trames"),
    (["--format", "vcd"], "--ecran oscilloscope dessine un document"),
]:
    status, _, err = run(COMMAND, ["U", "-o", os.path.join(WORK, "refused.png"), *SCOPE, *args])
    check(status == 2 and message in err, f"{args}: exit {status}, {err!r}")
status, _, err = run(COMMAND,
                     ["U", "-o", os.path.join(WORK, "refused.png"), "--temps-div", "20us"])
check(status == 2 and "--temps-div va avec --ecran oscilloscope" in err, f"without --ecran: {err!r}")
check(not os.path.exists(os.path.join(WORK, "refused.png")), "a refused command wrote a file")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("scope handouts: all checks passed")
