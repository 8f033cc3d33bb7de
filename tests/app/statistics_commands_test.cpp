/*
 * Runs the two statistics commands (the characteristics of one series or a pair, and the table of
 * all series) both directly and through RunCommand, and checks the report windows they open.
 * Series are built in memory with makeSeries and placed in the workspace. The fixture presets the
 * workspace's file name, kind and series mode, and each test adjusts them before calling a
 * command. Reports are found among the application's top-level windows, so the fixture deletes any
 * left over both before and after each test.
 */
#include "app/statistics_commands.h"

#include "core/characteristics.h"
#include "core/series.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/commands.h"
#include "ui/edit_form.h"
#include "test_support.h"

#include <QApplication>
#include <QPointer>
#include <QTabBar>

#include <string>
#include <vector>

using testing_support::HomeTest;

namespace {

// Builds a series of xs.size() values labelled from year first onward; value i goes in at position
// i+1, paired with ys[i], or with 0.0 when ys is empty.
Series makeSeries(int first, const std::vector<double>& xs, const std::vector<double>& ys = {}) {
    SeriesCursor c;
    Vytvor(int32_t(xs.size()), ValuePair{double(first), ys.empty() ? 0.1 : double(first)}, c);
    Series s = c.Current;
    for (size_t i = 0; i < xs.size(); ++i) Vloz(int32_t(i + 1), ValuePair{xs[i], ys.empty() ? 0.0 : ys[i]}, c);
    return s;
}

// Collects every TEditForm among the top-level widgets; the tests' report counts are the size of
// this list.
std::vector<TEditForm*> openReports() {
    std::vector<TEditForm*> forms;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<TEditForm*>(w)) forms.push_back(f);
    }
    return forms;
}

class StatisticsCommandsTest : public HomeTest {
protected:
    void SetUp() override {
        Workspace& ws = ProgramWorkspace();
        HomeTest::SetUp();
        RegisterStatisticsCommands();
        // Deletes report windows left open by an earlier test, so onlyReport sees only this test's
        // window.
        for (TEditForm* f : openReports()) delete f;
        Dec_Places = 1;
        EditOutputAll = true;
        ws.CurrentFileName = "/data/three.txt";
        ws.FileKind = 3;
        ws.SeriesMode = 1;
    }
    void TearDown() override {
        Workspace& ws = ProgramWorkspace();
        for (TEditForm* f : openReports()) delete f;
        // Frees the current series and every SeriesList entry from 1 to SeriesCount, then zeroes
        // the count so the next test starts with none.
        ZrusFrontu(ws.CurrentSeries);
        for (int k = 1; k <= ws.SeriesCount; ++k) ZrusFrontu(ws.SeriesList[k]);
        ws.SeriesCount = 0;
        HomeTest::TearDown();
    }
    void openThreeSeries() {
        Workspace& ws = ProgramWorkspace();
        ws.SeriesCount = 3;
        ws.SeriesList[1] = makeSeries(1981, {4.1, 5.2, 3.3, 6.0, 5.5, 4.8});
        ws.SeriesList[2] = makeSeries(1981, {12, 15, 11, 14, 18, 13});
        // -999 marks a missing value, leaving five values with mean (0.5+0.9+0.2+0.7+0.4)/5 =
        // 0.54.
        ws.SeriesList[3] = makeSeries(1981, {0.5, 0.9, 0.2, 0.7, -999, 0.4});
    }
    // Expects exactly one report and returns the first, or null when none is open, so callers
    // assert before using it.
    TEditForm* onlyReport() {
        auto forms = openReports();
        EXPECT_EQ(forms.size(), 1u);
        return forms.empty() ? nullptr : forms.front();
    }
};

} // namespace

TEST_F(StatisticsCommandsTest, CharacteristicsOfTheOpenSeriesAndOfAPair) {
    Workspace& ws = ProgramWorkspace();
    // The mean of 4, 7, 2, 9, 2, 6 is 30/6 = 5.0000.
    ws.CurrentSeries = makeSeries(1961, {4, 7, 2, 9, 2, 6});
    ASSERT_TRUE(RunCommand("Statistical1"));
    TEditForm* form = onlyReport();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle().toStdString(), " Statistical Characteristics:  three.txt");
    std::vector<std::string> lines = form->Lines();
    ASSERT_GT(lines.size(), 40u);
    // The report's leading empty line is left out.
    EXPECT_EQ(lines[0], "Statistical Characteristics for Single Series:  ");
    EXPECT_EQ(lines[1], "> three.txt (1961-1966) : ");
    EXPECT_EQ(lines[3], " Arithmetic Mean : 5.0000");
    EXPECT_FALSE(form->Modified());
    delete form;

    ZrusFrontu(ws.CurrentSeries);
    // In SeriesMode 2 the differences y-x are 1, 2, 2, 5, 3, and their mean of 13/5 gives 2.6000.
    ws.CurrentSeries = makeSeries(1961, {1, 2, 3, 4, 6}, {2, 4, 5, 9, 9});
    ws.SeriesMode = 2;
    ws.PairFirstFile = "a.txt";
    ws.PairSecondFile = "b.txt";
    Statistical1Click();
    form = onlyReport();
    ASSERT_NE(form, nullptr);
    lines = form->Lines();
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Statistical Characteristics of TWO Series:");
    EXPECT_EQ(lines[1], "> a.txt + b.txt (1961 - 1965) : ");
    EXPECT_EQ(lines[12], " Arithm. Mean of Differences (2-1 series): 2.6000");
}

// Neither command may open a report when there is no file name, when FileKind is 0, or once the
// current series is freed.
TEST_F(StatisticsCommandsTest, NothingWithoutAFileOrData) {
    Workspace& ws = ProgramWorkspace();
    ws.CurrentFileName.clear();
    ws.CurrentSeries = makeSeries(1961, {1, 2, 3});
    Statistical1Click();
    StatisticsForAllSeries1Click();
    EXPECT_TRUE(openReports().empty());
    ws.CurrentFileName = "x.txt";
    ws.FileKind = 0;
    Statistical1Click();
    EXPECT_TRUE(openReports().empty());
    ws.FileKind = 1;
    ZrusFrontu(ws.CurrentSeries);
    Statistical1Click(); // no series at all
    StatisticsForAllSeries1Click();
    EXPECT_TRUE(openReports().empty());
}

TEST_F(StatisticsCommandsTest, SeriesTabsOfAMultiSeriesFile) {
    Workspace& ws = ProgramWorkspace();
    openThreeSeries();
    // SelectedSeriesNo counts from 1 and tab indices from 0, so series 2 is tab 1. Its mean is
    // 83/6 = 13.8333, and its maximum of 18 is the fifth value, in 1985.
    ws.SelectedSeriesNo = 2;
    Statistical1Click();
    TEditForm* form = onlyReport();
    ASSERT_NE(form, nullptr);
    QTabBar* tabs = form->TabSet();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0).toStdString(), " 1");
    EXPECT_EQ(tabs->currentIndex(), 1);
    std::vector<std::string> lines = form->Lines();
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines[3], " Arithmetic Mean : 13.8333");
    // Series without "Year: " before the dates of the extremes.
    EXPECT_EQ(lines[9], " Maximal Value : 18.0   (1985)");

    // Choosing tab 2 must show the third series with its -999 counted as missing, set
    // SelectedSeriesNo to 3 and leave MissingInTest at 0.
    tabs->setCurrentIndex(2);
    lines = form->Lines();
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines[2], " Length of the Series : 5  (1 value(s) missing) ");
    EXPECT_EQ(ws.SelectedSeriesNo, 3);
    EXPECT_EQ(ws.MissingInTest, 0);
}

TEST_F(StatisticsCommandsTest, TableOfAllSeriesGoesToAWindowAndToTheAutomation) {
    Workspace& ws = ProgramWorkspace();
    openThreeSeries();
    ws.OverviewText.clear();
    ASSERT_TRUE(RunCommand("StatisticsForAllSeries1"));
    TEditForm* form = onlyReport();
    ASSERT_NE(form, nullptr);
    std::vector<std::string> expected;
    ASSERT_TRUE(StatisticsTableOfAllSeries(expected, ws));
    EXPECT_EQ(form->Lines(), expected);
    EXPECT_EQ(form->windowTitle().toStdString(), " Statistical Characteristics:  three.txt");
    std::string joined;
    // OverviewText must equal the report lines joined by CR LF, with no separator after the last
    // line.
    for (size_t i = 0; i < expected.size(); ++i) joined += (i ? "\r\n" : "") + expected[i];
    EXPECT_EQ(ws.OverviewText, joined);
    EXPECT_NE(ws.OverviewText.find(" Arithmetic Mean :     4.8167 ;   13.8333 ;   0.5400 ;  "), std::string::npos);
    EXPECT_FALSE(form->Modified());
}
