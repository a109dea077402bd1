#!/usr/bin/env python3
"""The README's links, pictures and commands hold: every relative link and picture names a file
of the repository, every link within the page names one of its headings, every picture is one
that tools/readme-pictures.sh makes, every `make` target it names exists, and every
quarnel-trame command line of the teachers' part runs. Usage: readme_test.py REPO QUARNEL_TRAME"""
import os
import re
import shlex
import subprocess
import sys
import tempfile
import unittest

REPO, TRAME = sys.argv[1], os.path.abspath(sys.argv[2])
# Where the teachers' part ends and the developers' begins.
DEVELOPERS_HEADING = "# Building, testing and changing quarnel"

with open(os.path.join(REPO, "README.md"), encoding="utf-8") as f:
    README = f.read()


def outside_code(text):
    """The text without its fenced code blocks, which hold shell comments, not headings."""
    return re.sub(r"^```.*?^```", "", text, flags=re.S | re.M)


def code_blocks(text, language):
    return re.findall(rf"^```{language}\n(.*?)^```", text, flags=re.S | re.M)


def github_anchor(heading):
    """The anchor GitHub gives a heading: lower case, punctuation dropped, spaces as hyphens."""
    return re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-")


PROSE = outside_code(README)
TARGETS = re.findall(r"\]\(([^)\s]+)\)", PROSE) + re.findall(r'<img src="([^"]+)"', PROSE)


class ReadmeLinks(unittest.TestCase):
    def test_relative_links_name_files_of_the_repository(self):
        files = [t for t in TARGETS if not re.match(r"[a-z]+:|#", t)]
        self.assertTrue(files)
        for target in files:
            with self.subTest(target=target):
                self.assertTrue(os.path.exists(os.path.join(REPO, target.split("#")[0])))

    def test_links_within_the_page_name_a_heading(self):
        anchors = {github_anchor(h) for h in re.findall(r"^#+ (.*)$", PROSE, flags=re.M)}
        links = [t[1:] for t in TARGETS if t.startswith("#")]
        self.assertTrue(links)
        for link in links:
            with self.subTest(link=link):
                self.assertIn(link, anchors)

    def test_every_picture_is_made_by_the_pictures_script(self):
        with open(os.path.join(REPO, "tools", "readme-pictures.sh"), encoding="utf-8") as f:
            script = f.read()
        pictures = [t for t in TARGETS if t.endswith(".png")]
        self.assertTrue(pictures)
        for picture in pictures:
            with self.subTest(picture=picture):
                folder = "$pictures" if picture.startswith("docs/pictures/") else "$docs"
                self.assertIn(f'"{folder}/{os.path.basename(picture)}"', script)

    def test_make_targets_exist(self):
        with open(os.path.join(REPO, "Makefile"), encoding="utf-8") as f:
            defined = set(re.findall(r"^([\w-]+):", f.read(), flags=re.M))
        # As code: `make atelier` in a sentence, or a line of a shell block.
        named = set(re.findall(r"`make ([a-z][\w-]*)", README))
        for block in code_blocks(README, "sh"):
            named |= set(re.findall(r"^make ([a-z][\w-]*)", block, flags=re.M))
        self.assertTrue(named)
        self.assertEqual(named - defined, set())


class TeachersCommands(unittest.TestCase):
    def test_command_lines_run(self):
        teachers = README[: README.index(DEVELOPERS_HEADING)]
        lines = [
            line.split("  #")[0].strip()
            for block in code_blocks(teachers, "sh")
            for line in block.splitlines()
        ]
        # A port needs a board on the bench: the serial tests run those on pseudo-terminals.
        commands = [l for l in lines if l.startswith("quarnel-trame ") and "--port" not in l]
        self.assertGreaterEqual(len(commands), 5)
        with tempfile.TemporaryDirectory() as work:
            for command in commands:
                with self.subTest(command=command):
                    run = subprocess.run([TRAME] + shlex.split(command)[1:], cwd=work,
                                         capture_output=True, text=True, timeout=60)
                    self.assertEqual(run.returncode, 0, run.stderr)
                    written = shlex.split(command)
                    if "-o" in written:
                        self.assertGreater(
                            os.path.getsize(os.path.join(work, written[written.index("-o") + 1])),
                            0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
