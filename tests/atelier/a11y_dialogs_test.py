#!/usr/bin/python3
"""Qt's own dialogs in the atelier speak French, read as a screen reader reads them: the real
program on the tests' X server, Ctrl+P and Ctrl+O pressed through the X server, the dialogs'
buttons and column headers read through the accessibility bus (AT-SPI), on a session bus of
the test's own. Runs under Debian's python3, which has pyatspi.
Usage: dbus-run-session -- a11y_dialogs_test.py ATELIER"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "ui"))
from x11_program import key, wait_until  # noqa: E402

import pyatspi  # noqa: E402

ATELIER = sys.argv[1]
ENGLISH = {"Print", "Cancel", "Properties", "Printer", "Name", "Size", "Date Modified",
           "Open", "Look in:", "File name:"}


def named_items(node, out):
    """(role, name) of every accessible under `node`, the way a screen reader walks it."""
    try:
        out.append((node.getRoleName(), node.name))
        for i in range(node.childCount):
            named_items(node.getChildAtIndex(i), out)
    except Exception:  # an accessible gone while walked: the next poll walks again
        pass
    return out


def atelier_dialog(title_part):
    """The items of the atelier's open dialog whose title holds `title_part`, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        application = desktop.getChildAtIndex(i)
        if application is None or application.name != "quarnel-atelier":
            continue
        for j in range(application.childCount):
            window = application.getChildAtIndex(j)
            if window.getRoleName() in ("dialog", "file chooser") and title_part in window.name:
                return named_items(window, [])
    return None


def names(items, *roles):
    return {name for role, name in items if role in roles and name}


failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


config = tempfile.mkdtemp(prefix="quarnel-a11y.")
bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_CONFIG_HOME=config)
atelier = subprocess.Popen([ATELIER, "Bonjour"], env=env)
try:
    wait_until(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                       "Atelier de la trame"], capture_output=True)
               .returncode == 0, "the atelier's window", timeout=30)

    key("ctrl+p")
    printing = wait_until(lambda: atelier_dialog("Imprimer"), "the print dialog", timeout=30)
    buttons = names(printing, "push button")
    check({"Imprimer", "Annuler", "Propriétés"} <= buttons, f"print dialog buttons: {buttons}")
    check(not buttons & ENGLISH, f"print dialog in English: {buttons & ENGLISH}")
    key("Escape")
    wait_until(lambda: atelier_dialog("Imprimer") is None, "the print dialog to close")

    key("ctrl+o")
    opening = wait_until(lambda: atelier_dialog("capture"), "the file dialog", timeout=30)
    headers = names(opening, "column header", "table column header")
    words = names(opening, "push button", "label", "column header", "table column header")
    check({"Nom", "Taille"} <= headers, f"file dialog's column headers: {headers}")
    check(not words & ENGLISH, f"file dialog in English: {words & ENGLISH}")
    key("Escape")
    wait_until(lambda: atelier_dialog("capture") is None, "the file dialog to close")
finally:
    for process in (atelier, bus):
        process.terminate()
        process.wait(timeout=30)
    shutil.rmtree(config, ignore_errors=True)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
