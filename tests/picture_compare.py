"""What the real-movie checks share: comparing a written picture's RGB pixels
with a reference PNG, finding an interpreter that has PIL, running the
exporter, and the skip, PASS and FAIL lines."""
import os
import subprocess
import sys


def compare(actual_path, expected_path):
    """None when the pixels agree, else what differs, in words."""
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


def have_pil():
    """True when PIL imports; otherwise re-runs the script under the system
    interpreter, which often has PIL where a private one has not."""
    try:
        import PIL  # noqa: F401
        return True
    except ImportError:
        system = "/usr/bin/python3"
        if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
            os.execv(system, [system] + sys.argv)
        return False


def compare_written(out, stem, wanted, expected_dir):
    """What is wrong with the pictures an export wrote into `out`: each PNG of
    `wanted` in `expected_dir` must have its <stem>-NNNN.bmp with the same
    pixels, and nothing else may be there."""
    problems = []
    written = set(os.listdir(out))
    for png in wanted:
        bmp = "%s-%s.bmp" % (stem, png[:-len(".png")])
        if bmp not in written:
            problems.append("%s missing" % bmp)
            continue
        diff = compare(os.path.join(out, bmp), os.path.join(expected_dir, png))
        if diff:
            problems.append("%s: %s" % (bmp, diff))
    extra = written - {"%s-%s.bmp" % (stem, p[:-len(".png")]) for p in wanted}
    problems += ["unexpected %s" % e for e in sorted(extra)]
    return problems


def run_exporter(exporter, *arguments, timeout=300):
    return subprocess.run([exporter, *arguments], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=timeout)


def not_ready(label, realdata):
    """None when the shared folder's references and PIL are there, else the
    exit code after saying which is missing: 77 (skipped), or 1 under
    CI=true, where a check never skips."""
    in_ci = os.environ.get("CI") == "true"
    verdict = "fails" if in_ci else "skipped"
    if not os.path.isdir(os.path.join(realdata, "expected")):
        print("%s check %s: %s not found" % (label, verdict, realdata))
        return 1 if in_ci else 77
    if not have_pil():
        print("%s check %s: PIL is not installed" % (label, verdict))
        return 1 if in_ci else 77
    return None


def print_verdict(shown, problems):
    """One PASS or FAIL line; True when it failed."""
    print("%s %s%s" % ("FAIL" if problems else "PASS", shown,
                       "" if not problems else ": " + "; ".join(problems)))
    return bool(problems)


def check_each(names, files, realdata, check):
    """Checks every reference name's file with check(name, path) ->
    (problems, doubts), a line for each; the number that failed."""
    failed = 0
    for name in names:
        if name not in files:
            print("FAIL %s: no file of that name under %s" % (name, realdata))
            failed += 1
            continue
        problems, doubts = check(name, files[name])
        failed += print_verdict(name, problems)
        for doubt in doubts:
            print("  DOUBT %s %s" % (name, doubt))
    return failed
