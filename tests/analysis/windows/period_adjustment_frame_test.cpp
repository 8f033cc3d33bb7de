// Tools > "&Adjust Series " as a user reaches it through the frame's menu
// bar, with "Average(s)" (and "Normalize Series" with "Certain period"), on
// annual, monthly, daily and date series written here with a trend, so that
// only the values of the chosen years give the mean this test computes from
// what it wrote: the period shown and clamped by "&Set  Years", the value
// field, the adjusted values in the workspace and in Adjusted.txt, and the
// anomalies over the period.

#include "analysis/windows/period_adjustment_window.h"

#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "homogeneity/windows/window_test_support.h"
#include "ui/edit_form.h"
#include "ui/query_dialogs.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using series_builders::Xs;
using testing_support::ReadFile;
using testing_support::WriteFile;

constexpr double M = -999.0;
const char* const Changed = "The series has/have been changed";
const char* const DatesLost = "Daily values saving";
const char* const DayNumbers = " The day numbers of a daily file are not adjusted ";

enum class Kind { Annual, Monthly, Daily, Dates, Columns };

// A value as the file holds it: the calendar year it lies in, and whether
// it is a value at all (not the missing-value code, not a day the calendar
// lacks).
struct Cell {
    int year = 0;
    double value = 0.0;
    bool real = true;
};

struct Data {
    std::string text;
    std::vector<std::vector<Cell>> series;  // in the order of the workspace
    std::vector<double> days;               // the day column of a daily file
};

// The value written, as the reader gets it back.
double Stored(double v) { return ParseReal(FixedText(v, 2)).value(); }

std::string Text(const Cell& c) { return c.value == M ? "-999" : FixedText(c.value, 2); }

// 1951-2010; the sixteenth value missing.
Data Annual() {
    Data d;
    d.series.resize(1);
    for (int y = 1951; y <= 2010; ++y) {
        Cell c{y, Stored(10 + 0.05 * (y - 1951) + 0.4 * std::sin(1.7 * y)), y != 1966};
        if (!c.real) c.value = M;
        d.series[0].push_back(c);
        d.text += std::to_string(y) + " " + Text(c) + "\n";
    }
    return d;
}

double MonthValue(int y, int m) { return 8 + 0.04 * (y - 1951) + 6 * std::sin(m * 0.52) + 0.3 * std::sin(2.3 * (y * 12 + m)); }

// Twelve rows a year, 1951-2010; May 1965 missing.
Data Monthly() {
    Data d;
    d.series.resize(1);
    for (int y = 1951; y <= 2010; ++y)
        for (int m = 1; m <= 12; ++m) {
            Cell c{y, Stored(MonthValue(y, m)), !(y == 1965 && m == 5)};
            if (!c.real) c.value = M;
            d.series[0].push_back(c);
            d.text += std::to_string(y) + " " + Text(c) + "\n";
        }
    return d;
}

// The same months as twelve columns of an annual file.
Data Columns() {
    Data d;
    d.series.resize(12);
    for (int y = 1951; y <= 2010; ++y) {
        d.text += std::to_string(y);
        for (int m = 1; m <= 12; ++m) {
            const Cell c{y, Stored(MonthValue(y, m)), true};
            d.series[size_t(m - 1)].push_back(c);
            d.text += " " + Text(c);
        }
        d.text += "\n";
    }
    return d;
}

// Thirty-one rows a year, 1959-1992, a column a month. Days the calendar
// lacks hold the missing-value code, except 30 February 1970, which holds a
// number that is no value.
Data Daily() {
    using namespace std::chrono;
    Data d;
    d.series.resize(12);
    for (int y = 1959; y <= 1992; ++y)
        for (int day = 1; day <= 31; ++day) {
            d.text += std::to_string(y) + " " + std::to_string(day);
            d.days.push_back(day);
            for (int m = 1; m <= 12; ++m) {
                Cell c{y, 0.0, year_month_day{year{y}, month{unsigned(m)}, std::chrono::day{unsigned(day)}}.ok()};
                c.value = c.real ? Stored(5 + 0.06 * (y - 1959) + 10 * std::sin(m * 0.5) + 0.02 * day +
                                          0.2 * std::sin((y * 31 + day) * 1.3 + m))
                                 : (y == 1970 && m == 2 && day == 30 ? 99.0 : M);
                d.series[size_t(m - 1)].push_back(c);
                d.text += " " + Text(c);
            }
            d.text += "\n";
        }
    return d;
}

// A value a day from 1 January 1988 to 31 December 1992, rising faster as
// it goes; the twentieth missing.
Data Dates() {
    using namespace std::chrono;
    Data d;
    d.series.resize(1);
    d.text = "1:1988/01/01\n";
    const sys_days first = sys_days(year{1988} / January / 1);
    const int count = int((sys_days(year{1992} / December / 31) - first).count()) + 1;
    for (int k = 0; k < count; ++k) {
        const int y = int(year_month_day{first + days(k)}.year());
        const double t = double(k) / count;
        Cell c{y, Stored(12 + 4 * t * t + 0.5 * std::sin(k * 0.7)), k != 19};
        if (!c.real) c.value = M;
        d.series[0].push_back(c);
        d.text += Text(c) + "\n";
    }
    return d;
}

Data Make(Kind k) {
    switch (k) {
    case Kind::Annual: return Annual();
    case Kind::Monthly: return Monthly();
    case Kind::Daily: return Daily();
    case Kind::Dates: return Dates();
    case Kind::Columns: return Columns();
    }
    return {};
}

struct Stats {
    double mean = 0.0;
    double sd = 0.0;
    int n = 0;
};

// Mean and deviation (divisor n - 1) of the values of the years from..to.
Stats Period(const std::vector<Cell>& s, int from, int to) {
    Stats st;
    double sum = 0.0;
    for (const Cell& c : s)
        if (c.real && c.year >= from && c.year <= to) {
            sum += c.value;
            ++st.n;
        }
    if (st.n == 0) return st;
    st.mean = sum / st.n;
    double ss = 0.0;
    for (const Cell& c : s)
        if (c.real && c.year >= from && c.year <= to) ss += (c.value - st.mean) * (c.value - st.mean);
    st.sd = st.n > 1 ? std::sqrt(ss / (st.n - 1)) : 0.0;
    return st;
}

Stats Period(const std::vector<double>& now, const std::vector<Cell>& s, int from, int to) {
    std::vector<Cell> cells = s;
    for (size_t i = 0; i < cells.size(); ++i) cells[i].value = now[i];
    return Period(cells, from, to);
}

// The fields of every line of a file.
std::vector<std::vector<std::string>> Rows(const std::string& file) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(ReadFile(file));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string f; fields >> f;) row.push_back(f);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

double Number(const std::string& text) { return ParseReal(text).value_or(1e300); }

class PeriodAdjustmentFrameTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->show();
        Dec_Places = 2;
        ASSERT_TRUE(Stat_Pop);  // deviations with the divisor n - 1, as computed here
    }
    void TearDown() override {
        window_test::DeleteTopLevel<TEditForm>();
        ProgramWorkspace().DataModified = false;
        FrameTest::TearDown();
    }
    bool open(const std::string& name, const std::string& text) {
        ProgramWorkspace().DataModified = false;  // no question about saving
        std::filesystem::remove(path("Adjusted.txt"));
        WriteFile(path(name), text);
        desk.expectOpenFiles({path(name)});
        return menu_bar_path::Choose(*frame, {"&File", "&Open ..."}) &&
               ProgramWorkspace().CurrentFileName == path(name);
    }
    bool adjustSeries() { return menu_bar_path::Choose(*frame, {"&Tools", "&Adjust Series "}); }
    // The value field holds Dec_Places + 3 decimals.
    double fieldTolerance() const { return 0.5 * std::pow(10.0, -(Dec_Places + 3)) + 1e-12; }
};

struct SingleCase {
    const char* name;
    Kind kind;
    const char* choice;  // Add, Multiply, Normalize
    int typedBegin = 0;  // 0: the period of the settings
    int typedEnd = 0;
    const char* label;
    int from, to;
};

// One series: the period's mean (and deviation) of the values of its years.
TEST_F(PeriodAdjustmentFrameTest, OneSeriesTakesTheValuesOfThePeriodsYears) {
    const SingleCase cases[] = {
        {"annual, add", Kind::Annual, "RadioButton1", 0, 0, "1961 - 1990", 1961, 1990},
        {"annual, normalize", Kind::Annual, "RadioButton3", 0, 0, "1961 - 1990", 1961, 1990},
        {"monthly, add", Kind::Monthly, "RadioButton1", 0, 0, "1961 - 1990", 1961, 1990},
        {"monthly, multiply", Kind::Monthly, "RadioButton2", 1981, 2000, "1981 - 2000", 1981, 2000},
        {"monthly, normalize", Kind::Monthly, "RadioButton3", 1971, 1980, "1971 - 1980", 1971, 1980},
        {"dates, add", Kind::Dates, "RadioButton1", 1990, 1990, "1990 - 1990", 1990, 1990},
        {"dates, multiply", Kind::Dates, "RadioButton2", 1800, 1989, "1988 - 1989", 1988, 1989},
    };
    for (const SingleCase& c : cases) {
        SCOPED_TRACE(c.name);
        NormBeg = 1961;
        NormEnd = 1990;
        NormChecked = false;
        const Data data = Make(c.kind);
        const std::vector<Cell>& cells = data.series[0];
        ASSERT_TRUE(open("station.txt", data.text));
        const Stats want = Period(cells, c.from, c.to);
        ASSERT_GT(want.n, 1);
        // The data tell the period apart: the whole series has another mean.
        const Stats whole = Period(cells, -100000, 100000);
        ASSERT_GT(std::fabs(whole.mean - want.mean), 0.1);

        const std::string choice = c.choice;
        const bool normalize = choice == "RadioButton3";
        desk.expectForm(AdjustFormName, [&](platform::FormModel& m) {
            EXPECT_EQ(m.get("Label1"), "1961 - 1990");
            EXPECT_EQ(m.get("Tabs"), "");
            m.fields["Choice"] = choice;
            m.fields[normalize ? "CheckBox4" : "CheckBox1"] = "1";
            m.fields["Action"] = "Option";
        });
        if (c.typedBegin != 0) {
            desk.expectForm(AdjustFormName, [](platform::FormModel& m) { m.fields["Action"] = "SetYears"; });
            desk.expectForm(QueryTwoValuesForm, [&](platform::FormModel& m) {
                m.fields["Edit1"] = std::to_string(c.typedBegin);
                m.fields["Edit2"] = std::to_string(c.typedEnd);
            });
        }
        std::string field;
        desk.expectForm(AdjustFormName, [&](platform::FormModel& m) {
            EXPECT_EQ(m.get("Label1"), c.label);
            EXPECT_EQ(m.get("Button3Visible"), "1");
            field = m.get("Edit1");
            m.fields["Action"] = "Adjust";
        });
        desk.expect(Changed, platform::Answer::OK);
        if (c.kind == Kind::Dates) desk.expect(DatesLost, platform::Answer::OK);
        ASSERT_TRUE(adjustSeries());
        EXPECT_TRUE(desk.queueEmpty());

        // The value field against the period computed here.
        const double tol = fieldTolerance();
        double value = 0.0, sd = 1.0;
        if (normalize) {
            const size_t semicolon = field.find(';');
            ASSERT_NE(semicolon, std::string::npos) << field;
            value = Number(field.substr(0, semicolon));
            sd = Number(field.substr(semicolon + 1));
            EXPECT_NEAR(value, want.mean, tol) << field;
            EXPECT_NEAR(sd, want.sd, tol) << field;
        } else if (choice == "RadioButton1") {
            value = Number(field);
            EXPECT_NEAR(value, -want.mean, tol) << field;
        } else {
            value = Number(field);
            EXPECT_NEAR(value, 1.0 / want.mean, tol) << field;
        }
        auto expected = [&](const Cell& cell) {
            if (!cell.real) return M;
            if (normalize) return (cell.value - want.mean) / want.sd;
            if (choice == "RadioButton1") return cell.value - want.mean;
            return cell.value / want.mean;
        };

        // The workspace.
        const std::vector<double> now = Xs(ProgramWorkspace().CurrentSeries);
        ASSERT_EQ(now.size(), cells.size());
        for (size_t i = 0; i < now.size(); ++i) ASSERT_NEAR(now[i], expected(cells[i]), 1e-3) << i;
        // The anomalies (ratios, standard scores) over the period.
        const Stats after = Period(now, cells, c.from, c.to);
        EXPECT_NEAR(after.mean, choice == "RadioButton2" ? 1.0 : 0.0, 1e-3);
        if (normalize) {
            EXPECT_NEAR(after.sd, 1.0, 1e-3);
        }

        // The working file: a row a value, the value after the label.
        const auto rows = Rows(path("Adjusted.txt"));
        ASSERT_EQ(rows.size(), cells.size());
        const double written = 0.5 * std::pow(10.0, -Dec_Places) + 1e-9;
        for (size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), 2u) << i;
            ASSERT_NEAR(Number(rows[i][1]), expected(cells[i]), written + 1e-3) << i;
        }
        EXPECT_TRUE(ProgramWorkspace().DataModified);
    }
}

// "&Set  Years" keeps the years typed in the settings and clamps the
// window's period to the years of the data.
TEST_F(PeriodAdjustmentFrameTest, SetYearsClampsToTheYearsOfTheData) {
    struct Typed {
        int begin, end;
    };
    const Typed typed[] = {{1800, 3100}, {1975, 1960}, {3001, 1980}, {1990, 1990}};
    const struct {
        Kind kind;
        const char* name;
        std::vector<std::string> labels;  // after each typed period
    } cases[] = {
        {Kind::Annual, "annual", {"1951 - 2010", "1975 - 2010", "1951 - 1980", "1990 - 1990"}},
        {Kind::Monthly, "monthly", {"1951 - 2010", "1975 - 2010", "1951 - 1980", "1990 - 1990"}},
        {Kind::Daily, "daily", {"1959 - 1992", "1975 - 1992", "1959 - 1980", "1990 - 1990"}},
        {Kind::Dates, "dates", {"1988 - 1992", "1988 - 1992", "1988 - 1992", "1990 - 1990"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(std::string(c.name) + ".txt", Make(c.kind).text));
        desk.expectForm(AdjustFormName, [](platform::FormModel& m) {
            m.fields["CheckBox1"] = "1";
            m.fields["Action"] = "SetYears";
        });
        for (size_t i = 0; i < std::size(typed); ++i) {
            const Typed t = typed[i];
            const std::string label = c.labels[i];
            desk.expectForm(QueryTwoValuesForm, [t](platform::FormModel& m) {
                m.fields["Edit1"] = std::to_string(t.begin);
                m.fields["Edit2"] = std::to_string(t.end);
            });
            const bool more = i + 1 < std::size(typed);
            desk.expectForm(
                AdjustFormName,
                [t, label, more](platform::FormModel& m) {
                    EXPECT_EQ(m.get("Label1"), label) << t.begin << " " << t.end;
                    EXPECT_EQ(NormBeg, t.begin);
                    EXPECT_EQ(NormEnd, t.end);
                    if (more) m.fields["Action"] = "SetYears";
                },
                more);
        }
        ASSERT_TRUE(adjustSeries());
        EXPECT_TRUE(desk.queueEmpty());
        EXPECT_FALSE(std::filesystem::exists(path("Adjusted.txt")));
    }
}

struct AllCase {
    Kind kind;
    const char* name;
    int tabs;
};

// A file of several series: every month its own mean over the period's
// years; the day numbers of a daily file are times and stay as they are.
TEST_F(PeriodAdjustmentFrameTest, AllSeriesTakeTheirOwnMeans) {
    const AllCase cases[] = {
        {Kind::Columns, "twelve columns", 12},
        {Kind::Daily, "daily", 13},
    };
    for (const AllCase& c : cases) {
        SCOPED_TRACE(c.name);
        NormBeg = 1961;
        NormEnd = 1990;
        const Data data = Make(c.kind);
        ASSERT_TRUE(open("months.txt", data.text));
        Workspace& ws = ProgramWorkspace();
        ASSERT_EQ(ws.SeriesCount, c.tabs);
        std::vector<Stats> want;
        for (const auto& s : data.series) want.push_back(Period(s, 1961, 1990));
        const bool daily = c.kind == Kind::Daily;
        if (daily) {
            // The number on 30 February is no value of the period.
            std::vector<Cell> february = data.series[1];
            for (Cell& cell : february) cell.real = cell.real || cell.value == 99.0;
            ASSERT_GT(Period(february, 1961, 1990).mean - want[1].mean, 0.05);
        }
        const double tol = fieldTolerance();
        desk.expectForm(AdjustFormName, [&](platform::FormModel& m) {
            EXPECT_EQ(m.get("Button2"), "1");
            m.fields["CheckBox1"] = "1";
            m.fields["Action"] = "Option";
        });
        // The window opens on the tab chosen last (a month of the file).
        desk.expectForm(AdjustFormName, [&](platform::FormModel& m) {
            const int tab = std::stoi(m.get("Tab"));
            ASSERT_TRUE(tab >= 0 && tab < 12) << tab;
            EXPECT_NEAR(Number(m.get("Edit1")), -want[size_t(tab)].mean, tol) << m.get("Edit1");
            m.fields["Tab"] = daily ? "12" : "1";
            m.fields["Action"] = "Tab";
        });
        if (daily) {
            // The day numbers: no mean, and "&Adjust" says why.
            desk.expectForm(AdjustFormName, [](platform::FormModel& m) {
                EXPECT_EQ(m.get("Edit1"), "");
                m.fields["Action"] = "Adjust";
            });
            desk.expect(DayNumbers, platform::Answer::OK);
            desk.expectForm(AdjustFormName, [](platform::FormModel& m) {
                m.fields["Tab"] = "1";
                m.fields["Action"] = "Tab";
            });
        }
        desk.expectForm(AdjustFormName, [&](platform::FormModel& m) {
            EXPECT_NEAR(Number(m.get("Edit1")), -want[1].mean, tol) << m.get("Edit1");
            m.fields["Action"] = "AdjustAll";
        });
        desk.expect(Changed, platform::Answer::OK);  // once, for the last month
        if (daily) desk.expect(DatesLost, platform::Answer::OK);
        const auto before = window_test::All<TEditForm>();
        ASSERT_TRUE(adjustSeries());
        EXPECT_TRUE(desk.queueEmpty());

        // The report: a line a month with its own mean.
        TEditForm* report = window_test::NewSince(before);
        ASSERT_NE(report, nullptr);
        const std::vector<std::string> lines = report->Lines();
        ASSERT_GE(lines.size(), 13u);
        EXPECT_EQ(lines[0], " Series:  Adjustment: ");
        for (int m = 1; m <= 12; ++m) {
            const std::string& line = lines[size_t(m)];
            const std::string prefix = std::to_string(m) + ": ";
            ASSERT_EQ(line.substr(0, prefix.size()), prefix);
            EXPECT_NEAR(Number(line.substr(prefix.size())), -want[size_t(m - 1)].mean, tol) << line;
        }
        for (size_t i = 13; i < lines.size(); ++i) EXPECT_TRUE(lines[i].empty()) << lines[i];

        // The workspace: anomalies of every month; the day numbers as read.
        const auto rows = Rows(path("Adjusted.txt"));
        ASSERT_EQ(rows.size(), data.series[0].size());
        const double written = 0.5 * std::pow(10.0, -Dec_Places - (daily ? 1 : 0)) + 1e-9;
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE(m);
            const auto& cells = data.series[size_t(m - 1)];
            const std::vector<double> now = Xs(ws.SeriesList[size_t(m)]);
            ASSERT_EQ(now.size(), cells.size());
            for (size_t i = 0; i < now.size(); ++i) {
                if (cells[i].value == M) {
                    ASSERT_EQ(now[i], M) << i;
                    ASSERT_EQ(Number(rows[i][size_t(m)]), M) << i;
                    continue;
                }
                if (!cells[i].real) continue;  // a number on a day the calendar lacks
                const double want_i = cells[i].value - want[size_t(m - 1)].mean;
                ASSERT_NEAR(now[i], want_i, 1e-3) << i;
                ASSERT_NEAR(Number(rows[i][size_t(m)]), want_i, written + 1e-3) << i;
            }
            EXPECT_NEAR(Period(now, cells, 1961, 1990).mean, 0.0, 1e-3);
        }
        if (daily) {
            EXPECT_EQ(Xs(ws.SeriesList[13]), data.days);
            for (size_t i = 0; i < rows.size(); ++i) {
                ASSERT_EQ(rows[i].size(), 14u) << i;  // the label, twelve months, the day
                ASSERT_EQ(Number(rows[i][13]), data.days[i]) << i;
            }
        }
        EXPECT_TRUE(ws.DataModified);
        window_test::DeleteTopLevel<TEditForm>();
    }
}

// "&Multiply Value" with "Average(s)" on data of any magnitude (station
// pressure in Pa, a height, precipitation): the field shows a factor of six
// significant digits, never 0, every value becomes its ratio to the period
// mean and the period mean of the ratios is 1. A factor the user types
// instead is used as typed.
TEST_F(PeriodAdjustmentFrameTest, MultiplyByAveragesOfLargeValues) {
    struct Case {
        const char* name;
        double mean;
        const char* field;  // Dec_Places 2: five decimals at least
        const char* typed;  // empty: the field as shown
    };
    const Case cases[] = {
        {"pressure", 101325, "0.00000986923", ""},
        {"height", 5500, "0.000181818", ""},
        {"precipitation", 617.03, "0.00162067", ""},
        {"pressure, typed", 101325, "0.00000986923", "0.00001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NormBeg = 1961;
        NormEnd = 1990;
        NormChecked = false;
        // 1961-1990 around the mean, deviations that cancel out.
        std::vector<double> values;
        std::string text;
        for (int i = 0; i < 30; ++i) {
            values.push_back(Stored(c.mean + (i % 2 ? -1 : 1) * 0.5 * (i / 2)));
            text += std::to_string(1961 + i) + " " + FixedText(values.back(), 2) + "\n";
        }
        ASSERT_TRUE(open("station.txt", text));
        const std::string typed = c.typed;
        desk.expectForm(AdjustFormName, [](platform::FormModel& m) {
            m.fields["Choice"] = "RadioButton2";
            m.fields["CheckBox1"] = "1";
            m.fields["Action"] = "Option";
        });
        desk.expectForm(AdjustFormName, [&](platform::FormModel& m) {
            EXPECT_EQ(m.get("Edit1"), c.field);
            if (!typed.empty()) m.fields["Edit1"] = typed;
            m.fields["Action"] = "Adjust";
        });
        desk.expect(Changed, platform::Answer::OK);
        ASSERT_TRUE(adjustSeries());
        EXPECT_TRUE(desk.queueEmpty());
        const double factor = typed.empty() ? 1.0 / c.mean : Number(typed);
        const std::vector<double> now = Xs(ProgramWorkspace().CurrentSeries);
        ASSERT_EQ(now.size(), values.size());
        double sum = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_NEAR(now[i], values[i] * factor, 0.5e-5) << i;
            sum += now[i];
        }
        if (typed.empty()) {
            EXPECT_EQ(FixedText(sum / double(now.size()), Dec_Places + 3), "1.00000");
        }
        const auto rows = Rows(path("Adjusted.txt"));
        ASSERT_EQ(rows.size(), values.size());
        EXPECT_NEAR(Number(rows[0][1]), now[0], 1e-9);
    }
}

}  // namespace
