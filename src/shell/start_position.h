// The viewer's --position N: bitmap N counted from 1, as the status bar, the
// cast sheet and Go To count.
#pragma once

#include <QString>

namespace vexil::shell {

class ViewerWindow;

// Shows bitmap `value` of the open movie; when there is none such, nothing
// is shown and the reason is given back (empty when it was shown).
QString ShowStartPosition(ViewerWindow& window, const QString& value);

}  // namespace vexil::shell
