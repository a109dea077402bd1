"""quarnel-trame --capture on captures written in every layout from frames we know.

Each case generates a line (text, rate, format, levels, noise, slow edges, offset, time
before the trigger), writes it as an instrument does, and checks what the command found
against what was generated: the text, the rate within its own uncertainty, the format. The
bytes read are then checked against sigrok-cli's UART decoder, run on a logic CSV made from
the same samples at the rate the command found. Bad files must be refused with status 2 and
a French message, a stream of 2 GB of digits without using the disk or the memory for it.

Usage: capture_test.py QUARNEL_TRAME WORK_DIR
"""

import math
import os
import re
import subprocess
import sys
import threading
from decimal import Decimal

sys.dont_write_bytecode = True  # keep the source tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "trame"))
import capture_files as cf  # noqa: E402
from calc_sheet import FRENCH_DIALOG, convert  # noqa: E402

TRAME, WORK = sys.argv[1], sys.argv[2]
os.makedirs(WORK, exist_ok=True)
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("ÉCHEC :", message)


def run(*args, **kw):
    return subprocess.run([TRAME, *args], capture_output=True, text=True, timeout=120, **kw)


def write(name, content):
    path = os.path.join(WORK, name)
    if isinstance(content, bytes):
        with open(path, "wb") as f:
            f.write(content)
    else:
        with open(path, "w", newline="") as f:
            f.write(content)
    return path


def found(path, *options):
    result = run("--capture", path, *options)
    check(result.returncode == 0, f"{path}: status {result.returncode}: {result.stderr}")
    lines = result.stdout.splitlines()
    get = lambda prefix: next((l for l in lines if l.startswith(prefix)), "")
    return result, get


# (name, writer, text, rate, format, levels, sampling options)
RS232 = dict(mark=-5.0, space=5.0)
TTL = dict(mark=3.3, space=0.0)
INVERTED = dict(mark=0.0, space=5.0)
CASES = [
    ("rigol_z", cf.rigol_z, "Bonjour", 9615, ("8", "N", 1), RS232,
     dict(noise=0.3, rise=8e-6, offset=0.4, pretrigger=0.6e-3)),
    ("rigol_e", cf.rigol_e, "Salut !", 19200, ("7", "E", 1), TTL, dict(noise=0.1, rise=2e-6)),
    ("rigol_new", cf.rigol_new, "0123", 4800, ("8", "N", 1), RS232, dict(pretrigger=1e-3)),
    ("siglent", cf.siglent_scope, "Hello", 2400, ("8", "E", 1), TTL, dict(noise=0.15)),
    ("siglent_converter", cf.siglent_converter, "OK\r\n", 38400, ("8", "N", 1), RS232,
     dict(rise=1e-6)),
    ("keysight", cf.keysight, "Mesure", 9600, ("7", "O", 1), TTL, dict(offset=-0.2)),
    ("keysight_segmented", lambda t, c: cf.keysight(t, c, segmented=True), "seg", 9600,
     ("8", "N", 1), TTL, {}),
    ("tektronix_tds", cf.tektronix_tds, "Tek", 1200, ("8", "N", 2), RS232, dict(noise=0.2)),
    ("tektronix_tbs", cf.tektronix_keyed, "TBS2000", 57600, ("8", "N", 1), TTL,
     dict(rise=0.5e-6)),
    ("gw_instek", cf.gw_instek, "GDS", 9600, ("8", "N", 1), RS232, {}),
    ("picoscope", cf.picoscope, "Pico", 115200, ("8", "N", 1), TTL, dict(noise=0.1)),
    ("picoscope_fr", lambda t, c: cf.picoscope(t, c, french=True), "Bientôt".encode("latin1"),
     9600, ("8", "N", 1), RS232, dict(noise=0.2, rise=5e-6)),
    ("digilent", cf.digilent, "Digilent", 9600, ("8", "N", 1), INVERTED, dict(noise=0.05)),
    ("hantek", cf.hantek, "Hantek", 4800, ("8", "O", 1), TTL, {}),
    # An overshoot of half the swing ringing after each edge: no false edge.
    ("digilent_ringing", cf.digilent, "Rebond", 9600, ("8", "N", 1), TTL,
     dict(ringing=0.5, noise=0.05)),
    ("owon", cf.owon, "OWON", 9600, ("8", "N", 1), RS232, dict(noise=0.2)),
]
FORMAT_OF = {"N": "aucune", "E": "paire", "O": "impaire"}


def sigrok_bytes(levels, samplerate, rate, data_bits, parity, stop):
    """The bytes sigrok's UART decoder reads on a logic CSV of the same samples."""
    path = write("sigrok_levels.csv", "levels\n" + "\n".join(str(v) for v in levels) + "\n")
    parity_word = {"N": "none", "E": "even", "O": "odd"}[parity]
    result = subprocess.run(
        ["sigrok-cli", "-i", path, "-I",
         f"csv:column_formats=l:samplerate={samplerate}:header=yes", "-P",
         f"uart:rx=levels:baudrate={rate}:data_bits={data_bits}:parity={parity_word}"
         f":stop_bits={float(stop)}:format=hex", "-A", "uart=rx-data"],
        capture_output=True, text=True, timeout=60)
    check(result.returncode == 0, f"sigrok-cli: {result.stderr}")
    return [int(w, 16) for w in re.findall(r"\b[0-9A-Fa-f]{2,3}\b", result.stdout.replace("uart-1:", ""))]


for name, writer, text, rate, (data, parity, stop), levels, sampling in CASES:
    gaps = 1.7 if name != "keysight" else 0.0
    line = cf.Line(text, rate, data_bits=int(data), parity=parity, stop=stop, gaps=gaps)
    # A scope's own sample rate, not locked to the line: 25 samples a bit or more.
    samplerate = next(r for r in (1e5, 2.5e5, 5e5, 1e6, 2e6, 2.5e6, 5e6, 1e7) if r >= 25 * rate)
    times, volts = line.sampled(samplerate, seed=29, **levels, **sampling)
    path = write(name + ".csv", writer(times, [("CH1", volts)]))
    result, get = found(path)
    expected_text = "".join(chr(v) if 0x20 <= v < 0x7F else
                            {13: "\\r", 10: "\\n"}.get(v, f"\\x{v:02X}") for v in line.values)
    check(get("texte : ") == f"texte : « {expected_text} »",
          f"{name}: {get('texte')!r}, attendu {expected_text!r}")
    rate_line = get("débit : ")
    m = re.match(r"débit : (\d+) bit/s ± (\d+)", rate_line)
    check(m is not None, f"{name}: pas de débit dans {rate_line!r}")
    if m:
        value, margin = int(m.group(1)), int(m.group(2))
        check(abs(value - rate) <= margin + 1 and margin <= rate * 0.02,
              f"{name}: {rate_line!r} pour {rate} bit/s")
    # Spaced frames leave room for more stop bits: the format says 1 and the next line 2.
    short = f"{data}{parity}1"
    check(re.search(rf"\b{short}\b", get("format : ")), f"{name}: {get('format : ')!r}, attendu {short}")
    if stop == 2:
        check("2 aussi" in get("bits de stop"), f"{name}: deux stops non vus: {result.stdout}")
    # sigrok-cli on the same samples, levelled at the middle, at the rate found.
    middle = (levels["mark"] + levels["space"]) / 2
    mark_high = levels["mark"] > levels["space"]
    logic = [1 if (v > middle) == mark_high else 0 for v in volts]
    ours = [int(l.split(" : lu ")[1].split()[0].rstrip(","), 16) for l in result.stdout.splitlines()
            if l.startswith("trame ")]
    theirs = sigrok_bytes(logic, int(samplerate), value if m else rate, data, parity, stop)
    check(ours == theirs, f"{name}: nos octets {ours} contre sigrok {theirs}")
    check(ours == line.values, f"{name}: lu {ours}, envoyé {line.values}")

# A PicoScope on a ±4 V range over a ±5 V line: the levels written -Infinity and Infinity, only
# the edges measured between them.
line = cf.Line("Limite", 19200, gaps=1.3)
times, volts = line.sampled(1e6, noise=0.05, rise=3e-6, seed=2)
clipped = [math.inf if v > 4 else -math.inf if v < -4 else v for v in volts]
over = cf.picoscope(times, [("A", clipped)]).replace("inf", "Infinity")
result, get = found(write("pico_over_range.csv", over))
check(get("texte") == "texte : « Limite »", f"hors gamme: {get('texte')!r}")
check(get("niveaux").startswith("niveaux : au-dessous de -4,00 V au repos (1) et au-dessus de")
      and get("niveaux").endswith("la ligne sort de la gamme de l'instrument"),
      f"hors gamme: {get('niveaux')!r}")

# Several channels: the first that carries a serial line is read. A Tektronix TDS file with
# noise alone on CH1 and the line on CH2, six columns to the right; a Rigol MSO file with the
# line on the logic pod's D0 and a flat CH1.
line = cf.Line("Deux", 9600, gaps=2.2)
times, volts = line.sampled(250e3, seed=5, noise=0.1)
noise_only = [0.05 * ((n * 7919) % 13 - 6) for n in range(len(times))]
result, get = found(write("tek_two.csv", cf.tektronix_tds(times, [("CH1", noise_only),
                                                                  ("CH2", volts)])))
check(get("texte") == "texte : « Deux »" and ", voie CH2 (sur CH1, CH2)" in get("capture"),
      f"Tektronix à deux voies: {get('capture')!r} {get('texte')!r}")
bits = [1 if line.level_at(t + line.first_start) else 0 for t in times]
result, get = found(write("mso.csv", cf.rigol_mso(times, [("CH1", [0.0] * len(times))], bits)))
check(get("texte") == "texte : « Deux »" and ", voie D0 (sur CH1, D0," in get("capture"),
      f"Rigol MSO: {get('capture')!r} {get('texte')!r}")

# Logic captures: Saleae's changes, a plain CSV, a VCD, sigrok sessions (stored and deflated).
line = cf.Line("<0>8", 115200, gaps=3.0)  # no lone bit anywhere: the shortest pulse is 2 bits
step = 1 / (115200 * 16)
levels = [line.level_at(n * step) for n in range(int(line.end / step))]
logic_files = {
    "saleae.csv": cf.saleae(line, extra_channel=True),
    "plain.csv": cf.plain_logic([n * step for n in range(len(levels))], levels),
    "capture.vcd": cf.vcd(line),
    "stored.sr": cf.sigrok_session(115200 * 16, levels, compress=False),
    "deflated.sr": cf.sigrok_session(115200 * 16, levels, compress=True),
}
for name, content in logic_files.items():
    result, get = found(write(name, content))
    check(get("texte") == "texte : « <0>8 »", f"{name}: {get('texte')!r}")
    m = re.match(r"débit : (\d+) bit/s ± (\d+), soit 115200 ", get("débit"))
    check(m and abs(int(m.group(1)) - 115200) <= int(m.group(2)), f"{name}: {get('débit')!r}")
    check("8N1" in get("format"), f"{name}: {get('format')!r}")

# A channel named, and one that carries no line: the first that carries one is taken.
write("saleae2.csv", cf.saleae(line, extra_channel=True))
two = run("--capture", os.path.join(WORK, "saleae2.csv"), "--voie", "Channel 1")
check(two.returncode == 2 and "Channel 1" in two.stderr, f"voie plate: {two.stderr}")
bad_channel = run("--capture", os.path.join(WORK, "saleae2.csv"), "--voie", "9")
check(bad_channel.returncode == 2 and "ses voies : 1 (Channel 0), 2 (Channel 1)" in
      bad_channel.stderr, f"--voie 9: {bad_channel.stderr}")

# Forced settings override the guess: "@" alone in 7E1 reads as 7N1 or 7E1; told, it is 7E1.
line = cf.Line("@@", 9600, data_bits=7, parity="E", gaps=3.0)
times, volts = line.sampled(9600 * 40, mark=5.0, space=0.0)
at = write("at.csv", cf.rigol_z(times, [("CH1", volts)]))
result, get = found(at)
check(get("format") == "format : 7N1 ou 7E1 : les 2 trames se lisent sans erreur dans les deux",
      f"@: {get('format')!r}")
result, get = found(at, "--parite", "paire", "--debit", "9600")
check(get("format").startswith("format : 7E1 (7 bits de données, parité paire"),
      f"@ forcé: {get('format')!r}")
check(get("débit").startswith("débit : 9600 bit/s (donné)"), f"@ forcé: {get('débit')!r}")

# One pulse alone: too short to tell the bit time, unless it is given. "@" in 7N1 at 9600 bit/s
# is start and six zeros: one pulse of 7 bits, then the line at rest.
at_alone = "Time(s),CH1(V)\n" + "".join(
    f"{n * 1e-5:.5e},{0.0 if 10 <= n * 1e-5 * 9600 < 17 else 5.0}\n" for n in range(300))
short = write("at_alone.csv", at_alone)
refused = run("--capture", short)
check(refused.returncode == 2 and "la capture est trop courte ; donnez le débit avec --debit"
      in refused.stderr, f"une impulsion: {refused.returncode} {refused.stderr!r}")
result, get = found(short, "--debit", "9600", "--donnees", "7", "--parite", "aucune")
check(get("texte") == "texte : « @ »", f"une impulsion, débit donné: {result.stdout!r}")

# The command's own CSV of a line sent with a flipped bit and a break, read back: told the
# format, the verdicts are the receiver model's, line for line (its time apart). Not told, 8E1
# and 8N1 each read one frame wrong ('q', bit 2 of 'u' flipped, breaks 8E1's parity; 'i' has
# a parity bit 0 where 8N1 wants its stop bit), and 9N1, which reads none wrong, is named with
# the bytes it makes outside the text.
model = os.path.join(WORK, "model.csv")
sent = ["--inverser", "2", "--trame", "2", "--pause-ligne", "12", "Oui"]
check(run(*sent, "--format", "csv", "-o", model).returncode == 0, "csv du modèle")
# A capture holds the line alone: what the text sent in place of a value read otherwise is the
# command's to say, not the capture's.
verdicts = [re.sub(r" au lieu de 0x[0-9A-F]+( « .+? »)?", "", l)
            for l in run(*sent, "--verdict").stdout.splitlines()]
result, get = found(model, "--debit", "19200", "--donnees", "8", "--parite", "paire")
read = [re.sub(r" \([0-9,]+ ms\)", "", l).split(" ; break")[0]
        for l in result.stdout.splitlines() if l.startswith("trame ")]
check(read == verdicts, f"verdicts du modèle relus: {read} contre {verdicts}")
result, get = found(model)
check(get("format") == "format : 8N1 ou 8E1 : autant de trames fausses dans chacun" and
      get("trames fausses") == "trames fausses : 1 sur 3 ; 9N1 en lit 0 fausse(s), mais 2 "
                               "octet(s) sur 3 hors du texte",
      f"format du modèle relu: {result.stdout}")

# The frames as CSV, and a break.
line = cf.Line("Oui", 9600, break_bits=15)
times, volts = line.sampled(9600 * 40)
brk = write("break.csv", cf.rigol_z(times, [("CH1", volts)]))
result, get = found(brk)
check(any("break : ligne à l'espace 15,0 bits" in l for l in result.stdout.splitlines()),
      f"break: {result.stdout}")
csv = run("--capture", brk, "--format", "csv")
rows = csv.stdout.splitlines()
check(rows[0] == "time_s,byte,character,errors" and rows[1].endswith(",0x4F,O,") and
      rows[-1].endswith(",0x00,\\x00,break"), f"csv: {rows}")
# The French CSV as LibreOffice Calc's default French import reads it: times as numbers, the
# byte, the character and the errors as text.
french = os.path.join(WORK, "trames.csv")
check(run("--capture", brk, "--format", "csv-fr", "-o", french).returncode == 0, "csv-fr")
home = os.path.join(WORK, "calc-home")
os.makedirs(home, exist_ok=True)
sheet = convert([french], FRENCH_DIALOG, os.path.join(WORK, "calc"), home, check)[0] or [[]]
check(sheet[0] == [("string", h) for h in ("temps (s)", "octet", "caractère", "erreurs")],
      f"Calc: en-tête {sheet[0]}")
first = sheet[1] if len(sheet) > 1 else []
check(len(first) >= 3 and first[0][0] == "float" and 0 <= first[0][1] < Decimal("0.00001")
      and first[1] == ("string", "0x4F") and first[2] == ("string", "O"),
      f"Calc: première trame {first}")
last = sheet[4] if len(sheet) > 4 else []
check(last[1:] == [("string", "0x00"), ("string", "\\x00"), ("string", "break")],
      f"Calc: le break {last}")

scope = run("--capture", brk, "--ecran", "oscilloscope", "-o", os.path.join(WORK, "break.png"))
check(scope.returncode == 0 and os.path.getsize(os.path.join(WORK, "break.png")) > 1000,
      f"écran: {scope.stderr}")

# Bad files: refused with status 2 and a French reason, nothing printed on standard output.
BAD = {
    "empty.csv": ("", "le fichier est vide"),
    "header_only.csv": ("X,CH1,Start,Increment,\nSequence,Volt,-1e-3,1e-6\n", "aucun échantillon"),
    "one_sample.csv": ("Time(s),CH1(V)\n0.0,1.0\n", "un seul échantillon"),
    "backwards.csv": ("Time(s),CH1(V)\n0.0,1.0\n1e-6,0.0\n0.5e-6,1.0\n", "ligne 4 : le temps recule"),
    "mixed.csv": ("Temps;Voie A\n(ms);(V)\n\n0,1;5,0\n0,2;5,0\n0.3,5.0\n", "ligne 6"),
    "unknown.csv": ("hello world\n1 2 3\n", "format de capture inconnu"),
    "binary.bin": (b"\x00\x01\x02garbage", "n'est pas du texte"),
    "flat.csv": ("Time(s),CH1(V)\n" + "".join(f"{n * 1e-6},{1.0 + (n % 3) * 0.001}\n"
                                               for n in range(100)), "ligne plate"),
    "broken.sr": (b"PK\x03\x04" + b"\x00" * 10, "s'arrête au milieu"),
    "long_line.csv": ("Time(s),CH1(V)\n" + "1" * (200 << 10) + "\n", "sans fin de ligne"),
}
for name, (content, words) in BAD.items():
    result = run("--capture", write(name, content))
    check(result.returncode == 2 and words in result.stderr and result.stdout == "",
          f"{name}: status {result.returncode}, {result.stderr!r}")

# 2 GB of digits streamed through a pipe after a header: refused within the first line's
# bound, the memory bounded, never a byte on the disk.
fifo = os.path.join(WORK, "digits.fifo")
if os.path.exists(fifo):
    os.remove(fifo)
os.mkfifo(fifo)


def feed():
    try:
        with open(fifo, "wb") as f:
            f.write(b"Time(s),CH1(V)\n")
            digits = b"0123456789" * (1 << 17)
            written = 0
            while written < (2 << 30):
                f.write(digits)
                written += len(digits)
    except BrokenPipeError:
        pass


feeder = threading.Thread(target=feed)
feeder.start()
# The command's own peak memory, from its own resource usage.
process = subprocess.Popen([TRAME, "--capture", fifo], stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, text=True)
_, status, usage = os.wait4(process.pid, 0)
stderr = process.stderr.read()
feeder.join()
peak_mib = usage.ru_maxrss / 1024
check(os.waitstatus_to_exitcode(status) == 2 and
      "ligne 2 : plus de 64 Kio sans fin de ligne" in stderr, f"2 Go de chiffres: {stderr!r}")
check(peak_mib < 600, f"2 Go de chiffres: {peak_mib:.0f} Mio de mémoire")
print(f"2 Go de chiffres refusés, mémoire de pointe {peak_mib:.0f} Mio")

sys.exit(1 if failures else 0)
