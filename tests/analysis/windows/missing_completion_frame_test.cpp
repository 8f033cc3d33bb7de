// Tools > "&Complete Missing Values" as a user meets it through the frame's
// menu bar: two files opened, merged, and the candidate completed over the
// whole period or over years typed into "Set &Years", on annual, monthly,
// daily and date series. The candidate drifts away from the reference, so
// that any other choice of values than the years chosen gives a visibly
// different mean. Every number is recomputed here from the values the test
// wrote: the period offered and kept, the report's period line, each row's
// label and each completed value, and the rows a daily file must not have
// (the days the calendar lacks).

#include "analysis/windows/missing_completion_window.h"
#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "app/two_files_dialog.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "ui/query_dialogs.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::WriteFile;

constexpr double M = -999.0;

enum class Kind { Annual, Monthly, Daily, Dates };

// One row of a series as the test wrote it.
struct Value {
    int year = 0;
    std::string label;  // the time written beside the value
    double x = M;       // reference
    double y = M;       // candidate
    bool day = true;    // false: a row of a day the calendar lacks
};

struct PairData {
    std::string refText, candText;
    // The series of the merged pair in the order of the report (the twelve
    // months of a daily file); the day numbers of a daily file come after.
    std::vector<std::vector<Value>> series;
};

// A value with two decimals, exactly as it reads back from its text.
double Cents(double v) { return std::round(v * 100.0) / 100.0; }
std::string Text(double v) { return v == M ? std::string("-999") : FixedText(v, 2); }

// A decimal time as the program writes it: whole years without decimals,
// else one decimal more than the data.
std::string DecimalTime(int year, int step, int steps) {
    if (step == 0) return std::to_string(year);
    return FixedText(year + double(step) / steps, int(Dec_Places) + 1);
}

// 1961-1990; the candidate misses 1963, 1972 and 1987, the reference 1980,
// both 1975.
PairData Annual() {
    PairData d;
    d.series.resize(1);
    for (int p = 1; p <= 30; ++p) {
        const int year = 1960 + p;
        Value v{year, std::to_string(year), Cents(10 + 0.5 * std::sin(1.3 * p)), 0.0};
        v.y = Cents(v.x + 0.1 * p + 0.2 * std::cos(p));
        if (year == 1963 || year == 1972 || year == 1987 || year == 1975) v.y = M;
        if (year == 1980 || year == 1975) v.x = M;
        d.refText += std::to_string(year) + " " + Text(v.x) + "\n";
        d.candText += std::to_string(year) + " " + Text(v.y) + "\n";
        d.series[0].push_back(v);
    }
    return d;
}

// 1920-1939, twelve rows a year; the candidate misses February 1921, June
// 1922 and August 1936, the reference March 1925, both October 1933.
PairData Monthly() {
    PairData d;
    d.series.resize(1);
    for (int p = 1; p <= 240; ++p) {
        const int year = 1920 + (p - 1) / 12, month = (p - 1) % 12 + 1;
        Value v{year, DecimalTime(year, month - 1, 12), Cents(10 + 8 * std::sin(0.52 * month) + 0.3 * std::cos(p)), 0.0};
        v.y = Cents(v.x + 0.02 * p);
        auto at = [&](int y, int m) { return year == y && month == m; };
        if (at(1921, 2) || at(1922, 6) || at(1936, 8) || at(1933, 10)) v.y = M;
        if (at(1925, 3) || at(1933, 10)) v.x = M;
        d.refText += std::to_string(year) + " " + Text(v.x) + "\n";
        d.candText += std::to_string(year) + " " + Text(v.y) + "\n";
        d.series[0].push_back(v);
    }
    return d;
}

// 1981-1982, 31 rows a year and a column a month. The candidate misses 14
// January 1981, 3 January 1982 and 15 March 1982, the reference 10 May
// 1981, both 20 July 1982. The days the calendar lacks hold the missing-value
// code in 1981; in 1982 some hold numbers that must be neither averaged nor
// completed: 29 February (both, far off the others), 30 February and 31
// April (the reference only).
PairData Daily() {
    PairData d;
    d.series.resize(12);
    for (int year = 1981; year <= 1982; ++year)
        for (int day = 1; day <= 31; ++day) {
            const std::string row = std::to_string(year) + " " + std::to_string(day);
            d.refText += row;
            d.candText += row;
            for (int month = 1; month <= 12; ++month) {
                using namespace std::chrono;
                const bool exists = year_month_day{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                                                   std::chrono::day{unsigned(day)}}.ok();
                const int p = (year - 1981) * 31 + day;
                Value v{year, DecimalTime(year, day - 1, 31), M, M, exists};
                if (exists) {
                    v.x = Cents(5 + month + 0.05 * day + 0.3 * std::sin(p + month));
                    v.y = Cents(v.x + 0.004 * ((year - 1981) * 372 + (month - 1) * 31 + day));
                    auto at = [&](int y, int m, int dd) { return year == y && month == m && day == dd; };
                    if (at(1981, 1, 14) || at(1982, 1, 3) || at(1982, 3, 15) || at(1982, 7, 20)) v.y = M;
                    if (at(1981, 5, 10) || at(1982, 7, 20)) v.x = M;
                } else if (year == 1982) {
                    if (month == 2 && day == 29) v.x = 500, v.y = 900;
                    if ((month == 2 && day == 30) || (month == 4 && day == 31)) v.x = 500;
                }
                d.refText += " " + Text(v.x);
                d.candText += " " + Text(v.y);
                d.series[size_t(month - 1)].push_back(v);
            }
            d.refText += "\n";
            d.candText += "\n";
        }
    return d;
}

// 120 days from 1 November 2005 to 28 February 2006; the candidate misses
// 10 November and 9 January, the reference 8 February.
PairData Dates() {
    PairData d;
    d.series.resize(1);
    d.refText = d.candText = "1:05/11/01\n";
    using namespace std::chrono;
    const sys_days first = sys_days(std::chrono::year{2005} / November / 1);
    for (int p = 1; p <= 120; ++p) {
        const year_month_day date{first + days(p - 1)};
        char label[16];
        std::snprintf(label, sizeof label, "%02d/%02u/%02u", int(date.year()) % 100, unsigned(date.month()),
                      unsigned(date.day()));
        Value v{int(date.year()), label, Cents(10 + std::sin(0.2 * p)), 0.0};
        v.y = Cents(v.x + 0.03 * p);
        if (p == 10 || p == 70) v.y = M;
        if (p == 100) v.x = M;
        d.refText += Text(v.x) + "\n";
        d.candText += Text(v.y) + "\n";
        d.series[0].push_back(v);
    }
    return d;
}

// A row of the report: "> series ;  label ;  ..." with the four numbers of a
// completed value, or none for a missing reference value.
struct Row {
    int series = 0;
    std::string label;
    bool completed = false;
    double avgRef = 0, avgCan = 0, ref = 0, value = 0;
};

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::vector<Row> ReportRows(const std::string& memo) {
    std::vector<Row> rows;
    std::istringstream in(memo);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("> ", 0) != 0 || line.size() < 3 || !std::isdigit(static_cast<unsigned char>(line[2]))) continue;
        std::vector<std::string> f;
        std::istringstream fields(line.substr(2));
        for (std::string part; std::getline(fields, part, ';');) f.push_back(Trim(part));
        Row r;
        r.series = std::stoi(f.at(0));
        r.label = f.at(1);
        if (f.at(2) != "missing value in Reference Series") {
            r.completed = true;
            r.avgRef = ParseReal(f.at(2)).value_or(M);
            r.avgCan = ParseReal(f.at(3)).value_or(M);
            r.ref = ParseReal(f.at(4)).value_or(M);
            r.value = ParseReal(f.at(5)).value_or(M);
        }
        rows.push_back(r);
    }
    return rows;
}

struct Case {
    Kind kind;
    const char* name;
    const char* whole;  // the period offered
    int begin = 0;      // years typed; 0: the whole period
    int end = 0;
    const char* far = "";    // an end year typed beyond the data ...
    const char* farLabel = "";  // ... and the period it gives
    const char* label = "";     // the period kept for the years typed
};

const Case Cases[] = {
    {Kind::Annual, "annual whole", "1961 - 1990"},
    {Kind::Annual, "annual 1965-1970", "1961 - 1990", 1965, 1970, "2500", "1965 - 1990", "1965 - 1970"},
    {Kind::Monthly, "monthly whole", "1920 - 1939"},
    {Kind::Monthly, "monthly 1925-1930", "1920 - 1939", 1925, 1930, "2159", "1925 - 1939", "1925 - 1930"},
    {Kind::Daily, "daily whole", "1981 - 1982"},
    {Kind::Daily, "daily 1982", "1981 - 1982", 1982, 1982, "2042", "1982 - 1982", "1982 - 1982"},
    {Kind::Dates, "dates whole", "2005 - 2006"},
    {Kind::Dates, "dates 2006", "2005 - 2006", 2006, 2006, "2100", "2006 - 2006", "2006 - 2006"},
};

class MissingCompletionFrameTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->show();
        Dec_Places = 2;
    }
    void TearDown() override {
        ProgramWorkspace().DataModified = false;
        FrameTest::TearDown();
    }
    bool open(const std::string& name, const std::string& text) {
        WriteFile(path(name), text);
        desk.expectOpenFiles({path(name)});
        if (ProgramWorkspace().DataModified) desk.expect("has been modified", platform::Answer::No);
        return menu_bar_path::Choose(*frame, {"&File", "&Open ..."}) && ProgramWorkspace().CurrentFileName == path(name);
    }
    bool merge(const PairData& d) {
        if (!open("ref.txt", d.refText) || !open("cand.txt", d.candText)) return false;
        const int count = int(ProgramWorkspace().OpenFiles.size());
        desk.expectForm(TwoFilesForm, [count](platform::FormModel& m) {
            m.fields["ComboBox1"] = std::to_string(count - 2);
            m.fields["ComboBox2"] = std::to_string(count - 1);
            m.fields["lab_usemask"] = "0";
        });
        return menu_bar_path::Choose(*frame, {"&File", "&Merge Two Files ..."}) &&
               ProgramWorkspace().PairSecondFile == path("cand.txt");
    }
};

}  // namespace

TEST_F(MissingCompletionFrameTest, CompletesOverTheYearsChosen) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        const PairData d = c.kind == Kind::Annual    ? Annual()
                           : c.kind == Kind::Monthly ? Monthly()
                           : c.kind == Kind::Daily   ? Daily()
                                                     : Dates();
        ASSERT_TRUE(merge(d));
        const int b = c.begin ? c.begin : d.series[0].front().year;
        const int e = c.begin ? c.end : d.series[0].back().year;

        // The period chosen, answered as a user does; an end typed beyond
        // the data first.
        desk.expectForm(ReplaceFormName, [&](platform::FormModel& m) {
            EXPECT_EQ(m.get("LabelYears"), c.whole);
            m.fields["Action"] = c.begin ? "Certain" : "Go";
        });
        if (c.begin) {
            desk.expectForm(ReplaceFormName, [](platform::FormModel& m) { m.fields["Action"] = "SetYears"; });
            desk.expectForm(QueryTwoValuesForm, [&](platform::FormModel& m) {
                m.fields["Edit1"] = std::to_string(c.begin);
                m.fields["Edit2"] = c.far;
            });
            desk.expectForm(ReplaceFormName, [&](platform::FormModel& m) {
                EXPECT_EQ(m.get("LabelYears"), c.farLabel);
                m.fields["Action"] = "SetYears";
            });
            desk.expectForm(QueryTwoValuesForm, [&](platform::FormModel& m) {
                m.fields["Edit1"] = std::to_string(c.begin);
                m.fields["Edit2"] = std::to_string(c.end);
            });
            desk.expectForm(ReplaceFormName, [&](platform::FormModel& m) {
                EXPECT_EQ(m.get("LabelYears"), c.label);
                m.fields["Action"] = "Go";
            });
        }
        desk.expect("Series has/have been changed", platform::Answer::OK);
        if (c.kind == Kind::Daily || c.kind == Kind::Dates) desk.expect("Daily values saving", platform::Answer::OK);
        std::string memo;
        desk.expectForm(ReplaceFormName, [&](platform::FormModel& m) { memo = m.get("Memo1"); }, false);
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Tools", "&Complete Missing Values"}));
        ASSERT_TRUE(desk.queueEmpty());

        // What the completion must give, from the values written: the means
        // of the complete pairs of the years b..e, per series.
        std::vector<Row> expected;
        std::vector<std::vector<double>> expectedY(d.series.size());
        int completed = 0;
        for (size_t s = 0; s < d.series.size(); ++s) {
            double sumRef = 0, sumCan = 0;
            int n = 0;
            for (const Value& v : d.series[s])
                if (v.day && v.year >= b && v.year <= e && v.x != M && v.y != M) sumRef += v.x, sumCan += v.y, ++n;
            ASSERT_GT(n, 0);
            const double avgRef = sumRef / n, avgCan = sumCan / n;
            for (const Value& v : d.series[s]) {
                expectedY[s].push_back(v.y);
                if (!v.day) continue;
                if (v.x == M) {
                    expected.push_back(Row{int(s + 1), v.label});
                } else if (v.y == M) {
                    // Kept with the two decimals of the data.
                    const double value = Cents(v.x + (avgCan - avgRef));
                    expected.push_back(Row{int(s + 1), v.label, true, avgRef, avgCan, v.x, value});
                    expectedY[s].back() = value;
                    ++completed;
                }
            }
        }

        EXPECT_NE(memo.find(" Average taken from period " + std::to_string(b) + " - " + std::to_string(e) + "\n"),
                  std::string::npos) << memo;
        EXPECT_NE(memo.find(">" + std::to_string(completed) + " values have been replaced \n"), std::string::npos)
            << memo;
        // Numbers of monthly and daily data are printed with one decimal more.
        const bool finer = c.kind == Kind::Monthly || c.kind == Kind::Daily;
        const double tolerance = 0.5 * std::pow(10.0, -(Dec_Places + (finer ? 1 : 0))) + 1e-9;
        const std::vector<Row> rows = ReportRows(memo);
        ASSERT_EQ(rows.size(), expected.size()) << memo;
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(expected[i].label);
            EXPECT_EQ(rows[i].series, expected[i].series);
            EXPECT_EQ(rows[i].label, expected[i].label);
            ASSERT_EQ(rows[i].completed, expected[i].completed);
            if (!expected[i].completed) continue;
            EXPECT_NEAR(rows[i].avgRef, expected[i].avgRef, tolerance);
            EXPECT_NEAR(rows[i].avgCan, expected[i].avgCan, tolerance);
            EXPECT_NEAR(rows[i].ref, expected[i].ref, tolerance);
            EXPECT_NEAR(rows[i].value, expected[i].value, tolerance);
        }

        // The data in memory: the completed values, every other value as
        // written (the rows of days the calendar lacks too), and the day
        // numbers of a daily file untouched.
        const Workspace& ws = ProgramWorkspace();
        for (size_t s = 0; s < d.series.size(); ++s) {
            const Series series = ws.SeriesCount > 0 ? ws.SeriesList[s + 1] : ws.CurrentSeries;
            const std::vector<double> ys = series_builders::Ys(series);
            ASSERT_EQ(ys.size(), expectedY[s].size());
            for (size_t p = 0; p < ys.size(); ++p)
                EXPECT_NEAR(ys[p], expectedY[s][p], 1e-9) << "series " << s + 1 << " row " << p + 1;
        }
        if (c.kind == Kind::Daily) {
            ASSERT_EQ(ws.SeriesCount, 13);
            const std::vector<double> days = series_builders::Ys(ws.SeriesList[13]);
            for (size_t p = 0; p < days.size(); ++p) EXPECT_EQ(days[p], double(p % 31 + 1));
        }
    }
}

// A period without a complete pair gives no average: the tool says why,
// changes no value, leaves the data unmarked and writes no working copy.
TEST_F(MissingCompletionFrameTest, APeriodWithoutACompletePairChangesNothing) {
    const PairData d = Annual();
    ASSERT_TRUE(merge(d));
    const Workspace& ws = ProgramWorkspace();
    const std::vector<double> before = series_builders::Ys(ws.CurrentSeries);
    ASSERT_FALSE(ws.DataModified);
    desk.expectForm(ReplaceFormName, [](platform::FormModel& m) { m.fields["Action"] = "Certain"; });
    desk.expectForm(ReplaceFormName, [](platform::FormModel& m) { m.fields["Action"] = "SetYears"; });
    // 1975 misses both values.
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "1975";
        m.fields["Edit2"] = "1975";
    });
    desk.expectForm(ReplaceFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("LabelYears"), "1975 - 1975");
        m.fields["Action"] = "Go";
    });
    desk.expect(" No complete pair of values in the period 1975 - 1975 - no average, no value was completed. "
                "\r The series have not been changed. ",
                platform::Answer::OK);
    std::string memo;
    desk.expectForm(ReplaceFormName, [&](platform::FormModel& m) {
        memo = m.get("Memo1");
        EXPECT_EQ(m.get("BitBtnGo"), "1");  // another period can be tried
    }, false);
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Tools", "&Complete Missing Values"}));
    EXPECT_TRUE(desk.queueEmpty());
    EXPECT_NE(memo.find("1963 ;  no average for the period, value not completed"), std::string::npos) << memo;
    EXPECT_EQ(series_builders::Ys(ws.CurrentSeries), before);
    EXPECT_FALSE(ws.DataModified);
    EXPECT_FALSE(std::filesystem::exists(path("Adjusted.txt")));
    for (const auto& dialog : desk.dialogs())
        EXPECT_EQ(dialog.text.find("has/have been changed"), std::string::npos) << dialog.text;
}
