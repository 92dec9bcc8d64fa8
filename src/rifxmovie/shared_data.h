// Each chunk of picture or sound data belongs to one member. Owner links
// that give one stream to many members (339 pictures on one 200 MB stream)
// would have it inflated, decoded and written once for each: a few stored
// bytes could then make output without end. In each chunk table (the
// movie's own, shared by its internal libraries, or a cast file's) the
// first member, in position order, keeps such a chunk; every other member
// naming it is refused with a reason that says whose it is.
#pragma once

#include "rifxmovie/rifx_cast.h"

namespace vexil::rifx {

// On a cast whose bitmaps and sounds are sorted by position.
void RefuseSharedData(RifxCast& cast);

}  // namespace vexil::rifx
