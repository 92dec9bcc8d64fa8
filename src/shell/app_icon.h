// The program's icon, compiled into the shell's resources.
#pragma once

#include <QIcon>

namespace vexil::shell {

QIcon AppIcon();

}  // namespace vexil::shell
