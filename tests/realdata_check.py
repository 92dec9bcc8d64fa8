#!/usr/bin/env python3
"""Exports every real movie of SHARED/realdata with vexil-export and compares
the RGB pixels of each picture with SHARED/realdata/expected/NAME/NNNN.png:
the bare resource forks (.rsrc), the published MacBinary files (.bin and
"Transitions S-Z"), and each published fork rewrapped here in a temporary
folder the ways copies keep it (AppleDouble pair, every sidecar layout,
AppleSingle, BinHex).

usage: realdata_check.py SHARED_DIR EXPORTER

Exit 0 when every picture agrees, 1 on any difference, 77 (skipped) when the
shared folder or PIL is absent.
"""
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from picture_compare import compare_written, have_pil  # noqa: E402


def check(exporter, label, movie_path, expected_dir):
    """Exports one file and compares its pictures; prints and returns the verdict."""
    stem = os.path.splitext(os.path.basename(movie_path))[0]
    wanted = sorted(f for f in os.listdir(expected_dir) if f.endswith(".png"))
    problems = []
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run([exporter, "-o", out, movie_path],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        if run.returncode != 0:
            problems.append("exit %d: %s" % (run.returncode, run.stderr.decode(errors="replace").strip()))
        problems += compare_written(out, stem, wanted, expected_dir)
    print("%s %s%s" % ("FAIL" if problems else "PASS", label,
                       "" if not problems else ": " + "; ".join(problems)))
    return not problems


def macbinary_resource_fork(data):
    """The resource fork of a MacBinary file: forks padded to 128 bytes."""
    data_length, resource_length = struct.unpack(">II", data[83:91])
    start = 128 + (data_length + 127) // 128 * 128
    return data[start:start + resource_length]


def crc16_xmodem(data):
    crc = 0
    for byte in data:
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021 if crc & 0x8000 else crc << 1) & 0xFFFF
    return crc


def apple_file(magic, entries):
    """AppleSingle (0x00051600) or AppleDouble (0x00051607) with (id, bytes) entries."""
    out = struct.pack(">II16xH", magic, 0x00020000, len(entries))
    offset = 26 + 12 * len(entries)
    for entry_id, data in entries:
        out += struct.pack(">III", entry_id, offset, len(data))
        offset += len(data)
    return out + b"".join(data for _, data in entries)


FINDER_INFO = b"VWMDMMDR" + bytes(24)


def binhex(name, data, fork):
    """BinHex 4.0 text, with the run-length coding."""
    header = bytes([len(name)]) + name + b"\0VWMDMMDR\0\0" + struct.pack(">II", len(data), len(fork))
    stream = b"".join(part + struct.pack(">H", crc16_xmodem(part)) for part in (header, data, fork))
    coded = bytearray()
    k = 0
    while k < len(stream):
        byte, run = stream[k], 1
        while k + run < len(stream) and stream[k + run] == byte and run < 255:
            run += 1
        coded += b"\x90\x00" if byte == 0x90 else bytes([byte])
        if run >= 3:
            coded += bytes([0x90, run])
        else:
            coded += (b"\x90\x00" if byte == 0x90 else bytes([byte])) * (run - 1)
        k += run
    alphabet = b"!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr"
    bits = nbits = 0
    chars = bytearray()
    for byte in coded:
        bits, nbits = (bits << 8) | byte, nbits + 8
        while nbits >= 6:
            nbits -= 6
            chars.append(alphabet[(bits >> nbits) & 0x3F])
        bits &= (1 << nbits) - 1
    if nbits:
        chars.append(alphabet[(bits << (6 - nbits)) & 0x3F])
    body = b":" + bytes(chars) + b":"
    lines = [body[k:k + 64] for k in range(0, len(body), 64)]
    return b"(This file must be converted with BinHex 4.0)\r\n\r\n" + b"\r\n".join(lines) + b"\r\n"


def rewrapped(fork):
    """(form, {relative path: bytes}) for each way a copy keeps the fork; the
    first path is the file to open."""
    double = apple_file(0x00051607, [(9, FINDER_INFO), (2, fork)])
    return [
        ("AppleDouble pair", {"movie": b"", "._movie": double}),
        ("__MACOSX sidecar", {"movie": b"", "__MACOSX/._movie": double}),
        ("__MACOSX sidecar at the zip's root", {"Movies/movie": b"", "__MACOSX/Movies/._movie": double}),
        (".AppleDouble sidecar", {"movie": b"", ".AppleDouble/movie": double}),
        ("raw NAME.rsrc sidecar", {"movie": b"", "movie.rsrc": fork}),
        ("AppleDouble NAME.rsrc sidecar", {"movie": b"", "movie.rsrc": double}),
        (".rsrc sidecar", {"movie": b"", ".rsrc/movie": fork}),
        ("AppleSingle", {"movie.as": apple_file(0x00051600, [(3, b"movie"), (9, FINDER_INFO),
                                                             (2, fork), (1, b"")])}),
        ("BinHex", {"movie.hqx": binhex(b"movie", b"", fork)}),
    ]


def main():
    if len(sys.argv) != 3:
        print(next(l for l in __doc__.splitlines() if l.startswith("usage:")), file=sys.stderr)
        return 2
    shared, exporter = sys.argv[1], sys.argv[2]
    realdata = os.path.join(shared, "realdata")
    if not os.path.isdir(os.path.join(realdata, "expected")):
        print("realdata check skipped: %s not found" % realdata)
        return 77
    if not have_pil():
        # CI installs PIL: there its absence fails the check.
        in_ci = os.environ.get("CI") == "true"
        print("realdata check %s: PIL is not installed" % ("failed" if in_ci else "skipped"))
        return 1 if in_ci else 77

    results = []
    published = sorted(f for f in os.listdir(realdata)
                       if f.endswith(".bin") or f == "Transitions S-Z")
    for movie in sorted(f for f in os.listdir(realdata) if f.endswith(".rsrc")) + published:
        name = os.path.splitext(movie)[0] if movie != "Transitions S-Z" else movie
        results.append(check(exporter, movie, os.path.join(realdata, movie),
                             os.path.join(realdata, "expected", name)))
    for movie in published:
        name = os.path.splitext(movie)[0] if movie != "Transitions S-Z" else movie
        with open(os.path.join(realdata, movie), "rb") as f:
            fork = macbinary_resource_fork(f.read())
        for form, layout in rewrapped(fork):
            with tempfile.TemporaryDirectory() as root:
                for relative, data in layout.items():
                    path = os.path.join(root, relative)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, "wb") as f:
                        f.write(data)
                target = os.path.join(root, next(iter(layout)))
                results.append(check(exporter, "%s as %s" % (name, form), target,
                                     os.path.join(realdata, "expected", name)))
    passed = results.count(True)
    failed = results.count(False)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
