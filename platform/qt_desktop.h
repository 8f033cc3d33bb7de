#pragma once
// The desktop record backed by Qt: message boxes, common dialogs, the shell,
// sounds and the event loop.

#include "platform/platform.h"

class QWidget;

namespace platform {

// Builds the Qt desktop; dialogs are parented to the window that
// dialogParent() returns at the time of the call (the main frame).
Desktop qtDesktop();
void setDialogParent(QWidget* (*dialogParent)());

} // namespace platform
