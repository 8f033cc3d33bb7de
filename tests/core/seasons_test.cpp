#include "core/seasons.h"
#include "test_support.h"

#include <optional>
#include <chrono>
#include <cmath>
#include <filesystem>

using testing_support::HomeTest;

namespace {

Series Values(double firstYear, const std::vector<double>& values) {
    SeriesCursor c;
    Vytvor(0, ValuePair{firstYear, 0.1}, c);
    int32_t i = 0;
    for (double v : values) Vloz(++i, ValuePair{v, 0}, c);
    c.Current->Index = i;
    return c.Current;
}

std::vector<double> Read(Series s) {
    std::vector<double> v;
    for (SeriesNode* n = s ? s->Next : nullptr; n; n = n->Next) v.push_back(n->X);
    return v;
}

// Twelve month series in the workspace: value(month m, year y) =
// 10 m + (y - 1960), so that every month and year is recognisable.
void LoadMonths(int firstYear, int years, Workspace& ws) {
    for (int m = 1; m <= 12; ++m) {
        std::vector<double> v;
        for (int y = firstYear; y < firstYear + years; ++y) v.push_back(10.0 * m + (y - 1960));
        ws.SeriesList[m] = Values(firstYear, v);
    }
    ws.SeriesCount = 12;
    ws.FileKind = 1;  // as read from a file of a year column and twelve month columns
}

void FreeWorkspace(Workspace& ws) {
    for (auto& s : ws.SeriesList) ZrusFrontu(s);
    ws.SeriesCount = 0;
}

} // namespace

class SeasonsTest : public HomeTest {
protected:
    // The data the code under test works on: a workspace of the test's own.
    Workspace ws;
    void TearDown() override {
        FreeWorkspace(ws);
        HomeTest::TearDown();
    }
};

TEST_F(SeasonsTest, FixedSeasonsOfThirtyYears) {
    LoadMonths(1961, 30, ws);
    AveragesSums = 1;
    ASSERT_TRUE(ReplaceWorkspaceByAggregates(ws));
    ASSERT_EQ(ws.SeriesCount, 5);
    for (int k = 1; k <= 5; ++k) {
        ASSERT_NE(ws.SeriesList[k], nullptr);
        EXPECT_EQ(Velikost(ws.SeriesList[k]), 30) << k;
        EXPECT_EQ(ws.SeriesList[k]->X, 1961) << k;
        EXPECT_EQ(ws.SeriesList[k]->Y, 0.1) << k;
    }
    for (int k = 6; k <= 12; ++k) EXPECT_EQ(ws.SeriesList[k], nullptr); // months gone, not dangling
    auto winter = Read(ws.SeriesList[1]);
    EXPECT_EQ(winter[0], -999);
    // XII 1961 = 121, I 1962 = 12, II 1962 = 22.
    EXPECT_NEAR(winter[1], 155.0 / 3.0, 1e-12);
    EXPECT_NEAR(winter[29], (120 + 29 + 10 + 30 + 20 + 30) / 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(Read(ws.SeriesList[2])[0], 41);   // 31, 41, 51
    EXPECT_DOUBLE_EQ(Read(ws.SeriesList[3])[0], 71);   // 61, 71, 81
    EXPECT_DOUBLE_EQ(Read(ws.SeriesList[4])[0], 101);  // 91, 101, 111
    EXPECT_DOUBLE_EQ(Read(ws.SeriesList[5])[0], 66);   // (780 + 12) / 12
    EXPECT_DOUBLE_EQ(Read(ws.SeriesList[5])[29], 95);  // (780 + 360) / 12
    // Running numbers as indexes.
    EXPECT_EQ(ws.SeriesList[1]->Next->Index, 1);
    EXPECT_EQ(ws.SeriesList[1]->Next->Next->Index, 2);
}

TEST_F(SeasonsTest, EachAggregation) {
    struct Case {
        uint8_t code;
        double winter1962, spring1961, year1961;
    } cases[] = {
        {1, 155.0 / 3.0, 41, 66},
        {2, 155, 123, 792},
        {3, 121, 51, 121},
        {4, 12, 31, 11},
    };
    for (const auto& c : cases) {
        LoadMonths(1961, 3, ws);
        AveragesSums = c.code;
        ASSERT_TRUE(ReplaceWorkspaceByAggregates(ws));
        EXPECT_NEAR(Read(ws.SeriesList[1])[1], c.winter1962, 1e-12) << int(c.code);
        EXPECT_DOUBLE_EQ(Read(ws.SeriesList[2])[0], c.spring1961) << int(c.code);
        EXPECT_DOUBLE_EQ(Read(ws.SeriesList[5])[0], c.year1961) << int(c.code);
        FreeWorkspace(ws);
    }
    // Spring values 1, 5, 2 with maxima: 5.
    LoadMonths(1961, 1, ws);
    ws.SeriesList[3]->Next->X = 1;
    ws.SeriesList[4]->Next->X = 5;
    ws.SeriesList[5]->Next->X = 2;
    AveragesSums = 3;
    ASSERT_TRUE(ReplaceWorkspaceByAggregates(ws));
    EXPECT_EQ(Read(ws.SeriesList[2]), std::vector<double>{5});
    EXPECT_EQ(Read(ws.SeriesList[1]), std::vector<double>{-999}); // no December before
}

TEST_F(SeasonsTest, MissingMonthMakesSeasonAndYearMissing) {
    LoadMonths(1961, 2, ws);
    ws.SeriesList[3]->Next->X = -999; // March 1961
    ASSERT_TRUE(ReplaceWorkspaceByAggregates(ws));
    EXPECT_EQ(Read(ws.SeriesList[2]), (std::vector<double>{-999, 42}));
    EXPECT_EQ(Read(ws.SeriesList[3])[0], 71);
    EXPECT_EQ(Read(ws.SeriesList[5])[0], -999);
    EXPECT_EQ(Read(ws.SeriesList[5])[1], 67);
}

TEST_F(SeasonsTest, OwnSeasons) {
    LoadMonths(1961, 30, ws);
    OwnSeasons = true;
    Seasons_Definition = "4-9; 10-12,1-3; 1-12";
    ASSERT_TRUE(ReplaceWorkspaceByAggregates(ws));
    ASSERT_EQ(ws.SeriesCount, 3);
    EXPECT_EQ(ws.SeriesList[4], nullptr);
    auto first = Read(ws.SeriesList[1]);
    ASSERT_EQ(first.size(), 30u);
    EXPECT_DOUBLE_EQ(first[0], 66); // 41 .. 91
    auto second = Read(ws.SeriesList[2]);
    ASSERT_EQ(second.size(), 30u);
    EXPECT_EQ(second[0], -999);
    // X, XI, XII of 1961 (101, 111, 121) with I, II, III of 1962 (12, 22, 32).
    EXPECT_DOUBLE_EQ(second[1], 399.0 / 6.0);
    EXPECT_EQ(Read(ws.SeriesList[3]).size(), 30u);
    EXPECT_DOUBLE_EQ(Read(ws.SeriesList[3])[0], 66);

    // A blank field is one missing value under a (0, 0.1) header; a last
    // blank field is not a season; a range may run over the year end.
    FreeWorkspace(ws);
    LoadMonths(1961, 3, ws);
    Seasons_Definition = "12-2;  ; 6, x, 7;";
    ASSERT_TRUE(ReplaceWorkspaceByAggregates(ws));
    ASSERT_EQ(ws.SeriesCount, 3);
    EXPECT_EQ(Read(ws.SeriesList[1]), (std::vector<double>{-999, 155.0 / 3.0, 158.0 / 3.0}));
    EXPECT_EQ(ws.SeriesList[2]->X, 0);
    EXPECT_EQ(Read(ws.SeriesList[2]), std::vector<double>{-999});
    EXPECT_EQ(Read(ws.SeriesList[3]), (std::vector<double>{66, 67, 68})); // 61 and 71
}

TEST_F(SeasonsTest, DifferentStartYearsAreRefused) {
    LoadMonths(1961, 3, ws);
    ZrusFrontu(ws.SeriesList[7]);
    ws.SeriesList[7] = Values(1962, {1, 2, 3});
    desk.expect(" All the series need to start at the same year ", platform::Answer::OK);
    EXPECT_FALSE(ReplaceWorkspaceByAggregates(ws));
    EXPECT_EQ(ws.SeriesCount, 12); // the workspace is left alone
}

TEST_F(SeasonsTest, SeparateResultListLeavesTheSourceAlone) {
    LoadMonths(1961, 2, ws);
    SeriesArray result{};
    result[1] = Values(1900, {1}); // freed: the result list's old content
    result[2] = ws.SeriesList[4];     // shared with the source: kept
    ASSERT_TRUE(Zprum(0, ws.SeriesList, result, ws));
    EXPECT_EQ(ws.SeriesCount, 5);
    EXPECT_EQ(Read(ws.SeriesList[4]), (std::vector<double>{41, 42}));
    EXPECT_EQ(Read(result[2]), (std::vector<double>{41, 42}));
    for (auto& s : result) ZrusFrontu(s);
}

TEST_F(SeasonsTest, ParsedRuns) {
    auto runs = ParseSeasonsDefinition("4-9; 10-12,1-3; 1-12");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].firstMonth, 4);
    EXPECT_EQ(runs[0].length, 6);
    EXPECT_FALSE(runs[0].crossesYearEnd);
    EXPECT_EQ(runs[1].firstMonth, 10);
    EXPECT_EQ(runs[1].length, 6);
    EXPECT_TRUE(runs[1].crossesYearEnd);
    EXPECT_EQ(runs[2].length, 12);
}

TEST_F(SeasonsTest, Names) {
    Seasons_desc = true;
    EXPECT_EQ(SeasonName(2), "III-V");
    EXPECT_EQ(SeasonName(1), "XII-I-II");
    EXPECT_EQ(SeasonName(6), "xxxxxx");
    Seasons_desc = false;
    EXPECT_EQ(SeasonName(2), "Spr");
    EXPECT_EQ(SeasonName(5), "Yea");
    EXPECT_EQ(SeasonName(0), "xxx");
    OwnSeasons = true;
    Seasons_Definition = "4-9; 10-12,1-3; 1-12";
    EXPECT_EQ(SeasonName(2), " 10-12,1-3");
    EXPECT_EQ(SeasonName(4), "");

    ws.UseSeasonalAggregates = false;
    EXPECT_EQ(AggregationName(1, ws), "");
    ws.UseSeasonalAggregates = true;
    EXPECT_EQ(AggregationName(1, ws), "AVG");
    EXPECT_EQ(AggregationName(2, ws), "SUM");
    EXPECT_EQ(AggregationName(3, ws), "MAX");
    EXPECT_EQ(AggregationName(4, ws), "MIN");
    EXPECT_EQ(AggregationName(5, ws), "");
}

TEST_F(SeasonsTest, JoinedMonthlySeries) {
    LoadMonths(1961, 30, ws);
    std::array<double, 13> means{};
    Series joined = nullptr;
    ASSERT_TRUE(JoinMonthSeries(ws.SeriesList, ws.SeriesCount, false, means, joined));
    SeriesOwner own(joined);
    EXPECT_EQ(Velikost(joined), 360);
    EXPECT_EQ(joined->X, 1961);
    SeriesNode* n = joined->Next;
    for (int i = 0; i < 360; ++i, n = n->Next) {
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->Y, 1961 + i / 12);
        EXPECT_EQ(n->X, 10.0 * (i % 12 + 1) + (1961 + i / 12 - 1960));
        EXPECT_EQ(n->Index, i + 1);
    }

    // Deviations from the month means, missing where a value is missing.
    for (int m = 1; m <= 12; ++m) means[m] = 10.0 * m;
    ws.SeriesList[2]->Next->X = -999;
    means[3] = -999;
    ASSERT_TRUE(JoinMonthSeries(ws.SeriesList, ws.SeriesCount, true, means, own.ref()));
    auto v = Read(own.get());
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], -999);
    EXPECT_EQ(v[2], -999);
    EXPECT_EQ(v[12], 2);

    // Fewer than twelve series, or months of different start: nothing.
    ASSERT_FALSE(JoinMonthSeries(ws.SeriesList, 11, false, means, own.ref()));
    EXPECT_EQ(own.get(), nullptr);
}

namespace {
int periodAsked = 0;
bool PeriodOf1961To1970(uint8_t mode, double& first, double& last) {
    ++periodAsked;
    EXPECT_EQ(mode, 10);
    EXPECT_EQ(first, 1961); // preset to the whole period
    EXPECT_EQ(last, 1990);
    first = 1961;
    last = 1970;
    return true;
}
bool CancelPeriod(uint8_t, double&, double&) { return false; }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t p; (p = text.find('\n', start)) != std::string::npos; start = p + 1)
        lines.push_back(text.substr(start, p - start));
    return lines;
}
} // namespace

TEST_F(SeasonsTest, MonthlyValuesFileHasTwelveRowsAYear) {
    LoadMonths(1961, 30, ws);
    ws.CurrentFileName = path("station.txt");
    desk.expectSaveFile(path("Monthly_Val_station.txt"));
    ASSERT_TRUE(UtvRaduMesHodn(false, true, ws));
    auto lines = Lines(testing_support::ReadFile(path("Monthly_Val_station.txt")));
    ASSERT_EQ(lines.size(), 360u);
    EXPECT_EQ(lines[0].rfind("1961  11.0", 0), 0u) << lines[0];
    EXPECT_EQ(lines[11].rfind("1961  121.0", 0), 0u) << lines[11];
    EXPECT_EQ(lines[12].rfind("1962  12.0", 0), 0u) << lines[12];
    EXPECT_EQ(lines[359].rfind("1990  150.0", 0), 0u) << lines[359];
    EXPECT_EQ(ws.SeriesCount, 12); // the workspace is not changed
}

TEST_F(SeasonsTest, MonthlyDeviationsFromThePeriodMeans) {
    LoadMonths(1961, 30, ws);
    ws.CurrentFileName = path("station.txt");
    SeasonsPeriodQuery = PeriodOf1961To1970;
    periodAsked = 0;
    desk.expectSaveFile(path("dev.txt"));
    ASSERT_TRUE(UtvRaduMesHodn(true, true, ws));
    EXPECT_EQ(periodAsked, 1);
    // Month means over 1961..1970: 10 m + 5.5; January 1961 is 11.
    auto lines = Lines(testing_support::ReadFile(path("dev.txt")));
    ASSERT_EQ(lines.size(), 360u);
    EXPECT_EQ(lines[0].rfind("1961  -4.5", 0), 0u) << lines[0];
    EXPECT_EQ(lines[359].rfind("1990  24.5", 0), 0u) << lines[359];

    // A cancelled question writes nothing.
    SeasonsPeriodQuery = CancelPeriod;
    EXPECT_FALSE(UtvRaduMesHodn(true, true, ws));
    SeasonsPeriodQuery = nullptr;
}

TEST_F(SeasonsTest, MonthlyValuesNeedTwelveSeries) {
    LoadMonths(1961, 3, ws);
    ws.SeriesCount = 11;
    desk.expect(" There should be 12 Series in the file! ", platform::Answer::OK);
    EXPECT_FALSE(UtvRaduMesHodn(false, true, ws));
    ws.SeriesCount = 12;
    ZrusFrontu(ws.SeriesList[5]);
    ws.SeriesList[5] = Values(1960, {1, 2, 3, 4});
    desk.advance(std::chrono::seconds(11)); // the same tag is not shown twice in 10 s
    desk.expect(" All the series has to have the same length ! ", platform::Answer::OK);
    EXPECT_FALSE(UtvRaduMesHodn(false, true, ws));
}

// The twelve series of a monthly file (twelve rows a year) or of a daily
// file (31 rows a year) are no months of annual rows: joined, they would put
// their values at made-up years. Refused, and nothing is written.
TEST_F(SeasonsTest, MonthlyValuesNeedAnnualMonthSeries) {
    struct Case {
        uint8_t mode, kind;
        const char* unit;
    };
    const Case cases[] = {{11, 11, "month"}, {31, 31, "day"}};
    int k = 0;
    for (const Case& c : cases) {
        FreeWorkspace(ws);
        LoadMonths(1961, 3, ws);
        ws.SeriesMode = c.mode;
        ws.FileKind = c.kind;
        ws.CurrentFileName = path("kind" + std::to_string(++k) + ".txt");
        for (bool anomalies : {false, true}) {
            desk.advance(std::chrono::seconds(11));
            desk.expect(std::string("already hold one value for each ") + c.unit, platform::Answer::OK);
            EXPECT_FALSE(UtvRaduMesHodn(anomalies, true, ws)) << int(c.mode);
        }
        EXPECT_FALSE(std::filesystem::exists(path("Monthly_Val_kind" + std::to_string(k) + ".txt")));
        EXPECT_TRUE(desk.queueEmpty());
    }
}

// What a typed definition may hold: months and ranges of months; the first
// member that is neither, as it stands, is what the settings refuse.
TEST(SeasonsDefinitionMembers, FirstUnreadableMember) {
    const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
        {"4-9; 10-12,1-3; 1-12", std::nullopt},
        {"4-9; 10-12,1-3; 1-12;", std::nullopt},  // a last blank season
        {" 12 , 1-2 ", std::nullopt},
        {"4-9; 10-13", "10-13"},
        {"4-9; 0", "0"},
        {"1-3,,4", ""},
        {"spring; 6-8", "spring"},
        {"1-3; 4 - x", "4 - x"},
        {"6,7,8.5", "8.5"},
    };
    for (const auto& [text, bad] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(UnreadableSeasonMember(text), bad);
    }
}
