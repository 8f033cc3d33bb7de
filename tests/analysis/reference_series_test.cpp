// Reference series from three annual files with known values: the scan of
// their periods, the four methods against means worked out year by year,
// the r-squared weights (0.64 for r = 0.8, none for a negative r), the files
// that must be left out, alignment by year, and the open data that reading
// the files never touches.

#include "analysis/reference_series.h"

#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "series_builders.h"
#include "test_support.h"

#include <cmath>
#include <string>
#include <vector>

using testing_support::HomeTest;
using testing_support::WriteFile;
using Vec = std::vector<double>;

namespace {

// Missing-value code, used both in the written files and as ReferenceOptions::MissingValue.
constexpr double M = -999.0;

// One line per year: the year and then each column's value for that year, all columns being as
// long as the first. With 1961 and {{10, 11}, {1, 2}} it writes two lines, for 1961 and 1962.
std::string FileText(int firstYear, const std::vector<Vec>& columns) {
    std::string text;
    for (size_t t = 0; t < columns[0].size(); ++t) {
        text += std::to_string(firstYear + int(t));
        for (const Vec& c : columns) text += " " + ExactRealText(c[t]);
        text += "\n";
    }
    return text;
}

class ReferenceSeries : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        Missing_Values = M;
        Dec_Places = 1;
    }
    void TearDown() override {
        // Later tests in this process start from an empty workspace.
        ProgramWorkspace().FreeData();
        // Both the data and the program workspace itself are reset, because ReadReferenceFile is
        // given ProgramWorkspace().
        ResetWorkspace();
        HomeTest::TearDown();
    }
    // Writes the file into the test home and reads it back. The check is EXPECT rather than
    // ASSERT, so a failed read still returns the partly filled file and the test goes on.
    ReferenceFile read(const std::string& name, int firstYear, const std::vector<Vec>& columns) {
        WriteFile(path(name), FileText(firstYear, columns));
        ReferenceFile f;
        std::string problem;
        EXPECT_TRUE(ReadReferenceFile(path(name), ProgramWorkspace(), f, problem)) << problem;
        return f;
    }
    // Candidate a.txt 1961..1970, b.txt 1961..1970, c.txt 1963..1972; two
    // series each, c.txt three.
    std::vector<ReferenceFile> threeFiles() {
        // c.txt lacks its first series in 1965, the third year counted from 1963, and holds a
        // third series of constant ones.
        return {read("a.txt", 1961, {{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}),
                read("b.txt", 1961, {{20, 22, 21, 23, 22, 24, 23, 25, 24, 26}, {5, 5, 6, 6, 7, 7, 8, 8, 9, 9}}),
                read("c.txt", 1963,
                     {{30, 31, M, 33, 34, 35, 36, 37, 38, 39}, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}})};
    }
    // A year outside the file gives M. For c.txt, 1961 gives t = -2 and 1973 gives t = 10, which
    // is past its ten years.
    static double At(const ReferenceFile& f, size_t k, int year) {
        const int t = year - f.FirstYear;
        return t < 0 || t >= f.Years ? M : f.Series[k][size_t(t)];
    }
    static double Mean(const ReferenceFile& f, size_t k, int from, int to) {
        double s = 0;
        int n = 0;
        for (int y = from; y <= to; ++y)
            if (At(f, k, y) != M) {
                s += At(f, k, y);
                ++n;
            }
        // M rather than 0 / 0 when the years hold no value.
        return n ? s / n : M;
    }
};

ReferenceOptions Options(uint8_t method, int from, int to) {
    ReferenceOptions o;
    o.Method = method;
    o.PeriodStart = from;
    o.PeriodEnd = to;
    o.MissingValue = M;
    return o;
}

// A missing value must match exactly; any other value must lie within 1e-9 of the expected one.
void ExpectSeries(const Vec& want, const Vec& got, const std::string& what) {
    ASSERT_EQ(want.size(), got.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        if (want[i] == M) EXPECT_EQ(got[i], M) << what << " at " << i;
        else EXPECT_NEAR(got[i], want[i], 1e-9) << what << " at " << i;
    }
}

} // namespace

TEST_F(ReferenceSeries, ScanFindsBothPeriodsAndTheSmallestSeriesCount) {
    const auto files = threeFiles();
    ReferenceScan scan;
    std::string problem;
    ASSERT_TRUE(ScanReferenceFiles(files, 1, scan, problem)) << problem;
    EXPECT_EQ(scan.FileCount, 3);
    // a.txt and b.txt hold two series each and c.txt three, so only two reference series can be
    // built.
    EXPECT_EQ(scan.MinSeriesCount, 2);
    // The common period runs from the latest start to the earliest end, 1963..1970, and the whole
    // period from the earliest start to the latest end, 1961..1972.
    EXPECT_EQ(scan.CommonStart, 1963);
    EXPECT_EQ(scan.CommonEnd, 1970);
    EXPECT_EQ(scan.WholeStart, 1961);
    EXPECT_EQ(scan.WholeEnd, 1972);
    EXPECT_EQ(scan.CandidateLine, "1.: a.txt  1961 - 1970  ; 10 years; 2 series");
    EXPECT_EQ(scan.ReportLines,
              (std::vector<std::string>{"", " ", "Creating reference series from series of these open files:",
                                        " 2.: b.txt  1961 - 1970  ; 10 years; 2 series",
                                        " 3.: c.txt  1963 - 1972  ; 10 years; 3 series"}));
    // Presence of the first series: c.txt misses 1965 and starts in 1963.
    EXPECT_EQ(scan.Presence[2], (std::vector<uint8_t>{0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1}));
    // 1 only where all three files have the first series: 1961 and 1962 are before c.txt starts,
    // 1965 is c.txt's gap, and 1971 and 1972 are after a.txt and b.txt end.
    EXPECT_EQ(scan.AllPresent, (std::vector<uint8_t>{0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0}));

    // Files without a common year.
    std::vector<ReferenceFile> apart = {read("d.txt", 1961, {{1, 2}}), read("e.txt", 1981, {{1, 2}})};
    // 1961..1962 and 1981..1982 do not overlap, so the scan succeeds and marks the common period
    // with 0 and 0.
    ASSERT_TRUE(ScanReferenceFiles(apart, 1, scan, problem));
    EXPECT_EQ(scan.CommonStart, 0);
    EXPECT_EQ(scan.CommonEnd, 0);
}

TEST_F(ReferenceSeries, MeansOfValuesAndOfDeviationsYearByYear) {
    const auto files = threeFiles();
    ReferenceScan scan;
    std::string problem;
    ASSERT_TRUE(ScanReferenceFiles(files, 1, scan, problem));
    struct Case {
        uint8_t method;
        bool whole, allCases;
    };
    // Method 1 averages values and method 2 averages deviations from each file's own mean over
    // 1963..1970. The whole period adds 1961, 1962, 1971 and 1972, where c.txt or a.txt and b.txt
    // are absent.
    for (const Case& c : {Case{1, false, false}, Case{2, false, false}, Case{1, true, false}, Case{1, true, true},
                          Case{2, true, true}}) {
        SCOPED_TRACE("method " + std::to_string(c.method) + (c.whole ? " whole" : "") + (c.allCases ? " all" : ""));
        ReferenceOptions o = Options(c.method, 1963, 1970);
        o.WholePeriod = c.whole;
        o.AllCases = c.allCases;
        ReferenceComputation out;
        ASSERT_TRUE(ComputeReferenceSeries(files, scan, o, out, problem)) << problem;
        const int from = c.whole ? 1961 : 1963, to = c.whole ? 1972 : 1970;
        EXPECT_EQ(out.FirstYear, from);
        ASSERT_EQ(out.References.size(), 2u);
        for (size_t k = 0; k < 2; ++k) {
            Vec want, counts;
            for (int y = from; y <= to; ++y) {
                double s = 0;
                int n = 0;
                bool complete = true;
                for (const auto& f : files) {
                    const double v = At(f, k, y);
                    if (v == M) {
                        complete = false;
                        continue;
                    }
                    // The deviations always use the means of 1963..1970, even when the output
                    // spans the whole period.
                    s += c.method == 2 ? v - Mean(f, k, 1963, 1970) : v;
                    ++n;
                }
                // A year with any file missing is M, unless every case counts; the count still
                // records how many files had a value.
                want.push_back((complete || c.allCases) && n > 0 ? s / n : M);
                counts.push_back(n);
            }
            ExpectSeries(want, out.References[k], "reference " + std::to_string(k + 1));
            ExpectSeries(counts, out.Counts[k], "counts " + std::to_string(k + 1));
        }
    }
    // 1965, where c.txt has no value: missing, unless every possible case counts.
    ReferenceComputation out;
    ASSERT_TRUE(ComputeReferenceSeries(files, scan, Options(1, 1963, 1970), out, problem));
    // Index 2 is 1965: only a.txt and b.txt have values, so the mean is missing and the count is
    // 2.
    EXPECT_EQ(out.References[0][2], M);
    EXPECT_EQ(out.Counts[0][2], 2);
}

TEST_F(ReferenceSeries, CorrelationWeightsAndNegativeCorrelations) {
    // Deviations c of the candidate, u orthogonal to c with the same size:
    // 0.8 c + 0.6 u correlates with r = 0.8, -c with r = -1.
    const Vec c = {1, -1, 1, -1}, u = {1, 1, -1, -1};
    Vec cand, b, neg;
    for (size_t i = 0; i < 4; ++i) {
        cand.push_back(10 + c[i]);
        b.push_back(20 + 0.8 * c[i] + 0.6 * u[i]);
        neg.push_back(30 - c[i]);
    }
    const std::vector<ReferenceFile> files = {read("a.txt", 1961, {cand}), read("b.txt", 1961, {b}),
                                              read("n.txt", 1961, {neg})};
    ReferenceScan scan;
    std::string problem;
    ASSERT_TRUE(ScanReferenceFiles(files, 1, scan, problem));
    ReferenceComputation out;
    ASSERT_TRUE(ComputeReferenceSeries(files, scan, Options(3, 1961, 1964), out, problem)) << problem;
    EXPECT_NEAR(out.Weights[0][1], 0.64, 1e-12);
    // n.txt correlates at -1, so its weight is 0 and it adds nothing.
    EXPECT_EQ(out.Weights[0][2], 0.0);
    const auto& L = out.Lines;
    auto has = [&](const std::string& s) { return std::find(L.begin(), L.end(), s) != L.end(); };
    EXPECT_TRUE(has("   1 x 1 file : /"));
    EXPECT_TRUE(has("   2 x 1 file : 0.6400  (0.8000)"));
    EXPECT_TRUE(has("   3 x 1 file : 0.0000  (-1.0000)  - negative correlation, not used"));
    EXPECT_TRUE(has("1th Series:  Means of the files (1-3),   (1961-1964):"));
    // Only b.txt counts: its deviations moved onto the candidate's mean.
    Vec want;
    // With c and u summing to 0, b's mean is 20 and the candidate's is 10, so each deviation of b
    // moves onto 10.
    for (size_t i = 0; i < 4; ++i) want.push_back(b[i] - 20 + 10);
    ExpectSeries(want, out.References[0], "method 3");
    // Only b.txt has a weight, so each year counts one file.
    ExpectSeries({1, 1, 1, 1}, out.Counts[0], "counts");
    // Ratios: value x candidate mean / file mean.
    ASSERT_TRUE(ComputeReferenceSeries(files, scan, Options(4, 1961, 1964), out, problem)) << problem;
    want.clear();
    // Method 4 scales by the ratio of the candidate mean to the file mean, 10 / 20.
    for (size_t i = 0; i < 4; ++i) want.push_back(b[i] * 10 / 20);
    ExpectSeries(want, out.References[0], "method 4");
}

TEST_F(ReferenceSeries, FilesWithoutAUsableMeanAreLeftOut) {
    std::vector<ReferenceFile> files = {
        read("a.txt", 1961, {{10, 11, 12, 13, 14, 15}}),
        read("b.txt", 1961, {{20, 21, 22, 24, 23, 25}}),
        // No value in 1961..1963, the period of the means.
        read("c.txt", 1961, {{M, M, M, 30, 31, 32}}),
        // A mean of 0 cannot scale ratios.
        read("z.txt", 1961, {{-1, 1, 0, 1, 2, 3}}),
    };
    ReferenceScan scan;
    std::string problem;
    ASSERT_TRUE(ScanReferenceFiles(files, 1, scan, problem));
    for (uint8_t method : {2, 3, 4}) {
        SCOPED_TRACE("method " + std::to_string(method));
        ReferenceComputation out;
        ASSERT_TRUE(ComputeReferenceSeries(files, scan, Options(method, 1961, 1963), out, problem)) << problem;
        const auto& L = out.Lines;
        EXPECT_NE(std::find(L.begin(), L.end(), "   3. file left out (series 1): no value in the period 1961-1963"),
                  L.end());
        EXPECT_EQ(out.Weights[0][2], 0.0);
        for (double v : out.References[0]) {
            // A left-out file whose -999 entered a sum would push the reference far beyond these
            // values, which stay within 100.
            EXPECT_LT(std::fabs(v), 100.0);  // no missing-value code added in
        }
        if (method == 4) {
            EXPECT_NE(std::find(L.begin(), L.end(), "   4. file left out (series 1): its mean is 0"), L.end());
        }
        if (method == 2) {
            // Years 1961..1963: a, b and z without c.
            const double mb = 21, ma = 11, mz = 0;
            EXPECT_NEAR(out.References[0][0], ((10 - ma) + (20 - mb) + (-1 - mz)) / 3, 1e-9);
            ASSERT_EQ(out.Counts[0].size(), 3u);  // the period of the means
            EXPECT_EQ(out.Counts[0][2], 3);
        }
    }
    // Without a value of the candidate in the period the weighted methods stop.
    ReferenceScan scan2;
    // The candidate is replaced by one with no value in 1961..1963 and the files are scanned
    // again, so that the weighted methods have no candidate mean to correlate with.
    files[0] = read("a2.txt", 1961, {{M, M, M, 13, 14, 15}});
    ASSERT_TRUE(ScanReferenceFiles(files, 1, scan2, problem));
    for (uint8_t method : {3, 4}) {
        ReferenceComputation out;
        EXPECT_FALSE(ComputeReferenceSeries(files, scan2, Options(method, 1961, 1963), out, problem));
        EXPECT_NE(problem.find("comparative file has no value"), std::string::npos) << problem;
    }
}

TEST_F(ReferenceSeries, PeriodsBeforeAFileStartsAreAlignedByYear) {
    // b.txt starts one and c.txt two years after the period starts.
    const std::vector<ReferenceFile> files = {read("a.txt", 1961, {{1, 2, 3, 4, 5, 6}}),
                                              read("b.txt", 1962, {{10, 20, 30, 40, 50}}),
                                              read("c.txt", 1963, {{100, 200, 300, 400}})};
    ReferenceScan scan;
    std::string problem;
    ASSERT_TRUE(ScanReferenceFiles(files, 1, scan, problem));
    ReferenceOptions o = Options(1, 1961, 1966);
    o.WholePeriod = true;
    o.AllCases = true;
    ReferenceComputation out;
    ASSERT_TRUE(ComputeReferenceSeries(files, scan, o, out, problem));
    // In 1961 only a.txt has a value, so the result is 1. 1962 gives (2 + 10) / 2 = 6, and 1963
    // gives (3 + 20 + 100) / 3 = 41, each file taken at its own year and not by position.
    ExpectSeries({1, 6, 41, 78, 115, 152}, out.References[0], "whole, all cases");
    ExpectSeries({1, 2, 3, 3, 3, 3}, out.Counts[0], "counts");
    // The common period with a period of means from 1961: every year keeps
    // its own values.
    ASSERT_TRUE(ComputeReferenceSeries(files, scan, Options(1, 1962, 1966), out, problem));
    // Without AllCases, 1962 lacks c.txt and is missing; the later years keep their three-file
    // means.
    ExpectSeries({M, 41, 78, 115, 152}, out.References[0], "from 1962");
}

TEST_F(ReferenceSeries, ReadingAFileLeavesTheOpenDataAlone) {
    Workspace& shownData = ProgramWorkspace();
    shownData.CurrentSeries = series_builders::Make(1900, {1, 2, 3});
    const Series shown = shownData.CurrentSeries;
    // Settings that a file read could overwrite: each is checked afterwards to hold these values.
    shownData.SeriesCount = 0;
    shownData.FileKind = 11;
    shownData.SeriesMode = 11;
    shownData.OpenAllSeries = false;
    shownData.DataModified = true;
    WriteFile(path("many.txt"), "1961 1 2 3\n1962 4 5 6\n");
    ReferenceFile f;
    std::string problem;
    ASSERT_TRUE(ReadReferenceFile(path("many.txt"), shownData, f, problem)) << problem;
    EXPECT_EQ(f.FirstYear, 1961);
    EXPECT_EQ(f.Years, 2);
    // A file of several columns reads as one vector per column, year by year.
    EXPECT_EQ(f.Series, (std::vector<Vec>{{1, 4}, {2, 5}, {3, 6}}));
    EXPECT_EQ(shownData.CurrentSeries, shown);
    EXPECT_EQ(series_builders::Xs(shownData.CurrentSeries), (Vec{1, 2, 3}));
    EXPECT_EQ(shownData.SeriesCount, 0);
    EXPECT_EQ(shownData.FileKind, 11);
    EXPECT_EQ(shownData.SeriesMode, 11);
    EXPECT_FALSE(shownData.OpenAllSeries);
    EXPECT_FALSE(shownData.ForceAllSeries);
    EXPECT_TRUE(shownData.DataModified);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(shownData.SeriesList[size_t(k)], nullptr);
    // A file of one series in the header layout reads as one series; a
    // daily file is refused.
    WriteFile(path("header.txt"), "1:1961\n5\n6\n7\n");
    ASSERT_TRUE(ReadReferenceFile(path("header.txt"), shownData, f, problem)) << problem;
    EXPECT_EQ(f.FirstYear, 1961);
    EXPECT_EQ(f.Series, (std::vector<Vec>{{5, 6, 7}}));
    std::string daily;
    for (int d = 1; d <= 31; ++d) {
        daily += "1961 " + std::to_string(d);
        for (int m = 1; m <= 12; ++m) daily += " " + std::to_string(m);
        daily += "\n";
    }
    WriteFile(path("daily.txt"), daily);
    EXPECT_FALSE(ReadReferenceFile(path("daily.txt"), shownData, f, problem));
    // Thirty-one lines per year with a day number mark the file as daily, which is refused, and
    // the workspace's FileKind is still left as it was.
    EXPECT_NE(problem.find("Single Series Required"), std::string::npos) << problem;
    EXPECT_EQ(shownData.FileKind, 11);
}

// A reference that cannot be calculated is refused with its reason rather
// than given as a column of missing codes: a candidate without spread gives
// the weighted methods no correlations, neighbours that all correlate
// negatively give no weights, and a period without values gives no means.
TEST_F(ReferenceSeries, ReferencesThatCannotBeCalculatedAreRefused) {
    const Vec rising = {10, 11, 13, 12, 14, 15}, flat = {7, 7, 7, 7, 7, 7};
    Vec falling;
    // 40 - v mirrors rising, so it correlates with it at exactly -1.
    for (double v : rising) falling.push_back(40 - v);
    struct Case {
        const char* what;
        uint8_t method;
        Vec candidate, neighbour;
        int from, to;
        // The message must match in full; an empty text means the reference is calculated.
        std::string problem;  // empty: calculated
    } cases[] = {
        {"constant candidate, method 3", 3, flat, rising, 1961, 1966,
         " Standard deviation of the comparative file (series 1) is zero from 1961 on - no weights, the weighted "
         "reference cannot be calculated "},
        {"constant candidate, method 4", 4, flat, rising, 1961, 1963,
         " Standard deviation of the comparative file (series 1) is zero from 1961 on - no weights, the weighted "
         "reference cannot be calculated "},
        {"only a negative correlation", 3, rising, falling, 1961, 1966,
         " No file correlates positively with the comparative file (series 1) - no weights, the weighted reference "
         "cannot be calculated "},
        {"a period before the files", 2, rising, falling, 1950, 1955,
         " No year of 1950-1955 has values of the files for series 1 - the reference series cannot be calculated "},
        {"a constant candidate for the unweighted mean", 2, flat, rising, 1961, 1966, ""},
        {"ordinary data", 3, rising, Vec{20, 22, 23, 23, 25, 24}, 1961, 1966, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ReferenceFile> files = {read("a.txt", 1961, {c.candidate}), read("b.txt", 1961, {c.neighbour})};
        ReferenceScan scan;
        std::string problem;
        ASSERT_TRUE(ScanReferenceFiles(files, 1, scan, problem)) << problem;
        ReferenceComputation out;
        const bool done = ComputeReferenceSeries(files, scan, Options(c.method, c.from, c.to), out, problem);
        // problem is fresh in each case, so success must also leave it empty.
        EXPECT_EQ(done, c.problem.empty());
        EXPECT_EQ(problem, c.problem);
        if (done) {
            ASSERT_EQ(out.References.size(), 1u);
            // A calculated reference holds no missing code in any year of these complete files.
            for (double v : out.References[0]) EXPECT_NE(v, M);
        }
    }
}
