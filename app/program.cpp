#include "app/program.h"

#include "core/errors.h"
#include "core/settings.h"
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

void ShowSettingsProblems() {
    const std::vector<std::string> problems = SettingsProblems();
    if (problems.empty()) return;
    Workspace& ws = ProgramWorkspace();
    const std::string file = SettingsFilePath(ws);
    constexpr size_t MaxShown = 12;
    std::string text = " The settings file " + file + " holds values the program can not take as written:";
    for (size_t i = 0; i < problems.size() && i < MaxShown; ++i) text += "\r " + problems[i];
    if (problems.size() > MaxShown) text += "\r and " + std::to_string(problems.size() - MaxShown) + " more";
    ReportErrorAbout(file, true, "UdatIni.ReadSettings", text + " ", ws);
    // The warning stays readable; errors.log names the ones it only counts.
    for (size_t i = MaxShown; i < problems.size(); ++i)
        ReportErrorAbout(file, false, "UdatIni.ReadSettings", " " + problems[i] + " ", ws);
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
    // What could not be read in the settings is said to the user; a batch
    // logs it instead (nobody reads a dialog there).
    if (!QuitRequested && !unattended) ShowSettingsProblems();
    if (!QuitRequested) {
        Go_batch(lastArgument);
        if (const auto batch = BatchExitCode()) code = *batch;
        else if (unattended && !QuitRequested) ShowSettingsProblems();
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
