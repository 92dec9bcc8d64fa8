#!/usr/bin/env python3
"""Exports the members of every movie that SHARED/realdata-members/expected
has references for (its own movies and files of the other shared folders)
with vexil-export and compares them by cast library and member number:
texts and script sources byte for byte, media by SHA-1 and size, shapes,
film loops and linked media by their facts, and every member of list.tsv
by its type, name, what is kept and its encoding. The files compared are
the ones --json names for each member, so the JSON's paths are checked
against what -o writes.

usage: members_check.py SHARED_DIR EXPORTER

Exit 0 when everything agrees, 1 on any difference, 77 (skipped) when the
shared folder is absent (a failure under CI=true).
"""
import hashlib
import json
import os
import subprocess
import sys
import tempfile

KINDS = "text,scripts,media,shapes,filmloops"
# The reference's file suffix -> our member kinds and the file extension to compare.
TEXT_SUFFIXES = {
    "field.txt": ("field", ".txt"),
    "button.txt": ("button", ".txt"),
    "text.txt": ("text", ".txt"),
    "rte.txt": ("richText", ".txt"),
    "script.txt": ("script", ".ls"),
}
MEDIA_SUFFIXES = {"swf.sha1": ".swf", "w3d.sha1": ".w3d", "pfr.sha1": ".pfr",
                  "pict.sha1": ".pict", "ole.sha1": ".ole"}
FACT_SUFFIXES = {"shape.json": "shape", "filmloop.json": "filmLoop",
                 "quickTimeMedia.json": "linked", "movie.json": "linked"}

failures = []


def check(what, ok, detail=""):
    if not ok:
        failures.append(what + (": " + detail if detail else ""))


def shared_movies(shared):
    """expected/ names a file by its stem, or by its path under SHARED with
    '/' as '_' and no extension. A stem two forms of one movie share
    (palette2.bin and palette2.rsrc) names both: each is compared. A
    projector beside its title's movie (MAY12.EXE, MAY12.DIR) holds the movie
    as published, not the one the reference describes: it is left out."""
    found = {}
    for top, _, names in os.walk(shared):
        if "/expected" in top or "/corpus" in top:
            continue
        for name in sorted(names):
            path = os.path.join(top, name)
            rel = os.path.relpath(path, shared)
            stem = os.path.splitext(rel)[0].replace(os.sep, "_")
            found.setdefault(stem, []).append(path)
            if rel.startswith("realdata-members" + os.sep):
                found.setdefault(os.path.splitext(name)[0], []).append(path)
    for stem, paths in found.items():
        movies = [p for p in paths if not p.lower().endswith(".exe")]
        if movies:
            found[stem] = movies
    return found


def run(exporter, args):
    return subprocess.run([exporter] + args, capture_output=True)


def read_list(tsv):
    with open(tsv, encoding="utf-8") as f:
        lines = [l for l in f.read().split("\n") if l and not l.startswith("#")]
    columns = lines[0].split("\t")
    return [dict(zip(columns, l.split("\t"))) for l in lines[1:]]


def our_type(m):
    return m["type"]


def compare_movie(name, movie, expected_dir, exporter, out_dir):
    listed = run(exporter, ["--json", "--kinds", KINDS, movie])
    try:
        document = json.loads(listed.stdout)
    except ValueError:
        check(name + ": --json gives a document", False, listed.stderr.decode(errors="replace"))
        return
    members = [m for entry in document["movies"] for m in entry.get("members", [])]
    by_place = {}
    for m in members:
        by_place.setdefault((m["library"], m["member"]), []).append(m)
    written = run(exporter, ["-o", out_dir, "--kinds", KINDS, movie])
    check(name + ": -o exits 0", written.returncode == 0,
          "%d: %s" % (written.returncode, written.stderr.decode(errors="replace")[:400]))

    def member_of(place, kinds):
        for m in by_place.get(place, []):
            if m["kind"] in kinds:
                return m
        return None

    def file_of(m, extension):
        for f in m["files"]:
            if f.endswith(extension):
                return os.path.join(out_dir, f)
        return None

    for ref in sorted(os.listdir(expected_dir)):
        if ref == "list.tsv":
            continue
        place_text, suffix = ref.split(".", 1)
        library, member = (int(x) for x in place_text.split("-"))
        place = (library, member)
        label = "%s %d:%d %s" % (name, library, member, suffix)
        ref_path = os.path.join(expected_dir, ref)
        if suffix in TEXT_SUFFIXES:
            kind, extension = TEXT_SUFFIXES[suffix]
            m = member_of(place, {kind})
            expected = open(ref_path, "rb").read()
            if m is None:
                check(label, False, "no such member listed")
                continue
            path = file_of(m, extension)
            # An empty text may be written as an empty file or not at all.
            actual = open(path, "rb").read() if path and os.path.exists(path) else None
            if actual is None and expected == b"":
                continue
            check(label, actual == expected,
                  "got %r, want %r" % ((actual or b"")[:80], expected[:80]))
        elif suffix in MEDIA_SUFFIXES:
            m = member_of(place, {"flash", "flashComponent", "vectorShape", "font",
                                  "shockwave3d", "pict", "ole"})
            want = open(ref_path).read().split()
            path = file_of(m, MEDIA_SUFFIXES[suffix]) if m else None
            if not path or not os.path.exists(path):
                check(label, False, "no file written")
                continue
            data = open(path, "rb").read()
            check(label, [hashlib.sha1(data).hexdigest(), str(len(data))] == want,
                  "got %s %d" % (hashlib.sha1(data).hexdigest(), len(data)))
        elif suffix in FACT_SUFFIXES:
            key = FACT_SUFFIXES[suffix]
            want = json.load(open(ref_path))
            got = None
            for m in by_place.get(place, []):
                if key in m:
                    got = m[key]
            if got is None:
                check(label, False, "no %s facts" % key)
                continue
            differ = {k: (got.get(k), v) for k, v in want.items() if got.get(k) != v}
            check(label, not differ, repr(differ)[:300])
        else:
            check(label, False, "no comparison for this reference")

    for row in read_list(os.path.join(expected_dir, "list.tsv")):
        place = (int(row["library"]), int(row["member"]))
        label = "%s %d:%d list" % (name, place[0], place[1])
        candidates = [m for m in by_place.get(place, []) if our_type(m) == row["type"]]
        if not candidates:
            check(label, False, "no %s member (have %s)" %
                  (row["type"], [our_type(m) for m in by_place.get(place, [])]))
            continue
        m = candidates[0]
        check(label + " name", m["name"] == row["name"], "%r, want %r" % (m["name"], row["name"]))
        check(label + " kept", m["kept"] == row["kept"], "%r, want %r" % (m["kept"], row["kept"]))
        encoding = m["encoding"] or "-"
        check(label + " encoding", encoding == row["encoding"],
              "%r, want %r" % (encoding, row["encoding"]))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 64
    shared, exporter = sys.argv[1], sys.argv[2]
    expected_root = os.path.join(shared, "realdata-members", "expected")
    if not os.path.isdir(expected_root):
        if os.environ.get("CI") == "true":
            print("members check: %s not found" % expected_root)
            return 1
        print("members check skipped: %s not found" % expected_root)
        return 77
    movies = shared_movies(shared)
    compared = 0
    for name in sorted(os.listdir(expected_root)):
        if name not in movies:
            check(name, False, "no shared file has this name")
            continue
        paths = movies[name]
        for path in paths:
            label = name if len(paths) == 1 else "%s (%s)" % (name, os.path.basename(path))
            with tempfile.TemporaryDirectory() as out_dir:
                compare_movie(label, path, os.path.join(expected_root, name), exporter, out_dir)
            compared += 1
    for f in failures:
        print("FAIL", f)
    print("%d movies compared, %d differences" % (compared, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
