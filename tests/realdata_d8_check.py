#!/usr/bin/env python3
"""Exports every file of the chosen folders of SHARED/realdata-d8 with
vexil-export and compares the results with SHARED/realdata-d8/expected/NAME:
each picture as realdata_d6_check.py does (pixels, alpha, and the --json
facts against members.tsv); a position without a reference PNG gives no
file, except a linked member found beside its movie, whose picture must equal
its BMP file; empty members write nothing and are no fault. Where
expected/NAME/sounds/ exists, the movie's sounds are exported too and each
WAV must hold the reference's samples with its rate and channels.

usage: realdata_d8_check.py SHARED_DIR EXPORTER [FOLDER...]

FOLDER names folders under realdata-d8 (default: d8 d6-palettes); the
references of files outside them are left alone. Exit 0 when everything
agrees, 1 on any difference, 77 (skipped) when the shared folder or PIL is
absent (a failure under CI=true).
"""
import json
import os
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from picture_compare import check_each, not_ready, run_exporter  # noqa: E402
from realdata_d6_check import (compare_facts, compare_picture, movie_facts,  # noqa: E402
                               read_members, reference_name)

DEFAULT_FOLDERS = ("d8", "d6-palettes")


def expected_name(realdata, path):
    """As realdata_d6_check names files, but a projector keeps its
    extension (MAY12.EXE beside MAY12.DIR)."""
    rel = os.path.relpath(path, realdata)
    if rel.split(os.sep)[0] == "projectors":
        return rel.replace(os.sep, "_")
    return reference_name(realdata, path)


def shared_files(realdata, folders):
    """NAME -> path of every movie under the folders (the authors' .txt
    lists beside them are none)."""
    files = {}
    for folder in folders:
        for top, _, names in os.walk(os.path.join(realdata, folder)):
            for name in names:
                if not name.lower().endswith(".txt"):
                    path = os.path.join(top, name)
                    files[expected_name(realdata, path)] = path
    return files


def linked_source(movie, stored_path):
    """The file a linked member names, beside the movie or one folder down,
    where the exporter looks for it; None when there is none."""
    base = stored_path.replace("\\", "/").replace(":", "/").split("/")[-1]
    top = os.path.dirname(movie)
    for folder in [top] + sorted(os.path.join(top, n) for n in os.listdir(top)):
        if os.path.isdir(folder) and os.path.exists(os.path.join(folder, base)):
            return os.path.join(folder, base)
    return None


def run(exporter, *args):
    return run_exporter(exporter, *args, timeout=600)


def json_movie(exporter, path):
    return json.loads(run(exporter, "--json", path).stdout)["movies"][0]


def trusted_facts(row):
    """The member-list row as far as it is ground truth: the list's name of
    a 4-bit table written before the tables were confirmed ("web216?") and
    the "linked" source are not facts of the pixels."""
    row = dict(row)
    if row["palette"].endswith("?"):
        row["palette"] = "-"
    if row["source"] == "linked":
        row["source"] = "-"
    return row


def check_pictures(exporter, expected_dir, path, positions):
    """Differences of the pictures of one movie, given its --json positions."""
    rows = read_members(os.path.join(expected_dir, "members.tsv"))
    stem = os.path.splitext(os.path.basename(path))[0]
    problems = []
    if len(positions) != len(rows):
        return ["--json gives %d positions, expected %d" % (len(positions), len(rows))]
    for position, (facts, row) in enumerate(zip(positions, rows)):
        problems += compare_facts(position, facts, trusted_facts(row))
    with tempfile.TemporaryDirectory() as out:
        done = run(exporter, "-q", "--format", "png", "-o", out, path)
        written = set(os.listdir(out))
        meant = set()
        faults = 0
        for position, (facts, row) in enumerate(zip(positions, rows)):
            picture = "%s-%04d.png" % (stem, position)
            reference = os.path.join(expected_dir, "%04d.png" % position)
            linked = facts.get("decoder") == "linked file"
            if os.path.exists(reference):
                source, alpha = reference, row["alpha"]
            elif linked:
                # The source file is the ground truth of a linked member.
                source, alpha = linked_source(path, facts["linkedPath"]), "-"
                if source is None:
                    problems.append("position %d: linked file %s not found" % (
                        position, facts["linkedPath"]))
                    continue
            else:
                faults += facts.get("status") == "fails"
                if facts.get("status") == "fails" and facts.get("decoder") == "empty":
                    problems.append("position %d: an empty member is called a failure" % position)
                continue
            meant.add(picture)
            if picture not in written:
                problems.append("%s missing" % picture)
                continue
            diff = compare_picture(os.path.join(out, picture), source, alpha)
            if diff:
                problems.append("%s: %s" % (picture, diff))
        problems += ["unexpected %s" % e for e in sorted(written - meant)]
        want = 1 if faults else 0
        if done.returncode != want:
            problems.append("exit %d, expected %d: %s" % (
                done.returncode, want, done.stderr.decode(errors="replace").strip()))
    return problems


def wav_samples(path):
    with wave.open(path) as w:
        return w.getframerate(), w.getnchannels(), w.getsampwidth(), w.readframes(w.getnframes())


def check_sounds(exporter, sounds_dir, path):
    references = sorted(n for n in os.listdir(sounds_dir) if n.endswith(".json"))
    stem = os.path.splitext(os.path.basename(path))[0]
    problems = []
    with tempfile.TemporaryDirectory() as out:
        done = run(exporter, "-q", "--kinds", "sounds", "-o", out, path)
        if done.returncode != 0:
            problems.append("sounds: exit %d: %s" % (done.returncode,
                                                     done.stderr.decode(errors="replace").strip()))
        written = sorted(os.listdir(out))
        if len(written) != len(references):
            problems.append("sounds: %d files written, %d references" % (len(written),
                                                                         len(references)))
        for name in references:
            position = name[:-len(".json")]
            with open(os.path.join(sounds_dir, name)) as f:
                facts = json.load(f)
            wav = os.path.join(out, "%s-sound-%s.wav" % (stem, position))
            if not os.path.exists(wav):
                problems.append("sound %s (%s) not written" % (position, facts["member"]))
                continue
            rate, channels, _, samples = wav_samples(wav)
            if abs(rate - facts["rate"]) > 1 or channels != facts["channels"]:
                problems.append("sound %s: %d Hz, %d channels; expected %s Hz, %d" % (
                    position, rate, channels, facts["rate"], facts["channels"]))
            reference = os.path.join(sounds_dir, position + ".wav")
            if os.path.exists(reference) and samples != wav_samples(reference)[3]:
                problems.append("sound %s: samples differ from the reference" % position)
    return problems


def check(exporter, realdata, name, path):
    expected_dir = os.path.join(realdata, "expected", name)
    try:
        movie = json_movie(exporter, path)
    except (ValueError, KeyError, IndexError) as e:
        return ["--json unreadable: %s" % e]
    problems = []
    version, compressed = movie_facts(os.path.join(expected_dir, "members.tsv"))
    if (movie.get("version"), movie.get("compressed")) != (version, compressed):
        problems.append("--json says %s, compressed %s; expected %s, compressed %s" % (
            movie.get("version"), movie.get("compressed"), version, compressed))
    problems += check_pictures(exporter, expected_dir, path, movie.get("positions", []))
    sounds = os.path.join(expected_dir, "sounds")
    if os.path.isdir(sounds):
        problems += check_sounds(exporter, sounds, path)
    return problems


def main():
    if len(sys.argv) < 3:
        print("usage: realdata_d8_check.py SHARED_DIR EXPORTER [FOLDER...]", file=sys.stderr)
        return 2
    shared, exporter = sys.argv[1], sys.argv[2]
    folders = sys.argv[3:] or DEFAULT_FOLDERS
    realdata = os.path.join(shared, "realdata-d8")
    missing = not_ready("realdata-d8", realdata)
    if missing is not None:
        return missing

    files = shared_files(realdata, folders)
    prefixes = tuple(f.replace(os.sep, "_") + "_" for f in folders)
    names = sorted(n for n in os.listdir(os.path.join(realdata, "expected"))
                   if n.startswith(prefixes))
    failed = check_each(names, files, realdata,
                        lambda name, path: (check(exporter, realdata, name, path), []))
    if not names:
        print("FAIL: no references for the folders %s" % ", ".join(folders))
        return 1
    print("%d passed, %d failed" % (len(names) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
