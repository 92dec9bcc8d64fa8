/*
 * Turns a member into one sound by the first case that fits: a read problem, a found linked file,
 * a linked path alone, then the stored parts.
 */
#include "sound/sound_member.h"

#include "sound/linked_sound.h"

namespace vexil {

DecodedSound DecodeMember(const SoundMember& member) {
  DecodedSound sound;
  // Parts that could not be read are not decoded in halves.
  if (!member.problem.empty()) {
    sound.facts.storage = "none";
    sound.facts.problem = member.problem;
    return sound;
  }
  if (!member.linkedFile.empty()) {
    sound.facts.storage = "linked";
    ReadLinkedSoundFile(member.linkedSource, member.linkedFile, sound);
  } else if (!member.linkedPath.empty()) {
    sound.facts.storage = "linked";
    sound.facts.problem =
        "linked to the external file " + member.linkedPath + ", which is not beside the movie";
  } else {
    sound = DecodeSoundParts(member.parts);
  }
  // Must follow the branches, since the last one replaces the whole sound, facts included.
  sound.facts.linkedPath = member.linkedPath;
  if (member.loops) sound.facts.loops = *member.loops;
  return sound;
}

}  // namespace vexil
