// Files of a list that the reader refuses are left out of the batch with
// errors.log naming the file, the line where reading failed and why; the
// other stations are reported as ever, and the run ends with exit code 2.

#include "batch_run_support.h"

using namespace batch_run;

TEST_F(BatchRunTest, RefusedFilesAreNamedWithTheirLineAndReason) {
    // A short middle row, a plain year on 11 + 13 rows, a date that does
    // not exist, a year without values.
    WriteFile(home_ / "data" / "short.txt",
              "1961 0 50 90\n1962 1 51 91\n1963 2 52 92\n1964 3 53 93\n1965 4 94\n1966 5 55 95\n1967 6 56 96\n"
              "1968 7 57 97\n");
    std::string plain;
    for (int r = 0; r < 24; ++r) plain += (r < 11 ? "1961 " : "1962 ") + std::to_string(r) + "\n";
    WriteFile(home_ / "data" / "plain.txt", plain);
    WriteFile(home_ / "data" / "date.txt", "1:05/02/30\n1.5\n2.5\n3.5\n");
    WriteFile(home_ / "data" / "bare.txt", "1961 5\n1962\n1963 7\n");
    // A year given twice beside a skipped one, a pair line of one value, a
    // day column under the year (item 1 reads every column as a series).
    WriteFile(home_ / "data" / "repeat.txt", "1961 1\n1962 2\n1963 3\n1964 4\n1964 5\n1966 6\n1967 7\n");
    WriteFile(home_ / "data" / "pairs.txt", "2:1961\n1 2\n3 4\n-2.8\n11.1 12.7\n");
    std::string days;
    for (int y = 1961; y <= 1962; ++y)
        for (int d = 1; d <= 31; ++d) days += std::to_string(y) + " " + std::to_string(d) + " 1.5\n";
    WriteFile(home_ / "data" / "days.txt", days);
    WriteFile(home_ / "list.txt",
              "data/annual_temperature.txt\ndata/short.txt\ndata/plain.txt\ndata/date.txt\ndata/bare.txt\n"
              "data/repeat.txt\ndata/pairs.txt\ndata/days.txt\n");
    settings({{"Set_automate_test1", "1"}, {"Include_seasons", "0"}});
    const std::vector<std::pair<std::string, std::string>> refusals = {
        {"data/short.txt", "(line 5 holds 2 values, the rows before hold 3)"},
        {"data/plain.txt", "(line 12: the year 1961 ends after 11 rows; monthly rows need 12 rows for every year)"},
        {"data/date.txt", "(line 1: \"05/02/30\" is no date of the form yy/mm/dd)"},
        {"data/bare.txt", "(line 2 holds 0 values, the row before holds 1)"},
        {"data/repeat.txt", "(line 5: the year 1964 once more"},
        {"data/pairs.txt", "(line 4 holds 1 value; the header line \"2:\" gives two values a line)"},
        {"data/days.txt", "(line 2: the year 1961 once more; 31 rows a year are daily rows"},
    };
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        for (const std::string& report : reports()) fs::remove(home_ / report);
        fs::remove(home_ / "errors.log");
        EXPECT_EQ(run("list.txt", Through(windows)), 2) << stderr_;
        const std::string log = file("errors.log");
        for (const auto& [name, reason] : refusals) {
            SCOPED_TRACE(name);
            // One line names the file and gives the line and the reason.
            const auto all = lines("errors.log");
            const bool named = std::any_of(all.begin(), all.end(), [&](const std::string& l) {
                return l.find(name) != std::string::npos && l.find(reason) != std::string::npos;
            });
            EXPECT_TRUE(named) << log;
            EXPECT_EQ(lineOf("SaveResults.txt", fs::path(name).filename().string()), "");
        }
        EXPECT_NE(lineOf("SaveResults.txt", "annual_temperature.txt"), "") << file("SaveResults.txt");
    }
}
