#!/usr/bin/env python3
"""Exports the real Director 8 and 8.5 projectors of SHARED/realdata-d8/projectors
with vexil-export as PNG and compares the pictures of the movie each binds
with SHARED/realdata-d8/expected/projectors_NAME/ (the pixels and the --json
facts, as realdata_d6_check.py compares a movie's); --list must name every
bound Xtra. The Macintosh projector's data fork is also wrapped here, as
MacBinary II and in a zip, and must give the same pictures.

usage: realdata_projectors_check.py SHARED_DIR EXPORTER

Exit 0 when everything agrees, 1 on any difference, 77 (skipped) when the
shared folder or PIL is absent (a failure under CI=true).
"""
import binascii
import os
import re
import struct
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from picture_compare import not_ready, print_verdict, run_exporter  # noqa: E402
from realdata_d6_check import compare_picture, compare_report, read_members  # noqa: E402

# The projectors, the Xtras each binds (facts file), and whether its bound
# movie is cut short at the end of the file.
PROJECTORS = {
    "MAY12.EXE": (8, False),
    "ArcadeKiosk-Projector": (10, True),
}
PICTURE = re.compile(r"-(\d{4})\.png$")
XTRA_ROW = re.compile(r"^  (.*\S) +Xtra +not a movie$")


def mac_binary(name, data, kind=b"APPL", creator=b"MD00"):
    """A MacBinary II file of a data fork alone."""
    header = bytearray(128)
    header[1] = len(name)
    header[2:2 + len(name)] = name
    header[65:69] = kind
    header[69:73] = creator
    header[83:87] = struct.pack(">I", len(data))
    header[122] = header[123] = 129
    header[124:126] = struct.pack(">H", binascii.crc_hqx(bytes(header[:124]), 0))
    return bytes(header) + data + bytes(-len(data) % 128)


def wrapped(folder, path):
    """The projector as given, and, for a data fork, in MacBinary and a zip."""
    yield path
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"MZ":
        return
    name = os.path.basename(path)
    binary = os.path.join(folder, name + ".bin")
    with open(binary, "wb") as f:
        f.write(mac_binary(name.encode("mac_roman"), data))
    yield binary
    archive = os.path.join(folder, name + ".zip")
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("Kiosk/" + name, data)
    yield archive


def check_pictures(exporter, expected_dir, rows, path):
    problems = []
    with tempfile.TemporaryDirectory() as out:
        result = run_exporter(exporter, "-q", "--format", "png", "-o", out, path)
        if result.returncode != 0:
            problems.append("exit %d: %s" % (result.returncode,
                                             result.stderr.decode(errors="replace").strip()))
        written = {}
        for top, _, names in os.walk(out):
            for name in names:
                match = PICTURE.search(name)
                if match:
                    written[int(match.group(1))] = os.path.join(top, name)
                else:
                    problems.append("unexpected %s" % name)
        for position, row in enumerate(rows):
            reference = os.path.join(expected_dir, "%04d.png" % position)
            picture = written.pop(position, None)
            if picture is None:
                problems.append("%04d missing" % position)
                continue
            diff = compare_picture(picture, reference, row["alpha"])
            if diff:
                problems.append("%04d: %s" % (position, diff))
        problems += ["unexpected position %04d" % p for p in sorted(written)]
    return problems


def check_facts(exporter, expected_dir, rows, path, cut_short):
    problems = []
    report = run_exporter(exporter, "--json", path)
    warned = b"before its stated size" in report.stderr
    if warned != cut_short:
        problems.append("the warning of a movie cut short is %s" %
                        ("given" if warned else "missing"))
    return problems + compare_report(report.stdout, expected_dir, rows)


def check_xtras(exporter, path, xtras):
    """--list names each bound Xtra by its Dict name, never by number: rows
    of the path inside, the kind and "not a movie"."""
    listing = run_exporter(exporter, "--list", path).stdout.decode(errors="replace")
    named = [m.group(1).rsplit("/", 1)[-1] for m in map(XTRA_ROW.match, listing.splitlines())
             if m]
    problems = []
    if len(named) != xtras:
        problems.append("--list names %d bound Xtras, expected %d" % (len(named), xtras))
    problems += ["an Xtra named by number: %s" % n for n in named if n.startswith("xtra-")]
    return problems


def main():
    if len(sys.argv) != 3:
        print("usage: realdata_projectors_check.py SHARED_DIR EXPORTER", file=sys.stderr)
        return 2
    shared, exporter = sys.argv[1], sys.argv[2]
    realdata = os.path.join(shared, "realdata-d8")
    missing = not_ready("realdata projectors", realdata)
    if missing is not None:
        return missing
    failed = checked = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, (xtras, cut_short) in sorted(PROJECTORS.items()):
            expected_dir = os.path.join(realdata, "expected", "projectors_" + name)
            rows = read_members(os.path.join(expected_dir, "members.tsv"))
            for path in wrapped(folder, os.path.join(realdata, "projectors", name)):
                problems = check_pictures(exporter, expected_dir, rows, path)
                problems += check_facts(exporter, expected_dir, rows, path, cut_short)
                problems += check_xtras(exporter, path, xtras)
                failed += print_verdict(os.path.basename(path), problems)
                checked += 1
    print("%d passed, %d failed" % (checked - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
