// Monthly and daily data print automatic decimals, annual data fixed ones.
// A homogeneity computation prints the numbers of its report in the form of
// the data it computes on, whatever data are on screen: the same lines as
// when those data are on screen.

#include "core/settings.h"
#include "core/workspace.h"
#include "homogeneity/change_point_tests.h"
#include "homogeneity/regression_models.h"
#include "homogeneity/several_parts.h"
#include "homogeneity/vincent.h"
#include "core/stat_test_util.h"
#include "test_support.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::HomeTest;
using Lines = std::vector<std::string>;

// Values whose statistics have more digits than the fixed decimals show.
std::vector<double> Wavy(int n, double shift, double a, double b) {
    std::vector<double> v;
    // Each value adds a sine, a repeating step of thirds from i % 7, and a jump of 1.3 past the
    // middle. For example, with n = 24 and i = 13, it adds 6/3 = 2 and the jump, because 13 > 12.
    for (int i = 0; i < n; ++i) v.push_back(shift + a * std::sin(i * b) + (i % 7) / 3.0 + (i > n / 2 ? 1.3 : 0.0));
    return v;
}

// Builds a workspace of three series, a y made mostly from x1 plus a little x2, and returns the
// report lines of its regression. SeriesMode and FileKind both take the mode, so the file and the
// series it holds agree on their form.
Lines RegressionOfFile(uint8_t mode, bool stepwise) {
    Workspace w;
    w.SeriesMode = mode;
    w.FileKind = mode;
    w.CurrentFileName = "stations.txt";
    const std::vector<double> x1 = Wavy(24, 5.0, 1.0, 1.1), x2 = Wavy(24, 20.0, 3.0, 0.5);
    std::vector<double> y;
    for (size_t i = 0; i < x1.size(); ++i) y.push_back(1.0 + 2.0 * x1[i] + 0.1 * x2[i] + 0.05 * std::sin(i * 3.3));
    const std::vector<std::vector<double>> columns = {y, x1, x2};
    w.SeriesCount = int32_t(columns.size());
    // Series are stored from slot 1 on, in the order y, x1, x2.
    for (size_t i = 0; i < columns.size(); ++i) w.SeriesList[i + 1] = stat_test::MakeSeries(columns[i]);
    RegressionResult r;
    const RegressionOutcome outcome = stepwise ? StepwiseRegression(1, r, w) : MultipleRegression(r, w);
    EXPECT_EQ(outcome, RegressionOutcome::Done);
    // The lines are held in r, not in the workspace, so freeing the data before returning keeps
    // them.
    w.FreeData();
    return r.Lines;
}

Lines SeveralParts(uint8_t mode) {
    SeriesOwner series(stat_test::MakeSeries(Wavy(40, 10.0, 0.7, 0.9)));
    PartsOptions o;
    o.Parts = 2;
    o.MinValues = 5;
    o.Degree = 1;
    o.SeriesMode = mode;
    PartsResult r;
    EXPECT_EQ(kMNC_parts(series.get(), o, r), PartsOutcome::Done);
    Lines lines = r.Lines;
    // The summary is compared too, so its numbers must follow the series mode as the lines do.
    lines.push_back(r.SummaryText);
    return lines;
}

Lines ChangePointT(uint8_t mode) {
    ChangePointOptions o;
    o.SeriesMode = mode;
    ChangePointComputation c;
    ChangePointCompute(5, Wavy(30, 3.0, 0.4, 1.7), o, c);
    return {c.Split.Text};
}

Lines VincentResiduals(uint8_t mode) {
    std::vector<ValuePair> pairs;
    const std::vector<double> ref = Wavy(30, 10.0, 1.0, 0.8);
    // The second value of each pair is nearly a line in the first, so the residuals are small but
    // not zero.
    for (size_t i = 0; i < ref.size(); ++i) pairs.push_back({ref[i], 1.5 + 0.9 * ref[i] + 0.3 * std::sin(i * 2.9)});
    VincentOptions o;
    o.SeriesMode = mode;
    VincentComputation out;
    VincentCompute(1, pairs, o, out);
    return out.Lines;
}

class ReportNumberForm : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // These globals are set again before each test, so every case prints with the same missing
        // marker and decimal count.
        Missing_Values = -999.0;
        Dec_Places = 2;
    }
};

TEST_F(ReportNumberForm, ReportsFollowTheirOwnDataNotTheScreen) {
    struct Case {
        const char* name;
        uint8_t mode, screenMode;
        std::function<Lines(uint8_t)> report;
    };
    // The modes as the case names use them: 1 annual, 11 monthly, 31 daily, 12 monthly
    // differences, 2 annual differences.
    const Case cases[] = {
        {"multiple regression of a monthly file, annual on screen", 11, 1,
         [](uint8_t m) { return RegressionOfFile(m, false); }},
        {"stepwise regression of a monthly file, annual on screen", 11, 1,
         [](uint8_t m) { return RegressionOfFile(m, true); }},
        {"multiple regression of an annual file, daily on screen", 1, 31,
         [](uint8_t m) { return RegressionOfFile(m, false); }},
        {"several parts of a monthly series, annual on screen", 11, 1, SeveralParts},
        {"several parts of an annual series, monthly on screen", 1, 11, SeveralParts},
        {"change-point t-test of a daily series, annual on screen", 31, 1, ChangePointT},
        {"Vincent residuals of monthly differences, annual differences on screen", 12, 2, VincentResiduals},
    };
    Workspace& screen = ProgramWorkspace();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the screen's mode changes between the two runs, so any difference in lines comes
        // from reading the screen.
        screen.SeriesMode = c.screenMode;
        const Lines offScreen = c.report(c.mode);
        ASSERT_FALSE(offScreen.empty());
        // With the screen in the data's own mode, the second run gives the lines the report should
        // match.
        screen.SeriesMode = c.mode;
        EXPECT_EQ(offScreen, c.report(c.mode));
        // The two forms really differ on these data.
        EXPECT_NE(offScreen, c.report(c.screenMode));
    }
}

} // namespace
