// What the workspace writer writes reads back through the reader to the same
// values, missing values included.
#include "core/pairs.h"
#include "core/reader.h"
#include "core/writers.h"
#include "test_support.h"

#include <filesystem>
#include <string>
#include <vector>
#include "series_builders.h"

using testing_support::HomeTest;

using namespace series_builders;

namespace {

constexpr double M = -99.9; // a missing-value code that "-100" would have broken



} // namespace

class WriterRoundTripTest : public HomeTest {
protected:
    // The data the code under test works on: a workspace of the test's own.
    Workspace ws;
    void SetUp() override {
        HomeTest::SetUp();
        Missing_Values = M;
        Dec_Places = 1;
    }
    void TearDown() override {
        FreeWorkspace();
        HomeTest::TearDown();
    }
    void FreeWorkspace() {
        ZrusFrontu(ws.CurrentSeries);
        for (auto& s : ws.SeriesList) ZrusFrontu(s);
        ws.SeriesCount = 0;
    }
    // Empties the workspace and reads a written file back as the series
    // controller would: in single-series mode, or every column a series.
    bool ReadBack(std::string name, bool columns = false) {
        FreeWorkspace();
        ws.FileKind = 0;
        ws.SeriesMode = 1;
        ws.OpenAllSeries = columns;
        ws.CurrentFileName.clear();  // no question about the rows
        return VstupSoub(ws, name, ws.CurrentSeries, ws.SeriesList);
    }
    // Writes the open data and reads them back in single-series mode.
    void WriteAndReadBack() {
        std::string name = "roundtrip.txt";
        ASSERT_TRUE(UlozDoSouboru(0, name, false, ws));
        ASSERT_TRUE(ReadBack(name));
    }
};

TEST_F(WriterRoundTripTest, AnnualSeries) {
    ws.SeriesMode = 1;
    ws.FileKind = 1;
    Dec_Places = 0; // whole values; the code -99.9 still keeps its decimal
    const std::vector<double> xs{15, M, 32, -4, 12, M};
    ws.CurrentSeries = Make(1961, xs);
    WriteAndReadBack();
    EXPECT_EQ(ws.FileKind, 1);
    EXPECT_EQ(ws.SeriesCount, 0);
    EXPECT_EQ(SeriesFirstYear(ws.CurrentSeries), 1961);
    EXPECT_EQ(Xs(ws.CurrentSeries), xs);
}

TEST_F(WriterRoundTripTest, TwoColumnSeries) {
    ws.SeriesMode = 2;
    ws.FileKind = 2;
    const std::vector<double> xs{1.5, M, 3.2, 4.0}, ys{2.5, 7.1, M, -3.0};
    ws.CurrentSeries = Make(1971, xs, ys, 1971);
    WriteAndReadBack();
    EXPECT_EQ(ws.FileKind, 2);
    EXPECT_EQ(SeriesFirstYear(ws.CurrentSeries), 1971);
    EXPECT_EQ(ws.CurrentSeries->Y, 1971);
    EXPECT_EQ(Xs(ws.CurrentSeries), xs);
    EXPECT_EQ(Ys(ws.CurrentSeries), ys);
}

// A merged pair worked with as its differences is one series: Save Series
// writes one value column, which reads back as that series.
TEST_F(WriterRoundTripTest, RelationOfAMergedPairReadsBackAsOneSeries) {
    ws.FileKind = 3;
    ws.RelationKind = 2;
    ws.CurrentSeries = Make(1971, {1.5, M, 3.0}, {2.5, 7.0, 1.0}, 1971);
    ASSERT_TRUE(DifPomery(false, ws));
    ws.SeriesMode = 1;  // the controller analyses the relation as one series
    WriteAndReadBack();
    EXPECT_EQ(ws.FileKind, 1);
    EXPECT_EQ(ws.SeriesCount, 0);
    EXPECT_EQ(Xs(ws.CurrentSeries), (std::vector<double>{1.0, M, -2.0}));
}

TEST_F(WriterRoundTripTest, MonthlySeries) {
    ws.SeriesMode = 11;
    ws.FileKind = 11;
    std::vector<double> xs;
    for (int i = 0; i < 36; ++i) xs.push_back(i % 5 == 0 ? M : i * 0.5 - 3);
    ws.CurrentSeries = Make(1961, xs);
    WriteAndReadBack();
    EXPECT_EQ(ws.FileKind, 11);
    EXPECT_EQ(SeriesFirstYear(ws.CurrentSeries), 1961);
    EXPECT_EQ(Xs(ws.CurrentSeries), xs);
}

// Monthly data that start after January and end before December (a
// differenced series, a part): the single-series writer, the writer of
// monthly columns and the one-series writer of the data table (kind 13)
// label each row at its month; the file reads back to the same months,
// and writing what was read writes the same file again. Whole years from
// January keep the plain year on twelve rows.
TEST_F(WriterRoundTripTest, MonthlyDataFromAnyMonthReadBackAtTheirMonths) {
    struct Case {
        const char* name;
        double firstTime;
        int count;
    };
    const Case cases[] = {
        {"February 1961 to December 1990", 1961 + 1 / 12.0, 359},
        {"February 1961 to January 1991", 1961 + 1 / 12.0, 360},
        {"November 1961 to March 1962", 1961 + 10 / 12.0, 5},
        {"January 1961 to December 1963", 1961, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> xs;
        for (int i = 0; i < c.count; ++i) xs.push_back(i % 7 == 3 ? M : (i % 12) + 0.5 * (i / 12));
        enum class Writer { Single, Columns, Table };
        for (const Writer writer : {Writer::Single, Writer::Columns, Writer::Table}) {
            SCOPED_TRACE(int(writer));
            std::string first, second;
            for (std::string* text : {&first, &second}) {
                if (text == &first) {
                    FreeWorkspace();
                    ws.SeriesMode = 11;
                    ws.FileKind = 11;
                    if (writer == Writer::Columns) {
                        ws.SeriesList[1] = Make(c.firstTime, xs);
                        ws.SeriesList[2] = Make(c.firstTime, xs);
                        ws.SeriesCount = 2;
                    } else {
                        ws.CurrentSeries = Make(c.firstTime, xs);
                    }
                }
                std::string name = "months.txt";
                if (writer == Writer::Table) {
                    desk.expectSaveFile(path("months.txt"));
                    if (std::filesystem::exists(path("months.txt"))) desk.expect("already exists", platform::Answer::OK);
                    ASSERT_TRUE(Uloz1Frontu(13, 1, name, ws.CurrentSeries, ws));
                } else {
                    ASSERT_TRUE(UlozDoSouboru(0, name, false, ws));
                }
                *text = testing_support::ReadFile(path("months.txt"));
                ASSERT_TRUE(ReadBack(path("months.txt"), writer == Writer::Columns));
                EXPECT_EQ(ws.FileKind, 11);
                ws.SeriesMode = 11;
                Series s = writer == Writer::Columns ? ws.SeriesList[2] : ws.CurrentSeries;
                ASSERT_NE(s, nullptr);
                EXPECT_EQ(s->X, c.firstTime);
                EXPECT_EQ(Xs(s), xs);
            }
            EXPECT_EQ(second, first);
            if (c.firstTime == 1961 && writer == Writer::Table) {
                EXPECT_EQ(first.substr(0, first.find('\n', first.find('\n') + 1)).find("1961.08"), std::string::npos);
            }
        }
    }
}

// Whatever the decimals setting (0 for whole-number data), every writer of
// monthly data labels each row so that it names its month: series from
// each month of the year, of two values to over two years, open again at
// the same months with the same values.
TEST_F(WriterRoundTripTest, MonthlyLabelsNameTheirMonthsWithAnyDecimals) {
    enum class Writer { Single, Columns, Table, ColumnWriter };
    for (const int decimals : {0, 1, 2, 3}) {
        Dec_Places = uint8_t(decimals);
        for (int month = 0; month < 12; ++month) {
            for (const int count : {2, 3, 14, 27}) {
                SCOPED_TRACE("decimals " + std::to_string(decimals) + ", from month " + std::to_string(month + 1) +
                             ", " + std::to_string(count) + " values");
                const double firstTime = 1961 + month / 12.0;
                std::vector<double> xs;
                for (int i = 0; i < count; ++i) xs.push_back(i % 5 == 3 ? M : 10 + i);
                for (const Writer writer : {Writer::Single, Writer::Columns, Writer::Table, Writer::ColumnWriter}) {
                    SCOPED_TRACE(int(writer));
                    FreeWorkspace();
                    ws.SeriesMode = 11;
                    ws.FileKind = 11;
                    std::string name = path("months.txt");
                    std::filesystem::remove(name);  // no overwrite question
                    if (writer == Writer::ColumnWriter) {
                        SeriesOwner a(Make(firstTime, xs)), b(Make(firstTime, xs));
                        ASSERT_TRUE(UlozSeriesDoSouboru({a.get(), b.get()}, 11, uint8_t(decimals), 1, name, false, ws));
                    } else if (writer == Writer::Columns) {
                        ws.SeriesList[1] = Make(firstTime, xs);
                        ws.SeriesList[2] = Make(firstTime, xs);
                        ws.SeriesCount = 2;
                        ASSERT_TRUE(UlozDoSouboru(0, name, false, ws));
                    } else {
                        ws.CurrentSeries = Make(firstTime, xs);
                        if (writer == Writer::Table) {
                            desk.expectSaveFile(name);
                            ASSERT_TRUE(Uloz1Frontu(13, 1, name, ws.CurrentSeries, ws));
                        } else {
                            ASSERT_TRUE(UlozDoSouboru(0, name, false, ws));
                        }
                    }
                    const bool columns = writer == Writer::Columns || writer == Writer::ColumnWriter;
                    ASSERT_TRUE(ReadBack(name, columns)) << testing_support::ReadFile(name);
                    EXPECT_EQ(ws.FileKind, 11) << testing_support::ReadFile(name);
                    Series back = columns ? ws.SeriesList[2] : ws.CurrentSeries;
                    ASSERT_NE(back, nullptr);
                    EXPECT_EQ(back->X, firstTime) << testing_support::ReadFile(name);
                    EXPECT_EQ(Xs(back), xs);
                }
            }
        }
    }
    EXPECT_TRUE(desk.dialogs().empty());
}

// The column writer writes every column whole from the earliest first time
// to the latest last time, with the missing value where a column has none,
// also when no column has a value in some years or months between.
TEST_F(WriterRoundTripTest, ColumnsThatDoNotMeetAreWrittenWhole) {
    struct Case {
        const char* name;
        uint8_t fileKind;
        double first1, first2;
        std::vector<double> xs1, xs2;
        std::vector<double> back1, back2;
    };
    const std::vector<Case> cases{
        {"annual, 1961 and 1963-1964", 1, 1961, 1963, {1.5}, {2.5, 3.5}, {1.5, M, M, M}, {M, M, 2.5, 3.5}},
        {"monthly, November 1961 and February-March 1962", 11, 1961 + 10 / 12.0, 1962 + 1 / 12.0, {1.5},
         {2.5, 3.5}, {1.5, M, M, M, M}, {M, M, M, 2.5, 3.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool workspaceWriter : {false, true}) {
            SCOPED_TRACE(workspaceWriter ? "UlozDoSouboru" : "UlozSeriesDoSouboru");
            FreeWorkspace();
            ws.SeriesMode = c.fileKind;
            ws.FileKind = c.fileKind;
            std::string name = path("columns.txt");
            SeriesOwner a(Make(c.first1, c.xs1)), b(Make(c.first2, c.xs2));
            if (workspaceWriter) {
                ws.SeriesList[1] = a.release();
                ws.SeriesList[2] = b.release();
                ws.SeriesCount = 2;
                ASSERT_TRUE(UlozDoSouboru(0, name, false, ws));
            } else {
                ASSERT_TRUE(UlozSeriesDoSouboru({a.get(), b.get()}, c.fileKind, 1, 1, name, false, ws));
            }
            ASSERT_TRUE(ReadBack(name, true)) << testing_support::ReadFile(name);
            ASSERT_EQ(ws.SeriesCount, 2);
            EXPECT_EQ(ws.FileKind, c.fileKind);
            EXPECT_EQ(ws.SeriesList[1]->X, c.first1);
            EXPECT_EQ(Xs(ws.SeriesList[1]), c.back1) << testing_support::ReadFile(name);
            EXPECT_EQ(Xs(ws.SeriesList[2]), c.back2);
        }
    }
}

// A save asks whether its file opens again as the data saved: the same kind
// of data, the same number of series, the same values at the same times,
// the missing values a column writer puts before or after a column aside.
TEST_F(WriterRoundTripTest, ASavedFileReopensOnlyAsTheDataSaved) {
    struct Case {
        const char* name;
        uint8_t kind;                      // FileKind and SeriesMode of the open data
        std::vector<std::pair<double, std::vector<double>>> columns;  // one: a single series
        std::string edit;                  // written over the saved file when not empty
        bool opens;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"annual series", 1, {{1961, {1.5, M, 3.5}}}, "", true, ""},
        {"monthly series from May", 11, {{1961 + 4 / 12.0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}, "", true, ""},
        {"columns that do not meet", 1, {{1961, {1.5}}, {1963, {2.5, 3.5}}}, "", true, ""},
        {"monthly columns that do not meet", 11, {{1961 + 10 / 12.0, {1.5}}, {1962 + 1 / 12.0, {2.5, 3.5}}}, "",
         true, ""},
        {"one value of February", 11, {{1961 + 1 / 12.0, {3}}}, "", true,
         "It opens as annual data, not as monthly data."},
        {"a value changed", 1, {{1961, {1, 2, 3}}}, "1961 1\n1962 2\n1963 9\n", true,
         "The series: at 1963 it reads 9 where the data hold 3."},
        {"a later start", 11, {{1961, {1, 2, 3}}}, "1961.08 1\n1961.17 2\n1961.25 3\n", true,
         "The series: its values begin at 1961.08, not at 1961."},
        {"a value more", 1, {{1961, {1, 2}}}, "1961 1\n1962 2\n1963 3\n", true,
         "The series: its values end at 1963, not at 1962."},
        {"columns for one series", 1, {{1961, {1, 2}}}, "1961 1 1 1\n1962 2 2 2\n", true,
         "It opens as 3 series, not as one series."},
        {"a text that reads not", 1, {{1961, {1, 2}}}, "1961 1\n1962 x\n", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeWorkspace();
        ws.FileKind = ws.SeriesMode = c.kind;
        if (c.columns.size() == 1) {
            ws.CurrentSeries = Make(c.columns[0].first, c.columns[0].second);
        } else {
            for (size_t k = 0; k < c.columns.size(); ++k)
                ws.SeriesList[k + 1] = Make(c.columns[k].first, c.columns[k].second);
            ws.SeriesCount = int32_t(c.columns.size());
            ws.OpenAllSeries = true;
        }
        std::string name = path("saved.txt");
        ASSERT_TRUE(UlozDoSouboru(0, name, false, ws));
        if (!c.edit.empty()) testing_support::WriteFile(name, c.edit);
        const SavedFileCheck check = CheckSavedData(name, ws);
        EXPECT_EQ(check.Opens, c.opens) << check.Reason;
        EXPECT_EQ(bool(check), c.opens && c.reason.empty()) << check.Reason;
        if (c.opens) {
            EXPECT_EQ(check.Reason, c.reason) << testing_support::ReadFile(name);
        } else {
            EXPECT_EQ(check.Reason.rfind("File is not suitable", 0), 0u) << check.Reason;
        }
        // A text the user saved reopens when it reads, whatever it holds.
        EXPECT_EQ(bool(CheckSavedText(name, ws)), c.opens);
    }
    EXPECT_TRUE(desk.dialogs().empty());
}

TEST_F(WriterRoundTripTest, MultiColumnData) {
    ws.SeriesMode = 1;
    ws.FileKind = 1;
    ws.SeriesList[1] = Make(1961, {1.0, 2.0, M, 4.0, 5.0});
    ws.SeriesList[2] = Make(1963, {7.5, M, 9.5}); // starts two years late
    ws.SeriesList[3] = Make(1961, {M, 0.1, 0.2});  // ends two years early
    ws.SeriesList[4] = Make(1961, {10, 20, 30, 40, 50});
    ws.SeriesCount = 4;
    WriteAndReadBack();
    EXPECT_EQ(ws.FileKind, 1);
    ASSERT_EQ(ws.SeriesCount, 4);
    EXPECT_EQ(ws.CurrentSeries, nullptr);
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(SeriesFirstYear(ws.SeriesList[j]), 1961) << j;
    EXPECT_EQ(Xs(ws.SeriesList[1]), (std::vector<double>{1.0, 2.0, M, 4.0, 5.0}));
    EXPECT_EQ(Xs(ws.SeriesList[2]), (std::vector<double>{M, M, 7.5, M, 9.5}));
    EXPECT_EQ(Xs(ws.SeriesList[3]), (std::vector<double>{M, 0.1, 0.2, M, M}));
    EXPECT_EQ(Xs(ws.SeriesList[4]), (std::vector<double>{10, 20, 30, 40, 50}));
}

// Values with more decimals than Dec_Places (lake levels of 2 decimals, a
// typed 599.99, an adjusted 868.65, values of 3 decimals) read back exactly
// from every writer of series data; values that the Dec_Places form holds
// exactly keep that form.
TEST_F(WriterRoundTripTest, ValuesWithMoreDecimalsThanSetReadBackExactly) {
    const std::vector<double> levels{580.38, 599.99, 868.65, 12.5, -0.125, 1.005, 1e-3, 7.0};
    struct Case {
        const char* name;
        int mode;
        uint8_t decimals;
    };
    for (const Case& c : {Case{"annual, 1 decimal", 1, 1}, Case{"annual, 0 decimals", 1, 0},
                          Case{"annual, 2 decimals", 1, 2}, Case{"monthly", 11, 1}}) {
        SCOPED_TRACE(c.name);
        Dec_Places = c.decimals;
        ws.SeriesMode = c.mode;
        ws.FileKind = c.mode;
        std::vector<double> xs;
        for (int i = 0; i < (c.mode == 11 ? 24 : 8); ++i) xs.push_back(levels[size_t(i) % levels.size()]);
        ws.CurrentSeries = Make(1961, xs);
        WriteAndReadBack();
        EXPECT_EQ(Xs(ws.CurrentSeries), xs);
        FreeWorkspace();
    }
    // The rounded form stays where it is exact: 12.5 with one decimal.
    Dec_Places = 1;
    ws.SeriesMode = 1;
    ws.FileKind = 1;
    ws.CurrentSeries = Make(2000, {12.5, 580.38});
    std::string name = "form.txt";
    ASSERT_TRUE(UlozDoSouboru(1, name, false, ws));
    EXPECT_EQ(testing_support::ReadFile(path("form.txt")), "2000   12.5 \n2001 580.38 \n");
}

TEST_F(WriterRoundTripTest, PairsAndColumnsWithThreeDecimalsReadBackExactly) {
    ws.SeriesMode = 2;
    ws.FileKind = 2;
    const std::vector<double> xs{1.234, M, 3.001, 4.5}, ys{2.345, 7.125, M, -3.999};
    ws.CurrentSeries = Make(1971, xs, ys, 1971);
    WriteAndReadBack();
    EXPECT_EQ(Xs(ws.CurrentSeries), xs);
    EXPECT_EQ(Ys(ws.CurrentSeries), ys);
    FreeWorkspace();

    ws.SeriesMode = 1;
    ws.FileKind = 1;
    ws.SeriesList[1] = Make(1961, {0.001, 2.002, M});
    ws.SeriesList[2] = Make(1961, {99.999, M, 10.25});
    ws.SeriesList[3] = Make(1961, {-5.55, 6.66, 7.77});
    ws.SeriesCount = 3;
    WriteAndReadBack();
    ASSERT_EQ(ws.SeriesCount, 3);
    EXPECT_EQ(Xs(ws.SeriesList[1]), (std::vector<double>{0.001, 2.002, M}));
    EXPECT_EQ(Xs(ws.SeriesList[2]), (std::vector<double>{99.999, M, 10.25}));
    EXPECT_EQ(Xs(ws.SeriesList[3]), (std::vector<double>{-5.55, 6.66, 7.77}));
}

// A result series saved through the save dialog (the test windows' "Save")
// keeps its decimals too.
TEST_F(WriterRoundTripTest, OneSeriesWriterKeepsDecimals) {
    const std::vector<double> xs{580.38, 580.41, 579.995};
    Series s = Make(1961, xs);
    desk.expectSaveFile(path("one.txt"));
    std::string name = "one.txt";
    ASSERT_TRUE(Uloz1Frontu(1, 0, name, s, ws));
    ZrusFrontu(s);
    ws.SeriesMode = 1;
    std::string file = path("one.txt");
    ASSERT_TRUE(VstupSoub(ws, file, ws.CurrentSeries, ws.SeriesList));
    EXPECT_EQ(Xs(ws.CurrentSeries), xs);
}
