// The working file "Adjusted.txt" as a user meets it through the frame's
// menu bar: after the user-defined adjustment, Tools > "&Adjust Series " and
// the completion of missing values, on annual, monthly, daily and date
// series. What the file holds afterwards, and what the messages say about it:
// a daily or date series is written with rows counted instead of dates and
// the warning comes after the file exists; no message names a file that is
// not there.

#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"

#include "analysis/windows/missing_completion_window.h"
#include "analysis/windows/period_adjustment_window.h"
#include "app/two_files_dialog.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "homogeneity/windows/adjust_dialog.h"
#include "homogeneity/windows/window_test_support.h"
#include "ui/edit_form.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

enum class Kind { Annual, Monthly, Daily, Dates };

const char* const Changed = "The series has/have been changed";
const char* const Completed = "Series has/have been changed";
const char* const DatesLost =
    "Daily values saving not supported so far!\r The file was not created correctly - \r - time (date) "
    "information was lost.";

struct Case {
    Kind kind;
    const char* name;
    int rows;             // rows of Adjusted.txt
    const char* firstLabel;
    const char* lastLabel;
    bool datesLost;
    bool severalSeries;   // the adjustment windows stay open after "&Adjust"
};

const Case Cases[] = {
    {Kind::Annual, "annual", 20, "1961", "1980", false, false},
    {Kind::Monthly, "monthly", 36, "1961", "1963.92", false, false},
    // A daily file is written as the columns it holds (twelve months and
    // the day), one row per day-of-month, labelled by counting rows.
    {Kind::Daily, "daily", 62, "1991", "2052", true, true},
    // A date series: the day of the year of its first date, counted on.
    {Kind::Dates, "dates", 30, "60", "89", true, false},
};

// A file of the kind; the value at position 5 missing when asked (the
// candidate of a completion), 10 values up from position 11.
std::string FileText(Kind kind, bool missing, double shift = 0.0) {
    auto value = [&](int p) {
        if (missing && p == 5) return std::string("-999");
        return FixedText(10.0 + shift + (p > 10 ? 1.0 : 0.0) + 0.1 * (p % 3), 2);
    };
    std::string text;
    switch (kind) {
    case Kind::Annual:
        for (int p = 1; p <= 20; ++p) text += std::to_string(1960 + p) + " " + value(p) + "\n";
        break;
    case Kind::Monthly:
        for (int p = 1; p <= 36; ++p) text += std::to_string(1961 + (p - 1) / 12) + " " + value(p) + "\n";
        break;
    case Kind::Daily:
        for (int year = 1991; year <= 1992; ++year)
            for (int day = 1; day <= 31; ++day) {
                const int p = (year - 1991) * 31 + day;
                text += std::to_string(year) + " " + std::to_string(day);
                for (int month = 1; month <= 12; ++month) text += " " + value(month == 1 ? p : p + month);
                text += "\n";
            }
        break;
    case Kind::Dates:
        text = "1:05/03/01\n";
        for (int p = 1; p <= 30; ++p) text += value(p) + "\n";
        break;
    }
    return text;
}

// The first field of every line.
std::vector<std::string> Labels(const std::string& text) {
    std::vector<std::string> labels;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string label;
        if (fields >> label) labels.push_back(label);
    }
    return labels;
}

class AdjustedFileFrameTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->show();
    }
    void TearDown() override {
        window_test::DeleteTopLevel<TEditForm>();
        ProgramWorkspace().DataModified = false;
        FrameTest::TearDown();
    }
    bool open(const std::string& name, const std::string& text) {
        WriteFile(path(name), text);
        caseStart_ = desk.dialogs().size();
        desk.expectOpenFiles({path(name)});
        // Adjusted data are offered for saving first.
        if (ProgramWorkspace().DataModified) desk.expect("has been modified", platform::Answer::No);
        return menu_bar_path::Choose(*frame, {"&File", "&Open ..."}) &&
               ProgramWorkspace().CurrentFileName == path(name);
    }
    // What the file holds and what the last messages said.
    void expectWorkingFile(const Case& c) {
        const std::string adjusted = path("Adjusted.txt");
        ASSERT_TRUE(std::filesystem::exists(adjusted));
        const std::vector<std::string> labels = Labels(ReadFile(adjusted));
        ASSERT_EQ(int(labels.size()), c.rows);
        EXPECT_EQ(labels.front(), c.firstLabel);
        EXPECT_EQ(labels.back(), c.lastLabel);
        EXPECT_EQ(ProgramWorkspace().AdjustedFileName, adjusted);
        EXPECT_TRUE(ProgramWorkspace().DataModified);
        // A message that names a file the user cannot find is never shown.
        for (size_t i = caseStart_; i < desk.dialogs().size(); ++i)
            EXPECT_EQ(desk.dialogs()[i].text.find("Nothing was written"), std::string::npos);
        EXPECT_TRUE(desk.queueEmpty());
    }

private:
    size_t caseStart_ = 0;
};

TEST_F(AdjustedFileFrameTest, UserDefinedAdjustmentWritesTheWorkingFile) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path("Adjusted.txt"));
        ASSERT_TRUE(open(std::string(c.name) + ".txt", FileText(c.kind, false)));
        const std::string year = c.kind == Kind::Dates     ? "70"
                                 : c.kind == Kind::Annual  ? "1971"
                                 : c.kind == Kind::Monthly ? "1962"
                                                           : "1992";
        desk.expectForm(UserAdjustmentForm, [year](platform::FormModel& m) {
            m.fields["Edit1"] = year;
            m.fields["Edit2"] = "5";
            m.fields["Edit3"] = "-1";
            m.fields["Action"] = "Adjust";
        });
        desk.expect(Changed, platform::Answer::OK);
        if (c.datesLost) desk.expect(DatesLost, platform::Answer::OK);
        if (c.severalSeries) desk.expectForm(UserAdjustmentForm, [](platform::FormModel&) {}, false);
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"Homog &1", "&User Defined Homogenization"}));
        expectWorkingFile(c);
        // The warning about the dates came after the file was written.
        if (c.datesLost) {
            EXPECT_EQ(desk.dialogs().back().text.find("Daily values saving"), 0u);
            // Saving the adjusted data over the data file is refused before
            // anything is written, and the message says where they are.
            const std::string data = path(std::string(c.name) + ".txt");
            const std::string before = ReadFile(data);
            desk.expectSaveFile(data);
            desk.expect(" Nothing was written: \"" + data + "\" is the open data file", platform::Answer::OK);
            ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&File", "&Save Series as ..."}));
            EXPECT_NE(desk.dialogs().back().text.find("working copy \"" + path("Adjusted.txt") + "\""),
                      std::string::npos);
            EXPECT_TRUE(desk.queueEmpty());
            EXPECT_EQ(ReadFile(data), before);
            EXPECT_TRUE(ProgramWorkspace().DataModified);
        }
    }
}

TEST_F(AdjustedFileFrameTest, AdjustSeriesWritesTheWorkingFile) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path("Adjusted.txt"));
        ASSERT_TRUE(open(std::string(c.name) + ".txt", FileText(c.kind, false)));
        desk.expectForm(AdjustFormName, [](platform::FormModel& m) {
            m.fields["Choice"] = "RadioButton1";
            m.fields["Edit1"] = "2.5";
            m.fields["Action"] = "Adjust";
        });
        desk.expect(Changed, platform::Answer::OK);
        if (c.datesLost) desk.expect(DatesLost, platform::Answer::OK);
        if (c.severalSeries) desk.expectForm(AdjustFormName, [](platform::FormModel&) {}, false);
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Tools", "&Adjust Series "}));
        expectWorkingFile(c);
        // The value 2.5 was added to the first series: 10.10 + 2.5 at the
        // first position.
        std::istringstream first(ReadFile(path("Adjusted.txt")));
        std::string label, value;
        first >> label >> value;
        EXPECT_EQ(ParseReal(value).value_or(0), 12.6);
    }
}

// Differencing drops the first value: the series then starts a step later.
// Each row of the working file stands at the time of its own value (the
// month of a monthly series, not one month early); annual rows keep their
// years and a date series its counted day numbers. Labels and values are
// computed here from the file's text.
TEST_F(AdjustedFileFrameTest, DifferencedSeriesIsSavedAtTheTimesOfItsValues) {
    // Month p (1-based) of a series from January 1961 as a row label: a
    // whole year without decimals, else Dec_Places + 1 of them.
    auto monthLabel = [](int p) {
        const int year = 1961 + (p - 1) / 12, month = (p - 1) % 12;
        if (month == 0) return std::to_string(year);
        long scale = 1;
        for (int d = 0; d <= Dec_Places; ++d) scale *= 10;
        std::string fraction = std::to_string(std::lround(double(month * scale) / 12.0));
        fraction.insert(0, size_t(Dec_Places + 1) - fraction.size(), '0');
        return std::to_string(year) + "." + fraction;
    };
    for (const Case& c : Cases) {
        if (c.kind == Kind::Daily) continue;  // its rows are counted, not timed
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path("Adjusted.txt"));
        const std::string text = FileText(c.kind, false);
        ASSERT_TRUE(open(std::string(c.name) + "_diff.txt", text));
        desk.expectForm(AdjustFormName, [](platform::FormModel& m) {
            m.fields["Choice"] = "RadioButton7";
            m.fields["Action"] = "Adjust";
        });
        desk.expect(Changed, platform::Answer::OK);
        if (c.datesLost) desk.expect(DatesLost, platform::Answer::OK);
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Tools", "&Adjust Series "}));
        ASSERT_TRUE(desk.queueEmpty());
        // The values of the data file, in order.
        std::vector<double> values;
        {
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);) {
                if (line.find(':') != std::string::npos) continue;  // the header of a date file
                std::istringstream fields(line);
                std::string field, last;
                while (fields >> field) last = field;
                values.push_back(ParseReal(last).value_or(-1e9));
            }
        }
        std::istringstream rows(ReadFile(path("Adjusted.txt")));
        std::vector<std::pair<std::string, double>> written;
        for (std::string label, value; rows >> label >> value;)
            written.push_back({label, ParseReal(value).value_or(-1e9)});
        ASSERT_EQ(written.size(), values.size() - 1);
        for (size_t k = 0; k < written.size(); ++k) {
            const int p = int(k) + 2;  // the position of the value in the data file
            const std::string expected = c.kind == Kind::Annual    ? std::to_string(1960 + p)
                                         : c.kind == Kind::Monthly ? monthLabel(p)
                                                                   : std::to_string(59 + p);  // 1 March 2005: day 60
            EXPECT_EQ(written[k].first, expected) << k;
            EXPECT_NEAR(written[k].second, values[size_t(p - 1)] - values[size_t(p - 2)], 1e-9) << k;
        }
    }
}

// The completion of missing values of a merged pair writes the working file
// of the pair.
TEST_F(AdjustedFileFrameTest, CompletionWritesTheWorkingFile) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path("Adjusted.txt"));
        const std::string ref = std::string("ref_") + c.name + ".txt", cand = std::string("cand_") + c.name + ".txt";
        ASSERT_TRUE(open(ref, FileText(c.kind, false)));
        ASSERT_TRUE(open(cand, FileText(c.kind, true, 0.5)));
        const int count = int(ProgramWorkspace().OpenFiles.size());
        desk.expectForm(TwoFilesForm, [count](platform::FormModel& m) {
            m.fields["ComboBox1"] = std::to_string(count - 2);
            m.fields["ComboBox2"] = std::to_string(count - 1);
            m.fields["lab_usemask"] = "0";
        });
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&File", "&Merge Two Files ..."}));
        ASSERT_EQ(ProgramWorkspace().PairSecondFile, path(cand));
        desk.expectForm(ReplaceFormName, [](platform::FormModel& m) { m.fields["Action"] = "Go"; });
        desk.expect(Completed, platform::Answer::OK);
        if (c.datesLost) desk.expect(DatesLost, platform::Answer::OK);
        desk.expectForm(ReplaceFormName, [](platform::FormModel& m) {
            EXPECT_NE(m.get("Memo1").find(" values have been replaced"), std::string::npos) << m.get("Memo1");
        }, false);
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Tools", "&Complete Missing Values"}));
        expectWorkingFile(c);
        // The completed candidate: the reference value shifted by the
        // difference of the averages, where the candidate was missing.
        EXPECT_EQ(ReadFile(path("Adjusted.txt")).find("-999"), std::string::npos);
    }
}

// An open file named "Adjusted.txt" is never written over by a tool's
// working copy, whichever file the tool works on: the working copy takes
// the next free name, the message names it, and the open file stays as it
// is on disk.
TEST_F(AdjustedFileFrameTest, OpenFileNamedAdjustedIsNeverWrittenOver) {
    enum class Tool { AdjustSeries, UserDefined, Completion };
    struct ToolCase {
        Tool tool;
        const char* name;
    };
    const ToolCase tools[] = {{Tool::AdjustSeries, "Adjust Series"},
                              {Tool::UserDefined, "User Defined Homogenization"},
                              {Tool::Completion, "Complete Missing Values"}};
    const std::string openText = FileText(Kind::Annual, false, 5.0);
    for (const ToolCase& t : tools) {
        SCOPED_TRACE(t.name);
        std::filesystem::remove(path("Adjusted_2.txt"));
        ASSERT_TRUE(open("Adjusted.txt", openText));
        ASSERT_TRUE(open("b.txt", FileText(Kind::Annual, false)));
        if (t.tool == Tool::Completion) {
            ASSERT_TRUE(open("cand.txt", FileText(Kind::Annual, true, 0.5)));
            const int count = int(ProgramWorkspace().OpenFiles.size());
            desk.expectForm(TwoFilesForm, [count](platform::FormModel& m) {
                m.fields["ComboBox1"] = std::to_string(count - 2);
                m.fields["ComboBox2"] = std::to_string(count - 1);
                m.fields["lab_usemask"] = "0";
            });
            ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&File", "&Merge Two Files ..."}));
            desk.expectForm(ReplaceFormName, [](platform::FormModel& m) { m.fields["Action"] = "Go"; });
            desk.expect(Completed, platform::Answer::OK);
            desk.expect("the working copy is \"" + path("Adjusted_2.txt") + "\"", platform::Answer::OK);
            desk.expectForm(ReplaceFormName, [](platform::FormModel&) {}, false);
            ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Tools", "&Complete Missing Values"}));
        } else if (t.tool == Tool::AdjustSeries) {
            desk.expectForm(AdjustFormName, [](platform::FormModel& m) {
                m.fields["Choice"] = "RadioButton1";
                m.fields["Edit1"] = "1";
                m.fields["Action"] = "Adjust";
            });
            desk.expect(Changed, platform::Answer::OK);
            desk.expect("the working copy is \"" + path("Adjusted_2.txt") + "\"", platform::Answer::OK);
            ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Tools", "&Adjust Series "}));
        } else {
            desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) {
                m.fields["Edit1"] = "1961";
                m.fields["Edit2"] = "5";
                m.fields["Edit3"] = "1";
                m.fields["RadioButton2"] = "1";  // from 1961 on: the whole series
                m.fields["Action"] = "Adjust";
            });
            desk.expect(Changed, platform::Answer::OK);
            desk.expect("the working copy is \"" + path("Adjusted_2.txt") + "\"", platform::Answer::OK);
            ASSERT_TRUE(menu_bar_path::Choose(*frame, {"Homog &1", "&User Defined Homogenization"}));
        }
        EXPECT_TRUE(desk.queueEmpty());
        EXPECT_EQ(ReadFile(path("Adjusted.txt")), openText);
        EXPECT_EQ(ProgramWorkspace().AdjustedFileName, path("Adjusted_2.txt"));
        EXPECT_TRUE(ProgramWorkspace().DataModified);
        std::istringstream first(ReadFile(path("Adjusted_2.txt")));
        std::string label, value;
        first >> label >> value;
        EXPECT_EQ(label, "1961");
        // b + 1 (10.10 + 1), or the completed candidate of the pair.
        if (t.tool != Tool::Completion) {
            EXPECT_EQ(ParseReal(value).value_or(0), 11.1);
        }
        // Every file closed for the next tool, without saving.
        desk.expect("has been modified", platform::Answer::No);
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&File", "C&lose All"}));
        ASSERT_TRUE(ProgramWorkspace().OpenFiles.empty());
    }
}

// A user adjustment of a pair (differences, change in 1981, ten values
// around it) where the reference lacks 1975: the candidate's 1975 value is
// adjusted like its neighbours and saved, never turned into a gap.
TEST_F(AdjustedFileFrameTest, PairAdjustmentKeepsCandidateValuesWithoutReference) {
    std::string ref, cand;
    for (int year = 1961; year <= 2000; ++year) {
        ref += std::to_string(year) + " " + (year == 1975 ? std::string("-999") : std::string("3.0")) + "\n";
        cand += std::to_string(year) + " " + (year == 1975 ? std::string("3.7") : year < 1981 ? "3.5" : "4.0") + "\n";
    }
    ASSERT_TRUE(open("ref.txt", ref));
    ASSERT_TRUE(open("cand.txt", cand));
    desk.expectForm(TwoFilesForm, [](platform::FormModel& m) {
        m.fields["ComboBox1"] = "0";
        m.fields["ComboBox2"] = "1";
        m.fields["lab_usemask"] = "0";
    });
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&File", "&Merge Two Files ..."}));
    ASSERT_EQ(ProgramWorkspace().SeriesMode, 2);
    desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Label7"), "(using differences)");
        m.fields["Edit1"] = "1981";
        m.fields["Edit2"] = "10";
        m.fields["Action"] = "Estimate";
    });
    desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Edit3"), "0.500");  // 1 - 0.5 from the pairs with both values
        m.fields["Action"] = "Adjust";
    });
    desk.expect(Changed, platform::Answer::OK);
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"Homog &2", "&User Defined Homogenization"}));
    EXPECT_TRUE(desk.queueEmpty());
    // In memory: the reference as it was, the candidate raised by 0.5
    // before 1981, 1975 included.
    const Series s = ProgramWorkspace().CurrentSeries;
    ASSERT_NE(s, nullptr);
    std::vector<double> xs, ys;
    for (const SeriesNode* n = s->Next; n; n = n->Next) {
        xs.push_back(n->X);
        ys.push_back(n->Y);
    }
    ASSERT_EQ(ys.size(), 40u);
    EXPECT_EQ(xs[14], -999);
    EXPECT_NEAR(ys[14], 4.2, 1e-9);
    EXPECT_NEAR(ys[13], 4.0, 1e-9);
    EXPECT_NEAR(ys[20], 4.0, 1e-9);
    // In the working file: the 1975 row holds the reference's gap and the
    // adjusted candidate value.
    std::istringstream rows(ReadFile(path("Adjusted.txt")));
    bool found = false;
    for (std::string line; std::getline(rows, line);) {
        std::istringstream fields(line);
        std::string year, x, y;
        fields >> year >> x >> y;
        if (year != "1975") continue;
        found = true;
        EXPECT_EQ(ParseReal(x).value_or(0), -999) << line;
        EXPECT_EQ(ParseReal(y).value_or(0), 4.2) << line;
    }
    EXPECT_TRUE(found);
}

// "Adjust  A&ll Series" of the user adjustment adds to every series the
// amount its report line shows (the amount the dialog shows, 0.833 of an
// estimate 0.8333...), so that memory, report and working file agree.
TEST_F(AdjustedFileFrameTest, AdjustAllAddsTheAmountsOfItsReport) {
    std::string text;
    for (int year = 1961; year <= 1980; ++year) {
        text += std::to_string(year);
        for (int k = 1; k <= 3; ++k) {
            const double v = year >= 1971 ? 11.0 + k : year == 1969 ? 10.0 + 0.5 * k : 10.0;
            text += " " + FixedText(v, 1);
        }
        text += "\n";
    }
    ASSERT_TRUE(open("three.txt", text));
    ASSERT_EQ(ProgramWorkspace().SeriesCount, 3);
    desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) {
        m.fields["Tab"] = "0";
        m.fields["Edit1"] = "1971";
        m.fields["Edit2"] = "3";
        m.fields["Action"] = "AdjustAll";
    });
    desk.expect(Changed, platform::Answer::OK);
    desk.expectForm(UserAdjustmentForm, [](platform::FormModel&) {}, false);
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"Homog &1", "&User Defined Homogenization"}));
    EXPECT_TRUE(desk.queueEmpty());
    TEditForm* report = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* e = qobject_cast<TEditForm*>(w)) report = e;
    ASSERT_NE(report, nullptr);
    const std::vector<std::string> lines = report->Lines();
    // Before 1971: 10, 10 + k/2, 10 (1968..1970); after: 11 + k.
    const char* const amounts[] = {"1.8330", "2.6670", "3.5000"};
    std::vector<std::vector<std::string>> rows;
    {
        std::istringstream in(ReadFile(path("Adjusted.txt")));
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::vector<std::string> row;
            for (std::string f; fields >> f;) row.push_back(f);
            rows.push_back(row);
        }
    }
    ASSERT_EQ(rows.size(), 20u);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const std::string line = std::to_string(k) + ": 1971 > " + amounts[k - 1];
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
        const double amount = ParseReal(amounts[k - 1]).value_or(0);
        const Series s = ProgramWorkspace().SeriesList[size_t(k)];
        ASSERT_NE(s, nullptr);
        // 1961 and 1969 in memory and in the working file, and 1971 untouched.
        const double first = s->Next->X;
        EXPECT_EQ(first, 10.0 + amount);
        EXPECT_EQ(ParseReal(rows[0][size_t(k)]).value_or(0), first);
        const double y1969 = (10.0 + 0.5 * k) + amount;
        EXPECT_NEAR(ParseReal(rows[8][size_t(k)]).value_or(0), y1969, 1e-12);
        EXPECT_EQ(ParseReal(rows[10][size_t(k)]).value_or(0), 11.0 + k);
    }
}

}  // namespace
