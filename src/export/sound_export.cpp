/*
 * Writes the sounds of one movie through MovieOutput, with a result entry for each file.
 * ExportSounds reads all sound members first, then takes them in order: it names the file, asks
 * whether an existing one is kept, decodes the sound and writes it. A sound that cannot be built
 * is noted in its own entry and the loop goes on, whereas a cancel or a false from Write ends the
 * movie.
 */
#include "export/sound_export.h"

#include <vector>

#include "export/output_names.h"
#include "sound/sound_bound.h"
#include "sound/wav_file.h"
#include "viewer/movie_sounds.h"

namespace vexil {

std::string MemberLabel(int library, unsigned member) {
  return "member " + std::to_string(library) + ":" + std::to_string(member);
}

std::string SoundFileName(std::string_view stem, int position, std::string_view extension) {
  return PictureFileName(std::string(stem) + "-sound", position, extension);
}

bool ExportSounds(const ViewerDocument& doc, const std::string& stem, const ExportOptions& options,
                  MovieOutput& output, MovieResult& result, std::stop_token stop,
                  const std::function<void()>& onFile) {
  std::string reason;
  const std::optional<MovieSounds> sounds = ReadMovieSounds(doc, reason);
  // Sounds that cannot all be had are missing, as pictures would be.
  if (!sounds) {
    result.notices.push_back("its sounds cannot be read: " + reason);
    result.picturesMissing = true;
    return true;
  }
  // The list may be partial: the sounds that were read are still exported below.
  if (!sounds->problem.empty()) {
    result.notices.push_back("its sounds cannot all be read: " + sounds->problem);
    result.picturesMissing = true;
  }
  for (std::size_t i = 0; i < sounds->sounds.size(); ++i) {
    if (stop.stop_requested()) {
      result.outcome = MovieOutcome::Cancelled;
      return false;
    }
    const SoundMember& m = sounds->sounds[i];
    PictureResult& file = result.pictures.emplace_back();
    file.kind = FileKind::Sound;
    file.position = static_cast<int>(i);
    file.id = m.member;
    file.member = MemberLabel(m.library, m.member);
    file.file = output.folder() / SoundFileName(stem, file.position, ".wav");
    const bool keep = output.KeepExisting(file);
    // A kept WAV spares the decoding only without originals, since the MPEG bytes also come from
    // DecodeMember.
    if (keep && !options.originals) {
      if (onFile) onFile();
      continue;
    }
    const DecodedSound sound = DecodeMember(m);
    std::vector<std::uint8_t> bytes;
    // Stays true for a sound that is not built, so its original can still be written.
    bool go_on = true;
    if (!keep) {
      if (!sound.facts.problem.empty()) {
        file.outcome = PictureOutcome::NotBuilt;
        file.reason = sound.facts.problem;
      } else if (!WavFileBytes(sound, bytes, reason)) {
        file.outcome = PictureOutcome::NotBuilt;
        file.reason = reason;
      } else if (!WithinSoundBound(bytes.size(), StoredBytes(m.parts)) && m.linkedFile.empty()) {
        file.outcome = PictureOutcome::NotBuilt;
        file.reason = "the sound decodes to " + std::to_string(bytes.size()) +
                      " bytes, more than its stored bytes can make";
      } else {
        go_on = output.Write(file, bytes);
      }
    }
    if (go_on && options.originals && !sound.original.empty()) {
      // Adding an entry may move the earlier ones, so `file` must not be used from here on. Both
      // files share the position and differ in extension.
      PictureResult& mp3 = result.pictures.emplace_back();
      mp3 = PictureResult{FileKind::Sound,
                          static_cast<int>(i),
                          m.member,
                          PictureOutcome::NotAttempted,
                          output.folder() / SoundFileName(stem, static_cast<int>(i), ".mp3"),
                          {},
                          MemberLabel(m.library, m.member),
                          {}};
      if (!output.KeepExisting(mp3)) go_on = output.Write(mp3, sound.original);
    }
    // Called once per sound, even when it gave two files, and also before a failed write ends the
    // loop.
    if (onFile) onFile();
    if (!go_on) return false;
  }
  return true;
}

}  // namespace vexil
