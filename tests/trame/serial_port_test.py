#!/usr/bin/env python3
"""quarnel-trame on a serial port, through two pseudo-terminals linked by socat: the bytes that
come out of the far end for a table of texts and formats (worked by hand from the code tables);
the speed, cstopb and parodd read back with `stty` while a repeat keeps the port open (the
data bits and the parity do not show on a pseudo-terminal, which forces cs8 without parenb:
tests/serial checks what Qt is given for them); the verdict lines for bytes written to the far
end; the faults, each with its French message and status, and none of them hanging.
Usage: serial_port_test.py QUARNEL_TRAME"""
import fcntl
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time

sys.dont_write_bytecode = True  # keep the source tree clean
from pty_pair import End, PtyPair, finish, interrupt, read_lines, start
from trame_tool import run

COMMAND = sys.argv[1]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.02)
    return condition()


def finish_unread(process, timeout=15):
    """(status, stderr text) of a process whose standard output is not the test's to read; a
    hang is killed and reported as the status None."""
    try:
        _, err = process.communicate(timeout=timeout)
        return process.returncode, err.decode()
    except subprocess.TimeoutExpired:
        process.kill()
        _, err = process.communicate()
        return None, err.decode()


def pipe_held(read_end):
    """Bytes waiting in a pipe, unread."""
    return int.from_bytes(fcntl.ioctl(read_end, termios.FIONREAD, b"\0\0\0\0"), "little")


# name, text, options, the bytes that must come out of the far end
SENT = [
    ("8E1 UTF-8", "Bonjour", [], b"Bonjour"),
    ("UTF-8 beyond Latin-1", "é€", [], bytes([0xC3, 0xA9, 0xE2, 0x82, 0xAC])),
    ("Latin-1", "çà", ["--encodage", "latin1"], bytes([0xE7, 0xE0])),
    ("7O2 at 9600", "AT\r", ["--donnees", "7", "--parite", "impaire", "--stop", "2",
                             "--debit", "9600"], b"AT\r"),
    # A UART sends b0 first: for the line to carry b7 first, the bits go reversed.
    ("most significant bit first", "A1", ["--ordre", "msb"], bytes([0x82, 0x8C])),
    ("5 bits, 1.5 stop, msb first", "15 01", ["--hex", "--donnees", "5", "--stop", "1.5",
                                              "--parite", "aucune", "--ordre", "msb"],
     bytes([0x15, 0x10])),
    ("0x00 and 0xFF", "00 FF 7E", ["--hex", "--parite", "aucune"], bytes([0x00, 0xFF, 0x7E])),
]

for name, text, options, expected in SENT:
    with PtyPair() as pair, End(pair.b) as far:
        process = start(COMMAND, ["--port", pair.a, *options, text])
        received = far.read_for(5, until=lambda data: len(data) >= len(expected))
        status, out, err = finish(process)
        check(status == 0 and err == "", f"{name}: status {status}, {err!r}")
        check(received == expected, f"{name}: {received.hex(' ')} instead of {expected.hex(' ')}")

# Repeated until a signal: options, text, the bytes of one send, the settings stty reads while
# the port is open (speed, cstopb, parodd), the signal that stops it.
REPEATED = [
    (["--debit", "9600", "--stop", "2", "--parite", "impaire"], "Hé", b"H\xc3\xa9",
     (9600, True, True), signal.SIGINT),
    (["--debit", "115200"], "ok", b"ok", (115200, False, False), signal.SIGTERM),
    # 1.5 stop bits are asked as 2 (cstopb): a UART sends them as 1.5 with 5-bit words. Mark
    # parity is odd parity's flag with the stick bit.
    (["--debit", "2400", "--donnees", "5", "--stop", "1.5", "--parite", "marque", "--hex"],
     "15 0A", b"\x15\x0a", (2400, True, True), signal.SIGINT),
    (["--debit", "300", "--donnees", "7", "--parite", "espace"], "z", b"z", (300, False, False),
     signal.SIGTERM),
    # The terminal gone (the session closed): the port given back as for Ctrl+C.
    (["--debit", "1200"], "h", b"h", (1200, False, False), signal.SIGHUP),
]

for options, text, once, (speed, cstopb, parodd), stop in REPEATED:
    name = f"repeat {' '.join(options)}"
    with PtyPair() as pair, End(pair.b) as far:
        process = start(COMMAND, ["--port", pair.a, "--repeter", "30", *options, text])
        received = far.read_for(10, until=lambda data: len(data) >= 3 * len(once))
        settings = pair.wait_until_set()
        process.send_signal(stop)
        status, out, err = finish(process)
        check(status == 0 and err == "", f"{name}: status {status} after {stop!r}, {err!r}")
        check(received[:3 * len(once)] == once * 3, f"{name}: {received.hex(' ')}")
        seen = (settings["speed"], settings["cstopb"], settings["parodd"])
        check(seen == (speed, cstopb, parodd), f"{name}: stty reads {seen}")
        # Closed, the port has the settings it was found with back.
        check(not pair.settings().get("parmrk"), f"{name}: the port's settings were not given back")

# Listened to: options, bytes written to the far end, the verdict lines.
LISTENED = [
    (["--parite", "aucune"], b"q\xff\x00A",
     ["trame 1 : lu 0x71 « q », sans parité, bit de stop présent",
      "trame 2 : lu 0xFF, sans parité, bit de stop présent",
      "trame 3 : lu 0x00, sans parité, bit de stop présent",
      "trame 4 : lu 0x41 « A », sans parité, bit de stop présent"]),
    (["--encodage", "latin1"], b"\xe9!",
     ["trame 1 : lu 0xE9 « é », parité juste, bit de stop présent",
      "trame 2 : lu 0x21 « ! », parité juste, bit de stop présent"]),
    (["--donnees", "7", "--parite", "impaire"], b"\xc1",
     ["trame 1 : lu 0x41 « A », parité juste, bit de stop présent"]),
    (["--ordre", "msb", "--parite", "aucune"], b"\x82",
     ["trame 1 : lu 0x41 « A », sans parité, bit de stop présent"]),
]

# Listened to until its lines are all out, however long a loaded machine takes, then Ctrl+C.
for options, written, lines in LISTENED:
    name = f"listen {' '.join(options)}"
    with PtyPair() as pair, End(pair.b) as far:
        process = start(COMMAND, ["--port", pair.a, "--ecouter", *options])
        pair.wait_until_set()
        far.write(written)
        printed = read_lines(process, len(lines), 20)
        interrupt(process)
        status, out, err = finish(process)
        check(status == 0 and err == "", f"{name}: status {status}, {err!r}")
        check((printed + out).splitlines() == lines, f"{name}: {printed + out!r}")

# --duree ends the listening by itself, with status 0 and nothing read.
with PtyPair() as pair:
    status, out, err = finish(start(COMMAND, ["--port", pair.a, "--ecouter", "--duree", "0,5"]))
    check((status, out, err) == (0, "", ""), f"listen --duree 0,5: {status}, {out!r}, {err!r}")

# Listening ended by SIGHUP: the port given back, status 0.
with PtyPair() as pair:
    process = start(COMMAND, ["--port", pair.a, "--ecouter"])
    pair.wait_until_set()
    process.send_signal(signal.SIGHUP)
    status, out, err = finish(process)
    check(status == 0 and err == "", f"listen after SIGHUP: {status}, {err!r}")
    check(not pair.settings().get("parmrk"), "listen after SIGHUP: the port's settings were not given back")

# A single send stopped before its end (nobody reads the far end, so the bytes wait): the port
# given back its settings, and the send said not done.
for stop in [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]:
    with PtyPair() as pair:
        process = start(COMMAND, ["--port", pair.a, "--parite", "aucune", "-"],
                        stdin=b"U" * 400_000)
        pair.wait_until_set()
        process.send_signal(stop)
        status, out, err = finish(process)
        check(status == 1 and "a été arrêté avant la fin" in err,
              f"single send stopped by {stop!r}: {status}, {err!r}")
        check(not pair.settings().get("parmrk"),
              f"single send stopped by {stop!r}: the port's settings were not given back")

# Listening whose output nobody reads: the pipe fills, and the listening still ends at its time,
# or at SIGTERM or Ctrl+C, saying that lines were not written. A pipe holds 64 KiB; 4000 bytes
# received make some 200 KB of lines.
for name, args, stop in [("duration", ["--duree", "1"], None),
                         ("SIGTERM", [], signal.SIGTERM), ("Ctrl+C", [], signal.SIGINT)]:
    unread, output = os.pipe()
    with PtyPair() as pair, End(pair.b) as far:
        process = subprocess.Popen([COMMAND, "--port", pair.a, "--ecouter", "--parite", "aucune",
                                    *args], stdin=subprocess.DEVNULL, stdout=output,
                                   stderr=subprocess.PIPE)
        os.close(output)
        pair.wait_until_set()
        far.write(b"q" * 4000)
        full = wait_for(lambda: pipe_held(unread) >= 60_000, 10)
        check(full, f"listening unread, {name}: the pipe did not fill ({pipe_held(unread)} bytes)")
        if stop:
            process.send_signal(stop)
        status, err = finish_unread(process)
        check(status == 1 and "lignes reçues n'ont pas pu être écrites : rien ne lit la sortie "
              "standard" in err, f"listening unread, {name}: {status}, {err!r}")
    os.close(unread)

# Bytes received while standard output is a full disk: said at once, status 1.
with PtyPair() as pair, End(pair.b) as far, open("/dev/full", "wb") as full_disk:
    process = subprocess.Popen([COMMAND, "--port", pair.a, "--ecouter", "--duree", "30"],
                               stdin=subprocess.DEVNULL, stdout=full_disk, stderr=subprocess.PIPE)
    pair.wait_until_set()
    far.write(b"ok")
    status, err = finish_unread(process)
    check(status == 1 and "la sortie standard n'a pas pu être écrite : le disque est plein" in err,
          f"listening to a full disk: {status}, {err!r}")

# The cable pulled out while the port is in use: the message, status 1, no hang.
for name, args in [("cut while repeating", ["--repeter", "20", "Bonjour"]),
                   ("cut while listening", ["--ecouter"])]:
    with PtyPair() as pair:
        process = start(COMMAND, ["--port", pair.a, *args])
        pair.wait_until_set()
        pair.cut()
    status, out, err = finish(process)
    check(status == 1 and "a disparu ou ne répond plus" in err, f"{name}: {status}, {err!r}")

# Nothing takes the bytes (nobody reads the far end, and the pair's buffers fill): the bound on
# the send, their time on the line and 2 s, ends it with the message and status 1.
with PtyPair() as pair:
    process = start(COMMAND, ["--port", pair.a, "--debit", "4000000", "--parite", "aucune", "-"],
                    stdin=b"U" * 400_000)
    status, out, err = finish(process)
    check(status == 1 and "n'a pas envoyé les " in err and "rien ne les prend" in err,
          f"nothing takes the bytes: {status}, {err!r}")

# Refused before anything is sent: name, options, message part.
REFUSED = [
    ("9 data bits", ["--donnees", "9", "--hex", "1FF"],
     "un port série envoie de 5 à 8 bits de données : 9 bits ne passent pas par un port"),
    ("1.5 stop bits with 8 data bits", ["--stop", "1.5", "x"],
     "un port série n'envoie 1,5 bit de stop qu'avec 5 bits de données (ici 8)"),
]
for name, options, message in REFUSED:
    with PtyPair() as pair, End(pair.b) as far:
        status, out, err = run(COMMAND, ["--port", pair.a, *options])
        check(status == 1 and message in err, f"{name}: {status}, {err!r}")
        check(pair.sent_nothing(far), f"{name}: bytes were sent")
        check(not pair.settings().get("parmrk"), f"{name}: the port was opened")

status, out, err = run(COMMAND, ["--port", "/dev/quarnel-absent", "x"])
check(status == 1 and "le port /dev/quarnel-absent n'existe pas ; " in err,
      f"absent port: {status}, {err!r}")

# What is no serial port, said so before anything opens it: path, message part.
places = tempfile.mkdtemp(prefix="ports")
os.mkfifo(os.path.join(places, "fifo"))
with open(os.path.join(places, "fichier"), "w") as f:
    f.write("pas un port\n")
deep = "/" + "/".join(["dossier-absent"] * 30) + "/ttyUSB0"
NO_PORT = [
    ("/dev/null", "/dev/null n'est pas un port série : c'est un périphérique d'un autre genre"),
    ("/dev/zero", "/dev/zero n'est pas un port série : c'est un périphérique d'un autre genre"),
    (os.path.join(places, "fifo"), "fifo n'est pas un port série : c'est un tube (FIFO)"),
    (os.path.join(places, "fichier"), "fichier n'est pas un port série : c'est un fichier ordinaire"),
    (places, " n'est pas un port série : c'est un dossier"),
    (deep, f"le port {deep} n'existe pas ; "),
    ("/dev/" + "t" * 300, "est trop long : aucun port ne s'appelle ainsi"),
]
for path, message in NO_PORT:
    status, out, err = run(COMMAND, ["--port", path, "x"])
    check(status == 1 and message in err and err.count("\n") == 1 and "dialout" not in err,
          f"{path[:40]}: {status}, {err!r}")
shutil.rmtree(places)

# The terminal the command runs in is no port: taken, it would be left raw, Ctrl+C no longer
# stopping anything. Its settings stay as they were.
for port in ["/dev/tty", "/dev/stdin", "SLAVE"]:
    master, slave = os.openpty()
    before = termios.tcgetattr(slave)
    process = subprocess.Popen(
        [COMMAND, "--port", os.ttyname(slave) if port == "SLAVE" else port, "x"], stdin=slave,
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True,
        preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    status, out, err = finish(process)
    check(status == 1 and "est le terminal où le programme tourne, pas un port série" in err,
          f"own terminal as {port}: {status}, {err!r}")
    check(termios.tcgetattr(slave) == before, f"own terminal as {port}: its settings changed")
    os.close(slave)
    os.close(master)

# Busy: a listener holds the port, a sender is refused; Ctrl+C ends the listener with 0.
with PtyPair() as pair:
    listener = start(COMMAND, ["--port", pair.a, "--ecouter"])
    pair.wait_until_set()
    status, out, err = run(COMMAND, ["--port", pair.a, "x"])
    check(status == 1 and "est déjà ouvert par un autre programme" in err,
          f"busy port: {status}, {err!r}")
    interrupt(listener)
    status, out, err = finish(listener)
    check(status == 0 and err == "", f"listener after Ctrl+C: {status}, {err!r}")

# A port the account may not open, as the account CI's second run uses is refused one: an
# ordinary user takes the rights off a port it owns; root, whom no mode stops, runs the command
# as nobody (socat makes its ends 0600 for root).
with PtyPair() as pair:
    if os.geteuid() == 0:
        check(shutil.which("setpriv") is not None, "forbidden port: setpriv is missing")
        os.chmod(os.path.dirname(pair.a), 0o755)  # the folder open to all, as /dev is
        as_refused = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", COMMAND]
    else:
        os.chmod(pair.a, 0)
        as_refused = [COMMAND]
    status, out, err = run(as_refused[0], [*as_refused[1:], "--port", pair.a, "x"])
    check(status == 1 and f"le port {pair.a} n'est pas accessible à votre compte : ajoutez "
          "votre compte au groupe dialout" in err, f"forbidden port: {status}, {err!r}")

# Usage errors: arguments, message part; status 2.
USAGE = [
    (["--repeter", "100", "a"], "--repeter va avec --port PORT"),
    (["--port", "P", "--duree", "1", "a"], "--duree va avec --ecouter"),
    (["--port", "P", "--ecouter", "a"], "--ecouter n'envoie pas de texte : retirez « a »"),
    (["--port", "P", "--verdict", "a"], "--verdict ne va pas avec --port"),
    (["--port", "P", "-o", "f.vcd", "a"], "-o ne va pas avec --port"),
    (["--port", "P", "--repeter", "0", "a"], "--repeter : « 0 » est hors limites"),
    (["--port", "P", "--ecouter", "--duree", "0"], "--duree : « 0 » ne convient pas"),
    (["--port", "P", "--ecouter", "--repeter", "5"], "--repeter envoie et --ecouter reçoit"),
    (["--port", "", "a"], "--port : le nom du port est vide"),
    (["--port", "P"], "il manque le texte"),
]
for args, message in USAGE:
    status, out, err = run(COMMAND, args)
    check(status == 2 and message in err, f"{args}: {status}, {err!r}")

for failure in failures:
    print("ÉCHEC :", failure)
sys.exit(1 if failures else 0)
