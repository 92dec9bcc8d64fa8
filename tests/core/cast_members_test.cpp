// The members beyond bitmaps, sounds and palettes as each kind of movie
// keeps them: Director 4 to 10 chunks (fields with their runs and font
// map, scripts, the Text Xtra, Flash, fonts, Shockwave 3D, linked media,
// shapes, film loops), Director 2/3 resource forks and RIFF movies; and
// the files an export makes of them.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/member_builder.h"
#include "fixtures/resource_fork_builder.h"
#include "fixtures/riff_builder.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/temp_file.h"
#include "members/film_loop_score.h"
#include "members/member_files.h"
#include "members/resource_members.h"
#include "members/rifx_members.h"
#include "members/shape_record.h"

namespace vexil {
namespace {

using fixtures::Bytes;
using fixtures::TextBytes;
using members::CastMember;
using members::MemberKind;

// Matches number and kind together because one member number can appear twice: a button with a
// script is listed as a Button and again as a Script. The first match wins and nullptr means none.
// The pointer reaches into `list`, so the list must outlive it.
const CastMember* Find(const members::MovieMembers& list, std::uint16_t member, MemberKind kind) {
  for (const CastMember& m : list.members)
    if (m.member == member && m.kind == kind) return &m;
  return nullptr;
}

// Gives the bytes of the first exported file with this extension. "(none)" stands for no such
// file, so a test can tell it from a file that exists but is empty, which gives "".
std::string FileText(const CastMember& m, std::string_view extension) {
  for (const members::MemberFile& f : members::MemberFiles(m))
    if (f.extension == extension) return std::string(f.bytes.begin(), f.bytes.end());
  return "(none)";
}

// Fills the aggregate in the order of its fields. In `info` the first string is script text and
// the second the name; a linked member adds the folder and then the file name.
fixtures::RifxOther Other(std::uint16_t member, std::uint32_t type, Bytes specific,
                          std::vector<std::string> info,
                          std::vector<std::pair<std::string, Bytes>> chunks = {}) {
  return {member, type, std::move(specific), std::move(info), std::move(chunks)};
}

// Builds the movie, writes it to a temporary file and reads its members back with no character set
// chosen, so the movie's own platform decides. A failed read is recorded with EXPECT, since ASSERT
// cannot be used in a function that returns a value; the caller then gets an empty list and stops
// at its own size check.
members::MovieMembers ReadMovie(const fixtures::RifxMovieContents& contents) {
  const fixtures::BuiltRifx built = fixtures::BuildRifxMovie(contents);
  const fixtures::TempFile file(built.bytes, "movie.dir");
  std::string reason;
  auto list = members::ReadRifxMembers(MovieSource(file.path()), std::nullopt, reason);
  EXPECT_TRUE(list) << reason;
  // The list leaves this function while the built bytes and the TempFile end with it, so callers
  // work on the list alone.
  return list ? std::move(*list) : members::MovieMembers{};
}

TEST(RifxMembers, EveryKindComesOutAsItsChunksKeepIt) {
  // Four bytes of signature and version, four of length and four of body make 12, which agrees
  // with the length word. PutBE32 writes 0C 00 00 00, and that reads as 12 in little-endian order.
  const Bytes swf = [] {
    Bytes s = TextBytes("FWS\x06");
    fixtures::PutBE32(s, 0x0C000000);  // the SWF's own length word (little-endian 12)
    s.insert(s.end(), {1, 2, 3, 4});
    return s;
  }();
  const Bytes w3d = [] {
    Bytes w = {'I', 'F', 'X', 0};
    w.insert(w.end(), {9, 9, 9});
    return w;
  }();
  // The font map ties number 0x8001 to Arial. The first field's run names the same number, and the
  // RTF check below depends on that link.
  fixtures::RifxMovieContents contents{.version = 1224, .platform = 2};
  contents.fontMap = fixtures::RifxFontMap({{0x8001, "Arial"}});
  // One member of each kind, numbered 1 to 13 so that the checks can look each one up by number.
  // The linked clip's file name is built with an explicit length of 9, because a plain literal
  // would stop at the NUL and the trimming would go untested.
  contents.libraries[0].others = {
      Other(1, 3, {}, {"", "Greeting"},
            {{"STXT", fixtures::StxtBytes("Silver Oaks\xAE\rNext", {{0, 0x8001, 1, 12}})}}),
      Other(2, 11, {0, 3}, {"on startMovie\r  nothing\rend", "Main"}),
      Other(3, 11, {0, 7}, {"", "Compiled"}),
      Other(4, 15, fixtures::XtraRecordBytes("text"), {"", "Readme"},
            {{"XMED", fixtures::XmedTextBytes({"part one ", "part two"}, {"Verdana"})}}),
      Other(5, 15, fixtures::XtraRecordBytes("flash"), {"", "Movie"},
            {{"XMED", fixtures::FlashXmedBytes(swf)}}),
      Other(6, 15, fixtures::XtraRecordBytes("font"), {"", "Font"},
            {{"XMED", TextBytes("PFR1 glyphs")}}),
      Other(7, 15, fixtures::XtraRecordBytes("shockwave3d"), {"", "Scene"},
            {{"XMED", fixtures::ShockwaveXmedBytes(w3d)}}),
      Other(8, 15, fixtures::XtraRecordBytes("quickTimeMedia"),
            {"", "Clip", "C:\\movies", std::string("clip.mov\0", 9)}),
      Other(9, 8, fixtures::ShapeRecordBytes(3, 10, 20, 40, 60, 255, 0, 1), {"", "Ring"}),
      Other(10, 2, fixtures::FilmLoopRecordBytes(0, 0, 30, 40), {"", "Loop"},
            {{"SCVW", fixtures::FilmLoopScoreBytes({{{1, -1, 4}}, {{1, -1, 5}, {3, 1, 6}}},
                                                   fixtures::LoopForm::D6)}}),
      Other(11, 13, {}, {"", "Sheet"},
            {{"OLED", Bytes{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 7}}}),
      Other(12, 12, {}, {"", "Rich"}, {{"RTE1", TextBytes("Original Text")}}),
      Other(13, 15, fixtures::XtraRecordBytes("cursor"), {"", "Pointer"}),
  };
  const members::MovieMembers list = ReadMovie(contents);
  EXPECT_EQ(list.encoding, "cp1252");  // platform 2
  // An exact count also shows that no member yields a second entry here: apart from member 2,
  // itself a script, none has script text in its info.
  ASSERT_EQ(list.members.size(), 13u);

  const CastMember* field = Find(list, 1, MemberKind::Field);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->name, "Greeting");
  // The count is of stored bytes: 11 for "Silver Oaks", one for 0xAE, one for the carriage return
  // and 4 for "Next" make 17.
  EXPECT_EQ(field->kept, "text 17 bytes, 1 runs");
  // Byte 0xAE is ® in Windows-1252 but Æ in Mac Roman, so this also proves that the platform's
  // character set was applied. The carriage return comes out as a newline.
  EXPECT_EQ(FileText(*field, ".txt"), "Silver Oaks®\nNext");
  EXPECT_NE(FileText(*field, ".rtf").find("{\\f1\\fnil Arial;}"), std::string::npos);

  const CastMember* script = Find(list, 2, MemberKind::Script);
  ASSERT_TRUE(script);
  // The type comes from the member's own bytes, {0, 3} here and {0, 7} for the parent script
  // below, while the source text comes from the first info string.
  EXPECT_EQ(script->scriptType, "movie");
  EXPECT_EQ(FileText(*script, ".ls"), "on startMovie\n  nothing\nend");
  const CastMember* compiled = Find(list, 3, MemberKind::Script);
  ASSERT_TRUE(compiled);
  // With an empty source string the member is still listed, but it has no text to export. That is
  // a normal state and must not be marked as damage.
  EXPECT_EQ(compiled->kept, "compiled only");
  EXPECT_EQ(compiled->scriptType, "parent");
  EXPECT_TRUE(members::MemberFiles(*compiled).empty());  // nothing written
  EXPECT_FALSE(compiled->damaged);

  const CastMember* xtraText = Find(list, 4, MemberKind::Text);
  ASSERT_TRUE(xtraText);
  // The text was stored as two pieces, and they must be joined with nothing added between them.
  EXPECT_EQ(FileText(*xtraText, ".txt"), "part one part two");
  EXPECT_EQ(xtraText->type, "xtra:text");
  ASSERT_EQ(xtraText->text->fonts.size(), 1u);
  EXPECT_EQ(xtraText->text->fonts[0], "Verdana");

  const CastMember* flash = Find(list, 5, MemberKind::Flash);
  ASSERT_TRUE(flash);
  EXPECT_EQ(flash->media, swf);  // from the SWF header on
  const CastMember* font = Find(list, 6, MemberKind::Font);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->media, TextBytes("PFR1 glyphs"));
  const CastMember* scene = Find(list, 7, MemberKind::Shockwave3d);
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->media, w3d);

  const CastMember* clip = Find(list, 8, MemberKind::QuickTime);
  // Both the pointer and the optional link are tested before use; ASSERT leaves the test here, so
  // the lines below never dereference an absent one.
  ASSERT_TRUE(clip && clip->linked);
  EXPECT_EQ(clip->linked->folder, "C:\\movies");
  EXPECT_EQ(clip->linked->file, "clip.mov");  // its closing NUL dropped
  EXPECT_EQ(clip->notes, "linked C:\\movies\\clip.mov");

  const CastMember* ring = Find(list, 9, MemberKind::Shape);
  ASSERT_TRUE(ring && ring->shape);
  EXPECT_EQ(ring->shape->shapeType, 3);
  // The builder takes top, left, bottom, right after the type, so 10, 20, 40, 60 puts the right
  // edge at 60.
  EXPECT_EQ(ring->shape->right, 60);
  EXPECT_NE(FileText(*ring, ".svg").find("<ellipse"), std::string::npos);

  const CastMember* loop = Find(list, 10, MemberKind::FilmLoop);
  // The message guards against a null `loop` as well, because the assertion can fail either by
  // finding no member or by finding one whose score was not read.
  ASSERT_TRUE(loop && loop->filmLoop) << (loop ? loop->problem : "");
  EXPECT_EQ(loop->kept, "2 frames");
  ASSERT_EQ(loop->filmLoop->frames.size(), 2u);
  ASSERT_EQ(loop->filmLoop->frames[1].size(), 2u);
  // The second frame was built from {1, -1, 5} and {3, 1, 6}, each giving channel, library and
  // member, so its second cell is channel 3, library 1, member 6.
  EXPECT_EQ(loop->filmLoop->frames[1][1].channel, 3);
  EXPECT_EQ(loop->filmLoop->frames[1][1].library, 1);
  EXPECT_EQ(loop->filmLoop->frames[1][1].member, 6);
  EXPECT_TRUE(loop->filmLoop->consumed);

  const CastMember* sheet = Find(list, 11, MemberKind::Ole);
  ASSERT_TRUE(sheet);
  // The eight signature bytes of an OLE compound file plus one byte of content, kept whole.
  EXPECT_EQ(sheet->media.size(), 9u);
  const CastMember* rich = Find(list, 12, MemberKind::RichText);
  ASSERT_TRUE(rich);
  EXPECT_EQ(FileText(*rich, ".txt"), "Original Text");
  const CastMember* cursor = Find(list, 13, MemberKind::OtherXtra);
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->type, "xtra:cursor");
  EXPECT_TRUE(members::MemberFiles(*cursor).empty());
}

TEST(RifxMembers, DamagedDataSaysWhyAndEmptyDataIsNoFault) {
  Bytes badRuns = fixtures::StxtBytes("abc", {{0}});
  // The run table follows a 12-byte header and 3 bytes of text, so its big-endian count sits at
  // offsets 15 and 16. Only the count is changed; header and text stay valid, which is why the
  // text can still be recovered.
  badRuns[12 + 3] = 0, badRuns[12 + 3 + 1] = 50;  // 50 runs in a 22-byte table
  fixtures::RifxMovieContents contents{.directorFive = true};
  contents.libraries[0].others = {
      Other(1, 3, {}, {}, {{"STXT", badRuns}}),
      Other(2, 3, {}, {}, {{"STXT", Bytes(5, 0)}}),
      Other(3, 7, {}, {}),  // a button without text
      Other(4, 15, fixtures::XtraRecordBytes("flash"), {}, {{"XMED", Bytes(30, 0)}}),
      Other(5, 15, fixtures::XtraRecordBytes("text"), {}, {{"XMED", fixtures::XmedTextBytes({})}}),
      Other(6, 2, fixtures::FilmLoopRecordBytes(0, 0, 1, 1), {}, {{"SCVW", Bytes(10, 0)}}),
      Other(7, 8, Bytes(5, 0), {}),
  };
  const members::MovieMembers list = ReadMovie(contents);
  // Damaged members stay in the list, so the indices used below are the member numbers less one.
  ASSERT_EQ(list.members.size(), 7u);
  // A damaged run table keeps the text, but no RTF can be made of it.
  const CastMember& runs = list.members[0];
  EXPECT_TRUE(runs.damaged);
  EXPECT_NE(runs.problem.find("claims 50 runs"), std::string::npos) << runs.problem;
  EXPECT_EQ(FileText(runs, ".txt"), "abc");
  const auto files = members::MemberFiles(runs);
  // Both files are still reported: the text is usable, while the second entry carries a problem in
  // place of a good RTF.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_FALSE(files[1].problem.empty());
  // Members 2, 4, 6 and 7: a 5-byte STXT, Flash data with no SWF header, a score of ten zero bytes
  // and a shape record of 5 bytes.
  for (std::size_t i : {1u, 3u, 5u, 6u}) {
    EXPECT_TRUE(list.members[i].damaged) << i;
    EXPECT_FALSE(list.members[i].problem.empty()) << i;
  }
  // Nothing there to read is no damage: the texts are merely empty.
  for (std::size_t i : {2u, 4u}) {
    // Member 3 has no STXT chunk at all, and member 5 has an XMED chunk with no strings. Each
    // still exports an empty .txt, since a missing file would read as "(none)".
    EXPECT_FALSE(list.members[i].damaged) << i;
    EXPECT_EQ(FileText(list.members[i], ".txt"), "") << i;
  }
}

TEST(RifxMembers, TheConfigPlatformAndTheChoiceDecideTheCharacterSet) {
  // The same byte 0x8A is ä in Mac Roman and Š in Windows-1252, so only the platform number can
  // account for the different result.
  for (const std::int16_t platform : {1, 2}) {
    fixtures::RifxMovieContents contents{.platform = platform};
    contents.libraries[0].others = {Other(1, 3, {}, {}, {{"STXT", fixtures::StxtBytes("\x8A")}})};
    const members::MovieMembers list = ReadMovie(contents);
    ASSERT_EQ(list.members.size(), 1u);
    EXPECT_EQ(FileText(list.members[0], ".txt"), platform == 1 ? "ä" : "Š") << platform;
  }
  fixtures::RifxMovieContents contents;
  contents.libraries[0].others = {Other(1, 3, {}, {}, {{"STXT", fixtures::StxtBytes("\x82\xA0")}})};
  const fixtures::BuiltRifx built = fixtures::BuildRifxMovie(contents);
  const fixtures::TempFile file(built.bytes, "movie.dir");
  std::string reason;
  // An explicit choice wins over the platform in the config. The bytes 82 A0 form one character in
  // Shift_JIS, where a single-byte set would give two.
  const auto list = members::ReadRifxMembers(
      MovieSource(file.path()), text::TextEncoding{text::Charset::Named, "SHIFT_JIS"}, reason);
  ASSERT_TRUE(list) << reason;
  EXPECT_EQ(list->encoding, "SHIFT_JIS");
  EXPECT_EQ(FileText(list->members[0], ".txt"), "あ");
}

TEST(ResourceMembers, DirectorThreeFieldsButtonsAndScriptsOfForksAndRiffMovies) {
  // Records: 1 field, 2 a bitmap (not listed), 3 a button with a script,
  // 4 a shape; base 1024, first member 1.
  Bytes field = {3, 0};
  // The leading byte gives the member's type: 3 a field, 7 a button, 8 a shape. The rest of the
  // field and button records is left zero.
  field.resize(30, 0);
  Bytes button = {7, 0};
  button.resize(32, 0);
  Bytes shape = {8, 0};
  const Bytes shapeFields = fixtures::ShapeRecordBytes(2, 0, 0, 10, 20, 0x80, 0x7F, 0);
  shape.insert(shape.end(), shapeFields.begin(), shapeFields.end());
  const Bytes cast = fixtures::CastData({{field}, {Bytes(28, 1)}, {button}, {shape}});
  Bytes config(20, 0);
  // With the first member set to 1, the four records become members 1 to 4. A member's resources
  // have the id 1024 plus its number, hence STXT 1025 for the field and STXT and VWCI 1027 for the
  // button.
  config[13] = 1;
  const Bytes stxt = fixtures::StxtBytes("Caf\x8E\rdone", {{0, 3, 0, 12}});
  const Bytes info = fixtures::RifxCastInfo({"on mouseUp\r  beep\rend mouseUp", "Beeper"});
  const struct {
    const char* what;
    bool riff;
  } forms[] = {{"resource fork", false}, {"RIFF", true}};
  // Both rounds store the same config, cast, texts and info; only the container and the reader
  // change, so a difference in the results comes from one of those.
  for (const auto& form : forms) {
    std::optional<members::MovieMembers> list;
    std::string reason;
    if (!form.riff) {
      const Bytes fork = fixtures::BuildResourceFork({{"VWCF", 1024, config},
                                                      {"VWCR", 1024, cast},
                                                      {"STXT", 1025, stxt},
                                                      {"STXT", 1027, fixtures::StxtBytes("Go")},
                                                      {"VWCI", 1027, info}});
      const fixtures::TempFile file(fork, "movie.vwm");
      list = members::ReadResourceForkMembers(MovieSource(file.path()), std::nullopt, reason);
    } else {
      // Wraps a resource for the RIFF form: the id in little-endian order (1024 becomes 00 04 00
      // 00), then a zero name length with one byte of padding, then the data.
      const auto resource = [](const std::string& type, std::uint32_t id, const Bytes& data) {
        Bytes payload;
        for (int i = 0; i < 4; ++i) payload.push_back(std::uint8_t(id >> (8 * i)));
        payload.push_back(0), payload.push_back(0);  // no name, padded
        payload.insert(payload.end(), data.begin(), data.end());
        return fixtures::RawChunk(type, payload);
      };
      const Bytes movie = fixtures::BuildRiffMovie(
          {.chunks = {resource("VWCF", 1024, config), resource("VWCR", 1024, cast),
                      resource("STXT", 1025, stxt),
                      resource("STXT", 1027, fixtures::StxtBytes("Go")),
                      resource("VWCI", 1027, info)}});
      const fixtures::TempFile file(movie, "MOVIE.MMM");
      list = members::ReadRmmpMembers(MovieSource(file.path()), std::nullopt, reason);
    }
    ASSERT_TRUE(list) << form.what << ": " << reason;
    // A Macintosh fork reads as Mac Roman, a Windows movie as Windows-1252.
    EXPECT_EQ(list->encoding, form.riff ? "cp1252" : "mac_roman");
    const CastMember* f = Find(*list, 1, MemberKind::Field);
    ASSERT_TRUE(f) << form.what;
    // Byte 0x8E is é in Mac Roman and Ž in Windows-1252. The stored text is the same in both
    // forms.
    EXPECT_EQ(FileText(*f, ".txt"), form.riff ? "CafŽ\ndone" : "Café\ndone");
    EXPECT_EQ(f->kept, "text 9 bytes, 1 runs");
    const CastMember* b = Find(*list, 3, MemberKind::Button);
    ASSERT_TRUE(b) << form.what;
    EXPECT_EQ(FileText(*b, ".txt"), "Go");
    EXPECT_EQ(b->notes, "has script text (29 bytes)");
    // The button's cast info holds script text, so member 3 is listed a second time as a script,
    // which takes its name from that info.
    const CastMember* s = Find(*list, 3, MemberKind::Script);
    ASSERT_TRUE(s) << form.what;
    EXPECT_EQ(s->name, "Beeper");
    EXPECT_EQ(FileText(*s, ".ls"), "on mouseUp\n  beep\nend mouseUp");
    const CastMember* sh = Find(*list, 4, MemberKind::Shape);
    ASSERT_TRUE(sh && sh->shape) << form.what;
    // Director 3 keeps its colours signed.
    EXPECT_EQ(sh->shape->foreColor, -128);
    EXPECT_EQ(sh->shape->backColor, 127);
    EXPECT_FALSE(Find(*list, 2, MemberKind::Field));
  }
}

TEST(ShapeRecord, EachTypeDrawsItsElementAtItsSizeInItsColours) {
  // Type 9 has no element of its own and is drawn as a plain rectangle. Type 2 is recognised by
  // its corner radius, as its element is a rectangle too.
  const struct {
    std::uint16_t type;
    std::uint8_t fill;
    const char* element;
  } cases[] = {
      {1, 1, "<rect x"}, {2, 0, " rx=\""}, {3, 1, "<ellipse"}, {4, 0, "<line"}, {9, 0, "<rect x"},
  };
  for (const auto& c : cases) {
    members::ShapeFacts s;
    std::string reason;
    ASSERT_TRUE(members::ReadShapeRecord(
        fixtures::ShapeRecordBytes(c.type, 5, 10, 25, 50, 1, 2, c.fill, 2), false, s, reason));
    // The record holds only a colour number, so the RGB value the drawing uses is set by hand.
    s.foreRgb = 0x336699;
    const std::string svg = members::ShapeSvg(s);
    // The record's top 5, left 10, bottom 25 and right 50 give a width of 50 - 10 = 40 and a
    // height of 25 - 5 = 20.
    EXPECT_NE(svg.find("width=\"40\" height=\"20\""), std::string::npos) << svg;
    EXPECT_NE(svg.find(c.element), std::string::npos) << c.type << svg;
    EXPECT_NE(svg.find("#336699"), std::string::npos) << svg;
    // Compares two truths: the colour appears as a fill exactly when the shape is filled and is
    // not a line. An unfilled shape must still show the colour somewhere, as the check above
    // demands.
    EXPECT_EQ(svg.find("fill=\"#336699\"") != std::string::npos, c.fill != 0 && c.type != 4) << svg;
  }
  members::ShapeFacts s;
  std::string reason;
  EXPECT_FALSE(members::ReadShapeRecord(Bytes(16, 0), false, s, reason));
  EXPECT_NE(reason.find("16 bytes"), std::string::npos);
  EXPECT_EQ(members::ShapeTypeName(2), "roundRect");
}

TEST(FilmLoopScore, EveryFormWalksToItsEndAndDamageIsSaid) {
  const struct {
    fixtures::LoopForm form;
    const char* name;
    std::uint16_t spriteSize;
    int library;  // of the cells, as read back
  } forms[] = {
      {fixtures::LoopForm::D4, "d4", 20, -1},  // no library field: the loop's own
      {fixtures::LoopForm::D5, "d5", 24, 2},
      {fixtures::LoopForm::D6, "d6", 48, 2},
  };
  for (const auto& f : forms) {
    members::FilmLoopFacts loop;
    std::string reason;
    // Three frames: channels 1 and 4, then channel 1 alone, then none. The cells are given library
    // 2, but the D4 form has no place for it, so it reads back as -1.
    const Bytes score =
        fixtures::FilmLoopScoreBytes({{{1, 2, 3}, {4, 2, 5}}, {{1, 2, 4}}, {}}, f.form,
                                     f.form == fixtures::LoopForm::D6 ? 12 : 8);
    ASSERT_TRUE(members::ReadFilmLoopScore(score, loop, reason)) << f.name << ": " << reason;
    EXPECT_EQ(loop.format, f.name);
    EXPECT_EQ(loop.spriteSize, f.spriteSize);
    ASSERT_EQ(loop.frames.size(), 3u) << f.name;
    ASSERT_EQ(loop.frames[0].size(), 2u) << f.name;
    EXPECT_EQ(loop.frames[0][1].channel, 4);
    EXPECT_EQ(loop.frames[0][1].member, 5);
    EXPECT_EQ(loop.frames[0][1].library, f.library) << f.name;
    ASSERT_EQ(loop.frames[1].size(), 1u);
    EXPECT_EQ(loop.frames[1][0].member, 4);
    // Each frame has fewer cells than the one before, so a cell carried over by mistake would show
    // in these sizes.
    EXPECT_TRUE(loop.frames[2].empty());
    EXPECT_TRUE(loop.consumed);
    // Every cut of the score reads or says why, never past its end.
    for (std::size_t n = 0; n < score.size(); ++n) {
      const Bytes cut(score.begin(), score.begin() + static_cast<std::ptrdiff_t>(n));
      members::FilmLoopFacts partial;
      reason.clear();
      if (!members::ReadFilmLoopScore(cut, partial, reason)) {
        EXPECT_FALSE(reason.empty()) << n;
      }
    }
  }
  // A change that writes past the channels.
  Bytes wide = fixtures::FilmLoopScoreBytes({{{1, -1, 3}}}, fixtures::LoopForm::D5, 8);
  wide[20 + 4] = 0x7F;  // the change's offset
  members::FilmLoopFacts loop;
  std::string reason;
  // The score is valid but for that one byte, and the word "outside" ties the refusal to the
  // offset check instead of some other fault.
  EXPECT_FALSE(members::ReadFilmLoopScore(wide, loop, reason));
  EXPECT_NE(reason.find("outside"), std::string::npos) << reason;
}

}  // namespace
}  // namespace vexil
