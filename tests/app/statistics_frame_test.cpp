// The statistics commands inside the running frame: a file opened through
// the frame, the menu items enabled by the workspace state, and the report
// windows in the frame's document area.

#include "ui/edit_form.h"
#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"

#include <QMdiSubWindow>
#include <QTabBar>

#include <algorithm>
#include <sstream>

#ifdef VEMTAR_TEST_HAVE_READER

using testing_support::WriteFile;

namespace {

std::vector<TEditForm*> reportsIn(TFrameForm1& frame) {
    std::vector<TEditForm*> out;
    for (QMdiSubWindow* w : frame.mdiArea()->subWindowList()) {
        if (auto* f = qobject_cast<TEditForm*>(w)) out.push_back(f);
    }
    return out;
}

} // namespace

class StatisticsFrameTest : public FrameTest {};

TEST_F(StatisticsFrameTest, CharacteristicsOfAnOpenedFileFromTheMenu) {
    Workspace& ws = ProgramWorkspace();
    WriteFile(path("one.txt"), "1961 4\n1962 7\n1963 -999\n1964 2\n1965 9\n1966 2\n1967 6\n");
    std::string name = path("one.txt");
    ASSERT_TRUE(frame->OpenDataFile(name));
    ASSERT_NE(ws.CurrentSeries, nullptr);
    ASSERT_TRUE(enabled("Statistical1"));
    EXPECT_FALSE(enabled("StatisticsForAllSeries1"));
    act("Statistical1")->trigger();
    auto reports = reportsIn(*frame);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]->windowTitle().toStdString(), " Statistical Characteristics:  one.txt");
    std::vector<std::string> lines = reports[0]->Lines();
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[1], "> one.txt (1961-1967) : ");
    EXPECT_EQ(lines[2], " Length of the Series : 6  (1 value(s) missing) ");
    EXPECT_EQ(lines[3], " Arithmetic Mean : 5.0000");
    EXPECT_EQ(lines[10], " Minimal Value  : 2.0   (Year: 1964,1966)");
    EXPECT_EQ(ws.MissingInTest, 0);
}

TEST_F(StatisticsFrameTest, AllSeriesOfAThreeColumnFile) {
    Workspace& ws = ProgramWorkspace();
    WriteFile(path("three.txt"), "1981 4.1 12 0.5\n1982 5.2 15 0.9\n1983 3.3 11 0.2\n"
                                 "1984 6.0 14 0.7\n1985 5.5 18 -999\n1986 4.8 13 0.4\n");
    ws.OpenAllSeries = true;
    std::string name = path("three.txt");
    ASSERT_TRUE(frame->OpenDataFile(name));
    ASSERT_EQ(ws.SeriesCount, 3);
    ASSERT_TRUE(enabled("StatisticsForAllSeries1"));
    ws.OverviewText.clear();
    act("StatisticsForAllSeries1")->trigger();
    auto reports = reportsIn(*frame);
    ASSERT_EQ(reports.size(), 1u);
    std::vector<std::string> lines = reports[0]->Lines();
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[4], " Arithmetic Mean :     4.8167 ;   13.8333 ;   0.5400 ;  ");
    EXPECT_EQ(lines[3], " Length of the Series :   6 ;   6 ;   5  (1 value(s) missing)  ;  ");
    EXPECT_NE(ws.OverviewText.find("\r\n Arithmetic Mean :     4.8167 ;   13.8333 ;   0.5400 ;  \r\n"),
              std::string::npos);

    // One series at a time on tabs; the chosen tab is shown at once.
    ws.SelectedSeriesNo = 3;
    act("Statistical1")->trigger();
    reports = reportsIn(*frame);
    ASSERT_EQ(reports.size(), 2u);
    TEditForm* tabbed = reports[0]->TabSet()->isHidden() ? reports[1] : reports[0];
    ASSERT_FALSE(tabbed->TabSet()->isHidden());
    EXPECT_EQ(tabbed->TabSet()->currentIndex(), 2);
    lines = tabbed->Lines();
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[3], " Arithmetic Mean : 0.5400");
}

// Statistics > Statistical Characteristics as a user opens it: a constant
// series marks none of the tests that need spread, and a monthly series
// rising 120 a year has a trend of 1200 per ten years.
TEST_F(StatisticsFrameTest, CharacteristicsOfAConstantAndOfAMonthlySeriesFromTheMenuBar) {
    std::string flat, monthly;
    for (int y = 1961; y <= 1990; ++y) flat += std::to_string(y) + " 5.0\n";
    // Twelve rows a year, the year on each; whole numbers rising 10 a month.
    for (int y = 1981; y <= 2000; ++y)
        for (int m = 0; m < 12; ++m)
            monthly += std::to_string(y) + " " + std::to_string(1000 + 120 * (y - 1981) + 10 * m) + "\n";
    struct Case {
        const char* file;
        const std::string* text;
    };
    for (const Case& c : {Case{"flat.txt", &flat}, Case{"monthly.txt", &monthly}}) {
        SCOPED_TRACE(c.file);
        WriteFile(path(c.file), *c.text);
        std::string name = path(c.file);
        ASSERT_TRUE(frame->OpenDataFile(name));
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Statistics", "Statistical &Characteristics"}));
        // Opening a file closes the windows of the one before.
        const auto reports = reportsIn(*frame);
        ASSERT_EQ(reports.size(), 1u);
        const std::vector<std::string> lines = reports[0]->Lines();
        std::string trend;
        for (const std::string& line : lines) {
            if (c.file == std::string("flat.txt")) {
                EXPECT_EQ(line.find("out"), std::string::npos) << line;
                EXPECT_EQ(line.find("O.K."), std::string::npos) << line;
            }
            if (line.rfind("     Trend /10 years:", 0) == 0) trend = line;
        }
        if (c.file == std::string("monthly.txt")) {
            std::istringstream number(trend.substr(std::min(trend.size(), size_t(21))));
            double perTenYears = 0.0;
            number >> perTenYears;
            EXPECT_NEAR(perTenYears, 1200.0, 0.5) << trend;
        }
    }
}

// A pair opened as a user opens it (File > Open, a file of two columns)
// and its characteristics from the menu bar: the second column is the
// first plus 0.7, so the differences are 0.7 in every year (but for the
// rounding of binary reals) and the correlation is exactly 1. The window
// says which statistics cannot be computed and why, and gives none of them
// a number or a verdict.
TEST_F(StatisticsFrameTest, CharacteristicsOfAPairOpenedFromTheFileMenu) {
    Workspace& ws = ProgramWorkspace();
    std::string text;
    for (int y = 1961; y <= 1990; ++y) {
        const int tenths = 80 + (y * 37) % 23;
        const int second = tenths + 7;
        text += std::to_string(y) + " " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " +
                std::to_string(second / 10) + "." + std::to_string(second % 10) + "\n";
    }
    WriteFile(path("pair.txt"), text);
    desk.expectOpenFiles({path("pair.txt")});
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&File", "&Open ..."}));
    ASSERT_EQ(ws.CurrentFileName, path("pair.txt"));
    ASSERT_EQ(ws.SeriesMode, 2);
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Statistics", "Statistical &Characteristics"}));
    const auto reports = reportsIn(*frame);
    ASSERT_EQ(reports.size(), 1u);
    const std::vector<std::string> lines = reports[0]->Lines();
    ASSERT_GT(lines.size(), 40u);
    EXPECT_EQ(lines[0], "Statistical Characteristics of TWO Series:");
    EXPECT_EQ(lines[1], "> pair.txt (1961 - 1990) : ");
    auto after = [&lines](const std::string& heading) {
        const auto at = std::find(lines.begin(), lines.end(), heading);
        return at == lines.end() || at + 1 == lines.end() ? std::string("(no line)") : *(at + 1);
    };
    const std::string exact = "   (missing: the correlation is exact, no test) ";
    EXPECT_NE(std::find(lines.begin(), lines.end(), " Arithm. Mean of Differences (2-1 series): 0.7000"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), " Correlation  Coefficient  : 1.0000"), lines.end());
    EXPECT_EQ(after(" T-test for Correlation Coefficient (p=0.05) : "),
              ":     T =  - ,  Tcrit_97.5% = 2.048,  p-value= - " + exact);
    EXPECT_EQ(after(" T-test for Paired Values  (p=0.05) (paired test for the same averages): "),
              ":     T =  - ,  Tcrit_97.5% = 2.045   (missing: all differences equal) ");
    EXPECT_EQ(after(" Bradley & Blackwood test (paired test for the same averages and variances): "),
              ":     R = 0.000,  F =  -   (unbounded: no residual spread)  ( Fcrit(2, 28) )");
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("E+"), std::string::npos) << line;
        EXPECT_EQ(line.find("-999"), std::string::npos) << line;
        if (line.find("(missing") != std::string::npos) {
            EXPECT_EQ(line.find("(out)"), std::string::npos) << line;
        }
    }
}

// Statistics > Statistical Characteristics for All Series on a file whose
// first column is constant (it has no regression block) and on a daily
// file of twelve months, the first of them dry: every row holds one cell
// per series, the constant one " - " where it has no value.
TEST_F(StatisticsFrameTest, AllSeriesTableKeepsEveryValueInItsColumn) {
    Workspace& ws = ProgramWorkspace();
    std::string annual;
    for (int y = 1961; y <= 1990; ++y)
        annual += std::to_string(y) + " 2.5 " + std::to_string(10 + (y * 7) % 11) + " " +
                  std::to_string(3 + (y * 5) % 9) + "\n";
    std::string daily;
    for (int y = 1991; y <= 1994; ++y)
        for (int d = 1; d <= 31; ++d) {
            daily += std::to_string(y) + " " + std::to_string(d);
            for (int m = 1; m <= 12; ++m) {
                const bool exists = !(d > 29 && m == 2) && !(d == 31 && (m == 4 || m == 6 || m == 9 || m == 11));
                const int tenths = m == 1 ? 0 : ((y * 31 + d) * 7 + m * 3) % 13 * 5;
                daily += exists ? " " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) : " -999.0";
            }
            daily += "\n";
        }
    struct Case {
        const char* file;
        const std::string* text;
        size_t series;
    };
    for (const Case& c : {Case{"flat_first.txt", &annual, 3}, Case{"daily.txt", &daily, 12}}) {
        SCOPED_TRACE(c.file);
        WriteFile(path(c.file), *c.text);
        ws.OpenAllSeries = true;
        std::string name = path(c.file);
        ASSERT_TRUE(frame->OpenDataFile(name));
        ASSERT_EQ(size_t(ValueSeriesCount(ws)), c.series);
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Statistics", "Statistical Charactesistics for A&ll Series"}));
        const auto reports = reportsIn(*frame);
        ASSERT_EQ(reports.size(), 1u);
        const std::vector<std::string> lines = reports[0]->Lines();
        ASSERT_GT(lines.size(), 40u);
        std::string trend;
        for (const std::string& line : lines) {
            size_t cells = 0;
            for (size_t at = line.find(" ;  "); at != std::string::npos; at = line.find(" ;  ", at + 1)) ++cells;
            EXPECT_TRUE(cells == 0 || cells == c.series) << line;
            if (line.rfind("     Trend /10 years:", 0) == 0) trend = line;
        }
        // The dry (constant) first column has no trend: its cell says so, and
        // the next column's trend stands in the next column.
        EXPECT_EQ(trend.rfind("     Trend /10 years:   -  ;  ", 0), 0u) << trend;
    }
}

#endif
