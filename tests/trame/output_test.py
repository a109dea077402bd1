#!/usr/bin/env python3
"""Every failure to write is said. quarnel-trame's standard output full or closed, a file that
cannot be put in place, a disk that fills, a machine without fonts: each gives its French message
on one line and status 1, and a file that was there stays whole. What the shell opened
(/dev/stdout under `>>`, a pipe) is written in place, as the shell left it.
Usage: output_test.py QUARNEL_TRAME WORK_DIR"""
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
from trame_tool import run

COMMAND, WORK = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run_with_output(args, output, stdin=None, env=None):
    """Runs the command with standard output on `output`: "full" (/dev/full), "closed" (no
    descriptor 1 at all, as `>&-` leaves it) or an open file; (status, stderr text)."""
    closed = output == "closed"
    target = subprocess.DEVNULL if closed else (
        open("/dev/full", "wb") if output == "full" else output)
    try:
        result = subprocess.run([COMMAND, *args], input=stdin, stdout=target,
                                stderr=subprocess.PIPE, timeout=120, env=env,
                                preexec_fn=(lambda: os.close(1)) if closed else None)
    finally:
        if output == "full":
            target.close()
    return result.returncode, result.stderr.decode("utf-8", "replace")


def said(err, message):
    """One line of ours, saying the message."""
    return err.startswith("quarnel-trame : ") and message in err and err.count("\n") == 1


def fresh(name):
    folder = os.path.join(WORK, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


FULL = "la sortie standard n'a pas pu être écrite : le disque est plein"
CLOSED = "la sortie standard est fermée"
# Standard output that refuses what the command prints: name, arguments, output, message.
REFUSING_OUTPUT = [
    ("verdicts on a full disk", ["--verdict", "Bonjour"], "full", FULL),
    ("tolerance on a full disk", ["--tolerance"], "full", FULL),
    ("help on a full disk", ["--help"], "full", FULL),
    ("VCD on a full disk", ["Bonjour"], "full", FULL),
    ("CSV on a full disk", ["Bonjour", "--format", "csv-fr", "-o", "-"], "full", FULL),
    ("verdicts on a closed output", ["--verdict", "Bonjour"], "closed", CLOSED),
    ("version on a closed output", ["--version"], "closed", CLOSED),
    ("VCD on a closed output", ["Bonjour", "-o", "-"], "closed", CLOSED),
    ("PNG on a closed /dev/stdout", ["Bonjour", "-o", "/dev/stdout", "--format", "png"], "closed",
     CLOSED),
    # A device named as the file: its own failure, and no English line of libpng's before ours.
    ("PNG written to /dev/full", ["Bonjour", "-o", "/dev/full", "--format", "png"],
     subprocess.DEVNULL, "l'écriture de « /dev/full » a échoué : le disque est plein"),
    ("PDF written to /dev/full", ["Bonjour", "-o", "/dev/full", "--format", "pdf"],
     subprocess.DEVNULL, "l'écriture de « /dev/full » a échoué : le disque est plein"),
    ("VCD written to /dev/full", ["Bonjour", "-o", "/dev/full"], subprocess.DEVNULL,
     "l'écriture de « /dev/full » a échoué : le disque est plein"),
]
for name, args, output, message in REFUSING_OUTPUT:
    status, err = run_with_output(args, output)
    check(status == 1 and said(err, message), f"{name}: status {status}, {err!r}")

# Written in place: a journal the shell opened with `>>` gets the file after what it held,
# through each name the program's own standard output goes by.
status, expected, err = run(COMMAND, ["A"])
check(status == 0 and expected.startswith(b"$comment"), f"VCD of A on standard output: {err!r}")
folder = fresh("journal")
for path in ["/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"]:
    journal = os.path.join(folder, "journal.txt")
    with open(journal, "wb") as f:
        f.write("début\n".encode())
    with open(journal, "ab") as f:
        status, err = run_with_output(["A", "-o", path], f)
    with open(journal, "rb") as f:
        written = f.read()
    check(status == 0 and err == "", f"-o {path} >> journal: status {status}, {err!r}")
    check(written == "début\n".encode() + expected,
          f"-o {path} >> journal: {len(written)} bytes, expected the journal and the VCD")
    check(sorted(os.listdir(folder)) == ["journal.txt"], f"-o {path}: {os.listdir(folder)}")
# Into a pipe.
result = subprocess.run([COMMAND, "A", "-o", "/dev/stdout"], capture_output=True, timeout=60)
check(result.returncode == 0 and result.stdout == expected,
      f"-o /dev/stdout into a pipe: status {result.returncode}, {len(result.stdout)} bytes")

# A FIFO that nobody reads: said at once, where the command waited for a reader for ever.
folder = fresh("fifo")
os.mkfifo(os.path.join(folder, "tube"))
status, out, err = run(COMMAND, ["A", "-o", os.path.join(folder, "tube"), "--format", "vcd"])
check(status == 1 and said(err, "tube » : aucun programme ne lit ce tube (FIFO)"),
      f"FIFO without a reader: status {status}, {err!r}")
# Standard input that cannot be read.
directory = os.open(folder, os.O_RDONLY)
result = subprocess.run([COMMAND, "-", "-o", os.path.join(folder, "out.vcd")], stdin=directory,
                        capture_output=True, timeout=60)
os.close(directory)
err = result.stderr.decode("utf-8", "replace")
check(result.returncode == 1 and said(err, "l'entrée standard n'a pas pu être lue : c'est un dossier"),
      f"standard input a folder: status {result.returncode}, {err!r}")

# Files that cannot be put in place: the reason, and the old file whole.
folder = fresh("refused")
long_name = os.path.join(folder, "t" * 300 + ".vcd")
status, out, err = run(COMMAND, ["A", "-o", long_name])
check(status == 1 and said(err, "le nom est trop long (255 octets au plus par nom)"),
      f"name of 300 characters: status {status}, {err!r}")
check(os.listdir(folder) == [], f"name of 300 characters left {os.listdir(folder)}")

# A file the account may not write (root may write any, so the test takes another account).
old = os.path.join(folder, "ancien.vcd")
with open(old, "w") as f:
    f.write("ancien\n")
os.chmod(old, 0o444)
os.chmod(folder, 0o777)
as_other = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] \
    if os.geteuid() == 0 else []
result = subprocess.run([*as_other, COMMAND, "A", "-o", old], capture_output=True, timeout=60)
err = result.stderr.decode("utf-8", "replace")
check(result.returncode == 1 and said(err, "le fichier est protégé en écriture ; rien n'a été écrit"),
      f"read-only file: status {result.returncode}, {err!r}")
with open(old) as f:
    check(f.read() == "ancien\n", "read-only file: it was changed")
check(sorted(os.listdir(folder)) == ["ancien.vcd"], f"read-only file: left {os.listdir(folder)}")

# A disk that fills stops the writer at its first failed write: a megabyte of text makes a VCD
# of some 30 MB, which the writer hands over 64 KiB at a time; strace counts the writes refused.
trace = os.path.join(WORK, "writes.strace")
text = b"Bonjour ! " * 104858
# LeakSanitizer cannot work under strace's ptrace, and says so by a fatal error at exit: off for
# this one run of the sanitized build (the other runs check for leaks).
traced_env = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
result = subprocess.run(["strace", "-f", "-e", "trace=write", "-o", trace, COMMAND, "-", "-o",
                         "/dev/full"], input=text, capture_output=True, timeout=300, env=traced_env)
err = result.stderr.decode("utf-8", "replace")
with open(trace) as f:
    refused = [line for line in f if "ENOSPC" in line]
check(result.returncode == 1 and said(err, "le disque est plein"),
      f"a megabyte to /dev/full: status {result.returncode}, {err!r}")
check(len(refused) == 1, f"a megabyte to /dev/full: {len(refused)} writes refused, expected 1")

# Without any font, the pages' words would be empty boxes: refused, nothing written.
folder = fresh("fonts")
config = os.path.join(folder, "fonts.conf")
with open(config, "w") as f:
    f.write(f"<?xml version=\"1.0\"?>\n<fontconfig><cachedir>{folder}/cache</cachedir></fontconfig>\n")
WITHOUT_FONTS = [
    ("PNG handout", ["Bonjour", "-o", "OUT.png"]),
    ("PDF handout", ["Bonjour", "-o", "OUT.pdf"]),
    ("scope's screen", ["--ecran", "oscilloscope", "U", "-o", "OUT.png"]),
    ("exercise sheet", ["--exercice", "3", "--graine", "1", "-o", "OUT.pdf"]),
]
for name, args in WITHOUT_FONTS:
    args = [os.path.join(folder, "out") + a[3:] if a.startswith("OUT") else a for a in args]
    status, out, err = run(COMMAND, args, env={"FONTCONFIG_FILE": config})
    check(status == 1 and said(err, "aucune police installée ne peut écrire le texte du document"),
          f"{name} without fonts: status {status}, {err!r}")
    left = [name for name in os.listdir(folder) if name.startswith(("out", ".quarnel"))]
    check(left == [], f"{name} without fonts: left {left}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
