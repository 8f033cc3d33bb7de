// The batch mode through the real program: `vemtar LIST` in a home made
// from examples/home, headless, with a time limit. The runs assert the exit
// code, the report names and their values against an independent
// computation, the lines of errors.log, and the settings left behind.

#include "batch_run_support.h"
#include "test_support.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <numeric>
#include <regex>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace batch_run;

namespace {

struct Sample {
    int first = 0;
    std::vector<double> values;
};

Sample readSample(const fs::path& p) {
    Sample s;
    std::ifstream in(p);
    double year = 0, value = 0;
    while (in >> year >> value) {
        if (s.values.empty()) s.first = int(year);
        s.values.push_back(value);
    }
    return s;
}

std::string fixed(double v, int decimals) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(decimals);
    out << v;
    return out.str();
}

} // namespace

TEST_F(BatchRunTest, ListOfStationsGivesReportsWithoutAnyoneAtTheScreen) {
    // A twelve-column station for the seasonal pass, a file with decimal
    // commas, one with a missing row, an empty one and a name that is not
    // there; the list is written with Windows line ends.
    std::ostringstream twelve;
    for (int y = 1961; y <= 1990; ++y) {
        twelve << y;
        for (int m = 1; m <= 12; ++m) twelve << " " << fixed(m + (y % 7) * 0.3, 1);
        twelve << "\n";
    }
    WriteFile(home_ / "data" / "twelve.txt", twelve.str());
    WriteFile(home_ / "data" / "comma.txt", "1961 1,5\n1962 2,5\n1963 3,5\n");
    WriteFile(home_ / "data" / "gap.txt", "1961 1.0\n1962 2.0\n1964 4.0\n1965 5.0\n");
    WriteFile(home_ / "data" / "empty.txt", "");
    WriteFile(home_ / "data" / "stations.txt",
              "annual_temperature.txt\r\ntwelve.txt\r\ncomma.txt\r\ngap.txt\r\nempty.txt\r\nnothing.txt\r\n");
    settings({{"Set_automate_test1", "1,2,5,11,15"}, {"AveragesSums", "2"}, {"Dec_Places", "1"}});

    // The list is given with quotes and without its folder's files beside
    // the program: names are taken in the list's folder.
    // Files and an item were left out: the reports are there, the exit code
    // says that not everything was done.
    ASSERT_EQ(run("'data/stations.txt'"), 2) << stderr_;

    // The report names: every report of the batch is kept.
    EXPECT_EQ(reports(), (std::vector<std::string>{"SaveResults.txt", "SaveResults_1-1.txt", "SaveResults_1-1s.txt",
                                                   "SaveResults_1-2.txt", "SaveResults_1-2s.txt", "SaveResults_1-5.txt",
                                                   "SaveResults_A.txt", "SaveResults_As.txt"}));

    // The values of the sample series, computed here.
    const Sample s = readSample(home_ / "data" / "annual_temperature.txt");
    const double n = double(s.values.size());
    const double mean = std::accumulate(s.values.begin(), s.values.end(), 0.0) / n;
    double ss = 0.0, st = 0.0, stt = 0.0, stx = 0.0;
    for (size_t i = 0; i < s.values.size(); ++i) {
        ss += (s.values[i] - mean) * (s.values[i] - mean);
        const double t = double(i + 1);
        st += t;
        stt += t * t;
        stx += t * s.values[i];
    }
    const double sd = std::sqrt(ss / (n - 1));
    const double slope = (stx - st * mean) / (stt - st * st / n);
    const std::string period = "annual_temperature.txt (" + std::to_string(s.first) + "-" +
                               std::to_string(s.first + int(n) - 1) + "):  ";
    EXPECT_EQ(lineOf("SaveResults_1-1.txt", "annual_temperature"), period + fixed(mean, 4) + " ; ");
    EXPECT_EQ(lineOf("SaveResults_1-2.txt", "annual_temperature"), period + fixed(sd, 4) + " ; ");
    EXPECT_EQ(lineOf("SaveResults_1-5.txt", "annual_temperature"), period + fixed(slope, 4) + " ; ");
    // The seasonal pass of the twelve-column station works on its five
    // seasonal averages; the first pass on its twelve months.
    auto count = [](const std::string& line) { return std::count(line.begin(), line.end(), ';'); };
    EXPECT_EQ(count(lineOf("SaveResults_1-1.txt", "twelve.txt")), 12);
    EXPECT_EQ(count(lineOf("SaveResults_1-1s.txt", "twelve.txt")), 5);
    // A file that was not read gives no line, and no value of another file.
    EXPECT_EQ(lineOf("SaveResults_1-1.txt", "comma.txt"), "");
    EXPECT_EQ(lineOf("SaveResults_1-1.txt", "empty.txt"), "");

    // SNHT of the single series: the year after the change and T0.
    std::vector<double> z(s.values);
    for (double& v : z) v = (v - mean) / sd;
    double best = -1.0;
    size_t at = 0;
    for (size_t k = 1; k < z.size(); ++k) {
        const double m1 = std::accumulate(z.begin(), z.begin() + long(k), 0.0) / double(k);
        const double m2 = std::accumulate(z.begin() + long(k), z.end(), 0.0) / double(z.size() - k);
        const double t = double(k) * m1 * m1 + double(z.size() - k) * m2 * m2;
        if (t > best) {
            best = t;
            at = k;
        }
    }
    const std::string snht = file("SaveResults_A.txt");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(snht, m, std::regex(" > annual_temperature.txt:  A\r?\n[^\n]*\n +1: +(\\d+) [<> ]*, +([0-9.]+),")))
        << snht;
    EXPECT_EQ(std::stoi(m[1]), s.first + int(at));
    EXPECT_EQ(m[2].str(), fixed(best, 3));
    EXPECT_NE(file("SaveResults_As.txt").find(" > twelve.txt:  As"), std::string::npos);

    // What nobody could be asked went to errors.log.
    const std::string log = file("errors.log");
    for (const std::string& piece : std::vector<std::string>{"comma.txt: commas in the file are read as they stand",
                              "gap.txt Incorrect year counting", "empty.txt",
                              "File not found - skipped: data/nothing.txt (" + kReason + ") (data/nothing.txt,,)",
                              "Automation item 1-15 does not exist",
                              " Averages for seasons and year can NOT be calculated ",
                              "Report SaveResults.txt of item 1-1 kept as SaveResults_1-1.txt"})
        EXPECT_TRUE(says(log, piece)) << piece << "\n" << log;

    // The user's settings are as they were.
    const std::string ini = file("Tesk.ini");
    for (const char* line : {"\nAveragesSums=2\n", "\nSet_automate_test1=1,2,5,11,15\n", "\nSet_automate_test2=\n",
                             "\nInclude_seasons=1\n"})
        EXPECT_NE(ini.find(line), std::string::npos) << line;
    EXPECT_TRUE(exists("log_vm.txt"));
}

TEST_F(BatchRunTest, MergedPairsByTheReferenceMask) {
    // The candidate has a missing value; its reference follows from the mask.
    WriteFile(home_ / "data" / "st1.txt", "1961 10\n1962 12\n1963 -999\n1964 15\n1965 11\n1966 12\n");
    WriteFile(home_ / "data" / "ref_st1.txt", "1961 9\n1962 10\n1963 11\n1964 12\n1965 10\n1966 10\n");
    WriteFile(home_ / "data" / "st2.txt", "1961 1\n1962 2\n");
    WriteFile(home_ / "list.txt", "data/st1.txt\ndata/st2.txt\n");
    settings({{"Set_automate_test1", "1"}, {"Set_automate_test2", "1"}, {"Set_Automatize", "101000"},
              {"Mask_refer", "1"}, {"Affix_reference_series", "ref_,.txt"}, {"Include_seasons", "0"},
              {"Dec_Places", "1"}, {"Use_Series", "2"}});
    // st2.txt has no reference: left out.
    ASSERT_EQ(run("list.txt"), 2) << stderr_;
    EXPECT_EQ(reports(), (std::vector<std::string>{"SaveResults.txt", "SaveResults_A.txt"}));
    // Differences 1, 2, 3, 1, 2 without the missing year.
    EXPECT_EQ(lineOf("SaveResults.txt", "st1.txt"), "st1.txt (1961-1966):  1.8000 ; ");
    const std::string averages = file("SaveResults.txt");
    EXPECT_NE(averages.find("Using Differences (2-1) ;  Comparative files: ref_....txt"), std::string::npos);
    // The reference is named as missing, the station as the one left out.
    EXPECT_NE(averages.find("File(s) not found: data/ref_st2.txt - data/st2.txt left out"), std::string::npos)
        << averages;
    EXPECT_NE(file("SaveResults_A.txt").find(" > st1.txt:  A"), std::string::npos);
}

TEST_F(BatchRunTest, AFileMergedWithItselfIsLoggedNotAsked) {
    WriteFile(home_ / "list.txt", "data/annual_temperature.txt\n");
    // The default mask makes every file its own reference.
    settings({{"Set_automate_test1", "1"}, {"Set_Automatize", "101000"}, {"Include_seasons", "0"}});
    ASSERT_EQ(run("list.txt"), 2) << stderr_;
    EXPECT_NE(file("errors.log").find(" You can not merge the same files "), std::string::npos);
    EXPECT_NE(file("SaveResults.txt").find("Files not open: "), std::string::npos);
}

TEST_F(BatchRunTest, BrokenInstallationEndsTheBatchWithAnError) {
    fs::remove(home_ / "Help_Vemtar.doc");
    WriteFile(home_ / "list.txt", "data/annual_temperature.txt\n");
    settings({{"Set_automate_test1", "1"}});
    EXPECT_EQ(run("list.txt"), 1);
    EXPECT_NE(file("errors.log").find(" Cannot continue! "), std::string::npos);
    EXPECT_NE(stderr_.find("Cannot continue!"), std::string::npos);
    EXPECT_TRUE(reports().empty());
}

TEST_F(BatchRunTest, MergedSeriesItemsWithoutMergingAreSkippedWithALogLine) {
    WriteFile(home_ / "list.txt", "data/annual_temperature.txt\n");
    settings({{"Set_automate_test2", "1"}, {"Set_Automatize", "000000"}, {"Include_seasons", "0"}});
    ASSERT_EQ(run("list.txt"), 2) << stderr_;
    EXPECT_TRUE(reports().empty());
    EXPECT_NE(file("errors.log").find("Automation item 2-1 (SNHT (Alexandersson test) (1)) needs merged files"),
              std::string::npos);
}

// --- Runs that always end, lose no report and say why ---------------------

TEST_F(BatchRunTest, AReportThatCannotBeWrittenKeepsTheOlderOne) {
    // Sixty stations make an SNHT report far larger than the 8 KB the
    // process may write: the disk is full for it. Both ways of running an
    // item: without windows, and through the automation window.
    stations(60);
    settings({{"Set_automate_test1", "1,11"}, {"Include_seasons", "0"}});
    for (const bool windows : {false, true}) {
        for (const std::string& r : reports()) fs::remove(home_ / r);
        fs::remove(home_ / "errors.log");
        WriteFile(home_ / "SaveResults_A.txt", "the report of yesterday\n");
        Child child = Through(windows);
        child.fileSizeLimit = 8 * 1024;
        EXPECT_EQ(run("list.txt", child), 1) << stderr_;
        // The small report was written, the large one not: yesterday's stays
        // whole, and nothing is left half written under any name.
        EXPECT_EQ(reports(), (std::vector<std::string>{"SaveResults.txt", "SaveResults_A.txt"})) << windows;
        EXPECT_EQ(file("SaveResults_A.txt"), "the report of yesterday\n");
        EXPECT_EQ(lines("SaveResults.txt").size(), 62u);
        EXPECT_EQ(
            logLines("SaveResults_A.txt could not be written: " + kReason + "; an older report of that name is kept"),
            1u)
            << file("errors.log");
        EXPECT_NE(stderr_.find("could not be written"), std::string::npos) << stderr_;
    }
}

TEST_F(BatchRunTest, OneRunAtATimeInAHome) {
    stations(2);
    settings({{"Set_automate_test1", "1"}, {"Include_seasons", "0"}});
    const fs::path lock = home_ / "vemtar.lock";
    {
        // Another run holds the home.
        const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0666);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        const std::string pid = std::to_string(::getpid()) + "\n";
        ASSERT_EQ(::write(fd, pid.data(), pid.size()), ssize_t(pid.size()));
        EXPECT_EQ(run("list.txt"), 1);
        ::close(fd);
    }
    const std::string refusal = "Another batch run (process " + std::to_string(::getpid()) + ") works in ";
    EXPECT_NE(stderr_.find(refusal), std::string::npos) << stderr_;
    EXPECT_EQ(logLines(refusal), 1u) << file("errors.log");
    EXPECT_TRUE(reports().empty());

    // A lock left by a run that was killed: its process is gone.
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    WriteFile(lock, std::to_string(dead) + "\n");
    // It was killed while it wrote a report.
    const std::string part = "SaveResults.txt." + std::to_string(dead) + ".part";
    WriteFile(home_ / part, "Selecting Averages from all open files:\n\ns1.txt (1931-2010)");
    EXPECT_EQ(run("list.txt"), 0) << stderr_;
    EXPECT_EQ(reports(), (std::vector<std::string>{"SaveResults.txt"}));
    EXPECT_EQ(logLines("The unfinished report " + part + " of that run was removed"), 1u) << file("errors.log");
    EXPECT_EQ(logLines("The lock of process " + std::to_string(dead) + ", which has ended, was taken over"), 1u)
        << file("errors.log");
    // The run gives the home back.
    EXPECT_FALSE(fs::exists(lock));
}

TEST_F(BatchRunTest, ListsThatGiveNothingToDoEndAtOnce) {
    settings({{"Set_automate_test1", "1"}, {"Include_seasons", "0"}});
    fs::create_directory(home_ / "data" / "folder.txt");
    WriteFile(home_ / "nothing.txt", "data/none.txt\ndata/folder.txt\n\n");
    WriteFile(home_ / "blank.txt", "\n  \n");
    struct Case {
        std::string argument;
        std::vector<std::string> says;  // the first on standard error too
    };
    const std::vector<Case> cases = {
        {"missing.txt", {"missing.txt does not exist: nothing to do."}},
        {"nothing.txt",
         {"The list nothing.txt opened no file: nothing to do.",
          "File not found - skipped: data/none.txt (" + kReason + ") (data/none.txt,,)",
          "File cannot be read - skipped: data/folder.txt (it is a folder, not a file) (data/folder.txt,,)"}},
        {"blank.txt", {"The list blank.txt opened no file: nothing to do."}},
    };
    for (const Case& c : cases) {
        fs::remove(home_ / "errors.log");
        EXPECT_EQ(run(c.argument), 1) << c.argument << "\n" << stderr_;
        EXPECT_TRUE(says(stderr_, c.says.front())) << stderr_;
        for (const std::string& line : c.says) EXPECT_EQ(logLines(line), 1u) << line << "\n" << file("errors.log");
    }
    EXPECT_TRUE(reports().empty());
}

TEST_F(BatchRunTest, ListsThatAreNoListsAreRefusedAtOnceWithOneLine) {
    // A program's bytes given as the list, a folder and a pipe (which would
    // wait for ever if it were opened): one line, exit 1, on both ways of
    // running the items, and no name of the list is taken.
    stations(1);
    settings({{"Set_automate_test1", "1"}, {"Include_seasons", "0"}});
    std::string bytes = "data/s1.txt\n";
    uint32_t seed = 7;
    for (int i = 0; i < 8192; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes += char(seed >> 24);
    }
    WriteFile(home_ / "program.txt", bytes);
    fs::create_directory(home_ / "folder");
    ASSERT_EQ(::mkfifo((home_ / "pipe").c_str(), 0666), 0);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"program.txt", "The list program.txt is not a text file (" + kReason + " in line 2): nothing to do."},
        {"folder", "The list folder is a folder, not a file: nothing to do."},
        {"pipe", "The list pipe is not a regular file (a pipe, device or socket): nothing to do."},
    };
    for (const bool windows : {false, true}) {
        for (const auto& [list, message] : cases) {
            SCOPED_TRACE(list + (windows ? " through the window" : ""));
            fs::remove(home_ / "errors.log");
            Child child = Through(windows);
            child.seconds = 30;
            EXPECT_EQ(run(list, child), 1) << stderr_;
            EXPECT_TRUE(says(stderr_, message)) << stderr_;
            EXPECT_EQ(lines("errors.log").size(), 1u) << file("errors.log");
            EXPECT_EQ(logLines(message), 1u) << file("errors.log");
            EXPECT_TRUE(reports().empty());
        }
    }
}

TEST_F(BatchRunTest, WhatAListPutsIntoErrorsLogIsBounded) {
    // A list of one station, a line far too long for a name and hundreds of
    // names that are not there: the station is done, the long line is one
    // refused line, and errors.log takes the first hundred reports about
    // the list and the count of the others.
    stations(1);
    settings({{"Set_automate_test1", "1"}, {"Include_seasons", "0"}});
    std::string list = "data/s1.txt\n" + std::string(100000, 'x') + "\n";
    for (int i = 1; i <= 300; ++i) list += "data/none" + std::to_string(i) + ".txt\n";
    WriteFile(home_ / "list.txt", list);
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        fs::remove(home_ / "errors.log");
        Child child = Through(windows);
        EXPECT_EQ(run("list.txt", child), 2) << stderr_;
        EXPECT_EQ(lines("SaveResults.txt").size(), 3u);
        EXPECT_EQ(logLines("Line 2 of the list list.txt is longer than 4096 characters: no file name - skipped"), 1u)
            << file("errors.log");
        EXPECT_EQ(logLines("File not found - skipped: data/none"), 99u);
        EXPECT_EQ(logLines("File not found - skipped: data/none99.txt ("), 1u);
        EXPECT_EQ(logLines("File not found - skipped: data/none100.txt ("), 0u);
        EXPECT_EQ(logLines(" 201 more reports about the files of the list list.txt left out of errors.log "), 1u)
            << file("errors.log");
        EXPECT_EQ(lines("errors.log").size(), 101u);
    }
}

TEST_F(BatchRunTest, OnAFullDiskEveryReportNotWrittenIsNamedOnceWithTheCount) {
    // Three hundred stations make every report larger than the 8 KB the
    // process may write; four items write reports of the same name.
    stations(300);
    settings({{"Set_automate_test1", "1,2,3,5,11,12"}, {"Include_seasons", "0"}});
    const std::vector<std::pair<std::string, std::string>> failed = {
        {"SaveResults.txt", "1-1"}, {"SaveResults.txt", "1-2"}, {"SaveResults.txt", "1-3"},
        {"SaveResults.txt", "1-5"}, {"SaveResults_A.txt", "1-11"}, {"SaveResults_MWP.txt", "1-12"}};
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        fs::remove(home_ / "errors.log");
        Child child = Through(windows);
        child.fileSizeLimit = 8 * 1024;
        EXPECT_EQ(run("list.txt", child), 1) << stderr_;
        EXPECT_TRUE(reports().empty());
        for (const auto& [report, item] : failed)
            EXPECT_EQ(logLines("Report " + (home_ / report).string() + " could not be written: " + kReason +
                               "; an older report of that name is kept (item " + item + ") "),
                      1u)
                << report << " " << item << "\n" << file("errors.log");
        EXPECT_EQ(logLines("could not be written: "), 6u) << file("errors.log");
        EXPECT_EQ(logLines(" 6 reports could not be written (each is named above with the reason) "), 1u)
            << file("errors.log");
        EXPECT_NE(stderr_.find("6 report(s) could not be written"), std::string::npos) << stderr_;
    }
}

TEST_F(BatchRunTest, ADateFileIsTakenByTheWindowAsItsReportLineSays) {
    // A file of one dated series beside an annual station, through the
    // automation window: the scan takes it as the run does, and errors.log
    // says nothing against it. The line names the calendar years of the
    // first and last date, both ways of running the item: 40 days from 1
    // March 2005 end on 9 April 2005, 40 days from 10 December 2005 on 18
    // January 2006 (not the day numbers 60-99 and 344-383).
    stations(1);
    std::string dated = "1:05/03/01\n", newYear = "1:05/12/10\n";
    double sum = 0.0;
    for (int d = 0; d < 40; ++d) {
        const double v = 5.0 + (d % 7) * 0.5;
        sum += v;
        dated += fixed(v, 1) + "\n";
        newYear += fixed(v, 1) + "\n";
    }
    WriteFile(home_ / "data" / "dated.txt", dated);
    WriteFile(home_ / "data" / "newyear.txt", newYear);
    WriteFile(home_ / "list.txt", "data/s1.txt\ndata/dated.txt\ndata/newyear.txt\n");
    settings({{"Set_automate_test1", "1"}, {"Include_seasons", "0"}});
    for (const bool windows : {true, false}) {
        SCOPED_TRACE(PathName(windows));
        fs::remove(home_ / "SaveResults.txt");
        Child child = Through(windows);
        EXPECT_EQ(run("list.txt", child), 0) << stderr_;
        EXPECT_EQ(logLines("Empty or Single Series Encountered"), 0u) << file("errors.log");
        const std::string value = fixed(sum / 40, 4) + " ; ";
        EXPECT_EQ(lineOf("SaveResults.txt", "dated.txt"), "dated.txt (2005-2005):  " + value);
        EXPECT_EQ(lineOf("SaveResults.txt", "newyear.txt"), "newyear.txt (2005-2006):  " + value);
    }
}

TEST_F(BatchRunTest, StationValuesNearTheTopOfTheNumberRangeGiveNumbers) {
    // Annual, monthly, daily and dated stations whose values lie near 1e300 and
    // 1.7e308: averages, deviations, extremes, trend, normal distribution,
    // t-test, SNHT and the table of all statistics print numbers (or the missing code where no real holds
    // the result), never INF, NAN or hundreds of digits; both ways of
    // running the items give the same reports.
    auto values = [](double base, int n) {
        std::vector<double> v;
        for (int i = 0; i < n; ++i) v.push_back(base * (1.0 + 0.3 * std::sin(i * 1.7) + (i >= n / 2 ? 0.4 : 0.0)));
        return v;
    };
    auto sci = [](double v) {  // "1.23457E+0300", in no locale's form
        char text[40];
        const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 5).ptr;
        std::string s(text, end);
        const size_t e = s.find('e');
        return s.substr(0, e) + "E" + s[e + 1] + std::string(4 - (s.size() - e - 2), '0') + s.substr(e + 2);
    };
    const std::vector<double> big = values(1e300, 60), top = values(1e308, 60);
    std::ostringstream annual, high, monthly, dated;
    for (int i = 0; i < 60; ++i) {
        annual << 1951 + i << " " << std::setprecision(17) << big[size_t(i)] << "\n";
        high << 1951 + i << " " << std::setprecision(17) << top[size_t(i)] << "\n";
    }
    const std::vector<double> months = values(-1e308, 240);
    for (int i = 0; i < 240; ++i) monthly << 1981 + i / 12 << " " << std::setprecision(17) << months[size_t(i)] << "\n";
    dated << "1:05/03/01\n";
    for (double v : big) dated << std::setprecision(17) << v << "\n";
    // Daily rows: a year, the day and the twelve months; days a month does
    // not have are missing.
    std::ostringstream daily;
    std::vector<double> january;
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int y = 1991; y <= 1994; ++y)
        for (int d = 1; d <= 31; ++d) {
            daily << y << " " << d;
            for (int m = 0; m < 12; ++m) {
                const double v = -1e300 * (1.0 + 0.3 * std::sin(d * 12.0 + m) + (y >= 1993 ? 0.4 : 0.0));
                if (m == 0) january.push_back(v);
                daily << " " << std::setprecision(17) << (d <= lengths[m] ? v : -999.0);
            }
            daily << "\n";
        }
    WriteFile(home_ / "data" / "daily.txt", daily.str());
    WriteFile(home_ / "data" / "big.txt", annual.str());
    WriteFile(home_ / "data" / "top.txt", high.str());
    WriteFile(home_ / "data" / "months.txt", monthly.str());
    WriteFile(home_ / "data" / "dated.txt", dated.str());
    WriteFile(home_ / "list.txt", "data/big.txt\ndata/top.txt\ndata/months.txt\ndata/dated.txt\ndata/daily.txt\n");
    settings({{"Set_automate_test1", "1,2,3,4,5,9,10,11,12,13"}, {"Include_seasons", "0"}, {"Dec_Places", "1"}});
    auto mean = [](const std::vector<double>& v) {
        long double sum = 0;
        for (double x : v) sum += x;
        return double(sum / v.size());
    };
    std::map<std::string, std::string> first;
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        for (const std::string& r : reports()) fs::remove(home_ / r);
        Child child = Through(windows);
        EXPECT_EQ(run("list.txt", child), 0) << stderr_ << file("errors.log");
        std::map<std::string, std::string> texts;
        for (const std::string& r : reports()) {
            texts[r] = file(r);
            for (const char* bad : {"INF", "NAN", "inf", "nan"})
                EXPECT_EQ(texts[r].find(bad), std::string::npos) << r << "\n" << texts[r];
            EXPECT_FALSE(std::regex_search(texts[r], std::regex("[0-9]{22}"))) << r << "\n" << texts[r];
        }
        EXPECT_EQ(lineOf("SaveResults_1-1.txt", "big.txt"), "big.txt (1951-2010):  " + sci(mean(big)) + " ; ");
        EXPECT_EQ(lineOf("SaveResults_1-1.txt", "top.txt"), "top.txt (1951-2010):  " + sci(mean(top)) + " ; ");
        EXPECT_EQ(lineOf("SaveResults_1-1.txt", "months.txt"), "months.txt (1981-2000):  " + sci(mean(months)) + " ; ");
        EXPECT_NE(lineOf("SaveResults_1-1.txt", "dated.txt").find(":  " + sci(mean(big)) + " ; "), std::string::npos);
        // The automation takes every column of a daily file as a series:
        // the first is January's.
        EXPECT_EQ(lineOf("SaveResults_1-1.txt", "daily.txt").rfind("daily.txt (1991-1994):  " + sci(mean(january)) + " ; ", 0),
                  0u)
            << lineOf("SaveResults_1-1.txt", "daily.txt");
        EXPECT_EQ(lineOf("SaveResults_1-3.txt", "top.txt"),
                  "top.txt (1951-2010):  " + sci(*std::max_element(top.begin(), top.end())) + " ; ");
        EXPECT_EQ(lineOf("SaveResults_1-4.txt", "big.txt"),
                  "big.txt (1951-2010):  " + sci(*std::min_element(big.begin(), big.end())) + " ; ");
        // The change after the middle is found at every scale.
        std::smatch m;
        const std::string snht = texts["SaveResults_A.txt"];
        for (const char* station : {"big.txt", "top.txt", "months.txt"}) {
            ASSERT_TRUE(std::regex_search(snht, m, std::regex(std::string(" > ") + station +
                                                              ":  A\r?\n[^\n]*\n +1: +[0-9.]+ < ,")))
                << station << "\n" << snht;
        }
        const std::string t = texts["SaveResults_t.txt"];
        for (const char* station : {"big.txt", "top.txt"}) {
            EXPECT_TRUE(std::regex_search(t, m, std::regex(std::string(" > ") + station +
                                                           ":  t_F\r?\n[^\n]*\n +1: +[0-9]+ < , +[0-9.]+ \\(")))
                << station << "\n" << t;
        }
        const std::string normal = texts["SaveResults.txt"];
        for (const char* station : {"big.txt", "top.txt", "months.txt"}) {
            EXPECT_TRUE(std::regex_search(normal, m, std::regex(std::string(" > ") + station +
                                                                ":  ND\\r?\\n[^\\n]*\\n +1: +[0-9.]+, +[1-9][0-9]*;")))
                << station << "\n" << normal;
        }
        EXPECT_NE(texts["SaveResults_allstat.txt"].find(" Standard Deviation : "), std::string::npos);
        if (first.empty()) first = texts;
        else EXPECT_EQ(texts, first);
    }
}

TEST_F(BatchRunTest, FilesThatCannotBeReadAreNamedWithTheReason) {
    stations(1);
    fs::create_directory(home_ / "data" / "folder.txt");
    ASSERT_EQ(::mkfifo((home_ / "data" / "pipe.txt").c_str(), 0666), 0);
    fs::copy_file(home_ / "data" / "s1.txt", home_ / "data" / "locked.txt");
    WriteFile(home_ / "list.txt", "data/s1.txt\ndata/folder.txt\ndata/pipe.txt\ndata/locked.txt\ndata/gone.txt\n");
    settings({{"Set_automate_test1", "1"}, {"Include_seasons", "0"}});
    Child child;
    child.ordinaryUser = true;
    child.seconds = 30;
    openToEveryone(home_);
    fs::permissions(home_ / "data" / "locked.txt", fs::perms::none, fs::perm_options::replace);
    // A pipe would wait for data for ever: it is never opened.
    EXPECT_EQ(run("list.txt", child), 2) << stderr_;
    EXPECT_EQ(lines("SaveResults.txt").size(), 3u) << file("SaveResults.txt");
    for (const std::string& piece : std::vector<std::string>{
             "File cannot be read - skipped: data/folder.txt (it is a folder, not a file) (data/folder.txt,,)",
          "File cannot be read - skipped: data/pipe.txt (it is not a regular file (a pipe, device or socket)) "
          "(data/pipe.txt,,)",
          "File cannot be read - skipped: data/locked.txt (" + kReason + ") (data/locked.txt,,)",
          "File not found - skipped: data/gone.txt (" + kReason + ") (data/gone.txt,,)"})
        EXPECT_EQ(logLines(piece), 1u) << piece << "\n" << file("errors.log");
}

TEST_F(BatchRunTest, AHomeThatCannotBeWrittenEndsTheRunWithItsReason) {
    stations(1);
    settings({{"Set_automate_test1", "1"}, {"Include_seasons", "0"}});
    EXPECT_EQ(runWithFolderClosed(home_, "list.txt", Child()), 1) << stderr_;
    EXPECT_TRUE(says(stderr_, "can not be written: " + kReason)) << stderr_;
    EXPECT_TRUE(reports().empty());
}

TEST_F(BatchRunTest, ThirteenHundredStationsAllReachTheReport) {
    stations(1300);
    settings({{"Set_automate_test1", "1"}, {"Include_seasons", "0"}});
    for (const bool windows : {false, true}) {
        Child child = Through(windows);
        child.seconds = 600;
        EXPECT_EQ(run("list.txt", child), 0) << stderr_;
        const auto report = lines("SaveResults.txt");
        // The header, an empty line and a line a station.
        ASSERT_EQ(report.size(), 1302u) << windows;
        EXPECT_EQ(report.back().rfind("s1300.txt (", 0), 0u) << report.back();
        EXPECT_EQ(file("errors.log").find("at most"), std::string::npos);
    }
}

TEST_F(BatchRunTest, ErrorsLogSaysEachThingOnce) {
    // Annual stations of one series have no seasons: each is left out of the
    // seasonal pass (the first said, then the count); a station with a
    // missing row is reported at every opening.
    stations(5);
    WriteFile(home_ / "data" / "gap.txt", "1961 1.0\n1962 2.0\n1964 4.0\n1965 5.0\n");
    WriteFile(home_ / "list.txt", file("list.txt") + "data/gap.txt\n");
    settings({{"Set_automate_test1", "1,2"}, {"Include_seasons", "1"}});
    EXPECT_EQ(run("list.txt"), 0) << stderr_;
    const std::string seasons = "Averages for seasons and year can NOT be calculated - left out of the seasonal pass";
    EXPECT_EQ(logLines(seasons), 2u) << file("errors.log");
    EXPECT_EQ(logLines(seasons + "  (the same for 5 more files)"), 1u) << file("errors.log");
    EXPECT_EQ(logLines("data/gap.txt Incorrect year counting"), 1u) << file("errors.log");
    // One line a report.
    EXPECT_EQ(file("errors.log").find('\r'), std::string::npos);

    // An errors.log that cannot be written: its lines reach standard error.
    fs::remove(home_ / "errors.log");
    fs::create_directory(home_ / "errors.log");
    WriteFile(home_ / "list.txt", file("list.txt") + "data/gone.txt\n");
    EXPECT_EQ(run("list.txt"), 2) << stderr_;
    EXPECT_TRUE(says(stderr_, "File not found - skipped: data/gone.txt (" + kReason + ")"))
        << stderr_;
    // Why errors.log cannot take them ends with the system's reason.
    EXPECT_TRUE(std::regex_search(stderr_, std::regex("vemtar: cannot open \"[^\"\n]*/errors\\.log\" for appending: "
                                                      "[^:\n]+\n")))
        << stderr_;
}

TEST_F(BatchRunTest, PlotSeriesLeavesThePicturesOfEveryFile) {
    stations(3);
    // A file of two series gives a picture a series.
    WriteFile(home_ / "data" / "two.txt", "1961 1 5\n1962 2 6\n1963 3 7\n1964 4 8\n");
    WriteFile(home_ / "list.txt", file("list.txt") + "data/two.txt\n");
    settings({{"Set_automate_test1", "14"}, {"Include_seasons", "0"}});
    EXPECT_EQ(run("list.txt"), 0) << stderr_;
    std::vector<std::string> pictures;
    for (const auto& e : fs::recursive_directory_iterator(home_))
        if (e.path().extension() == ".bmp") pictures.push_back(fs::relative(e.path(), home_).string());
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(pictures, (std::vector<std::string>{"data/s1_1.bmp", "data/s2_1.bmp", "data/s3_1.bmp", "data/two_1.bmp",
                                                  "data/two_2.bmp"}));
    for (const std::string& p : pictures) EXPECT_GT(fs::file_size(home_ / p), 1000u) << p;
}

TEST_F(BatchRunTest, ItemsRunWithoutWindowsGiveTheReportsOfTheWindows) {
    // The shipped samples (annual, several columns, monthly, daily, a header
    // layout) and generated monthly stations with a change and missing
    // values, each with a reference beside it; every item that runs without
    // windows, both passes, on the files themselves and merged (one-to-one
    // by the mask, with a comparative file, as ratios of logarithms); then
    // the same through the automation window. The reports are the same bytes.
    for (const auto& e : fs::directory_iterator(fs::path(VEMTAR_EXAMPLES) / "series"))
        if (!fs::exists(home_ / "data" / e.path().filename())) fs::copy_file(e.path(), home_ / "data" / e.path().filename());
    // A station of twelve monthly columns, the one kind whose seasonal
    // aggregates can be formed.
    {
        std::ostringstream twelve;
        for (int y = 1961; y <= 1990; ++y) {
            twelve << y;
            for (int m = 1; m <= 12; ++m) twelve << " " << fixed(m + (y % 7) * 0.3 + (y > 1975 ? 0.5 : 0.0), 1);
            twelve << "\n";
        }
        WriteFile(home_ / "data" / "twelve.txt", twelve.str());
    }
    std::string samples;
    for (const auto& e : fs::directory_iterator(home_ / "data")) samples += "data/" + e.path().filename().string() + "\n";
    uint32_t seed = 11;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) % 1000) / 1000.0;
    };
    std::string stationList;
    for (int f = 1; f <= 8; ++f) {
        std::ostringstream text, reference;
        for (int y = 1951; y <= 2010; ++y)
            for (int m = 1; m <= 12; ++m) {
                const double r = 10 * std::sin(m / 2.0) + 12 + 3 * next();
                const double v = r + next() + (y > 1970 + 3 * f ? 0.8 : 0.0);
                text << y << " " << (next() < 0.01 ? std::string("-999") : fixed(v, 1)) << "\n";
                reference << y << " " << fixed(r, 1) << "\n";
            }
        const std::string name = "g" + std::to_string(f) + ".txt";
        WriteFile(home_ / "data" / name, text.str());
        WriteFile(home_ / "data" / ("ref_" + name), reference.str());
        stationList += "data/" + name + "\n";
    }
    // The four kinds of data (annual, monthly, daily, dated), each with a
    // reference beside it that differs from it by more than a shift.
    auto referenceOf = [](const std::string& text, size_t labels) {
        std::istringstream in(text);
        std::ostringstream out;
        bool first = true;
        for (std::string line; std::getline(in, line); first = false) {
            if (line.find(':') != std::string::npos || (first && labels == 0)) {
                out << line << "\n";  // the header of a dated file
                continue;
            }
            std::istringstream fields(line);
            std::string field;
            for (size_t i = 0; fields >> field; ++i) {
                if (i) out << " ";
                const double v = std::stod(field);
                out << (i < labels || v == -999.0 ? field : fixed(v * 0.9 + 0.5 + double(i % 3) * 0.1, 1));
            }
            out << "\n";
        }
        return out.str();
    };
    std::string kindList;
    for (const auto& [name, labels] : std::vector<std::pair<std::string, size_t>>{
             {"annual_temperature.txt", 1}, {"monthly_temperature.txt", 1}, {"daily_precipitation.txt", 2},
             {"header_daily_dates.txt", 0}}) {
        WriteFile(home_ / "data" / ("ref_" + name), referenceOf(file("data/" + name), labels));
        kindList += "data/" + name + "\n";
    }
    WriteFile(home_ / "samples.txt", samples + stationList);
    WriteFile(home_ / "stations.txt", stationList);
    WriteFile(home_ / "kinds.txt", kindList);
    struct Case {
        std::string list, merge, relation, first, second;
    };
    const std::string everyFirst = "1,2,3,4,5,6,7,8,9,10,11,12,13";
    // The graph items write a picture a series, the same names for both
    // lists: a case has one of them.
    const std::vector<Case> cases = {
        {"samples.txt", "000000", "2", everyFirst + ",14", ""},
        {"stations.txt", "101000", "2", everyFirst, "1,2,3,4,5,6,7,8,9,10,11"},  // one-to-one: station minus reference
        {"stations.txt", "100000", "2", everyFirst, "1,6,7,8,9"},  // every station against the comparative file
        {"stations.txt", "111000", "3", everyFirst, "1,2,6,7,8,9"},  // ratios as differences of logarithms
        {"kinds.txt", "101000", "2", "1", "7,8,9,11"},
        {"kinds.txt", "101000", "3", "1", "7,8,9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list + " " + c.merge + " " + c.relation);
        settings({{"Set_automate_test1", c.first}, {"Set_automate_test2", c.second},
                  {"Set_Automatize", c.merge}, {"Use_Series", c.relation}, {"Mask_refer", "1"},
                  {"Affix_reference_series", "ref_,.txt"}, {"Include_seasons", "1"}});
        // The reports and the pictures of a run, by name.
        auto outputOfRun = [this, &c](bool windows) {
            for (const std::string& r : reports()) fs::remove(home_ / r);
            Child child = Through(windows);
            child.seconds = 300;
            EXPECT_EQ(run(c.list, child), 0) << stderr_;
            std::map<std::string, std::string> output;
            for (const std::string& r : reports()) output[r] = file(r);
            for (const auto& e : fs::directory_iterator(home_ / "data")) {
                if (e.path().extension() != ".bmp") continue;
                output["data/" + e.path().filename().string()] = ReadFile(e.path());
                fs::remove(e.path());
            }
            return output;
        };
        const auto without = outputOfRun(false);
        const auto with = outputOfRun(true);
        // The monthly stations take no part in the seasonal pass.
        EXPECT_GE(without.size(), c.list == "kinds.txt" ? 4u : c.list == "stations.txt" ? 18u : 24u);
        ASSERT_EQ(with.size(), without.size());
        for (const auto& [name, text] : with) {
            ASSERT_TRUE(without.count(name)) << name;
            // A picture is compared as bytes too: the same size, the same pixels.
            EXPECT_TRUE(without.at(name) == text) << name << "\n" << without.at(name).substr(0, 2000) << "\n---\n"
                                                  << text.substr(0, 2000);
        }
    }
}

TEST_F(BatchRunTest, PicturesThatCannotBeWrittenAreNamedWithTheirReasonAndFailTheRun) {
    // The graph item into a station folder without rights, and onto a disk
    // that is full for pictures (they are far larger than 64 KB; the report
    // is not), both ways of running the item. Each picture is named with the
    // system's reason, no part of one is left, and the run ends with the
    // code of output that could not be written.
    stations(3);
    settings({{"Set_automate_test1", "14"}, {"Include_seasons", "0"}});
    for (const bool windows : {false, true}) {
        for (const bool fullDisk : {false, true}) {
            SCOPED_TRACE(std::string(windows ? "windows " : "") + (fullDisk ? "full disk" : "folder without rights"));
            fs::remove(home_ / "errors.log");
            Child child = Through(windows);
            if (fullDisk) child.fileSizeLimit = 64 * 1024;
            const int code = fullDisk ? run("list.txt", child) : runWithFolderClosed(home_ / "data", "list.txt", child);
            EXPECT_EQ(code, 1) << stderr_;
            EXPECT_NE(stderr_.find("3 picture(s) could not be written; errors.log says which and why"), std::string::npos)
                << stderr_;
            for (int i = 1; i <= 3; ++i) {
                const std::string name = "data/s" + std::to_string(i) + "_1.bmp";
                EXPECT_EQ(logLines(" Cannot write the picture " + name + ": " + kReason + " (item 1-14)"), 1u)
                    << file("errors.log");
                EXPECT_FALSE(exists(name));
            }
            EXPECT_EQ(file("errors.log").find("Unknown error"), std::string::npos) << file("errors.log");
            for (const auto& e : fs::directory_iterator(home_ / "data"))
                EXPECT_EQ(e.path().extension(), ".txt") << e.path();
            // The report itself was written.
            EXPECT_EQ(lines("SaveResults.txt").size(), 5u);
        }
    }

    // Both graph items on merged pairs draw a picture of each station (the
    // earlier one under a name with its item): every one not written has its
    // line, with the item, beside the count.
    for (int i = 1; i <= 3; ++i)
        fs::copy_file(home_ / "data" / "annual_temperature.txt", home_ / "data" / ("ref_s" + std::to_string(i) + ".txt"));
    settings({{"Set_automate_test1", "14"}, {"Set_automate_test2", "11"}, {"Set_Automatize", "101000"},
              {"Mask_refer", "1"}, {"Affix_reference_series", "ref_,.txt"}});
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(windows ? "windows, both items" : "both items");
        fs::remove(home_ / "errors.log");
        Child child = Through(windows);
        EXPECT_EQ(runWithFolderClosed(home_ / "data", "list.txt", child), 1) << stderr_;
        EXPECT_NE(stderr_.find("6 picture(s) could not be written"), std::string::npos) << stderr_;
        EXPECT_EQ(logLines(" 6 pictures could not be written (each is named above with the reason)"), 1u)
            << file("errors.log");
        for (int i = 1; i <= 3; ++i)
            for (const char* item : {"1-14", "2-11"}) {
                const std::string picture = "data/s" + std::to_string(i) + (item == std::string("1-14") ? "_1_1-14.bmp" : "_1.bmp");
                EXPECT_EQ(logLines(" Cannot write the picture " + picture + ": " + kReason + " (item " + item + ")"), 1u)
                    << file("errors.log");
            }
    }
}

// --- Lists, errors.log and the two ways of running an item ------------------

TEST_F(BatchRunTest, ListsNameTheirFilesInAnyCodePage) {
    // Lists written on other systems name stations in Latin-1, CP1250 or
    // UTF-8: a name is the bytes of its line, the file opens, and reports and
    // errors.log name it as it is. A NUL byte makes a list no list. The
    // home folder itself is named in Latin-1, as an operator's folders are.
    struct HomeBack {
        fs::path& home;
        fs::path outer;
        ~HomeBack() { home = outer; }
    } back{home_, home_};
    home_ = back.outer / "St\xe1tions";
    fs::create_directory(home_);
    for (const auto& e : fs::directory_iterator(back.outer))
        if (e.path() != home_) fs::rename(e.path(), home_ / e.path().filename());
    const std::vector<std::string> names = {"Brno_\xe9.txt", "\x8e" "atec_\x9aum.txt", "Plze\xc5\x88.txt"};
    std::string list;
    for (const std::string& name : names) {
        fs::copy_file(home_ / "data" / "annual_temperature.txt", home_ / "data" / name);
        list += "data/" + name + "\r\n";
    }
    const std::string gone = "data/Hradec_Kr\xe1lov\xe9.txt";
    WriteFile(home_ / "list.txt", list + gone + "\r\n");
    WriteFile(home_ / "nul.txt", "data/" + names[0] + "\n" + std::string("b\0c.txt\n", 8));
    settings({{"Set_automate_test1", "1,11"}, {"Include_seasons", "0"}});
    const Sample s = readSample(home_ / "data" / "annual_temperature.txt");
    const std::string period = " (" + std::to_string(s.first) + "-" + std::to_string(s.first + int(s.values.size()) - 1) + "):  ";
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        for (const std::string& r : reports()) fs::remove(home_ / r);
        fs::remove(home_ / "errors.log");
        Child child = Through(windows);
        EXPECT_EQ(run("list.txt", child), 2) << stderr_ << file("errors.log");
        const std::string averages = lineOf("SaveResults.txt", "Brno_");
        EXPECT_EQ(averages.substr(0, averages.find('(') - 1), "Brno_\xe9.txt") << averages;
        for (const std::string& name : names) {
            EXPECT_EQ(lineOf("SaveResults.txt", name + period), lineOf("SaveResults.txt", names[0] + period)
                                                                     .replace(0, names[0].size(), name))
                << name;
            EXPECT_NE(file("SaveResults_A.txt").find(" > " + name + ":  A"), std::string::npos) << name;
        }
        EXPECT_EQ(logLines("File not found - skipped: " + gone + " (" + kReason + ") (" + gone + ",,)"), 1u)
            << file("errors.log");
        EXPECT_EQ(lines("errors.log").size(), 1u) << file("errors.log");

        fs::remove(home_ / "errors.log");
        EXPECT_EQ(run("nul.txt", child), 1) << stderr_;
        const std::string refusal = "The list nul.txt is not a text file (a NUL byte in line 2): nothing to do.";
        EXPECT_NE(stderr_.find(refusal), std::string::npos) << stderr_;
        EXPECT_EQ(logLines(refusal), 1u) << file("errors.log");
    }
}

TEST_F(BatchRunTest, SeasonalRunsOfMergedPairsLogTheSameBothWays) {
    // Monthly stations with a reference beside each, merged one to one, the
    // SNHT of the series and the averages on both passes. Both ways of
    // running the items write the same errors.log (but for the time): no
    // pair is merged again between the passes, and a report about a file
    // names that file alone, not the last pair of the list.
    std::string list;
    uint32_t seed = 5;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) % 1000) / 1000.0;
    };
    for (int f = 1; f <= 5; ++f) {
        std::ostringstream text, reference;
        for (int y = 1961; y <= 2000; ++y)
            for (int m = 1; m <= 12; ++m) {
                const double r = 10 * std::sin(m / 2.0) + 12 + 3 * next();
                text << y << " " << fixed(r + next() + (y > 1975 + f ? 0.8 : 0.0), 1) << "\n";
                reference << y << " " << fixed(r, 1) << "\n";
            }
        const std::string name = "st" + std::to_string(f) + ".txt";
        WriteFile(home_ / "data" / name, text.str());
        WriteFile(home_ / "data" / ("ref_" + name), reference.str());
        list += "data/" + name + "\n";
    }
    WriteFile(home_ / "list.txt", list);
    auto logOfRun = [this](bool windows) {
        fs::remove(home_ / "errors.log");
        for (const std::string& r : reports()) fs::remove(home_ / r);
        Child child = Through(windows);
        EXPECT_EQ(run("list.txt", child), 0) << stderr_ << file("errors.log");
        std::vector<std::string> log;
        for (const std::string& line : lines("errors.log"))
            log.push_back(std::regex_replace(line, std::regex("^[0-9]{2}/[0-9]{2}/[0-9]{2}: [0-9]{2}:[0-9]{2}:[0-9]{2}>"), ""));
        return log;
    };
    // The averages alone leave the last pair merged; the SNHT leaves it as
    // its own candidate.
    for (const char* items : {"1", "1,11"}) {
        SCOPED_TRACE(items);
        settings({{"Set_automate_test1", items}, {"Set_automate_test2", ""}, {"Set_Automatize", "101000"},
                  {"Mask_refer", "1"}, {"Affix_reference_series", "ref_,.txt"}, {"Include_seasons", "1"},
                  {"Use_Series", "2"}});
        const std::vector<std::string> without = logOfRun(false);
        const std::vector<std::string> with = logOfRun(true);
        EXPECT_EQ(without, with);
        // Monthly stations have no seasonal aggregates: they are left out of
        // the seasonal pass, which then writes nothing.
        const std::vector<std::string> expected = {
            "mdizaklad.Go_batch/;    Averages for seasons and year can NOT be calculated - left out of the seasonal "
            "pass  (data/st1.txt,,)",
            "mdizaklad.Go_batch/;    Averages for seasons and year can NOT be calculated - left out of the seasonal "
            "pass  (the same for 4 more files)"};
        const std::vector<std::string> firstPass =
            std::string(items) == "1" ? std::vector<std::string>{"SaveResults.txt"}
                                      : std::vector<std::string>{"SaveResults.txt", "SaveResults_A.txt"};
        EXPECT_EQ(reports(), firstPass);
        EXPECT_EQ(without, expected);
    }
}

TEST_F(BatchRunTest, ErrorsLogTakesWholeLinesAndStandardErrorTheRest) {
    // The process may write 8 KB: the reports of three hundred stations are
    // larger, and errors.log, nearly full already, has room for one more
    // line at most. Every line in errors.log is whole, and standard error
    // says where the lines that did not fit are instead of pointing to
    // errors.log.
    stations(300);
    std::string list = file("list.txt");
    for (int i = 1; i <= 5; ++i) list += "data/missing_station_" + std::to_string(i) + ".txt\n";
    WriteFile(home_ / "list.txt", list);
    settings({{"Set_automate_test1", "1"}, {"Include_seasons", "0"}});
    const size_t limit = 8 * 1024;
    const std::string before = std::string(limit - 200 - 1, '#') + "\n";
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        WriteFile(home_ / "errors.log", before);
        Child child = Through(windows);
        child.fileSizeLimit = limit;
        EXPECT_EQ(run("list.txt", child), 1) << stderr_;
        const std::string log = file("errors.log");
        ASSERT_EQ(log.rfind(before, 0), 0u);
        ASSERT_EQ(log.back(), '\n');
        const std::vector<std::string> added = lines("errors.log");
        EXPECT_LE(added.size(), 2u) << log;
        for (size_t i = 1; i < added.size(); ++i)
            EXPECT_TRUE(std::regex_match(added[i], std::regex("[0-9/]{8}: [0-9:]{8}>.* \\([^()]*\\)"))) << added[i];
        // What errors.log did not take is on standard error, whole.
        for (int i = 1; i <= 5; ++i) {
            const std::string name = "data/missing_station_" + std::to_string(i) + ".txt";
            const std::string piece = "File not found - skipped: " + name + " (" + kReason + ") (" + name + ",,)";
            EXPECT_TRUE(says(log, piece) != says(stderr_, piece)) << name << "\n" << stderr_;
        }
        EXPECT_TRUE(says(stderr_, "Report " + (home_ / "SaveResults.txt").string() + " could not be written: " + kReason))
            << stderr_;
        EXPECT_TRUE(says(stderr_, "cannot write \"" + (home_ / "errors.log").string() + "\": " + kReason)) << stderr_;
        EXPECT_NE(stderr_.find("1 report(s) could not be written; errors.log cannot take more: the lines it could not "
                               "take are above"),
                  std::string::npos)
            << stderr_;
        EXPECT_EQ(stderr_.find("errors.log says which and why"), std::string::npos) << stderr_;
        EXPECT_EQ(stderr_.find("iostream error"), std::string::npos) << stderr_;
    }
}
