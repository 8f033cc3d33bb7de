#include "frame/frame_form.h"

#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "frame/error_list.h"
#include "frame/program.h"
#include "frame/series_controller.h"
#include "platform/platform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMenuBar>

#include <filesystem>

TFrameForm1* FrameForm1 = nullptr;

namespace {
bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}
} // namespace

TFrameForm1::TFrameForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName("FrameForm1");
    FrameForm1 = this;
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName("MdiArea");
    setCentralWidget(mdi_);
    buildMinimalMenus();
    NaVzniku();
}

TFrameForm1::~TFrameForm1() {
    NaDestroy();
    if (FrameForm1 == this) FrameForm1 = nullptr;
}

void TFrameForm1::buildMinimalMenus() {
    fileMenu_ = menuBar()->addMenu("&File");
    fileMenu_->setObjectName("File1");
    QAction* exitAction = fileMenu_->addAction("E&xit");
    exitAction->setObjectName("EXit1");
    exitAction->setStatusTip(" Quit Vemtar");
    connect(exitAction, &QAction::triggered, this, [this] { EXit1Click(); });
}

void TFrameForm1::NaVzniku() {
    // 1. The home directory is where the program was started.
    HomeDir = platform::desktop().currentDir();
    // 3. Workspace start values and the shared result lines.
    CurrentSeries = nullptr;
    SeriesCount = 0;
    for (int i = 0; i <= 20 && i <= MaxSeriesCount; ++i) SeriesList[i] = nullptr;
    ResultLines.clear();
    // 4. The splash has done its work.
    ReleaseSplash();
    // 5. Settings: defaults first, then the file.
    ReadSettings();
    // 6. Caption.
    setWindowTitle(QString::fromStdString("   V e m t a r  (v" + VersionText + ")"));
    // 7. Placement.
    placeWindow();
    HintUpdateSuppressed = false;
    // 9. Dropped files.
    setAcceptDrops(true);
    // 11. The graph font.
    graphFont_ = font();
    graphFont_.setPointSize(FontSize > 0 ? FontSize : 8);
    // 13. Graph window size.
    if (Height <= 0) Height = 230;
    if (Width <= 0) Width = 320;
    // 15. Missing-value protocol.
    AdjustedFileName.clear();
    MissingInTest = 0;
    SavedSeriesWithMissing = nullptr;
    delete MissingPositions;
    MissingPositions = new std::vector<double>();
    MissingPositions->reserve(MissingPositionsSize);
    // 18. Installation check.
    checkInstallation();
}

void TFrameForm1::placeWindow() {
    if (MaxWinState) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        resize(winW > 100 ? winW : 730, winH > 100 ? winH : 500);
        move(windL, windT);
    }
}

bool TFrameForm1::checkInstallation() {
    const std::string message = " Cannot continue! \r Is the software properly installed? ";
    if (!fileExists(HomePath(SettingsFileName))) {
        platform::ShowWarning(message);
        VyskocVen();
        return false;
    }
    if (!fileExists(HomePath(DocumentationFile))) {
        platform::ShowWarning(message + "\r (the file with documentation - " + DocumentationFile +
                              " - is missing)");
        VyskocVen();
        return false;
    }
    return true;
}

void TFrameForm1::VyskocVen() {
    QuitRequested = true;
    QCoreApplication::quit();
}

void TFrameForm1::FormCloseQuery(bool& canClose) {
    if (AutomationMode) {
        canClose = true;
        return;
    }
    const std::string question = "   Do you really want to  EXIT ? ";
    if (ErrorsLogged) {
        auto a = platform::MessageDlg(
            platform::DlgKind::Confirmation,
            question + "\r   Press Cancel to see errors.log file with exceptions ...",
            platform::Buttons::YesNoCancel);
        canClose = a == platform::Answer::Yes;
        if (a == platform::Answer::Cancel) ShowErrorList(HomePath("errors.log"));
    } else {
        auto a = platform::MessageDlg(platform::DlgKind::Confirmation, question,
                                      platform::Buttons::YesNo);
        canClose = a == platform::Answer::Yes;
    }
}

void TFrameForm1::closeEvent(QCloseEvent* event) {
    if (destroyed_) {
        event->accept();
        return;
    }
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose) {
        event->accept();
        QCoreApplication::quit();
    } else {
        event->ignore();
    }
}

void TFrameForm1::EXit1Click() {
    if (DataModified && FCForm1) FCForm1->VyndejZComboBoxu(CurrentFileName);
    close();
}

void TFrameForm1::NaDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    ControllerReady = false;
    FontSize = graphFont_.pointSize() > 0 ? graphFont_.pointSize() : FontSize;
    // Placement as the frame stands now.
    MaxWinState = isMaximized();
    if (!MaxWinState) {
        winH = height();
        winW = width();
        windT = y();
        windL = x();
    }
    WriteSettings();
    try {
        WriteLineFile(HomePath("log_vm.txt"), RunLogLine());
    } catch (const std::exception&) {
        // The run log is best effort; the settings are already saved.
    }
    ResultLines.clear();
    delete MissingPositions;
    MissingPositions = nullptr;
    setAcceptDrops(false);
}
