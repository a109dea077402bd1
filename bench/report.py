#!/usr/bin/env python3
"""Prints the benchmark table from the results that tools/bench.sh gathered in one run.

Usage: report.py RESULTS_DIR
Every figure stands next to the yardstick measured in the same run, as a ratio, with its
budget and whether it holds. Exits with 1 when a budget does not hold or a figure is missing.
"""
import json
import math
import os
import platform
import sys

FRAME_60HZ_MS = 1000 / 60


class Row:
    """One figure. holds: True, False, None when it could not be measured, or INFO for a
    figure shown to explain another, with no budget of its own."""
    INFO = "info"

    def __init__(self, figure, measured, yardstick, ratio, budget, holds):
        verdicts = {True: "yes", False: "NO", None: "MISSING", Row.INFO: ""}
        self.cells = [figure, measured, yardstick, ratio, budget, verdicts[holds]]
        self.holds = holds

    def fails(self):
        return self.holds is not True and self.holds != Row.INFO


def load(results, name):
    path = os.path.join(results, name)
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def benchmark(data, run_name, aggregate="median"):
    """The entry of one benchmark: its median over repetitions, or its only run."""
    if data is None:
        return None
    for entry in data["benchmarks"]:
        name = entry.get("run_name", entry["name"])
        if name != run_name and not name.startswith(run_name + "/"):
            continue
        if entry.get("run_type") == "aggregate" and entry.get("aggregate_name") != aggregate:
            continue
        if entry.get("error_occurred"):
            return None
        return entry
    return None


def missing(figure, budget, why):
    return Row(figure, why, "", "", budget, None)


INSTRUCTIONS_BUDGET = 1.3
TIME_BUDGET = 1.3
EXTRA_MEMORY_BUDGET_MB = 12


def startup_rows(results, platform_name, label):
    data = load(results, f"startup-{platform_name}.json")
    instructions_budget = f"<= {INSTRUCTIONS_BUDGET}x (aim 1.15x)"
    time_budget = f"<= {TIME_BUDGET}x"
    memory_budget = f"<= +{EXTRA_MEMORY_BUDGET_MB} MB"
    if data is None or "text_window" not in data:
        return [missing(f"start-up {what}, {label}", budget, "not measured")
                for what, budget in (("instructions", instructions_budget),
                                     ("time", time_budget), ("peak memory", memory_budget))]
    program, empty, text_window = data["program"], data["empty_window"], data["text_window"]
    runs = program["runs"]
    # The yardstick is a window that shows text in the program's fonts: fontconfig's set-up,
    # Qt's font database, four font engines and their glyphs, which any such window pays.
    instructions = program["instructions"] / text_window["instructions"]
    over_empty = program["instructions"] / empty["instructions"]
    whole_run = program["exit_ms"] / text_window["exit_ms"]
    paint = program["first_paint_ms"] / empty["first_paint_ms"]
    extra_mib = (program["peak_rss_kib"] - empty["peak_rss_kib"]) / 1024
    rows = [
        Row(f"start-up instructions, {label}: start, first paint, exit",
            f"{program['instructions'] / 1e6:.1f} M",
            f"text window {text_window['instructions'] / 1e6:.1f} M",
            f"{instructions:.2f}x", instructions_budget, instructions <= INSTRUCTIONS_BUDGET),
        # The empty window draws no text, so no window showing text can come near it.
        Row("  for information: against the empty window",
            f"{program['instructions'] / 1e6:.1f} M",
            f"empty window {empty['instructions'] / 1e6:.1f} M",
            f"{over_empty:.2f}x", "", Row.INFO),
        Row(f"start-up time, {label}: start, first paint, exit (median of {runs})",
            f"{program['exit_ms']:.1f} ms", f"text window {text_window['exit_ms']:.1f} ms",
            f"{whole_run:.2f}x", time_budget, whole_run <= TIME_BUDGET),
        # Text alone already takes time that the empty window never spends.
        Row("  for information: against the empty window",
            f"{program['exit_ms']:.1f} ms", f"empty window {empty['exit_ms']:.1f} ms",
            f"{program['exit_ms'] / empty['exit_ms']:.2f}x", "", Row.INFO),
        # The empty window starts fontconfig only as it exits, the program before its first
        # paint, so this ratio is the larger one.
        Row(f"  of which start to first paint (median of {runs})",
            f"{program['first_paint_ms']:.1f} ms",
            f"empty window {empty['first_paint_ms']:.1f} ms", f"{paint:.2f}x", "", Row.INFO),
        Row(f"start-up peak resident memory, {label} (median of {runs})",
            f"{program['peak_rss_kib'] / 1024:.1f} MB",
            f"empty window {empty['peak_rss_kib'] / 1024:.1f} MB",
            f"{extra_mib:+.1f} MB", memory_budget, extra_mib <= EXTRA_MEMORY_BUDGET_MB),
    ]
    return rows


ATELIER_INSTRUCTIONS_BUDGET = 2.0
# The atelier against a lab's tool of its kind, time to a window on the same X server.
ATELIER_PULSEVIEW_BUDGET = 0.3


def atelier_startup_rows(results, platform_name, label):
    """quarnel-atelier's start-up against the same text window as the program's, and on the X
    server against PulseView's time to its window."""
    data = load(results, f"startup-{platform_name}.json")
    budget = f"<= {ATELIER_INSTRUCTIONS_BUDGET}x"
    if data is None or "atelier" not in data:
        return [missing(f"atelier start-up {what}, {label}", budget, "not measured")
                for what in ("instructions", "time")]
    atelier, empty, text_window = data["atelier"], data["empty_window"], data["text_window"]
    runs = atelier["runs"]
    instructions = atelier["instructions"] / text_window["instructions"]
    whole_run = atelier["exit_ms"] / text_window["exit_ms"]
    extra_mib = (atelier["peak_rss_kib"] - empty["peak_rss_kib"]) / 1024
    rows = [
        Row(f"atelier start-up instructions, {label}: start, first paint, exit",
            f"{atelier['instructions'] / 1e6:.1f} M",
            f"text window {text_window['instructions'] / 1e6:.1f} M",
            f"{instructions:.2f}x", budget, instructions <= ATELIER_INSTRUCTIONS_BUDGET),
        Row(f"  for information: start, first paint, exit (median of {runs})",
            f"{atelier['exit_ms']:.1f} ms", f"text window {text_window['exit_ms']:.1f} ms",
            f"{whole_run:.2f}x", "", Row.INFO),
        Row(f"  for information: peak resident memory (median of {runs})",
            f"{atelier['peak_rss_kib'] / 1024:.1f} MB",
            f"empty window {empty['peak_rss_kib'] / 1024:.1f} MB", f"{extra_mib:+.1f} MB", "",
            Row.INFO),
    ]
    if platform_name != "xcb":
        return rows
    figure = f"atelier start-up, {label}: start to first paint (median of {runs})"
    pulseview = load(results, "pulseview.json")
    pulseview_budget = f"<= {ATELIER_PULSEVIEW_BUDGET}x"
    if pulseview is None:
        return rows + [missing(figure, pulseview_budget, "PulseView not measured")]
    ratio = atelier["first_paint_ms"] / pulseview["window_ms"]
    return rows + [Row(figure, f"{atelier['first_paint_ms']:.1f} ms",
                       f"PulseView to its window {pulseview['window_ms']:.1f} ms "
                       f"(median of {pulseview['runs']})",
                       f"{ratio:.2f}x", pulseview_budget, ratio <= ATELIER_PULSEVIEW_BUDGET)]


def median_and_worst_row(figure, entry, budgeted=True):
    """A row of an input's median and worst answer against one 60 Hz frame; the worst must
    fit in it, so the median does too."""
    budget = "worst <= 1 frame" if budgeted else ""
    if entry is None or "worst_ms" not in entry:
        return (missing(figure, budget, "not measured") if budgeted
                else Row(figure, "not measured", "", "", "", Row.INFO))
    median_frames = entry["median_ms"] / FRAME_60HZ_MS
    worst_frames = entry["worst_ms"] / FRAME_60HZ_MS
    return Row(figure, f"{entry['median_ms']:.2f} / {entry['worst_ms']:.2f} ms",
               f"one 60 Hz frame {FRAME_60HZ_MS:.1f} ms",
               f"{median_frames:.3f} / {worst_frames:.3f} frame", budget,
               worst_frames <= 1 if budgeted else Row.INFO)


def atelier_reaction_rows(results, platform_name, label):
    """The atelier's answers to the class, with the 200 frames all in sight; the same at the
    zoom the window opens with, for information."""
    data = load(results, f"atelier-reaction-{platform_name}.json")
    rows = []
    for run_name, what in (("BM_AtelierTextKey", 'atelier: a key typed into "Texte"'),
                           ("BM_AtelierTextKeyPhysical",
                            'atelier: a key typed into "Texte", physical line on'),
                           ("BM_AtelierMismatchStep", 'atelier: a step of "Écart du récepteur"'),
                           ("BM_AtelierBitFlip", "atelier: a bit flipped on the line")):
        rows.append(median_and_worst_row(
            f"{what}, 200 frames in sight, to end of repaint, {label} (median / worst)",
            benchmark(data, f"{run_name}/all_in_sight:1")))
        rows.append(median_and_worst_row(
            "  for information: at the zoom it opens with, two characters in sight",
            benchmark(data, f"{run_name}/all_in_sight:0"), budgeted=False))
    for run_name, what in (
            ("BM_AtelierScopeCursorStep/characters:200", "a scope cursor moved a pixel, 200"),
            ("BM_AtelierScopeCursorStep/characters:10000", "a scope cursor moved a pixel, 10 000"),
            ("BM_AtelierScopeTextKey", 'a key typed into "Texte" with the scope shown, 200')):
        rows.append(median_and_worst_row(
            f"atelier: {what} characters on the screen, to end of repaint, {label} "
            f"(median / worst)", benchmark(data, run_name)))
    for run_name, what in (("BM_AtelierPlaying", "at the zoom it opens with"),
                           ("BM_AtelierPlayingAllInSight", "all in sight")):
        entry = benchmark(data, run_name)
        rows.append(median_and_worst_row(
            f"atelier playing 10 000 characters {what}: a step to end of repaint, {label} "
            f"(median / worst)", entry))
        figure = f"  frames drawn in one second while playing {what} (fewest of 3 s)"
        if entry is None or "frames_per_second" not in entry:
            rows.append(missing(figure, ">= 60", "not measured"))
            continue
        frames = entry["frames_per_second"]
        rows.append(Row(figure, f"{frames:.0f} in 1 s", "a 60 Hz screen, 60 in 1 s",
                        f"{frames / 60:.2f}x", ">= 60", frames >= 60))
    return rows


def atelier_long_work_rows(results, platform_name, label):
    """The longest the atelier's window works in one turn of its event loop while heavy work
    goes on beside it, from the input to its result shown; the longest wall-clock gap, which
    also counts the processor given to that work and to other programs, for information."""
    data = load(results, f"atelier-long-work-{platform_name}.json")
    rows = []
    for run_name, what in (
            ("BM_AtelierHoldKeyNoisyPause",
             'a key typed into "Texte", 9 999 characters, --pause 1000 --bruit 3'),
            ("BM_AtelierHoldKeySlowCable", 'the same at 1 bit/s, --cable 100 --montee 50'),
            ("BM_AtelierHoldOpenSlowCable", "the window opened on that line, once shown"),
            ("BM_AtelierHoldKeyPause100",
             'a key typed into "Texte", 2 000 characters, --pause 100 --bruit 2'),
            ("BM_AtelierHoldSaveBigCsv", "a CSV of 10 000 characters, physical line on, saved")):
        entry = benchmark(data, run_name)
        rows.append(median_and_worst_row(
            f"atelier, work beside the window: {what}, longest turn of the window, {label} "
            f"(median / worst)", entry))
        figure = "  for information: the longest wall-clock gap, machine's load included"
        rows.append(Row(figure, f"{entry['worst_wall_ms']:.1f} ms", "", "", "", Row.INFO)
                    if entry and "worst_wall_ms" in entry
                    else Row(figure, "not measured", "", "", "", Row.INFO))
        if entry and "opened_ms" in entry:
            rows.append(Row("  for information: from the start of the window to it shown",
                            f"{entry['opened_ms']:.1f} ms", "", "", "", Row.INFO))
    return rows


ATELIER_EXTRA_MEMORY_BUDGET_MB = 40


def atelier_memory_row(results, platform_name, label):
    figure = f"atelier peak memory, 10 000 characters drawn, {label}"
    budget = f"<= +{ATELIER_EXTRA_MEMORY_BUDGET_MB} MB"
    data = load(results, f"atelier-memory-{platform_name}.json")
    if data is None:
        return missing(figure, budget, "not measured")
    full, empty = data["full"]["peak_rss_kib"], data["empty"]["peak_rss_kib"]
    extra_mib = (full - empty) / 1024
    return Row(f"{figure} (median of {data['runs']})", f"{full / 1024:.1f} MB",
               f"empty text {empty / 1024:.1f} MB", f"{extra_mib:+.1f} MB", budget,
               extra_mib <= ATELIER_EXTRA_MEMORY_BUDGET_MB)


def repaint_row(results):
    figure = "chart repaint 657 x 250, send trace, antialiased (median)"
    data = load(results, "repaint.json")
    ours, theirs = benchmark(data, "BM_SignalChartRepaint"), benchmark(data, "BM_QtChartsRepaint")
    if ours is None or theirs is None:
        return missing(figure, "<= 0.5x (aim 0.3x)", "not measured (Qt Charts missing?)")
    ratio = ours["cpu_time"] / theirs["cpu_time"]
    unit = ours["time_unit"]
    return Row(figure, f"{ours['cpu_time']:.0f} {unit}",
               f"Qt Charts {theirs['cpu_time']:.0f} {unit}", f"{ratio:.2f}x",
               "<= 0.5x (aim 0.3x)", ratio <= 0.5)


def reaction_rows(results, platform_name, label):
    data = load(results, f"reaction-{platform_name}.json")
    rows = []
    for run_name, what in (("BM_EnvoyerReaction", '"Envoyer"'),
                           ("BM_ZoomStepReaction", "zoom step")):
        figure = f"{what}: click to end of repaint, {label} (median)"
        entry = benchmark(data, run_name)
        if entry is None or "median_ms" not in entry:
            rows.append(missing(figure, "<= 1 frame at 60 Hz", "not measured"))
            continue
        frames = entry["median_ms"] / FRAME_60HZ_MS
        rows.append(Row(figure, f"{entry['median_ms']:.2f} ms",
                        f"one 60 Hz frame {FRAME_60HZ_MS:.1f} ms", f"{frames:.3f} frame",
                        "<= 1 frame", frames <= 1))
    return rows


def scale_rows(results):
    data = load(results, "scale.json")
    append = benchmark(data, "BM_PointListAppendInOrder")
    vectors = benchmark(data, "BM_VectorsAppendInOrder")
    merge_small = benchmark(data, "BM_PointListMergeTraces/250")
    merge = benchmark(data, "BM_PointListMergeTraces/1000")
    sorted_insert = benchmark(data, "BM_SortedVectorsMergeTraces/1000")

    def throughput_row(figure, ours, theirs, yardstick, digits):
        if not (ours and theirs):
            return missing(figure, ">= 0.5x", "not measured")
        ratio = ours["items_per_second"] / theirs["items_per_second"]
        return Row(figure, f"{ours['items_per_second'] / 1e6:.{digits}f} M points/s",
                   f"{yardstick} {theirs['items_per_second'] / 1e6:.{digits}f} M points/s",
                   f"{ratio:.2f}x", ">= 0.5x", ratio >= 0.5)

    rows = [throughput_row("append 1,000,000 points in order of x (median)", append, vectors,
                           "two vectors", 1),
            throughput_row("merge 1,000 send traces without a clear (median)", merge,
                           sorted_insert, "sorted insert", 2)]

    # Time per point at 1,000 traces over that at 250: four times the points held, so a cost
    # linear in them gives 4, that is an exponent of 1.
    figure = "merge: growth of the cost per point, 250 to 1,000 traces"
    if merge and merge_small:
        per_point = merge_small["items_per_second"] / merge["items_per_second"]
        exponent = math.log(per_point) / math.log(4)
        rows.append(Row(figure, f"exponent {exponent:.2f}", "linear in points held = 1",
                        f"{per_point:.2f}x per point", "<= 1.2", exponent <= 1.2))
    else:
        rows.append(missing(figure, "<= 1.2", "not measured"))
    return rows


CAPTURE_TIME_BUDGET = 3.0
CAPTURE_MEMORY_BUDGET_MB = 200


def capture_rows(results):
    """quarnel-trame --capture on 1,000,000 samples against sigrok-cli loading the same file."""
    data = load(results, "capture.json")
    figure = "--capture, 1,000,000-sample scope CSV (median of 5)"
    memory = "--capture, its peak memory"
    if data is None:
        return [missing(figure, f"<= {CAPTURE_TIME_BUDGET}x", "not measured"),
                missing(memory, f"<= {CAPTURE_MEMORY_BUDGET_MB} MB", "not measured")]
    ours, theirs = data["quarnel"], data["sigrok"]
    ratio = ours["seconds"] / theirs["seconds"]
    peak_mb = ours["peak_kib"] / 1024
    return [
        Row(figure, f"{ours['seconds']:.3f} s",
            f"sigrok-cli -I csv told the rate: {theirs['seconds']:.3f} s", f"{ratio:.2f}x",
            f"<= {CAPTURE_TIME_BUDGET}x", ratio <= CAPTURE_TIME_BUDGET),
        Row(memory, f"{peak_mb:.1f} MB", f"sigrok-cli: {theirs['peak_kib'] / 1024:.1f} MB", "",
            f"<= {CAPTURE_MEMORY_BUDGET_MB} MB", peak_mb <= CAPTURE_MEMORY_BUDGET_MB),
    ]


def machine():
    model = ""
    try:
        with open("/proc/cpuinfo") as f:
            model = next((line.split(":", 1)[1].strip() for line in f
                          if line.startswith("model name")), "")
    except OSError:
        pass
    load1 = os.getloadavg()[0]
    return (f"{model or platform.processor()}, {os.cpu_count()} cores, "
            f"{platform.system()} {platform.release()}, load average {load1:.1f}")


def print_table(rows):
    header = ["figure", "measured", "yardstick (same run)", "ratio", "budget", "holds"]
    widths = [max(len(str(row[i])) for row in [header] + [r.cells for r in rows])
              for i in range(len(header))]
    line = "  ".join("-" * w for w in widths)
    print("  ".join(h.ljust(w) for h, w in zip(header, widths)))
    print(line)
    for row in rows:
        print("  ".join(str(c).ljust(w) for c, w in zip(row.cells, widths)))


def main():
    results = sys.argv[1]
    rows = (startup_rows(results, "offscreen", "offscreen")
            + atelier_startup_rows(results, "offscreen", "offscreen")
            + startup_rows(results, "xcb", "Xvfb")
            + atelier_startup_rows(results, "xcb", "Xvfb")
            + [repaint_row(results)]
            + reaction_rows(results, "offscreen", "offscreen")
            + reaction_rows(results, "xcb", "Xvfb")
            + atelier_reaction_rows(results, "offscreen", "offscreen")
            + atelier_reaction_rows(results, "xcb", "Xvfb")
            + atelier_long_work_rows(results, "offscreen", "offscreen")
            + atelier_long_work_rows(results, "xcb", "Xvfb")
            + [atelier_memory_row(results, "offscreen", "offscreen"),
               atelier_memory_row(results, "xcb", "Xvfb")]
            + scale_rows(results)
            + capture_rows(results))
    print(f"quarnel benchmarks on {machine()}")
    print_table(rows)
    budgeted = [r for r in rows if r.holds != Row.INFO]
    failed = [r for r in budgeted if r.fails()]
    print(f"{len(budgeted) - len(failed)} of {len(budgeted)} budgets hold.")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
