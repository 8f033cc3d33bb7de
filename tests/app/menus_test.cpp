// The menus follow the state of the open data: a table of states and the
// items each one enables, with every tool standing in as registered, then
// the same frame without stand-ins (only built tools are enabled).
#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"

#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSet>
#include <QToolButton>

#include <map>

namespace {
// Items checked in every state; those not listed as enabled must be
// disabled.
const std::vector<const char*> checkedItems = {
    "Open1", "New1", "Merge2Files1", "Close1", "CloseAll2", "Save1", "Edit1", "Grid1", "Graf1", "GraphDif1",
    "GraphScatterplot1", "PlotAllSeries1", "GraphPlotAllSeries1", "Adjust1", "MultiOpen1", "SelFromFiles1",
    "Average1", "ReplaceMissingValues1", "SeriesofMontlyValues1", "RadomSeries1", "Statistical1",
    "StatisticsForAllSeries1", "Normal1", "polynomalRegresion1", "LinearRegresion1", "MoreLines1",
    "CumulatioveDeviations1", "SNHTforsingleSeries1", "UserDefinedHomogenisation1", "Alexanderssontest1",
    "Bivar1", "VincentTest1", "UserDefinedHomogenisation2", "Autocorrelation1", "ParcialAutocorrelation1",
    "PSdynamicMESA1", "CorrAnalysis1", "CoherenceAnalysis1", "Plotas3DSignificant1", "Gaussfilter1",
    "Settings1", "uDif1", "uRat1", "Workstraightwithdiffsratios1", "Logarithmsforratios1", "SeasAv1", "AllSer1",
    "Tile1", "Nextfile1", "EXit1"};

// Items enabled in every state, including when nothing is open.
const std::vector<const char*> always = {"Open1", "New1", "MultiOpen1", "RadomSeries1", "Settings1", "Tile1",
                                         "Nextfile1", "EXit1"};
// Items added as soon as any file is loaded, whatever its mode.
const std::vector<const char*> fileOpen = {"Merge2Files1", "Close1", "CloseAll2", "Save1", "Edit1", "Grid1",
                                           "Graf1", "Adjust1", "SelFromFiles1"};
// Tools for a single series. Statistical1, polynomalRegresion1 and MoreLines1 also appear in
// pairTools, so they stay enabled in both kinds of state.
const std::vector<const char*> singleTools = {
    "PlotAllSeries1", "GraphPlotAllSeries1", "Average1", "Statistical1", "Normal1", "polynomalRegresion1",
    "MoreLines1", "CumulatioveDeviations1", "SNHTforsingleSeries1", "UserDefinedHomogenisation1",
    "Autocorrelation1", "PSdynamicMESA1", "Gaussfilter1"};
// Tools that need a pair of series, enabled in the two-series, monthly-pair and ratio states.
const std::vector<const char*> pairTools = {
    "GraphDif1", "GraphScatterplot1", "ReplaceMissingValues1", "Statistical1", "polynomalRegresion1",
    "MoreLines1", "Alexanderssontest1", "Bivar1", "VincentTest1", "UserDefinedHomogenisation2",
    "CorrAnalysis1", "CoherenceAnalysis1", "uDif1", "uRat1", "Workstraightwithdiffsratios1"};

// Concatenates the lists in order and keeps duplicates. The test turns the result into a set, so
// an item listed twice does no harm.
std::vector<const char*> join(std::initializer_list<std::vector<const char*>> parts) {
    std::vector<const char*> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

enum class State { Nothing, OneSeries, TwoColumns, Monthly, MonthlyPair, TwelveColumns, Daily, Ratios, FiveSeasons };
} // namespace

class MenuStateTest : public FrameTest {
protected:
    // The second argument to loadState is the series mode the case table reads back from
    // SeriesMode. Monthly holds 360 values, daily holds three blocks of 372 (12 × 31). Nothing
    // only calls UpdateMenus, so it shows an empty frame only while no file has been loaded yet,
    // which is why it comes first in the table.
    void enter(State state) {
        std::vector<double> thirty(30, 5.0);
        switch (state) {
        case State::Nothing: frame->UpdateMenus(); break;
        case State::OneSeries: loadState("one.txt", 1, makeSeries(1961, thirty)); break;
        case State::TwoColumns: loadState("two.txt", 2, makeSeries(1961, thirty, thirty)); break;
        case State::Monthly: loadState("monthly.txt", 11, makeSeries(1961, std::vector<double>(360, 1.0))); break;
        case State::MonthlyPair: {
            const std::vector<double> months(360, 1.0);
            loadState("monthly_pair.txt", 12, makeSeries(1961, months, months));
            break;
        }
        // Twelve separate series with no current one: loadState gets null, a count of 12 and the
        // list, and the mode stays 1.
        case State::TwelveColumns: {
            std::vector<Series> list;
            for (int k = 0; k < 12; ++k) list.push_back(makeSeries(1961, thirty));
            loadState("twelve.txt", 1, nullptr, 12, list);
            break;
        }
        case State::Daily: loadState("daily.txt", 31, makeSeries(1961, std::vector<double>(372 * 3, 1.0))); break;
        // Use_Series is set to 3 only while loading, so the mode comes out as 3. It is restored
        // straight after, so later cases see the previous value.
        case State::Ratios: {
            const uint8_t use = Use_Series;
            Use_Series = 3;
            loadState("ratios.txt", 2, makeSeries(1961, thirty, thirty));
            Use_Series = use;
            break;
        }
        case State::FiveSeasons: {
            std::vector<Series> list;
            for (int k = 0; k < 5; ++k) list.push_back(makeSeries(1961, thirty));
            loadState("seasons.txt", 1, nullptr, 5, list);
            break;
        }
        }
    }
};

TEST_F(MenuStateTest, EachStateEnablesExactlyItsItems) {
    Workspace& ws = ProgramWorkspace();
    registerFakesForMissingTools();
    struct Case {
        State state;
        const char* label;
        std::vector<const char*> enabled;
        int mode;
    };
    const std::vector<Case> cases = {
        {State::Nothing, "nothing open", always, 0},
        {State::OneSeries, "one series", join({always, fileOpen, singleTools}), 1},
        {State::TwoColumns, "two columns", join({always, fileOpen, pairTools}), 2},
        // A single monthly or daily series has nothing to take differences
        // of or to scatter against: those graphs stay off.
        {State::Monthly, "monthly", join({always, fileOpen, singleTools}), 11},
        {State::MonthlyPair, "monthly pair", join({always, fileOpen, pairTools}), 12},
        {State::TwelveColumns, "twelve columns",
         join({always, fileOpen, singleTools,
               {"SeriesofMontlyValues1", "StatisticsForAllSeries1", "LinearRegresion1", "SeasAv1"}}),
         1},
        {State::Daily, "daily", join({always, fileOpen, singleTools}), 31},
        {State::Ratios, "ratios", join({always, fileOpen, pairTools}), 3},
        // Seasonal aggregates need five series or at least twelve; the
        // monthly series need twelve.
        {State::FiveSeasons, "five series",
         join({always, fileOpen, singleTools, {"StatisticsForAllSeries1", "LinearRegresion1", "SeasAv1"}}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        enter(c.state);
        EXPECT_EQ(ws.SeriesMode, c.mode);
        QSet<QString> on;
        for (const char* n : c.enabled) on.insert(n);
        for (const char* name : checkedItems) EXPECT_EQ(enabled(name), on.contains(name)) << name;
        // Items of later tools stay visible.
        EXPECT_TRUE(act("Bivar1")->isVisible());
    }
}

// With one series the controller shows "1/1" and the regression caption mentions time. With two
// columns it shows "0/2", and differences are chosen by default. Setting Use_Series to 3 and
// clearing SeriesMode makes UpravFCForm work the mode out again as 3, which switches the captions
// to ratios.
TEST_F(MenuStateTest, ControllerAndCaptionsFollowTheMode) {
    Workspace& ws = ProgramWorkspace();
    registerFakesForMissingTools();
    enter(State::OneSeries);
    EXPECT_TRUE(controller->RadioButton1->isChecked());
    EXPECT_TRUE(controller->RadioButton4->isChecked());
    EXPECT_EQ(controller->Label3->text(), "1/1");
    EXPECT_EQ(act("polynomalRegresion1")->text(), "&Polynomial Regression (X=time)");
    EXPECT_TRUE(act("PMGraf")->isVisible());
    EXPECT_FALSE(act("PMGraphDif")->isVisible());
    EXPECT_FALSE(controller->RadioButton5->isEnabled());

    enter(State::TwoColumns);
    EXPECT_TRUE(controller->RadioButton2->isChecked());
    EXPECT_TRUE(controller->RadioButton5->isChecked()); // Use_Series 2 by default
    EXPECT_EQ(controller->Label3->text(), "0/2");
    EXPECT_EQ(act("GraphDif1")->text(), "Graph - Plot Differences ");
    EXPECT_EQ(act("polynomalRegresion1")->text(), "&Polynomial Regression ");
    EXPECT_EQ(act("polynomalRegresion1")->statusTip(),
              "Dependance of candidate series on reference series (X=1st file)");
    EXPECT_TRUE(act("PMGraphDif")->isVisible());
    EXPECT_TRUE(act("uDif1")->isChecked());
    EXPECT_TRUE(act("PMuDif")->isChecked());

    Use_Series = 3;
    ws.SeriesMode = 0;
    controller->UpravFCForm();
    EXPECT_EQ(ws.SeriesMode, 3);
    EXPECT_EQ(act("GraphDif1")->text(), "Graph - Plot Ratios ");
    EXPECT_TRUE(controller->RadioButton6->isChecked());

    // The monthly label and the twelve-column count follow whatever state is entered last.
    enter(State::Monthly);
    EXPECT_EQ(controller->Label2_mes_day->text(), "(Monthly Serial values)");
    enter(State::TwelveColumns);
    EXPECT_TRUE(controller->Label4->isVisibleTo(controller));
    EXPECT_EQ(controller->Label4->text(), "12");
    EXPECT_TRUE(controller->CheckBox1->isEnabled());
    EXPECT_TRUE(controller->CheckBox1->isChecked());
}

TEST_F(MenuStateTest, WithoutStandInsOnlyBuiltToolsAreEnabled) {
    enter(State::OneSeries);
    for (QAction* a : frame->findChildren<QAction*>()) {
        QString command = a->property("command").toString();
        if (command.isEmpty()) continue;
        if (!HasCommand(command)) {
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        }
    }
    // Commands of the frame itself are there.
    EXPECT_TRUE(enabled("Open1"));
    EXPECT_TRUE(enabled("Close1"));
    EXPECT_TRUE(enabled("CloseAll2"));
    EXPECT_TRUE(enabled("MultiOpen1"));
}

// The map is keyed by each shortcut's text. emplace fails for a second action with the same key,
// and the message names both actions.
TEST_F(FrameTest, NoTwoActionsShareAShortcut) {
    std::map<QString, QString> seen;
    for (QAction* a : frame->findChildren<QAction*>()) {
        for (const QKeySequence& k : a->shortcuts()) {
            const QString key = k.toString();
            auto [it, fresh] = seen.emplace(key, a->objectName());
            EXPECT_TRUE(fresh) << key.toStdString() << " on " << it->second.toStdString() << " and "
                               << a->objectName().toStdString();
        }
    }
    EXPECT_EQ(seen.count("Ctrl+PgDown"), 1u);
    EXPECT_EQ(seen["Ctrl+K"], "Button1");
    EXPECT_EQ(seen["Shift+F9"], "Bivar1");
}

// The "group" property of the top menus must never decrease along the bar. The joined captions pin
// the exact order of the thirteen menus.
TEST_F(FrameTest, MenuTreeHasTheGroupsInOrderAndToolBarHints) {
    QStringList captions;
    int lastGroup = -1;
    for (QAction* a : frame->menuBar()->actions()) {
        captions << a->text();
        int g = a->property("group").toInt();
        EXPECT_GE(g, lastGroup) << a->text().toStdString();
        lastGroup = g;
    }
    EXPECT_EQ(captions.join("|"), "&File|&View|E-L-G|&Tools|&Statistics|Homog &1|Homog &2|A&nalyse 1|"
                                  "&Analyse 2|F&ilters|&Options|&Window|&Help");
    auto* plot = frame->findChild<QToolButton*>("tbGraf");
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->toolTip(), "Plot series / Right click - Differences-Ratios");
    EXPECT_EQ(act("Merge2Files1")->shortcut().toString(), "Ctrl+Shift+M");
    EXPECT_EQ(act("SNHTforsingleSeries1")->text(), "&SNHT - Single Series (shift)");
    EXPECT_FALSE(act("Showreadmetxtfile1")->isVisible());
}

// The child declares its own &Edit menu for group 2. While the child is merged, that menu takes
// the third place where E-L-G normally sits. Close1 is forwarded to the child's handler once a
// listed file enables it. Merging null brings the frame's own menus back. The menu has no parent,
// so the test deletes it.
TEST_F(FrameTest, ChildMenusTakeTheirGroupsPlaceWhileActive) {
    auto* child = new QWidget;
    auto* edit = new QMenu("&Edit");
    edit->setObjectName("ChildEdit");
    SetMergedMenus(child, {{2, edit}});
    bool forwarded = false;
    SetForwardedCommand(child, "Close1", [&forwarded] { forwarded = true; });
    QMdiSubWindow* sub = frame->mdiArea()->addSubWindow(child);
    sub->show();
    frame->mdiArea()->setActiveSubWindow(sub);
    MergeChildMenus(frame.get(), child);
    QStringList visible;
    for (QAction* a : frame->menuBar()->actions())
        if (a->isVisible()) visible << a->text();
    EXPECT_EQ(visible.mid(0, 4).join("|"), "&File|&View|&Edit|&Tools");
    // Close1 is enabled once a file is listed; the child's handler runs.
    controller->AddFileToList(path("x.txt"));
    frame->UpdateMenus();
    act("Close1")->trigger();
    EXPECT_TRUE(forwarded);
    MergeChildMenus(frame.get(), nullptr);
    visible.clear();
    for (QAction* a : frame->menuBar()->actions())
        if (a->isVisible()) visible << a->text();
    EXPECT_EQ(visible.mid(0, 4).join("|"), "&File|&View|E-L-G|&Tools");
    delete edit;
}

#include "ui/graph_form.h"
#include "ui/query_dialogs.h"

#include <cmath>

// One graph window holds all twelve curves. The test pins the colour codes of the first and last
// curve, the style of curve 7 and the first legend name. The graph is closed so later tests do not
// find it.
TEST_F(MenuStateTest, AllSeriesOfAFileShareOneGraph) {
    enter(State::TwelveColumns);
    ASSERT_TRUE(RunFrameCommand("PlotAllSeries1"));
    auto graphs = frame->findChildren<TGrafForm1*>();
    ASSERT_EQ(graphs.size(), 1);
    TGrafForm1* g = graphs[0];
    EXPECT_EQ(g->windowTitle(), " Plots of All Series:  twelve.txt");
    ASSERT_EQ(g->CurveCount(), 12);
    EXPECT_EQ(g->Curve(1).Colour, 1001);
    EXPECT_EQ(g->Curve(12).Colour, 1012);
    EXPECT_EQ(g->Curve(7).Style, 2);
    EXPECT_EQ(g->LegendNames[1], "x");
    g->CloseGraph();
}

// Series k runs from -3+5k to -3+5k+3, so the three series together span -3 to 10. Thirty values
// from 1961 reach 1990. XMin and XMax are positions, and adding LabelBase turns them into years.
TEST_F(MenuStateTest, AllSeriesGraphSpansTheYearsAndTheValuesOfEverySeries) {
    std::vector<Series> list;
    for (int k = 0; k < 3; ++k) {
        std::vector<double> v;
        for (int i = 0; i < 30; ++i) v.push_back(-3.0 + k * 5.0 + (i % 4));
        list.push_back(makeSeries(1961, v));
    }
    loadState("three.txt", 1, nullptr, 3, list);
    ASSERT_TRUE(RunFrameCommand("PlotAllSeries1"));
    auto graphs = frame->findChildren<TGrafForm1*>();
    ASSERT_EQ(graphs.size(), 1);
    const GraphAxes& a = graphs[0]->Axes;
    // A time axis counts positions from the first year and labels them
    // with years.
    EXPECT_LE(a.XMin + a.LabelBase, 1961);
    EXPECT_GE(a.XMax + a.LabelBase, 1990);
    EXPECT_LT(a.XMax + a.LabelBase, 2000);
    EXPECT_LE(a.YMin, -3.0);
    EXPECT_GE(a.YMax, 10.0);
    graphs[0]->CloseGraph();
}

// The menu item is off in a two-series mode, but calling the command directly still plots both
// series, with colour codes 1 and 5.
TEST_F(MenuStateTest, APairIsPlottedTwice) {
    enter(State::TwoColumns);
    // In a two-series mode the item is disabled; the command itself still
    // draws the pair twice when called.
    EXPECT_FALSE(enabled("PlotAllSeries1"));
    PlotAllSeries1Click();
    auto graphs = frame->findChildren<TGrafForm1*>();
    ASSERT_EQ(graphs.size(), 1);
    ASSERT_EQ(graphs[0]->CurveCount(), 2);
    EXPECT_EQ(graphs[0]->Curve(1).Colour, 1);
    EXPECT_EQ(graphs[0]->Curve(2).Colour, 5);
    graphs[0]->CloseGraph();
}

// With Dec_Places 0 the values are whole numbers. The form offers 100 and 50, and the test
// replaces them with 40 values and 3. The loop starts at the node after CurrentSeries and checks
// that each value lies between 0 and 4.
TEST_F(FrameTest, RandomSeriesOfWholeNumbersIsSavedAndOpened) {
    Workspace& ws = ProgramWorkspace();
    Dec_Places = 0;
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Edit1"), "100");
        EXPECT_EQ(m.get("Edit2"), "50");
        m.fields["Edit1"] = "40";
        m.fields["Edit2"] = "3";
    });
    desk.expectSaveFile(path("RandomS.txt"));
    ASSERT_TRUE(RunFrameCommand("RadomSeries1"));
    EXPECT_EQ(ws.CurrentFileName, path("RandomS.txt"));
    ASSERT_NE(ws.CurrentSeries, nullptr);
    EXPECT_EQ(Velikost(ws.CurrentSeries), 40);
    for (SeriesNode* n = ws.CurrentSeries->Next; n; n = n->Next) {
        EXPECT_EQ(n->X, std::floor(n->X));
        EXPECT_GE(n->X, 0);
        EXPECT_LE(n->X, 4); // maximum + 1
    }
}

TEST_F(MenuStateTest, ControllerButtonsOfToolsNotBuiltStayOff) {
    enter(State::OneSeries);
    controller->UpravFCForm();
    // A tool not built yet leaves its button off.
    if (!HasCommand("Grid1")) { EXPECT_FALSE(controller->SpeedButton2->isEnabled()); }
    if (!HasCommand("Graf1")) { EXPECT_FALSE(controller->SpeedButton4->isEnabled()); }
    registerFakesForMissingTools();
    controller->UpravFCForm();
    EXPECT_TRUE(controller->SpeedButton2->isEnabled());
    EXPECT_TRUE(controller->SpeedButton4->isEnabled());
    EXPECT_FALSE(controller->SpeedButton3->isEnabled()); // single series
}

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>

// A right click on a tool button with a second command runs that command
// and nothing else: the frame's right-click menu stays closed (it would take
// the mouse before the button sees the release). Buttons without a second
// command leave the right click to the frame.
TEST_F(MenuStateTest, RightClickOnAToolButtonRunsItsSecondCommandOnly) {
    // The plot of pairs stands in for its tool while that is not built (the
    // stand-in goes again with the others at the end).
    const bool plotBuilt = HasCommand("GraphDif1");
    registerFakesForMissingTools();
    int plotsOfPairs = 0;
    if (!plotBuilt) RegisterCommand("GraphDif1", [&plotsOfPairs] { ++plotsOfPairs; });
    enter(State::TwoColumns);
    struct Case {
        const char* button;
        bool popup;
    };
    const std::vector<Case> cases = {
        {"tbGrid", false}, {"tbGraf", false}, {"tbStatistical", false}, {"tbOpen", true}, {"tbBivar", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto* b = frame->findChild<QToolButton*>(c.button);
        ASSERT_NE(b, nullptr);
        // The press, context-menu event and release are sent in the order a real right click
        // produces them. The popup must appear only for buttons without a second command. It is
        // hidden after each case so the next one starts closed.
        const QPointF at(2, 2);
        const QPointF global = b->mapToGlobal(QPoint(2, 2));
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(b, &press);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), global.toPoint());
        QApplication::sendEvent(b, &menu);
        EXPECT_EQ(frame->popupMenu()->isVisible(), c.popup);
        frame->popupMenu()->hide();
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(b, &release);
    }
    if (!plotBuilt) {
        EXPECT_EQ(plotsOfPairs, 1);
    }
}

// The controller's open and close buttons take the context-menu event themselves, so the frame's
// popup never appears.
TEST_F(MenuStateTest, RightClickOnTheControllersOpenAndCloseButtonsOpensNoPopup) {
    registerFakesForMissingTools();
    enter(State::OneSeries);
    for (const char* name : {"SpeedButton5", "SpeedButton9"}) {
        SCOPED_TRACE(name);
        auto* b = controller->findChild<QToolButton*>(name);
        ASSERT_NE(b, nullptr);
        const QPoint global = b->mapToGlobal(QPoint(2, 2));
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), global);
        QApplication::sendEvent(b, &menu);
        EXPECT_FALSE(frame->popupMenu()->isVisible());
        frame->popupMenu()->hide();
    }
}

// Linux has no icons of child windows: Window > Arrange Icons lines up the
// minimised windows side by side along the bottom of the document area,
// in the order they were opened, and leaves the other windows alone.
TEST_F(FrameTest, ArrangeIconsLinesUpTheMinimisedWindowsAlongTheBottom) {
    // The frame is given a fixed size so the document area, and with it the bottom edge the icons
    // line up on, does not change during the test.
    frame->resize(900, 600);
    frame->show();
    QMdiArea* area = frame->mdiArea();
    std::vector<QMdiSubWindow*> windows;
    for (int i = 0; i < 4; ++i) {
        QMdiSubWindow* sub = area->addSubWindow(new QWidget);
        sub->setWindowTitle(QString("window %1").arg(i));
        sub->resize(240, 160);
        sub->show();
        windows.push_back(sub);
    }
    const QRect normal(QPoint(300, 40), QSize(240, 160));
    windows[2]->setGeometry(normal);
    // Windows 0, 1 and 3 are minimised and then scattered. Window 2 keeps a fixed normal geometry
    // to check that it is left alone.
    for (int i : {0, 1, 3}) windows[size_t(i)]->showMinimized();
    // Scattered as a user left them.
    windows[0]->move(500, 10);
    windows[1]->move(20, 200);
    windows[3]->move(320, 90);

    QAction* arrange = menu_bar_path::Item(*frame, {"&Window", "&Arrange Icons"});
    ASSERT_NE(arrange, nullptr);
    ASSERT_TRUE(arrange->isEnabled());
    arrange->trigger();

    // QRect::bottom and right are inclusive, hence the +1. Each icon's bottom edge must meet the
    // viewport's height. The first icon starts at x 0, and each next one starts right after the
    // previous one's right edge, in the order the windows were opened.
    const int bottom = area->viewport()->height();
    int x = 0;
    for (int i : {0, 1, 3}) {
        const QRect g = windows[size_t(i)]->geometry();
        SCOPED_TRACE(i);
        EXPECT_TRUE(windows[size_t(i)]->isMinimized());
        EXPECT_EQ(g.left(), x);
        EXPECT_EQ(g.bottom() + 1, bottom);
        x = g.right() + 1;
    }
    // The window that was not minimised keeps exactly the geometry set earlier and stays
    // unminimised.
    EXPECT_EQ(windows[2]->geometry(), normal);
    EXPECT_FALSE(windows[2]->isMinimized());
}
