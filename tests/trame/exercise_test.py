#!/usr/bin/env python3
"""Exercise sheets read back as a reader gets them: the PDF's pages and text through poppler,
every answer on the answer pages checked against sigrok-cli's UART decoder reading the same
frame rebuilt by quarnel-trame, the printed seed giving the same sheet again, and no word
outside the printable part of an A4 page.
Usage: exercise_test.py QUARNEL_TRAME WORK_DIR"""
import math
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True  # keep the source tree clean
from trame_tool import decode, run, uart_options

COMMAND, WORK = sys.argv[1], sys.argv[2]
os.makedirs(WORK, exist_ok=True)

KINDS = {"Quel caractère ?": "read", "Dessinez la trame": "draw", "La parité est-elle juste ?": "parity",
         "Combien de temps ?": "duration", "Quel débit ?": "rate", "Quel format ?": "format",
         "Que lit le récepteur ?": "receiver"}
PARITY = {"N": "aucune", "E": "paire", "O": "impaire", "M": "marque", "S": "espace"}
HEADING = re.compile(r"Exercice (\d+) — (" + "|".join(re.escape(k) for k in KINDS) + ")")

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def sheet(name, args):
    """Writes a sheet; returns its path and its pages' text."""
    path = os.path.join(WORK, name + ".pdf")
    status, out, err = run(COMMAND, ["--exercice", *args, "-o", path])
    if status != 0:
        sys.exit(f"{name}: exit {status}: {err}")
    text = subprocess.run(["pdftotext", "-enc", "UTF-8", path, "-"], capture_output=True, text=True,
                          check=True).stdout
    return path, text.split("\f")[:-1]


def blocks(pages):
    """Each exercise's number, kind and text (whitespace made single), for the exercise pages
    and for the answer pages."""
    found = {"exercises": [], "answers": []}
    for page in pages:
        side = "answers" if page.lstrip().startswith("Corrigé") else "exercises"
        flat = " ".join(page.split())
        marks = list(HEADING.finditer(flat))
        for i, mark in enumerate(marks):
            end = marks[i + 1].start() if i + 1 < len(marks) else len(flat)
            found[side].append((int(mark.group(1)), KINDS[mark.group(2)], flat[mark.end():end]))
    return found


def answer_fields(kind, text):
    """What an answer says: format, sent code, bits in line order, flipped bits, read code,
    parity verdict. None for a field it does not give."""
    fields = {}
    m = re.match(r" \((\d)([NEOMS])(1\.5|1|2), (\d+) bit/s\)", text)
    if not m:
        return None
    fields["data_bits"], fields["parity"], fields["stop"], fields["rate"] = m.groups()
    m = re.search(r"Trame : start 0, données ([01 ]+?) \(b(\d) d'abord\)(?:, parité ([01]))?, stop ([01 ]+)", text)
    if not m:
        return None
    fields["line_bits"] = m.group(1).replace(" ", "")
    fields["msb_first"] = m.group(2) != "0"
    fields["parity_bit"] = m.group(3)
    if kind == "read":
        m = re.search(r"= (0x[0-9A-F]+) : le caractère(?: « (.) »| \(([^)]+)\))?", text)
        fields["sent"] = fields["read"] = m and m.group(1)
        fields["character"] = m and (m.group(2) or m.group(3))
        fields["flipped"] = []
    elif kind == "draw":
        m = re.search(r"(?:« (.) »|([A-Z]{2,3}, [^=]+|espace)) = (0x[0-9A-F]+)", text)
        fields["character"], fields["sent"] = ((m.group(1) or m.group(2)), m.group(3)) if m else (None, None)
        fields["read"] = fields["sent"]
        fields["flipped"] = []
    else:
        read = re.search(r"Lu : .*? = (0x[0-9A-F]+)", text)
        verdict = re.search(r"la parité (?:paire|impaire) est (juste|fausse)", text)
        sent = re.search(r"Envoyé : (0x[0-9A-F]+)(?: « . »| \([^)]*\))?, (aucun bit inversé|(b\d)(?: et (b\d))? inversés?)", text)
        if not (read and verdict and sent):
            return None
        fields["read"], fields["parity_holds"] = read.group(1), verdict.group(1) == "juste"
        fields["sent"] = sent.group(1)
        fields["flipped"] = [b[1:] for b in sent.group(3, 4) if b]
    return fields


def sigrok_reading(name, fields):
    """The frame of the answer rebuilt by quarnel-trame as a VCD, read by sigrok: its data bits
    in line order, its value and whether it saw a parity error."""
    parity = PARITY[fields["parity"]]
    order = "msb" if fields["msb_first"] else "lsb"
    path = os.path.join(WORK, name + ".vcd")
    args = ["--hex", fields["sent"][2:], "--debit", fields["rate"], "--donnees", fields["data_bits"],
            "--parite", parity, "--stop", fields["stop"], "--ordre", order, "--format", "vcd", "-o", path]
    if fields["flipped"]:
        args += ["--inverser", ",".join(fields["flipped"])]
    status, _, err = run(COMMAND, args)
    if status != 0:
        return f"quarnel-trame {args} failed: {err}"
    lines, _ = decode("vcd", path, uart_options(fields["rate"], fields["data_bits"], parity, fields["stop"], order),
                      "rx-data:rx-data-bits:rx-parity-err")
    bits = "".join(line for line in lines if line in ("0", "1"))
    values = [line for line in lines if re.fullmatch(r"[0-9A-F]{2,3}", line)]
    return {"bits": bits, "values": values, "parity_error": "Parity error" in lines}


def named(character, code):
    """Whether an answer names the character of `code` right: itself when it prints, else the
    name a class uses for it."""
    value = int(code, 16)
    names = {0x0D: "CR, retour chariot", 0x0A: "LF, saut de ligne", 0x1B: "ESC, échappement", 0x09: "TAB, tabulation",
             0x00: "NUL, caractère nul", 0x20: "espace"}
    return character == names.get(value, bytes([value]).decode("latin-1"))


def check_answers(sheet_name, found, characters="abcdefghijklmnopqrstuvw"):
    jobs = []
    for number, kind, text in found["answers"]:
        if kind not in ("read", "draw", "parity"):
            continue
        fields = answer_fields(kind, text)
        check(fields is not None and None not in (fields.get("sent"), fields.get("read")),
              f"{sheet_name} answer {number}: cannot read it: {text!r}")
        if fields and fields.get("sent"):
            jobs.append((number, kind, text, fields))
    with ThreadPoolExecutor(max_workers=2) as pool:
        readings = list(pool.map(lambda job: sigrok_reading(f"{sheet_name}-{job[0]}", job[3]), jobs))
    for (number, kind, text, fields), reading in zip(jobs, readings):
        where = f"{sheet_name} answer {number} ({kind})"
        if isinstance(reading, str):
            failures.append(f"{where}: {reading}")
            continue
        check([int(v, 16) for v in reading["values"]] == [int(fields["read"], 16)],
              f"{where}: says it reads {fields['read']}, sigrok reads {reading['values']}: {text!r}")
        check(reading["bits"] == fields["line_bits"],
              f"{where}: says the data bits go {fields['line_bits']}, sigrok saw {reading['bits']}")
        if kind == "parity":
            check(fields["parity_holds"] == (not reading["parity_error"]),
                  f"{where}: says parity {'holds' if fields['parity_holds'] else 'fails'}, sigrok "
                  f"{'saw' if reading['parity_error'] else 'did not see'} a parity error: {text!r}")
            check(len(fields["flipped"]) <= 2, f"{where}: {fields['flipped']} flipped")
        else:
            check(not reading["parity_error"], f"{where}: sigrok saw a parity error")
            shown = fields["character"]
            check(named(shown, fields["sent"]), f"{where}: shows « {shown} » for {fields['sent']}")
            check(chr(int(fields["sent"], 16)) in characters, f"{where}: {fields['sent']} is not one of {characters!r}")


# A class sheet in the default 8E1: exercises first, then answer pages of their own, every
# exercise answered under its own number and kind, and the answers agree with sigrok.
path, pages = sheet("class", ["12", "--graine", "2026"])
found = blocks(pages)
info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
check("595 x 842 pts (A4)" in info, f"class sheet is not A4 portrait: {info}")
sides = ["answers" if page.lstrip().startswith("Corrigé") else "exercises" for page in pages]
check(sides == sorted(sides, key=lambda side: side == "answers") and sides[0] == "exercises" and
      sides[-1] == "answers", f"class sheet pages in this order: {sides}")
check(all("graine 2026" in page for page in pages), "a class sheet page does not show its seed")
exercises = [(number, kind) for number, kind, _ in found["exercises"]]
answers = [(number, kind) for number, kind, _ in found["answers"]]
check([number for number, _ in exercises] == list(range(1, 13)), f"exercises numbered {exercises}")
check(answers == exercises, f"answers {answers} do not follow the exercises {exercises}")
check({kind for _, kind in exercises} == {"read", "draw", "parity"}, f"not every kind on the sheet: {exercises}")
check(all("8E1, 19200 bit/s" in text for *_, text in found["answers"]), "a class answer is not in 8E1")
# The character a pupil is asked to draw is the one the answer draws.
asked = {n: re.search(r"du caractère « (.) »", text).group(1) for n, kind, text in found["exercises"]
         if kind == "draw"}
drawn = {n: re.search(r"« (.) » =", text).group(1) for n, kind, text in found["answers"] if kind == "draw"}
check(asked == drawn, f"asked to draw {asked}, the answers draw {drawn}")
check_answers("class", found)

# Wider formats, most significant bit first, at 9600 bit/s.
_, wide = sheet("wide", ["15", "--graine", "77", "--formats", "8E1,7O2,8N1.5,9E2", "--debit", "9600",
                         "--ordre", "msb"])
found = blocks(wide)
formats = {re.match(r" \((\w+(?:\.5)?),", text).group(1) for *_, text in found["answers"]}
check(formats <= {"8E1", "7O2", "8N1.5", "9E2"} and len(formats) > 1, f"wide sheet formats {formats}")
check(all(not text.startswith(" (8N1.5") for _, kind, text in found["answers"] if kind == "parity"),
      "a parity exercise without a parity bit")
check(all("bit de poids fort d'abord" in text for *_, text in found["exercises"]),
      "a wide sheet exercise does not say the bits go most significant first")
check_answers("wide", found)

# The same seed gives the same sheet; another seed another. A sheet written without a seed
# prints the one it drew, and that seed gives it again.
check(sheet("again", ["12", "--graine", "2026"])[1] == pages, "seed 2026 gave two different sheets")
check(sheet("other", ["12", "--graine", "2027"])[1] != pages, "seeds 2026 and 2027 gave the same sheet")
_, first = sheet("fresh-1", ["6"])
_, second = sheet("fresh-2", ["6"])
check(first != second, "two sheets without a seed are the same")
seed = re.search(r"graine (\d+)", first[0])
check(seed is not None, "a sheet without --graine does not print its seed")
if seed:
    check(sheet("fresh-again", ["6", "--graine", seed.group(1)])[1] == first,
          f"the printed seed {seed.group(1)} does not give the sheet again")

# A long sheet: nothing cut at the page's edges (every word within 20 pt of the edge),
# and the answers begin on a page of their own.
path, long_pages = sheet("long", ["40", "--graine", "5", "--formats", "8E1,9O2,7E1.5"])
bbox = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True, check=True).stdout
page_count = 0
for page in re.finditer(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', bbox, re.S):
    page_count += 1
    width, height = float(page.group(1)), float(page.group(2))
    for word in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)',
                            page.group(3)):
        x0, y0, x1, y1 = map(float, word.groups()[:4])
        check(20 <= x0 and x1 <= width - 20 and 20 <= y0 and y1 <= height - 20,
              f"long sheet page {page_count}: « {word.group(5)} » at ({x0}, {y0}, {x1}, {y1}) is cut")
check(page_count == len(long_pages), f"long sheet: {page_count} pages in the boxes, {len(long_pages)} in text")
found = blocks(long_pages)
check([n for n, *_ in found["answers"]] == list(range(1, 41)), "long sheet: not every answer")
answer_pages = [p for p in long_pages if p.lstrip().startswith("Corrigé")]
check(not any(HEADING.search(p.split("Corrigé", 1)[0]) for p in answer_pages),
      "an exercise on an answer page")


# Characters of the teacher's own at the exam's ±12 V: controls named, answers read by sigrok.
_, own = sheet("own", ["9", "--graine", "31", "--caracteres", "\\r\\n\\x1BZ é", "--tension", "12"])
found = blocks(own)
check(all("RS-232 : repos et 1 à -12 V, 0 à +12 V" in text for *_, text in found["exercises"]),
      "the ±12 V levels are not on every exercise")
check_answers("own", found, characters="\r\n\x1bZ é")
check(any(re.search(r"CR, retour chariot|LF, saut de ligne|ESC, échappement|espace", t) for *_, t in found["answers"]),
      "no control character named on the own sheet")

SCOPE_BLUE = (0, 0, 200)


def read_ppm(path):
    """A binary PPM as pdftoppm writes it: (width, height, bytes, 3 a pixel)."""
    with open(path, "rb") as f:
        data = f.read()
    fields = data.split(maxsplit=4)
    width, height = int(fields[1]), int(fields[2])
    return width, height, fields[4][-width * height * 3:]


def scope_edges(ppm):
    """The screen's box and the trace's vertical edges, in pixels, found in a rendered page: the
    box is the only black frame whose sides run most of the page's width and the screen's
    height; the trace is the only blue."""
    width, height, data = read_ppm(ppm)

    def black(x, y):
        i = 3 * (y * width + x)
        return data[i] < 60 and data[i + 1] < 60 and data[i + 2] < 60

    def blue(x, y):
        i = 3 * (y * width + x)
        return data[i + 2] > 140 and data[i] < 90 and data[i + 1] < 90

    rows = [y for y in range(height) if sum(black(x, y) for x in range(0, width, 2)) > 0.25 * width]
    top, bottom = min(rows), max(rows)
    columns = [x for x in range(width) if sum(black(x, y) for y in range(top, bottom + 1, 2)) > 0.4 * (bottom - top)]
    left, right = min(columns), max(columns)
    tall = [x for x in range(left + 2, right - 1)
            if sum(blue(x, y) for y in range(top + 2, bottom - 1)) > 0.15 * (bottom - top)]
    edges, group = [], [tall[0]]
    for x in tall[1:]:
        if x - group[-1] > 2:
            edges.append(sum(group) / len(group))
            group = []
        group.append(x)
    edges.append(sum(group) / len(group))
    return (left, right), edges


# The rate read off the drawn screen: the trace's edges in the pixels, the bit time from the
# span between the first and the last edge over the number of bits between them (the span
# over the shortest gap), and the answer's rate agrees within the precision it states.
STANDARD = [1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200]
for seed in range(40, 52):
    path, rate_pages = sheet(f"rate-{seed}", ["1", "--graine", str(seed), "--sortes", "debit", "--formats",
                                             "8N1,7E1,8E2"])
    text = " ".join(rate_pages[-1].split())
    per_div = re.search(r"(\d+(?:,\d+)?) (µs|ms)/div", " ".join(rate_pages[0].split()))
    answer = re.search(r"Débit = 1 / Tbit = ([\d\u202f\u00a0 ]+?) bit/s : le débit normalisé le plus proche est "
                       r"([\d\u202f\u00a0 ]+?) bit/s ; écart = .*? = ([+-]?\d+,\d+) %", text)
    precision = re.search(r"connu à ±(\d+,\d) %", text)
    check(per_div and answer and precision, f"rate sheet {seed}: cannot read it: {text!r}")
    if not (per_div and answer and precision):
        continue
    check(not re.search(r"\d+ bit/s", " ".join(rate_pages[0].split())), f"rate sheet {seed}: the exercise states a rate")
    subprocess.run(["pdftoppm", "-r", "150", "-f", "1", "-l", "1", "-singlefile", path, path[:-4]], check=True)
    (left, right), edges = scope_edges(path[:-4] + ".ppm")
    seconds_per_div = float(per_div.group(1).replace(",", ".")) * (1e-6 if per_div.group(2) == "µs" else 1e-3)
    pixels_per_second = (right - left) / 10 / seconds_per_div
    # The frame worked from the character and format the exercise gives: where its level changes.
    asked = re.search(r"\((0x[0-9A-F]+)\) en (\d)([NEO])(1\.5|1|2), bit de poids (faible|fort)", " ".join(rate_pages[0].split()))
    value, data = int(asked.group(1), 16), int(asked.group(2))
    bits = [(value >> k) & 1 for k in range(data)]
    if asked.group(5) == "fort":
        bits.reverse()
    ones = sum(bits)
    parity = {"N": [], "E": [ones % 2], "O": [1 - ones % 2]}[asked.group(3)]
    line = [0] + bits + parity + [1]
    frame_edges = [k for k in range(len(line)) if line[k] != (line[k - 1] if k else 1)]
    check(len(edges) == len(frame_edges), f"rate sheet {seed}: {len(edges)} edges drawn, the frame has {frame_edges}")
    span = edges[-1] - edges[0]
    measured = frame_edges[-1] / (span / pixels_per_second)
    rate = int(re.sub(r"\D", "", answer.group(1)))
    nominal = int(re.sub(r"\D", "", answer.group(2)))
    deviation = float(answer.group(3).replace(",", "."))
    stated = float(precision.group(1).replace(",", "."))
    check(abs(measured - rate) / rate * 100 <= stated,
          f"rate sheet {seed}: the pixels give {measured:.0f} bit/s, the answer {rate} (±{stated} %)")
    check(nominal == min(STANDARD, key=lambda s: abs(s - measured)),
          f"rate sheet {seed}: the nearest standard rate to {measured:.0f} is not {nominal}")
    check(abs((rate - nominal) / nominal * 100 - deviation) < 0.01, f"rate sheet {seed}: deviation {deviation}")
    # The trigger sits one division in from the left.
    check(abs(edges[0] - left - (right - left) / 10) < 2, f"rate sheet {seed}: first edge at {edges[0]}, box {left}")

# Formats found: the line of the frames back to back, decoded by sigrok in the format the
# answer gives, carries the known characters without a parity or framing error.
_, format_pages = sheet("format", ["8", "--graine", "12", "--sortes", "format"])
found = blocks(format_pages)
asked = {n: re.findall(r"(?:« (.) »|([A-Z]{2,3}), [^=]*?) = 0x([0-9A-F]{2})", text)
         for n, kind, text in found["exercises"]}
for number, kind, text in found["answers"]:
    m = re.search(r"Format : (\d)([NEO])(1\.5|1|2) \((\d+) bit/s", text)
    check(m is not None, f"format answer {number}: no format: {text!r}")
    if not m:
        continue
    codes = " ".join(code for *_, code in asked[number])
    data, parity, stop, rate = m.groups()
    vcd = os.path.join(WORK, f"format-{number}.vcd")
    pname = PARITY[parity]
    run(COMMAND, ["--hex", codes, "--debit", rate, "--donnees", data, "--parite", pname, "--stop", stop,
                  "-o", vcd])
    lines, _ = decode("vcd", vcd, uart_options(rate, data, pname, stop, "lsb"))
    values = [l for l in lines if re.fullmatch(r"[0-9A-F]{2,3}", l)]
    check([int(v, 16) for v in values] == [int(c, 16) for c in codes.split()] and
          not any("error" in l.lower() for l in lines), f"format answer {number}: sigrok reads {lines} for {codes}")

# The receiver's reading beside sigrok's decoder at the receiver's rate. Sigrok sees the start
# edge exactly, ours up to 1/16 of its bit later: where no sender bit boundary falls between
# the two instants, they read the same bit.
_, receiver_pages = sheet("receiver", ["16", "--graine", "21", "--sortes", "recepteur", "--formats", "8E1,7O2,8N1"])
found = blocks(receiver_pages)
compared = 0
for (number, _, question), (_, _, text) in zip(found["exercises"], found["answers"]):
    sent = re.search(r"envoie .*?\((0x[0-9A-F]+)\) en (\d+) bit/s, (\d) bits de données, (parité paire|parité impaire|sans parité), (\d) bits? de stop", question)
    rate = re.search(r"trop (?:rapide|lent) : ([\d\u202f\u00a0 ,]+?) bit/s", question)
    read = re.search(r": (0x[0-9A-F]+)(?: « . »)?(, parité (juste|fausse))?, bit de stop (présent|absent)", text)
    instants = re.search(r"après le front de start : ([\d,· ]+)\.", text)
    check(sent and rate and read and instants, f"receiver {number}: cannot read it: {question!r} {text!r}")
    if not (sent and rate and read and instants):
        continue
    times = [float(t.replace(",", ".")) for t in instants.group(1).split(" · ")]
    receiver_rate = float(re.sub(r"[\u202f\u00a0 ]", "", rate.group(1)).replace(",", "."))
    receiver_bit = 1 / (receiver_rate / int(sent.group(2)))  # in sender bits
    if any(math.floor(t) != math.floor(t - receiver_bit / 16 - 0.006) for t in times):
        continue
    compared += 1
    pname = {"parité paire": "paire", "parité impaire": "impaire", "sans parité": "aucune"}[sent.group(4)]
    vcd = os.path.join(WORK, f"receiver-{number}.vcd")
    run(COMMAND, ["--hex", sent.group(1)[2:], "--debit", sent.group(2), "--donnees", sent.group(3), "--parite", pname,
                  "--stop", sent.group(5), "-o", vcd])
    sig_rate = str(round(receiver_rate))
    lines, _ = decode("vcd", vcd, uart_options(sig_rate, sent.group(3), pname, sent.group(5), "lsb"),
                      "rx-data:rx-parity-err:rx-warnings")
    values = [l for l in lines if re.fullmatch(r"[0-9A-F]{2,3}", l)]
    check(values[:1] == [read.group(1)[2:]], f"receiver {number}: says {read.group(1)}, sigrok {lines}")
    if read.group(3):
        check((read.group(3) == "fausse") == any("Parity error" in l for l in lines),
              f"receiver {number}: parity {read.group(3)}, sigrok {lines}")
    check((read.group(4) == "absent") == any("Frame error" in l or "stop bit" in l.lower() for l in lines),
          f"receiver {number}: stop {read.group(4)}, sigrok {lines}")
check(compared >= 5, f"only {compared} receiver answers compared with sigrok")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
