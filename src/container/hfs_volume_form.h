// A classic HFS volume, bare (a floppy or hard disk image, the HFS side of
// a hybrid CD) or handed on by a partition map or a DiskCopy image: every
// file becomes a WrappedFile whose forks are read through the volume's own
// source, so nothing is loaded whole.
#pragma once

#include <cstdint>
#include <span>

#include "container/container_form.h"

namespace vexil {

// True for a volume signature at 1024: HFS, and also HFS Plus and MFS, so
// that those get a clear refusal.
bool ProbeHfsVolume(std::span<const std::uint8_t> head, const MovieSource& source);

Unwrapped UnwrapHfsVolume(const MovieSource& source);

}  // namespace vexil
