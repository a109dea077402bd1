#!/usr/bin/env python3
"""The two windows started where no display answers: each says so in French on one line of
standard error and ends with status 1, where Qt aborted (SIGABRT, status 134) with its English
advice to reinstall; --help needs no display at all.
Usage: no_display_test.py QUARNEL QUARNEL_ATELIER"""
import os
import subprocess
import sys

PROGRAMS = {"quarnel": sys.argv[1], "quarnel-atelier": sys.argv[2]}
failures = []

# The environment of a text console: no display of any kind, no platform chosen.
console = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}

# name, added environment, message part
CASES = [
    ("no DISPLAY", {}, "aucun affichage n'a été trouvé (la variable DISPLAY est vide)"),
    ("a display nobody serves", {"DISPLAY": ":97"}, "l'affichage « :97 » ne répond pas"),
    ("an X platform asked, no display", {"QT_QPA_PLATFORM": "xcb"},
     "aucun affichage n'a été trouvé"),
    ("a platform that does not exist", {"QT_QPA_PLATFORM": "projecteur"},
     "la plateforme d'affichage « projecteur » n'a pas pu démarrer"),
]

for program, path in PROGRAMS.items():
    for name, added, message in CASES:
        result = subprocess.run([path], env={**console, **added}, capture_output=True,
                                timeout=60, stdin=subprocess.DEVNULL)
        err = result.stderr.decode("utf-8", "replace")
        if result.returncode != 1 or not err.startswith(f"{program} : ") or \
                message not in err or err.count("\n") != 1:
            failures.append(f"{program}, {name}: status {result.returncode}, {err!r}")
    result = subprocess.run([path, "--help"], env=console, capture_output=True, timeout=60,
                            stdin=subprocess.DEVNULL)
    out = result.stdout.decode("utf-8", "replace")
    if result.returncode != 0 or not out.startswith(f"Usage : {program}") or result.stderr:
        failures.append(f"{program} --help: status {result.returncode}, {out[:80]!r}, "
                        f"{result.stderr[:200]!r}")

# Help that cannot be written is said too.
with open("/dev/full", "wb") as full:
    result = subprocess.run([PROGRAMS["quarnel"], "--help"], env=console, stdout=full,
                            stderr=subprocess.PIPE, timeout=60)
err = result.stderr.decode("utf-8", "replace")
if result.returncode != 1 or err != ("quarnel : la sortie standard n'a pas pu être écrite : le "
                                     "disque est plein\n"):
    failures.append(f"quarnel --help on a full disk: status {result.returncode}, {err!r}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
