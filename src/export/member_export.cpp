/*
 * Decides which members of a movie the run's kinds ask for, names their files and writes them.
 * PlanMemberFiles gives a list parallel to the member list, and ExportMembers walks both by the
 * same index, taking an empty entry as a member to skip. Each file tried gets its own entry in the
 * movie's result, and the writing itself goes through MovieOutput.
 */
#include "export/member_export.h"

#include <map>

#include "export/output_names.h"
#include "export/sound_export.h"
#include "members/member_files.h"
#include "members/movie_members.h"

namespace vexil {

bool MembersReadable(const ViewerDocument& doc) {
  // Unsupported is accepted only together with the Rifx format; in the other formats it means no
  // members.
  return doc.Result == Outcome::NoBitmaps || doc.Result == Outcome::Partial ||
         (doc.Result == Outcome::Unsupported && doc.Format == MovieFormat::Rifx);
}

bool KindsAsk(const ExportKinds& kinds, const members::CastMember& member) {
  switch (member.row().group) {
    case members::KindGroup::Text:
      return kinds.text;
    case members::KindGroup::Scripts:
      return kinds.scripts;
    case members::KindGroup::Media:
      return kinds.media;
    case members::KindGroup::Shapes:
      return kinds.shapes;
    case members::KindGroup::FilmLoops:
      return kinds.filmLoops;
    // A member of no group is not asked for by any option, so it falls to the false below.
    case members::KindGroup::None:
      break;
  }
  return false;
}

std::vector<std::vector<std::string>> PlanMemberFiles(const members::MovieMembers& list,
                                                      const ExportKinds& kinds,
                                                      std::string_view stem,
                                                      std::string_view names) {
  std::vector<std::vector<std::string>> out(list.members.size());
  std::map<std::string_view, int> positions;  // per file part
  // Starts empty on each call, so names are kept apart among the files of this call, not against
  // files written elsewhere.
  PictureNameSet taken;
  for (std::size_t i = 0; i < list.members.size(); ++i) {
    const members::CastMember& m = list.members[i];
    if (!KindsAsk(kinds, m)) continue;
    const std::vector<std::string_view> extensions = members::MemberFileExtensions(m);
    if (extensions.empty()) continue;
    // Counted per part from 0, and only for members that get files: text, script, text are
    // numbered 0, 0, 1. All files of one member share its number and differ by extension.
    const int position = positions[m.row().filePart]++;
    const std::string partStem = std::string(stem) + "-" + std::string(m.row().filePart);
    for (const std::string_view extension : extensions) {
      std::string name;
      if (names.empty()) {
        name = PictureFileName(partStem, position, extension);
      } else {
        PictureNameFields fields;
        fields.movie = stem;
        fields.position = position;
        fields.id = m.member;
        fields.name = m.name;
        fields.kind = m.row().name;
        fields.library = m.libraryName;
        name = TemplatePictureName(names, fields, extension);
      }
      bool renamed = false;
      // Claims are made in list order, so the same list, kinds, stem and template give the same
      // names again.
      out[i].push_back(taken.Claim(name, renamed));
    }
  }
  return out;
}

bool ExportMembers(const ViewerDocument& doc, const std::string& stem, const ExportOptions& options,
                   MovieOutput& output, MovieResult& result, std::stop_token stop,
                   const std::function<void()>& onFile) {
  std::string reason;
  const std::optional<members::MovieMembers> list =
      members::ReadMovieMembers(doc, options.encoding, reason);
  if (!list) {
    // An unreadable list is only a notice: true lets the movie go on, since the output is not at
    // fault.
    result.notices.push_back("its members cannot be read: " + reason);
    return true;
  }
  const auto planned = PlanMemberFiles(*list, options.kinds, stem, options.names);
  for (std::size_t i = 0; i < list->members.size(); ++i) {
    if (planned[i].empty()) continue;
    // Checked between members, so a member once begun has all its files tried unless the output
    // stops.
    if (stop.stop_requested()) {
      result.outcome = MovieOutcome::Cancelled;
      return false;
    }
    const members::CastMember& m = list->members[i];
    // Built here, inside the loop, so the bytes of only one member are held at a time.
    const std::vector<members::MemberFile> files = members::MemberFiles(m);
    bool goOn = true;
    for (std::size_t k = 0; k < files.size() && k < planned[i].size() && goOn; ++k) {
      // The reference holds only until the next emplace_back, so the entry must be finished within
      // this pass.
      PictureResult& file = result.pictures.emplace_back();
      file.kind = FileKind::Member;
      // The index in the whole list, not the number in the file name: with text, script, text, the
      // last has position 2 here but is numbered 1 in its name.
      file.position = static_cast<int>(i);
      file.id = m.member;
      file.member = MemberLabel(m.library, m.member) + " (" + std::string(m.row().name) + ")";
      file.file = output.folder() / planned[i][k];
      if (!files[k].problem.empty()) {
        file.outcome = PictureOutcome::NotBuilt;
        // A file that cannot be made does not stop the member's other files.
        file.reason = files[k].problem;
        continue;
      }
      if (output.KeepExisting(file)) continue;
      goOn = output.Write(file, files[k].bytes);
    }
    // Called once per member rather than per file, and also when the last write stopped the movie.
    if (onFile) onFile();
    if (!goOn) return false;
  }
  return true;
}

}  // namespace vexil
