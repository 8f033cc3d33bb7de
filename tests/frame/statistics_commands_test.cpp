#include "frame/statistics_commands.h"

#include "core/characteristics.h"
#include "core/series.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "frame/commands.h"
#include "frame/edit_form.h"
#include "test_support.h"

#include <QApplication>
#include <QPointer>
#include <QTabBar>

#include <string>
#include <vector>

using testing_support::HomeTest;

namespace {

Series makeSeries(int first, const std::vector<double>& xs, const std::vector<double>& ys = {}) {
    SeriesCursor c;
    Vytvor(int32_t(xs.size()), ValuePair{double(first), ys.empty() ? 0.1 : double(first)}, c);
    Series s = c.Current;
    for (size_t i = 0; i < xs.size(); ++i) Vloz(int32_t(i + 1), ValuePair{xs[i], ys.empty() ? 0.0 : ys[i]}, c);
    return s;
}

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
        HomeTest::SetUp();
        RegisterStatisticsCommands();
        for (TEditForm* f : openReports()) delete f;
        Dec_Places = 1;
        EditOutputAll = true;
        CurrentFileName = "/data/three.txt";
        FileKind = 3;
        SeriesMode = 1;
    }
    void TearDown() override {
        for (TEditForm* f : openReports()) delete f;
        ZrusFrontu(CurrentSeries);
        for (int k = 1; k <= SeriesCount; ++k) ZrusFrontu(SeriesList[k]);
        SeriesCount = 0;
        HomeTest::TearDown();
    }
    void openThreeSeries() {
        SeriesCount = 3;
        SeriesList[1] = makeSeries(1981, {4.1, 5.2, 3.3, 6.0, 5.5, 4.8});
        SeriesList[2] = makeSeries(1981, {12, 15, 11, 14, 18, 13});
        SeriesList[3] = makeSeries(1981, {0.5, 0.9, 0.2, 0.7, -999, 0.4});
    }
    TEditForm* onlyReport() {
        auto forms = openReports();
        EXPECT_EQ(forms.size(), 1u);
        return forms.empty() ? nullptr : forms.front();
    }
};

} // namespace

TEST_F(StatisticsCommandsTest, CharacteristicsOfTheOpenSeriesAndOfAPair) {
    CurrentSeries = makeSeries(1961, {4, 7, 2, 9, 2, 6});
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

    ZrusFrontu(CurrentSeries);
    CurrentSeries = makeSeries(1961, {1, 2, 3, 4, 6}, {2, 4, 5, 9, 9});
    SeriesMode = 2;
    PairFirstFile = "a.txt";
    PairSecondFile = "b.txt";
    Statistical1Click();
    form = onlyReport();
    ASSERT_NE(form, nullptr);
    lines = form->Lines();
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Statistical Characteristics of TWO Series:");
    EXPECT_EQ(lines[1], "> a.txt + b.txt (1961 - 1965) : ");
    EXPECT_EQ(lines[12], " Arithm. Mean of Differences (2-1 series): 2.6000");
}

TEST_F(StatisticsCommandsTest, NothingWithoutAFileOrData) {
    CurrentFileName.clear();
    CurrentSeries = makeSeries(1961, {1, 2, 3});
    Statistical1Click();
    StatisticsForAllSeries1Click();
    EXPECT_TRUE(openReports().empty());
    CurrentFileName = "x.txt";
    FileKind = 0;
    Statistical1Click();
    EXPECT_TRUE(openReports().empty());
    FileKind = 1;
    ZrusFrontu(CurrentSeries);
    Statistical1Click(); // no series at all
    StatisticsForAllSeries1Click();
    EXPECT_TRUE(openReports().empty());
}

TEST_F(StatisticsCommandsTest, SeriesTabsOfAMultiSeriesFile) {
    openThreeSeries();
    SelectedSeriesNo = 2;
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

    tabs->setCurrentIndex(2);
    lines = form->Lines();
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines[2], " Length of the Series : 5  (1 value(s) missing) ");
    EXPECT_EQ(SelectedSeriesNo, 3);
    EXPECT_EQ(MissingInTest, 0);
}

TEST_F(StatisticsCommandsTest, TableOfAllSeriesGoesToAWindowAndToTheAutomation) {
    openThreeSeries();
    OverviewText.clear();
    ASSERT_TRUE(RunCommand("StatisticsForAllSeries1"));
    TEditForm* form = onlyReport();
    ASSERT_NE(form, nullptr);
    std::vector<std::string> expected;
    ASSERT_TRUE(StatisticsTableOfAllSeries(expected));
    EXPECT_EQ(form->Lines(), expected);
    EXPECT_EQ(form->windowTitle().toStdString(), " Statistical Characteristics:  three.txt");
    std::string joined;
    for (size_t i = 0; i < expected.size(); ++i) joined += (i ? "\r\n" : "") + expected[i];
    EXPECT_EQ(OverviewText, joined);
    EXPECT_NE(OverviewText.find(" Arithmetic Mean :     4.8167 ;   13.8333 ;   0.5400 ;  "), std::string::npos);
    EXPECT_FALSE(form->Modified());
}
