// Every station of a batch list is accounted for, through the real program
// and both ways of running the items (without windows and through the
// automation window): a dated station gets its result in every item, with
// its times written as dates; a daily station gives its twelve month series
// and never the day numbers behind them.

#include "batch_run_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <locale>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace batch_run;

namespace {

class BatchStationsTest : public BatchRunTest {
protected:
    // A sample series of examples/series in data/, with a reference
    // ref_<name> beside it that differs from it by more than a shift: labels
    // (the header line of a dated file, the year and the day of a daily
    // row) stay, values become 0.9 v + 0.5 (+ 0.1 a column), missing stay.
    void sampleWithReference(const std::string& name, size_t labels) {
        const std::string text = ReadFile(fs::path(VEMTAR_EXAMPLES) / "series" / name);
        WriteFile(home_ / "data" / name, text);
        std::istringstream in(text);
        std::ostringstream out;
        for (std::string line; std::getline(in, line);) {
            if (line.find(':') != std::string::npos) {
                out << line << "\n";
                continue;
            }
            std::istringstream fields(line);
            std::string field;
            for (size_t i = 0; fields >> field; ++i) {
                if (i) out << " ";
                // Read and written with the decimal point, whatever the
                // locale of the test.
                std::istringstream number(field);
                number.imbue(std::locale::classic());
                double v = 0.0;
                number >> v;
                std::ostringstream scaled;
                scaled.imbue(std::locale::classic());
                scaled.setf(std::ios::fixed);
                scaled.precision(1);
                scaled << v * 0.9 + 0.5 + double(i % 3) * 0.1;
                out << (i < labels || v == -999.0 ? field : scaled.str());
            }
            out << "\n";
        }
        WriteFile(home_ / "data" / ("ref_" + name), out.str());
    }
    // The reports, the pictures under data/ and errors.log of the last run go.
    void clean() {
        for (const std::string& r : reports()) fs::remove(home_ / r);
        for (const std::string& p : pictures()) fs::remove(home_ / "data" / p);
        fs::remove(home_ / "errors.log");
    }
    std::vector<std::string> pictures() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(home_ / "data"))
            if (e.path().extension() == ".bmp") names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};


} // namespace

TEST_F(BatchStationsTest, ADatedStationHasItsResultInEveryItemWithDates) {
    // 60 days from 1 March 2005 (day numbers 60 to 119) and a reference,
    // merged one to one: every item of both lists, one item a run.
    sampleWithReference("header_daily_dates.txt", 0);
    WriteFile(home_ / "list.txt", "data/header_daily_dates.txt\n");
    settings({{"Set_Automatize", "101000"}, {"Mask_refer", "1"}, {"Affix_reference_series", "ref_,.txt"},
              {"Include_seasons", "0"}, {"Use_Series", "2"}});
    const std::regex date(R"(\b05/0[34]/[0-3]\d\b)");
    // A time written as a day number 60..119: a change after a series'
    // label, or a period.
    const std::string day = "(6\\d|[7-9]\\d|1[01]\\d)";
    const std::regex dayNumber("^ +\\d+: +" + day + "\\b|\\( *" + day + " *- *" + day + "\\b");
    for (const bool windows : {false, true}) {
        for (int list : {1, 2}) {
            for (int item = 1; item <= (list == 1 ? 14 : 11); ++item) {
                const std::string name = std::to_string(list) + "-" + std::to_string(item);
                SCOPED_TRACE(name + " " + PathName(windows));
                settings({{"Set_automate_test1", list == 1 ? std::to_string(item) : ""},
                          {"Set_automate_test2", list == 2 ? std::to_string(item) : ""}});
                clean();
                EXPECT_EQ(run("list.txt", Through(windows)), 0) << stderr_ << file("errors.log");
                const std::vector<std::string> written = reports();
                ASSERT_EQ(written.size(), 1u);
                const std::string report = file(written[0]);
                const bool graph = (list == 1 && item == 14) || (list == 2 && item == 11);
                if (graph) {
                    // The picture of the station's one series.
                    EXPECT_EQ(pictures(), std::vector<std::string>{"header_daily_dates_1.bmp"});
                    continue;
                }
                if (list == 1 && item <= 8) {
                    // One value of the one series, after the calendar years.
                    const std::string line = lineOf(written[0], "header_daily_dates.txt (2005-2005):  ");
                    EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 1) << report;
                    continue;
                }
                // The overview of the station, its times as dates.
                EXPECT_NE(report.find("header_daily_dates.txt"), std::string::npos) << report;
                EXPECT_TRUE(std::regex_search(report, date)) << report;
                std::istringstream lines(report);
                for (std::string l; std::getline(lines, l);)
                    EXPECT_FALSE(std::regex_search(l, dayNumber)) << l << "\n" << report;
                EXPECT_FALSE(exists("errors.log")) << file("errors.log");
            }
        }
    }
}

TEST_F(BatchStationsTest, ADailyStationGivesItsTwelveMonthsNeverTheDayNumbers) {
    // The daily sample merged with its reference: the averages, the SNHT of
    // the series and of the differences, and the plot.
    sampleWithReference("daily_precipitation.txt", 2);
    WriteFile(home_ / "list.txt", "data/daily_precipitation.txt\n");
    settings({{"Set_automate_test1", "1,11,14"}, {"Set_automate_test2", "2"}, {"Set_Automatize", "101000"},
              {"Mask_refer", "1"}, {"Affix_reference_series", "ref_,.txt"}, {"Include_seasons", "0"},
              {"Use_Series", "2"}});
    std::vector<std::string> months;
    for (int m = 1; m <= 12; ++m) months.push_back("daily_precipitation_" + std::to_string(m) + ".bmp");
    std::sort(months.begin(), months.end());
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        clean();
        EXPECT_EQ(run("list.txt", Through(windows)), 0) << stderr_ << file("errors.log");
        const std::string averages = lineOf("SaveResults_1-1.txt", "daily_precipitation.txt (1991-1994):  ");
        EXPECT_EQ(std::count(averages.begin(), averages.end(), ';'), 12) << averages;
        for (const char* report : {"SaveResults_A.txt", "SaveResults_A2.txt"}) {
            const std::string text = file(report);
            EXPECT_NE(text.find("\n      12:"), std::string::npos) << report << "\n" << text;
            EXPECT_EQ(text.find(" 13:"), std::string::npos) << report << "\n" << text;
        }
        EXPECT_EQ(pictures(), months);
        // Nothing is said about a series of day numbers (their differences
        // are all zero).
        EXPECT_EQ(logLines("Standard deviation"), 0u) << file("errors.log");
    }
}

TEST_F(BatchStationsTest, AListNamingAFileTwiceRunsItOnceAndSaysWhichName) {
    // One station named twice as it stands, once by another path and once by
    // a hard link; and a copy of it (a station of its own, of the same size)
    // with a hard link of its own, named by both.
    fs::create_hard_link(home_ / "data" / "annual_temperature.txt", home_ / "data" / "linked.txt");
    fs::copy_file(home_ / "data" / "annual_temperature.txt", home_ / "data" / "copy.txt");
    fs::create_hard_link(home_ / "data" / "copy.txt", home_ / "data" / "copy_linked.txt");
    WriteFile(home_ / "list.txt", "data/annual_temperature.txt\ndata/annual_temperature.txt\n"
                                  "data/./annual_temperature.txt\ndata/linked.txt\ndata/copy.txt\n"
                                  "data/copy_linked.txt\n");
    settings({{"Set_automate_test1", "1"}, {"Include_seasons", "0"}});
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        clean();
        EXPECT_EQ(run("list.txt", Through(windows)), 0) << stderr_;
        const std::string report = file("SaveResults.txt");
        auto linesOf = [&report](const std::string& start) {
            size_t lines = 0;
            for (size_t at = report.find(start); at != std::string::npos; at = report.find(start, at + 1)) ++lines;
            return lines;
        };
        EXPECT_EQ(linesOf("annual_temperature.txt ("), 1u) << report;
        EXPECT_EQ(linesOf("linked.txt ("), 0u) << report;
        EXPECT_EQ(linesOf("copy.txt ("), 1u) << report;
        for (const char* twice : {"data/linked.txt (the same file as data/annual_temperature.txt)",
                                  "data/copy_linked.txt (the same file as data/copy.txt)"})
            EXPECT_EQ(logLines(std::string("File named twice in the list list.txt - taken once: ") + twice), 1u)
                << file("errors.log");
        EXPECT_EQ(logLines("File named twice in the list list.txt - taken once: data/annual_temperature.txt "
                           "(data/annual_temperature.txt,,)"),
                  1u)
            << file("errors.log");
        EXPECT_EQ(logLines("File named twice in the list list.txt - taken once: data/./annual_temperature.txt (the "
                           "same file as data/annual_temperature.txt)"),
                  1u)
            << file("errors.log");
    }
}

TEST_F(BatchStationsTest, OnlyStationsWithSeasonalAggregatesTakePartInTheSeasonalPass) {
    // A station of twelve monthly columns (its five seasonal and annual
    // aggregates can be formed) and two monthly stations (they cannot):
    // averages, SNHT and the plot, with the seasonal pass.
    std::ostringstream twelve;
    for (int y = 1961; y <= 1990; ++y) {
        twelve << y;
        for (int m = 1; m <= 12; ++m) twelve << " " << m * 100 + (y % 7) * 25 + (y > 1975 ? 50 : 0);
        twelve << "\n";
    }
    WriteFile(home_ / "data" / "twelve.txt", twelve.str());
    const std::string monthly = ReadFile(fs::path(VEMTAR_EXAMPLES) / "series" / "monthly_temperature.txt");
    WriteFile(home_ / "data" / "m1.txt", monthly);
    WriteFile(home_ / "data" / "m2.txt", monthly);
    settings({{"Set_automate_test1", "1,11,14"}, {"Include_seasons", "1"}});
    std::vector<std::string> plainTwelve, keptTwelve;
    for (int s = 1; s <= 12; ++s) plainTwelve.push_back("twelve_" + std::to_string(s) + ".bmp");
    for (int s = 1; s <= 5; ++s) keptTwelve.push_back("twelve_" + std::to_string(s) + "_1-14.bmp");
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));

        // With the twelve-column station: the seasonal pass redraws its
        // five seasonal pictures, which alone are kept under the item's
        // name; the monthly stations have no part in it.
        WriteFile(home_ / "list.txt", "data/m1.txt\ndata/twelve.txt\ndata/m2.txt\n");
        clean();
        EXPECT_EQ(run("list.txt", Through(windows)), 0) << stderr_ << file("errors.log");
        const std::string seasonalAverages = lineOf("SaveResults_1-1s.txt", "twelve.txt (1961-1990):  ");
        EXPECT_EQ(std::count(seasonalAverages.begin(), seasonalAverages.end(), ';'), 5) << seasonalAverages;
        for (const char* report : {"SaveResults_1-1s.txt", "SaveResults_As.txt"}) {
            EXPECT_EQ(file(report).find("m1.txt"), std::string::npos) << report << "\n" << file(report);
            EXPECT_EQ(file(report).find("m2.txt"), std::string::npos) << report << "\n" << file(report);
        }
        std::vector<std::string> expected = plainTwelve;
        expected.insert(expected.end(), keptTwelve.begin(), keptTwelve.end());
        expected.insert(expected.end(), {"m1_1.bmp", "m2_1.bmp"});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(pictures(), expected);
        EXPECT_EQ(logLines("Averages for seasons and year can NOT be calculated - left out of the seasonal pass  "
                           "(data/m1.txt,,)"),
                  1u)
            << file("errors.log");
        EXPECT_EQ(logLines("left out of the seasonal pass  (the same for 1 more file)"), 1u) << file("errors.log");

        // Monthly stations alone: no seasonal report at all, every picture
        // under its plain name.
        WriteFile(home_ / "list.txt", "data/m1.txt\ndata/m2.txt\n");
        clean();
        EXPECT_EQ(run("list.txt", Through(windows)), 0) << stderr_ << file("errors.log");
        EXPECT_EQ(reports(), (std::vector<std::string>{"SaveResults.txt", "SaveResults_1-1.txt", "SaveResults_A.txt"}));
        EXPECT_EQ(pictures(), (std::vector<std::string>{"m1_1.bmp", "m2_1.bmp"}));
        EXPECT_EQ(logLines("icture"), 0u) << file("errors.log");
    }
}

TEST_F(BatchStationsTest, EveryErrorsLogLineNamesTheFileItIsAbout) {
    // Stations merged with their references, one without a reference; an
    // item that does not exist; two items that write the same report.
    stations(2);
    WriteFile(home_ / "data" / "ref_s1.txt", file("data/s1.txt"));
    WriteFile(home_ / "data" / "ref_s2.txt", file("data/s2.txt"));
    WriteFile(home_ / "data" / "alone.txt", file("data/s1.txt"));
    WriteFile(home_ / "list.txt", "data/s1.txt\ndata/alone.txt\ndata/s2.txt\n");
    settings({{"Set_automate_test1", "1,2,15"}, {"Set_Automatize", "101000"}, {"Mask_refer", "1"},
              {"Affix_reference_series", "ref_,.txt"}, {"Include_seasons", "0"}});
    const std::vector<std::string> expected = {
        "RadyZjistiForm.BtnOKClick/;    File(s) to merge not found: data/ref_alone.txt - data/alone.txt left out of "
        "item 1-1  (data/alone.txt,,)",
        "RadyZjistiForm.BtnOKClick/;    File(s) to merge not found: data/ref_alone.txt - data/alone.txt left out of "
        "item 1-2  (data/alone.txt,,)",
        // The report of item 1-1, not the last station of the list.
        "RadyZjistiForm.BtnOKClick/;    Report SaveResults.txt of item 1-1 kept as SaveResults_1-1.txt (" +
            (home_ / "SaveResults.txt").string() + ",,)",
        // Items are named in the settings file.
        "mdizaklad.Go_batch/;    Automation item 1-15 does not exist - skipped  (" + (home_ / "Tesk.ini").string() +
            ",,)"};
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        clean();
        EXPECT_EQ(run("list.txt", Through(windows)), 2) << stderr_;
        std::vector<std::string> log;
        for (const std::string& line : lines("errors.log"))
            log.push_back(std::regex_replace(line, std::regex("^[0-9/]+: [0-9:]+>"), ""));
        EXPECT_EQ(log, expected);
        EXPECT_NE(file("SaveResults_1-1.txt").find("File(s) not found: data/ref_alone.txt - data/alone.txt left out"),
                  std::string::npos);
    }
}
