/*
 * Tests of the graph commands for loaded data. Each test sets up a workspace, runs a command by
 * name or through the menu bar, and checks the graph window that appears in the frame's MDI area:
 * its title, legend names, curves with their colour, style and kind, and node coordinates. It also
 * covers tab strips for multi-series files, saved pictures and the plot of all open files. The
 * fixture counts visible graph subwindows before and after a command, so each run yields exactly
 * the window it opened. Several tests change global settings such as ShowOutliers or Height and
 * rely on later tests not depending on them.
 */
#include "core/settings.h"
#include "ui/busy_jobs.h"
#include "ui/graph_form.h"
#include "app/open_data_graphs.h"
#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QTabBar>

#include <cmath>
#include <charconv>
#include <map>
#include <vector>

namespace {

using platform::Answer;

// Fixture over FrameTest that finds, counts and closes TGrafForm1 windows among the MDI subwindows
// of the frame.
class OpenDataGraphsTest : public FrameTest {
protected:
    void TearDown() override {
        // Graphs are closed while the frame and its MDI area still exist, before the base teardown
        // takes them down.
        closeGraphs();
        FrameTest::TearDown();
    }
    // Closes every graph subwindow, then dispatches pending DeferredDelete events so windows
    // removed with deleteLater are really gone before the next count; without this they could
    // still be listed.
    void closeGraphs() {
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (qobject_cast<TGrafForm1*>(sub->widget())) {
                static_cast<TGrafForm1*>(sub->widget())->CloseGraph();
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Only subwindows that are not hidden count, so a graph that closes by hiding its subwindow
    // drops out of the list.
    std::vector<TGrafForm1*> graphs() {
        std::vector<TGrafForm1*> out;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* g = qobject_cast<TGrafForm1*>(sub->widget()); g && !sub->isHidden()) out.push_back(g);
        return out;
    }
    // Expects the command to add exactly one visible graph and returns the last one in the
    // subwindow list, which in creation order is the newest; nullptr only when no graph is visible
    // at all.
    TGrafForm1* run(const char* command) {
        const size_t before = graphs().size();
        EXPECT_TRUE(RunCommand(command)) << command;
        auto now = graphs();
        EXPECT_EQ(now.size(), before + 1) << command;
        return now.empty() ? nullptr : now.back();
    }
    // Skips the head node of the list, whose own fields are not data points; a null series gives
    // an empty vector.
    static std::vector<ValuePair> nodes(Series s) {
        std::vector<ValuePair> v;
        for (SeriesNode* n = s ? s->Next : nullptr; n; n = n->Next) v.push_back({n->X, n->Y});
        return v;
    }
    static std::vector<double> ys(Series s) {
        std::vector<double> v;
        for (const ValuePair& p : nodes(s)) v.push_back(p.Y);
        return v;
    }
    // Loads pair.txt with X 1, 2, 3, 4 and Y 2, 2, 5, 5 from 1961, then sets the series mode the
    // tests choose between (2 for differences, 3 for ratios).
    void loadPair(uint8_t mode) {
        Workspace& ws = ProgramWorkspace();
        loadState("pair.txt", 2, makeSeries(1961, {1, 2, 3, 4}, {2, 2, 5, 5}));
        ws.SeriesMode = mode;
    }
};

TEST_F(OpenDataGraphsTest, EveryGraphItemIsRegistered) {
    for (const char* name : {"Graf1", "GraphDif1", "GraphScatterplot1", "GraphPlotAllSeries1",
                             "CraddockTest1", "DoubleMassCurve1"})
        EXPECT_TRUE(HasCommand(name)) << name;
    // With a pair loaded the menu items and the controller's Plot button work.
    loadPair(2);
    // The controller's enabled states are recomputed only here, so the pair must be loaded first.
    controller->UpravFCForm();
    for (const char* name : {"Graf1", "GraphDif1", "GraphScatterplot1"}) EXPECT_TRUE(enabled(name)) << name;
    EXPECT_TRUE(controller->SpeedButton4->isEnabled());
    EXPECT_TRUE(controller->SpeedButton3->isEnabled());
}

// With no current file, every command must return quietly: no graph window and no message dialog.
TEST_F(OpenDataGraphsTest, NothingLoadedMakesNoWindow) {
    Workspace& ws = ProgramWorkspace();
    ws.CurrentFileName.clear();
    for (const char* name : {"Graf1", "GraphDif1", "GraphPlotAllSeries1", "DoubleMassCurve1"})
        RunCommand(name);
    EXPECT_TRUE(graphs().empty());
    EXPECT_TRUE(desk.dialogs().empty());
}

TEST_F(OpenDataGraphsTest, PlotSeriesOfASingleFile) {
    Workspace& ws = ProgramWorkspace();
    loadState("stat.txt", 1, makeSeries(1961, {5, 7, 6}));
    ws.SeriesMode = 1;
    // One column gives one curve; its nodes keep the years 1961 to 1963 as X.
    TGrafForm1* g = run("Graf1");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->windowTitle().toStdString(), " Graph:  stat.txt");
    EXPECT_EQ(g->LegendNames[1], "1");
    EXPECT_EQ(g->LegendNames[2], "2");
    EXPECT_EQ(g->GraphKind, 100);
    EXPECT_EQ(g->CopyKind, 1);
    EXPECT_EQ(g->SourceFile, ws.CurrentFileName);
    ASSERT_EQ(g->CurveCount(), 1);
    EXPECT_EQ(g->Curve(1).Colour, 1);
    EXPECT_EQ(g->Curve(1).Style, 0);
    auto n = nodes(g->Curve(1).List.get());
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[0].X, 1961); EXPECT_EQ(n[0].Y, 5);
    EXPECT_EQ(n[2].X, 1963); EXPECT_EQ(n[2].Y, 6);
    EXPECT_EQ(GrafForm1, g);
    EXPECT_EQ(GraphTabSet(*g), nullptr);
}

TEST_F(OpenDataGraphsTest, PairsPlotBothSeriesTheirDifferencesAndRatios) {
    Workspace& ws = ProgramWorkspace();
    loadPair(2);
    // Curve 2 is the second column, drawn with colour 5 and style 102.
    TGrafForm1* g = run("Graf1");
    ASSERT_TRUE(g);
    ASSERT_EQ(g->CurveCount(), 2);
    EXPECT_EQ(ys(g->Curve(1).List.get()), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(ys(g->Curve(2).List.get()), (std::vector<double>{2, 2, 5, 5}));
    EXPECT_EQ(g->Curve(2).Colour, 5);
    EXPECT_EQ(g->Curve(2).Style, 102);

    g = run("GraphDif1");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->windowTitle().toStdString(), " Plot of Differences:  pair.txt");
    EXPECT_EQ(g->LegendNames[1], "Differences");
    ASSERT_EQ(g->CurveCount(), 1);
    // Second column minus first: 2-1, 2-2, 5-3, 5-4 gives 1, 0, 2, 1.
    EXPECT_EQ(ys(g->Curve(1).List.get()), (std::vector<double>{1, 0, 2, 1}));

    // Mode 3 turns the same command into the ratio plot, with its own title and CopyKind 11.
    ws.SeriesMode = 3;
    g = run("GraphDif1");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->windowTitle().toStdString(), " Plot of Ratios:  pair.txt");
    EXPECT_EQ(g->CopyKind, 11);
}

TEST_F(OpenDataGraphsTest, CraddockTestDrawsDifferencesAndCumulativeDeviations) {
    loadPair(2);
    TGrafForm1* g = run("CraddockTest1");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->windowTitle().toStdString(), " Plot of Differences + Craddock:  pair.txt");
    EXPECT_EQ(g->LegendNames[2], "Craddock");
    EXPECT_EQ(g->CopyKind, 20);
    ASSERT_EQ(g->CurveCount(), 2);
    EXPECT_EQ(ys(g->Curve(1).List.get()), (std::vector<double>{1, 0, 2, 1}));
    EXPECT_EQ(g->Curve(2).Colour, 5);
    EXPECT_EQ(g->Curve(2).Style, 105);
    // S += (273.2 + x) q - (273.2 + y), q = (273.2 + mean y)/(273.2 + mean x); plotted -S.
    const double expected[] = {0.005440696409152679, -0.9927457381211298, 0.005440696409152679, 0.0};
    auto d = ys(g->Curve(2).List.get());
    ASSERT_EQ(d.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(d[i], expected[i], 1e-9) << i;
}

TEST_F(OpenDataGraphsTest, ScatterplotShowsThePairsAndTheDiagonal) {
    loadPair(2);
    // The title has nothing between "of" and the colon for this plot.
    TGrafForm1* g = run("GraphScatterplot1");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->windowTitle().toStdString(), " Plot of :  pair.txt");
    ASSERT_EQ(g->CurveCount(), 2);
    EXPECT_EQ(g->Curve(1).Kind, 50);
    // Curve 1 holds the pairs themselves, X from the first column and Y from the second, so node 2
    // is (3, 5).
    EXPECT_EQ(g->Curve(1).List.get()->X, 0);
    auto n = nodes(g->Curve(1).List.get());
    ASSERT_EQ(n.size(), 4u);
    EXPECT_EQ(n[2].X, 3); EXPECT_EQ(n[2].Y, 5);
    EXPECT_EQ(g->Curve(2).Kind, 7);
    EXPECT_EQ(g->Curve(2).Colour, 5);
    EXPECT_EQ(g->Curve(2).Style, 102);
    // The second curve is a two-node line at X 0 and 1.
    n = nodes(g->Curve(2).List.get());
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].X, 0); EXPECT_EQ(n[1].X, 1);
}

TEST_F(OpenDataGraphsTest, DoubleMassCurveCumulatesBothSeries) {
    loadPair(2);
    TGrafForm1* g = run("DoubleMassCurve1");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->windowTitle().toStdString(), " Plot of Double Mass Curve:  pair.txt");
    EXPECT_EQ(g->LegendNames[1], " DMC ");
    ASSERT_EQ(g->CurveCount(), 1);
    // Running sums of both columns: X 1, 3, 6, 10 against Y 2, 4, 9, 14, so node 1 is (3, 4) and
    // node 3 is (10, 14).
    auto n = nodes(g->Curve(1).List.get());
    ASSERT_EQ(n.size(), 4u);
    EXPECT_EQ(n[1].X, 3); EXPECT_EQ(n[1].Y, 4);
    EXPECT_EQ(n[3].X, 10); EXPECT_EQ(n[3].Y, 14);
}

TEST_F(OpenDataGraphsTest, OutlierFencesAreRedDottedLinesOverThePeriod) {
    Workspace& ws = ProgramWorkspace();
    loadState("stat.txt", 1, makeSeries(1961, {1, 2, 3, 4, 10}));
    ws.SeriesMode = 1;
    // With outliers shown and coefficient 1.5, two fence curves follow the data curve.
    ShowOutliers = true;
    Extreme_Val_Coef = 1.5f;
    ws.MissingInTest = 0;
    TGrafForm1* g = run("Graf1");
    // Reset before any ASSERT so a failure here does not leave the fences switched on for later
    // tests.
    ShowOutliers = false;
    ASSERT_TRUE(g);
    ASSERT_EQ(g->CurveCount(), 3);
    // Quartiles 1.75 and 5.5 of 1 2 3 4 10.
    const double fence[] = {-3.875, 11.125};
    for (int i = 0; i < 2; ++i) {
        const CurveRec& c = g->Curve(2 + i);
        EXPECT_EQ(c.Colour, 5);
        EXPECT_EQ(c.Style, 102);
        auto n = nodes(c.List.get());
        ASSERT_EQ(n.size(), 2u);
        EXPECT_EQ(n[0].X, 1961); EXPECT_EQ(n[1].X, 1965);
        EXPECT_NEAR(n[0].Y, fence[i], 1e-5);
        EXPECT_NEAR(n[1].Y, fence[i], 1e-5);
    }
    EXPECT_EQ(g->LegendNames[1], "Series");
    // Drawing the fences leaves the workspace's MissingInTest as it was.
    EXPECT_EQ(ws.MissingInTest, 0);
}

TEST_F(OpenDataGraphsTest, MonthlyDataGetTheMonthlyTimeAxis) {
    Workspace& ws = ProgramWorkspace();
    std::vector<double> v(24);
    for (size_t i = 0; i < v.size(); ++i) v[i] = double(i);
    // 24 monthly values from January 1971; mode 11 selects the monthly graph (GraphKind 112,
    // CopyKind 12).
    loadState("month.txt", 11, makeSeries(1971, v));
    ws.SeriesMode = 11;
    TGrafForm1* g = run("Graf1");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GraphKind, 112);
    EXPECT_EQ(g->CopyKind, 12);
    ASSERT_EQ(g->CurveCount(), 1);
    auto n = nodes(g->Curve(1).List.get());
    ASSERT_EQ(n.size(), 24u);
    // Node 13 is the 14th month, 1971 + 13/12 = 1972 + 1/12.
    EXPECT_NEAR(n[13].X, 1972 + 1.0 / 12, 1e-12);

    // The fences end with the last month, not 23 years after the start.
    ShowOutliers = true;
    g = run("Graf1");
    ShowOutliers = false;
    ASSERT_TRUE(g);
    ASSERT_EQ(g->CurveCount(), 3);
    n = nodes(g->Curve(3).List.get());
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].X, 1971);
    // Month 23 after January 1971 is 1971 + 23/12 = 1972 + 11/12.
    EXPECT_NEAR(n[1].X, 1972 + 11.0 / 12, 1e-12);
}

TEST_F(OpenDataGraphsTest, MultiSeriesFilesGetOneTabPerSeries) {
    Workspace& ws = ProgramWorkspace();
    loadState("three.txt", 1, nullptr, 3,
              {makeSeries(1961, {1, 2, 3}), makeSeries(1961, {10, 20, 30}), makeSeries(1961, {7, 8, 9})});
    ws.SeriesMode = 1;
    ws.UseSeasonalAggregates = false;
    // SelectedSeriesNo counts from 1 while tab indices count from 0, so series 2 opens on tab 1.
    ws.SelectedSeriesNo = 2;
    TGrafForm1* g = run("Graf1");
    ASSERT_TRUE(g);
    QTabBar* tabs = GraphTabSet(*g);
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0).toStdString(), " 1");
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(g->windowTitle().toStdString(), " Graph:  three.txt (2)");
    ASSERT_EQ(g->CurveCount(), 1);
    EXPECT_EQ(ys(g->Curve(1).List.get()), (std::vector<double>{10, 20, 30}));

    // Switching tabs redraws the window with that series and writes its number back to the
    // workspace.
    tabs->setCurrentIndex(2);
    EXPECT_EQ(ws.SelectedSeriesNo, 3);
    EXPECT_EQ(g->windowTitle().toStdString(), " Graph:  three.txt (3)");
    ASSERT_EQ(g->CurveCount(), 1);
    EXPECT_EQ(ys(g->Curve(1).List.get()), (std::vector<double>{7, 8, 9}));

    // Another file became current: the tab refuses and the window closes.
    QPointer<TGrafForm1> guard(g);
    ws.CurrentFileName = path("other.txt");
    desk.expect("Source file of the data is not actual!", Answer::OK);
    // The tab change notices that the graph's source file is no longer current, shows the message
    // and closes the window.
    tabs->setCurrentIndex(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull() || guard->parentWidget()->isHidden());
}

TEST_F(OpenDataGraphsTest, SavedPicturesOfEverySeries) {
    Workspace& ws = ProgramWorkspace();
    loadState("stat.txt", 1, nullptr, 3,
              {makeSeries(1961, {1, 2, 3}), makeSeries(1961, {10, 20, 30}), makeSeries(1961, {7, 8, 9})});
    ws.SeriesMode = 1;
    ws.SelectedSeriesNo = 2;
    ws.PairFirstFile = path("stat.txt");
    ws.PairSecondFile.clear();
    // Writes one picture per series as stat_1.bmp to stat_3.bmp, beside the data file.
    SaveGraphPictures(100, "1", "2");
    for (int i = 1; i <= 3; ++i) {
        QImage img(QString::fromStdString(path("stat_" + std::to_string(i) + ".bmp")));
        EXPECT_FALSE(img.isNull()) << i;
    }
    ASSERT_TRUE(GrafForm1);
    // After saving, the window is back on the series that was selected before.
    EXPECT_EQ(GraphTabSet(*GrafForm1)->currentIndex(), 1);
    EXPECT_EQ(ws.SelectedSeriesNo, 2);
}

TEST_F(OpenDataGraphsTest, ASeriesOfAllFilesInOneWindow) {
    Workspace& ws = ProgramWorkspace();
    testing_support::WriteFile(path("a.txt"), "1961 1\n1962 2\n1963 3\n");
    testing_support::WriteFile(path("b.txt"), "1960 5\n1961 -1\n1962 4\n1963 4\n1964 4\n");
    std::string a = path("a.txt"), b = path("b.txt");
    frame->OpenDataFile(a);
    frame->OpenDataFile(b);
    ASSERT_EQ(controller->fileCount(), 2);
    ASSERT_EQ(ws.CurrentFileName, path("b.txt"));
    // b.txt is current when the plot starts and must still be current after it, although every
    // file is visited.
    TGrafForm1* g = run("GraphPlotAllSeries1");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->windowTitle().toStdString(), " Plot of all files ");
    EXPECT_EQ(ws.CurrentFileName, path("b.txt"));
    EXPECT_EQ(g->CloseAllowed, 1);
    EXPECT_EQ(g->LegendNames[1], "xx");
    ASSERT_EQ(g->CurveCount(), 2);
    const std::vector<std::string> names = {"a", "b"};
    for (int j = 1; j <= 2; ++j) {
        const CurveRec& c = g->Curve(j);
        EXPECT_EQ(c.Name, names[size_t(j - 1)]);
        EXPECT_EQ(c.Colour, 1000 + j);
        EXPECT_EQ(c.Style, j % 5);
        EXPECT_EQ(c.Kind, 100);
    }
    // Both curves over the common period 1960..1964, missing outside a file.
    auto first = nodes(g->Curve(1).List.get());
    ASSERT_GE(first.size(), 5u);
    EXPECT_EQ(first[0].X, 1960);
    EXPECT_EQ(first[0].Y, Missing_Values);
    EXPECT_EQ(first[1].Y, 1);
    // The axis reaches below -0.9 because b holds -1 in 1961.
    EXPECT_EQ(g->Axes.YMin < -0.9, true);
}

TEST_F(OpenDataGraphsTest, AllFilesStopsOnAPairFileAndGivesTheWindowBack) {
    Workspace& ws = ProgramWorkspace();
    testing_support::WriteFile(path("a.txt"), "1961 1\n1962 2\n1963 3\n");
    testing_support::WriteFile(path("p.txt"), "1961 1 2\n1962 2 3\n1963 3 4\n");
    std::string a = path("a.txt"), p = path("p.txt");
    frame->OpenDataFile(p);
    frame->OpenDataFile(a);
    ASSERT_EQ(controller->fileCount(), 2);
    // The pair file stops the plot with this message; the window stays, with no curves, and a.txt
    // stays current.
    desk.expect("Simple Series Required", Answer::OK);
    TGrafForm1* g = run("GraphPlotAllSeries1");
    ASSERT_TRUE(g);
    EXPECT_EQ(ws.CurrentFileName, path("a.txt"));
    EXPECT_EQ(g->CloseAllowed, 1);
    EXPECT_EQ(g->CurveCount(), 0);
}

TEST_F(OpenDataGraphsTest, EscDuringThePlotOfAllFilesClosesTheWindow) {
    Workspace& ws = ProgramWorkspace();
    testing_support::WriteFile(path("a.txt"), "1961 1\n1962 2\n1963 3\n");
    testing_support::WriteFile(path("b.txt"), "1961 4\n1962 5\n");
    std::string a = path("a.txt"), b = path("b.txt");
    frame->OpenDataFile(a);
    frame->OpenDataFile(b);
    desk.expect("Terminate the process?", Answer::Yes);
    bool asked = false;
    // The hook fires on the first event pass during the plot and asks to interrupt the busy job
    // exactly once; answering Yes ends the plot.
    desk.onProcessEvents = [&asked] {
        if (asked) return;
        asked = true;
        AskToInterruptBusyJob();
    };
    RunCommand("GraphPlotAllSeries1");
    desk.onProcessEvents = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(asked);
    // The interrupted plot leaves no graph window and no busy job behind, and b.txt is current
    // again.
    EXPECT_TRUE(graphs().empty());
    EXPECT_FALSE(AnyJobBusy());
    EXPECT_EQ(ws.CurrentFileName, path("b.txt"));
}

TEST_F(OpenDataGraphsTest, TheTabStripSitsBelowThePicture) {
    Workspace& ws = ProgramWorkspace();
    loadState("two.txt", 1, nullptr, 2, {makeSeries(1961, {1, 2}), makeSeries(1961, {3, 4})});
    ws.SeriesMode = 1;
    // A selection of 0 opens on the first tab and sets the selection to series 1.
    ws.SelectedSeriesNo = 0;
    TGrafForm1* g = run("Graf1");
    ASSERT_TRUE(g);
    QTabBar* tabs = GraphTabSet(*g);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(ws.SelectedSeriesNo, 1);
    auto* sub = qobject_cast<QMdiSubWindow*>(g->parentWidget());
    ASSERT_TRUE(sub);
    ShowGrResize = true; // no graph-size warning on the larger window
    frame->show();
    sub->resize(500, 400);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tabs->isVisible());
    // The picture keeps more than half of the 400-pixel subwindow beside the visible strip.
    EXPECT_GT(g->height(), 200);
    // The strip takes its own room: the picture does not run under it.
    EXPECT_LE(g->mapTo(sub, QPoint(0, g->height())).y(), tabs->mapTo(sub, QPoint(0, 0)).y());
}

// The tab strip is part of the window the user sees: the graph height kept
// in the settings does not lose its room at every run.
TEST_F(OpenDataGraphsTest, GraphHeightSurvivesRepeatedRunsWithTabs) {
    Workspace& ws = ProgramWorkspace();
    loadState("two.txt", 1, nullptr, 2, {makeSeries(1961, {1, 2}), makeSeries(1961, {3, 4})});
    ws.SeriesMode = 1;
    // Graph size settings the runs must leave unchanged.
    Height = 230;
    Width = 320;
    frame->show();
    int windowHeight = 0;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        TGrafForm1* g = this->run("Graf1");
        ASSERT_TRUE(g);
        QCoreApplication::processEvents();
        EXPECT_EQ(Height, 230);
        EXPECT_EQ(Width, 320);
        // The window, picture and strip, comes back at the same size.
        const int h = g->parentWidget()->height();
        if (run > 1) {
            EXPECT_EQ(h, windowHeight);
        }
        windowHeight = h;
        closeGraphs();
    }
}

TEST_F(OpenDataGraphsTest, SeasonalAggregatesOpenOnTheYearTab) {
    Workspace& ws = ProgramWorkspace();
    std::vector<Series> seasons;
    for (int i = 1; i <= 5; ++i) seasons.push_back(makeSeries(1961, {double(i), double(i + 1)}));
    loadState("seasons.txt", 1, nullptr, 5, seasons);
    ws.SeriesMode = 1;
    // With seasonal aggregates the five series get season tabs, "Win" first, and the window opens
    // on the last tab, index 4.
    ws.UseSeasonalAggregates = true;
    Seasons_desc = false;
    AveragesSums = 1;
    ws.SelectedSeriesNo = 0;
    TGrafForm1* g = run("Graf1");
    // Reset right after the run so a failed ASSERT does not leave aggregates on for later tests.
    ws.UseSeasonalAggregates = false;
    ASSERT_TRUE(g);
    QTabBar* tabs = GraphTabSet(*g);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabText(0).toStdString(), "Win");
    EXPECT_EQ(tabs->currentIndex(), 4);
    EXPECT_EQ(g->windowTitle().toStdString(), " Graph:  seasons.txt (AVG Yea)");
    // The year tab shows the fifth series, 5 and 6.
    EXPECT_EQ(ys(g->Curve(1).List.get()), (std::vector<double>{5, 6}));
}

} // namespace

// Monthly files that start in different months share one time axis: each
// value stands at its own month over the calendar years of all files (a
// file of February 1961 to January 1963, as a differenced series is saved,
// beside one of the whole years 1961-1962).
TEST_F(OpenDataGraphsTest, AllFilesPutsEveryMonthlyValueAtItsOwnMonth) {
    std::string whole, fromFebruary;
    for (int k = 0; k < 24; ++k) {
        // Monthly file form of m1: each year label repeated for its twelve values, values 1 to 24.
        whole += std::to_string(1961 + k / 12) + " " + std::to_string(k + 1) + "\n";
        const int month = k + 1;  // February 1961 is month 1 after January 1961
        char label[32];  // two decimals with a point, whatever the locale
        // m2 labels carry the month in the decimals: k = 0 gives 1961.08 and k = 23 gives 1963.00,
        // with values 101 to 124.
        const auto end = std::to_chars(label, label + sizeof label, 1961 + month / 12.0, std::chars_format::fixed, 2);
        fromFebruary += std::string(label, end.ptr) + " " + std::to_string(100 + k + 1) + "\n";
    }
    testing_support::WriteFile(path("m1.txt"), whole);
    testing_support::WriteFile(path("m2.txt"), fromFebruary);
    for (const char* name : {"m1.txt", "m2.txt"}) {
        std::string file = path(name);
        // Both files open in turn; m2.txt is current when the plot runs.
        ASSERT_TRUE(frame->OpenDataFile(file)) << name;
    }
    // Runs the plot from the menu bar, not by command name.
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&View", "Graph - a Series of All files"}));
    auto now = graphs();
    ASSERT_EQ(now.size(), 1u);
    TGrafForm1* g = now.back();
    ASSERT_EQ(g->CurveCount(), 2);
    // The time of each drawn value (its month) and the value.
    auto values = [](const CurveRec& c) {
        std::map<int, double> byMonth;
        for (SeriesNode* n = c.List.get() ? c.List.get()->Next : nullptr; n; n = n->Next)
            if (n->Y != Missing_Values) byMonth[int(std::lround((n->X - 1961) * 12))] = n->Y;
        return byMonth;
    };
    const auto m1 = values(g->Curve(1));
    const auto m2 = values(g->Curve(2));
    // Each curve keeps exactly its 24 real values, so no month of either file is lost or doubled.
    ASSERT_EQ(m1.size(), 24u);
    ASSERT_EQ(m2.size(), 24u);
    for (int k = 0; k < 24; ++k) {
        EXPECT_EQ(m1.at(k), k + 1) << k;           // January 1961 is month 0
        EXPECT_EQ(m2.at(k + 1), 100 + k + 1) << k;  // one month later
    }
}
