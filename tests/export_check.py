#!/usr/bin/env python3
"""The exporter as a program on the fixture movies.

usage: export_check.py EXPORTER WRITE_FIXTURE_MOVIES SCHEMA

- every picture written as PNG has the pixels of the same picture written as
  BMP (decoded by PIL, an independent reader), pictures of 8 bits or fewer as
  palette PNGs with the BMP's exact colour table;
- --transparent index:N and #RRGGBB clear exactly that entry or colour;
- -j 1 and -j 4 write the same files;
- pictures with alpha of their own are RGBA PNGs, and --originals writes the
  files members keep as they are stored;
- the JSON report follows its schema and says what the movies hold.

Exit 0 when all hold, 1 otherwise, 77 (skipped) without PIL.
"""
import json
import os
import struct
import subprocess
import sys
import tempfile

# In CI (CI=true), which installs every tool, a missing one fails the check
# instead of skipping it.
IN_CI = os.environ.get("CI") == "true"

try:
    from PIL import Image
except ImportError:
    print("export check %s: PIL is not installed" % ("failed" if IN_CI else "skipped"))
    sys.exit(1 if IN_CI else 77)

failures = []


def check(what, ok, detail=""):
    if not ok:
        failures.append(what + (": " + detail if detail else ""))


def run(*args):
    return subprocess.run(list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)


def bmp_colour_table(path):
    """The colour table of a BMP file as (r, g, b) tuples, from its bytes."""
    data = open(path, "rb").read()
    bit_count = struct.unpack_from("<H", data, 28)[0]
    if bit_count > 8:
        return None
    table = data[54:54 + 4 * (1 << bit_count)]
    return [(table[k + 2], table[k + 1], table[k]) for k in range(0, len(table), 4)]


def compare_formats(movies, work):
    bmp_dir, png_dir = os.path.join(work, "bmp"), os.path.join(work, "png")
    for movie in sorted(os.listdir(movies)):
        run(exporter, "-q", "-o", bmp_dir, os.path.join(movies, movie))
        run(exporter, "-q", "--format", "png", "-o", png_dir, os.path.join(movies, movie))
    bmps = sorted(f for f in os.listdir(bmp_dir))
    check("pictures were written", len(bmps) > 250, "%d BMP files" % len(bmps))
    depths = set()
    for name in bmps:
        stem = name[:-4]
        bmp_path, png_path = os.path.join(bmp_dir, name), os.path.join(png_dir, stem + ".png")
        width, height = struct.unpack_from("<ii", open(bmp_path, "rb").read(), 18)
        if not os.path.exists(png_path):
            # Only an empty picture cannot be a PNG file.
            check("%s has a PNG" % stem, width == 0 or height == 0)
            continue
        bmp = Image.open(bmp_path)
        png = Image.open(png_path)
        compression = struct.unpack_from("<I", open(bmp_path, "rb").read(), 30)[0]
        depths.add((bmp.info.get("compression", compression), struct.unpack_from("<H", open(bmp_path, "rb").read(), 28)[0]))
        check("%s size" % stem, bmp.size == png.size, "%s against %s" % (png.size, bmp.size))
        if bmp.size != png.size:
            continue
        # Palette pictures: the same index at every pixel and the same whole
        # colour table as the BMP file holds (a stored biClrUsed may make
        # readers show fewer colours); others: the same RGB at every pixel.
        table = bmp_colour_table(bmp_path)
        if table is None:
            # The Director 10 movie's pictures carry alpha of their own.
            wanted = ("RGB", "RGBA") if stem.startswith("ALPHA-") else ("RGB",)
            check("%s is RGB" % stem, png.mode in wanted, png.mode)
            a, b = bmp.convert("RGB").tobytes(), png.convert("RGB").tobytes()
        else:
            check("%s is a palette PNG" % stem, png.mode == "P", png.mode)
            palette = png.getpalette()[:3 * len(table)]
            got = [tuple(palette[k:k + 3]) for k in range(0, len(palette), 3)]
            check("%s palette" % stem, got == table)
            a = [(1 if v else 0) if bmp.mode == "1" else v for v in bmp.getdata()]
            b = list(png.getdata())
        if a != b:
            first = next(k for k in range(len(a)) if a[k] != b[k])
            check("%s pixels" % stem, False, "first difference at %d" % first)
    for form in [(0, 1), (0, 4), (0, 8), (0, 24), (1, 8), (2, 4)]:
        check("a picture of compression %d and %d bits was compared" % form, form in depths)


def alpha_of_index(png, index):
    t = png.info.get("transparency")
    if isinstance(t, int):
        return 0 if t == index else 255
    if isinstance(t, bytes):
        return t[index] if index < len(t) else 255
    return 255


def check_transparency(movies, work):
    out = os.path.join(work, "index")
    run(exporter, "-q", "--format", "png", "--transparent", "index:3", "-o", out,
        os.path.join(movies, "FORMS.MMM"))
    png = Image.open(os.path.join(out, "FORMS-0002.png"))  # 8 bits
    check("index:3 clears entry 3", alpha_of_index(png, 3) == 0)
    check("index:3 keeps entry 4", alpha_of_index(png, 4) == 255)

    bmp_dir = os.path.join(work, "bmp")
    rgb = Image.open(os.path.join(bmp_dir, "FORMS-0003.bmp")).convert("RGB")  # 24 bits
    colour = rgb.getpixel((0, 0))
    out = os.path.join(work, "colour")
    run(exporter, "-q", "--format", "png", "--transparent", "#%02X%02X%02X" % colour, "-o", out,
        os.path.join(movies, "FORMS.MMM"))
    png = Image.open(os.path.join(out, "FORMS-0003.png"))
    check("a colour makes an alpha channel", png.mode == "RGBA", png.mode)
    if png.mode == "RGBA":
        for (r, g, b, alpha), (r0, g0, b0) in zip(png.getdata(), rgb.getdata()):
            check("RGB kept under alpha", (r, g, b) == (r0, g0, b0))
            check("alpha exactly where the colour is", (alpha == 0) == ((r, g, b) == colour))

    status = run(exporter, "--transparent", "white", "-o", out, os.path.join(movies, "FORMS.MMM"))
    check("--transparent without PNG is a usage error", status.returncode == 64, str(status.returncode))


def check_six_on(movies, work):
    movie = os.path.join(movies, "ALPHA.DIR")
    out = os.path.join(work, "alpha")
    status = run(exporter, "-q", "--format", "png", "--originals", "-o", out, movie)
    check("ALPHA.DIR exports", status.returncode == 0, status.stderr.decode(errors="replace"))
    written = sorted(os.listdir(out)) if os.path.isdir(out) else []
    check("--originals writes the kept files beside the pictures", written == [
        "ALPHA-0000.original.png", "ALPHA-0000.png", "ALPHA-0001.png", "ALPHA-0002.jpg",
        "ALPHA-0002.png", "ALPHA-0003.png"], ", ".join(written))
    if "ALPHA-0000.original.png" in written:
        kept = open(os.path.join(out, "ALPHA-0000.original.png"), "rb").read()
        check("a kept file is written as stored", kept == b"\x89PNG\r\n\x1a\nkept", repr(kept))
    if "ALPHA-0002.jpg" in written:
        kept = open(os.path.join(out, "ALPHA-0002.jpg"), "rb").read()
        check("a kept JPEG is the stream itself", kept[:3] == b"\xff\xd8\xff")
    for name, alphas in (("ALPHA-0000.png", "varies"), ("ALPHA-0001.png", "varies"),
                         ("ALPHA-0002.png", "varies"), ("ALPHA-0003.png", None)):
        if name not in written:
            continue
        png = Image.open(os.path.join(out, name))
        if alphas is None:
            check("%s without alpha stays a palette PNG" % name, png.mode == "P", png.mode)
            continue
        check("%s has alpha" % name, png.mode == "RGBA", png.mode)
        if png.mode == "RGBA":
            check("%s alpha varies" % name, len(set(png.getdata(3))) > 1)
    bmp_out = os.path.join(work, "alpha-bmp")
    run(exporter, "-q", "--originals", "-o", bmp_out, movie)
    check("beside BMP pictures a kept PNG takes the picture's name",
          os.path.exists(os.path.join(bmp_out, "ALPHA-0000.png")))
    status = run(exporter, "--originals", "--list", movie)
    check("--originals without -o is a usage error", status.returncode == 64, str(status.returncode))


def tree(root):
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            files[os.path.relpath(path, root)] = open(path, "rb").read()
    return files


def check_workers(movies, work):
    one, four = os.path.join(work, "j1"), os.path.join(work, "j4")
    first = run(exporter, "-q", "-r", "-j", "1", "-o", one, movies)
    second = run(exporter, "-q", "-r", "-j", "4", "-o", four, movies)
    check("-j 1 and -j 4 exit alike", first.returncode == second.returncode)
    check("-j 1 and -j 4 report alike", first.stderr == second.stderr,
          first.stderr.decode(errors="replace") + " / " + second.stderr.decode(errors="replace"))
    a, b = tree(one), tree(four)
    check("-j 1 and -j 4 write the same names", sorted(a) == sorted(b))
    check("-j 1 and -j 4 write the same bytes", a == b)
    # a folder is mirrored under the output folder
    check("a folder is mirrored under its name", all(p.startswith("movies" + os.sep) for p in a),
          ", ".join(sorted(a)[:3]))


def check_json(movies, schema_path):
    report = run(exporter, "--json", "-r", movies)
    try:
        document = json.loads(report.stdout)
    except ValueError as e:
        check("--json prints JSON", False, str(e))
        return
    try:
        import jsonschema
        jsonschema.validate(document, json.load(open(schema_path)))
    except ImportError:
        check("python3-jsonschema is installed to check the schema", not IN_CI)
        print("(python3-jsonschema absent: schema not checked)")
    except jsonschema.ValidationError as e:
        check("--json follows its schema", False, e.message)
    by_name = {os.path.basename(m["path"]): m for m in document["movies"]}
    large = by_name.get("LARGE.MMM")
    check("LARGE.MMM is reported", large is not None)
    if large:
        check("LARGE.MMM counts", (large["kind"], large["castBitmaps"], large["bitmaps"]) == ("RIFF", 218, 218))
        check("LARGE.MMM positions", len(large["positions"]) == 218 and
              all(p["status"] == "builds" for p in large["positions"]))
    forms = by_name.get("FORMS.MMM")
    if forms:
        p = forms["positions"][5]
        check("RLE4 position facts", (p["id"], p["width"], p["height"], p["depth"], p["decoder"]) ==
              (6, 12, 3, 4, "stored DIB, RLE4"), str(p))
    # Director 4 and 5: where each member stands in its cast.
    for name, library in (("NAMED4.DIR", "Internal"), ("NAMED5.DIR", "Art")):
        movie = by_name.get(name)
        check("%s is reported" % name, movie is not None)
        if not movie:
            continue
        check("%s kind" % name, movie["kind"] == "RIFX", movie["kind"])
        p = movie["positions"][0] if movie["positions"] else {}
        check("%s member facts" % name,
              (p.get("castLibrary"), p.get("castLibraryName"), p.get("memberName"),
               p.get("registration"), p.get("status")) == (1, library, "Logo", [3, 1], "builds"),
              str(p))
    alpha = by_name.get("ALPHA.DIR")
    check("ALPHA.DIR is reported", alpha is not None)
    if alpha:
        check("ALPHA.DIR version", (alpha["version"], alpha["compressed"]) == ("Director 10", False))
        facts = [(p.get("alpha"), p.get("pixels"), p.get("original"), p.get("paletteRef"))
                 for p in alpha["positions"]]
        check("ALPHA.DIR position facts", facts == [
            ("alfa", "bitd-packed", "png", None), ("plane", "bitd-raw", None, None),
            ("alfa", "jpeg", "jpeg", None), ("none", "bitd-raw", None, "1:9")], str(facts))
    # With sounds asked for, every movie gains its sounds table, still within the schema.
    with_sounds = json.loads(run(exporter, "--json", "--kinds", "all", "-r", movies).stdout)
    check("--json --kinds all gives every movie a sounds table",
          all(isinstance(m.get("sounds"), list) for m in with_sounds["movies"] if m["status"] != "not loaded"))
    try:
        import jsonschema
        jsonschema.validate(with_sounds, json.load(open(schema_path)))
    except ImportError:
        pass
    except jsonschema.ValidationError as e:
        check("--json --kinds all follows its schema", False, e.message)
    unsupported = by_name.get("unsupported.vwm")
    if unsupported:
        check("a failing position says why", any(p["status"] == "fails" and p["problem"]
                                                for p in unsupported["positions"]))


exporter, writer, schema = sys.argv[1:4]
with tempfile.TemporaryDirectory() as work:
    movies = os.path.join(work, "movies")
    subprocess.run([writer, movies], check=True)
    compare_formats(movies, work)
    check_transparency(movies, work)
    check_six_on(movies, work)
    check_workers(movies, work)
    check_json(movies, schema)

for failure in failures[:40]:
    print("FAIL " + failure)
print("%d problems" % len(failures))
sys.exit(1 if failures else 0)
