// The automation window in a running frame, driven through the scripted
// desktop: the scan of the open files, a run per gathering mode with its
// report file, the relation toggle, the refusal of items whose test is not
// built, a file that does not read, and the state left behind on close.

#include "analysis/windows/automation_window.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "core/workspace.h"
#include "ui/commands.h"
#include "app/batch_mode.h"
#include "app/frame_form.h"
#include "app/program.h"
#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "ui/graph_form.h"
#include "homogeneity/windows/single_series_window.h"
#include "homogeneity/windows/snht_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>

#include <filesystem>
#include <charconv>
#include <sstream>

#include <sys/stat.h>

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class AutomationWindowTest : public FrameTest {
protected:
    void TearDown() override {
        if (RadyZjistiForm1) delete RadyZjistiForm1.data();
        FrameTest::TearDown();
    }

    // An annual file of `columns` series from first to last; values are
    // year + column / 10.
    std::string annual(const std::string& name, int first, int last, int columns = 1) {
        std::ostringstream text;
        for (int y = first; y <= last; ++y) {
            text << y;
            for (int c = 1; c <= columns; ++c) text << " " << (y - 1900) + c / 10.0;
            text << "\n";
        }
        WriteFile(path(name), text.str());
        return path(name);
    }
    std::string monthly(const std::string& name, int first, int last) {
        std::ostringstream text;
        for (int y = first; y <= last; ++y)
            for (int m = 1; m <= 12; ++m) text << y << " " << m + (y - first) / 10.0 << "\n";
        WriteFile(path(name), text.str());
        return path(name);
    }
    void open(const std::string& file) {
        std::string name = file;
        ASSERT_TRUE(frame->OpenDataFile(name)) << file;
    }
    TRadyZjistiForm1* window() {
        RunCommand("SelFromFiles1");
        EXPECT_TRUE(RadyZjistiForm1);
        return RadyZjistiForm1.data();
    }
    std::vector<std::string> reportLines(const std::string& name = "SaveResults.txt") {
        std::vector<std::string> lines;
        std::istringstream in(ReadFile(path(name)));
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // The frame works on the program's data.
    Workspace& ws = ProgramWorkspace();
};

} // namespace

TEST_F(AutomationWindowTest, ScanShowsCountsAndPeriodsOfAllOpenFiles) {
    open(annual("a.txt", 1961, 2000));
    open(annual("b.txt", 1951, 1990, 2));
    open(annual("c.txt", 1971, 2010));
    TRadyZjistiForm1* w = window();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->ScanDone);
    EXPECT_EQ(w->NumberFileLabel5->text(), "3");
    EXPECT_EQ(w->Label6->text(), "1 - 2");
    EXPECT_EQ(w->LabelCSY->text(), "1971");
    EXPECT_EQ(w->LabelCEY->text(), "1990");
    EXPECT_EQ(w->LabelCN->text(), "(20 y.)");
    EXPECT_EQ(w->LabelWSY->text(), "1951");
    EXPECT_EQ(w->LabelWEY->text(), "2010");
    EXPECT_EQ(w->LabelWN->text(), "(60 y.)");
    EXPECT_EQ(w->Edit1->text(), "1971");
    EXPECT_EQ(w->UpDown1->maximum(), 2);
    // The file that was active when the scan began is active again.
    EXPECT_EQ(ws.CurrentFileName, path("c.txt"));
}

// A data file named like the report, open among the files gathered, is
// never written over: the report takes the next free name, and the report
// window says so.
TEST_F(AutomationWindowTest, TheReportNeverReplacesAnOpenFileOfItsName) {
    Dec_Places = 1;
    open(annual("a.txt", 1961, 2000));
    const std::string station = annual("SaveResults.txt", 1951, 1990);
    const std::string stationText = ReadFile(station);
    open(station);
    TRadyZjistiForm1* w = window();
    ASSERT_TRUE(w);
    w->RBYear1->setChecked(true);
    w->RBYear1Click();
    w->Edit1->setText("1970");
    w->BitBtn1OKClick();
    EXPECT_EQ(ReadFile(station), stationText);
    EXPECT_EQ(w->ReportPath(), path("SaveResults_2.txt"));
    const auto report = reportLines("SaveResults_2.txt");
    ASSERT_EQ(report.size(), 4u);
    EXPECT_EQ(report[0], "Selecting Year > 1970 < from all open files:");
    EXPECT_EQ(report[3].rfind("SaveResults.txt (1951-1990):  ", 0), 0u) << report[3];
    const auto memo = w->MemoLines();
    EXPECT_NE(std::find(memo.begin(), memo.end(), " Saved to " + path("SaveResults_2.txt")), memo.end());
    EXPECT_NE(std::find(memo.begin(), memo.end(),
                        " (\"SaveResults.txt\" is an open data file and was not written over)"),
              memo.end());
}

TEST_F(AutomationWindowTest, YearAndSeriesRunsWriteTheirReport) {
    Dec_Places = 1;
    open(annual("a.txt", 1961, 2000));
    open(annual("b.txt", 1951, 1990, 2));
    TRadyZjistiForm1* w = window();
    ASSERT_TRUE(w);
    // A year after the last year of a file gives the missing code there.
    w->RBYear1->setChecked(true);
    w->RBYear1Click();
    w->Edit1->setText("1995");
    w->BitBtn1OKClick();
    EXPECT_EQ(reportLines(), (std::vector<std::string>{"Selecting Year > 1995 < from all open files:", "",
                                                        "a.txt (1961-2000):  95.1 ; ",
                                                        "b.txt (1951-1990):  -999.0 ; -999.0 ; "}));
    EXPECT_EQ(w->ReportPath(), path("SaveResults.txt"));
    const auto memo = w->MemoLines();
    ASSERT_GE(memo.size(), 4u);
    EXPECT_EQ(memo[0], "Selecting Year > 1995 < from all open files:");
    EXPECT_NE(std::find(memo.begin(), memo.end(), " Saved to " + path("SaveResults.txt")), memo.end());

    // A series number above a file's count: " Not Available ".
    w->Button1Click();
    w->RBSer2->setChecked(true);
    w->RBYear1Click();
    w->UpDown1->setValue(2);
    w->BitBtn1OKClick();
    const auto lines = reportLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "a.txt (1961-2000):   >2.: Not Available ");
    EXPECT_EQ(lines[3].rfind("b.txt (1951-1990):   >2.: Start year: 1951: 51.2 ; 52.2 ; ", 0), 0u);
}

TEST_F(AutomationWindowTest, TransposedOutputHasAYearPerRow) {
    Dec_Places = 1;
    open(annual("a.txt", 1961, 1963));
    open(annual("b.txt", 1962, 1964));
    TRadyZjistiForm1* w = window();
    ASSERT_TRUE(w);
    w->RBSer2->setChecked(true);
    w->RBYear1Click();
    w->CheckBoxTranspose->setChecked(true);
    w->BitBtn1OKClick();
    EXPECT_EQ(reportLines(), (std::vector<std::string>{"Selecting Series > 1 < from all open files:", "",
                                                        "a ; b ; ", "", "1961  61.1 ; -999.0 ; ",
                                                        "1962  62.1 ; 62.1 ; ", "1963  63.1 ; 63.1 ; ",
                                                        "1964  -999.0 ; 64.1 ; "}));
}

TEST_F(AutomationWindowTest, RelationToggleKeepsTheRelationCodeOfMonthlyData) {
    open(monthly("m1.txt", 1961, 1970));
    open(monthly("m2.txt", 1961, 1970));
    Use_Series = 2;
    TRadyZjistiForm1* w = window();
    ASSERT_TRUE(w);
    w->CBMergeF1->setChecked(true);
    w->CBMergeF1Click();
    EXPECT_EQ(w->LabDifRatio->text(), "Differences");
    w->LabDifRatioClick();
    EXPECT_EQ(w->LabDifRatio->text(), "Ratios");
    EXPECT_EQ(ws.RelationKind, 3);
    EXPECT_EQ(Use_Series, 3);
    EXPECT_FALSE(w->CheckBox2->isHidden());
    w->LabDifRatioClick();
    EXPECT_EQ(w->LabDifRatio->text(), "Differences");
    EXPECT_EQ(ws.RelationKind, 2);
    EXPECT_EQ(Use_Series, 2);
    EXPECT_TRUE(w->CheckBox2->isHidden());
    // The relation is the run's: the monthly file in hand stays a single
    // monthly series for every other command.
    EXPECT_EQ(ws.SeriesMode, 11);
}

TEST_F(AutomationWindowTest, MergedRunGathersRatiosAgainstTheComparativeFile) {
    Dec_Places = 1;
    // Candidates are twice the reference: every ratio is 2.
    WriteFile(path("ref.txt"), "1961 1\n1962 2\n1963 4\n");
    WriteFile(path("c1.txt"), "1961 2\n1962 4\n1963 8\n");
    WriteFile(path("c2.txt"), "1962 4\n1963 -999\n");
    open(path("c1.txt"));
    open(path("c2.txt"));
    open(path("ref.txt"));
    Use_Series = 3;
    TRadyZjistiForm1* w = window();
    ASSERT_TRUE(w);
    w->CBMergeF1->setChecked(true);
    w->CBMergeF1Click();
    w->ComboBox1->setCurrentIndex(0);  // Averages
    w->BitBtn1OKClick();
    EXPECT_EQ(reportLines(),
              (std::vector<std::string>{"Selecting Averages from all open files:",
                                        "Using Ratios (2/1) ;  Comparative files: " + path("ref.txt"), "",
                                        "c1.txt (1961-1963):  2.0000 ; ", "c2.txt (1962-1963):  2.0000 ; ",
                                        "ref.txt:  Comparative File "}));
}

TEST_F(AutomationWindowTest, ItemsWithoutTheirTestAreRefusedUntilItRegisters) {
    open(annual("a.txt", 1961, 1990));
    // As before the normal distribution test was built.
    UnregisterCommand("Normal1");
    TRadyZjistiForm1* w = window();
    ASSERT_TRUE(w);
    auto* model = qobject_cast<QStandardItemModel*>(w->ComboBox1->model());
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->item(8)->isEnabled());   // Normal Distribution
    EXPECT_TRUE(model->item(10)->isEnabled());   // SNHT
    EXPECT_FALSE(w->RBHom4->isEnabled());        // the second list needs merging
    // Chosen anyway: nothing runs and no report is written.
    w->ComboBox1->setCurrentIndex(8);
    desk.expect("is not available", platform::Answer::OK);
    w->BitBtn1OKClick();
    EXPECT_FALSE(std::filesystem::exists(path("SaveResults.txt")));
    EXPECT_TRUE(w->ScanDone);
    delete w;

    RegisterCommand("Normal1", [] {
        Workspace& program = ProgramWorkspace();
        program.OverviewText = "normal of " + FileNameOnly(program.CurrentFileName);
    });
    w = window();
    model = qobject_cast<QStandardItemModel*>(w->ComboBox1->model());
    EXPECT_TRUE(model->item(8)->isEnabled());
    w->ComboBox1->setCurrentIndex(8);
    w->BitBtn1OKClick();
    EXPECT_EQ(reportLines().back(), " normal of a.txt");
    RegisterSingleSeriesCommands();
}

TEST_F(AutomationWindowTest, SnhtItemWritesItsSuffixedReportAndFreesItsWindows) {
    open(annual("a.txt", 1961, 2000));
    open(annual("b.txt", 1961, 2000));
    TRadyZjistiForm1* w = window();
    ASSERT_TRUE(w);
    w->ComboBox1->setCurrentIndex(10);
    w->BitBtn1OKClick();
    EXPECT_EQ(w->ReportPath(), path("SaveResults_A.txt"));
    const std::string text = ReadFile(path("SaveResults_A.txt"));
    EXPECT_NE(text.find(" > a.txt:  A"), std::string::npos);
    EXPECT_NE(text.find(" > b.txt:  A"), std::string::npos);
    EXPECT_TRUE(frame->findChildren<TTestFormAB*>().empty());
    EXPECT_TRUE(ws.InteractiveRun);
}

TEST_F(AutomationWindowTest, AFileThatDoesNotReadIsSkippedAndNamedInTheReport) {
    Dec_Places = 1;
    open(annual("a.txt", 1961, 1970));
    open(annual("b.txt", 1961, 1970));
    // Listed, but empty by now.
    WriteFile(path("a.txt"), "");
    // The scan is interactive: the reader's messages, then the automation's.
    desk.expect("File is not suitable", platform::Answer::OK);
    desk.expect(" Cannot proceed! \r - Empty or Single Series Encountered: " + path("a.txt"), platform::Answer::OK);
    TRadyZjistiForm1* w = window();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->ScanDone);
    EXPECT_EQ(w->LabelWSY->text(), "1961");
    w->ComboBox1->setCurrentIndex(0);
    // The unattended run logs the reader's messages instead of asking.
    w->BitBtn1OKClick();
    // The file that does not read gives no values (at most a line that
    // says it did not open), the other one its own.
    const auto lines = reportLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "b.txt (1961-1970):  65.6000 ; ");
    for (const std::string& l : lines) EXPECT_NE(l.rfind("a.txt (", 0), 0u) << l;
    EXPECT_NE(ReadFile(path("errors.log")).find("Empty or Single Series Encountered"), std::string::npos);
}

TEST_F(AutomationWindowTest, ClosingAfterARunLeavesTheSingleFileInItsSingleMode) {
    open(annual("a.txt", 1961, 1990));
    open(annual("b.txt", 1961, 1990));
    TRadyZjistiForm1* w = window();
    ASSERT_TRUE(w);
    w->CBMergeF1->setChecked(true);
    w->CBMergeF1Click();
    w->BitBtn1OKClick();
    ASSERT_TRUE(std::filesystem::exists(path("SaveResults.txt")));
    w->BitBtn2Click();
    delete RadyZjistiForm1.data();
    EXPECT_EQ(ws.SeriesMode, 1);
    EXPECT_TRUE(ws.CurrentSeries || ws.SeriesCount > 0);
    EXPECT_FALSE(ws.CurrentFileName.empty());
}

TEST_F(AutomationWindowTest, SaveAsksBeforeReplacingAFile) {
    open(annual("a.txt", 1961, 1970));
    TRadyZjistiForm1* w = window();
    ASSERT_TRUE(w);
    w->BitBtn1OKClick();
    desk.expectSaveFile(path("out"));
    w->BitBtnSaveClick();
    const std::string saved = ReadFile(path("out.txt"));
    EXPECT_NE(saved.find("Selecting Averages from all open files:"), std::string::npos);
    WriteFile(path("out.txt"), "mine");
    desk.expectSaveFile(path("out.txt"));
    desk.expect(" File \"out.txt\" already exists; \r  Overwrite ? ", platform::Answer::Cancel);
    w->BitBtnSaveClick();
    EXPECT_EQ(ReadFile(path("out.txt")), "mine");    // An open data file is refused and the dialog asked again.
    const std::string data = ReadFile(path("a.txt"));
    desk.expectSaveFile(path("a.txt"));
    desk.expect("is an open data file", platform::Answer::OK);
    desk.expectSaveFile(path("out2.txt"));
    w->BitBtnSaveClick();
    EXPECT_EQ(ReadFile(path("a.txt")), data);
    EXPECT_NE(ReadFile(path("out2.txt")).find("Selecting Averages from all open files:"), std::string::npos);
}

TEST_F(AutomationWindowTest, BatchWindowRunsTheChosenItemAndFreesItself) {
    open(annual("a.txt", 1961, 1970));
    Set_Automatize = {0, 0, 0, 0, 0, 1, 0};  // item 2 of the first list
    ws.InteractiveRun = false;
    RadyZjisti(true);
    ws.InteractiveRun = true;
    EXPECT_FALSE(RadyZjistiForm1);
    const auto lines = reportLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Selecting Standard Deviations from all open files:");
    EXPECT_EQ(lines[2], "a.txt (1961-1970):  3.0277 ; ");
}

TEST_F(AutomationWindowTest, WithoutItemsTheListOpensForTheUser) {
    annual("a.txt", 1961, 1970);
    annual("b.txt", 1961, 1970);
    WriteFile(path("list.txt"), "a.txt\nb.txt\n");
    QuitRequested = false;
    desk.expect("Open all the 2 files?", platform::Answer::Yes);
    Go_batch(path("list.txt"));
    EXPECT_FALSE(QuitRequested);
    EXPECT_TRUE(ws.InteractiveRun);
    EXPECT_FALSE(ws.AutomationMode);
    EXPECT_EQ(controller->fileCount(), 2);
    ASSERT_TRUE(RadyZjistiForm1);
    EXPECT_TRUE(RadyZjistiForm1->ScanDone);
}

TEST_F(AutomationWindowTest, WithoutItemsAListThatIsNoListIsRefusedWithoutOpeningAnything) {
    // Bytes of a program renamed to a list, a folder, and a pipe (which
    // would wait for ever if it were opened): the user is told why, nothing
    // is asked or opened, and the program stays interactive.
    annual("a.txt", 1961, 1970);
    std::string bytes = "a.txt\n";
    for (int i = 0; i < 4096; ++i) bytes += char((i * 7919) % 256);
    WriteFile(path("program.txt"), bytes);
    std::filesystem::create_directory(path("folder.txt"));
    ASSERT_EQ(::mkfifo(path("pipe.txt").c_str(), 0666), 0);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"program.txt", "program.txt is not a text file (a NUL byte in line 2) "},
        {"folder.txt", "folder.txt is a folder, not a file "},
        {"pipe.txt", "pipe.txt is not a regular file (a pipe, device or socket) "},
    };
    for (const auto& [list, says] : cases) {
        QuitRequested = false;
        // Each case is a start of its own: no report of the one before.
        ws.LastErrorKey.clear();
        desk.expect(says, platform::Answer::OK);
        Go_batch(path(list));
        EXPECT_FALSE(QuitRequested) << list;
        EXPECT_TRUE(ws.InteractiveRun) << list;
        EXPECT_EQ(controller->fileCount(), 0) << list;
        EXPECT_FALSE(RadyZjistiForm1) << list;
    }
}

TEST_F(AutomationWindowTest, WithItemsAListThatGivesNothingEndsTheRunWithoutAnArgumentItStaysInteractive) {
    Set_automate_test1 = "1";
    WriteFile(path("blank.txt"), "\r\n\r\n");
    QuitRequested = false;
    Go_batch("");
    EXPECT_FALSE(QuitRequested);
    EXPECT_TRUE(ws.InteractiveRun);
    EXPECT_TRUE(ws.AutomationMode);
    EXPECT_FALSE(BatchExitCode());
    // Nobody would be there to use an interactive start.
    for (const char* list : {"missing.txt", "blank.txt"}) {
        QuitRequested = false;
        Go_batch(list);
        EXPECT_TRUE(QuitRequested) << list;
        EXPECT_EQ(BatchExitCode(), std::optional<int>(BatchNothingDone)) << list;
    }
    EXPECT_FALSE(std::filesystem::exists(path("SaveResults.txt")));
}

TEST_F(AutomationWindowTest, AnOpenWindowLeavesTheOpenFilesAsTheGraphOfAllFilesSeesThem) {
    // What the other commands see of the open data: the file in hand as the
    // controller reads it, in its single mode.
    auto dataAsOpened = [this] {
        EXPECT_FALSE(ws.ForceAllSeries);
        EXPECT_EQ(ws.SeriesMode, 1);
        EXPECT_EQ(ws.CurrentFileName, path("a3.txt"));
        EXPECT_TRUE(ws.CurrentSeries);
        EXPECT_EQ(ws.SeriesCount, 0);
    };
    // View > "Graph - a Series of All files": one curve per file over the
    // common period 1961-1980, each file's values at its own years (year -
    // 1900 + 0.1) and missing elsewhere.
    auto graphOfAllFiles = [this] {
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&View", "Graph - a Series of All files"}));
        TGrafForm1* g = nullptr;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* graph = qobject_cast<TGrafForm1*>(sub->widget())) g = graph;
        ASSERT_TRUE(g);
        EXPECT_EQ(g->windowTitle().toStdString(), " Plot of all files ");
        EXPECT_EQ(g->CurveCount(), 3);
        const int firsts[] = {1961, 1966, 1971};
        for (int j = 1; j <= std::min(3, g->CurveCount()); ++j) {
            const CurveRec& c = g->Curve(j);
            EXPECT_EQ(c.Name, "a" + std::to_string(j));
            std::vector<std::pair<double, double>> points;
            for (SeriesNode* n = c.List.get() ? c.List.get()->Next : nullptr; n; n = n->Next)
                points.emplace_back(n->X, n->Y);
            ASSERT_EQ(points.size(), 20u) << j;
            for (int k = 0; k < 20; ++k) {
                const int year = 1961 + k;
                const bool inFile = year >= firsts[j - 1] && year < firsts[j - 1] + 10;
                EXPECT_EQ(points[size_t(k)].first, year) << j;
                EXPECT_NEAR(points[size_t(k)].second, inFile ? year - 1900 + 0.1 : Missing_Values, 1e-9)
                    << "file " << j << " year " << year;
            }
        }
        EXPECT_EQ(ws.CurrentFileName, path("a3.txt"));
        g->CloseGraph();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The window as it opens, with its "Merge Files" box clicked, and after
    // a run (which leaves it open with its report).
    for (const char* use : {"opened", "merging", "after a run"}) {
        SCOPED_TRACE(use);
        for (const char* name : {"a1.txt", "a2.txt", "a3.txt"}) std::filesystem::remove(path(name));
        open(annual("a1.txt", 1961, 1970));
        open(annual("a2.txt", 1966, 1975));
        open(annual("a3.txt", 1971, 1980));
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Tools", "Automation - &Gather from All Files ..."}));
        ASSERT_TRUE(RadyZjistiForm1);
        ASSERT_TRUE(RadyZjistiForm1->ScanDone);
        if (std::string(use) == "merging") {
            RadyZjistiForm1->CBMergeF1->click();
            ASSERT_TRUE(RadyZjistiForm1->CBMergeF1->isChecked());
        }
        if (std::string(use) == "after a run") {
            RadyZjistiForm1->BitBtn1OK->click();
            ASSERT_TRUE(std::filesystem::exists(path("SaveResults.txt")));
        }
        dataAsOpened();
        graphOfAllFiles();
        if (RadyZjistiForm1) delete RadyZjistiForm1.data();
        controller->ZrusComboBox();
    }
}

// The day numbers of a daily file place its values; they are no series of
// the gathering: the scan counts twelve series, a year gives the days of
// its months only, and a thirteenth series is not there. A monthly file
// that starts in February counts the calendar years its months lie in.
TEST_F(AutomationWindowTest, DailyFilesGiveTheirMonthsAndMonthlyFilesTheirCalendarYears) {
    Dec_Places = 1;
    std::ostringstream daily;
    for (int y = 1981; y <= 1982; ++y)
        for (int d = 1; d <= 31; ++d) {
            daily << y << " " << d;
            for (int m = 1; m <= 12; ++m) daily << " " << (CalendarHasDay(y, m, d) ? m * 100 + d : -999);
            daily << "\n";
        }
    WriteFile(path("d.txt"), daily.str());
    std::ostringstream monthly;
    for (int k = 1; k <= 24; ++k) {
        // February 1981 to January 1983, two decimals with a point whatever the locale.
        char label[32];
        const auto end = std::to_chars(label, label + sizeof label, 1981 + k / 12.0, std::chars_format::fixed, 2);
        monthly << std::string(label, end.ptr) << " " << k << "\n";
    }
    WriteFile(path("m.txt"), monthly.str());
    open(path("d.txt"));
    TRadyZjistiForm1* w = window();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Label6->text(), "12 - 12");
    EXPECT_EQ(w->UpDown1->maximum(), 12);
    EXPECT_EQ(w->LabelWSY->text(), "1981");
    EXPECT_EQ(w->LabelWEY->text(), "1982");

    // The year 1982: the 365 days of its months, no day numbers.
    w->RBYear1->setChecked(true);
    w->RBYear1Click();
    w->Edit1->setText("1982");
    w->BitBtn1OKClick();
    auto lines = reportLines();
    ASSERT_EQ(lines.size(), 3u);
    const std::string& year = lines[2];
    size_t fields = 0;
    for (size_t at = year.find(" ; "); at != std::string::npos; at = year.find(" ; ", at + 1)) ++fields;
    EXPECT_EQ(fields, 365u) << year.substr(0, 200);
    EXPECT_EQ(year.find("-999"), std::string::npos) << year.substr(0, 200);

    // Beside a file of thirteen series, series 13 of the daily file is not
    // there.
    delete RadyZjistiForm1.data();
    open(annual("w.txt", 1981, 1982, 13));
    w = window();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Label6->text(), "12 - 13");
    w->RBSer2->setChecked(true);
    w->RBYear1Click();
    w->UpDown1->setValue(13);
    w->BitBtn1OKClick();
    lines = reportLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "d.txt (1981-1982):   >13.: Not Available ");

    delete RadyZjistiForm1.data();
    controller->ZrusComboBox();
    open(path("m.txt"));
    w = window();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->LabelWSY->text(), "1981");
    EXPECT_EQ(w->LabelWEY->text(), "1983");
    EXPECT_EQ(w->LabelWN->text(), "(3 y.)");
}
