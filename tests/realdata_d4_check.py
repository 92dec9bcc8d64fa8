#!/usr/bin/env python3
"""Exports every Director 4/5 movie of SHARED/realdata-d4 with vexil-export
and compares the RGB pixels of each picture with
SHARED/realdata-d4/expected/NAME/NNNN.png. A position without a PNG is a
linked member: no picture may be written for it.

usage: realdata_d4_check.py SHARED_DIR EXPORTER

Exit 0 when every picture agrees, 1 on any difference, 77 (skipped) when the
shared folder or PIL is absent.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from picture_compare import compare_written, have_pil  # noqa: E402


def export(exporter, out, movie):
    run = subprocess.run([exporter, "-o", out, movie], stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, timeout=120)
    return run.returncode, run.stderr.decode(errors="replace").strip()


def check(exporter, realdata, name):
    expected_dir = os.path.join(realdata, "expected", name)
    stem = os.path.splitext(name)[0]
    wanted = sorted(f for f in os.listdir(expected_dir) if f.endswith(".png"))
    with open(os.path.join(expected_dir, "members.tsv")) as f:
        positions = [line.split("\t")[0] for line in f.read().splitlines()[1:] if line]
    problems = []
    with tempfile.TemporaryDirectory() as out:
        movie = os.path.join(realdata, name)
        code, err = export(exporter, out, movie)
        linked = len(positions) != len(wanted)
        # A linked member cannot be written, which the exit status reports.
        if code not in ((0, 1) if linked else (0,)):
            problems.append("exit %d: %s" % (code, err))
        problems += compare_written(out, stem, wanted, expected_dir)
    return problems


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[5], file=sys.stderr)
        return 2
    shared, exporter = sys.argv[1], sys.argv[2]
    realdata = os.path.join(shared, "realdata-d4")
    if not os.path.isdir(os.path.join(realdata, "expected")):
        print("realdata-d4 check skipped: %s not found" % realdata)
        return 77
    if not have_pil():
        # CI installs PIL: there its absence fails the check.
        in_ci = os.environ.get("CI") == "true"
        print("realdata-d4 check %s: PIL is not installed" % ("failed" if in_ci else "skipped"))
        return 1 if in_ci else 77

    failed = 0
    names = sorted(os.listdir(os.path.join(realdata, "expected")))
    for name in names:
        problems = check(exporter, realdata, name)
        print("%s %s%s" % ("FAIL" if problems else "PASS", name,
                           "" if not problems else ": " + "; ".join(problems)))
        failed += bool(problems)
    print("%d passed, %d failed" % (len(names) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
