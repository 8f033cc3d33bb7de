#include "app/frame_form.h"
#include "core/paths.h"

#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/window_room.h"
#include "ui/busy_jobs.h"
#include "ui/commands.h"
#include "ui/data_table.h"
#include "app/command_registry.h"
#include "app/error_list.h"
#include "app/file_commands.h"
#include "app/menus.h"
#include "app/program.h"
#include "app/series_controller.h"
#include "app/status_bar.h"
#include "app/batch_mode.h"
#include "app/open_data_graphs.h"
#include "app/settings_dialog.h"
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
#include <QPointer>
#include <QCheckBox>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include <filesystem>

TFrameForm1* FrameForm1 = nullptr;

namespace {
} // namespace

TFrameForm1::TFrameForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName("FrameForm1");
    FrameForm1 = this;
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName("MdiArea");
    setCentralWidget(mdi_);
    InstallFrameLink();
    RegisterAllCommands();
    BuildFrameMenus(this);
    fileMenu_ = findChild<QMenu*>("File1");
    status_ = new TStatusPanels(this, statusBar());
    buildMediaPlayer();
    InstallSeparatorPreview();
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (sub) StripFrameShortcuts(sub);
        MergeChildMenus(this, sub ? sub->widget() : nullptr);
        UpdateStatusBar();
    });
    NaVzniku();
}

TFrameForm1::~TFrameForm1() {
    NaDestroy();
    RemoveSeparatorPreview();
    // The player outlives the frame: it may not draw into its panel.
    if (video_) platform::setMediaVideoOutput(nullptr);
    // Destroying a shown frame hides its document windows, which activates
    // none of them: nothing of the frame may answer that any more.
    if (mdi_) disconnect(mdi_, nullptr, this, nullptr);
    if (mdi_) mdi_->viewport()->removeEventFilter(this);
    if (FrameForm1 == this) FrameForm1 = nullptr;
}

void TFrameForm1::NaVzniku() {
    // 1. The home directory is where the program was started.
    ws.HomeDir = platform::desktop().currentDir();
    // 3. Workspace start values and the shared result lines.
    ws.CurrentSeries = nullptr;
    ws.SeriesCount = 0;
    for (int i = 0; i <= 20 && i <= MaxSeriesCount; ++i) ws.SeriesList[i] = nullptr;
    ws.ResultLines.clear();
    // 4. The splash has done its work.
    ReleaseSplash();
    // 5. Settings: defaults first, then the file.
    ReadSettings(ws);
    // 6. Caption.
    setWindowTitle(QString::fromStdString("   V e m t a r  (v" + VersionText + ")"));
    // 7. Placement.
    placeWindow();
    // 8. Hints, idle refresh of the status bar, and the Esc key.
    HintUpdateSuppressed = false;
    InstallEscKeyFilter();
    idle_ = new QTimer(this);
    idle_->setObjectName("IdleTimer");
    idle_->setInterval(500);
    connect(idle_, &QTimer::timeout, this, [this] { if (!AnyJobBusy()) UpdateStatusBar(); }); // a job is never idle
    idle_->start();
    // 9. Dropped files, on the frame and on the document area.
    setAcceptDrops(true);
    mdi_->viewport()->setAcceptDrops(true);
    mdi_->viewport()->installEventFilter(this);
    KeepWindowsInRoom(mdi_);
    // 10. Status panels.
    status_->setWidths();
    // 11. The graph font.
    QFont& graphFont_ = GraphFont();
    QFont& documentFont_ = DocumentFont();
    graphFont_ = font();
    documentFont_ = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics metrics(documentFont_);
    if (metrics.horizontalAdvance("iiii") != metrics.horizontalAdvance("WWWW")) {
        // Some platforms name no fixed font: ask the font matching for one.
        documentFont_ = QFont("Monospace", font().pointSize());
        documentFont_.setStyleHint(QFont::TypeWriter);
        documentFont_.setFixedPitch(true);
    }
    graphFont_.setPointSize(FontSize > 0 ? FontSize : 8);
    // 13. Graph window size.
    if (Height <= 0) Height = 230;
    if (Width <= 0) Width = 320;
    // 12. Relation items.
    if (QAction* a = FrameAction("uDif1")) a->setChecked(Use_Series == 2);
    if (QAction* a = FrameAction("uRat1")) a->setChecked(Use_Series == 3);
    // 15. Missing-value protocol.
    ws.AdjustedFileName.clear();
    ws.MissingInTest = 0;
    ws.SavedSeriesWithMissing = nullptr;
    delete ws.MissingPositions;
    ws.MissingPositions = new std::vector<double>();
    ws.MissingPositions->reserve(MissingPositionsSize);
    // 16. Recent files.
    UpdateRecentFilesMenu();
    // 17. The download item needs the loader program.
    if (QAction* a = FrameAction("DownloadfromKemvora1"))
        a->setVisible(FileExists(HomePath(LoaderProgram, ws)));
    UpdateMenus();
    // 18. Installation check; a home folder that cannot be written would
    // lose the settings at exit without a word before.
    if (checkInstallation()) {
        if (const std::string problem = HomeWriteProblem(ws); !problem.empty())
            platform::ShowWarning(problem);
    }
}

void TFrameForm1::placeWindow() {
    if (MaxWinState) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        resize(winW > 100 ? winW : 730, winH > 100 ? winH : 500);
        move(windL, windT);
        keepOnScreen();
    }
}

// A placement saved on a monitor that is gone would put the frame out of
// sight: it then comes onto the primary screen, no larger than that screen.
void TFrameForm1::keepOnScreen() {
    const QRect wanted(QPoint(windL, windT), size());
    // The top strip of the frame (its title) must be on some screen.
    const QRect title(wanted.topLeft(), QSize(std::max(1, std::min(wanted.width(), 100)), 20));
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(title)) return;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return;
    const QRect area = primary->availableGeometry();
    resize(std::min(width(), area.width()), std::min(height(), area.height()));
    move(area.topLeft() + QPoint(std::min(10, area.width() - width()), std::min(10, area.height() - height())));
}

bool TFrameForm1::checkInstallation() {
    const std::string message = " Cannot continue! \r Is the software properly installed? ";
    if (const std::string settings = HomePath(SettingsFileName, ws); !FileExists(settings)) {
        // The warning names the file it looked for; a run nobody watches
        // logs it about that file.
        const NamesOfFile names(ws, settings);
        platform::ShowWarning(message + "\r (the settings file - " + settings + " - is missing)");
        VyskocVen();
        return false;
    }
    if (!FileExists(HomePath(DocumentationFile, ws))) {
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
    if (ws.AutomationMode) {
        canClose = true;
        return;
    }
    const std::string question = "   Do you really want to  EXIT ? ";
    if (ws.ErrorsLogged) {
        auto a = platform::MessageDlg(
            platform::DlgKind::Confirmation,
            question + "\r   Press Cancel to see errors.log file with exceptions ...",
            platform::Buttons::YesNoCancel);
        canClose = a == platform::Answer::Yes;
        if (a == platform::Answer::Cancel) ShowErrorList(HomePath("errors.log", ws));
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
    // A long job still runs inside the event loop: it ends first.
    if (RefuseWhileBusy()) {
        event->ignore();
        return;
    }
    // Modified data are asked about however the program is closed (File >
    // Exit, the title bar, the end of the desktop session); a cancelled save
    // keeps the program running with them. An edit of the data table is
    // data too, asked about with them.
    if (!ws.AutomationMode) {
        ApplyTableEdits();
        if (ws.DataModified && FCForm1 && !FCForm1->VyndejZComboBoxu(ws.CurrentFileName)) {
            event->ignore();
            return;
        }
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

void TFrameForm1::EXit1Click() { close(); }

void TFrameForm1::UpdateMenus() { UpdateMenuState(this); }

void TFrameForm1::StripFrameShortcuts(QMdiSubWindow* sub) {
    // A document window's system menu closes it on Ctrl+F4, the frame's
    // "&Close": Qt fires neither of two actions with one shortcut, so the
    // frame's item keeps it.
    if (!sub->systemMenu()) return;
    for (QAction* a : sub->systemMenu()->actions()) {
        if (a->shortcut().isEmpty()) continue;
        for (QAction* mine : findChildren<QAction*>()) {
            if (mine->shortcut() == a->shortcut() && mine->property("command").isValid()) {
                a->setShortcut(QKeySequence());
                break;
            }
        }
    }
}

void TFrameForm1::CloseAll1Click() {
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (FCForm1 && sub->widget() == FCForm1) continue;
        // A window whose job still runs stays; it closes when the job ends.
        if (WindowIsBusy(sub)) continue;
        sub->close();
    }
}

void TFrameForm1::ShowStatusText(const std::string& text) {
    if (status_) status_->showText(text);
}

void TFrameForm1::UpdateStatusBar() {
    if (status_) status_->update();
}

void TFrameForm1::DockController(bool restoreMinimised) {
    if (!FCForm1 || !ControllerReady || docking_) return;
    auto* sub = qobject_cast<QMdiSubWindow*>(FCForm1->parentWidget());
    if (!sub) return;
    if (sub->isMinimized() && !restoreMinimised) return;
    // Resizing the controller here comes back through its resize handler.
    docking_ = true;
    if (sub->isMinimized()) sub->showNormal();
    const QSize area = mdi_->viewport()->size();
    const QSize own = sub->sizeHint().expandedTo(sub->size());
    sub->resize(own);
    int left = area.width() - own.width() - 25;
    int top = area.height() - own.height() - 50;
    sub->move(std::max(left, 0), std::max(top, 0));
    docking_ = false;
}

bool TFrameForm1::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip) {
        if (status_) status_->setHint(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

void TFrameForm1::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (status_) status_->setWidths();
    if (ControllerReady) DockController();
}

void TFrameForm1::contextMenuEvent(QContextMenuEvent* e) {
    if (popup_) popup_->popup(e->globalPos());
}

bool TFrameForm1::acceptsDrop(const QMimeData* data) const {
    return data && data->hasUrls();
}

void TFrameForm1::DropFiles(const QMimeData* data) {
    std::vector<std::string> names;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) names.push_back(url.toLocalFile().toStdString());
    OpenDroppedFiles(names);
}

void TFrameForm1::dragEnterEvent(QDragEnterEvent* e) {
    if (acceptsDrop(e->mimeData())) e->acceptProposedAction();
}

void TFrameForm1::dropEvent(QDropEvent* e) {
    if (!acceptsDrop(e->mimeData())) return;
    e->acceptProposedAction();
    DropFiles(e->mimeData());
}

bool TFrameForm1::eventFilter(QObject* watched, QEvent* e) {
    if (watched == mdi_->viewport()) {
        if (e->type() == QEvent::DragEnter) {
            auto* d = static_cast<QDragEnterEvent*>(e);
            if (acceptsDrop(d->mimeData())) d->acceptProposedAction();
            return true;
        }
        if (e->type() == QEvent::Drop) {
            auto* d = static_cast<QDropEvent*>(e);
            if (acceptsDrop(d->mimeData())) {
                d->acceptProposedAction();
                DropFiles(d->mimeData());
            }
            return true;
        }
        if (e->type() == QEvent::ContextMenu && popup_) {
            popup_->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// The status line for code that has no frame at hand.
void ShowFrameStatusText(const std::string& text) {
    if (FrameForm1) FrameForm1->ShowStatusText(text);
}

void TFrameForm1::NaDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    ControllerReady = false;
    FontSize = GraphFont().pointSize() > 0 ? GraphFont().pointSize() : FontSize;
    // Placement as the frame stands now.
    MaxWinState = isMaximized();
    if (!MaxWinState) {
        winH = height();
        winW = width();
        windT = y();
        windL = x();
    }
    WriteSettings(ws);
    try {
        WriteLineFile(HomePath("log_vm.txt", ws), RunLogLine());
    } catch (const std::exception&) {
        // The run log is best effort; the settings are already saved.
    }
    ws.ResultLines.clear();
    delete ws.MissingPositions;
    ws.MissingPositions = nullptr;
    setAcceptDrops(false);
    mdi_->viewport()->setAcceptDrops(false);
    if (idle_) idle_->stop();
}

void InstallFrameLink() {
    // The frame answers while it stands: FrameForm1 is null again from the
    // start of its destruction on, while its windows are still being closed.
    AppLink& link = AppLinks();
    link.documentArea = []() -> QMdiArea* { return FrameForm1 ? FrameForm1->mdiArea() : nullptr; };
    link.showStatusText = [](const std::string& text) { if (FrameForm1) FrameForm1->ShowStatusText(text); };
    link.refreshController = [] { if (FCForm1) FCForm1->UpravFCForm(); };
    link.dataChanged = [] {
        if (FCForm1) FCForm1->ShowDataLabels();
        // A data table open meanwhile shows the changed values (after its
        // pending edits went in on top of them).
        RefreshDataTables();
    };
    link.renameOpenFile = [](const std::string& oldName, const std::string& newName) {
        if (FCForm1) FCForm1->ZmenComboBox(oldName, newName);
    };
    link.openDataFile = [](std::string& name) {
        if (FrameForm1) return FrameForm1->OpenDataFile(name);
        return FCForm1 ? FCForm1->VlozDoComboBoxu(name) : false;
    };
    link.askBeforeReplacingData = [] { return !FCForm1 || FCForm1->AskBeforeReplacingData(); };
    link.frameCommand = [](const QString& name) {
        TFrameForm1* f = FrameForm1;
        if (!f) return;
        if (name == "New1") f->New1Click();
        else if (name == "Open1") f->Open1Click();
        else if (name == "Close1") f->Close1Click();
        else if (name == "CloseAll") {
            f->CloseAll1Click();
            f->CloseAll2Click();
        } else if (name == "Save1") f->Save1Click();
        else if (name == "EXit1") f->EXit1Click();
    };
    link.runFrameCommand = [](const QString& name) { return TriggerFrameItem(name); };
    link.childMenusChanged = [](QWidget* child) {
        if (FrameForm1 && FrameForm1->mdiArea()) {
            QMdiSubWindow* sub = FrameForm1->mdiArea()->activeSubWindow();
            if (sub && (sub == child || sub->widget() == child)) MergeChildMenus(FrameForm1, child);
        }
    };
    link.controllerWindow = []() -> QWidget* { return FCForm1; };
    link.seasonalAggregatesChosen = [] {
        return BatchRunning ? BatchSeasonalPass
                            : ProgramWorkspace().UseSeasonalAggregates || (FCForm1 && FCForm1->CheckBox2->isChecked());
    };
    link.chooseSeasonalAggregates = [](bool seasonal) {
        if (FCForm1 && FCForm1->CheckBox2->isChecked() != seasonal) FCForm1->CheckBox2->setChecked(seasonal);
    };
}
