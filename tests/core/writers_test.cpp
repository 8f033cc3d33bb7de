#include "core/writers.h"
#include "core/numtext.h"
#include "test_support.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "series_builders.h"

using testing_support::HomeTest;
using testing_support::ReadFile;
using testing_support::WriteFile;

using namespace series_builders;

namespace {


constexpr const char* Overwrite = "already exists, \r Overwrite ? ";

} // namespace

class WritersTest : public HomeTest {
protected:
    // The data the code under test works on: a workspace of the test's own.
    Workspace ws;
    void TearDown() override {
        ZrusFrontu(ws.CurrentSeries);
        for (int j = 1; j <= ws.SeriesCount; ++j) ZrusFrontu(ws.SeriesList[j]);
        ws.SeriesCount = 0;
        HomeTest::TearDown();
    }
    // Saves the open data without the dialog under the given name.
    std::string SaveQuietly(uint8_t kind, const std::string& name = "Adjusted.txt") {
        std::string fileName = name;
        EXPECT_TRUE(UlozDoSouboru(kind, fileName, false, ws));
        return ReadFile(fileName);
    }
};

TEST_F(WritersTest, MissingValueCodeIsWrittenAsSet) {
    ws.SeriesMode = 1;
    ws.FileKind = 1;
    Missing_Values = -99.9;
    ws.CurrentSeries = Make(1961, {1.5, -99.9, 3});
    EXPECT_EQ(SaveQuietly(0), "1961    1.5 \n1962  -99.9 \n1963    3.0 \n");
    Dec_Places = 0;
    EXPECT_EQ(SaveQuietly(0), "1961    1.5 \n1962  -99.9 \n1963      3 \n");
    // A value that would round to the code is written in full, so it stays a value.
    ZrusFrontu(ws.CurrentSeries);
    ws.CurrentSeries = Make(1961, {-99.94, 12345678.5});
    Dec_Places = 1;
    EXPECT_EQ(SaveQuietly(0), "1961 -99.94 \n1962 12345678.5 \n");
}

// Sums and differences of data carry the residue of binary arithmetic in
// their last digits; the file holds the value the data stand for (as
// Adjusted.txt after an adjustment by anomalies), in one series and in
// columns, and reads back to within a part in 10^12.
TEST_F(WritersTest, ComputedValuesAreWrittenWithoutBinaryResidue) {
    ws.SeriesMode = 1;
    ws.FileKind = 1;
    Dec_Places = 1;
    const std::vector<double> computed{10.025926 - 10.0, 9.925926 - 10.0, 10.3 - 10.016, 0.1 + 0.2};
    for (double v : computed) ASSERT_GT(ExactRealText(v).size(), 12u) << v; // residue there to lose
    ws.CurrentSeries = Make(1961, computed);
    EXPECT_EQ(SaveQuietly(0), "1961 0.025926 \n1962 -0.074074 \n1963  0.284 \n1964    0.3 \n");
    ZrusFrontu(ws.CurrentSeries);
    ws.CurrentSeries = nullptr;
    ws.SeriesList[1] = Make(1961, {computed[0], computed[1]});
    ws.SeriesList[2] = Make(1961, {computed[2], computed[3]});
    ws.SeriesCount = 2;
    EXPECT_EQ(SaveQuietly(0), "1961 0.025926   0.284 \n1962 -0.074074     0.3 \n");
    // Values typed with many digits stay as they are.
    ZrusFrontu(ws.SeriesList[1]);
    ZrusFrontu(ws.SeriesList[2]);
    ws.SeriesCount = 0;
    ws.CurrentSeries = Make(1961, {1234.56789012, -0.123456789012});
    EXPECT_EQ(SaveQuietly(0), "1961 1234.56789012 \n1962 -0.123456789012 \n");
}

TEST_F(WritersTest, SaveWithoutDialogWritesInCurrentDirectoryAndClearsModified) {
    ws.SeriesMode = 1;
    ws.FileKind = 1;
    ws.CurrentSeries = Make(1961, {1, 2});
    ws.DataModified = true;
    std::string name = "somewhere/else/Adjusted";
    ASSERT_TRUE(UlozDoSouboru(1, name, false, ws));
    EXPECT_EQ(std::filesystem::path(name), home() / "Adjusted.txt");
    EXPECT_EQ(ReadFile(home() / "Adjusted.txt"), "1961    1.0 \n1962    2.0 \n");
    EXPECT_FALSE(ws.DataModified);
    EXPECT_TRUE(desk.dialogs().empty());
    // Nothing open: nothing written.
    ZrusFrontu(ws.CurrentSeries);
    name = "empty.txt";
    EXPECT_FALSE(UlozDoSouboru(0, name, false, ws));
    EXPECT_FALSE(std::filesystem::exists(home() / "empty.txt"));
}

TEST_F(WritersTest, SaveDialogAndOverwriteQuestion) {
    ws.SeriesMode = 1;
    ws.FileKind = 1;
    ws.CurrentSeries = Make(1961, {1, 2});
    WriteFile(home() / "out.txt", "old");
    ws.DataModified = true;
    std::string name = "data.txt";

    // Cancel in the dialog.
    desk.expectSaveFile("");
    EXPECT_FALSE(UlozDoSouboru(0, name, true, ws));
    EXPECT_EQ(name, "data.txt");
    // Cancel on the overwrite question: the old file stays, the data stay modified.
    desk.expectSaveFile(path("out"));
    desk.expect(" File \"" + path("out.txt") + "\" already exists", platform::Answer::Cancel);
    EXPECT_FALSE(UlozDoSouboru(0, name, true, ws));
    EXPECT_EQ(ReadFile(home() / "out.txt"), "old");
    EXPECT_TRUE(ws.DataModified);
    // OK overwrites.
    desk.expectSaveFile(path("out"));
    desk.expect(Overwrite, platform::Answer::OK);
    EXPECT_TRUE(UlozDoSouboru(0, name, true, ws));
    EXPECT_EQ(name, path("out.txt"));
    EXPECT_EQ(ReadFile(home() / "out.txt"), "1961    1.0 \n1962    2.0 \n");
    EXPECT_FALSE(ws.DataModified);
    EXPECT_EQ(desk.dialogs().back().kind, platform::DlgKind::Confirmation);
    EXPECT_EQ(desk.dialogs().back().buttons, platform::Buttons::OKCancel);
    // No leftover temporary file.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(home())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(WritersTest, MergedPairProposesCandidateName) {
    ws.SeriesMode = 2;
    ws.FileKind = 3;
    ws.PairSecondFile = "/data/stations/cand.txt";
    ws.CurrentSeries = Make(1961, {1, 2}, {1.5, -999}, 1961);
    platform::FileDialogRequest seen;
    platform::desktop().saveFileDlg = [&](const platform::FileDialogRequest& r, std::string& n) {
        seen = r;
        n = path("chosen.txt");
        return true;
    };
    std::string name = "/data/stations/ref.txt";
    ASSERT_TRUE(UlozDoSouboru(0, name, true, ws));
    EXPECT_EQ(seen.initialName, "_cand.txt");
    EXPECT_EQ(std::filesystem::path(seen.initialDir), std::filesystem::path(home().string() + "/"));
    // In a differences mode the second value follows in width 8.
    EXPECT_EQ(ReadFile(home() / "chosen.txt"), "1961    1.0      1.5\n1962    2.0     -999\n");
    // Without the dialog the given name is written.
    name = "Adjusted.txt";
    ASSERT_TRUE(UlozDoSouboru(0, name, false, ws));
    EXPECT_TRUE(std::filesystem::exists(home() / "Adjusted.txt"));
}

TEST_F(WritersTest, SingleSeriesValueKinds) {
    ws.SeriesMode = 1;
    ws.FileKind = 2;
    // A series of pairs keeps its second column even in single mode.
    ws.CurrentSeries = Make(1961, {1, 2}, {3, -999}, 1961);
    EXPECT_EQ(SaveQuietly(0), "1961    1.0      3.0\n1962    2.0     -999\n");
    EXPECT_EQ(SaveQuietly(1), "1961    1.0 \n1962    2.0 \n");
    EXPECT_EQ(SaveQuietly(2), "1961    3.0 \n1962   -999 \n");
    EXPECT_EQ(SaveQuietly(20), "1961    1.0    3.0\n1962    2.0   -999\n");
    ZrusFrontu(ws.CurrentSeries);
    // Monthly: fractional labels through the automatic decimals.
    ws.SeriesMode = 11;
    ws.FileKind = 11;
    ws.CurrentSeries = Make(1961, {1.5, 2, 3});
    EXPECT_EQ(SaveQuietly(0), "1961   1.50 \n1961.08      2 \n1961.17      3 \n");
}

// A monthly or daily series that starts after the first step of its year
// (differencing drops the first value, a part cut from a longer series):
// each row is labelled at its own month or day, not counted from January.
// February 1961 is 1961 + 1/12 = 1961.08, December 1961.92; row 2 of a daily
// year 1991 + 1/31 = 1991.03, row 31 1991.97.
TEST_F(WritersTest, RowsOfASeriesFromALaterMonthStandAtTheirOwnMonths) {
    ws.SeriesMode = 11;
    ws.FileKind = 11;
    ws.CurrentSeries = Make(1961 + 1.0 / 12, std::vector<double>(12, 2));
    std::string text = SaveQuietly(0);
    EXPECT_EQ(text.substr(0, text.find('\n')), "1961.08      2 ");
    EXPECT_NE(text.find("\n1961.92      2 \n1962      2 \n"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12);
    ZrusFrontu(ws.CurrentSeries);

    ws.SeriesMode = 31;
    ws.FileKind = 31;
    ws.CurrentSeries = Make(1991 + 1.0 / 31, std::vector<double>(31, 2));
    desk.expect("Daily values saving not supported so far!", platform::Answer::OK);  // said for every daily save
    text = SaveQuietly(0);
    EXPECT_EQ(text.substr(0, text.find('\n')), "1991.03      2 ");
    EXPECT_NE(text.find("\n1991.97      2 \n1992      2 \n"), std::string::npos) << text;
    ZrusFrontu(ws.CurrentSeries);

    // Monthly columns: rows start at the first month that holds a value, a
    // column from January has its own value there, and one from February
    // enters a row later.
    ws.SeriesMode = 11;
    ws.FileKind = 11;
    ws.SeriesList[1] = Make(1961 + 1.0 / 12, {5, 6, 7});
    ws.SeriesList[2] = Make(1961 + 1.0 / 12, {1, 2, 3});
    ws.SeriesCount = 2;
    EXPECT_EQ(SaveQuietly(0), "1961.08      5       1 \n1961.17      6       2 \n1961.25      7       3 \n");
    ZrusFrontu(ws.SeriesList[2]);
    ws.SeriesList[2] = Make(1961, {1, 2, 3});
    EXPECT_EQ(SaveQuietly(0), "1961   -999       1 \n1961.08      5       2 \n1961.17      6       3 \n"
                              "1961.25      7    -999 \n");
}

TEST_F(WritersTest, MultiColumnAlignment) {
    ws.SeriesMode = 1;
    ws.FileKind = 1;
    ws.SeriesList[1] = Make(1963, {5, 6});
    ws.SeriesList[2] = Make(1961, {1, 2, 3, 4});
    ws.SeriesList[3] = Make(1961, {7, -999});
    ws.SeriesCount = 3;
    // A column that starts later gets missing values at its top; one that has
    // ended gets them at its bottom.
    EXPECT_EQ(SaveQuietly(0), "1961   -999     1.0     7.0 \n"
                              "1962   -999     2.0    -999 \n"
                              "1963    5.0     3.0    -999 \n"
                              "1964    6.0     4.0    -999 \n");
    EXPECT_EQ(SaveQuietly(20), "1961   -999   -999    1.0    0.0    7.0    0.0\n"
                               "1962   -999   -999    2.0    0.0   -999    0.0\n"
                               "1963    5.0    0.0    3.0    0.0   -999   -999\n"
                               "1964    6.0    0.0    4.0    0.0   -999   -999\n");

    // Monthly columns: twelve rows a year with monthly labels.
    for (int j = 1; j <= 3; ++j) ZrusFrontu(ws.SeriesList[j]);
    ws.SeriesMode = 11;
    ws.FileKind = 11;
    ws.SeriesList[1] = Make(1962, std::vector<double>(12, 5));
    ws.SeriesList[2] = Make(1961, std::vector<double>(24, 1));
    ws.SeriesList[3] = Make(1961, std::vector<double>(24, 2));
    const std::string monthly = SaveQuietly(0);
    EXPECT_EQ(std::count(monthly.begin(), monthly.end(), '\n'), 24);
    EXPECT_EQ(monthly.substr(0, monthly.find('\n')), "1961   -999       1       2 ");
    EXPECT_NE(monthly.find("\n1961.92   -999       1       2 \n1962      5       1       2 \n"),
              std::string::npos);
    ws.SeriesMode = 1;
    ws.FileKind = 1;

    // The last column starting in 1962 after others from 1961 (the last
    // series differenced): the rows start in 1961, its first cell missing.
    for (int j = 1; j <= 3; ++j) ZrusFrontu(ws.SeriesList[j]);
    ws.SeriesList[1] = Make(1961, {1, 2});
    ws.SeriesList[2] = Make(1961, {3, 4});
    ws.SeriesList[3] = Make(1962, {5});
    EXPECT_EQ(SaveQuietly(0), "1961    1.0     3.0    -999 \n1962    2.0     4.0     5.0 \n");
}

// Merged pairs of multi-column files analysed as differences: value kind 0
// writes the candidate (Y) of every column, kind 1 the reference (X).
TEST_F(WritersTest, MergedMultiColumnPairsWriteTheCandidate) {
    ws.SeriesMode = 2;
    ws.FileKind = 3;
    ws.SeriesList[1] = Make(1961, {1, 2}, {1.5, -999}, 1961);
    ws.SeriesList[2] = Make(1961, {3, 4}, {3.5, 4.5}, 1961);
    ws.SeriesCount = 2;
    EXPECT_EQ(SaveQuietly(0), "1961    1.5     3.5 \n1962   -999     4.5 \n");
    EXPECT_EQ(SaveQuietly(1), "1961    1.0     3.0 \n1962    2.0     4.0 \n");
}

// Daily data and date series are written with rows counted instead of
// dates, under any name but the data file's (either file of a merged pair):
// that one is refused before its overwrite is offered, nothing is written,
// and the message says why and where the changed values are. After a write
// the warning that the dates were lost names the file written.
TEST_F(WritersTest, DailyDataAndDateSeriesAreWrittenWithRowsCountedButNeverOverTheDataFile) {
    const std::string lost = "Daily values saving not supported so far!\r The file was not created correctly";
    const std::string refused = " Nothing was written: \"";
    // One year of a daily file: twelve months of 31 days, the day column last.
    ws.FileKind = 31;
    ws.SeriesMode = 31;
    ws.SeriesCount = 13;
    for (int m = 1; m <= 13; ++m) {
        std::vector<double> v;
        for (int d = 1; d <= 31; ++d) v.push_back(m == 13 ? d : m * 100 + d);
        ws.SeriesList[size_t(m)] = Make(1961, v);
    }
    const std::string data = (home() / "daily.txt").string();
    WriteFile(data, "the data file");
    ws.CurrentFileName = data;
    ws.DataModified = true;
    std::filesystem::create_directory(home() / "sub");
    // The data file, however its name is spelled; the working copy does not
    // exist yet, so the message says the values are only in the open data.
    for (const std::string& chosen : {data, (home() / "sub" / ".." / "daily.txt").string(), std::string("daily.txt")}) {
        SCOPED_TRACE(chosen);
        desk.expectSaveFile(chosen);
        desk.expect(refused + data + "\" is the open data file", platform::Answer::OK);
        std::string name = data;
        EXPECT_FALSE(UlozDoSouboru(0, name, true, ws));
        EXPECT_NE(desk.dialogs().back().text.find("time (date) information"), std::string::npos);
        EXPECT_NE(desk.dialogs().back().text.find("only in the open data"), std::string::npos);
        EXPECT_EQ(ReadFile(data), "the data file");
        EXPECT_EQ(name, data);
        EXPECT_TRUE(ws.DataModified);
    }

    // The working copy, then a name of the user's: the same rows.
    const std::string firstRow =
        "1961    101     201     301     401     501     601     701     801     901    1001    1101    1201       1 ";
    auto expectRows = [&](const std::string& file) {
        const std::string text = ReadFile(file);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 31);
        EXPECT_EQ(text.substr(0, text.find('\n')), firstRow);
        EXPECT_NE(text.find("\n1991    131 "), std::string::npos);  // day 31: the 31st row
    };
    desk.expect(lost, platform::Answer::OK);
    std::string name = "Adjusted.txt";
    ASSERT_TRUE(UlozDoSouboru(0, name, false, ws));
    const std::string adjusted = (home() / "Adjusted.txt").string();
    EXPECT_EQ(desk.dialogs().back().text.substr(desk.dialogs().back().text.size() - adjusted.size() - 1),
              adjusted + "\"");
    expectRows(adjusted);
    EXPECT_FALSE(ws.DataModified);

    ws.DataModified = true;
    ws.AdjustedFileName = adjusted;
    desk.expectSaveFile(data);
    desk.expect("The changed values are in the working copy \"" + adjusted + "\"", platform::Answer::OK);
    name = data;
    EXPECT_FALSE(UlozDoSouboru(0, name, true, ws));
    EXPECT_EQ(ReadFile(data), "the data file");

    // A transformation in force decorates the current name; the listed
    // active file is still the data file.
    ws.CurrentFileName = data + " (transf. ln)";
    ws.OpenFiles = {path("other.txt"), data};
    ws.ActiveFile = 1;
    desk.expectSaveFile(data);
    desk.expect(refused + data + "\" is the open data file", platform::Answer::OK);
    name = data;
    EXPECT_FALSE(UlozDoSouboru(0, name, true, ws));
    EXPECT_EQ(ReadFile(data), "the data file");
    ws.CurrentFileName = data;

    const std::string copy = (home() / "sub" / "copy.txt").string();
    desk.expectSaveFile((home() / "sub" / "copy").string());  // ".txt" is added
    desk.expect(lost, platform::Answer::OK);
    name = data;
    ASSERT_TRUE(UlozDoSouboru(0, name, true, ws));
    EXPECT_NE(desk.dialogs().back().text.find("File written: \"" + copy + "\""), std::string::npos);
    EXPECT_EQ(name, copy);
    expectRows(copy);
    EXPECT_FALSE(ws.DataModified);
    EXPECT_EQ(ReadFile(data), "the data file");
    EXPECT_TRUE(desk.queueEmpty());

    // A date series: the day of the year counted on, under a new name; its
    // data file refused.
    for (int m = 1; m <= 13; ++m) ZrusFrontu(ws.SeriesList[size_t(m)]);
    ws.SeriesCount = 0;
    ws.FileKind = 1;
    ws.SeriesMode = 1;
    ws.DateSeries = true;
    ws.CurrentSeries = Make(15, {1, 2});
    const std::string dated = (home() / "dated.txt").string();
    WriteFile(dated, "1:05/01/15\n1\n2\n");
    ws.CurrentFileName = dated;
    desk.expectSaveFile(dated);
    desk.expect(refused + dated, platform::Answer::OK);
    name = dated;
    EXPECT_FALSE(UlozDoSouboru(0, name, true, ws));
    EXPECT_EQ(ReadFile(dated), "1:05/01/15\n1\n2\n");
    desk.expectSaveFile(path("dated_copy.txt"));
    desk.expect(lost, platform::Answer::OK);
    ASSERT_TRUE(UlozDoSouboru(0, name, true, ws));
    EXPECT_EQ(ReadFile(path("dated_copy.txt")), "15    1.0 \n16    2.0 \n");

    // A merged pair of daily files: both of its files are data files. The
    // working copy never replaces one either.
    ZrusFrontu(ws.CurrentSeries);
    ws.DateSeries = false;
    ws.FileKind = 33;
    ws.SeriesMode = 32;
    ws.CurrentSeries = Make(1961, {1, 2}, {3, 4}, 1961);
    ws.CurrentFileName = "> Merged  series: ref.txt, Adjusted.txt";
    ws.PairFirstFile = path("ref.txt");
    ws.PairSecondFile = path("Adjusted.txt");
    WriteFile(path("ref.txt"), "reference");
    WriteFile(path("Adjusted.txt"), "candidate");
    desk.expectSaveFile(path("ref.txt"));
    desk.expect(refused + path("ref.txt"), platform::Answer::OK);
    EXPECT_FALSE(UlozDoSouboru(0, name, true, ws));
    desk.expect(refused + path("Adjusted.txt"), platform::Answer::OK);
    name = "Adjusted.txt";
    EXPECT_FALSE(UlozDoSouboru(0, name, false, ws));
    EXPECT_EQ(ReadFile(path("ref.txt")), "reference");
    EXPECT_EQ(ReadFile(path("Adjusted.txt")), "candidate");

    // Unattended, the messages go to the error log instead of a dialog.
    ws.InteractiveRun = false;
    name = "Adjusted.txt";
    EXPECT_FALSE(UlozDoSouboru(0, name, false, ws));
    name = "other.txt";
    EXPECT_TRUE(UlozDoSouboru(0, name, false, ws));
    const std::string log = ReadFile(home() / "errors.log");
    EXPECT_NE(log.find("Nothing was written"), std::string::npos);
    EXPECT_NE(log.find("The file was not created correctly"), std::string::npos);
    EXPECT_EQ(ReadFile(path("Adjusted.txt")), "candidate");
    ws.InteractiveRun = true;
}

TEST_F(WritersTest, OneSeriesByKind) {
    Series s = Make(1961, {1.5, -999, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                     {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, -999});
    struct Case {
        uint8_t kind;
        std::vector<std::string> firstLines;
    };
    const std::vector<Case> cases{
        {0, {"1961  1.5  2.0", "1962  -999  3.0"}},
        {1, {"1961  1.5  ", "1962  -999  "}},
        {2, {"1961  2.0  ", "1962  3.0  "}},
        {10, {"1.5  2.0  ", "-999.0  3.0  "}},
        // Thirteen months fill no whole years: each row is labelled at its
        // month, so that the file reads back as the same months.
        {12, {"1961  1.5  2.0", "1961.08  -999  3.0"}},
        {13, {"1961  1.5  ", "1961.08  -999  "}},
        {14, {"1961  2.0  ", "1961.08  3.0  "}},
        {99, {"1961  1.5  ", "1962  -999  "}},
    };
    for (const auto& c : cases) {
        desk.expectSaveFile(path("one"));
        if (std::filesystem::exists(home() / "one.txt")) {
            desk.expect(Overwrite, platform::Answer::OK);
        }
        std::string name = "result";
        ASSERT_TRUE(Uloz1Frontu(c.kind, 0, name, s, ws)) << int(c.kind);
        EXPECT_EQ(name, path("one.txt"));
        const std::string text = ReadFile(home() / "one.txt");
        EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
                  c.firstLines[0] + "\n" + c.firstLines[1] + "\n")
            << int(c.kind);
        // Thirteen rows; monthly kinds reach the second year on row 13.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
        if (c.kind >= 12 && c.kind <= 14) {
            EXPECT_NE(text.find("\n1962  "), std::string::npos);
        }
    }
    // The overwrite question of this writer and Cancel.
    desk.expectSaveFile(path("one"));
    desk.expect(" The file \"" + path("one.txt") + "\" already exists", platform::Answer::Cancel);
    std::string name = "result";
    EXPECT_FALSE(Uloz1Frontu(1, 0, name, s, ws));
    EXPECT_FALSE(Uloz1Frontu(1, 0, name, nullptr, ws));
    ZrusFrontu(s);
}

TEST_F(WritersTest, CommonXTable) {
    std::string name = "table";
    // Nothing collected.
    desk.expect(" Could not save ", platform::Answer::OK);
    EXPECT_FALSE(UlozDoSRuzne(0, 1, nullptr, name, ws));

    // Two series of 10 and 8 nodes: 8 rows; the collection holds copies.
    std::vector<double> x10, x8, y10, y8;
    for (int i = 0; i < 10; ++i) {
        x10.push_back(i);
        y10.push_back(i * 0.5);
    }
    for (int i = 0; i < 8; ++i) {
        x8.push_back(i);
        y8.push_back(-i);
    }
    y8[2] = -999;
    Series a = Make(0, x10, y10), b = Make(0, x8, y8);
    ASSERT_TRUE(UlozDoSRuzne(1, 40, a, name, ws));
    ASSERT_TRUE(UlozDoSRuzne(2, 40, b, name, ws));
    ZrusFrontu(a);
    ZrusFrontu(b);
    desk.expectSaveFile(path("table"));
    ASSERT_TRUE(UlozDoSRuzne(0, 40, nullptr, name, ws));
    const std::string text = ReadFile(home() / "table.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
    // X with Dec_Places + 2 decimals, the period with + 3, "-0000" for X = 0.
    EXPECT_EQ(text.substr(0, text.find('\n')), " 0.000 -0000  0.000   0.000 ");
    EXPECT_NE(text.find("\n 1.000 1.0000  0.500  -1.000 \n 2.000 0.5000  1.000    -999 \n"),
              std::string::npos);
    // The collection was freed: writing again has nothing to write (a second
    // report of the same kind shows after ten seconds).
    desk.advance(std::chrono::seconds(11));
    desk.expect(" Could not save ", platform::Answer::OK);
    EXPECT_FALSE(UlozDoSRuzne(0, 40, nullptr, name, ws));

    // A series whose X differs: warned, written once with its own X, then left
    // out with all later series.
    a = Make(0, {1, 2, 3}, {10, 20, 30});
    b = Make(0, {1, 5, 3}, {11, 21, 31});
    Series c = Make(0, {1, 2, 3}, {12, 22, 32});
    UlozDoSRuzne(1, 1, a, name, ws);
    UlozDoSRuzne(2, 1, b, name, ws);
    UlozDoSRuzne(3, 1, c, name, ws);
    ws.DataModified = true;
    desk.expect(" The series (2) can not be saved", platform::Answer::OK);
    desk.expectSaveFile(path("table2.txt"));
    ASSERT_TRUE(UlozDoSRuzne(0, 1, nullptr, name, ws));
    EXPECT_EQ(ReadFile(home() / "table2.txt"), " 1.000 10.000  11.000  12.000 \n"
                                              " 2.000 20.000  21.000  5.000 22.000 \n"
                                              " 3.000 30.000 \n");
    // Saving a table of results does not mark the open data as saved.
    EXPECT_TRUE(ws.DataModified);
    ZrusFrontu(a);
    ZrusFrontu(b);
    ZrusFrontu(c);
}

TEST_F(WritersTest, PresenceTable) {
    PresenceTable table;
    table.rows.resize(4, std::vector<uint8_t>(6, 0));
    table.rows[1] = {0, 1, 1, 1, 1, 1};
    table.rows[2] = {0, 0, 1, 0, 1, 1};
    table.rows[3] = {0, 1, 1, 1, 1, 0};
    platform::FileDialogRequest seen;
    platform::desktop().saveFileDlg = [&](const platform::FileDialogRequest& r, std::string& n) {
        seen = r;
        n = path(r.initialName);
        return true;
    };
    ASSERT_TRUE(UlozPoleDoSoub(table, 3, 1961, 5));
    EXPECT_EQ(seen.initialName, "PresSer.txt");
    EXPECT_EQ(ReadFile(home() / "PresSer.txt"), "1961  1  0  1\n"
                                                "1962  1  1  1\n"
                                                "1963  1  0  1\n"
                                                "1964  1  1  1\n"
                                                "1965  1  1  0\n");
}

// Save starts beside the data file, so that Return saves over it (after the
// overwrite question) instead of leaving a copy in the home folder; a name
// without a folder, or one whose folder is gone, starts in the current one.
TEST_F(WritersTest, SaveDialogStartsInTheDataFilesFolder) {
    ws.SeriesMode = 1;
    ws.FileKind = 1;
    ws.CurrentSeries = Make(1961, {1, 2});
    std::filesystem::create_directory(home() / "stations");
    const std::string data = (home() / "stations" / "lake.txt").string();
    WriteFile(data, "1961 0\n1962 0\n");
    struct Case {
        std::string given, folder;
    };
    const std::string here = home().string() + "/";
    for (const Case& c : {Case{data, (home() / "stations").string() + "/"}, Case{"lake.txt", here},
                          Case{(home() / "gone" / "lake.txt").string(), here}}) {
        SCOPED_TRACE(c.given);
        desk.expectSaveFile(""); // cancelled
        std::string name = c.given;
        EXPECT_FALSE(UlozDoSouboru(0, name, true, ws));
        ASSERT_FALSE(desk.fileRequests().empty());
        EXPECT_EQ(desk.fileRequests().back().initialDir, c.folder);
        EXPECT_EQ(desk.fileRequests().back().initialName, "lake.txt");
    }
    desk.expectSaveFile(data);
    desk.expect(Overwrite, platform::Answer::OK);
    std::string name = data;
    ASSERT_TRUE(UlozDoSouboru(1, name, true, ws));
    EXPECT_EQ(ReadFile(data), "1961    1.0 \n1962    2.0 \n");
}

// Results chosen in the save dialog never replace a file the user has open
// (the data on show, either file of a pair, any listed file): the name is
// refused with a warning that names it and the dialog is asked again. The
// open data themselves may still be saved over their own file, and saving
// results elsewhere leaves the open file as it was.
TEST_F(WritersTest, ResultsNeverReplaceAnOpenFile) {
    const std::string shown = path("station.txt"), listed = path("neighbour.txt");
    const std::string shownText = "1961 1.0\n1962 2.0\n", listedText = "1961 5.0\n1962 6.0\n";
    ws.SeriesMode = 1;
    ws.FileKind = 1;
    ws.CurrentSeries = Make(1961, {1, 2});
    ws.CurrentFileName = shown;
    ws.OpenFiles = {shown, listed};
    Series result = Make(1961, {7, 8}, {9, 10});
    PresenceTable table;
    table.rows.resize(2, std::vector<uint8_t>(3, 1));
    struct Writer {
        const char* what;
        std::function<bool(std::string&)> write;
    };
    const std::vector<Writer> writers{
        {"Uloz1Frontu", [&](std::string& name) { return Uloz1Frontu(1, 0, name, result, ws); }},
        {"UlozDoSRuzne",
         [&](std::string& name) { return UlozDoSRuzne(1, 0, result, name, ws) && UlozDoSRuzne(0, 0, nullptr, name, ws); }},
        {"UlozSeriesDoSouboru",
         [&](std::string& name) { return UlozSeriesDoSouboru({result}, 1, 1, 1, name, true, ws); }},
        {"UlozPoleDoSoub", [&](std::string&) { return UlozPoleDoSoub(table, 2, 1961, 2, ws); }},
        // The dialog of the writers that format their own text.
        {"ChooseResultSaveFile",
         [&](std::string& name) {
             std::string chosen;
             if (!ChooseResultSaveFile(chosen, name, " The file \"", ws)) return false;
             WriteFile(chosen, "results\n");
             return true;
         }},
    };
    for (const Writer& w : writers) {
        for (const std::string& open : {shown, listed}) {
            SCOPED_TRACE(std::string(w.what) + " over " + open);
            WriteFile(shown, shownText);
            WriteFile(listed, listedText);
            std::filesystem::remove(home() / "results.txt");
            desk.expectSaveFile(open);
            desk.expect(" \"" + open + "\" is an open data file", platform::Answer::OK);
            desk.expectSaveFile(path("results.txt"));
            std::string name = "results.txt";
            EXPECT_TRUE(w.write(name));
            EXPECT_TRUE(desk.queueEmpty());
            EXPECT_EQ(ReadFile(shown), shownText);
            EXPECT_EQ(ReadFile(listed), listedText);
            EXPECT_TRUE(std::filesystem::exists(home() / "results.txt"));
            // Cancelled when asked again: nothing is written at all.
            std::filesystem::remove(home() / "results.txt");
            desk.expectSaveFile(open);
            desk.expect(" \"" + open + "\" is an open data file", platform::Answer::OK);
            desk.expectSaveFile("");
            EXPECT_FALSE(w.write(name));
            EXPECT_TRUE(desk.queueEmpty());
            EXPECT_EQ(ReadFile(open), open == shown ? shownText : listedText);
            EXPECT_FALSE(std::filesystem::exists(home() / "results.txt"));
        }
    }
    // The open series saved over its own file (the data table's save) is
    // only asked about as any existing file is.
    desk.expectSaveFile(shown);
    desk.expect(Overwrite, platform::Answer::OK);
    std::string name = shown;
    EXPECT_TRUE(Uloz1Frontu(1, 0, name, ws.CurrentSeries, ws));
    EXPECT_EQ(ReadFile(shown), "1961  1.0  \n1962  2.0  \n");
    // ... but never over another open file.
    desk.expectSaveFile(listed);
    desk.expect(" \"" + listed + "\" is an open data file", platform::Answer::OK);
    desk.expectSaveFile("");
    EXPECT_FALSE(Uloz1Frontu(1, 0, name, ws.CurrentSeries, ws));
    EXPECT_EQ(ReadFile(listed), listedText);
    EXPECT_TRUE(desk.queueEmpty());

    // Unattended, without the dialog: refused with a line of the error log,
    // nothing written, no question.
    ws.InteractiveRun = false;
    name = listed;
    EXPECT_FALSE(UlozSeriesDoSouboru({result}, 1, 1, 1, name, false, ws));
    EXPECT_EQ(ReadFile(listed), listedText);
    EXPECT_NE(ReadFile(home() / "errors.log").find("is an open data file"), std::string::npos);
    EXPECT_TRUE(desk.queueEmpty());
    ws.InteractiveRun = true;
    ZrusFrontu(result);
}
