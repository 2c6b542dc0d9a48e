#!/usr/bin/env python3
"""Turns a JSON run of korvelta_bench into the rows of the README's table of
the user's commands on the large project, each beside its floor of the same
run:

    ./build/bench/bench/korvelta_bench \\
        --benchmark_filter='BM_CApiScan|BM_CApiReadWriteFloor/1000000|BM_EvaluateAllSets/1000000|BM_User|BM_ExportFloor' \\
        --benchmark_out=user.json --benchmark_out_format=json
    python3 bench/user_table.py user.json
"""
import json
import re
import sys

# (benchmark name without "/iterations:n", what the user does, floor, goals)
# floor: "read" (BM_CApiScan), "rw" (BM_CApiReadWriteFloor/1000000),
# "export" (the export's own floor row, when the run has one), or None.
ROWS = [
    ("BM_UserFirstPageAfterOpen/4", "page 4 as the first page after opening the project", None, "pauses"),
    ("BM_UserFirstPageAfterOpen/5", "page 5 as the first page after opening the project", None, "pauses"),
    ("BM_UserFirstPageAfterOpen/6", "page 6 as the first page after opening the project", None, "pauses"),
    ("BM_UserFirstPageAfterOpen/8", "page 8 as the first page after opening the project (evaluation out of date)",
     "read", "at most 2.5 times; pauses"),
    ("BM_UserFirstPageAfterOpen/9", "page 9 as the first page after opening the project", None, "pauses"),
    ("BM_UserOpenGraphPage/1", "page 8 from page 6, evaluation up to date", "read", "at most 1.3 times; pauses"),
    ("BM_UserOpenGraphPage/0", "page 8 from page 6, evaluation out of date", "read", "at most 2.5 times; pauses"),
    ("BM_UserReopenTablePage", "page 6 again from page 8, nothing changed", None, "pauses"),
    ("BM_UserOpenEditorPage", "page 5 from page 6", None, "pauses"),
    ("BM_UserLeaveMachinePage", "page 10 left after a machine change (every set computed again)", "rw",
     "at most 3 times; file; pauses"),
    ("BM_UserResampleInterval", "page 5 \"Intervall [s]\" 1 s to 2 s", "rw", "at most 3 times; file; pauses"),
    ("BM_UserResampleOldFile", "page 5 \"Intervall [s]\" 1 s to 2 s on a file of an older version (rebuilt after)",
     "rw", "at most 3 times; file; pauses"),
    ("BM_UserOpenOldFileRebuilt", "\"Öffnen...\" of a file of an older version, half of it free (rebuilt on opening)",
     "rw", "at most 3 times; file; pauses"),
    ("BM_UserDuplicateBlock/5", "page 5 duplicate, the 5 marked rows from set 11", "rw",
     "at most 3 times; file; pauses"),
    ("BM_UserDuplicateBlock/10000", "page 5 duplicate, 10 000 sets from set 11", "rw",
     "at most 3 times; file; pauses"),
    ("BM_UserDeleteBlock/5", "page 5 delete, the 5 marked rows from set 11", "rw", "at most 3 times; file; pauses"),
    ("BM_UserDeleteBlock/10000", "page 5 delete, 10 000 sets from set 11", "rw", "at most 3 times; file; pauses"),
    ("BM_UserCloseAfterEdits", "\"Schließen\" after an edit on page 5 (the energies of every set again)", "rw",
     "at most 3 times; file; pauses"),
    ("BM_UserConvertOldFile", "\"Dateikonvertierung...\" of an old file of 1 000 000 sets", "rw",
     "at most 3 times; memory; file; pauses"),
    ("BM_UserExportAll", "page 6 \"Excel/ASCII Export\", all sets", "export", "at most 1.5 times its floor; pauses"),
    ("BM_UserPrintValueTables", "page 9, machine value table of sets 1..5000 to a PDF file", None, "pauses"),
]

GOAL_TEXT = {
    "pauses": "pauses at most 100 ms",
    "file": "file at most 1.2 times fresh",
    "memory": "at most 20 MiB above before",
}


def ms(value):
    return f"{value / 1000:.2f} s" if value >= 1000 else f"{value:.0f} ms"


def main(path):
    with open(path, encoding="utf-8") as f:
        run = json.load(f)
    rows = {}
    for b in run["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration":
            continue
        name = re.sub(r"/iterations:\d+$", "", b["name"])
        rows[name] = b

    def time(name):
        b = rows.get(name)
        return None if b is None or b.get("error_occurred") else b["real_time"]

    floors = {"read": time("BM_CApiScan"), "rw": time("BM_CApiReadWriteFloor/1000000")}
    export_floor = [n for n in rows if "Export" in n and "Floor" in n]
    floors["export"] = time(export_floor[0]) if export_floor else None
    names = {"read": "the read floor", "rw": "the read-and-write floor", "export": "its floor (`BM_ExportFloor`)"}

    print(f"read floor (`BM_CApiScan`) {ms(floors['read'] or 0)}, read-and-write floor "
          f"(`BM_CApiReadWriteFloor/1000000`) {ms(floors['rw'] or 0)}")
    evaluation = time("BM_EvaluateAllSets/1000000")
    if evaluation and floors["read"]:
        print(f"`BM_EvaluateAllSets/1000000` {ms(evaluation)} ({evaluation / floors['read']:.2f} times the read "
              f"floor; goal at most 1.5)")
    print()
    print("| what the user does | benchmark | time | longest pause: window / bare Qt program (where in the window's command) | file : fresh | goal |")
    print("|---|---|---|---|---|---|")
    for name, what, floor, goals in ROWS:
        b = rows.get(name)
        goal = "; ".join(GOAL_TEXT.get(g.strip(), g.strip()) for g in goals.split(";"))
        if b is None:
            print(f"| {what} | `{name}` | not run | | | {goal} |")
            continue
        if b.get("error_occurred"):
            print(f"| {what} | `{name}` | failed: {b.get('error_message', '')} | | | {goal} |")
            continue
        result = ms(b["real_time"])
        if floor and floors.get(floor):
            result += f" ({b['real_time'] / floors[floor]:.2f} times {names[floor]})"
        if "rss_peak_above_before_MiB" in b:
            result += f", memory +{b['rss_peak_above_before_MiB']:.1f} MiB"
        if "counts" in b:
            read = f"{b['sets_read']:,.0f}".replace(",", " ")
            result += f"; counts of all sets: {b['counts']:.0f}, sets read: {read}"
        pause = f"{b.get('largest_gap_ms', 0):.0f} ms / {b.get('idle_probe_gap_ms', 0):.0f} ms"
        label = b.get("label", "")
        if label.startswith("longest pause "):
            pause += f" ({label[len('longest pause '):]})"
        size = ""
        if "file_MB" in b:
            size = f"{b['file_MB']:.0f} MB : {b['fresh_file_MB']:.0f} MB ({b['file_to_fresh']:.2f})"
        print(f"| {what} | `{name}` | {result} | {pause} | {size} | {goal} |")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "user.json")
