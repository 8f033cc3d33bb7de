// Monthly files labelled at the middle of each month, and what the program
// saves after a transformation, as a user meets them: opened through the
// frame, in the batch mode of the real program, saved with File > "&Save
// Series as ...", the working copy "Adjusted.txt" and the data table's
// save, then opened again. A save whose file does not open again keeps the
// open data; the controller's period follows the data after an adjustment.

#include "app/batch_run_support.h"
#include "app/four_kinds_data.h"
#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"

#include "analysis/windows/period_adjustment_window.h"
#include "core/copies.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "core/transforms.h"
#include "homogeneity/windows/window_test_support.h"
#include "ui/data_table.h"
#include "ui/edit_form.h"

#include <QApplication>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using menu_bar_path::Choose;
using testing_support::ReadFile;
using testing_support::WriteFile;

const char* const Changed = "The series has/have been changed";
const char* const NotReopened = "\r The file was written, but it cannot be opened again:\r";

// 1961-1990, every year's months holding 1..12 plus a tenth of the year's
// place; labelled by the plain year, or at the middle of each month with
// three or two decimals.
enum class Labels { PlainYear, MidMonth3, MidMonth2 };

std::string MonthlyText(Labels labels) {
    std::string text;
    for (int year = 1961; year <= 1990; ++year)
        for (int month = 1; month <= 12; ++month) {
            const double mid = year + (month - 0.5) / 12.0;
            text += labels == Labels::PlainYear   ? std::to_string(year)
                    : labels == Labels::MidMonth3 ? FixedText(mid, 3)
                                                  : FixedText(mid, 2);
            text += "  " + FixedText(month + 0.1 * (year - 1961), 1) + "\n";
        }
    return text;
}

// What the open data hold: the first time and the values of every series.
// Values compare as data hold them (a computed difference carries noise in
// its last bits that a file does not keep).
struct Held {
    int kind = 0;
    std::vector<double> firstTimes;
    std::vector<std::vector<double>> values;
    bool operator==(const Held& o) const {
        if (kind != o.kind || firstTimes != o.firstTimes || values.size() != o.values.size()) return false;
        for (size_t s = 0; s < values.size(); ++s) {
            if (values[s].size() != o.values[s].size()) return false;
            for (size_t i = 0; i < values[s].size(); ++i)
                if (std::fabs(values[s][i] - o.values[s][i]) > 1e-9 * (1 + std::fabs(values[s][i]))) return false;
        }
        return true;
    }
};

void PrintTo(const Held& h, std::ostream* os) {
    *os << "kind " << h.kind << ", first times";
    for (double t : h.firstTimes) *os << " " << t;
    for (const auto& v : h.values) *os << ", " << v.size() << " values from " << (v.empty() ? 0.0 : v.front());
}

Held HeldNow() {
    const Workspace& ws = ProgramWorkspace();
    Held h;
    h.kind = ws.FileKind;
    std::vector<Series> all;
    if (ws.SeriesCount > 0)
        for (int k = 1; k <= ws.SeriesCount; ++k) all.push_back(ws.SeriesList[size_t(k)]);
    else
        all.push_back(ws.CurrentSeries);
    for (Series s : all) {
        h.firstTimes.push_back(s ? s->X : -1.0);
        std::vector<double> v;
        for (const SeriesNode* n = s ? s->Next : nullptr; n; n = n->Next) v.push_back(n->X);
        h.values.push_back(v);
    }
    return h;
}

class MonthLabelsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->show();
    }
    void TearDown() override {
        no_skip_rows = 0;
        window_test::DeleteTopLevel<TEditForm>();
        ProgramWorkspace().DataModified = false;
        FrameTest::TearDown();
    }
    // File > Open of a file written afresh; modified data are given up.
    void open(const std::string& name, const std::string& text) {
        WriteFile(path(name), text);
        openExisting(path(name));
    }
    void openExisting(const std::string& file) {
        desk.expectOpenFiles({file});
        if (ProgramWorkspace().DataModified) desk.expect("has been modified", platform::Answer::No);
        ASSERT_TRUE(Choose(*frame, {"&File", "&Open ..."}));
        ASSERT_EQ(ProgramWorkspace().CurrentFileName, file);
    }
    // Tools > "&Adjust Series ", "Di&fferencing" of the series on tab
    // (files of several series), "&Adjust".
    void difference(int tab = -1) {
        if (tab >= 0)
            desk.expectForm(AdjustFormName, [tab](platform::FormModel& m) {
                m.fields["Tab"] = std::to_string(tab);
                m.fields["Action"] = "Tab";
            });
        desk.expectForm(AdjustFormName, [](platform::FormModel& m) {
            m.fields["Choice"] = "RadioButton7";
            m.fields["Action"] = "Adjust";
        });
        desk.expect(Changed, platform::Answer::OK);
        // The window of a file of several series stays for the next one.
        if (tab >= 0) desk.expectForm(AdjustFormName, [](platform::FormModel&) {}, false);
        ASSERT_TRUE(Choose(*frame, {"&Tools", "&Adjust Series "}));
        ASSERT_TRUE(desk.queueEmpty());
        ASSERT_TRUE(ProgramWorkspace().DataModified);
    }
    // File > "&Save Series as ..." under a name in the home; then a message
    // when one is given.
    void saveAs(const std::string& file, const std::string& then = {}) {
        desk.expectSaveFile(file);
        if (std::filesystem::exists(file)) desk.expect("already exists", platform::Answer::OK);
        if (!then.empty()) desk.expect(then, platform::Answer::OK);
        ASSERT_TRUE(Choose(*frame, {"&File", "&Save Series as ..."}));
    }
    // View > "&Show Data in Table", then the table's "Sa&ve Grid into a
    // file" under a name in the home.
    void saveTable(const std::string& file, const std::string& then = {}) {
        ASSERT_TRUE(Choose(*frame, {"&View", "&Show Data in Table"}));
        desk.expectSaveFile(file);
        if (std::filesystem::exists(file)) desk.expect("already exists", platform::Answer::OK);
        if (!then.empty()) desk.expect(then, platform::Answer::OK);
        ASSERT_TRUE(Choose(*frame, {"&Grid", "Sa&ve Grid into a file"}));
        for (TGridForm1* t : frame->findChildren<TGridForm1*>()) t->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void expectScriptDone() {
        EXPECT_TRUE(desk.failures().empty()) << ::testing::PrintToString(desk.failures());
        EXPECT_TRUE(desk.queueEmpty());
    }
    std::string period() const { return controller->LabelRoky->text().toStdString(); }
    // What the user sees of the open data: their file, values, period and
    // the number of open files.
    struct OpenData {
        std::string file;
        Held held;
        std::string period;
        int files = 0;
    };
    OpenData openDataNow() const {
        return {ProgramWorkspace().CurrentFileName, HeldNow(), period(), controller->fileCount()};
    }
    // A save that did not reopen left the open data as they were, and
    // showed no other file in their place.
    void expectOpenDataKept(const OpenData& before) const {
        EXPECT_EQ(ProgramWorkspace().CurrentFileName, before.file);
        EXPECT_EQ(HeldNow(), before.held);
        EXPECT_EQ(period(), before.period);
        EXPECT_EQ(controller->fileCount(), before.files);
    }
};

}  // namespace

// A monthly file labelled at the middle of each month, with three or two
// decimals, opens as the same months as the file labelled by plain years:
// the same first time, values and period, and every year the same mean.
TEST_F(MonthLabelsTest, MidMonthLabelsOpenAsTheSameMonthsAsPlainYears) {
    open("plain.txt", MonthlyText(Labels::PlainYear));
    const Held plain = HeldNow();
    ASSERT_EQ(plain.kind, 11);
    ASSERT_EQ(plain.values[0].size(), 360u);
    EXPECT_EQ(period(), "1961 - 1990  (n=30) ;");
    for (const Labels labels : {Labels::MidMonth3, Labels::MidMonth2}) {
        SCOPED_TRACE(int(labels));
        open("mid.txt", MonthlyText(labels));
        EXPECT_EQ(HeldNow(), plain);
        EXPECT_EQ(period(), "1961 - 1990  (n=30) ;");
        EXPECT_EQ(controller->Label2_mes_day->text(), "(Monthly Serial values)");
        // The mean of each year is that of its twelve months, 6.5 + a tenth
        // of the year's place.
        const Workspace& ws = ProgramWorkspace();
        const GapFreeAxis axis = SeriesAxis(ws.CurrentSeries, ws);
        for (int year = 1961; year <= 1990; ++year)
            EXPECT_NEAR(GetAverage(false, 1, year, year, ws.CurrentSeries, axis), 6.5 + 0.1 * (year - 1961), 1e-9)
                << year;
    }
    expectScriptDone();
}

// A file whose fractional labels skip a month is refused: the message
// names the file on a line of its own, then the line and the months; the
// file opened before stays open.
TEST_F(MonthLabelsTest, ASkippedMonthIsRefusedNamingItsLine) {
    open("plain.txt", MonthlyText(Labels::PlainYear));
    const Held plain = HeldNow();
    std::string text = MonthlyText(Labels::MidMonth3);
    text.erase(text.find("1961.208"), text.find("1961.292") - text.find("1961.208"));  // March 1961
    WriteFile(path("skipped.txt"), text);
    desk.expectOpenFiles({path("skipped.txt")});
    desk.expect(path("skipped.txt") + "\rIncorrect year counting \r(line 3: the label 1961.292 names April 1961, "
                                      "but the row before names February 1961",
                platform::Answer::OK);
    ASSERT_TRUE(Choose(*frame, {"&File", "&Open ..."}));
    expectScriptDone();
    EXPECT_EQ(ProgramWorkspace().CurrentFileName, path("plain.txt"));
    EXPECT_EQ(HeldNow(), plain);
}

// A differenced series (monthly: from February 1961; annual: from 1932)
// saved with "&Save Series as ...", as the working copy and with the data
// table's save: each file opens as the saved series, at every month or
// year, and saving what was opened writes the same file again.
TEST_F(MonthLabelsTest, DifferencedSeriesSavedAndOpenedAgain) {
    struct Data {
        const char* file;
        double firstTime;
        size_t count;
        const char* period;
        const char* firstRow;
    };
    const Data sources[] = {
        {"monthly_temperature.txt", 1961 + 1 / 12.0, 479, "1961 - 2000  (n=40) ;", "1961.08 "},
        {"annual_temperature.txt", 1932, 79, "1932 - 2010  (n=79) ;", "1932 "},
    };
    for (const Data& d : sources) {
        const bool monthly = d.firstTime != 1932;
        const std::string source = (std::filesystem::path(VEMTAR_EXAMPLES) / "series" / d.file).string();
        for (const char* how : {"save as", "working copy", "table"}) {
            SCOPED_TRACE(std::string(d.file) + ", " + how);
            open(d.file, ReadFile(source));
            difference();
            const Held differenced = HeldNow();
            ASSERT_EQ(differenced.firstTimes[0], d.firstTime);
            ASSERT_EQ(differenced.values[0].size(), d.count);
            EXPECT_EQ(period(), d.period);
            const std::string first = path(std::string("first_") + how + "_" + d.file);
            const std::string again = path(std::string("again_") + how + "_" + d.file);
            const std::string how_(how);
            if (how_ == "save as") {
                saveAs(first);
            } else if (how_ == "table") {
                if (monthly) {
                    // The table shows each value at its month: February 1961 first.
                    ASSERT_TRUE(Choose(*frame, {"&View", "&Show Data in Table"}));
                    const auto grids = frame->findChildren<TGridForm1*>();
                    ASSERT_FALSE(grids.isEmpty());
                    EXPECT_EQ(grids.last()->CellText(1, 0), "1961.08");
                    EXPECT_EQ(grids.last()->CellText(1, 1), "2");
                    EXPECT_EQ(grids.last()->CellText(12, 0), "1962");
                    EXPECT_EQ(grids.last()->CellText(12, 1), "1");
                    grids.last()->close();
                }
                saveTable(first);
            } else {
                std::filesystem::copy_file(path("Adjusted.txt"), first,
                                           std::filesystem::copy_options::overwrite_existing);
                openExisting(first);
            }
            expectScriptDone();
            ASSERT_EQ(ProgramWorkspace().CurrentFileName, first);
            EXPECT_EQ(HeldNow(), differenced);
            EXPECT_EQ(period(), d.period);
            EXPECT_EQ(ReadFile(first).substr(0, std::string(d.firstRow).size()), d.firstRow);
            if (how_ == "table") saveTable(again);
            else saveAs(again);
            expectScriptDone();
            EXPECT_EQ(ReadFile(again), ReadFile(first));
            EXPECT_EQ(HeldNow(), differenced);
        }
    }
}

// The third series of a file of three stations differenced (it then starts
// a year after the others): the working copy is written, and the file
// saved with "&Save Series as ..." opens with its values, its first year
// holding the missing-value code.
TEST_F(MonthLabelsTest, LastColumnDifferencedIsSavedFromTheEarliestYear) {
    const std::string source =
        (std::filesystem::path(VEMTAR_EXAMPLES) / "series" / "annual_three_stations.txt").string();
    open("three.txt", ReadFile(source));
    ASSERT_EQ(ProgramWorkspace().SeriesCount, 3);
    std::filesystem::remove(path("Adjusted.txt"));
    difference(2);
    EXPECT_TRUE(std::filesystem::exists(path("Adjusted.txt")));
    Held differenced = HeldNow();
    ASSERT_EQ(differenced.firstTimes[2], 1962);
    saveAs(path("three_diff.txt"));
    expectScriptDone();
    ASSERT_EQ(ProgramWorkspace().CurrentFileName, path("three_diff.txt"));
    // The third column now starts in 1961 with the missing value.
    differenced.firstTimes[2] = 1961;
    differenced.values[2].insert(differenced.values[2].begin(), Missing_Values);
    EXPECT_EQ(HeldNow(), differenced);
    EXPECT_EQ(ReadFile(path("Adjusted.txt")), ReadFile(path("three_diff.txt")));
}

// The table's save of a monthly file of several series writes every
// column (twelve rows a year) and the file opens as the same series.
TEST_F(MonthLabelsTest, TableSavesEveryColumnOfMonthlyData) {
    std::string text;
    for (int k = 0; k < 36; ++k)
        text += FixedText(1961 + (k + 0.5) / 12.0, 3) + " " + std::to_string(k) + " " + std::to_string(100 + k) +
                " " + std::to_string(200 + k) + "\n";
    open("columns.txt", text);
    const Held read = HeldNow();
    ASSERT_EQ(read.kind, 11);
    ASSERT_EQ(read.values.size(), 3u);
    saveTable(path("columns_table.txt"));
    expectScriptDone();
    ASSERT_EQ(ProgramWorkspace().CurrentFileName, path("columns_table.txt"));
    EXPECT_EQ(HeldNow(), read);
}

// A save whose file does not open again (the lines to skip, set after the
// data were read, leave no data in it), with "&Save Series as ..." and
// with the table's save, on annual and monthly data and with another file
// open: the file is written, the message says so and why, and the data
// stay open as they were, modified; no other file is shown in their place.
TEST_F(MonthLabelsTest, ASaveThatDoesNotOpenAgainKeepsTheOpenData) {
    using four_kinds::Kind;
    for (const Kind kind : {Kind::Annual, Kind::Monthly}) {
        for (const bool table : {false, true}) {
            SCOPED_TRACE(std::string(four_kinds::KindName(kind)) + (table ? ", table" : ", save as"));
            open("other.txt", "1961 1.5\n1962 2.5\n1963 3.5\n");
            const std::string data = std::string(four_kinds::KindName(kind)) + ".txt";
            open(data, four_kinds::MakeFile(kind, false).text);
            difference();
            const OpenData differenced = openDataNow();
            no_skip_rows = 200;  // more lines than the saved file has
            const std::string saved = path(std::string("unread_") + (table ? "table_" : "") + data);
            if (table) saveTable(saved, saved + NotReopened);
            else saveAs(saved, saved + NotReopened);
            no_skip_rows = 0;
            ASSERT_FALSE(desk.dialogs().empty());
            const std::string message = desk.dialogs().back().text;
            EXPECT_EQ(message.rfind(saved + NotReopened + "File is not suitable for this Software", 0), 0u) << message;
            EXPECT_NE(message.find("The data stay open as they were."), std::string::npos) << message;
            expectScriptDone();
            EXPECT_TRUE(std::filesystem::exists(saved));
            EXPECT_EQ(differenced.file, path(data));
            expectOpenDataKept(differenced);
            EXPECT_TRUE(ProgramWorkspace().DataModified);
            ProgramWorkspace().DataModified = false;
            ASSERT_TRUE(Choose(*frame, {"&File", "C&lose All"}));
        }
    }
}

// The data file edited as text (View > "View & Edit File") and saved so
// that it no longer reads as data: the text is written, the message says
// that it cannot be opened again and why, and the data stay open exactly as
// they were, not marked modified: closing them asks nothing and leaves the
// user's text on disk.
TEST_F(MonthLabelsTest, AnEditedDataFileThatDoesNotOpenAgainKeepsTheOpenData) {
    open("other.txt", "1961 1.5\n1962 2.5\n1963 3.5\n");
    open("annual.txt", four_kinds::MakeFile(four_kinds::Kind::Annual, false).text);
    const OpenData before = openDataNow();
    ASSERT_TRUE(Choose(*frame, {"&View", "View && &Edit File"}));
    const QList<TEditForm*> editors = frame->findChildren<TEditForm*>();
    ASSERT_EQ(editors.size(), 1);
    ASSERT_TRUE(editors[0]->EditsDataFile());
    editors[0]->Memo()->setPlainText("1961 1\n1962 two");
    desk.expectSaveFile(path("annual.txt"));
    desk.expect("already exists", platform::Answer::OK);
    desk.expect(path("annual.txt") + NotReopened, platform::Answer::OK);
    ASSERT_TRUE(Choose(*frame, {"&Edit", "Sa&ve Edit ..."}));
    expectScriptDone();
    EXPECT_EQ(testing_support::ReadFile(path("annual.txt")), "1961 1\n1962 two\n");
    EXPECT_NE(desk.dialogs().back().text.find("\"two\" is not a number"), std::string::npos)
        << desk.dialogs().back().text;
    EXPECT_EQ(before.file, path("annual.txt"));
    expectOpenDataKept(before);
    EXPECT_FALSE(ProgramWorkspace().DataModified);
    // Close: had the data been marked modified, the question to save them
    // (answered Yes, with the name offered and the overwrite confirmed)
    // would write the old data over the text.
    ASSERT_TRUE(Choose(*frame, {"&File", "&Close"}));
    expectScriptDone();
    EXPECT_EQ(testing_support::ReadFile(path("annual.txt")), "1961 1\n1962 two\n");
}

// A save whose file opens again as other data than those saved (one value
// of February 1961 is written "1961.08 3" and reads as annual data), with
// "&Save Series as ..." and with the table's save: the message says why,
// and the data stay open as they were, unsaved; no other file is shown in
// their place.
TEST_F(MonthLabelsTest, ASaveThatOpensAsOtherDataKeepsTheOpenData) {
    for (const bool table : {false, true}) {
        SCOPED_TRACE(table ? "table" : "save as");
        open("two_months.txt", "1961.00 1\n1961.08 4\n");
        ASSERT_EQ(ProgramWorkspace().FileKind, 11);
        difference();
        const OpenData differenced = openDataNow();
        ASSERT_EQ(differenced.held.values[0], std::vector<double>{3});
        const std::string saved = path(table ? "one_month_table.txt" : "one_month.txt");
        const std::string lead = saved + "\r The file was written, but it opens again as other data than those saved:\r";
        if (table) saveTable(saved, lead);
        else saveAs(saved, lead);
        expectScriptDone();
        ASSERT_FALSE(desk.dialogs().empty());
        EXPECT_EQ(desk.dialogs().back().text,
                  lead + "It opens as annual data, not as monthly data.\r The data stay open as they were.");
        EXPECT_EQ(ReadFile(saved).substr(0, 8), "1961.08 ");
        EXPECT_EQ(differenced.file, path("two_months.txt"));
        expectOpenDataKept(differenced);
        EXPECT_TRUE(ProgramWorkspace().DataModified);
        ProgramWorkspace().DataModified = false;
        ASSERT_TRUE(Choose(*frame, {"&File", "C&lose All"}));
    }
}

// The multivariate regression makes a value missing in one series missing
// in all when the user agrees: the controller's count of missing values
// follows at once.
TEST_F(MonthLabelsTest, TheMissingCountFollowsTheRegressionsUnification) {
    open("three.txt", "1961 1.2 2.5 3.1\n1962 2.7 -999 4.4\n1963 3.1 4.9 2.5\n1964 4.8 5.2 -999\n"
                      "1965 5.0 3.6 7.7\n1966 6.3 7.1 8.2\n1967 5.5 6.6 4.1\n1968 7.9 8.4 9.0\n");
    ASSERT_EQ(ProgramWorkspace().SeriesCount, 3);
    EXPECT_EQ(controller->LabelMissing->text(), "2");
    desk.expect("Missing data are problem", platform::Answer::Yes);
    desk.expect("Data were changed", platform::Answer::OK);
    ASSERT_TRUE(Choose(*frame, {"&Statistics", "&Multivariate Linear Regression"}));
    expectScriptDone();
    EXPECT_TRUE(ProgramWorkspace().DataModified);
    EXPECT_EQ(controller->LabelMissing->text(), "6");
}

// Differencing drops the first value: the controller's period follows at
// once on every kind of data (annual and monthly data lose their first
// year or month; daily and date series keep their years).
TEST_F(MonthLabelsTest, ThePeriodFollowsAnAdjustmentAtOnce) {
    using four_kinds::Kind;
    struct Case {
        Kind kind;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {Kind::Annual, "1951 - 1990  (n=40) ;", "1952 - 1990  (n=39) ;"},
        {Kind::Monthly, "1961 - 1965  (n=5) ;", "1961 - 1965  (n=5) ;"},
        {Kind::Daily, "1991 - 1992  (n=2) ;", "1991 - 1992  (n=2) ;"},
        {Kind::Dates, "2005 - 2005  (n=60) ;", "2005 - 2005  (n=59) ;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(four_kinds::KindName(c.kind));
        open(std::string(four_kinds::KindName(c.kind)) + ".txt", four_kinds::MakeFile(c.kind, false).text);
        EXPECT_EQ(period(), c.before);
        desk.expectForm(AdjustFormName, [](platform::FormModel& m) {
            m.fields["Choice"] = "RadioButton7";
            m.fields["Action"] = "Adjust";
        });
        desk.expect(Changed, platform::Answer::OK);
        if (c.kind == Kind::Daily || c.kind == Kind::Dates)
            desk.expect("Daily values saving not supported", platform::Answer::OK);
        if (c.kind == Kind::Daily) desk.expectForm(AdjustFormName, [](platform::FormModel&) {}, false);
        ASSERT_TRUE(Choose(*frame, {"&Tools", "&Adjust Series "}));
        expectScriptDone();
        EXPECT_EQ(period(), c.after);
        // What the controller computes from the data as they now stand.
        int32_t years = 0;
        std::string fresh;
        RokySouboru(years, fresh, ProgramWorkspace());
        EXPECT_EQ(period(), fresh + " ;");
    }
}

// The batch mode of the real program: the mid-month files, three decimals
// and two, give the report the years of their values, as the file
// labelled by plain years does, and the same means.
class MidMonthBatchTest : public batch_run::BatchRunTest {};

TEST_F(MidMonthBatchTest, MidMonthLabelsGiveTheYearsOfTheirValues) {
    WriteFile(home_ / "data" / "plain.txt", MonthlyText(Labels::PlainYear));
    WriteFile(home_ / "data" / "mid3.txt", MonthlyText(Labels::MidMonth3));
    WriteFile(home_ / "data" / "mid2.txt", MonthlyText(Labels::MidMonth2));
    WriteFile(home_ / "list.txt", "data/plain.txt\ndata/mid3.txt\ndata/mid2.txt\n");
    settings({{"Set_automate_test1", "1"}, {"Set_automate_test2", ""}, {"Set_Automatize", "000000"},
              {"Include_seasons", "1"}});
    ASSERT_EQ(run("list.txt"), 0) << stderr_ << file("errors.log");
    for (const std::string& report : reports()) {
        SCOPED_TRACE(report);
        const std::string plain = lineOf(report, "plain.txt");
        ASSERT_FALSE(plain.empty()) << file(report);
        for (const char* name : {"mid3.txt", "mid2.txt"})
            EXPECT_EQ(lineOf(report, name), name + plain.substr(std::string("plain.txt").size())) << file(report);
    }
    const std::string line = lineOf("SaveResults.txt", "mid3.txt");
    EXPECT_EQ(line.rfind("mid3.txt (1961-1990):", 0), 0u) << line;
}
