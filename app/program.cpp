#include "app/program.h"

#include "core/errors.h"
#include "core/workspace.h"
#include "app/batch_mode.h"
#include "app/frame_form.h"
#include "app/series_controller.h"
#include "platform/platform.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <csignal>
#include <memory>

bool QuitRequested = false;

namespace {
QWidget* splash = nullptr;
}

void ShowSplash() {
    if (splash) return;
    splash = new QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash->setObjectName("InfoForm1");
    auto* layout = new QVBoxLayout(splash);
    auto* label = new QLabel("Loading,  please wait  ...", splash);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    layout->addWidget(label);
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();
}

void ReleaseSplash() {
    delete splash;
    splash = nullptr;
}

std::string RunLogLine() {
    Workspace& ws = ProgramWorkspace();
    auto now = platform::Now();
    std::string line = ShortDate(now) + " " + LongTime(now);
    if (ws.Interrupted) line += " INTERRUPTED";
    return line;
}

int ProgramMain(QApplication& app, const std::string& lastArgument, bool runEventLoop) {
    QuitRequested = false;
    app.setApplicationName("Vemtar");
    // A file that outgrows the size limit of the process fails its write
    // (and is reported) instead of ending the program on the spot.
    std::signal(SIGXFSZ, SIG_IGN);
    // A list on the command line may start a batch: from the start nothing
    // may wait for a person (the installation check included).
    const bool unattended = InstallBatchDesktop(lastArgument);
    auto frame = std::make_unique<TFrameForm1>();
    CreateSeriesController();
    int code = 0;
    // A batch that cannot start because the installation is broken fails.
    if (QuitRequested && unattended) code = 1;
    if (!QuitRequested) {
        Go_batch(lastArgument);
        if (const auto batch = BatchExitCode()) code = *batch;
    }
    if (!QuitRequested) {
        frame->show();
        if (runEventLoop) code = app.exec();
    }
    frame.reset();
    RemoveBatchDesktop();
    FinishWorkspace();
    return code;
}
