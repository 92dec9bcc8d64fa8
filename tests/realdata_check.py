#!/usr/bin/env python3
"""Exports every real movie of SHARED/realdata with vexil-export and compares
the RGB pixels of each picture with SHARED/realdata/expected/NAME/NNNN.png.

usage: realdata_check.py SHARED_DIR EXPORTER

Exit 0 when every picture agrees, 1 on any difference, 77 (skipped) when the
shared folder or PIL is absent.
"""
import os
import subprocess
import sys
import tempfile


def compare(actual_path, expected_path):
    from PIL import Image
    actual = Image.open(actual_path).convert("RGB")
    expected = Image.open(expected_path).convert("RGB")
    if actual.size != expected.size:
        return "size %s, expected %s" % (actual.size, expected.size)
    a, e = actual.tobytes(), expected.tobytes()
    if a == e:
        return None
    width = actual.size[0]
    bad = [i // 3 for i in range(0, len(a), 3) if a[i:i + 3] != e[i:i + 3]]
    x, y = bad[0] % width, bad[0] // width
    return "%d of %d pixels differ, first at (%d, %d): %s, expected %s" % (
        len(bad), len(a) // 3, x, y, tuple(a[3 * bad[0]:3 * bad[0] + 3]),
        tuple(e[3 * bad[0]:3 * bad[0] + 3]))


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[3], file=sys.stderr)
        return 2
    shared, exporter = sys.argv[1], sys.argv[2]
    realdata = os.path.join(shared, "realdata")
    if not os.path.isdir(os.path.join(realdata, "expected")):
        print("realdata check skipped: %s not found" % realdata)
        return 77
    try:
        import PIL  # noqa: F401
    except ImportError:
        # The system interpreter often has PIL where a private one has not.
        system = "/usr/bin/python3"
        if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
            os.execv(system, [system] + sys.argv)
        print("realdata check skipped: PIL is not installed")
        return 77

    passed = failed = 0
    movies = sorted(f for f in os.listdir(realdata) if f.endswith(".rsrc"))
    for movie in movies:
        name = movie[:-len(".rsrc")]
        expected_dir = os.path.join(realdata, "expected", name)
        wanted = sorted(f for f in os.listdir(expected_dir) if f.endswith(".png"))
        problems = []
        with tempfile.TemporaryDirectory() as out:
            run = subprocess.run([exporter, "-o", out, os.path.join(realdata, movie)],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
            if run.returncode != 0:
                problems.append("exit %d: %s" % (run.returncode, run.stderr.decode(errors="replace").strip()))
            written = set(os.listdir(out))
            for png in wanted:
                bmp = "%s-%s.bmp" % (name, png[:-len(".png")])
                if bmp not in written:
                    problems.append("%s missing" % bmp)
                    continue
                diff = compare(os.path.join(out, bmp), os.path.join(expected_dir, png))
                if diff:
                    problems.append("%s: %s" % (bmp, diff))
            extra = written - {"%s-%s.bmp" % (name, p[:-len(".png")]) for p in wanted}
            problems += ["unexpected %s" % e for e in sorted(extra)]
        print("%s %s%s" % ("FAIL" if problems else "PASS", name,
                           "" if not problems else ": " + "; ".join(problems)))
        if problems:
            failed += 1
        else:
            passed += 1
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
