// The rank tests read the same wherever they are printed: the Spearman and
// Mann-Kendall lines of the single-series report and the Spearman cell of
// the automation's item 1-6 give one rs and one verdict for tied series and
// for a series in perfect order.

#include "analysis/automation.h"
#include "core/characteristics.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "stat_test_util.h"
#include "test_support.h"

#include <string>
#include <vector>

using stat_test::MakeSeries;
using testing_support::HomeTest;

namespace {

class RankTestsInReports : public HomeTest {
protected:
    Workspace ws;
    void SetUp() override {
        HomeTest::SetUp();
        Dec_Places = 1;
        Stat_Pop = true;
        ws.SeriesMode = 1;
        ws.FileKind = 1;
        ws.SeriesCount = 0;
        ws.CurrentFileName = "station.txt";
    }
};

std::string lineWith(const std::vector<std::string>& lines, const std::string& what) {
    for (const std::string& line : lines)
        if (line.find(what) != std::string::npos) return line;
    return {};
}

TEST_F(RankTestsInReports, SpearmanOfTheReportAndOfItem6Agree) {
    std::vector<double> oneHigh(30, 10.0);
    oneHigh[14] = 14.0;
    std::vector<double> ordered(30);
    for (size_t i = 0; i < ordered.size(); ++i) ordered[i] = 3.0 + 0.1 * double(i);
    struct Case {
        const char* what;
        std::vector<double> x;
        std::string rs, cell, kendall;
    };
    const Case cases[] = {
        // R: rho -0.0107, tau-b -0.0089; counted as falling pairs the ties
        // gave rs 0.486 (out), t -0.959 (out) and the cell "0.4480 *".
        {"constant but one 14.0", oneHigh, "rs = -0.011", "-0.0110", "t = -0.009"},
        // A perfect order: rs 1, significant in both, never "too few values".
        {"perfect order", ordered, "rs = 1.000", "1.0000 *", "t = 1.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeriesOwner s(MakeSeries(c.x));
        std::vector<std::string> lines;
        ASSERT_TRUE(Charakt_1(s.get(), lines, ws));
        const std::string spearman = lineWith(lines, " rs = ");
        ASSERT_FALSE(spearman.empty());
        EXPECT_NE(spearman.find(c.rs), std::string::npos) << spearman;
        EXPECT_EQ(spearman.find("missing"), std::string::npos) << spearman;
        const bool marked = c.cell.find('*') != std::string::npos;
        EXPECT_EQ(spearman.find("(out)") != std::string::npos, marked) << spearman;
        const std::string kendall = lineWith(lines, "Tkrit_95%");
        EXPECT_NE(kendall.find(c.kendall), std::string::npos) << kendall;
        EXPECT_EQ(kendall.find("(out)") != std::string::npos, marked) << kendall;
        EXPECT_FALSE(lineWith(lines, "Degrees of Freedom: 28").empty());
        std::string part;
        ASSERT_EQ(CharacteristicsPart(ws, 6, {s.get()}, 1, part), GatherOutcome::Done);
        EXPECT_EQ(part, c.cell + " ; ");
    }
}

} // namespace
