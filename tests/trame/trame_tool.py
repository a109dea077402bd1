"""What the quarnel-trame script tests share: running the command, the table of formats its
files are read back in, decoding them with sigrok-cli's UART decoder, which we did not write,
and running the programs that open them within a time limit."""
import bisect
import os
import re
import signal
import subprocess
from fractions import Fraction

SIGROK_PARITY = {"paire": "even", "impaire": "odd", "aucune": "none", "marque": "one",
                 "espace": "zero"}
SIGROK_STOP = {"1": "1.0", "1.5": "1.5", "2": "2.0"}

# The formats that the files are read back in: name, argument, options, the values a reader
# must find (worked by hand from the code tables).
CASES = [
    ("8E1-19200", "Bonjour", [], "42 6F 6E 6A 6F 75 72"),
    ("7O2-9600", "Hi!", ["--debit", "9600", "--donnees", "7", "--parite", "impaire", "--stop", "2"],
     "48 69 21"),
    ("8N1-115200-ttl", "Az", ["--debit", "115200", "--parite", "aucune", "--niveaux", "ttl"], "41 7A"),
    ("8M1-300-msb", "ok", ["--debit", "300", "--parite", "marque", "--ordre", "msb"], "6F 6B"),
    ("8S1.5-1000000", "é€", ["--debit", "1000000", "--parite", "espace", "--stop", "1.5"],
     "C3 A9 E2 82 AC"),
    ("5N1.5-2400-hex", "15 0A 1F 00", ["--hex", "--debit", "2400", "--donnees", "5", "--parite",
                                       "aucune", "--stop", "1.5"], "15 0A 1F 00"),
    ("6E2-4800-msb-hex", "3F 2A 01", ["--hex", "--debit", "4800", "--donnees", "6", "--stop", "2",
                                      "--ordre", "msb"], "3F 2A 01"),
    ("9O1-57600-hex", "1FF 100 0AA", ["--hex", "--debit", "57600", "--donnees", "9", "--parite",
                                      "impaire"], "1FF 100 0AA"),
    ("8E1-latin1-ttl-inverse", "çà", ["--encodage", "latin1", "--niveaux", "ttl-inverse"], "E7 E0"),
    ("7E1-ascii-pause-rs232-12V", "AT\r", ["--encodage", "ascii", "--donnees", "7", "--pause", "3",
                                            "--tension", "12"], "41 54 0D"),
    # A long line: 3289 frames, where a sum of rounded bit times would drift by microseconds.
    ("8E1-a-to-w-143-times", "abcdefghijklmnopqrstuvw" * 143, [],
     " ".join(["61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77"] * 143)),
]


def run(command, args, stdin=None, env=None, unset=()):
    """Runs quarnel-trame, with `env` added to the environment and `unset` taken out of it;
    returns (exit status, stdout bytes, stderr text)."""
    full_env = {k: v for k, v in os.environ.items() if k not in unset}
    full_env.update(env or {})
    result = subprocess.run([command, *args], input=stdin, capture_output=True, timeout=120,
                            env=full_env)
    return result.returncode, result.stdout, result.stderr.decode("utf-8", "replace")


def tool(*command):
    """Runs one of the programs that read our files back (ImageMagick, pdftotext...); returns
    (exit status, stdout bytes, stderr text)."""
    result = subprocess.run(command, capture_output=True, timeout=120)
    return result.returncode, result.stdout, result.stderr.decode("utf-8", "replace")


def run_bounded(command, timeout, env=None, cwd=None):
    """Runs a program that may start helpers of its own (LibreOffice, GTKWave) in a session of
    its own, so that a hang kills all of them; returns (exit status, or None on a timeout,
    stdout text, stderr text)."""
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                               errors="replace", env=env, cwd=cwd, start_new_session=True)
    try:
        out, err = process.communicate(timeout=timeout)
        return process.returncode, out, err
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        out, err = process.communicate()
        return None, out, err


# A VCD's $timescale units, in seconds.
VCD_UNITS = {"s": Fraction(1), "ms": Fraction(1, 10**3), "us": Fraction(1, 10**6),
             "ns": Fraction(1, 10**9), "ps": Fraction(1, 10**12), "fs": Fraction(1, 10**15)}


def read_vcd(path):
    """A VCD as quarnel-trame writes it, read as text: TxD's changes as (time, 0 or 1) and
    V_ligne's as (time, volts), in the file's unit, the last time stamp, and that unit in
    seconds (None without a $timescale)."""
    txd, volts, now, unit = [], [], 0, None
    with open(path, encoding="ascii", errors="replace") as f:
        for line in f:
            line = line.strip()
            if line.startswith("$timescale"):
                number, name = line.split()[1:3]
                unit = int(number) * VCD_UNITS[name]
            elif line.startswith("#"):
                now = int(line[1:])
            elif line in ("0!", "1!"):
                txd.append((now, int(line[0])))
            elif line.startswith("r") and line.endswith('"'):
                volts.append((now, float(line[1:-1])))
    return txd, volts, now, unit


def level_at(changes, t):
    """The value a list of (time, value) changes, in time order, holds at time t."""
    index = bisect.bisect_right(changes, t, key=lambda change: change[0])
    return changes[max(index - 1, 0)][1]


def uart_options(rate, data_bits, parity, stop, order):
    return (f"uart:rx=TxD:baudrate={rate}:data_bits={data_bits}:parity={SIGROK_PARITY[parity]}"
            f":stop_bits={SIGROK_STOP[stop]}:bit_order={order}-first:format=hex")


def decode(input_option, path, uart, annotations="rx-data:rx-warnings:rx-parity-err"):
    """The decoder's annotations, by default data values in hexadecimal and any warning or
    parity error."""
    result = subprocess.run(
        ["sigrok-cli", "-I", input_option, "-i", path, "-P", uart, "-A", f"uart={annotations}"],
        capture_output=True, text=True, timeout=300)
    lines = [line.removeprefix("uart-1: ").strip() for line in result.stdout.splitlines()]
    return lines, result.stderr


# Our receiver's verdict lines (--verdict) and sigrok's UART annotations, as frames to compare.
VERDICT = re.compile(r"trame (\d+) : lu 0x([0-9A-F]+)(?: « .+? »)?"
                     r"(?: au lieu de 0x[0-9A-F]+(?: « .+? »)?)?, "
                     r"(parité juste|parité fausse|sans parité), bit de stop (présent|absent)")
PARITY_WORDS = {"parité juste": "juste", "parité fausse": "fausse", "sans parité": "sans"}


def our_frames(stdout):
    """(line, (value, parity word, stop found)) for each verdict line."""
    frames = []
    for line in stdout.decode("utf-8").splitlines():
        match = VERDICT.fullmatch(line)
        if not match or int(match[1]) != len(frames) + 1:
            frames.append((line, ("unreadable", None, None)))
            continue
        frames.append((line, (int(match[2], 16), PARITY_WORDS[match[3]], match[4] == "présent")))
    return frames


def sigrok_frames(lines, parity):
    """Sigrok's annotations grouped by frame, from its start bit to its stop bit, as
    (annotations, (value, parity word, stop found)); and its break annotations. A frame error
    outside a frame is a false start, which gives no frame, as in our receiver."""
    frames, breaks, current = [], [], None
    for text in lines:
        if text.startswith("Break"):
            breaks.append(text)
        elif text == "Start bit":
            current = {"lines": [], "value": None, "stop": True,
                       "parity": "sans" if parity == "aucune" else "juste"}
        elif current is None:
            continue
        else:
            current["lines"].append(text)
            if text == "Parity error":
                current["parity"] = "fausse"
            elif text == "Frame error":
                current["stop"] = False
            elif text == "Stop bit":
                frames.append(current)
                current = None
            elif text != "Parity bit":
                current["value"] = int(text, 16)
    if current is not None:
        current["stop"] = None  # begun, cut off by the file's end
        frames.append(current)
    parsed = [(" / ".join(f["lines"]), (f["value"], f["parity"], f["stop"])) for f in frames]
    return parsed, breaks


def differences(row, ours, theirs):
    """What differs between our verdicts and sigrok's frames, frame by frame."""
    found = []
    for i in range(max(len(ours), len(theirs))):
        mine = ours[i] if i < len(ours) else ("(no frame)", None)
        other = theirs[i] if i < len(theirs) else ("(no frame)", None)
        if mine[1] != other[1]:
            found.append(f"{row}, frame {i + 1}: ours « {mine[0]} », sigrok « {other[0]} »")
    # A receiver off by one tick goes wrong in most frames: the first few tell it.
    return found[:3] + ([f"{row}: and {len(found) - 3} more frames"] if len(found) > 3 else [])
