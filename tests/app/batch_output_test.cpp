// What a batch run writes, through the real program: two items that draw a
// picture of the same name keep both pictures, and the numbers of every
// report on stations near the top of the number range are whole numbers or
// the missing code, on both ways of running the items.

#include "batch_run_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace batch_run;

namespace {

class BatchOutputTest : public BatchRunTest {
protected:
    // The pictures under data/, by name, with their bytes; removed.
    std::map<std::string, std::string> takePictures() {
        std::map<std::string, std::string> pictures;
        for (const auto& e : fs::directory_iterator(home_ / "data")) {
            if (e.path().extension() != ".bmp") continue;
            pictures[e.path().filename().string()] = ReadFile(e.path());
            fs::remove(e.path());
        }
        return pictures;
    }
    // The reports of the home, by name, with their text; removed.
    std::map<std::string, std::string> takeReports() {
        std::map<std::string, std::string> texts;
        for (const std::string& r : reports()) {
            texts[r] = file(r);
            fs::remove(home_ / r);
        }
        return texts;
    }
};

// Runs of every example file take longer than the default limit.
Child through(bool windows) {
    Child child = Through(windows);
    child.seconds = 120;
    return child;
}

std::string full(double v) {
    std::ostringstream out;
    out << std::setprecision(17) << v;
    return out.str();
}

std::string fixed3(double v) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(3);
    out << v;
    return out.str();
}

// The pieces of a report that are made of digits, points, signs and "E",
// split where a sign follows a digit ("1951-2010", "-999.0000+-0.5"): each
// must read whole as a number ("-1.77000E+0300", "12.0108", "-999") and
// print no more significant digits than a real holds (17). Returns those
// that do not.
std::vector<std::string> brokenNumbers(const std::string& text) {
    static const std::regex number(R"((\+-|[-+])?(\d+)(\.(\d+))?(E[+-]\d{4})?)");
    std::vector<std::string> broken;
    auto check = [&](const std::string& piece) {
        if (piece.find_first_of("0123456789") == std::string::npos) return;
        std::smatch m;
        if (!std::regex_match(piece, m, number)) {
            broken.push_back(piece);
            return;
        }
        std::string digits = m[2].str() + m[4].str();
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
        if (digits.size() > 17) broken.push_back(piece);
    };
    std::string piece;
    for (char c : text) {
        const bool sign = c == '+' || c == '-';
        if (sign && !piece.empty() && piece.back() >= '0' && piece.back() <= '9') {
            check(piece);
            piece.clear();
        }
        if ((c >= '0' && c <= '9') || c == '.' || c == 'E' || sign) {
            piece += c;
            continue;
        }
        check(piece);
        piece.clear();
    }
    check(piece);
    return broken;
}

} // namespace

TEST_F(BatchOutputTest, TwoItemsThatDrawTheSamePictureKeepBoth) {
    // Three stations with a reference each: items 1-14 and 2-11 both plot
    // the differences of a pair and name the picture of a station
    // "<station>_1.bmp". First each item alone, for the pictures it draws.
    stations(3);
    for (int i = 1; i <= 3; ++i) {
        std::istringstream in(file("data/s" + std::to_string(i) + ".txt"));
        std::ostringstream reference;
        double year = 0, value = 0;
        while (in >> year >> value) reference << int(year) << " " << fixed3(value * 0.9 + 0.5 + 0.1 * i) << "\n";
        WriteFile(home_ / "data" / ("ref_s" + std::to_string(i) + ".txt"), reference.str());
    }
    settings({{"Set_Automatize", "101000"}, {"Mask_refer", "1"}, {"Affix_reference_series", "ref_,.txt"},
              {"Include_seasons", "0"}});
    std::map<std::string, std::string> alone[2];
    const std::vector<std::pair<std::string, std::string>> items = {{"14", ""}, {"", "11"}};
    for (size_t k = 0; k < items.size(); ++k) {
        settings({{"Set_automate_test1", items[k].first}, {"Set_automate_test2", items[k].second}});
        ASSERT_EQ(run("list.txt", through(false)), 0) << stderr_;
        alone[k] = takePictures();
        ASSERT_EQ(alone[k].size(), 3u);
        for (const auto& [name, bytes] : alone[k]) EXPECT_GT(bytes.size(), 1000u) << name;
    }

    // Both items in one run, both ways of running them: the picture of 1-14
    // is kept under a name that carries its item, the one of 2-11 has the
    // plain name, and errors.log says so once.
    settings({{"Set_automate_test1", "14"}, {"Set_automate_test2", "11"}});
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(PathName(windows));
        fs::remove(home_ / "errors.log");
        EXPECT_EQ(run("list.txt", through(windows)), 0) << stderr_;
        const auto pictures = takePictures();
        std::map<std::string, std::string> expected;
        for (const auto& [name, bytes] : alone[1]) expected[name] = bytes;
        for (const auto& [name, bytes] : alone[0]) expected[name.substr(0, name.size() - 4) + "_1-14.bmp"] = bytes;
        ASSERT_EQ(pictures.size(), expected.size());
        for (const auto& [name, bytes] : expected) {
            ASSERT_TRUE(pictures.count(name)) << name;
            EXPECT_TRUE(pictures.at(name) == bytes) << name;
        }
        EXPECT_EQ(logLines(" Pictures of item 1-14 that item 2-11 draws again are kept with the item in their names "
                           "(data/s1_1.bmp as data/s1_1_1-14.bmp)"),
                  1u)
            << file("errors.log");
        EXPECT_EQ(logLines("icture"), 1u) << file("errors.log");
        // The report of 1-14 is kept as before.
        EXPECT_EQ(logLines("Report SaveResults.txt of item 1-14 kept as SaveResults_1-14.txt"), 1u)
            << file("errors.log");
    }

    // A graph item that will not run in this run (2-11 needs merged files)
    // takes no name from 1-14: its pictures keep the plain names.
    settings({{"Set_Automatize", "000000"}});
    fs::remove(home_ / "errors.log");
    EXPECT_EQ(run("list.txt", through(false)), 2) << stderr_;
    const auto single = takePictures();
    ASSERT_EQ(single.size(), 3u);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(single.count("s" + std::to_string(i) + "_1.bmp")) << i;
    EXPECT_EQ(logLines("icture"), 0u) << file("errors.log");
}

TEST_F(BatchOutputTest, EveryNumberOfEveryReportOnExtremeStationsIsWhole) {
    // Stations near the top of the number range with references of about
    // 12: annual about 1e300 and 1e308, monthly about -1e308, daily about
    // -1e300, a date series about 1e300, and one whose differences overflow
    // (1.7e308, then -1.7e308, against -1.7e308). Every item of both lists on
    // the merged pairs, and every item of the first on the files themselves.
    auto wave = [](double base, int i, int n) {
        return base * (1.0 + 0.3 * std::sin(i * 1.7) + (i >= n / 2 ? 0.4 : 0.0));
    };
    std::ostringstream big, bigRef, overflow, overflowRef, top, topRef, months, monthsRef, dated, datedRef;
    for (int i = 0; i < 60; ++i) {
        const std::string year = std::to_string(1951 + i) + " ";
        const std::string twelve = fixed3(12.0 + 0.3 * std::sin(i * 0.9));
        big << year << full(wave(1e300, i, 60)) << "\n";
        bigRef << year << twelve << "\n";
        overflow << year << (i < 30 ? "1.7e308" : "-1.7e308") << "\n";
        overflowRef << year << "-1.7e308\n";
        top << year << full(wave(1e308, i, 60)) << "\n";
        topRef << year << twelve << "\n";
    }
    for (int i = 0; i < 240; ++i) {
        const std::string year = std::to_string(1981 + i / 12) + " ";
        months << year << full(wave(-1e308, i, 240)) << "\n";
        monthsRef << year << fixed3(12.0 + 10.0 * std::sin((i % 12) / 2.0)) << "\n";
    }
    dated << "1:05/03/01\n";
    datedRef << "1:05/03/01\n";
    for (int i = 0; i < 60; ++i) {
        dated << full(wave(1e300, i, 60)) << "\n";
        datedRef << fixed3(12.0 + 0.3 * std::sin(i * 0.9)) << "\n";
    }
    // Daily rows: a year, the day and the twelve months; days a month does
    // not have are missing.
    std::ostringstream daily, dailyRef;
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int y = 1991; y <= 1994; ++y)
        for (int d = 1; d <= 31; ++d) {
            daily << y << " " << d;
            dailyRef << y << " " << d;
            for (int m = 0; m < 12; ++m) {
                const bool there = d <= lengths[m];
                const double v = -1e300 * (1.0 + 0.3 * std::sin(d * 12.0 + m) + (y >= 1993 ? 0.4 : 0.0));
                daily << " " << (there ? full(v) : "-999");
                dailyRef << " " << (there ? fixed3(12.0 + 0.5 * std::sin(d + m)) : "-999");
            }
            daily << "\n";
            dailyRef << "\n";
        }
    const std::vector<std::pair<std::string, std::string>> files = {
        {"big", big.str()},         {"ref_big", bigRef.str()},   {"overflow", overflow.str()},
        {"ref_overflow", overflowRef.str()}, {"top", top.str()}, {"ref_top", topRef.str()},
        {"months", months.str()},   {"ref_months", monthsRef.str()}, {"daily", daily.str()},
        {"ref_daily", dailyRef.str()}, {"dated", dated.str()},   {"ref_dated", datedRef.str()}};
    for (const auto& [name, text] : files) WriteFile(home_ / "data" / (name + ".txt"), text);
    const std::string stationList = "data/big.txt\ndata/overflow.txt\ndata/top.txt\ndata/months.txt\n"
                                    "data/daily.txt\ndata/dated.txt\n";
    WriteFile(home_ / "pairs.txt", stationList);
    WriteFile(home_ / "files.txt", stationList + "data/ref_overflow.txt\n");

    struct Case {
        std::string list, merge, second;
    };
    const std::string everyFirst = "1,2,3,4,5,6,7,8,9,10,11,12,13,14";
    for (const Case& c : {Case{"pairs.txt", "101000", "1,2,3,4,5,6,7,8,9,10,11"}, Case{"files.txt", "000000", ""}}) {
        SCOPED_TRACE(c.list);
        settings({{"Set_automate_test1", everyFirst}, {"Set_automate_test2", c.second}, {"Set_Automatize", c.merge},
                  {"Use_Series", "2"}, {"Mask_refer", "1"}, {"Affix_reference_series", "ref_,.txt"},
                  {"Include_seasons", "0"}, {"Dec_Places", "1"}});
        std::map<std::string, std::string> first;
        for (const bool windows : {false, true}) {
            SCOPED_TRACE(PathName(windows));
            fs::remove(home_ / "errors.log");
            // The overflowing station's reference is constant, and so is the
            // reference as a station of its own; its differences are constant
            // on either side of the change (the parts SNHT II and the two
            // deviations compare have no spread), and the station and its
            // differences are a step between two parts without spread: no t.
            // The tests that cannot be computed on them give no result, and
            // the run says so.
            EXPECT_EQ(run(c.list, through(windows)), 2) << stderr_ << file("errors.log");
            std::vector<std::string> noResult;
            std::smatch m;
            for (const std::string& line : lines("errors.log"))
                if (std::regex_search(line, m, std::regex("Automation item ([0-9-]+) .* gave no result for ([^:]+): "
                                                          "Standard deviation of the")))
                    noResult.push_back(m[1].str() + " " + m[2].str());
            const std::vector<std::string> expected =
                c.second.empty() ? std::vector<std::string>{"1-9 data/ref_overflow.txt", "1-10 data/overflow.txt",
                                                            "1-10 data/ref_overflow.txt", "1-11 data/ref_overflow.txt"}
                                 : std::vector<std::string>{"1-10 data/overflow.txt", "2-2 data/overflow.txt",
                                                            "2-3 data/overflow.txt",
                                                            "2-6 data/overflow.txt"};
            EXPECT_EQ(noResult, expected)
                << file("errors.log");
            takePictures();
            const auto texts = takeReports();
            EXPECT_GE(texts.size(), c.second.empty() ? 12u : 20u);
            for (const auto& [name, text] : texts) {
                const auto broken = brokenNumbers(text);
                EXPECT_TRUE(broken.empty()) << name << ": " << (broken.empty() ? "" : broken.front()) << "\n" << text;
            }
            // The classes of the normal distribution, both numbers whole.
            EXPECT_TRUE(std::regex_search(texts.at("SaveResults_1-9.txt"),
                                          std::regex(" > [^\n]*big.txt:  ND\r?\n[^\n]*\n +1: [^\n]*;   "
                                                     "7\\.00000E\\+0298, 6\\.30000E\\+0299\r?\n")))
                << texts.at("SaveResults_1-9.txt");
            // Values whose range no real holds give no classes, at once, and
            // say why.
            EXPECT_EQ(logLines("The values span more than the largest number: no intervals can be drawn"), 1u)
                << file("errors.log");
            // A constant station at -1.7e308 has no spread to compare a
            // normal law with (its reason is above), not a range of classes
            // far too wide.
            EXPECT_EQ(logLines("Too many intervals"), 0u) << file("errors.log");
            if (first.empty()) first = texts;
            else EXPECT_TRUE(texts == first);
        }
    }
}
