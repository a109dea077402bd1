"""SVG text measured the way a reader's browser lays it out: headless Chromium loads the
picture, asks every <text> for its box and hands the boxes back as JSON."""
import html
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
from xml.sax.saxutils import escape, quoteattr

CHROMIUM = "/usr/bin/chromium"
TIMEOUT = 90  # seconds; a first start on a cold disk takes a few

# Each <text>'s getBBox() carried into the root's user units by its own screen matrix and the
# inverse of the root's, so that the groups' transforms and any viewBox scaling are applied.
# document.fonts.ready first: boxes measured before the fonts settle would be a fallback's.
MEASURE = """
document.fonts.ready.then(function () {
    var root = document.querySelector('svg');
    var toRoot = root.getScreenCTM().inverse();
    var boxes = Array.prototype.map.call(root.querySelectorAll('text'), function (text) {
        var box = text.getBBox();
        var m = toRoot.multiply(text.getScreenCTM());
        var xs = [], ys = [];
        [[box.x, box.y], [box.x + box.width, box.y], [box.x, box.y + box.height],
         [box.x + box.width, box.y + box.height]].forEach(function (corner) {
            xs.push(m.a * corner[0] + m.c * corner[1] + m.e);
            ys.push(m.b * corner[0] + m.d * corner[1] + m.f);
        });
        var x = Math.min.apply(null, xs), y = Math.min.apply(null, ys);
        return {text: text.textContent, x: x, y: y, width: Math.max.apply(null, xs) - x,
                height: Math.max.apply(null, ys) - y};
    });
    var out = document.createElementNS('http://www.w3.org/1999/xhtml', 'pre');
    out.id = 'boxes';
    out.textContent = JSON.stringify(boxes);
    document.body.textContent = '';
    document.body.appendChild(out);
});
"""


def _page(svg_text):
    """An XHTML page holding the SVG as it is (parsed as XML, as a viewer parses the file) and
    the measuring script."""
    svg_text = re.sub(r"^\s*<\?xml[^>]*\?>", "", svg_text)
    svg_text = re.sub(r"^\s*<!DOCTYPE[^>]*>", "", svg_text)
    return ('<html xmlns="http://www.w3.org/1999/xhtml"><head><style>body{margin:0}</style>'
            f"</head><body>{svg_text}<script>//<![CDATA[\n{MEASURE}\n//]]></script></body></html>")


def _run_chromium(page_path, work_dir, fontconfig_file):
    """Chromium's DOM once the page's script is done, as text."""
    profile = tempfile.mkdtemp(prefix="chromium-", dir=work_dir)
    env = dict(os.environ)
    # A profile and caches of its own, whoever runs the test and whatever HOME holds.
    env.update(HOME=profile, XDG_CONFIG_HOME=profile, XDG_CACHE_HOME=profile)
    if fontconfig_file:
        env["FONTCONFIG_FILE"] = os.path.abspath(fontconfig_file)
    command = [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
               "--no-first-run", "--disable-background-networking", "--disable-component-update",
               "--disable-sync", f"--user-data-dir={profile}", "--virtual-time-budget=10000",
               "--dump-dom", "file://" + os.path.abspath(page_path)]
    # Its own process group: on a timeout the renderer and GPU helpers go with it.
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=env, start_new_session=True)
    try:
        out, err = process.communicate(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        raise RuntimeError(f"chromium took more than {TIMEOUT} s on {page_path}")
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    return process.returncode, out.decode("utf-8", "replace"), err.decode("utf-8", "replace")


def text_boxes(svg_path, work_dir, fontconfig_file=None):
    """Every <text> of the SVG in document order as {text, x, y, width, height}, in the root's
    user units, laid out by Chromium (with the fonts FONTCONFIG_FILE allows, when given)."""
    os.makedirs(work_dir, exist_ok=True)
    with open(svg_path, encoding="utf-8") as f:
        page = _page(f.read())
    with tempfile.NamedTemporaryFile("w", suffix=".xhtml", dir=work_dir, delete=False,
                                     encoding="utf-8") as f:
        f.write(page)
        page_path = f.name
    try:
        status, dom, err = _run_chromium(page_path, work_dir, fontconfig_file)
    finally:
        os.unlink(page_path)
    found = re.search(r'<pre id="boxes">(.*?)</pre>', dom, re.S)
    if not found:
        raise RuntimeError(f"chromium measured nothing in {svg_path} (exit {status}): "
                           f"{err.strip()[-2000:]}")
    return json.loads(html.unescape(found.group(1)))


def text_width(text, font_family, font_size_px, work_dir, fontconfig_file=None):
    """The width in px of one line of text in the given font family (a CSS list such as
    'DejaVu Sans, sans-serif'), as Chromium lays it out."""
    os.makedirs(work_dir, exist_ok=True)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="200">'
           f'<text x="10" y="100" font-family={quoteattr(font_family)} '
           f'font-size="{font_size_px}px" xml:space="preserve">{escape(text)}</text></svg>')
    with tempfile.NamedTemporaryFile("w", suffix=".svg", dir=work_dir, delete=False,
                                     encoding="utf-8") as f:
        f.write(svg)
        svg_path = f.name
    try:
        return text_boxes(svg_path, work_dir, fontconfig_file)[0]["width"]
    finally:
        os.unlink(svg_path)
