// What the analysis window shows and asks: the result lines (row formats,
// marks, periods and notes), the rescaling of spectra, the parameters of the
// dialog with their corrections, and the run on a series with missing values
// through the scripted desktop.

#include "analysis/analysis_results.h"

#include "core/settings.h"
#include "core/workspace.h"
#include "series_builders.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace k = analysis_kind;
using Lines = std::vector<std::string>;

// Wraps the given points into a curve. Start receives the point count, and the points are then
// assigned directly rather than added one by one.
AnalysisCurve Curve(std::vector<AnalysisPoint> points) {
    AnalysisCurve c;
    c.Start(0, 0.1, int32_t(points.size()));
    c.Points = std::move(points);
    return c;
}

class AnalysisLinesTest : public testing_support::HomeTest {};

// Here Limits[1] holds -0.4 and Limits[2] holds 0.3. The value 1.0 exceeds 0.3 and -0.6 lies below
// -0.4, so both rows get "<", while 0.2 between them gets a blank. Cross-correlation prints the
// same rows and adds the shifted-series note and a closing empty line.
TEST_F(AnalysisLinesTest, CorrelationRowsMarkValuesBeyondEitherLimit) {
    AnalysisComputation c;
    c.LagM = 2;
    c.Result = Curve({{0, 1.0, 0}, {1, 0.2, 1}, {2, -0.6, 2}});
    c.Limits[1] = Curve({{0, -0.4, 0}, {1, -0.4, 1}, {2, -0.4, 2}});
    c.Limits[2] = Curve({{0, 0.3, 0}, {1, 0.3, 1}, {2, 0.3, 2}});
    AnalysisLineOptions o;
    o.UseFrequencies = false;
    EXPECT_EQ(AnalysisResultLines(k::Autocorrelation, c, o),
              (Lines{"Lag + Values", "    0 :       1.000 <", "    1 :       0.200  ", "    2 :      -0.600 <", "",
                     "Mark \"<\" is used where the value exceeds 95%"}));
    EXPECT_EQ(AnalysisResultLines(k::CrossCorrelation, c, o),
              (Lines{"Lag + Values", "    0 :       1.000 <", "    1 :       0.200  ", "    2 :      -0.600 <", "",
                     "Mark \"<\" is used where the value exceeds 95%", "(Shifted 2nd Series)", ""}));
}

TEST_F(AnalysisLinesTest, SpectrumRowsCarryPeriodsAndKeepTheLastLimitOverAMissingOne) {
    AnalysisComputation c;
    c.LagM = 2;
    c.Result = Curve({{0, 2.5, 0}, {0.25, 1.0, 1}, {0.5, 0.5, 2}});
    c.Level = Curve({{0, 1.0, 1}, {0.5, 1.0, 2}});
    // Only the upper line Limits[2] is set, and its middle point is the missing code. The row at
    // 0.25 is therefore compared with the previous limit 2.0, and 1.0 stays unmarked; 2.5 > 2.0
    // and 0.5 > 0.4 are marked. Periods are 1/f: 0.25 gives 4 and 0.5 gives 2, while frequency 0
    // prints 0.0000.
    c.Limits[2] = Curve({{0, 2.0, 0}, {0.25, -999, 1}, {0.5, 0.4, 2}});
    AnalysisLineOptions o;
    EXPECT_EQ(AnalysisResultLines(k::TukeySpectrum, c, o),
              (Lines{"Frequencies + Values + Periods", "   0.000 :       2.500 < ;       0.0000",
                     "   0.250 :       1.000   ;       4.0000", "   0.500 :       0.500 < ;       2.0000", "",
                     "Mark \"<\" is used where the value exceeds 95%", "(Spectral estimates were ",
                     "smoothed by Hanning filter)", ""}));

    // Harmonics: the period is 2M/k.
    ConvertAnalysisAxis(c, false, -999);
    // After ConvertAnalysisAxis with false, the X values are harmonics 2Mf. With M = 2, 0.25
    // becomes 1 and 0.5 becomes 2, and the periods stay 4 and 2. Index 6 is the first note line,
    // after the header, three rows, the blank and the mark line.
    o.UseFrequencies = false;
    const Lines harmonics = AnalysisResultLines(k::BlackmanTukeySpectrum, c, o);
    EXPECT_EQ(harmonics[0], "Harmonic + Values + Periods");
    EXPECT_EQ(harmonics[2], "    1 :       1.000   ;       4.0000");
    EXPECT_EQ(harmonics[3], "    2 :       0.500 < ;       2.0000");
    EXPECT_EQ(harmonics[6], "(Spectral estimates (B&T) were ");
}

TEST_F(AnalysisLinesTest, KindsWithoutLimitsOrWithOwnPrefixes) {
    AnalysisComputation c;
    c.LagM = 2;
    c.FreqCount = 4;
    // For both spectra, each point holds the two spectra's values in X and Y, and the printed
    // frequency comes from the row position. The expected rows step by 0.25 = 1/(2M) with M = 2
    // for the Blackman–Tukey pair, and by 0.125 = 1/(2F) with F = 4 for the MESA pair.
    c.Result = Curve({{60.0, 55.0, 0}, {30.0, 25.0, 1}, {10.0, 20.0, 2}});
    AnalysisLineOptions o;
    // Both spectra: the frequency in front, no period, no mark.
    EXPECT_EQ(AnalysisResultLines(k::BothSpectraBT, c, o),
              (Lines{"Frequencies + Values", "  0.000 :    60.000 :      55.000  ", "  0.250 :    30.000 :      25.000  ",
                     "  0.500 :    10.000 :      20.000  ", "", "(Spectral estimates (B&T) were ",
                     "smoothed by Hamming filter)", ""}));
    EXPECT_EQ(AnalysisResultLines(k::BothSpectraMesa, c, o)[2], "  0.125 :    30.000 :      25.000  ");

    // Phase angle: its lines at +-pi/2 mark nothing.
    AnalysisComputation phase;
    phase.LagM = 2;
    phase.Result = Curve({{0, 0.5, 0}, {0.25, -1.0, 1}});
    phase.Limits[1] = Curve({{0, 1.5708, 1}, {0.5, 1.5708, 2}});
    phase.Limits[2] = Curve({{0, -1.5708, 1}, {0.5, -1.5708, 2}});
    // Every line is checked for the mark, the notes included.
    for (const std::string& line : AnalysisResultLines(k::PhaseAngle, phase, o)) {
        EXPECT_EQ(line.find('<'), std::string::npos) << line;
    }

    // A clipped coherency says so under the table.
    AnalysisComputation coh;
    coh.LagM = 2;
    coh.Result = Curve({{0, 1.0, 0}});
    coh.CoherencyClipped = true;
    const Lines lines = AnalysisResultLines(k::Coherency, coh, o);
    // The clipping note begins three lines from the end, so two more lines follow it.
    EXPECT_EQ(lines[lines.size() - 3], "(Coherency values outside 0..1 were set to ");
}

TEST_F(AnalysisLinesTest, MonthlyModesPrintEveryNumberWithAutomaticDecimals) {
    AnalysisComputation c;
    c.LagM = 2;
    c.Result = Curve({{0, 3.0, 0}, {0.25, 0.5, 1}});
    AnalysisLineOptions o;
    // With SeriesMode 11 the numbers take automatic decimals: 3.0 prints as 3, 0.5 as 0.50, the
    // period 1/0.25 as 4, and the period at frequency 0 as 0.
    o.SeriesMode = 11;
    const Lines lines = AnalysisResultLines(k::CoSpectrum, c, o);
    EXPECT_EQ(lines[1], "       0 :           3   ;            0");
    EXPECT_EQ(lines[2], "    0.25 :        0.50   ;            4");
}

TEST(AnalysisNormalise, SpectrumAndItsCurvesShareOneScale) {
    AnalysisComputation c;
    c.Result = Curve({{0, 2, 0}, {0.25, 6, 1}, {0.5, 4, 2}});
    c.Level = Curve({{0, 4, 1}, {0.5, 4, 2}});
    c.Limits[0] = Curve({{0, 2, 0}, {0.25, -999, 1}, {0.5, 8, 2}});
    AnalysisComputation unit = c;
    // With true, every curve is rescaled by Result's range as (y - min)/(max - min), here (y -
    // 2)/4. So 6 becomes 1, Level's 4 becomes 0.5 and the limit 8 becomes 1.5, while -999 stays as
    // the missing code.
    ASSERT_TRUE(NormaliseAnalysis(unit, true, -999));
    EXPECT_EQ(unit.Result.Points[0].Y, 0.0);
    EXPECT_EQ(unit.Result.Points[1].Y, 1.0);
    EXPECT_EQ(unit.Level.Points[0].Y, 0.5);
    EXPECT_EQ(unit.Limits[0].Points[1].Y, -999.0);
    EXPECT_EQ(unit.Limits[0].Points[2].Y, 1.5);
    AnalysisComputation percent = c;
    // With false, each value becomes a percentage of Result's total 2 + 6 + 4 = 12: 6 gives 50,
    // and Level's 4 gives 100/3.
    ASSERT_TRUE(NormaliseAnalysis(percent, false, -999));
    EXPECT_DOUBLE_EQ(percent.Result.Points[1].Y, 50.0);
    EXPECT_DOUBLE_EQ(percent.Level.Points[1].Y, 100.0 / 3);
    AnalysisComputation noLevel = c;
    noLevel.Level.Clear();
    // Without a Level curve the call returns false, and Result keeps its raw values.
    EXPECT_FALSE(NormaliseAnalysis(noLevel, true, -999));
    EXPECT_EQ(noLevel.Result.Points[1].Y, 6.0);
}

TEST(AnalysisParametersTest, DefaultsOfTheDialogAndOfTheWindow) {
    struct Case {
        uint8_t kind;
        int32_t N;
        uint8_t mode;
        int32_t M, F, L;
    } cases[] = {
        {k::Autocorrelation, 100, 1, 20, 80, 30},
        {k::MesaSpectrum, 6000, 1, 950, 3800, 30},
        {k::Autocorrelation, 40, 1, 8, 50, 30},
        {k::DynamicMesa3D, 1200, 11, 9, 50, 30},
        {k::DynamicMesa3D, 1200, 12, 108, 50, 360},
        {k::DynamicCoherency3D, 3100, 32, 186, 1000, 930},  // F held to what the maps draw
    };
    // In the first row M is 20% of N = 100; for N = 40 it is 8, again 20%, with F at 50. For the
    // same N = 1200, DynamicMesa3D gets M 9 and L 30 in mode 11 but M 108 and L 360 in mode 12.
    for (const Case& c : cases) {
        const AnalysisParameters p = AnalysisDialogDefaults(c.kind, c.N, c.mode);
        EXPECT_EQ(p.LagM, c.M) << int(c.kind) << " " << c.N;
        EXPECT_EQ(p.FreqCount, c.F) << int(c.kind) << " " << c.N;
        EXPECT_EQ(p.StepLength, c.L) << int(c.kind) << " " << c.N;
    }
    EXPECT_EQ(AnalysisShareText(100, 1), "(10% N = 10 ;  20% N = 20 ;  30% N = 30)");
    // For the same N = 5000 the default StartStep differs between the 2D and 3D moving MESA kinds:
    // 6 against 250.
    EXPECT_EQ(AnalysisDialogDefaults(k::DynamicMesaSignificant2D, 5000, 1).StartStep, 6);
    EXPECT_EQ(AnalysisDialogDefaults(k::DynamicMesa3D, 5000, 1).StartStep, 250);
    // The window's own defaults give F 50 for N = 100 and 80 for N = 200, whereas the dialog
    // defaults above give F 80 for N = 100.
    EXPECT_EQ(AnalysisWindowDefaults(k::Autocorrelation, 100).FreqCount, 50);
    EXPECT_EQ(AnalysisWindowDefaults(k::Autocorrelation, 200).FreqCount, 80);
}

TEST(AnalysisParametersTest, ReadingTheDialogCorrectsAndSaysSo) {
    using Notes = std::vector<std::string>;
    const std::string half = " Lag M should not exceed N/2 ! ";
    const std::string fewer = " Number of frequencies should not be less than lag M ";
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t N;
        std::string lag, freq, steps, start;
        bool ok;
        int32_t M, F;
        Notes notes;
    } cases[] = {
        {"M above N/2", k::Autocorrelation, 100, "60", "", "", "", true, 50, 50, {half}},
        {"M above N", k::Autocorrelation, 100, "200", "", "", "", true, 20, 50,
         {" Lag M should not exceed N ! (M = 20% N = 20 is used) "}},
        {"F below M", k::Autocorrelation, 200, "90", "", "", "", true, 90, 90, {fewer}},
        {"F read for MESA", k::MesaSpectrum, 200, "20", "300", "", "", true, 20, 300, {}},
        {"F capped", k::MesaSpectrum, 20000, "950", "50000", "", "", true, 950, 20000,
         {" Number of frequencies should not exceed 20000 ! "}},
        {"F capped for a moving window", k::DynamicMesa3D, 2000, "9", "4000", "30", "5", true, 9, 1000,
         {" Number of frequencies should not exceed 1000 ! "}},
        {"L below M", k::DynamicMesa3D, 2000, "40", "50", "30", "5", true, 6, 50, {}},
        {"periodogram", k::Periodogram, 101, "20", "", "", "", true, 101, 50, {}},
        {"not an integer", k::Autocorrelation, 100, "2.5", "", "", "", false, 0, 0, {}},
        {"F not a number", k::MesaSpectrum, 100, "20", "x", "", "", false, 0, 0, {}},
        {"blanks around", k::Autocorrelation, 100, " 30 ", "", "", "", true, 30, 50, {}},
    };
    // The cases trace each correction. M 60 of N 100 is cut to N/2 = 50. M 200, above N, falls
    // back to 20% of N = 20. F below M is raised to M = 90. F is capped at 20000 for MESA and at
    // 1000 for a moving window. A window length of 30 lowers M 40 to 6 without a note. The
    // periodogram takes M = N = 101. Blanks around a number are accepted, while "2.5" or "x" make
    // the call return false.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from the window defaults means that an empty F field keeps the default F, or
        // raises it to M.
        AnalysisParameters p = AnalysisWindowDefaults(c.kind, c.N);
        Notes notes;
        ASSERT_EQ(ReadAnalysisParameters(c.kind, c.lag, c.freq, c.steps, c.start, p, notes), c.ok);
        // For refused readings only the return value is checked.
        if (!c.ok) continue;
        EXPECT_EQ(p.LagM, c.M);
        EXPECT_EQ(p.FreqCount, c.F);
        EXPECT_EQ(notes, c.notes);
    }
}

class ComputeAnalysisTest : public testing_support::HomeTest {
protected:
    // The data the analysis runs on and its missing-value lock: not the
    // program's.
    Workspace ws;
};

// 100 header values of which 70 are missing: M = 20 passes the dialog's
// check, but the 30 values analysed allow 15. Every kind says so once and
// computes without an undefined number.
TEST_F(ComputeAnalysisTest, ManyMissingValuesLowerTheLagAndLeaveNoUndefinedNumber) {
    // Positions 0 to 6 of every ten are missing, so 30 of the 100 values remain. x and y follow
    // different waves, so the pair kinds see two distinct series.
    std::vector<double> x, y;
    for (int i = 0; i < 100; ++i) {
        const bool gap = i % 10 < 7;
        x.push_back(gap ? -999.0 : 10 + std::sin(i * 0.7));
        y.push_back(gap ? -999.0 : 5 + std::cos(i * 0.3));
    }
    SeriesOwner pairs(series_builders::Make(1901, x, y));
    for (uint8_t kind : {k::Autocorrelation, k::PartialAutocorrelation, k::TukeySpectrum, k::BlackmanTukeySpectrum,
                         k::MesaSpectrum, k::Periodogram, k::CrossCorrelation, k::BothSpectraBT, k::BothSpectraMesa,
                         k::CoSpectrum, k::QuadratureSpectrum, k::CrossSpectrum, k::Coherency, k::Amplitude,
                         k::PhaseAngle}) {
        SCOPED_TRACE(int(kind));
        // By the expectations below, every kind except the periodogram lowers M from 20 to 15 =
        // 30/2 and shows the N/2 message once, which is answered here. The periodogram's M of 100
        // becomes N = 30 without a message.
        if (kind != k::Periodogram) desk.expect(" Lag M should not exceed N/2 ! ", platform::Answer::OK);
        AnalysisOptions o;
        o.LagM = kind == k::Periodogram ? 100 : 20;
        o.FreqCount = 80;
        AnalysisComputation c;
        ASSERT_EQ(ComputeAnalysis(ws, kind, pairs.get(), o, c), AnalysisOutcome::Done);
        EXPECT_EQ(c.N, 30);
        EXPECT_EQ(c.LagM, kind == k::Periodogram ? 30 : 15);
        // Every point of every curve, including curves left unset, must be finite.
        for (const AnalysisCurve* curve : {&c.Result, &c.Level, &c.Limits[0], &c.Limits[1], &c.Limits[2]})
            for (const AnalysisPoint& p : curve->Points) {
                EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
            }
        for (const std::string& line : AnalysisResultLines(kind, c, AnalysisLineOptions{})) {
            EXPECT_EQ(line.find("NAN"), std::string::npos) << line;
            EXPECT_EQ(line.find("INF"), std::string::npos) << line;
        }
        // The missing-value lock is back at 0 after each run.
        EXPECT_EQ(ws.MissingInTest, 0);
    }
    // The periodogram's grid is that of the 30 values analysed.
    AnalysisOptions o;
    o.LagM = 100;
    AnalysisComputation per;
    ASSERT_EQ(ComputeAnalysis(ws, k::Periodogram, pairs.get(), o, per), AnalysisOutcome::Done);
    // The grid has 15 points, 30/2, at j/30, so the third point lies at 3/30.
    EXPECT_EQ(per.Result.Points.size(), 15u);
    EXPECT_DOUBLE_EQ(per.Result.Points[2].X, 3.0 / 30);
}

TEST_F(ComputeAnalysisTest, RefusalsSayWhy) {
    SeriesOwner six(series_builders::Make(1901, {1, 2, 3, 2, 1, 2}));
    AnalysisOptions o;
    // Six values give the dialog default M = 1, which ComputeAnalysis refuses with a message.
    o.LagM = AnalysisDialogDefaults(k::Autocorrelation, 6, 1).LagM;  // 1
    AnalysisComputation c;
    desk.expect(" Incorrect  M - value ", platform::Answer::OK);
    EXPECT_EQ(ComputeAnalysis(ws, k::Autocorrelation, six.get(), o, c), AnalysisOutcome::IncorrectLag);

    SeriesOwner gappy(series_builders::Make(1901, {1, -999, 3, 2, 1, 2, 5, 4, 3, 3}));
    ws.MissingInTest = 4;  // another computation holds the lock
    o.LagM = 3;
    desk.expect(" Cannot work with more than one series with missing values ", platform::Answer::OK);
    // A series with a missing value cannot proceed while another holder has the lock, and the
    // refusal leaves that holder's count of 4 untouched.
    EXPECT_EQ(ComputeAnalysis(ws, k::Autocorrelation, gappy.get(), o, c), AnalysisOutcome::Locked);
    EXPECT_EQ(ws.MissingInTest, 4);
    ws.MissingInTest = 0;
}

// A series without values or without spread gives no result but its reason,
// and leaves the missing-value lock as it found it.
TEST_F(ComputeAnalysisTest, NoResultCarriesItsReason) {
    struct Case {
        const char* what;
        uint8_t kind;
        std::vector<double> x, y;
        AnalysisOutcome outcome;
        std::string reason;
    } cases[] = {
        {"only missing values", k::Autocorrelation, {-999, -999, -999, -999, -999, -999}, {}, AnalysisOutcome::Empty,
         NoAnalysisValuesReason},
        {"constant with a gap", k::Autocorrelation, {4.2, 4.2, -999, 4.2, 4.2, 4.2, 4.2, 4.2}, {},
         AnalysisOutcome::NoResult, " Standard deviation of the series is zero - the correlation cannot be computed "},
        {"constant column of a pair", k::CrossCorrelation, {1, 3, 2, 5, 4, 6, 2, 3}, {2, 2, 2, 2, 2, 2, 2, 2},
         AnalysisOutcome::NoResult, " Standard deviation of the 2nd series is zero - the correlation cannot be computed "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeriesOwner s(series_builders::Make(1901, c.x, c.y));
        AnalysisOptions o;
        o.LagM = 3;
        AnalysisComputation out;
        // Each case expects its reason text in out.Reason, no Result present, and the lock at 0
        // afterwards. In the gap case the missing value is skipped, and the remaining 4.2s have no
        // spread.
        EXPECT_EQ(ComputeAnalysis(ws, c.kind, s.get(), o, out), c.outcome);
        EXPECT_EQ(out.Reason, c.reason);
        EXPECT_FALSE(out.Result.Present);
        EXPECT_EQ(ws.MissingInTest, 0);
    }
}

// "Save All Series": one header naming the series, a row for every lag or
// frequency any series has, the missing code where a series has none and a
// whole column of it for a series without a result.
TEST(AnalysisTable, WholeTableOfSeriesOfDifferentLengths) {
    // Builds a curve with points at j/n for j = 1..n/2, each with value 0.5 j. So n = 5 gives 0.2
    // and 0.4 with 0.5 and 1.0, and n = 4 gives 0.25 and 0.5 with 0.5 and 1.0.
    auto periodogram = [](int n) {
        AnalysisCurve c;
        c.Start(1, 0.1, n);
        for (int j = 1; j <= n / 2; ++j) c.Add(double(j) / n, 0.5 * j, j);
        return c;
    };
    const AnalysisCurve five = periodogram(5), four = periodogram(4);
    const AnalysisCurve none;
    AnalysisTableOptions o;
    o.DecPlaces = 1;
    const std::string text =
        AnalysisTableText(k::Periodogram, {{"Jan", &five}, {"Feb", &none}, {"Apr", &four}}, o);
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    // Splits each line on whitespace, so the check ignores column widths.
    for (std::string line; std::getline(in, line);) {
        std::istringstream cells(line);
        rows.emplace_back();
        for (std::string cell; cells >> cell;) rows.back().push_back(cell);
    }
    // Frequencies 0.2, 0.25, 0.4, 0.5 (1/5, 1/4, 2/5, 2/4).
    const std::vector<std::vector<std::string>> want = {
        {"Frequency", "Jan", "Feb", "Apr"},
        {"0.200", "0.500", "-999", "-999"},
        {"0.250", "-999", "-999", "0.500"},
        {"0.400", "1.000", "-999", "-999"},
        {"0.500", "-999", "-999", "1.000"},
    };
    EXPECT_EQ(rows, want) << text;

    // Frequencies closer than the decimals of the results get more of them.
    const AnalysisCurve f155 = periodogram(155), f150 = periodogram(150);
    const std::string close = AnalysisTableText(k::Periodogram, {{"Mar", &f155}, {"Apr", &f150}}, o);
    std::istringstream lines(close);
    std::string line, previous;
    // The first getline skips the header line; each later row's frequency must then differ from
    // the one before it.
    std::getline(lines, line);
    int count = 0;
    while (std::getline(lines, line)) {
        std::istringstream cells(line);
        std::string frequency;
        cells >> frequency;
        EXPECT_NE(frequency, previous);
        previous = frequency;
        ++count;
    }
    EXPECT_EQ(count, 77 + 75 - 2);  // j/155 = k/150 at 31/155 and 62/155

    // Lags are whole numbers; no series with a result: no table.
    AnalysisCurve acf;
    acf.Start(0, 0.1, 2);
    for (int i = 0; i <= 2; ++i) acf.Add(i, 1.0 / (i + 1), i);
    const std::string lags = AnalysisTableText(k::Autocorrelation, {{"Series_1", &acf}}, o);
    // The header's "Lag" starts at offset 9, and lag 1 prints as a whole number before its value
    // 1/(1 + 1) = 0.500.
    EXPECT_EQ(lags.substr(0, lags.find('\n')).find("Lag"), 9u);
    EXPECT_NE(lags.find("\n           1        0.500\n"), std::string::npos) << lags;
    // A list whose only curve is empty yields an empty string, not a lone header.
    EXPECT_EQ(AnalysisTableText(k::Autocorrelation, {{"Series_1", &none}}, o), "");

    // Pairs of values (both spectra): numbered lines, two columns a series.
    AnalysisCurve both;
    both.Start(0, 0.1, 2);
    // X and Y of each point fill the series' _1 and _2 columns; B, which has no result, gets -999
    // in both.
    both.Add(60.0, 40.0, 0);
    both.Add(40.0, 60.0, 1);
    const std::string pairs = AnalysisTableText(k::BothSpectraBT, {{"A", &both}, {"B", &none}}, o);
    EXPECT_EQ(pairs, "  Line          A_1          A_2          B_1          B_2\n"
                     "     1       60.000       40.000         -999         -999\n"
                     "     2       40.000       60.000         -999         -999\n");
}

TEST_F(ComputeAnalysisTest, OnlyTheLockOfItsOwnWorkspaceStopsAComputation) {
    // The data on screen are held by another computation; a workspace of
    // its own still computes and leaves that lock alone.
    Workspace& program = ProgramWorkspace();
    // Only the program's workspace is locked and ws is free, so the gappy series is computed from
    // its 9 present values, and neither lock changes.
    program.MissingInTest = 4;
    SeriesOwner gappy(series_builders::Make(1901, {1, -999, 3, 2, 1, 2, 5, 4, 3, 3}));
    AnalysisOptions o;
    o.LagM = 3;
    AnalysisComputation c;
    EXPECT_EQ(ComputeAnalysis(ws, k::Autocorrelation, gappy.get(), o, c), AnalysisOutcome::Done);
    EXPECT_EQ(c.N, 9);
    EXPECT_EQ(ws.MissingInTest, 0);
    EXPECT_EQ(program.MissingInTest, 4);
    program.MissingInTest = 0;
}

TEST(AnalysisSeries, CurvesBecomeSeriesAndLevelLinesFillTheirColumn) {
    AnalysisCurve result = Curve({{0, 1, 0}, {0.25, 2, 1}, {0.5, 3, 2}});
    AnalysisCurve level;
    level.Start(1, 0, 2);
    level.Add(0, 7, 1);
    level.Add(0.5, 7, 2);
    // With HeaderIndex 2, the series made from the curve reports Index 3.
    result.HeaderIndex = 2;  // the lag of a correlation curve of three nodes
    SeriesOwner s(AnalysisCurveSeries(result));
    EXPECT_EQ(series_builders::Xs(s.get()), (std::vector<double>{0, 0.25, 0.5}));
    EXPECT_EQ(s.get()->Index, 3);
    // The two-point level line is laid on the result's three X values, so 0, 0.25 and 0.5 each get
    // 7.
    SeriesOwner grid(AnalysisCurveOnGrid(level, result));
    EXPECT_EQ(series_builders::Xs(grid.get()), (std::vector<double>{0, 0.25, 0.5}));
    EXPECT_EQ(series_builders::Ys(grid.get()), (std::vector<double>{7, 7, 7}));
    // An empty curve gives no series at all.
    EXPECT_EQ(AnalysisCurveSeries(AnalysisCurve{}), nullptr);
}

} // namespace

// The moving spectra's window length L and step S: a value that cannot be
// used is refused by its own field, never taken as 1 or named as M.
TEST(AnalysisParametersTest, WindowLengthAndStepAreRefusedByName) {
    struct Case {
        std::string lag, steps, start;
        std::string refusal;  // "" when taken
    };
    // Each refusal quotes the field's text and its allowed range. The smallest allowed window
    // length follows M: 9 for M 9, 10 for M 40 and 2 for M 1. L 10 with M 40 is taken, and M drops
    // to 2.
    const std::string length = " is not a valid value for Number of Values for 1 Step \r (a whole number from ";
    const std::string step = " is not a valid value for Start Step \r (a whole number from 1 to 2147483647). ";
    const Case cases[] = {
        {"9", "30", "5", ""},
        {"9", "30", "0", " \"0\"" + step},
        {"9", "30", "-5", " \"-5\"" + step},
        {"9", "0", "5", " \"0\"" + length + "9 to 2147483647). "},
        {"9", "-5", "5", " \"-5\"" + length + "9 to 2147483647). "},
        {"40", "9", "5", " \"9\"" + length + "10 to 2147483647). "},
        {"40", "10", "5", ""},  // M becomes 2
        {"1", "1", "5", " \"1\"" + length + "2 to 2147483647). "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lag + " / " + c.steps + " / " + c.start);
        AnalysisParameters p = AnalysisWindowDefaults(k::DynamicMesa3D, 2000);
        std::vector<std::string> notes;
        // Preset, so that a successful read must clear it to empty.
        std::string refusal = "stale";
        EXPECT_EQ(ReadAnalysisParameters(k::DynamicMesa3D, c.lag, "50", c.steps, c.start, p, notes, &refusal),
                  c.refusal.empty());
        EXPECT_EQ(refusal, c.refusal);
    }
}
