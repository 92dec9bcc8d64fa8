"""What the real-movie checks share: comparing a written picture's RGB pixels
with a reference PNG, and finding an interpreter that has PIL."""
import os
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
