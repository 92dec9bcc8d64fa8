/*
 * Decides which files a cast member gives and builds their bytes. MemberFiles goes through the
 * extensions from MemberFileExtensions, asks MemberFileProblem about each, and makes bytes only
 * where no problem comes back. A damaged member therefore still yields entries, each with either
 * its bytes or the reason they are absent.
 */
#include "members/member_files.h"

#include "members/shape_record.h"

namespace vexil::members {

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

bool IsText(MemberKind kind) {
  return kind == MemberKind::Field || kind == MemberKind::Button || kind == MemberKind::Text ||
         kind == MemberKind::RichText;
}

}  // namespace

std::vector<std::string_view> MemberFileExtensions(const CastMember& m) {
  const std::string_view extension = m.row().extension;
  // Kinds whose table row has no file part give no file, damaged or not.
  if (m.row().filePart.empty()) return {};
  // A damaged member names the files it would have had, to say why they
  // are not there.
  if (IsText(m.kind))
    return m.text || m.damaged ? std::vector{extension, std::string_view(".rtf")}
                               : std::vector<std::string_view>{};
  const bool has = m.kind == MemberKind::Script  ? m.text.has_value()
                   : m.kind == MemberKind::Shape ? m.shape.has_value()
                                                 : !m.media.empty();
  if (has || m.damaged) return {extension};
  return {};
}

std::string MemberFileProblem(const CastMember& m, std::string_view extension) {
  // With no content at all, every extension fails alike. Text with damaged runs gets past this
  // test, so its .txt is still written while its .rtf is refused below.
  if (!m.text && !m.shape && m.media.empty())
    return m.problem.empty() ? "it holds nothing to write" : m.problem;
  // Runs that do not fit the text make no styles to keep.
  if (extension == ".rtf" && m.damaged) return m.problem;
  return {};
}

std::vector<MemberFile> MemberFiles(const CastMember& m) {
  std::vector<MemberFile> out;
  for (const std::string_view extension : MemberFileExtensions(m)) {
    MemberFile& f = out.emplace_back();
    f.extension = extension;
    f.problem = MemberFileProblem(m, extension);
    if (!f.problem.empty()) continue;
    // Tested before m.text because a text member gives both files, and the .rtf entry would
    // otherwise receive the plain text.
    if (extension == ".rtf") {
      f.bytes = Bytes(text::RtfOf(*m.text));
    } else if (m.text) {
      f.bytes = Bytes(m.text->plain());
    } else if (m.shape) {
      f.bytes = Bytes(ShapeSvg(*m.shape));
    } else {
      f.bytes = m.media;
    }
  }
  return out;
}

}  // namespace vexil::members
