// Years and positions on annual, monthly, daily and date data, reached
// through the frame's menu bar: the list window labels every value at its
// own time, the automation's year gives the months or days of that year,
// one series of monthly deviations takes its means from the years typed
// (and refuses monthly and daily files, whose series are no months of a
// year), and two date files pair up by date. Every value is checked
// against one worked out here from the data written.

#include "analysis/windows/automation_window.h"
#include "analysis/windows/period_adjustment_window.h"
#include "homogeneity/windows/adjust_dialog.h"
#include "homogeneity/windows/regression_window.h"
#include "homogeneity/windows/single_series_window.h"
#include "homogeneity/windows/snht_window.h"
#include "homogeneity/windows/window_test_support.h"
#include "app/frame_fixture.h"
#include "app/four_kinds_data.h"
#include "app/menu_bar_path.h"
#include "app/two_files_dialog.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "ui/query_dialogs.h"
#include "ui/series_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace four_kinds;
using testing_support::ReadFile;
using testing_support::WriteFile;

class YearPlacesTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->show();
    }
    void TearDown() override {
        if (RadyZjistiForm1) delete RadyZjistiForm1.data();
        window_test::DeleteTopLevel<TTestFormAB, TTestForm1, TRegressionForm>();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TListForm1*>(w)) delete w;
        FrameTest::TearDown();
    }
    // Tools > "&Adjust Series ", "Di&fferencing": the series then starts a
    // step later (a monthly series in February).
    bool difference() {
        desk.expectForm(AdjustFormName, [](platform::FormModel& m) {
            m.fields["Choice"] = "RadioButton7";
            m.fields["Action"] = "Adjust";
        });
        desk.expect("The series has/have been changed", platform::Answer::OK);
        return menu_bar_path::Choose(*frame, {"&Tools", "&Adjust Series "});
    }
    template <class T>
    T* newest() {
        T* found = nullptr;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* t = qobject_cast<T*>(sub)) found = t;
        return found;
    }
    // Replaces the text of a field by typing, as a user does.
    static void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(edit, &all);
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(edit, &del);
        for (QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &key);
        }
    }
    std::vector<std::string> lines(const std::string& name) {
        std::vector<std::string> out;
        std::istringstream in(ReadFile(path(name)));
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
};

// The first word of every line of the list window and the value after it.
std::vector<Row> ListRows(const std::vector<std::string>& lines) {
    std::vector<Row> rows;
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        Row r;
        std::string value;
        fields >> r.label >> value;
        r.value = ParseReal(value).value_or(-1.0);
        rows.push_back(r);
    }
    return rows;
}

} // namespace

TEST_F(YearPlacesTest, ListWindowShowsEveryValueAtItsOwnTime) {
    // One decimal for values: times take two, as the other windows write them.
    Dec_Places = 1;
    int fileNo = 0;
    for (Kind kind : {Kind::Annual, Kind::Monthly, Kind::Daily, Kind::Dates}) {
        SCOPED_TRACE(KindName(kind));
        const DataFile f = MakeFile(kind, false);
        ASSERT_TRUE(openThroughMenu("list" + std::to_string(++fileNo) + ".txt", f.text));
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&View", "&List Series Individually"}));
        TListForm1* w = newest<TListForm1>();
        ASSERT_NE(w, nullptr);
        // The daily file shows its months under tabs: January is the first.
        const std::vector<Row> rows = ListRows(w->Lines());
        ASSERT_EQ(int(rows.size()), f.n());
        std::istringstream data(f.text);
        for (int32_t p = 1; p <= f.n(); ++p) {
            EXPECT_EQ(rows[size_t(p - 1)].label, f.labels[size_t(p - 1)]) << p;
            const int32_t stepAt = kind == Kind::Annual ? 21 : kind == Kind::Daily ? 32 : 31;
            EXPECT_NEAR(rows[size_t(p - 1)].value, StepValue(p, stepAt), 0.056) << p;  // written with two decimals, shown with one
        }
        delete w;
    }
}

// Twelve month columns of annual rows 1961..1990 with a trend: the
// deviations are taken from the means of the years typed (1971-1980), not
// from the first rows of the file. A monthly file of twelve columns and a
// daily file are refused: their series are no months of one year each.
TEST_F(YearPlacesTest, MonthlyDeviationsTakeTheMeansOfTheYearsTyped) {
    Dec_Places = 2;
    auto value = [](int year, int month) { return 10.0 * month + 0.25 * (year - 1960) + 0.01 * (year % 7); };
    std::string text;
    for (int y = 1961; y <= 1990; ++y) {
        text += std::to_string(y);
        for (int m = 1; m <= 12; ++m) text += " " + Fixed(value(y, m));
        text += "\n";
    }
    ASSERT_TRUE(openThroughMenu("months.txt", text));
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Edit1"), "1961");
        EXPECT_EQ(m.get("Edit2"), "1990");
        m.fields["Edit1"] = "1971";
        m.fields["Edit2"] = "1980";
    });
    desk.expectSaveFile(path("deviations.txt"));
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Tools", "One Series of Monthly &Deviations"}));
    const std::vector<Row> rows = ReadRows(path("deviations.txt"));
    ASSERT_EQ(rows.size(), 360u);
    for (int y = 1961; y <= 1990; ++y)
        for (int m = 1; m <= 12; ++m) {
            double mean = 0.0;
            for (int k = 1971; k <= 1980; ++k) mean += ParseReal(Fixed(value(k, m))).value_or(0.0);
            mean /= 10.0;
            const Row& r = rows[size_t((y - 1961) * 12 + m - 1)];
            EXPECT_EQ(r.label, std::to_string(y));
            EXPECT_NEAR(r.value, ParseReal(Fixed(value(y, m))).value_or(0.0) - mean, 0.0051) << y << "/" << m;
        }
    EXPECT_TRUE(desk.queueEmpty());

    // Twelve columns of monthly rows, and the daily file.
    std::string monthlyRows;
    for (int y = 1961; y <= 1962; ++y)
        for (int m = 1; m <= 12; ++m) {
            monthlyRows += std::to_string(y);
            for (int c = 1; c <= 12; ++c) monthlyRows += " " + std::to_string(y * 100 + m + c);
            monthlyRows += "\n";
        }
    const struct {
        const char* name;
        std::string text;
        const char* unit;
    } refused[] = {{"stations.txt", monthlyRows, "month"}, {"days.txt", MakeFile(Kind::Daily, false).text, "day"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openThroughMenu(c.name, c.text));
        for (const char* item : {"One Series of Monthly &Deviations", "One Series of &Montly Values"}) {
            desk.advance(std::chrono::seconds(11));
            desk.expect(std::string("already hold one value for each ") + c.unit, platform::Answer::OK);
            ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Tools", item}));
            EXPECT_TRUE(desk.queueEmpty());
        }
        EXPECT_FALSE(std::filesystem::exists(path(std::string("Monthly_Val_") + c.name)));
    }
}

// The automation's year on monthly and daily files: every month (every day
// the calendar has) of that year in every series, -999 for a month outside
// a file; annual files keep one value a series.
TEST_F(YearPlacesTest, AutomationYearGivesEveryStepOfThatYear) {
    Dec_Places = 2;
    auto runYear = [&](const std::string& year) {
        EXPECT_TRUE(menu_bar_path::Choose(*frame, {"&Tools", "Automation - &Gather from All Files ..."}));
        TRadyZjistiForm1* w = RadyZjistiForm1.data();
        EXPECT_NE(w, nullptr);
        if (!w) return std::vector<std::string>{};
        w->RBYear1->click();
        type(w->Edit1, QString::fromStdString(year));
        w->BitBtn1OK->click();
        const std::vector<std::string> report = lines("SaveResults.txt");
        delete w;
        return report;
    };
    auto fieldsOf = [](double v, int mode) { return FormatNumber(0, 2, v, uint8_t(mode)) + " ; "; };

    // Monthly: 1961..1963 and 1962..1964, value = year * 100 + month.
    auto monthly = [](int first, int last) {
        std::string text;
        for (int y = first; y <= last; ++y)
            for (int m = 1; m <= 12; ++m) text += std::to_string(y) + " " + std::to_string(y * 100 + m) + "\n";
        return text;
    };
    ASSERT_TRUE(openThroughMenu("m1.txt", monthly(1961, 1963)));
    ASSERT_TRUE(openThroughMenu("m2.txt", monthly(1962, 1964)));
    std::string m1, m2;
    for (int m = 1; m <= 12; ++m) {
        m1 += fieldsOf(-999.0, 11);
        m2 += fieldsOf(1964 * 100 + m, 11);
    }
    EXPECT_EQ(runYear("1964"), (std::vector<std::string>{"Selecting Year > 1964 < from all open files:", "",
                                                         "m1.txt (1961-1963):  " + m1,
                                                         "m2.txt (1962-1964):  " + m2}));
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&File", "C&lose All"}));

    // Daily: the months of 1992 (a leap year) with their own days; the file's
    // rows of 30 and 31 February are no days, and the day numbers place the
    // values but are no series of their own.
    const DataFile daily = MakeFile(Kind::Daily, false);
    ASSERT_TRUE(openThroughMenu("d1.txt", daily.text));
    std::map<std::pair<int, int>, double> fileValue;  // (month, row) of 1992
    {
        std::istringstream in(daily.text);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream f(line);
            int year = 0, day = 0;
            f >> year >> day;
            for (int m = 1; m <= 12; ++m) {
                std::string v;
                f >> v;
                if (year == 1992) fileValue[{m, day}] = ParseReal(v).value_or(0.0);
            }
        }
    }
    const int days1992[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::string part;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= days1992[m - 1]; ++d) part += fieldsOf(fileValue[{m, d}], 31);
    const std::vector<std::string> report = runYear("1992");
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[2], "d1.txt (1991-1992):  " + part);
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&File", "C&lose All"}));

    // Date files: the year is a calendar year. The first file holds 20 days
    // from 20 December 2004, the second 10 days from 5 January 2005.
    std::string a = "1:04/12/20\n", b = "1:05/01/05\n";
    for (int k = 0; k < 20; ++k) a += std::to_string(100 + k) + "\n";
    for (int k = 0; k < 10; ++k) b += std::to_string(200 + k) + "\n";
    ASSERT_TRUE(openThroughMenu("a.txt", a));
    ASSERT_TRUE(openThroughMenu("b.txt", b));
    std::string partA, partB;
    for (int k = 12; k < 20; ++k) partA += fieldsOf(100 + k, 1);  // 1 .. 8 January 2005
    for (int k = 0; k < 10; ++k) partB += fieldsOf(200 + k, 1);
    EXPECT_EQ(runYear("2005"), (std::vector<std::string>{"Selecting Year > 2005 < from all open files:", "",
                                                         "a.txt (2004-2005):  " + partA,
                                                         "b.txt (2005-2005):  " + partB}));
    // Series 1 of each file: the date file's one series, from its first date.
    {
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Tools", "Automation - &Gather from All Files ..."}));
        TRadyZjistiForm1* w = RadyZjistiForm1.data();
        ASSERT_NE(w, nullptr);
        w->RBSer2->click();
        w->BitBtn1OK->click();
        std::string valuesB;
        for (int k = 0; k < 10; ++k) valuesB += fieldsOf(200 + k, 1);
        const std::vector<std::string> report = lines("SaveResults.txt");
        ASSERT_EQ(report.size(), 4u);
        EXPECT_EQ(report[3], "b.txt (2005-2005):   >1.: Start year: 05/01/05: " + valuesB);
        delete w;
    }
    // The transposed output of series 1: a row for every date of 2004 and
    // 2005, each file's value at its own date.
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Tools", "Automation - &Gather from All Files ..."}));
    TRadyZjistiForm1* w = RadyZjistiForm1.data();
    ASSERT_NE(w, nullptr);
    w->RBSer2->click();
    w->CheckBoxTranspose->click();
    w->BitBtn1OK->click();
    const std::vector<std::string> rows = lines("SaveResults.txt");
    ASSERT_EQ(rows.size(), 4u + 366u + 365u);
    EXPECT_EQ(rows[2], "a ; b ; ");
    EXPECT_EQ(rows[4], "04/01/01  " + fieldsOf(-999, 1) + fieldsOf(-999, 1));
    EXPECT_EQ(rows[4 + 354], "04/12/20  " + fieldsOf(100, 1) + fieldsOf(-999, 1));
    EXPECT_EQ(rows[4 + 366 + 4], "05/01/05  " + fieldsOf(116, 1) + fieldsOf(200, 1));
    EXPECT_EQ(rows[4 + 366 + 8], "05/01/09  " + fieldsOf(-999, 1) + fieldsOf(204, 1));
    delete w;
}

// Two date files of different years: the pairs are values of the same
// date, and the pair's dates start at the later file's first date.
TEST_F(YearPlacesTest, DateFilesPairUpByDate) {
    Dec_Places = 2;
    std::string ref = "1:04/12/01\n", cand = "1:05/03/01\n";
    for (int k = 0; k < 120; ++k) ref += std::to_string(1000 + k) + "\n";
    for (int k = 0; k < 40; ++k) cand += std::to_string(2000 + k) + "\n";
    ASSERT_TRUE(openThroughMenu("ref.txt", ref));
    ASSERT_TRUE(openThroughMenu("cand.txt", cand));
    desk.expectForm(TwoFilesForm, [](platform::FormModel& m) {
        m.fields["ComboBox1"] = "0";
        m.fields["ComboBox2"] = "1";
        m.fields["lab_usemask"] = "0";
    });
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&File", "&Merge Two Files ..."}));
    Workspace& ws = ProgramWorkspace();
    ASSERT_NE(ws.CurrentSeries, nullptr);
    EXPECT_TRUE(ws.DateSeries);
    // 1 March 2005 is 90 days after 1 December 2004; the reference reaches
    // 30 March.
    std::vector<std::pair<double, double>> pairs, want;
    for (SeriesNode* n = ws.CurrentSeries->Next; n; n = n->Next) pairs.push_back({n->X, n->Y});
    for (int k = 0; k < 30; ++k) want.push_back({1000.0 + 90 + k, 2000.0 + k});
    EXPECT_EQ(pairs, want);
    // The list labels the pairs with their dates.
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&View", "&List Series Individually"}));
    TListForm1* w = newest<TListForm1>();
    ASSERT_NE(w, nullptr);
    const std::vector<Row> rows = ListRows(w->Lines());
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows.front().label, "05/03/01");
    EXPECT_EQ(rows.back().label, "05/03/30");
}

// Differencing drops the first value: a monthly series of 1961..1965 then
// starts in February 1961. The user-defined adjustment before 1963 changes
// the 23 months before January 1963, the months its estimate is taken from,
// and the dialog shows the years 1961 - 1965.
TEST_F(YearPlacesTest, UserAdjustmentOfAMonthlySeriesThatStartsInFebruary) {
    Dec_Places = 2;
    // Rising by 1 a month before 1963 and by 3 a month from January 1963 on:
    // the differences are 1 (February 1961 .. December 1962) and 3.
    std::string text;
    double level = 0.0;
    for (int k = 0; k < 60; ++k) {
        const int year = 1961 + k / 12;
        if (k > 0) level += year < 1963 ? 1.0 : 3.0;
        text += std::to_string(year) + " " + Fixed(level) + "\n";
    }
    ASSERT_TRUE(openThroughMenu("rising.txt", text));
    ASSERT_TRUE(difference());
    Workspace& ws = ProgramWorkspace();
    ASSERT_NE(ws.CurrentSeries, nullptr);
    ASSERT_EQ(ws.CurrentSeries->Index, 59);

    std::string shownPeriod, estimate;
    desk.expectForm(UserAdjustmentForm, [&](platform::FormModel& m) {
        shownPeriod = m.get("Label5");
        m.fields["Edit1"] = "1963";
        m.fields["Edit2"] = "1";
        m.fields["Action"] = "Estimate";
    });
    desk.expectForm(UserAdjustmentForm, [&](platform::FormModel& m) {
        estimate = m.get("Edit3");
        m.fields["Action"] = "Adjust";
    });
    desk.expect("The series has/have been changed", platform::Answer::OK);
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"Homog &1", "&User Defined Homogenization"}));
    EXPECT_EQ(shownPeriod, "1961 - 1965");
    // Means of the 12 months on each side: 3 after, 1 before.
    EXPECT_NEAR(ParseReal(estimate).value_or(0.0), 2.0, 1e-9);
    std::vector<double> values;
    for (SeriesNode* n = ws.CurrentSeries->Next; n; n = n->Next) values.push_back(n->X);
    EXPECT_EQ(values, std::vector<double>(59, 3.0));
}

// SNHT's "Split&Test" of a part: a monthly series of 1961..1972 with a
// large shift in July 1964 and a smaller one in April 1969. The part from
// July 1964 is tested on its own and split again at April 1969: its first
// part holds the 57 months July 1964 .. March 1969, the second starts in
// April 1969.
TEST_F(YearPlacesTest, SplitOfAMonthlyPartFallsAtTheMonthOfItsChange) {
    Dec_Places = 2;
    std::string text;
    std::vector<double> values;
    for (int p = 1; p <= 144; ++p) {
        const double v = (p >= 43 ? 10.0 : 0.0) + (p >= 100 ? 2.0 : 0.0) + 0.2 * std::sin(p * 2.3);
        values.push_back(ParseReal(Fixed(v)).value_or(0.0));
        text += std::to_string(1961 + (p - 1) / 12) + " " + Fixed(v) + "\n";
    }
    WriteFile(path("TabAlex.txt"), "table\n");
    ASSERT_TRUE(openThroughMenu("shifts.txt", text));
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"Homog &1", "&SNHT - Single Series (shift)"}));
    TTestFormAB* whole = newest<TTestFormAB>();
    ASSERT_NE(whole, nullptr);
    EXPECT_NEAR(whole->ChangeYear, 1961 + 42 / 12.0, 1e-9);  // July 1964
    // The parts of the whole series, then the parts of its second part.
    auto split = [](TTestFormAB* w) {
        const auto before = window_test::All<TTestFormAB>();
        w->BitBtn5->click();
        window_test::Settle();
        std::vector<TTestFormAB*> parts;
        for (TTestFormAB* t : window_test::All<TTestFormAB>())
            if (std::find(before.begin(), before.end(), t) == before.end()) parts.push_back(t);
        return parts;
    };
    auto valuesOf = [](TTestFormAB* w) {
        std::vector<double> v;
        for (SeriesNode* n = w->SeriesCopy.get()->Next; n; n = n->Next) v.push_back(n->X);
        return v;
    };
    auto slice = [&](int from, int to) {  // positions from..to of the file
        return std::vector<double>(values.begin() + (from - 1), values.begin() + to);
    };
    const std::vector<TTestFormAB*> parts = split(whole);
    ASSERT_EQ(parts.size(), 2u);
    TTestFormAB* second = valuesOf(parts[0]) == slice(43, 144) ? parts[0] : parts[1];
    ASSERT_EQ(valuesOf(second), slice(43, 144));
    EXPECT_NEAR(second->ChangeYear, 1961 + 99 / 12.0, 1e-9);  // April 1969
    const std::vector<TTestFormAB*> inner = split(second);
    ASSERT_EQ(inner.size(), 2u);
    TTestFormAB* later = valuesOf(inner[0]).size() < valuesOf(inner[1]).size() ? inner[0] : inner[1];
    TTestFormAB* earlier = later == inner[0] ? inner[1] : inner[0];
    EXPECT_EQ(valuesOf(earlier), slice(43, 99));
    EXPECT_EQ(valuesOf(later), slice(100, 144));
    // Each part starts at the time of its first month.
    EXPECT_NEAR(earlier->SeriesCopy.get()->X, 1964.5, 1e-9);
    EXPECT_NEAR(later->SeriesCopy.get()->X, 1969.25, 1e-9);
}

// The saved values of the t-test (from the third value) and of the
// penalized maximal t-test (from the second) of a monthly series that
// starts in February (differenced): each at the time of its own month.
TEST_F(YearPlacesTest, SavedTestValuesOfAMonthlySeriesThatStartsInFebruary) {
    Dec_Places = 1;
    for (const char* table : {"TabTtest.txt", "TabPMT.txt"}) WriteFile(path(table), "table\n");
    std::string text;
    for (int k = 0; k < 60; ++k)
        text += std::to_string(1961 + k / 12) + " " + Fixed(k * (k < 30 ? 1.0 : 1.5) + 0.3 * std::sin(k)) + "\n";
    ASSERT_TRUE(openThroughMenu("rising.txt", text));
    ASSERT_TRUE(difference());
    ASSERT_EQ(ProgramWorkspace().CurrentSeries->Index, 59);
    for (const auto& [caption, first] : {std::pair{"T - &test", 3}, std::pair{"Penalized maximal t-test (PMT)", 2}}) {
        SCOPED_TRACE(caption);
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"Homog &1", caption}));
        TTestForm1* w = newest<TTestForm1>();
        ASSERT_NE(w, nullptr);
        std::filesystem::remove(path("TkValues.txt"));
        desk.expectSaveFile(path("TkValues.txt"));
        w->BitBtn3->click();
        const std::vector<Row> rows = ReadRows(path("TkValues.txt"));
        ASSERT_FALSE(rows.empty());
        // Position p of the differenced series is month p + 1 of the file:
        // its time is 1961 + p / 12.
        for (size_t j = 0; j < rows.size(); ++j) {
            const double t = 1961 + double(first + int(j)) / 12.0;
            EXPECT_NEAR(ParseReal(rows[j].label).value_or(0.0), t, 0.0051) << j;
        }
        delete w;
    }
}

// Two means around a year ("Plot (Visualize) Adjustments"): the period
// before and after counts years on every kind of data; on annual data one
// year is one value.
TEST_F(YearPlacesTest, TwoMeansAroundAYearCountYearsOfMonthsAndDays) {
    Dec_Places = 2;
    std::string monthly;
    for (int k = 0; k < 120; ++k) monthly += std::to_string(1961 + k / 12) + " " + Fixed(k < 60 ? 5.0 : 7.0) + "\n";
    std::string annual;
    for (int y = 1961; y <= 2000; ++y) annual += std::to_string(y) + " " + Fixed(y < 1981 ? 5.0 : 7.0) + "\n";
    const struct {
        const char* name;
        std::string text;
        const char* year;
        const char* period;
        const char* shownYear;  // the year the dialog offers: the middle one
        const char* solution;
    } cases[] = {
        // 1964..1965 are positions 37..60, 1966..1967 61..84.
        {"monthly.txt", monthly, "1966", "2", "1966", " Solution for: (37)-61-(84)"},
        // January of 1991 and of 1992: 31 rows each.
        {"daily.txt", MakeFile(Kind::Daily, false).text, "1992", "1", "1992", " Solution for: (1)-32-(62)"},
        {"annual.txt", annual, "1981", "10", "1981", " Solution for: (11)-21-(30)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openThroughMenu(c.name, c.text));
        std::string offered;
        desk.expectForm(QueryTwoValuesForm, [&](platform::FormModel& m) {
            offered = m.get("Edit1");
            m.fields["Edit1"] = c.year;
            m.fields["Edit2"] = c.period;
        });
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"Homog &1", "Plot (Visualize) Adjustments "}));
        EXPECT_EQ(offered, c.shownYear);
        TRegressionForm* w = newest<TRegressionForm>();
        ASSERT_NE(w, nullptr);
        const std::vector<std::string> memo = window_test::MemoLines(w->Memo1);
        EXPECT_NE(std::find(memo.begin(), memo.end(), c.solution), memo.end()) << testing::PrintToString(memo);
        delete w;
    }
}
