// Series that a test of one series cannot test, as a user meets them: the
// file opened by File > Open, the test chosen from the menu bar by its
// text, the window read. Each window says why in place of its numbers, and
// what needs a result (Split&Test, Adjust) cannot be pressed.

#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "homogeneity/computation_status.h"
#include "homogeneity/windows/regression_window.h"
#include "homogeneity/windows/single_series_window.h"
#include "homogeneity/windows/snht_window.h"
#include "homogeneity/windows/window_test_support.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

#include <chrono>
#include <string>
#include <vector>

using menu_bar_path::Choose;

namespace {

class WindowsWithoutResult : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Dec_Places = 1;
        for (const char* t : {"TabCumD.txt", "TabTtest.txt", "TabTstud.txt", "TabBayPr.txt", "TabPMT.txt",
                              "TabAlex.txt", "TabAlexV.txt"})
            testing_support::WriteFile(path(t), std::string(t) + " critical values\n");
        frame->show();
    }
    void TearDown() override {
        window_test::DeleteTopLevel<TTestForm1, TTestFormAB, TRegressionForm>();
        FrameTest::TearDown();
    }
    template <class W>
    W* newest() {
        W* found = nullptr;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<W*>(sub)) found = w;
        return found;
    }
    // Annual values from 1961, one a line.
    static std::string Annual(const std::vector<double>& values) {
        std::string text;
        for (size_t i = 0; i < values.size(); ++i)
            text += std::to_string(1961 + int(i)) + "  " + FixedText(values[i], 1) + "\n";
        return text;
    }
    // Past the guard that keeps a repeated message from showing twice.
    void later() { desk.advance(std::chrono::seconds(11)); }
};

std::string Text(const QLabel* l) { return l->text().toStdString(); }

} // namespace

// A station whose every value is missing: each test of "Homog 1" opens on
// the reason, with nothing else in its result panel, no mark, nothing to
// plot or save, and the details say the same.
TEST_F(WindowsWithoutResult, OnlyMissingValuesShowTheReasonInEveryTestWindow) {
    ASSERT_TRUE(openThroughMenu("missing.txt", Annual(std::vector<double>(20, Missing_Values))));
    const std::string reason = " " + Trim(NoValuesReason);
    for (const char* item : {"Cumulative &Deviations", "T - &test", "&Worsley Lilkelihood Ratio Test",
                             "&Bayesian Procedures", "&Mann-Whitney-Pettit Test", "Penalized maximal t-test (PMT)"}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(Choose(*frame, {"Homog &1", item}));
        TTestForm1* w = newest<TTestForm1>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->NoResult, NoValuesReason);
        EXPECT_EQ(Text(w->Labels[2]), reason);
        EXPECT_FALSE(w->Labels[2]->isHidden());
        for (int i = 3; i <= 10; ++i) EXPECT_TRUE(w->Labels[size_t(i)]->isHidden()) << i;
        EXPECT_TRUE(w->MarkText.empty());
        EXPECT_EQ(w->ChangeYear, 0.0);
        EXPECT_EQ(w->TestValues, nullptr);
        if (!w->Button3->isHidden()) {
            w->Button3->click();  // Show Details
            const std::string details = w->Memo1->toPlainText().toStdString();
            EXPECT_NE(details.find(Trim(NoValuesReason)), std::string::npos) << details;
        }
        w->close();
        window_test::Settle();
    }
}

// SNHT of a series too short for its form: the reason stands where the
// year would, no "(n = 0)", and neither Split&Test nor Adjust can be
// pressed (Adjust would offer year 0 and amount 0). Series long enough
// keep what their form allows.
TEST_F(WindowsWithoutResult, SnhtOfATooShortSeriesShowsWhyAndOffersNoSplitOrAdjustment) {
    struct Case {
        std::vector<double> values;
        QString item;
        bool result, adjust, split;
    };
    std::vector<double> step;
    for (int i = 0; i < 30; ++i) step.push_back(10.0 + 0.1 * ((i * 7) % 9) + (i >= 15 ? 2.0 : 0.0));
    const QString shift = "&SNHT - Single Series (shift)", deviations = "SNHT - Two Stand. Deviations ";
    const std::vector<Case> cases = {
        {{5.2}, shift, false, false, false},
        {{5.2, 6.1, 4.8}, deviations, false, false, false},
        {step, shift, true, true, true},
        {step, deviations, true, false, true},  // this form is not adjusted from its window
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.toStdString() + " of " + std::to_string(c.values.size()));
        ASSERT_TRUE(openThroughMenu("station" + std::to_string(++file) + ".txt", Annual(c.values)));
        later();
        if (!c.result) desk.expect("The series is too short for the test", platform::Answer::OK);
        ASSERT_TRUE(Choose(*frame, {"Homog &1", c.item}));
        TTestFormAB* w = newest<TTestFormAB>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Text(w->Label8).find("n = 0"), std::string::npos) << Text(w->Label8);
        EXPECT_EQ(w->BitBtn4->isEnabled(), c.adjust);
        EXPECT_EQ(w->BitBtn5->isEnabled(), c.split);
        EXPECT_FALSE(w->BitBtn5->isHidden());
        if (c.result) {
            EXPECT_TRUE(w->NoResult.empty()) << w->NoResult;
            EXPECT_EQ(Text(w->Label8), "(n = 30) ");
        } else {
            const std::string reason = Trim(w->NoResult);
            EXPECT_EQ(reason.rfind("The series is too short for the test: " + std::to_string(c.values.size()) +
                                       " values",
                                   0),
                      0u)
                << reason;
            EXPECT_EQ(Text(w->Label5), reason);
            EXPECT_EQ(Text(w->Label6), "");
            EXPECT_EQ(Text(w->Label7), "");
            EXPECT_EQ(Text(w->Label8), "");
        }
        w->close();
        window_test::Settle();
    }
}

// Regression for several parts of a single value has no fit: its details
// say so, with no missing-value code standing as a residual variance.
TEST_F(WindowsWithoutResult, SeveralPartsOfOneValueShowNoCodeInTheirDetails) {
    ASSERT_TRUE(openThroughMenu("one.txt", Annual({5.2})));
    desk.expectForm(RegressionPartsForm, [](platform::FormModel&) {});
    ASSERT_TRUE(Choose(*frame, {"&Statistics", "&Regression for Several Parts ..."}));
    TRegressionForm* w = newest<TRegressionForm>();
    ASSERT_NE(w, nullptr);
    for (bool details : {false, true}) {
        SCOPED_TRACE(details);
        if (details) w->Button3->click();
        const std::string memo = w->Memo1->toPlainText().toStdString();
        EXPECT_FALSE(memo.empty());
        EXPECT_EQ(memo.find("-999"), std::string::npos) << memo;
        EXPECT_EQ(memo.find("0.001"), std::string::npos) << memo;
    }
    EXPECT_NE(w->Memo1->toPlainText().toStdString().find("S_e:  -  no fit in every part"), std::string::npos)
        << w->Memo1->toPlainText().toStdString();
}
