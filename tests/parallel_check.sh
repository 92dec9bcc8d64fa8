#!/usr/bin/env bash
# The README's way of spreading an export over many workers, run here: GNU
# parallel over a list of images, each exported and described on its own
# (vexil-export -n -o pictures/IMAGE IMAGE, --json IMAGE > reports/IMAGE.json),
# two workers at once. The union of their pictures equals one run over every
# image, byte for byte; their reports together describe the movies that run
# describes; and a second pass with -n resumes: it writes only what is
# missing and leaves what is there.
# usage: parallel_check.sh EXPORTER WRITE_FIXTURE_MOVIES SHARED_DIR
set -u
exporter=$(realpath "$1")
shared=$3
if ! command -v parallel >/dev/null; then
  echo "parallel check $([ "${CI:-}" = true ] && echo failed || echo skipped): GNU parallel is not installed"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$2" "$work/fixtures" || exit 1
# shellcheck source=tally.sh
. "$(dirname "$0")/tally.sh"

# The images, at the top and in folders below, some real when present.
mkdir -p "$work/archive/disc 1" "$work/archive/disc2/data"
cp "$work/fixtures/NAMED5.DIR" "$work/fixtures/ALPHA.DIR" "$work/archive/"
cp "$work/fixtures/LARGE.MMM" "$work/fixtures/FORMS.MMM" "$work/archive/disc 1/"
cp "$work/fixtures/NAMED4.DIR" "$work/archive/disc2/data/"
if [ -d "$shared/realdata-d6" ]; then
  cp "$shared/realdata-d6/d10/tests/ImgCast.cst" "$shared/realdata/Transitions S-Z" "$work/archive/disc 1/"
  cp "$shared/realdata-d8/d8/caveman_director.dcr" "$work/archive/disc2/"
fi
cd "$work/archive" || exit 1
find . -type f | sed 's|^\./||' | sort >"$work/list.txt"

# One run over every image.
mapfile -t images <"$work/list.txt"
"$exporter" -q --format png -o "$work/one" "${images[@]}"
"$exporter" --json "${images[@]}" >"$work/one.json"

# Each image on its own, two at a time.
# The README's command, with the exporter built here and folders in $work.
each="mkdir -p '$work'/reports/{//} && '$exporter' --json {} > '$work'/reports/{}.json;
  '$exporter' -q -n -j 1 --format png -o '$work'/pictures/{} {}"
spread() {
  rm -f "$work/jobs.log"
  parallel -j 2 --joblog "$work/jobs.log" "$each" :::: "$work/list.txt"
}
spread
[ "$(tail -n +2 "$work/jobs.log" | wc -l)" = "${#images[@]}" ] && ok || bad "not every image was a job"

same_pictures() { # WHAT
  if diff -r "$work/one" "$work/pictures" >"$work/diff"; then
    ok
  else
    bad "$1: the pictures differ from one run's: $(head -5 "$work/diff")"
  fi
}
same_pictures "two workers"
[ "$(find "$work/one" -type f | wc -l)" -gt 20 ] && ok || bad "too few pictures to compare"

# The reports, together, describe the movies one run describes.
/usr/bin/python3 - "$work/one.json" "$work/reports" <<'PY' && ok || bad "the reports differ from one run's"
import json, pathlib, sys
def movies(doc):
    return sorted(json.dumps(m, sort_keys=True) for m in doc["movies"])
one = movies(json.load(open(sys.argv[1])))
union = sorted(m for f in pathlib.Path(sys.argv[2]).rglob("*.json") for m in movies(json.load(open(f))))
if one != union:
    print("one run: %d movies, the reports: %d" % (len(one), len(union)))
    sys.exit(1)
PY

# Resuming: a picture lost and one left as it is (marked) after a stop; the
# same command again writes the lost one and keeps the other.
lost=$(find "$work/pictures" -type f -name '*.png' | sort | head -1)
kept=$(find "$work/pictures" -type f -name '*.png' | sort | tail -1)
rm "$lost"
printf 'kept' >"$kept"
spread
[ -f "$lost" ] && cmp -s "$lost" "$work/one/${lost#"$work/pictures/"}" && ok || bad "-n did not write the lost picture"
[ "$(cat "$kept")" = kept ] && ok || bad "-n wrote a picture that was there"

tally "parallel check"
