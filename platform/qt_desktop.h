#pragma once
// The desktop record backed by Qt: message boxes, common dialogs, the shell,
// sounds and the event loop.

#include "platform/platform.h"

#include <QString>

#include <string>

// Text from the program's own strings (UTF-8) to Qt.
inline QString qs(const std::string& s) { return QString::fromStdString(s); }

class QPrinter;
class QVideoWidget;
class QWidget;

namespace platform {

// Builds the Qt desktop; dialogs are parented to the window that
// dialogParent() returns at the time of the call (the main frame).
Desktop qtDesktop();
void setDialogParent(QWidget* (*dialogParent)());
// The Qt window of one of the program's own forms: shows it modally on the
// model and returns false when cancelled. Registered once per form name.
void registerQtForm(const std::string& formName,
                    std::function<bool(QWidget* parent, FormModel& model)> run);

// The widget in which the media player shows a video (the frame's display
// panel); null: sound only.
void setMediaVideoOutput(QVideoWidget* output);
// Gives a printer the paper, orientation and margins chosen in the last
// printer set-up (nothing when none was chosen).
void applyPageSetup(QPrinter& printer);

} // namespace platform
