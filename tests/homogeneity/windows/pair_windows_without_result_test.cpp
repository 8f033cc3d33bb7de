// Pairs that a candidate/reference test cannot test, as a user meets them:
// a pair file opened through the menu bar and each test chosen from
// "Homog 2". The window says why in place of a time, a statistic or D, the
// message names what has no spread, and Split&Test opens only parts that
// say so too.

#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "homogeneity/computation_status.h"
#include "homogeneity/windows/easterling_window.h"
#include "homogeneity/windows/snht_window.h"
#include "homogeneity/windows/vincent_window.h"
#include "homogeneity/windows/window_test_support.h"
#include "ui/edit_form.h"
#include "ui/graph_form.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using menu_bar_path::Choose;
using testing_support::WriteFile;

namespace {

using window_test::PairText;

const std::string kPlusConstant = PairText([](int, double r) { return r + 2.5; });
const std::string kCleanStep = PairText([](int i, double r) { return r + (i >= 15 ? 3.0 : 0.0); });

class PairWindowsWithoutResult : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Dec_Places = 1;
        for (const char* table : {"TabAlex.txt", "TabAlexD.txt", "TabAlexV.txt", "TabBivar.txt", "TabEast.txt",
                                  "TabDWstat.txt"})
            WriteFile(path(table), "table\n");
        frame->show();
    }
    void TearDown() override {
        window_test::DeleteTopLevel<TTestFormAB, TTestFormE, TTestFormE2, TGrafForm1, TEditForm>();
        FrameTest::TearDown();
    }
    void openPair(const std::string& text) {
        if (controller->fileCount() > 0) {
            ASSERT_TRUE(Choose(*frame, {"&File", "C&lose All"}));
        }
        WriteFile(path("pair.txt"), text);
        desk.expectOpenFiles({path("pair.txt")});
        ASSERT_TRUE(Choose(*frame, {"&File", "&Open ..."}));
        ASSERT_TRUE(IsTwoSeriesMode(ws.SeriesMode)) << int(ws.SeriesMode);
    }
    template <class W>
    W* newest() {
        W* found = nullptr;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<W*>(sub)) found = w;
        return found;
    }
    static std::vector<TTestFormE2*> vincentWindows() {
        std::vector<TTestFormE2*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* f = qobject_cast<TTestFormE2*>(w)) out.push_back(f);
        return out;
    }
    // Past the guard that keeps a repeated message from showing twice.
    void later() { desk.advance(std::chrono::seconds(11)); }
    Workspace& ws = ProgramWorkspace();
};

const std::string kParts = Trim(NoSpreadReason("the parts"));
const std::string kResiduals = Trim(NoSpreadReason("the residuals"));

} // namespace

// A step without noise: the shift finds it; version II and the two
// standard deviations have parts without spread and say so, with the count
// of values tested, and show no time, statistic or amount.
TEST_F(PairWindowsWithoutResult, SnhtFormsOfAStepWithoutNoise) {
    openPair(kCleanStep);
    ASSERT_TRUE(Choose(*frame, {"Homog &2", "SNHT  (&Alexandesson Test, shift) "}));
    TTestFormAB* shift = newest<TTestFormAB>();
    ASSERT_NE(shift, nullptr);
    EXPECT_EQ(shift->Label5->text().toStdString(), "1976");
    for (const char* item : {"SNHT version II (shift)", "SNHT - Two &Standard Deviations"}) {
        SCOPED_TRACE(item);
        later();
        desk.expect(" " + kParts + " ", platform::Answer::OK);
        ASSERT_TRUE(Choose(*frame, {"Homog &2", item}));
        TTestFormAB* w = newest<TTestFormAB>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Label5->text().toStdString(), kParts);
        EXPECT_EQ(w->Label6->text().toStdString(), "");
        EXPECT_EQ(w->Label7->text().toStdString(), "");
        EXPECT_EQ(w->Label8->text().toStdString(), "(n = 30) ");
    }
}

// A candidate that is its reference plus a constant: every model says the
// residuals have no spread, D shows "-", there is no step to split at. A
// clean step: the step model finds it, D and F show "-", and Split&Test
// opens both parts, whose differences are constant: each says why.
TEST_F(PairWindowsWithoutResult, VincentModelsAndTheirParts) {
    openPair(kPlusConstant);
    ASSERT_TRUE(Choose(*frame, {"Homog &2", "Vincent Test", "Vincent Test - &Homogeneous Series"}));
    TTestFormE2* w = newest<TTestFormE2>();
    ASSERT_NE(w, nullptr);
    for (int model = 1; model <= 4; ++model) {
        SCOPED_TRACE(model);
        EXPECT_EQ(w->VincentModel, model);
        EXPECT_EQ(w->Label2->text().toStdString(), "-");
        EXPECT_EQ(w->Label4->text().toStdString(), "30");
        const std::string memo = w->Memo1->toPlainText().toStdString();
        EXPECT_NE(memo.find(kResiduals), std::string::npos) << memo;
        EXPECT_EQ(memo.find("Durbin-Watson"), std::string::npos) << memo;
        EXPECT_EQ(memo.find("-999"), std::string::npos) << memo;
        EXPECT_EQ(w->TestValues, nullptr);  // nothing to plot or save
        const size_t before = vincentWindows().size();
        if (!w->BitBtnSplit5->isHidden()) w->BitBtnSplit5->click();
        EXPECT_EQ(vincentWindows().size(), before);
        w->ContinueBitBtn5->click();
    }

    openPair(kCleanStep);
    ASSERT_TRUE(Choose(*frame, {"Homog &2", "Vincent Test", "&Vincent Test - Step"}));
    w = newest<TTestFormE2>();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->VincentModel, 3);
    EXPECT_EQ(w->Label2->text().toStdString(), "-");
    const std::string memo = w->Memo1->toPlainText().toStdString();
    EXPECT_NE(memo.find("position: 1976"), std::string::npos) << memo;
    EXPECT_NE(memo.find("F=-;"), std::string::npos) << memo;
    EXPECT_EQ(memo.find("-999"), std::string::npos) << memo;
    const std::vector<TTestFormE2*> before = vincentWindows();
    w->BitBtnSplit5->click();
    int parts = 0;
    for (TTestFormE2* f : vincentWindows()) {
        if (std::find(before.begin(), before.end(), f) != before.end()) continue;
        ++parts;
        SCOPED_TRACE(f->Label1->text().toStdString());
        EXPECT_TRUE(f->windowTitle().endsWith(" - IN"));
        EXPECT_EQ(f->Label2->text().toStdString(), "-");
        EXPECT_EQ(f->Label4->text().toStdString(), "15");
        EXPECT_NE(f->Memo1->toPlainText().toStdString().find(kResiduals), std::string::npos);
    }
    EXPECT_EQ(parts, 2);  // 1961-1975 and 1976-1990
}

// A step without noise leaves Easterling and Peterson's two lines no
// residuals: the list says why instead of " None " or a period.
TEST_F(PairWindowsWithoutResult, EasterlingPetersonOfAStepWithoutNoise) {
    openPair(kCleanStep);
    desk.expect(" " + kResiduals + " ", platform::Answer::OK);
    ASSERT_TRUE(Choose(*frame, {"Homog &2", "&Easterling && Peterson Test"}));
    TTestFormE* w = newest<TTestFormE>();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->ComboBox1->count(), 1);
    EXPECT_EQ(w->ComboBox1->itemText(0).toStdString(), kResiduals);
    EXPECT_EQ(w->Label3->text().toStdString(), "0");
    EXPECT_FALSE(w->BitBtn2->isEnabled());
    EXPECT_FALSE(w->BitBtn3->isEnabled());
}
