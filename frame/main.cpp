#include "frame/frame_form.h"
#include "frame/program.h"
#include "platform/qt_desktop.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::install(platform::qtDesktop());
    platform::setDialogParent([]() -> QWidget* { return FrameForm1; });
    ShowSplash();
    const std::string last = argc > 0 ? argv[argc - 1] : std::string();
    return ProgramMain(app, last);
}
