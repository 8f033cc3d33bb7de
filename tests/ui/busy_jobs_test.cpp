// Esc during a long job, Esc inside dialogs, and the commands refused while
// a job lets the event loop run.
#include "ui/busy_jobs.h"
#include "app/frame_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
void pressEsc(QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}
} // namespace

TEST_F(FrameTest, EscAsksAboutTheBusyJobAndYesStopsItAtItsNextStep) {
    auto* window = new QWidget;
    window->setWindowTitle("SNHT test");
    QMdiSubWindow* sub = frame->mdiArea()->addSubWindow(window);
    sub->show();
    BusyJob job(window);
    EXPECT_EQ(WindowTag(window), BusyTag);
    // The user presses Esc while the job lets events run.
    desk.onProcessEvents = [&] { pressEsc(frame.get()); };
    desk.expect("Terminate the process?", platform::Answer::No);
    EXPECT_TRUE(job.step());
    desk.expect("Terminate the process?", platform::Answer::Yes);
    EXPECT_FALSE(job.step());
    EXPECT_EQ(WindowTag(window), InterruptTag);
    ASSERT_EQ(desk.dialogs().size(), 2u);
    EXPECT_EQ(desk.dialogs()[0].text, "Terminate the process? \rSNHT test");
    EXPECT_EQ(desk.dialogs()[0].buttons, platform::Buttons::YesNo);
    desk.onProcessEvents = nullptr;
}

TEST_F(FrameTest, EscWithoutBusyJobAsksNothingAndTheJobEndsUnmarked) {
    auto* window = new QWidget;
    frame->mdiArea()->addSubWindow(window)->show();
    {
        BusyJob job(window, "Automation");
        EXPECT_TRUE(AnyJobBusy());
    }
    EXPECT_FALSE(AnyJobBusy());
    EXPECT_EQ(WindowTag(window), 0);
    pressEsc(frame.get());
    QCoreApplication::processEvents();
    EXPECT_TRUE(desk.dialogs().empty());
}

TEST_F(FrameTest, EscInsideAModalDialogCancelsInsteadOfPressingTheDefaultButton) {
    QDialog dialog(frame.get());
    auto* layout = new QVBoxLayout(&dialog);
    auto* ok = new QPushButton("Overwrite", &dialog);
    ok->setDefault(true);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.setModal(true);
    dialog.show();
    ok->setFocus();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    pressEsc(ok);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(desk.dialogs().empty());
}

TEST_F(FrameTest, WhileAJobRunsItsWindowAndTheFilesStayOpen) {
    Workspace& ws = ProgramWorkspace();
    registerFakesForMissingTools();
    std::vector<double> values(30, 1.0);
    loadState("a.txt", 1, makeSeries(1961, values));
    auto* window = new QWidget;
    window->setWindowTitle("Long job");
    QMdiSubWindow* sub = frame->mdiArea()->addSubWindow(window);
    sub->show();
    {
        BusyJob job(window);
        const int beeps = desk.beeps();
        // Closing the job's window, Close, Close All and the window menu's
        // Close All are refused: the job still reads the data.
        EXPECT_FALSE(sub->close());
        EXPECT_TRUE(RunFrameCommand("Close1"));
        EXPECT_TRUE(RunFrameCommand("CloseAll2"));
        EXPECT_TRUE(RunFrameCommand("CloseAll1"));
        EXPECT_TRUE(RunFrameCommand("Open1")); // no dialog: refused before it
        EXPECT_EQ(controller->fileCount(), 1);
        EXPECT_NE(ws.CurrentSeries, nullptr);
        EXPECT_TRUE(frame->mdiArea()->subWindowList().contains(sub));
        EXPECT_GE(desk.beeps(), beeps + 5);
        // Arranging windows is harmless.
        EXPECT_TRUE(RunFrameCommand("Tile1"));
    }
    // Afterwards the same commands act.
    EXPECT_TRUE(RunFrameCommand("CloseAll2"));
    EXPECT_EQ(controller->fileCount(), 0);
    EXPECT_EQ(ws.CurrentSeries, nullptr);
    EXPECT_TRUE(sub->close());
}

TEST_F(FrameTest, AJobOpensFilesItselfAndKeepsItsWindow) {
    Workspace& ws = ProgramWorkspace();
    auto* window = new QWidget;
    window->setWindowTitle("Automation");
    QMdiSubWindow* sub = frame->mdiArea()->addSubWindow(window);
    sub->show();
    auto* other = new QWidget;
    QPointer<QMdiSubWindow> otherSub = frame->mdiArea()->addSubWindow(other);
    otherSub->setAttribute(Qt::WA_DeleteOnClose);
    otherSub->show();
    testing_support::WriteFile(path("a.txt"), "1961 1\n1962 2\n");
    ws.InteractiveRun = false; // the automation's own run
    BusyJob job(window);
    const int beeps = desk.beeps();
    std::string name = path("a.txt");
    frame->OpenDataFile(name);
    QCoreApplication::processEvents();
    // Its own open closes the other windows but not the job's, silently.
    EXPECT_EQ(controller->fileCount(), 1);
    EXPECT_TRUE(frame->mdiArea()->subWindowList().contains(sub));
    EXPECT_TRUE(otherSub.isNull() || !otherSub->isVisible());
    EXPECT_EQ(desk.beeps(), beeps);
    ws.InteractiveRun = true;
}

TEST_F(FrameTest, EscWithoutAJobLeavesTheFocusedCheckBoxAlone) {
    // The controller's "Open All Series" box has the focus: Esc must not
    // tick it (a Space would, and the file would be read again).
    controller->CheckBox1->setEnabled(true);
    controller->CheckBox1->setFocus();
    const bool before = controller->CheckBox1->isChecked();
    pressEsc(controller->CheckBox1);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(controller->CheckBox1, &release);
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->CheckBox1->isChecked(), before);
    EXPECT_TRUE(desk.dialogs().empty());
}
