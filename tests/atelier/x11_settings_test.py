#!/usr/bin/env python3
"""quarnel-atelier keeps the last session, as a teacher finds it again: the real program is
started on the private X server, typed into and closed with Alt+F4, then started again without
options; a settings file of garbage opens on the defaults. Usage: x11_settings_test.py ATELIER"""
import os
import random
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "ui"))
from x11_program import copied_text, key, run, type_text  # noqa: E402

PROGRAM = sys.argv[1]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def session(config, *arguments, typed=None):
    """Starts the atelier, reads (and types into) the text field that has the focus at start,
    closes the window with Alt+F4; returns the text read and the exit code."""
    env = dict(os.environ, XDG_CONFIG_HOME=config, QT_QPA_PLATFORM="xcb")
    process = subprocess.Popen([PROGRAM, *arguments], env=env)
    try:
        window = run("xdotool", "search", "--sync", "--onlyvisible", "--name",
                     "^Atelier de la trame").split()[0]
        run("xdotool", "windowactivate", "--sync", window)
        text = copied_text()
        if typed:
            key("ctrl+End")
            type_text(typed)
        run("xdotool", "windowactivate", "--sync", window)
        key("alt+F4")
        return text, process.wait(timeout=10)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def settings(config):
    path = os.path.join(config, "quarnel", "quarnel-atelier.ini")
    with open(path, encoding="utf-8", errors="replace") as f:
        return dict(line.strip().split("=", 1) for line in f if "=" in line)


with tempfile.TemporaryDirectory() as config:
    # A desktop shortcut's options, and a letter typed before closing.
    text, code = session(config, "--debit", "9600", "--donnees", "7", "--parite", "impaire",
                         "--stop", "2", "--recepteur", "9615", "AT", typed="Z")
    check(code == 0 and text == "AT", f"first run: exit {code}, text {text!r}")
    kept = settings(config)
    wanted = {"debit": "9600", "donnees": "7", "parite": "impaire", "stop": "2",
              "recepteur": "9615", "texte": "ATZ"}
    check(all(kept.get(k) == v for k, v in wanted.items()), f"kept {kept}, wanted {wanted}")

    # Without options the window opens where the teacher left it, and keeps it again.
    text, code = session(config)
    check(code == 0 and text == "ATZ", f"second run: exit {code}, text {text!r}")
    check(settings(config) == kept, f"second run kept {settings(config)}, not {kept}")

    # A settings file that cannot be read opens on the defaults, and is written anew.
    seed = int(os.environ.get("QUARNEL_SEED", time.time_ns() % 2**32))
    print(f"garbage settings: seed {seed} (QUARNEL_SEED={seed} draws them again)")
    with open(os.path.join(config, "quarnel", "quarnel-atelier.ini"), "wb") as f:
        f.write(random.Random(seed).randbytes(4096))
    text, code = session(config)
    check(code == 0 and text == "Bonjour", f"garbage settings: exit {code}, text {text!r}")
    check(settings(config).get("texte") == "Bonjour" and "debit" not in settings(config),
          f"garbage settings rewritten as {settings(config)}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
