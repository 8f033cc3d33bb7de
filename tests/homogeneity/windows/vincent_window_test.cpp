// The Vincent window through the scripted desktop: a single pair cycles
// through the models, Split&Test opens the parts, the overview follows up a
// rejected series, and the entry refuses data that are not a pair.

#include "core/workspace.h"
#include "ui/graph_form.h"
#include "ui/edit_form.h"
#include "homogeneity/windows/vincent_window.h"
#include "homogeneity/windows/window_test_support.h"
#include "test_support.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>

#include <cmath>
#include <random>

using testing_support::HomeTest;
using testing_support::WriteFile;

namespace {

// A pair from 1951: the candidate follows the reference, with a step of
// `shift` from 1980 on (position 30) and, with `walk`, a drift that makes
// the residuals of the homogeneous model autocorrelated.
Series MakePair(int n, double shift, bool walk, unsigned seed) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> g;
    SeriesCursor c;
    Vytvor(0, ValuePair{1951, 1951}, c);
    Series s = c.Current;
    double drift = 0.0;
    for (int i = 0; i < n; ++i) {
        const double r = 10.0 + g(gen);
        if (walk) drift += 0.5 * g(gen);
        Vloz(i + 1, ValuePair{r, r + 0.2 * g(gen) + (i >= 29 ? shift : 0.0) + drift}, c);
    }
    s->Index = n;
    return s;
}

class VincentWindow : public HomeTest {
protected:
    // The windows work on the data on screen.
    Workspace& ws = ProgramWorkspace();
    void SetUp() override {
        HomeTest::SetUp();
        WriteFile(path("TabDWstat.txt"), "DW table\n");
        ws.CurrentFileName = path("cand.txt");
        ws.PairSecondFile = ws.CurrentFileName;
        ws.PairFirstFile = path("ref.txt");
        ws.SeriesMode = 2;
    }
    void TearDown() override {
        window_test::DeleteTopLevel<TTestFormE2, TGrafForm1, TEditForm>();
        ZrusFrontu(ws.CurrentSeries);
        for (int i = 1; i <= ws.SeriesCount; ++i) ZrusFrontu(ws.SeriesList[size_t(i)]);
        ws.SeriesCount = 0;
        ws.SeriesMode = 1;
        HomeTest::TearDown();
    }
    static std::vector<TTestFormE2*> windows() {
        std::vector<TTestFormE2*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TTestFormE2*>(w)) out.push_back(f);
        return out;
    }
};

}  // namespace

TEST_F(VincentWindow, ASinglePairCyclesThroughTheModels) {
    ws.CurrentSeries = MakePair(50, 2.0, false, 3);
    TTestFormE2* w = Vincent(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "Vincent method: (Homogeneous): cand.txt");
    EXPECT_EQ(w->Label8->text().toStdString(), "1");
    EXPECT_EQ(w->Label4->text().toStdString(), "50");
    EXPECT_EQ(w->Label1->text().toStdString(), "(1951 - 2000)");
    EXPECT_TRUE(w->BitBtnSplit5->isHidden());
    // The report shows after a computation.
    EXPECT_TRUE(w->Memo1->toPlainText().startsWith("Vincent modification of Easterling and Peterson method"));
    ASSERT_NE(w->TestValues, nullptr);
    EXPECT_EQ(w->TestValues->Index, 50);

    const char* k[] = {"2", "2", "4", "1"};
    for (int step = 0; step < 4; ++step) {
        w->ContinueBitBtn5->click();
        EXPECT_EQ(w->Label6->text().toStdString(), k[step]) << step;
    }
    EXPECT_EQ(w->VincentModel, 1);
    w->ContinueBitBtn5->click();
    w->ContinueBitBtn5->click();  // model 3: the step of 1980 is found
    EXPECT_FALSE(w->BitBtnSplit5->isHidden());
    EXPECT_EQ(w->Result.StepFullPosition, 30);
    w->BitBtnSplit5->click();
    int parts = 0;
    for (TTestFormE2* f : windows())
        if (f->windowTitle().endsWith(" - IN")) {
            ++parts;
            EXPECT_EQ(f->VincentModel, 3);
        }
    EXPECT_EQ(parts, 2);  // 29 and 21 values
    // The table of bounds on request, the report again after.
    w->Button3->click();
    EXPECT_EQ(w->Memo1->toPlainText().toStdString(), "DW table");
    w->Button3->click();
    EXPECT_TRUE(w->Memo1->toPlainText().startsWith("Vincent"));
}

TEST_F(VincentWindow, NotAPairIsRefused) {
    ws.SeriesMode = 1;
    ws.CurrentSeries = MakePair(20, 0.0, false, 1);
    desk.expect(" Cannot continue ... wrong input ", platform::Answer::OK);
    EXPECT_EQ(Vincent(1), nullptr);
}

TEST_F(VincentWindow, OverviewFollowsUpARejectedSeries) {
    ws.SeriesCount = 2;
    ws.SeriesList[1] = MakePair(60, 0.0, false, 5);  // homogeneous
    ws.SeriesList[2] = MakePair(60, 3.0, true, 6);   // a step and a drift
    TTestFormE2* w = Vincent(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TabSet1->count(), 2);
    EXPECT_EQ(ws.OverviewText.substr(0, 15), "> cand.txt:  V\r");
    EXPECT_NE(ws.OverviewText.find("       1:   "), std::string::npos) << ws.OverviewText;
    EXPECT_EQ(ws.OverviewText.find("1: " ";: Step"), std::string::npos);
    EXPECT_NE(ws.OverviewText.find(";: Trend "), std::string::npos) << ws.OverviewText;
    EXPECT_NE(ws.OverviewText.find(";: Trends & Step "), std::string::npos) << ws.OverviewText;
    EXPECT_NE(ws.OverviewText.find(";: Step "), std::string::npos) << ws.OverviewText;
    // The footer has no relation text before the legend.
    EXPECT_NE(ws.OverviewText.find(" ( 1951 - 2010 ;  n = 60 );     (Mark \"<\" after a Year"), std::string::npos)
        << ws.OverviewText;
    EXPECT_NE(ws.OverviewText.find("> Reference file: ref.txt"), std::string::npos);

    // Unattended (the automation's code 100): only the step model follows up.
    delete w;
    window_test::Settle();
    ws.InteractiveRun = false;
    w = Vincent(100);
    ws.InteractiveRun = true;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ws.OverviewText.find(";: Trend "), std::string::npos) << ws.OverviewText;
    EXPECT_NE(ws.OverviewText.find(";: Step "), std::string::npos) << ws.OverviewText;
}
