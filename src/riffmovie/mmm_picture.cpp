#include "riffmovie/mmm_picture.h"

namespace vexil {

std::int16_t MakeMMMPicture(ViewerDocument&, const std::string&) { return 0; }

}  // namespace vexil
