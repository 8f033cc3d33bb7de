// The Easterling and Peterson window through the scripted desktop: the
// period list of a series with a step, the U values of a chosen period,
// missing values, the overview over a file, and the menu items.

#include "core/numtext.h"
#include "core/workspace.h"
#include "app/frame_form.h"
#include "ui/graph_form.h"
#include "app/menus.h"
#include "app/series_controller.h"
#include "homogeneity/windows/easterling_window.h"
#include "homogeneity/windows/window_test_support.h"
#include "series_builders.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>

#include <cmath>

using testing_support::HomeTest;
using testing_support::WriteFile;

namespace {

// 40 years from 1951, +2 from 1976 on, with a little noise.
std::vector<double> Step(double shift = 2.0) {
    // Index 25 is 1951 + 25 = 1976, so with the default shift of 2 the values sit near 12 from
    // then on. The sine term is never larger than 0.2, which keeps each side of the step from
    // being flat.
    std::vector<double> v;
    for (int i = 0; i < 40; ++i) v.push_back(10.0 + (i >= 25 ? shift : 0.0) + 0.2 * std::sin(i * 2.3));
    return v;
}

// All tests share the one program workspace. SetUp fills in the file names the windows read, and
// TearDown puts the series, their count and the mode back.
class EasterlingWindow : public HomeTest {
protected:
    // The windows work on the data on screen.
    Workspace& ws = ProgramWorkspace();
    void SetUp() override {
        HomeTest::SetUp();
        WriteFile(path("TabEast.txt"), "U table\n");
        // The candidate's name is the one the window title shows, as "cand.txt" in the first test.
        // The pair's second file is the candidate and its first file the reference.
        ws.CurrentFileName = path("cand.txt");
        ws.PairSecondFile = ws.CurrentFileName;
        ws.PairFirstFile = path("ref.txt");
    }
    void TearDown() override {
        // Windows are deleted before the series they were built on go to ZrusFrontu. SeriesList is
        // walked from index 1 to SeriesCount.
        window_test::DeleteTopLevel<TTestFormE, TGrafForm1, TEditForm>();
        ZrusFrontu(ws.CurrentSeries);
        for (int i = 1; i <= ws.SeriesCount; ++i) ZrusFrontu(ws.SeriesList[size_t(i)]);
        ws.SeriesCount = 0;
        ws.SeriesMode = 1;
        EXPECT_EQ(ws.MissingInTest, 0);
        HomeTest::TearDown();
    }
};

}  // namespace

TEST_F(EasterlingWindow, AStepIsListedAndItsUValuesCanBeSaved) {
    ws.SeriesMode = 1;
    ws.CurrentSeries = series_builders::Make(1951, Step());
    // Argument 0 gives the single-series window; the overview test below passes 1.
    TTestFormE* w = Easter(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "Easterling & Peterson (Single Series):  cand.txt");
    ASSERT_GE(w->ComboBox1->count(), 1);
    const std::string first = w->ComboBox1->currentText().toStdString();
    // The first entry starts with the step year and its "<<" mark, then names the tested period
    // 1951-1990 and its length of 40.
    EXPECT_EQ(first.substr(0, 7), "1976 <<") << first;
    EXPECT_NE(first.find("(1951-1990) (40);"), std::string::npos) << first;
    EXPECT_EQ(w->Label3->text().toInt(), w->ComboBox1->count());
    // The whole series' U values: 40 - 8 splits, the first at 1956.
    ASSERT_NE(w->TestValues, nullptr);
    EXPECT_EQ(w->TestValues->Index, 32);
    EXPECT_DOUBLE_EQ(w->TestValues->X, 1956);
    EXPECT_TRUE(w->BitBtn3->isEnabled());
    // The save dialog's answer has to be queued before the click that opens the dialog.
    desk.expectSaveFile(path("U_Values.txt"));
    w->BitBtn3->click();
    EXPECT_TRUE(std::filesystem::exists(path("U_Values.txt")));
}

TEST_F(EasterlingWindow, ShortSeriesAndMissingValues) {
    ws.SeriesMode = 1;
    ws.CurrentSeries = series_builders::Make(1951, std::vector<double>(10, 1.0));
    // The message is queued before Easter(0) because the short series is reported while the window
    // is being created.
    desk.expect(" The series is too short ", platform::Answer::OK);
    TTestFormE* w = Easter(0);
    ASSERT_NE(w, nullptr);
    // The list says why it holds no period.
    EXPECT_EQ(w->ComboBox1->currentText().toStdString(),
              "The series is too short for the test: 10 values, at least 11 are needed");
    EXPECT_EQ(w->Label3->text().toStdString(), "0");
    EXPECT_FALSE(w->BitBtn2->isEnabled());
    delete w;

    // With missing values the periods are listed but no U values computed.
    auto v = Step();
    v[3] = Missing_Values;
    ZrusFrontu(ws.CurrentSeries);
    ws.CurrentSeries = series_builders::Make(1951, v);
    w = Easter(0);
    ASSERT_NE(w, nullptr);
    // With a missing value the window still lists the 1976 period, but TestValues stays null and
    // the graph button stays off.
    EXPECT_TRUE(w->HadMissing);
    EXPECT_EQ(w->ComboBox1->currentText().toStdString().substr(0, 4), "1976");
    EXPECT_EQ(w->TestValues, nullptr);
    EXPECT_FALSE(w->BitBtn2->isEnabled());
    // Choosing the period again raises the missing-values message, so it is queued first.
    desk.expect(" Can not procede with missing values ", platform::Answer::OK);
    w->ComboBox1Change(0);
}

TEST_F(EasterlingWindow, OverviewListsSignificantChangesOfEverySeries) {
    // Each reference is a sine, and each candidate is its reference plus Step(shift), so the
    // differences equal Step. Only series 2 gets a shift of 3: at k = 25 its difference is about
    // 13, while series 1 and 3 stay near 10.
    ws.SeriesMode = 2;
    ws.SeriesCount = 3;
    for (int i = 1; i <= 3; ++i) {
        std::vector<double> ref(40), cand = Step(i == 2 ? 3.0 : 0.0);
        for (int k = 0; k < 40; ++k) ref[size_t(k)] = 5.0 + 0.3 * std::sin(k * 1.7 + i);
        for (int k = 0; k < 40; ++k) cand[size_t(k)] += ref[size_t(k)];
        ws.SeriesList[size_t(i)] = series_builders::Make(1951, ref, cand, 1951);
    }
    // Only the creation runs without interaction; the flag is set back right after it.
    ws.InteractiveRun = false;  // as the automation runs it: nothing may wait
    TTestFormE* w = Easter(1);
    ws.InteractiveRun = true;
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->TabSet1->isHidden());
    EXPECT_EQ(w->TabSet1->count(), 3);
    // The overview starts with the candidate's name and "E" and has one line per series. Only
    // series 2 shows the 1976 change.
    EXPECT_EQ(ws.OverviewText.substr(0, 15), "> cand.txt:  E\r");
    EXPECT_NE(ws.OverviewText.find("    2:      , ; , ; Correlation:"), std::string::npos) << ws.OverviewText;
    EXPECT_NE(ws.OverviewText.find("       2:  1976 <, (1951-1990);"), std::string::npos) << ws.OverviewText;
    EXPECT_EQ(ws.OverviewText.find("       1:  1976"), std::string::npos) << ws.OverviewText;
    EXPECT_NE(ws.OverviewText.find("(Differences)  (Mark \"<\" is used where U>2.60 and t>1.96 ...) "),
              std::string::npos);
    EXPECT_FALSE(w->ShowAll);
}

TEST_F(EasterlingWindow, MenuItemsOpenTheWindow) {
    WriteFile(path("Tesk.ini"), "[COMMON]\n");
    WriteFile(path("Help_Vemtar.doc"), "help");
    auto frame = std::make_unique<TFrameForm1>();
    CreateSeriesController();
    std::string text;
    const auto v = Step();
    // Each line holds a year from 1951 and the Step value with three decimals, so the file carries
    // the 1976 step.
    for (int i = 0; i < 40; ++i) text += std::to_string(1951 + i) + "  " + FixedText(v[size_t(i)], 3) + "\n";
    WriteFile(path("station.txt"), text);
    std::string name = path("station.txt");
    ASSERT_TRUE(frame->OpenDataFile(name));
    QAction* item = FrameAction("EasterlingPeterson1");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    TTestFormE* w = nullptr;
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        if (auto* f = qobject_cast<TTestFormE*>(sub)) w = f;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ComboBox1->currentText().toStdString().substr(0, 4), "1976");
    QAction* pairItem = FrameAction("EasterlingPetersonTest1");
    ASSERT_NE(pairItem, nullptr);
    EXPECT_FALSE(pairItem->isEnabled());  // no pair is open
    frame.reset();
    window_test::Settle();
}
