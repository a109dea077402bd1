#!/usr/bin/env python3
"""quarnel-atelier in front of a class, looked at as the back row sees it: on an X server of
1280 x 720 with a window manager, the real program in presentation mode, driven with a
remote's keys through the X server; its screenshots read by tesseract, which gives the height
of each word's ink. Capital letters must stand 18 px tall at least on the line and on the
scope. Then: Esc brings the controls back, "Copier l'image" carries the text and format, and
the mode comes back after a restart. Usage: x11_presentation_test.py ATELIER WORK_DIR"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "ui"))
from x11_program import wait_until  # noqa: E402

PROGRAM, WORK = sys.argv[1], sys.argv[2]
TALL = 18  # px: a capital read from 8 m
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


XSERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "test-env",
                       "xserver.sh")


def own_display(state):
    """An X server of the projector's size, with openbox, on the first free display: the
    suite's own, at 1280 x 720."""
    subprocess.run([XSERVER, "start", state, "1280x720"], check=True, timeout=120)
    with open(os.path.join(state, "xserver.env")) as f:
        return f.read().strip().split("=", 1)[1]


def end(process):
    """The program ended, and killed only if it does not end."""
    if process is not None and process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def x(*args):
    return subprocess.run(args, capture_output=True, timeout=30, check=True,
                          env=ENV).stdout.decode()


def keys(*names):
    x("xdotool", "key", "--clearmodifiers", "--delay", "60", *names)


shot_number = 0


def words():
    """The screen's words as tesseract reads them: (text, height in px)."""
    global shot_number
    shot_number += 1
    shot = os.path.join(WORK, f"screen-{shot_number}.png")
    x("import", "-window", "root", shot)
    tsv = subprocess.run(["tesseract", shot, "-", "-l", "fra", "--psm", "11", "tsv"],
                         capture_output=True, timeout=60, check=True).stdout.decode()
    found = []
    for line in tsv.splitlines()[1:]:
        fields = line.split("\t")
        if len(fields) == 12 and fields[11].strip() and float(fields[10]) > 30:
            found.append((fields[11].strip(), int(fields[9])))
    return found


def screen_with(*wanted, absent=()):
    """Screenshots read until every wanted word is there and no absent one is."""
    def ready():
        seen = words()
        texts = {t for t, _ in seen}
        return seen if all(w in texts for w in wanted) and not texts & set(absent) else None
    return wait_until(ready, f"{wanted} on the screen", timeout=30)


def start(config, *arguments):
    process = subprocess.Popen([PROGRAM, *arguments],
                               env=dict(ENV, XDG_CONFIG_HOME=config, QT_QPA_PLATFORM="xcb"))
    window = x("xdotool", "search", "--sync", "--onlyvisible", "--name",
               "^Atelier de la trame").split()[0]
    x("xdotool", "windowactivate", "--sync", window)
    return process


def quit_program(process):
    keys("ctrl+q")
    code = process.wait(timeout=15)
    check(code == 0, f"the atelier ended with {code}")


def all_tall(seen, names, where):
    for name in names:
        heights = [h for t, h in seen if t == name]
        check(heights, f"{where}: « {name} » not read")
        check(all(h >= TALL for h in heights), f"{where}: « {name} » {heights} px, under {TALL}")


os.makedirs(WORK, exist_ok=True)
xserver = os.path.join(WORK, "xserver")
display = own_display(xserver)
ENV = dict(os.environ, DISPLAY=display)
config = tempfile.mkdtemp(prefix="quarnel-presentation.")
program = None
try:
    program = start(config, "--debit", "9600", "--ecart", "6", "Bonjour")
    keys("F5", "Next", "Next", "Next")  # the idle line, the start bit, b0
    # On the line: the bits' names and values, the frame's code, the levels, the time labels,
    # the verdict under the frame and the caption; nothing of the desk's controls. (Words
    # tesseract reads reliably at these sizes: it takes the framed "b0" for "bO". A word it
    # misses in one screenshot is looked for in the next.)
    line_words = ["Start", "Stop", "0x42", "+5", "-5", "b1", "b7", "donnée,"]
    line = screen_with("poids", *line_words)
    all_tall(line, line_words, "presentation")
    check(not {t for t, _ in line} & {"Affichage", "Débit"}, "presentation: the controls still show")

    keys("F6")  # the scope, in presentation mode still
    scope_words = ["t1", "t2", "V2", "Hz", "V/div", "Temps/div"]
    scope = screen_with(*scope_words, absent=("Start",))
    all_tall(scope, scope_words, "scope")

    keys("Escape")
    screen_with("Affichage", "Débit")
    keys("F6", "ctrl+shift+c")  # back to the frames, then "Copier l'image"
    picture = os.path.join(WORK, "copied.png")

    def copied():
        data = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"],
                              capture_output=True, env=ENV).stdout
        return data if data.startswith(b"\x89PNG") else None
    with open(picture, "wb") as f:
        f.write(wait_until(copied, "the picture on the clipboard"))
    read = subprocess.run(["tesseract", picture, "-", "-l", "fra"], capture_output=True,
                          timeout=60).stdout.decode()
    check("9600 bit/s" in read and "Bonjour" in read, f"copied picture: no caption in {read!r}")

    # Left in presentation mode, the atelier comes back in it.
    keys("F5")
    screen_with("donnée,", absent=("Affichage",))
    quit_program(program)
    program = start(config)
    again = screen_with("Start", absent=("Affichage", "Débit"))
    all_tall(again, ["Start"], "after a restart")
    quit_program(program)
finally:
    end(program)
    subprocess.run([XSERVER, "stop", xserver], check=True, timeout=60)
    shutil.rmtree(config, ignore_errors=True)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
