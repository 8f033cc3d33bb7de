// The bivariate test as a user meets it: a pair file opened through the
// menu bar and "Homog 2 > Bivariate Test" chosen. A candidate without
// spread, or one on a straight line of its reference, has no change: the
// window says why in place of the year, shows no statistic and no amount,
// and its details show no intercept after a change; a candidate with a
// step shows its year and both intercepts.

#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "homogeneity/computation_status.h"
#include "homogeneity/windows/snht_window.h"
#include "homogeneity/windows/window_test_support.h"
#include "ui/edit_form.h"
#include "ui/graph_form.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using menu_bar_path::Choose;
using testing_support::WriteFile;

namespace {

using window_test::PairText;

class BivariateWindow : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Dec_Places = 1;
        WriteFile(path("TabBivar.txt"), "table\n");
        frame->show();
    }
    void TearDown() override {
        window_test::DeleteTopLevel<TTestFormAB, TGrafForm1, TEditForm>();
        FrameTest::TearDown();
    }
    // The bivariate window of a pair file, as the menu bar opens it.
    TTestFormAB* testPair(const std::string& text) {
        if (controller->fileCount() > 0 && !Choose(*frame, {"&File", "C&lose All"})) return nullptr;
        WriteFile(path("pair.txt"), text);
        desk.expectOpenFiles({path("pair.txt")});
        if (!Choose(*frame, {"&File", "&Open ..."}) || !IsTwoSeriesMode(ProgramWorkspace().SeriesMode)) return nullptr;
        if (!Choose(*frame, {"Homog &2", "&Bivariate Test"})) return nullptr;
        TTestFormAB* found = nullptr;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<TTestFormAB*>(sub)) found = w;
        return found;
    }
    static std::string details(TTestFormAB* w) {
        w->Button3->click();
        const std::string text = w->Memo1->toPlainText().toStdString();
        w->Button3->click();
        return text;
    }
};

} // namespace

TEST_F(BivariateWindow, CandidateWithoutStepSaysWhyAndShowsNoChange) {
    struct Case {
        std::string name;
        std::function<double(int, double)> candidate;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"constant candidate", [](int, double) { return 7.5; }, NoSpreadReason("the candidate series")},
        {"candidate on a line of the reference", [](int, double r) { return 1.0 + 2.0 * r; },
         NoSpreadReason("the residuals")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTestFormAB* w = testPair(PairText(c.candidate));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Label5->text().toStdString(), Trim(c.reason));
        EXPECT_EQ(w->Label6->text().toStdString(), "");
        EXPECT_EQ(w->Label7->text().toStdString(), "");
        const std::string shown = details(w);
        EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
        EXPECT_EQ(shown.find("after change"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("1961:"), std::string::npos) << shown;  // no statistic of any split
        EXPECT_EQ(w->TestValues, nullptr);  // nothing to plot or save
    }
    TTestFormAB* w = testPair(PairText([](int i, double r) { return r + (i >= 15 ? 3.0 : 0.0) + 0.3 * ((i * 11) % 7) / 7.0; }));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label5->text().toStdString(), "1976");
    EXPECT_NE(details(w).find("   after change B = "), std::string::npos);
    EXPECT_NE(w->TestValues, nullptr);
}
