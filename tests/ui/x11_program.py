"""Driving the real program under the tests' X server from outside, as a user does: key
presses and typing through xdotool, field texts read back through the X clipboard."""
import contextlib
import subprocess
import time


def run(*args):
    return subprocess.run(args, capture_output=True, timeout=20, check=True).stdout.decode()


def key(*keys):
    """Keys pressed through the X server. The program takes them in the order sent, after
    whatever came before: nothing is waited for here, what they do is looked for afterwards."""
    run("xdotool", "key", "--clearmodifiers", "--delay", "40", *keys)


def type_text(text):
    run("xdotool", "type", "--delay", "40", text)


def wait_until(condition, what, timeout=10.0):
    """Polls `condition` until it gives something true, and returns it; fails loudly past the
    deadline."""
    deadline = time.monotonic() + timeout
    while True:
        found = condition()
        if found:
            return found
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(0.05)


ON_CLIPBOARD_BEFORE = "quarnel : pas encore copié"
# Typed at the end of a control that may be empty, so that it copies something all the same:
# the copy is then seen to have been made, never assumed from a wait.
MARK = "~"


def clipboard():
    return subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                          timeout=20).stdout.decode()


def copied_text(may_be_empty=False):
    """The text of the focused control, copied with Ctrl+A, Ctrl+C and read by another process
    once the copy has replaced what the test put on the clipboard; it fails loudly when none
    comes. A control that may be empty gets a mark typed at its end first, erased again after
    (typing changes what some controls show beside them, so only where needed). xclip stays
    in the background to serve what it was given, so its output is not waited for."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=ON_CLIPBOARD_BEFORE.encode(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20, check=True)
    if may_be_empty:
        key("End")
        type_text(MARK)
    key("ctrl+a", "ctrl+c")

    def copy_arrived():
        text = clipboard()
        return [text] if text != ON_CLIPBOARD_BEFORE else None

    copied = wait_until(copy_arrived, "the control's text on the clipboard")[0]
    if may_be_empty:
        if not copied.endswith(MARK):
            raise AssertionError(f"the mark typed at the end is not in {copied!r}")
        key("End", "BackSpace")
        copied = copied[:-len(MARK)]
    return copied


@contextlib.contextmanager
def running(program):
    """Starts the program and gives its main window, active; at the end closes it with
    Alt+F4 and checks that the program ends with exit code 0."""
    process = subprocess.Popen([program])
    try:
        window = run("xdotool", "search", "--sync", "--onlyvisible", "--name",
                     "^Simulateur liaison").split()[0]
        run("xdotool", "windowactivate", "--sync", window)
        yield window
        run("xdotool", "windowactivate", "--sync", window)
        key("alt+F4")
        assert process.wait(timeout=10) == 0, "the program did not end with exit code 0"
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
