#include "shell/app_icon.h"

// Resources of a static library are registered by name.
static void InitVexilResources() {
  Q_INIT_RESOURCE(vexil);
}

namespace vexil::shell {

QIcon AppIcon() {
  InitVexilResources();
  return QIcon(QStringLiteral(":/vexil/vexil.png"));
}

}  // namespace vexil::shell
