#!/usr/bin/env python3
"""Exports every Director 6-10 file of SHARED/realdata-d6 (movies and cast
files, compressed or not) with vexil-export as PNG and compares each picture
with SHARED/realdata-d6/expected/NAME/NNNN.png: RGB always, and alpha where
the reference member list says the picture has it ("alfa" or "plane"); a
picture the list calls opaque ("none") must be opaque. Where the list's alpha
is "unconfirmed" only RGB counts. A position without a reference PNG must
give no file. The facts of --json (alpha source, pixel source, palette) are
compared with the member list too. Notes marked DOUBT: are printed beside the
verdict, and the comparison does not insist on what they doubt (the
reference's alpha).

usage: realdata_d6_check.py SHARED_DIR EXPORTER

Exit 0 when everything agrees, 1 on any difference, 77 (skipped) when the
shared folder or PIL is absent (a failure under CI=true).
"""
import json
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from picture_compare import check_each, not_ready, run_exporter  # noqa: E402

MOVIE_FOLDERS = ("d6", "d7", "d10")


def reference_name(realdata, path):
    """expected/ names a file by its path under realdata-d6, '/' as '_',
    without its extension."""
    rel = os.path.relpath(path, realdata)
    return os.path.splitext(rel)[0].replace(os.sep, "_")


def shared_files(realdata):
    files = {}
    for folder in MOVIE_FOLDERS:
        for top, _, names in os.walk(os.path.join(realdata, folder)):
            for name in names:
                path = os.path.join(top, name)
                files[reference_name(realdata, path)] = path
    return files


def movie_facts(tsv):
    """The version and storage the member list's heading gives the file."""
    with open(tsv) as f:
        heading = " ".join(line for line in f.read().splitlines() if line.startswith("#"))
    match = re.search(r"\(D([0-9.]+)\)", heading)
    return ("Director " + match.group(1) if match else None), "Afterburner" in heading


def read_members(tsv):
    """The member rows in position order, as dicts of the header's columns."""
    with open(tsv) as f:
        lines = [line for line in f.read().splitlines() if line and not line.startswith("#")]
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[1:]]


def pixels(path):
    from PIL import Image
    image = Image.open(path)
    has_alpha = image.mode in ("RGBA", "LA") or "transparency" in image.info
    return image.size, image.convert("RGBA").tobytes(), has_alpha


def first_difference(a, e, width, channels):
    """(count, first index) of pixels whose chosen channels differ."""
    bad = [i // 4 for i in range(0, len(a), 4)
           if any(a[i + c] != e[i + c] for c in channels)]
    return len(bad), bad[0] if bad else None


def compare_picture(actual, expected, alpha):
    (asize, a, _), (esize, e, _) = pixels(actual), pixels(expected)
    if asize != esize:
        return "size %s, expected %s" % (asize, esize)
    channels = (0, 1, 2)
    if alpha in ("alfa", "plane"):
        channels = (0, 1, 2, 3)
    elif alpha == "none":
        # An opaque picture: RGB as the reference, and nothing see-through.
        if any(a[i] != 255 for i in range(3, len(a), 4)):
            return "alpha where the picture is opaque"
    count, first = first_difference(a, e, asize[0], channels)
    if count == 0:
        return None
    x, y = first % asize[0], first // asize[0]
    return "%d of %d pixels differ, first at (%d, %d): %s, expected %s" % (
        count, len(a) // 4, x, y, tuple(a[4 * first:4 * first + 4]),
        tuple(e[4 * first:4 * first + 4]))


def compare_facts(position, facts, row):
    """The --json facts of one position against its member-list row."""
    problems = []
    want = {"castLibrary": int(row["library"]), "id": int(row["member"]),
            "memberName": "" if row["name"] == "-" else row["name"]}
    if row["alpha"] in ("none", "alfa", "plane"):
        want["alpha"] = row["alpha"]
    if row["source"] != "-":
        want["pixels"] = row["source"].replace("bitd-rle", "bitd-packed")
    if row["palette"] != "-":
        want["paletteRef"] = row["palette"]
    for key, value in want.items():
        if facts.get(key) != value:
            problems.append("position %d %s %r, expected %r" % (position, key, facts.get(key),
                                                               value))
    return problems


def check(exporter, realdata, name, path):
    expected_dir = os.path.join(realdata, "expected", name)
    rows = read_members(os.path.join(expected_dir, "members.tsv"))
    stem = os.path.splitext(os.path.basename(path))[0]
    problems, doubts = [], []
    with tempfile.TemporaryDirectory() as out:
        run = run_exporter(exporter, "-q", "--format", "png", "-o", out, path)
        written = set(os.listdir(out))
        meant = set()
        for position, row in enumerate(rows):
            reference = os.path.join(expected_dir, "%04d.png" % position)
            picture = "%s-%04d.png" % (stem, position)
            for note in row.get("notes", "").split(";"):
                if note.strip().startswith("DOUBT:"):
                    doubts.append("%04d %s" % (position, note.strip()))
            if not os.path.exists(reference):
                continue
            meant.add(picture)
            if picture not in written:
                problems.append("%s missing" % picture)
                continue
            diff = compare_picture(os.path.join(out, picture), reference, row["alpha"])
            if diff:
                problems.append("%s: %s" % (picture, diff))
        problems += ["unexpected %s" % e for e in sorted(written - meant)]
        # Positions without a picture make the run report missing pictures.
        if run.returncode not in ((0,) if len(meant) == len(rows) else (0, 1)):
            problems.append("exit %d: %s" % (run.returncode,
                                              run.stderr.decode(errors="replace").strip()))

    report = run_exporter(exporter, "--json", path)
    problems += compare_report(report.stdout, expected_dir, rows)
    return problems, doubts


def compare_report(stdout, expected_dir, rows):
    """The --json report of the first movie against the member list."""
    problems = []
    try:
        movie = json.loads(stdout)["movies"][0]
        version, compressed = movie_facts(os.path.join(expected_dir, "members.tsv"))
        if (movie.get("version"), movie.get("compressed")) != (version, compressed):
            problems.append("--json says %s, compressed %s; expected %s, compressed %s" % (
                movie.get("version"), movie.get("compressed"), version, compressed))
        positions = movie["positions"]
        if len(positions) != len(rows):
            problems.append("--json gives %d positions, expected %d" % (len(positions), len(rows)))
        for position, (facts, row) in enumerate(zip(positions, rows)):
            problems += compare_facts(position, facts, row)
    except (ValueError, KeyError, IndexError) as e:
        problems.append("--json unreadable: %s" % e)
    return problems


def main():
    if len(sys.argv) != 3:
        print("usage: realdata_d6_check.py SHARED_DIR EXPORTER", file=sys.stderr)
        return 2
    shared, exporter = sys.argv[1], sys.argv[2]
    realdata = os.path.join(shared, "realdata-d6")
    missing = not_ready("realdata-d6", realdata)
    if missing is not None:
        return missing

    files = shared_files(realdata)
    names = sorted(os.listdir(os.path.join(realdata, "expected")))
    failed = check_each(names, files, realdata,
                        lambda name, path: check(exporter, realdata, name, path))
    print("%d passed, %d failed" % (len(names) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
