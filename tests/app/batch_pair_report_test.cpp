// The statistics of all series over stations merged with their references,
// through the real program (the first list's item 13 and the second list's
// item 10, both ways of running them), report each candidate and its
// reference as the statistics window reports the same two files merged
// through the frame: both series, their differences, the correlation tests
// and every paired and two-sample test after them. Never the differences
// against a column of zeros, never a report cut after the rank correlation.

#include "app/frame_fixture.h"
#include "app/two_files_dialog.h"
#include "batch_run_support.h"
#include "core/settings.h"
#include "ui/edit_form.h"

#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifdef VEMTAR_TEST_HAVE_READER

namespace {

namespace fs = std::filesystem;

// The batch's home beside the frame's: the program is started in it.
struct BatchHome : batch_run::BatchRunTest {
    BatchHome() { SetUp(); }
    ~BatchHome() override { TearDown(); }
    void TestBody() override {}
    using BatchRunTest::file;
    using BatchRunTest::home_;
    using BatchRunTest::lines;
    using BatchRunTest::reports;
    using BatchRunTest::run;
    using BatchRunTest::settings;
    using BatchRunTest::stderr_;
};

// A line as it reads, whatever its spacing: the table pads its labels and
// ends each value with " ;  " (and the report its lines with CR LF).
std::string Words(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string calculation = " Calculation for all series:  ";
    if (line.size() >= calculation.size() && line.compare(line.size() - calculation.size(), calculation.size(),
                                                          calculation) == 0)
        line.erase(line.size() - calculation.size());
    if (line.size() >= 4 && line.compare(line.size() - 4, 4, " ;  ") == 0) line.erase(line.size() - 4);
    std::istringstream in(line);
    std::string out, word;
    while (in >> word) out += (out.empty() ? "" : " ") + word;
    return out;
}

// The station with a step and noise of its own, one year missing, and its
// reference; the station 2.5 above its reference; 30 years from 1961.
struct Station {
    std::string name;
    std::string candidate, reference;
};

std::vector<Station> Stations() {
    std::vector<Station> out;
    for (const std::string& name : {std::string("noisy.txt"), std::string("above.txt")}) {
        std::ostringstream c, r;
        for (int i = 0; i < 30; ++i) {
            const double ref = 10.0 + 0.1 * ((i * 37) % 23);
            r << 1961 + i << " " << ref << "\n";
            if (name == "noisy.txt") {
                if (i == 7) c << 1961 + i << " -999\n";
                else c << 1961 + i << " " << ref + 0.3 * ((i * 11) % 7) / 7.0 + (i >= 18 ? 0.8 : 0.0) << "\n";
            } else {
                c << 1961 + i << " " << ref + 2.5 << "\n";
            }
        }
        out.push_back({name, c.str(), r.str()});
    }
    return out;
}

class BatchPairReport : public FrameTest {
protected:
    // The statistics window's text of the station merged with its
    // reference through File > Open, File > Merge Two Files and
    // Statistics > Statistical Characteristics, up to the empty line before
    // its closing note of the source.
    std::vector<std::string> windowReport(const Station& s) {
        EXPECT_TRUE(openThroughMenu("ref_" + s.name, s.reference));
        EXPECT_TRUE(openThroughMenu(s.name, s.candidate));
        const int count = int(ProgramWorkspace().OpenFiles.size());
        desk.expectForm(TwoFilesForm, [count](platform::FormModel& m) {
            m.fields["ComboBox1"] = std::to_string(count - 2);
            m.fields["ComboBox2"] = std::to_string(count - 1);
            m.fields["lab_usemask"] = "0";
        });
        EXPECT_TRUE(menu_bar_path::Choose(*frame, {"&File", "&Merge Two Files ..."}));
        EXPECT_EQ(ProgramWorkspace().PairSecondFile, path(s.name));
        for (QMdiSubWindow* w : frame->mdiArea()->subWindowList())
            if (auto* f = qobject_cast<TEditForm*>(w)) delete f;
        EXPECT_TRUE(menu_bar_path::Choose(*frame, {"&Statistics", "Statistical &Characteristics"}));
        std::vector<std::string> shown;
        for (QMdiSubWindow* w : frame->mdiArea()->subWindowList())
            if (auto* f = qobject_cast<TEditForm*>(w);
                f && f->windowTitle().toStdString().rfind(" Statistical Characteristics:", 0) == 0)
                shown = f->Lines();
        size_t end = shown.size();
        while (end > 0 && !shown[end - 1].empty()) --end;
        if (end > 0) --end;
        std::vector<std::string> words;
        for (size_t i = 0; i < end; ++i) words.push_back(Words(shown[i]));
        return words;
    }
};

// The block of the pair ref_name + name in a report of the statistics of
// all series: from its heading to the line that opens the next block.
std::vector<std::string> ReportBlock(const std::vector<std::string>& report, const std::string& name) {
    std::vector<std::string> block;
    for (size_t i = 0; i + 1 < report.size(); ++i) {
        if (report[i + 1].rfind("> ref_" + name + " + " + name + " ", 0) != 0) continue;
        // Each station's table opens with a line of one blank.
        for (size_t j = i; j < report.size(); ++j) {
            std::string raw = report[j];
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            if (raw.empty() || raw == " ") break;
            block.push_back(Words(raw));
        }
        break;
    }
    return block;
}

} // namespace

TEST_F(BatchPairReport, EachPairIsReportedAsTheStatisticsWindowReportsIt) {
    // The window reads the settings the batch runs with.
    fs::copy_file(fs::path(VEMTAR_EXAMPLES) / "home" / "Tesk.ini", path("Tesk.ini"),
                  fs::copy_options::overwrite_existing);
    ReadSettings(ProgramWorkspace());
    std::map<std::string, std::vector<std::string>> window;
    for (const Station& s : Stations()) {
        window[s.name] = windowReport(s);
        ASSERT_GT(window[s.name].size(), 40u) << s.name;
    }

    BatchHome batch;
    std::string list;
    for (const Station& s : Stations()) {
        testing_support::WriteFile(batch.home_ / "data" / s.name, s.candidate);
        testing_support::WriteFile(batch.home_ / "data" / ("ref_" + s.name), s.reference);
        list += "data/" + s.name + "\n";
    }
    testing_support::WriteFile(batch.home_ / "list.txt", list);
    batch.settings({{"Set_automate_test1", "13"}, {"Set_automate_test2", "10"}, {"Set_Automatize", "101000"},
                    {"Mask_refer", "1"}, {"Affix_reference_series", "ref_,.txt"}, {"Include_seasons", "0"},
                    {"Use_Series", "2"}});
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(batch_run::PathName(windows));
        for (const std::string& r : batch.reports()) fs::remove(batch.home_ / r);
        fs::remove(batch.home_ / "errors.log");
        EXPECT_EQ(batch.run("list.txt", batch_run::Through(windows)), 0) << batch.stderr_ << batch.file("errors.log");
        std::vector<std::string> reports;
        for (const std::string& r : batch.reports())
            if (r.find("allstat") != std::string::npos) reports.push_back(r);
        ASSERT_EQ(reports.size(), 2u);  // one of each list
        for (const std::string& report : reports)
            for (const Station& s : Stations()) {
                SCOPED_TRACE(report + " " + s.name);
                const std::vector<std::string> block = ReportBlock(batch.lines(report), s.name);
                EXPECT_EQ(block, window[s.name]) << batch.file(report);
            }
    }
    // What the window shows and the report now holds: the reference's own
    // figures, the differences 2 - 1 and the tests after the rank
    // correlation.
    const std::vector<std::string>& noisy = window["noisy.txt"];
    auto has = [&noisy](const std::string& start) {
        for (const std::string& line : noisy)
            if (line.rfind(start, 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(has("Length of the series: 29 (1 Value(s) Missing)"));
    EXPECT_TRUE(has("1st Series> Arithmetic Mean : 11.0724"));
    EXPECT_TRUE(has("2nd Series> Arithmetic mean: 11.5335"));
    EXPECT_TRUE(has("Arithm. Mean of Differences (2-1 series): 0.4611"));
    for (const char* later : {"T-test for Paired Values", "Bradley & Blackwood", "Levene's test",
                                     "If not F-test:", "Linear Regression Model:"})
        EXPECT_TRUE(has(later)) << later;
}

#endif
