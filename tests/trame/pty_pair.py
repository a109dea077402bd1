"""A serial cable without hardware: two pseudo-terminals linked by socat, bytes written to one
coming out of the other. A Linux pseudo-terminal keeps the speed, cstopb and parodd a program
sets, which `stty` reads back while the port is open, but forces cs8 and clears parenb: the
data bits and the parity cannot be seen on it.

A program opens its port exclusively (TIOCEXCL), and only root may open it again then: so the
pair opens end A itself beforehand, and `stty` reads the settings through that descriptor."""
import os
import re
import select
import signal
import subprocess
import tempfile
import time


class PtyPair:
    """`with PtyPair() as pair:` the two ends' paths in pair.a and pair.b; socat is stopped on
    leaving, or earlier by cut()."""

    def __enter__(self):
        # Short paths: a port's name shows in messages, and the folder goes with the pair.
        self.folder = tempfile.mkdtemp(prefix="pty")
        self.a, self.b = os.path.join(self.folder, "A"), os.path.join(self.folder, "B")
        self.socat = subprocess.Popen(
            ["socat", f"pty,raw,echo=0,link={self.a}", f"pty,raw,echo=0,link={self.b}"],
            stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while not (os.path.exists(self.a) and os.path.exists(self.b)):
            if time.monotonic() > deadline or self.socat.poll() is not None:
                raise RuntimeError("socat n'a pas créé les deux pseudo-terminaux")
            time.sleep(0.02)
        self.watch = os.open(self.a, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        return self

    def cut(self):
        """The cable pulled out: both ends hang up."""
        if self.socat.poll() is None:
            self.socat.terminate()
            self.socat.wait(timeout=10)

    def __exit__(self, *exc):
        self.cut()
        os.close(self.watch)
        for name in ("A", "B"):
            if os.path.lexists(os.path.join(self.folder, name)):
                os.unlink(os.path.join(self.folder, name))
        os.rmdir(self.folder)


    def sent_nothing(self, far):
        """Whether nothing came out of the far end `far` (an End on B) so far: a byte the test
        writes into end A itself comes out after whatever a program wrote there before it."""
        marker = b"\xa5"
        os.write(self.watch, marker)
        return far.read_for(10, until=lambda data: data.endswith(marker)) == marker

    def settings(self):
        """The settings `stty` reads on end A: speed, and each flag as set (True) or cleared."""
        out = subprocess.run(["stty", "-a"], stdin=self.watch, capture_output=True, text=True,
                             timeout=10).stdout
        settings = {}
        for word in out.split():
            if re.fullmatch(r"-?[a-z0-9]+", word):
                settings[word.lstrip("-")] = not word.startswith("-")
        settings["speed"] = int(re.search(r"speed (\d+) baud", out).group(1))
        return settings

    def wait_until_set(self, timeout=10):
        """Waits until a quarnel program has set end A up: the driver marks errors (parmrk) only
        once it has. Returns the settings then."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            settings = self.settings()
            if settings.get("parmrk"):
                return settings
            time.sleep(0.02)
        raise RuntimeError(f"{self.a} n'a pas été réglé en {timeout} s")


class End:
    """One end of the pair opened by the test itself, to read what a program sends or to write
    what it receives."""

    def __init__(self, path):
        self.fd = os.open(path, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)

    def read_for(self, seconds, until=None):
        """Bytes arriving within `seconds`, or until `until(bytes so far)` is true."""
        data = b""
        deadline = time.monotonic() + seconds
        while (left := deadline - time.monotonic()) > 0:
            if until and until(data):
                break
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    data += os.read(self.fd, 4096)
                except BlockingIOError:
                    pass
        return data

    def write(self, data):
        os.write(self.fd, data)

    def close(self):
        os.close(self.fd)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def start(command, args, stdin=b""):
    """quarnel-trame started in the background, given `stdin` as its standard input; its
    output read when it ends."""
    with tempfile.TemporaryFile() as given:
        given.write(stdin)
        given.seek(0)
        return subprocess.Popen([command, *args], stdin=given, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)


def read_lines(process, count, timeout):
    """The first `count` lines a process started by start() prints, read as they come; fewer
    when they are not all out within `timeout` seconds or the output ends."""
    out = b""
    deadline = time.monotonic() + timeout
    while out.count(b"\n") < count:
        left = deadline - time.monotonic()
        ready, _, _ = select.select([process.stdout], [], [], max(left, 0))
        chunk = os.read(process.stdout.fileno(), 4096) if ready else b""
        if not chunk:
            break
        out += chunk
    return out.decode()


def finish(process, timeout=20):
    """(status, stdout text, stderr text) of a process started by start(); a hang is killed
    and reported as the status None."""
    try:
        out, err = process.communicate(timeout=timeout)
        return process.returncode, out.decode(), err.decode()
    except subprocess.TimeoutExpired:
        process.kill()
        out, err = process.communicate()
        return None, out.decode(), err.decode()


def interrupt(process):
    """Ctrl+C, as a terminal sends it."""
    process.send_signal(signal.SIGINT)
