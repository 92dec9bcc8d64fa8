/*
 * Builds one JSON document for all inputs and prints it once, after the last movie. ReportJson
 * plans the inputs and calls Movie for each; Movie opens a ViewerDocument, then fills in
 * positions, sounds and members with the smaller builders. Movie tells its caller through
 * references whether anything loaded and how many members would fail, and ReportsDamage reads the
 * finished entry; the exit status comes from these three. Warnings and load failures go to
 * standard error, apart from the JSON on standard output.
 */
#include <algorithm>
#include <iostream>
#include <new>
#include <nlohmann/json.hpp>
#include <string>

#include "cli_options.h"
#include "diagnostics.h"
#include "export/export_plan.h"
#include "export/member_export.h"
#include "export/movie_reasons.h"
#include "export/open_planned.h"
#include "member_listing.h"
#include "members/shape_record.h"
#include "vexil_version.h"
#include "viewer/bitmap_listing.h"
#include "viewer/movie_reader.h"
#include "viewer/movie_sounds.h"

namespace vexil::cli {

namespace {

using json = nlohmann::ordered_json;

// Text from movies may hold bytes that are not UTF-8; they are replaced
// rather than allowed to break the document.
std::string Dumped(const json& document) {
  return document.dump(2, ' ', false, json::error_handler_t::replace);
}

// Describes one position and builds its picture to learn the status, so reporting a movie decodes
// each picture listed. It changes doc: CurIndex stays at this position, and Reason is cleared
// before the build.
json Position(ViewerDocument& doc, const BitmapFacts& f, MessageSink& sink) {
  json p;
  p["position"] = f.position;
  p["id"] = f.id;
  p["offset"] = f.offset;
  p["storedBytes"] = f.storedBytes;
  if (f.hasCastRecord) {
    p["width"] = f.width;
    p["height"] = f.height;
    p["rowBytes"] = f.rowBytes;
    p["depth"] = f.depth;
    p["clutId"] = f.clutId;
  } else {
    // Without a cast record the same keys appear as null, so a reader finds them at every position
    // and can tell unknown from 0.
    for (const char* key : {"width", "height", "rowBytes", "depth", "clutId"}) p[key] = nullptr;
  }
  p["palette"] = f.palette.empty() ? json(nullptr) : json(f.palette);
  p["decoder"] = f.decoder.empty() ? json(nullptr) : json(f.decoder);
  // Director 4 and 5: where the member stands in its cast.
  if (f.castLibrary) {
    p["castLibrary"] = *f.castLibrary;
    p["castLibraryName"] = f.castLibraryName;
    p["memberName"] = f.memberName;
    p["registration"] = {f.regX, f.regY};
    p["chunk"] = f.chunk ? json(*f.chunk) : json(nullptr);
    p["linkedPath"] = f.linkedPath.empty() ? json(nullptr) : json(f.linkedPath);
  }
  // Director 6 and later.
  if (!f.pixels.empty()) {
    p["paletteRef"] = f.paletteRef.empty() ? json(nullptr) : json(f.paletteRef);
    p["alpha"] = f.alpha;
    p["pixels"] = f.pixels;
    p["original"] = f.original.empty() ? json(nullptr) : json(f.original);
  }
  // The decoder's status is found by building the picture.
  doc.CurIndex = static_cast<std::int16_t>(f.position);
  // The same doc serves all positions in turn, so a reason left by an earlier picture must not be
  // taken for this one's.
  doc.Reason.clear();
  const bool built = BuildPicture(doc, sink) && doc.PicturePresent();
  // An empty member holds nothing to build, and nothing is wrong with it.
  const bool empty = !built && doc.Result == Outcome::Empty;
  // An empty member fails to build too, so Outcome::Empty is what keeps it from being reported as
  // a failure.
  p["status"] = built ? "builds" : empty ? "empty" : "fails";
  // A picture that builds, or is empty, can still carry a problem noted in its facts; the reason
  // for a failed build is asked for only when the status is "fails".
  p["problem"] = built || empty ? (f.problem.empty() ? json(nullptr) : json(f.problem))
                                : json(BuildFailureReason(doc, f));
  return p;
}

json Sound(const SoundRow& r) {
  const SoundFacts& f = r.facts;
  json s;
  s["position"] = r.position;
  s["castLibrary"] = r.library;
  s["member"] = r.member;
  s["name"] = r.name;
  s["storage"] = f.storage;
  s["encoding"] = f.encoding.empty() ? json(nullptr) : json(f.encoding);
  s["storedRate"] = f.storedRate;
  s["writtenRate"] = f.writtenRate;
  s["channels"] = f.channels;
  s["bits"] = f.bits;
  s["frames"] = f.frames;
  s["seconds"] = f.seconds();
  s["skip"] = f.skip;
  s["loopStart"] = f.loopStart;
  s["loopEnd"] = f.loopEnd;
  s["loops"] = f.loops;
  // Created as an array so that a sound without cues gives [] and not null.
  json cues = json::array();
  // Two pairs that each begin with a string become an object, so each cue is {"milliseconds": ...,
  // "name": ...}.
  for (const CuePoint& cue : f.cues)
    cues.push_back({{"milliseconds", cue.milliseconds}, {"name", cue.name}});
  s["cuePoints"] = std::move(cues);
  s["linkedPath"] = f.linkedPath.empty() ? json(nullptr) : json(f.linkedPath);
  s["problem"] = f.problem.empty() ? json(nullptr) : json(f.problem);
  return s;
}

json Shape(const members::ShapeFacts& s) {
  json j;
  j["shapeType"] = members::ShapeTypeName(s.shapeType);
  // left, top, right, bottom
  j["rect"] = {s.left, s.top, s.right, s.bottom};
  j["pattern"] = s.pattern;
  j["foreColor"] = s.foreColor;
  j["backColor"] = s.backColor;
  j["filled"] = s.fill;
  j["lineSize"] = s.lineSize;
  j["lineDirection"] = s.lineDirection;
  return j;
}

json FilmLoop(const members::FilmLoopFacts& f) {
  json j;
  j["rect"] = {f.left, f.top, f.right, f.bottom};
  j["flags"] = f.flags;
  j["format"] = f.format;
  j["frames"] = f.frames.size();
  j["header_frames"] = f.headerFrames;
  j["sprite_size"] = f.spriteSize;
  j["channels"] = f.channels;
  j["consumed"] = f.consumed;
  json frames = json::array();
  // One inner array per frame, even for a frame without sprites, so the index in "sprites" is the
  // frame's index. Each sprite is a bare triple of channel, library and member: channel 3 showing
  // member 12 of library 1 is [3, 1, 12].
  for (const auto& frame : f.frames) {
    json sprites = json::array();
    for (const members::LoopSprite& s : frame) sprites.push_back({s.channel, s.library, s.member});
    frames.push_back(std::move(sprites));
  }
  j["sprites"] = std::move(frames);
  return j;
}

json Member(const members::CastMember& m, const std::vector<std::string>& files) {
  json j;
  j["library"] = m.library;
  j["libraryName"] = m.libraryName;
  j["member"] = m.member;
  j["kind"] = std::string(m.row().name);
  j["type"] = m.type;
  j["name"] = m.name;
  j["kept"] = m.kept;
  j["encoding"] = m.encoding.empty() ? json(nullptr) : json(m.encoding);
  j["problem"] = m.problem.empty() ? json(nullptr) : json(m.problem);
  j["damaged"] = m.damaged;
  j["notes"] = m.notes.empty() ? json(nullptr) : json(m.notes);
  j["files"] = files;
  // From here on a key is present only where it applies, unlike the keys above, which are there
  // for every member and null when empty.
  if (m.kind == members::MemberKind::Script)
    j["scriptType"] = m.scriptType.empty() ? json(nullptr) : json(m.scriptType);
  if (m.text && !m.text->fonts.empty()) j["fonts"] = m.text->fonts;
  if (m.shape) j["shape"] = Shape(*m.shape);
  if (m.filmLoop) j["filmLoop"] = FilmLoop(*m.filmLoop);
  if (m.linked) j["linked"] = {{"file", m.linked->file}, {"folder", m.linked->folder}};
  if (!m.media.empty()) j["mediaBytes"] = m.media.size();
  return j;
}

// `failingMembers`: members with a file -o would fail to make.
json Movie(const PlannedMovie& planned, const CliOptions& options, bool& loaded,
           std::size_t& failingMembers) {
  // Keys keep the order of their first assignment. Setting "status" or "problem" again further
  // down changes the value and leaves its place in the output.
  json m;
  m["path"] = planned.label;
  m["file"] = planned.filePath;
  m["innerPath"] = planned.movie ? json(planned.movie->innerPath) : json(nullptr);
  m["wrappers"] = planned.movie ? json(planned.movie->wrappers) : json::array();
  VerboseSink sink(options.verbose);
  ViewerDocument doc;
  std::string reason;
  // A cast whose bitmaps the file lacks entirely is reported, empty, with
  // the reason.
  loaded = OpenPlannedMovie(planned, options.exportOptions.palette, doc, sink, reason) ||
           doc.Result == Outcome::Partial;
  m["kind"] = std::string(FormatName(doc.Format));
  const std::string missing = loaded ? MissingPicturesReason(doc) : std::string{};
  // With no bitmaps and no reason for missing ones, the movie simply has none; if there is such a
  // reason, the status stays "loaded" and the problem says why.
  const bool none = doc.BitmapCount <= 0 && missing.empty();
  m["status"] = loaded ? (none ? "no bitmaps" : "loaded") : "not loaded";
  m["problem"] = !loaded ? json(reason) : missing.empty() ? json(nullptr) : json(missing);
  m["castBitmaps"] = loaded ? json(doc.CastBitmapCount) : json(nullptr);
  m["bitmaps"] = loaded ? json(doc.BitmapCount) : json(nullptr);
  m["palettes"] = loaded ? json(doc.ClutCount) : json(nullptr);
  const MovieFacts facts = DescribeMovie(doc);
  m["version"] = loaded && !facts.version.empty() ? json(facts.version) : json(nullptr);
  m["compressed"] = loaded ? json(facts.compressed) : json(nullptr);
  json positions = json::array();
  if (loaded)
    for (const BitmapFacts& facts : DescribeBitmaps(doc))
      positions.push_back(Position(doc, facts, sink));
  m["positions"] = std::move(positions);
  // Sounds, when asked for; a movie of sounds alone is then loaded too.
  if (options.exportOptions.kinds.sounds) {
    // doc.Result still tells how the load ended here: positions, whose builds use the same doc,
    // are gone through only when loaded was true.
    const bool soundsOnly = !loaded && doc.Result == Outcome::NoBitmaps;
    if (soundsOnly) {
      // Setting loaded keeps the exit status from becoming 2, and the problem must be cleared with
      // it, since ReportsDamage counts any problem as damage.
      loaded = true;
      m["status"] = "no bitmaps";
      m["problem"] = nullptr;
    }
    json sounds = json::array();
    std::string why;
    if (loaded) {
      // When no rows come back, "sounds" stays an empty array and the text in why, if any, goes
      // into "soundsProblem".
      if (const auto rows = DescribeSounds(doc, why))
        for (const SoundRow& row : *rows) sounds.push_back(Sound(row));
    }
    m["sounds"] = std::move(sounds);
    m["soundsProblem"] = why.empty() ? json(nullptr) : json(why);
  }
  // The other members, when any of their kinds is asked for.
  if (options.exportOptions.kinds.anyMembers()) {
    // Comes after the sounds, which may already have set loaded; then the status and problem they
    // wrote are left alone.
    if (!loaded && MembersReadable(doc)) {
      loaded = true;
      m["status"] = "no bitmaps";
      // An unsupported movie keeps its reason even though its members can be read, so
      // ReportsDamage gives it status 1 where a movie merely without bitmaps can still end at 0.
      m["problem"] = doc.Result == Outcome::Unsupported ? json(reason) : json(nullptr);
    }
    json list = json::array();
    MemberListing listing;
    if (loaded) {
      listing = ListMembers(doc, planned, options);
      if (listing.list) {
        m["textEncoding"] = listing.list->encoding;
        // The files list runs parallel to the members: files[i] holds the names for members[i].
        for (std::size_t i = 0; i < listing.list->members.size(); ++i)
          list.push_back(Member(listing.list->members[i], listing.files[i]));
      }
    }
    m["members"] = std::move(list);
    m["membersProblem"] = listing.reason.empty() ? json(nullptr) : json(listing.reason);
    // Set only when members were asked for; otherwise the caller's 0 stands.
    failingMembers = listing.failing;
  }
  return m;
}

// True when the report of a loaded movie says what an export of it would
// count as missing or damaged: status 1, as -o gives.
bool ReportsDamage(const json& movie) {
  // Reading a missing key of a const json is undefined, so "problem" and "positions" must be in
  // every entry that gets this far, and "sounds", which is optional, is looked for first.
  if (!movie["problem"].is_null()) return true;
  // An empty member is drawn as nothing and loses nothing.
  for (const json& p : movie["positions"])
    if (p["status"] != "builds" && p["status"] != "empty") return true;
  if (movie.contains("sounds")) {
    if (!movie["soundsProblem"].is_null()) return true;
    for (const json& s : movie["sounds"])
      if (!s["problem"].is_null()) return true;
  }
  return false;
}

}  // namespace

int ReportJson(const CliOptions& options) {
  const ExportPlan plan = PlanExport(options.inputs, options.exportOptions);
  json document;
  document["program"] = "vexil-export";
  document["version"] = vexil::kVersion;
  json movies = json::array();
  int status = 0;
  for (const PlannedMovie& planned : plan.movies) {
    for (const std::string& warning : planned.warnings) Report(planned.label, warning);
    bool loaded = false;
    std::size_t failingMembers = 0;
    try {
      // If Movie throws, nothing has been added, and the short entry made below takes its place.
      // Either way movies.back() is this movie's entry when the status is worked out.
      movies.push_back(Movie(planned, options, loaded, failingMembers));
    } catch (const std::bad_alloc&) {
      // Memory running out is that movie's reason, said with its name.
      json m;
      m["path"] = planned.label;
      m["file"] = planned.filePath;
      m["innerPath"] = planned.movie ? json(planned.movie->innerPath) : json(nullptr);
      m["wrappers"] = planned.movie ? json(planned.movie->wrappers) : json::array();
      m["kind"] = std::string(FormatName(MovieFormat::None));
      m["status"] = "not loaded";
      m["problem"] = "not enough memory to read this movie";
      m["castBitmaps"] = m["bitmaps"] = m["palettes"] = nullptr;
      m["positions"] = json::array();
      movies.push_back(std::move(m));
    }
    if (!loaded) {
      // The get needs a string and would throw on null. That holds because each place in Movie
      // that can clear the problem after a failed load also sets loaded.
      Report(planned.label, movies.back()["problem"].get<std::string>());
      status = 2;
    } else if (ReportsDamage(movies.back()) || failingMembers > 0) {
      // The status only rises: after an input that did not load (2), a damaged movie (1) leaves it
      // at 2.
      status = std::max(status, 1);
    }
  }
  document["movies"] = std::move(movies);
  std::cout << Dumped(document) << '\n';
  return status;
}

}  // namespace vexil::cli
