#!/usr/bin/env python3
"""The installed packages as a desktop uses them.

usage: installed_check.py SHARED_DIR LOADED_LIBRARIES

- every shared real Director file is named by its type from its bytes, under
  its own name and renamed, by xdg-mime (shared-mime-info through
  File::MimeInfo) and by GIO (as GNOME's file manager sees it); a Shockwave
  .dcr is not taken for a Kodak raw picture, and projectors stay executables;
  so is each form no shared file has (RIFF movies, MC95 and FGDC casts), made
  here from its first bytes, and a Kodak raw .dcr stays one;
- the viewer is the default application of each Director type;
- the command of the .thumbnailer file writes a PNG whose longer side is the
  size asked for, of a movie, a cast and a Shockwave movie, and nothing (with
  a non-zero status) for a movie with no picture;
- the desktop entry, the thumbnailer, the metainfo and the type description
  name the same types;
- every library the programs load at need (LOADED_LIBRARIES, the build's own
  list) is installed and comes from a package that vexil-export depends on or
  recommends.

Prints one line per failure and "N passed, N failed"; exit 0 when all hold.
"""
import configparser
import os
import pathlib
import shlex
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from PIL import Image

SHARED = pathlib.Path(sys.argv[1])
LOADED = pathlib.Path(sys.argv[2])
MIME_XML = pathlib.Path("/usr/share/mime/packages/vexil.xml")
THUMBNAILER = pathlib.Path("/usr/share/thumbnailers/vexil.thumbnailer")
DESKTOP = pathlib.Path("/usr/share/applications/vexil.desktop")
METAINFO_DIR = pathlib.Path("/usr/share/metainfo")

MOVIE = "application/x-director"
CAST = "application/x-director-cast"
SHOCKWAVE = "application/x-director-shockwave"
SHOCKWAVE_CAST = "application/x-director-shockwave-cast"
OURS = {MOVIE, CAST, SHOCKWAVE, SHOCKWAVE_CAST}

passed = 0
failures = []


def check(what, ok, detail=""):
    global passed
    if ok:
        passed += 1
    else:
        failures.append(what + (": " + detail if detail else ""))
    return ok


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, timeout=120, **kw)


def type_by_bytes(path):
    """The type the file's first bytes give, as the facts of each form say,
    or None for a file that is no Director movie or cast."""
    head = path.read_bytes()[:128]
    tag, codec = head[:4], head[8:12]
    if tag == b"XFIR":
        codec = codec[::-1]
    if tag in (b"RIFX", b"XFIR"):
        return {b"MV93": MOVIE, b"MC95": CAST, b"FGDM": SHOCKWAVE, b"FGDC": SHOCKWAVE_CAST}.get(codec)
    if tag == b"RIFF" and codec == b"RMMP":
        return MOVIE
    if len(head) == 128 and head[0] == 0 and head[74] == 0 and head[65:73] in (
            b"VWMDMMDR", b"VWPRMMDR", b"MV93MD93"):
        return MOVIE
    return None


def real_files():
    """The shared real files as people have them: not the references, not
    the raw resource forks cut out of the MacBinary files beside them."""
    for path in sorted(SHARED.glob("realdata*/**/*")):
        if not path.is_file() or "expected" in path.parts:
            continue
        if path.suffix.lower() in (".md", ".txt", ".tsv", ".bmp", ".rsrc") or path.name.startswith("LICENSE"):
            continue
        yield path


def xdg_mime(path):
    env = {k: v for k, v in os.environ.items() if k not in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION")}
    return run(["xdg-mime", "query", "filetype", str(path)], env=env).stdout.strip()


def gio_type(path):
    out = run(["gio", "info", "-a", "standard::content-type", str(path)]).stdout
    for line in out.splitlines():
        if "standard::content-type:" in line:
            return line.split(":", 3)[-1].strip()
    return ""


def check_file_types(work):
    files = list(real_files())
    check("real files are there", len(files) > 20, "%d found under %s" % (len(files), SHARED))
    for n, path in enumerate(files):
        by_bytes = type_by_bytes(path)
        renamed = work / ("renamed-%d" % n)
        shutil.copyfile(path, renamed)
        # A cast stored with the movie codec is a cast by its name only.
        named = CAST if by_bytes == MOVIE and path.suffix.lower() in (".cst", ".cxt") else by_bytes
        for how, query in (("xdg-mime", xdg_mime), ("gio", gio_type)):
            for shown, expected in ((path, named), (renamed, by_bytes)):
                got = query(shown)
                label = "%s names %s (%s)" % (how, path.relative_to(SHARED), "renamed" if shown == renamed else "as named")
                if expected:
                    check(label, got == expected, "%s, not %s" % (got, expected))
                else:
                    # Projectors and other files stay what they were.
                    check(label, got not in OURS, "%s, a Director type" % got)
        if path.suffix.lower() == ".dcr":
            for how, query in (("xdg-mime", xdg_mime), ("gio", gio_type)):
                got = query(path)
                check("%s: %s is no Kodak raw picture" % (how, path.name), "kodak" not in got, got)


# Forms no shared real file has, by their first bytes alone (all the type
# rules read): name, bytes, the type expected under that name.
SYNTHETIC = [
    ("HCKRSPC7.MMM;1", b"RIFF\x00\x10\x00\x00RMMPimap", MOVIE),
    ("WIN.CST", b"XFIR\x00\x10\x00\x0059CMimap", CAST),
    ("mac cast", b"RIFX\x00\x00\x10\x00MC95pami", CAST),
    ("art.cct", b"XFIR\x00\x10\x00\x00CDGFreVF", SHOCKWAVE_CAST),
    ("mac.cct", b"RIFX\x00\x00\x10\x00FGDCFver", SHOCKWAVE_CAST),
    # A Kodak raw picture (a TIFF file) keeps its name's type.
    ("camera.dcr", b"II*\x00\x08\x00\x00\x00", "image/x-kodak-dcr"),
]


def check_synthetic_types(work):
    for name, head, expected in SYNTHETIC:
        path = work / name
        path.write_bytes(head + bytes(256))
        for how, query in (("xdg-mime", xdg_mime), ("gio", gio_type)):
            got = query(path)
            check("%s names %s" % (how, name), got == expected, "%s, not %s" % (got, expected))


def check_default_application():
    for mime in sorted(OURS):
        got = run(["xdg-mime", "query", "default", mime]).stdout.strip()
        check("the viewer opens %s" % mime, got == "vexil.desktop", repr(got))


def thumbnailer_command(entry, size, source, target):
    words = []
    for word in shlex.split(entry["Exec"]):
        word = (word.replace("%s", str(size)).replace("%i", str(source))
                .replace("%o", str(target)).replace("%u", source.resolve().as_uri()))
        words.append(word)
    return words


def check_thumbnails(work, entry):
    cases = [
        ("a Director 4 movie", SHARED / "realdata-d4/INK8COL.DIR", 256),
        ("a Director 10 cast", SHARED / "realdata-d6/d10/tests/ImgCast.cst", 128),
        ("a Director 10 movie and its cast", SHARED / "realdata-d6/d10/TetriGrounds/TetriGrounds.dir", 512),
        ("a Shockwave movie", SHARED / "realdata-d8/d8/caveman_director.dcr", 64),
        ("a Director 3 movie in MacBinary", SHARED / "realdata/Transitions S-Z", 1024),
    ]
    for what, source, size in cases:
        target = work / ("thumb-%d.png" % size)
        result = run(thumbnailer_command(entry, size, source, target))
        if not check("thumbnail of %s" % what, result.returncode == 0 and target.exists(), result.stderr.strip()):
            continue
        with Image.open(target) as image:
            check("thumbnail of %s is a PNG of %d pixels" % (what, size),
                  image.format == "PNG" and max(image.size) == size, "%s %s" % (image.format, image.size))
    target = work / "none.png"
    result = run(thumbnailer_command(entry, 128, SHARED / "realdata-sound/DirFileWith_3_Sounds.dir", target))
    check("a movie of sounds only has no thumbnail", result.returncode != 0 and not target.exists(),
          "status %d" % result.returncode)


def check_type_lists(entry):
    if not check("the type description is installed", MIME_XML.exists(), str(MIME_XML)):
        return
    declared = {t.get("type") for t in ET.parse(MIME_XML).getroot()
                if t.tag.endswith("mime-type")}
    check("the type description declares the Director types", declared == OURS, str(declared))
    thumbnailed = {t for t in entry["MimeType"].split(";") if t}
    check("the thumbnailer takes every Director type", thumbnailed == OURS, str(thumbnailed))
    desktop = configparser.ConfigParser(interpolation=None)
    desktop.optionxform = str
    desktop.read(DESKTOP)
    opened = {t for t in desktop["Desktop Entry"]["MimeType"].split(";") if t}
    check("the desktop entry opens every Director type", OURS <= opened, str(OURS - opened))
    metainfo = list(METAINFO_DIR.glob("*vexil*.xml"))
    check("the viewer's metainfo is installed", len(metainfo) == 1, str(metainfo))
    if metainfo:
        provided = {m.text for m in ET.parse(metainfo[0]).getroot().iter("mediatype")}
        check("the metainfo provides every Director type", provided == OURS, str(provided))


def check_loaded_libraries():
    control = run(["dpkg-query", "-W", "-f", "${Depends}, ${Recommends}", "vexil-export"]).stdout
    named = {d.strip().split()[0] for d in control.split(",") if d.strip()}
    found = run(["/sbin/ldconfig", "-p"]).stdout
    for line in LOADED.read_text().splitlines():
        field, prefix, soname = line.split()
        path = next((l.split("=>")[-1].strip() for l in found.splitlines() if l.strip().startswith(soname + " ")), None)
        if not check("%s (%s) is installed" % (soname, prefix), path is not None):
            continue
        # dpkg knows the file by the folder ldconfig found it in (/lib or
        # /usr/lib on a merged system) and the name of its last link.
        real = os.path.realpath(path)
        candidates = [os.path.join(os.path.dirname(path), os.path.basename(real)), real]
        owners = (run(["dpkg-query", "-S", c]) for c in candidates)
        owner = next((o.stdout.split(":")[0] for o in owners if o.returncode == 0), "")
        check("vexil-export names %s, the package of %s" % (owner, soname), owner in named, control)


def main():
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    if not entry.read(THUMBNAILER):
        print("installed check: %s is not installed" % THUMBNAILER)
        return 1
    entry = entry["Thumbnailer Entry"]
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        check_type_lists(entry)
        check_file_types(work)
        check_synthetic_types(work)
        check_default_application()
        check_thumbnails(work, entry)
        check_loaded_libraries()
    for failure in failures:
        print("FAILED: " + failure)
    print("installed check: %d passed, %d failed" % (passed, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
