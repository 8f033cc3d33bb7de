// The status bar: hints, the active window's caption, the current file, the
// window count and the memory text during the automation.
#include "app/status_bar.h"
#include "app/frame_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QStatusTipEvent>

TEST_F(FrameTest, StatusPanelsFollowHintsFilesAndWindows) {
    Workspace& ws = ProgramWorkspace();
    TStatusPanels* panels = frame->statusPanels();
    ASSERT_NE(panels, nullptr);
    frame->UpdateStatusBar();
    // Only the frame and the controller: nothing counted.
    EXPECT_EQ(panels->panel2->text(), "0 fs");
    auto* child = new QWidget;
    child->setWindowTitle("Results");
    QMdiSubWindow* sub = frame->mdiArea()->addSubWindow(child);
    sub->show();
    frame->mdiArea()->setActiveSubWindow(sub);
    frame->UpdateStatusBar();
    EXPECT_EQ(panels->panel2->text(), "1 fs");

    QStatusTipEvent hint("Open file");
    QApplication::sendEvent(frame.get(), &hint);
    EXPECT_EQ(panels->panel0->text(), "Open file");
    // No hint, or a text window's "." hint: the caption of the active window.
    QStatusTipEvent dot(".");
    QApplication::sendEvent(frame.get(), &dot);
    EXPECT_EQ(panels->panel0->text(), "> Results");

    ws.CurrentFileName = "/data/a.txt";
    frame->UpdateStatusBar();
    EXPECT_EQ(panels->panel1->text(), " /data/a.txt  ");
    frame->ShowStatusText("Press ESC to interrupt ...");
    EXPECT_EQ(panels->panel0->text(), "Press ESC to interrupt ...");
    frame->ShowStatusText("");
    EXPECT_EQ(panels->panel0->text(), "Press ESC to interrupt ...");

    desk.memory = 1234567;
    ws.AutomationRunning = true;
    frame->UpdateStatusBar();
    EXPECT_EQ(panels->panel0->text().toStdString(), StatusMemoryText());
    EXPECT_NE(panels->panel0->text().indexOf("1234567"), -1);
    ws.AutomationRunning = false;
    ws.CurrentFileName.clear();
}

TEST_F(FrameTest, StatusPanelWidthsFollowTheBar) {
    frame->show();
    frame->resize(750, 500);
    QCoreApplication::processEvents();
    TStatusPanels* panels = frame->statusPanels();
    panels->setWidths();
    const int width = frame->statusBar()->width();
    const int w1 = static_cast<int>(width / 750.0 * 250);
    EXPECT_EQ(panels->panel1->width(), w1);
    EXPECT_EQ(panels->panel2->width(), 50);
    EXPECT_EQ(panels->panel0->width(), width - w1 - 50);
}

#include <QEnterEvent>
#include <QToolBar>
#include <QToolButton>

// Moving the mouse onto a part of the frame shows that part's hint in
// panel 0: the document area, the tool bar's free space, the status bar and
// a tool button.
TEST_F(FrameTest, HoveringThePartsOfTheFrameShowsTheirHints) {
    auto* child = new QWidget;
    child->setWindowTitle("Plots");
    QMdiSubWindow* sub = frame->mdiArea()->addSubWindow(child);
    sub->show();
    frame->mdiArea()->setActiveSubWindow(sub);
    struct Case {
        QWidget* widget;
        const char* hint;
    };
    const std::vector<Case> cases = {
        {frame->mdiArea()->viewport(), "Right click for popup menu"},
        // A document window without a hint of its own: the caption.
        {sub, "> Plots"},
        {frame->findChild<QToolBar*>("ToolBar1"), "Left click for a fuction / Right Click for an alternative one"},
        {frame->statusBar(), "StatusBar"},
        {frame->findChild<QToolButton*>("tbOpen"), "Open file"},
    };
    TStatusPanels* panels = frame->statusPanels();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        ASSERT_NE(c.widget, nullptr);
        frame->ShowStatusText("before");
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(c.widget, &enter);
        EXPECT_EQ(panels->panel0->text().toStdString(), c.hint);
    }
}

#include <QMimeData>
#include <QUrl>

// Files dropped from the file manager: data files (".txt", ".prn" in any
// case) that exist open in the dropped order; other names are left; with
// "close on drag" the files open before are closed first, but only when
// more than one file comes.
TEST_F(FrameTest, DroppedDataFilesOpenInOrderAndOthersAreLeft) {
    Workspace& ws = ProgramWorkspace();
    std::string annual;
    for (int year = 1961; year <= 1990; ++year) annual += std::to_string(year) + " " + std::to_string(year % 7) + ".5\n";
    for (const char* name : {"old.txt", "a.txt", "b.PRN", "c.doc", "d.Txt"})
        testing_support::WriteFile(path(name), annual);
    auto drop = [this](const std::vector<const char*>& names) {
        QMimeData data;
        QList<QUrl> urls;
        for (const char* n : names) urls << QUrl::fromLocalFile(QString::fromStdString(path(n)));
        data.setUrls(urls);
        frame->DropFiles(&data);
    };
    auto listed = [this] {
        std::vector<std::string> names;
        for (int i = 0; i < controller->ComboBoxFCa->count(); ++i)
            names.push_back(FileNameOnly(controller->ComboBoxFCa->itemText(i).toStdString()));
        std::sort(names.begin(), names.end());
        return names;
    };
    struct Case {
        const char* label;
        bool closeOnDrag;
        std::vector<const char*> before;
        std::vector<const char*> dropped;
        std::vector<std::string> open; // sorted
        const char* current;
    };
    const std::vector<Case> cases = {
        {"three, closing first", true, {"old.txt"}, {"a.txt", "b.PRN", "c.doc"}, {"a.txt", "b.PRN"}, "b.PRN"},
        {"one, closing first", true, {"old.txt", "a.txt"}, {"d.Txt"}, {"a.txt", "d.Txt", "old.txt"}, "d.Txt"},
        {"three, keeping", false, {"old.txt"}, {"a.txt", "b.PRN", "c.doc"}, {"a.txt", "b.PRN", "old.txt"}, "b.PRN"},
        {"missing file", true, {"old.txt"}, {"none.TXT"}, {"old.txt"}, "old.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        frame->CloseAll2Click();
        for (const char* n : c.before) {
            std::string name = path(n);
            ASSERT_TRUE(frame->OpenDataFile(name));
        }
        Close_files_Drag = c.closeOnDrag;
        drop(c.dropped);
        EXPECT_EQ(listed(), c.open);
        EXPECT_EQ(FileNameOnly(ws.CurrentFileName), c.current);
        Close_files_Drag = true;
    }
    EXPECT_TRUE(desk.dialogs().empty());
}

#include "ui/busy_jobs.h"

#include <QTimer>

// The idle refresh puts the hint or the active window's caption back in
// panel 0; while a long job lets events run, the frame is not idle and the
// job's "Press ESC to interrupt ..." stays in view.
TEST_F(FrameTest, StatusTextOfALongJobOutlastsTheIdleRefresh) {
    auto* idle = frame->findChild<QTimer*>("IdleTimer");
    ASSERT_NE(idle, nullptr);
    idle->setInterval(1);
    // Events run until the idle refresh has had its turn a few times, however
    // slowly the machine gives this process its time.
    int idleTurns = 0;
    QObject counting;  // the count ends with this test
    QObject::connect(idle, &QTimer::timeout, &counting, [&idleTurns] { ++idleTurns; });
    auto letEventsRun = [&idleTurns] {
        for (const int until = idleTurns + 3; idleTurns < until;)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    auto* window = new QWidget;
    window->setWindowTitle("Overview");
    frame->mdiArea()->addSubWindow(window)->show();
    TStatusPanels* panels = frame->statusPanels();
    for (bool busy : {true, false}) {
        SCOPED_TRACE(busy ? "busy" : "idle");
        std::unique_ptr<BusyJob> job;
        if (busy) job = std::make_unique<BusyJob>(window);
        frame->ShowStatusText("Press ESC to interrupt ...");
        letEventsRun();
        EXPECT_EQ(panels->panel0->text() == "Press ESC to interrupt ...", busy);
    }
}
