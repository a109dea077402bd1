#!/usr/bin/env python3
"""PulseView's time from launch to its window on the screen, the yardstick of the atelier's
start-up on the same X server: a lab's tool of the same kind, opened as a teacher opens it.

Usage: measure_pulseview.py RUNS OUT.json   (DISPLAY names the X server)

Each run starts pulseview with an empty home of its own (no session to restore), polls the
X server for a visible window of its class, and kills it. Writes the median in ms.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def window_shown():
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "PulseView"],
                          capture_output=True).returncode == 0


def one_run():
    home = tempfile.mkdtemp(prefix="quarnel-bench-pulseview.")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
    launched = time.monotonic()
    child = subprocess.Popen(["pulseview"], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    try:
        while not window_shown():
            if child.poll() is not None:
                raise RuntimeError(f"pulseview ended with {child.returncode} before its window")
            if time.monotonic() - launched > 60:
                raise RuntimeError("pulseview showed no window in 60 s")
            time.sleep(0.002)
        return (time.monotonic() - launched) * 1000
    finally:
        child.kill()
        child.wait()
        shutil.rmtree(home, ignore_errors=True)


def main():
    runs, out = int(sys.argv[1]), sys.argv[2]
    one_run()  # untimed, so that its files are in the cache
    samples = [one_run() for _ in range(runs)]
    with open(out, "w") as f:
        json.dump({"window_ms": statistics.median(samples), "runs": runs}, f, indent=2)


if __name__ == "__main__":
    main()
