#include "app/frame_form.h"
#include "app/program.h"
#include "platform/qt_desktop.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::install(platform::qtDesktop());
    platform::setDialogParent([]() -> QWidget* { return FrameForm1; });
    ShowSplash();
    // Only a real argument names a batch list (argv[0] is the program).
    const std::string last = argc > 1 ? argv[argc - 1] : std::string();
    return ProgramMain(app, last);
}
