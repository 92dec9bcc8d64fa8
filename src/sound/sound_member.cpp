#include "sound/sound_member.h"

#include "sound/linked_sound.h"

namespace vexil {

DecodedSound DecodeMember(const SoundMember& member) {
  DecodedSound sound;
  if (!member.linkedFile.empty()) {
    sound.facts.storage = "linked";
    ReadLinkedSoundFile(member.linkedFile, sound);
  } else if (!member.linkedPath.empty()) {
    sound.facts.storage = "linked";
    sound.facts.problem =
        "linked to the external file " + member.linkedPath + ", which is not beside the movie";
  } else {
    sound = DecodeSoundParts(member.parts);
  }
  sound.facts.linkedPath = member.linkedPath;
  if (member.loops) sound.facts.loops = *member.loops;
  if (!member.problem.empty()) sound.facts.problem = member.problem;
  return sound;
}

}  // namespace vexil
