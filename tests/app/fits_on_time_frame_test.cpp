// The regression windows reached through the frame's menu bar fit a series
// on its own time: a monthly series from July with ten years missing is
// fitted by the line it lies on, its estimates and residuals saved at the
// months of their values; a constant series has no break to find in the
// regression for several parts, and the window says why.

#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "homogeneity/windows/regression_window.h"
#include "homogeneity/windows/window_test_support.h"
#include "ui/edit_form.h"
#include "ui/graph_form.h"

#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using menu_bar_path::Choose;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class FitsOnTime : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->show();
        Dec_Places = 2;
    }
    void TearDown() override {
        window_test::DeleteTopLevel<TRegressionForm, TGrafForm1, TEditForm>();
        FrameTest::TearDown();
    }
    TRegressionForm* run(const QString& item) {
        const auto before = window_test::All<TRegressionForm>();
        if (!Choose(*frame, {"&Statistics", item})) return nullptr;
        window_test::Settle();
        return window_test::NewSince(before);
    }
};

// A row of a saved file: its time and the numbers after it.
struct Row {
    double time = 0.0;
    std::vector<double> values;
};
std::vector<Row> Rows(const std::string& file) {
    std::vector<Row> rows;
    std::istringstream in(ReadFile(file));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string label;
        if (!(fields >> label)) continue;
        Row r;
        r.time = ParseReal(label).value_or(-1.0);
        for (std::string f; fields >> f;) r.values.push_back(ParseReal(f).value_or(-12345.0));
        rows.push_back(r);
    }
    return rows;
}

} // namespace

// 241 months from July 1961 rising 0.015 a month from 10.00 to 13.60, the
// 120 months from July 1966 missing: the line on time fits every value,
// and Y_Res.txt holds each estimate beside the month of its value with no
// residual; the missing months stay missing.
TEST_F(FitsOnTime, MonthlyPolynomialOverTenMissingYearsIsTheLineInTime) {
    const int n = 241, gapFrom = 61, gapTo = 180;
    std::string text;
    std::vector<double> v;
    for (int p = 1; p <= n; ++p) {
        v.push_back(p >= gapFrom && p <= gapTo ? -999.0 : 10.0 + 0.015 * (p - 1));
        // Labels in the middle of each month, from July 1961.
        text += FixedText(1961 + (6 + p - 1 + 0.5) / 12.0, 3) + " " + FixedText(v.back(), 3) + "\n";
    }
    ASSERT_TRUE(openThroughMenu("monthly_gap.txt", text));
    desk.expectInput("1");
    TRegressionForm* w = run("&Polynomial Regression (X=time)");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Fitted);

    std::filesystem::remove(path("Y_Res.txt"));
    desk.expectSaveFile(path("Y_Res.txt"));
    w->Button4->click();
    const std::vector<Row> rows = Rows(path("Y_Res.txt"));
    ASSERT_EQ(rows.size(), size_t(n));
    for (int p = 1; p <= n; ++p) {
        const Row& r = rows[size_t(p - 1)];
        EXPECT_NEAR(r.time, 1961.5 + (p - 1) / 12.0, 0.0051) << p;
        ASSERT_EQ(r.values.size(), 2u) << p;
        if (p >= gapFrom && p <= gapTo) {
            EXPECT_EQ(r.values[0], -999.0) << p;
            continue;
        }
        EXPECT_NEAR(r.values[0], v[size_t(p - 1)], 0.0051) << p;
        EXPECT_NEAR(r.values[1], 0.0, 0.0051) << p;
    }
    EXPECT_NEAR(rows.front().values[0], 10.00, 0.0051);
    EXPECT_NEAR(rows.back().values[0], 13.60, 0.0051);

    // The residuals drawn at the months of their values, none off zero.
    const auto before = window_test::All<TGrafForm1>();
    w->BitBtn5->click();
    TGrafForm1* g = window_test::NewSince(before);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->CurveCount(), 1);
    int k = 0;
    for (SeriesNode* node = g->Curve(1).List.get()->Next; node; node = node->Next, ++k) {
        EXPECT_NEAR(node->X, 1961.5 + k / 12.0, 1e-9) << k;
        if (node->Y != Missing_Values) {
            EXPECT_NEAR(node->Y, 0.0, 1e-9) << k;
        }
    }
    EXPECT_EQ(k, n);
}

// A constant annual series through Statistics > Regression for Several
// Parts: the window says why there is no break and shows no best solution,
// no year and no number.
TEST_F(FitsOnTime, ConstantSeriesHasNoBreakInSeveralParts) {
    std::string text;
    for (int year = 1961; year <= 1990; ++year) text += std::to_string(year) + " 7.40\n";
    ASSERT_TRUE(openThroughMenu("constant.txt", text));
    desk.expectForm(RegressionPartsForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "2";
        m.fields["Edit2"] = "5";
        m.fields["Method"] = "1";
    });
    TRegressionForm* w = run("&Regression for Several Parts ...");
    ASSERT_NE(w, nullptr);
    const std::string reason = "Standard deviation of the series is zero - the test cannot be computed";
    const std::string memo = w->Memo1->toPlainText().toStdString();
    EXPECT_NE(memo.find(reason), std::string::npos) << memo;
    for (const char* nothing : {"Best Solution", "-999", "1966", "S_e"})
        EXPECT_EQ(memo.find(nothing), std::string::npos) << nothing << "\n" << memo;
    EXPECT_FALSE(w->Fitted);
    EXPECT_EQ(w->NoResult, " " + reason + " ");
}
