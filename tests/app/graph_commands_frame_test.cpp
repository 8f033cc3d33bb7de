/*
 * Tests of graph windows inside the frame: a bitmap opened through File > Open becomes a picture
 * graph whose Graph menu is merged into the frame's bar, a missing picture file is reported, the
 * frame's Close closes the active graph, arrow keys step through series tabs, and an empty series
 * gives a message. Each test drives the frame through its actions or commands and then inspects
 * the children of the MDI area. Windows are deleted later, so posted DeferredDelete events are
 * flushed before a test checks that a window is gone.
 */
#include "app/frame_fixture.h"

#include "ui/graph_commands.h"
#include "ui/graph_form.h"
#include "app/open_data_graphs.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTabBar>
#include <QPointer>

namespace {

// Collects the texts of the visible top-level menu bar actions in bar order, so a test can compare
// menu positions and see that hidden menus are left out.
QStringList BarTitles(TFrameForm1& frame) {
    QStringList titles;
    for (QAction* a : frame.menuBar()->actions())
        if (a->isVisible()) titles << a->text();
    return titles;
}

} // namespace

class GraphCommandsFrameTest : public FrameTest {};

TEST_F(GraphCommandsFrameTest, OpeningABitmapShowsItInAGraphWindowWithTheGraphMenu) {
    QImage pic(64, 48, QImage::Format_RGB32);
    pic.fill(qRgb(200, 10, 10));
    // A uniformly coloured 64 by 48 BMP in the home directory, so that File > Open finds an
    // existing bitmap and any pixel can be checked against one colour.
    ASSERT_TRUE(pic.save(QString::fromStdString(path("red.bmp")), "BMP"));
    frame->show();
    desk.expectOpenFiles({path("red.bmp")});
    act("Open1")->trigger();
    QApplication::processEvents();
    auto graphs = frame->mdiArea()->findChildren<TGrafForm1*>();
    ASSERT_EQ(graphs.size(), 1);
    TGrafForm1* g = graphs.front();
    EXPECT_EQ(g->Tag, TGrafForm1::PictureTag);
    EXPECT_EQ(g->picture().pixel(3, 3), qRgb(200, 10, 10));
    // The opposite corner shows that the whole 64 by 48 picture was kept and not cropped.
    EXPECT_EQ(g->picture().pixel(63, 47), qRgb(200, 10, 10));
    // Saved at its own size, whatever the window's.
    desk.expectSaveFile(path("again"));
    g->SaveAs1Click();
    QImage saved(QString::fromStdString(path("again.bmp")));
    EXPECT_EQ(saved.size(), QSize(64, 48));
    // No data file was opened.
    EXPECT_TRUE(ProgramWorkspace().CurrentFileName.empty());

    // While the graph is active its Graph menu stands in the frame's bar,
    // after Tools and before Statistics; the hidden File menu does not.
    frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(g->parentWidget()));
    // Passing the graph merges its menus into the frame's bar; passing nullptr below takes them
    // out again.
    MergeChildMenus(frame.get(), g);
    const QStringList titles = BarTitles(*frame);
    const auto graphAt = titles.indexOf("&Graph");
    ASSERT_GE(graphAt, 0) << titles.join(",").toStdString();
    EXPECT_LT(titles.indexOf("&Tools"), graphAt);
    // A single &File shows that the graph's own File menu stays hidden after the merge.
    EXPECT_EQ(titles.count("&File"), 1);
    MergeChildMenus(frame.get(), nullptr);
    EXPECT_EQ(BarTitles(*frame).indexOf("&Graph"), -1);
}

TEST_F(GraphCommandsFrameTest, MissingPictureFileIsSaid) {
    // gone.bmp is never written, so opening it leads to the message queued on the next line.
    desk.expectOpenFiles({path("gone.bmp")});
    desk.expect(" File does not exist ", platform::Answer::OK);
    act("Open1")->trigger();
    auto graphs = frame->mdiArea()->findChildren<TGrafForm1*>();
    // A graph window still opens for the missing picture, but its options stay disabled.
    ASSERT_EQ(graphs.size(), 1);
    EXPECT_FALSE(graphs.front()->OptionsEnabled);
}

TEST_F(GraphCommandsFrameTest, CloseFromTheFrameMenuClosesTheActiveGraphToo) {
    frame->show();
    TGrafForm1* g = CreateGraphWindow();
    QPointer<TGrafForm1> guard(g);
    auto* sub = qobject_cast<QMdiSubWindow*>(g->parentWidget());
    ASSERT_NE(sub, nullptr);
    frame->mdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
    // Registering every unregistered command makes Close1's enabled state depend only on the
    // enabling rules; it is then forced on so the trigger runs.
    registerFakesForMissingTools();
    QAction* close = act("Close1");
    ASSERT_NE(close, nullptr);
    close->setEnabled(true);
    close->trigger();
    QApplication::processEvents();
    // The window is removed with a deferred delete, so the guard only turns null after these
    // events are flushed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(GraphCommandsFrameTest, ArrowKeysWalkTheSeriesTabsRoundBothEnds) {
    frame->show();
    // The current series is null and three listed series take its place; all three start in 1961
    // and differ only in their values.
    loadState("three.txt", 1, nullptr, 3,
              {makeSeries(1961, {1, 2, 3}), makeSeries(1961, {10, 20, 30}), makeSeries(1961, {7, 8, 9})});
    Workspace& ws = ProgramWorkspace();
    ws.SeriesMode = 1;
    ws.UseSeasonalAggregates = false;
    // SelectedSeriesNo counts from 1, so series 2 is tab index 1 below.
    ws.SelectedSeriesNo = 2;
    ASSERT_TRUE(RunCommand("Graf1"));
    QApplication::processEvents();
    auto graphs = frame->mdiArea()->findChildren<TGrafForm1*>();
    ASSERT_EQ(graphs.size(), 1);
    TGrafForm1* g = graphs.front();
    QTabBar* tabs = GraphTabSet(*g);
    ASSERT_TRUE(tabs);
    ASSERT_TRUE(tabs->isVisible());
    auto key = [g](int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(g, &press);
    };
    EXPECT_EQ(tabs->currentIndex(), 1);
    key(Qt::Key_Right);
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(ProgramWorkspace().SelectedSeriesNo, 3);
    key(Qt::Key_Right);
    // Right from the last tab, index 2, wraps to index 0, and Left from 0 wraps back to 2.
    EXPECT_EQ(tabs->currentIndex(), 0);
    key(Qt::Key_Left);
    EXPECT_EQ(tabs->currentIndex(), 2);
    ASSERT_EQ(g->CurveCount(), 1);
    // The graph now draws only series 3, whose first value is 7.
    EXPECT_DOUBLE_EQ(g->Curve(1).List.get()->Next->Y, 7);
    // With Ctrl the picture moves instead.
    key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 2);
    // Ctrl with Left shifts the axes by -10 and leaves the selected tab unchanged.
    EXPECT_EQ(g->Axes.ShiftX, -10);
    g->CloseGraph();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A graph without values says so with no empty window standing behind the
// message, and the window is gone afterwards.
TEST_F(GraphCommandsFrameTest, NoValuesMessageLeavesNoEmptyWindowBehind) {
    frame->resize(900, 600);
    frame->show();
    TGrafForm1* g = CreateGraphWindow(nullptr);
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(g->parentWidget());
    ASSERT_FALSE(sub.isNull());
    ASSERT_TRUE(sub->isVisible());
    bool windowShownAtMessage = true;
    // A copy of the current desktop whose message dialog records whether the graph's sub-window
    // was still visible when the message appeared, then forwards to the original answer.
    platform::Desktop watching = platform::desktop();
    auto answer = watching.messageDlg;
    watching.messageDlg = [&](platform::DlgKind kind, const std::string& text, platform::Buttons b) {
        windowShownAtMessage = sub && sub->isVisible();
        return answer(kind, text, b);
    };
    platform::install(watching);
    desk.expect(" No values available ", platform::Answer::OK);
    SeriesOwner empty;
    SeriesCursor c;
    Vytvor(0, ValuePair{1961, 0.1}, c);
    // The owner takes the series that Vytvor built from a single pair, and NastavPlochu rejects
    // it.
    empty.reset(c.Current);
    EXPECT_FALSE(g->NastavPlochu(100, empty.get()));
    // Reinstalls the scripted desk in place of the watching copy, so later dialogs go back to it.
    desk.installAsDesktop();
    EXPECT_FALSE(windowShownAtMessage);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The guarded sub-window is null once deferred deletes are flushed, so the window was
    // destroyed and not just hidden.
    EXPECT_TRUE(sub.isNull());
}
