// Every label, graph axis and saved row at the time its value has in the
// data file: the SNHT version II values, the Easterling and Peterson U
// values, the saved values of the single-series tests, the period and graph
// of the adjustment dialog, the relief of the moving spectra and the plot of
// all files; for annual, monthly, daily and date series, with and without a
// missing value, each window reached through its menu item in the frame's
// menu bar.

#include "app/frame_fixture.h"
#include "app/four_kinds_data.h"

#include "core/numtext.h"
#include "core/settings.h"
#include "analysis/relief_geometry.h"
#include "analysis/windows/analysis_window.h"
#include "analysis/windows/relief_window.h"
#include "homogeneity/windows/adjust_dialog.h"
#include "homogeneity/windows/easterling_window.h"
#include "homogeneity/windows/single_series_window.h"
#include "homogeneity/windows/snht_window.h"
#include "homogeneity/windows/window_test_support.h"
#include "ui/graph_form.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace {

using namespace four_kinds;

class TimeLabelsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        for (const char* table : {"TabAlex.txt", "TabEast.txt", "TabTtest.txt", "TabPMT.txt"})
            testing_support::WriteFile(path(table), "table\n");
        frame->show();
    }
    void TearDown() override {
        window_test::DeleteTopLevel<TTestFormAB, TTestFormE, TTestForm1, TGrafForm1, TEditForm, TGraf_RelForm1, TAnalForm1>();
        FrameTest::TearDown();
    }

    // The item with this caption in the menu of the frame's menu bar that
    // carries the given title (submenus included).
    QAction* menuItem(const QString& menuTitle, const QString& caption) {
        std::function<QAction*(QMenu*)> find = [&](QMenu* m) -> QAction* {
            for (QAction* a : m->actions()) {
                if (a->text() == caption) return a;
                if (a->menu())
                    if (QAction* inner = find(a->menu())) return inner;
            }
            return nullptr;
        };
        for (QAction* top : frame->menuBar()->actions())
            if (top->text() == menuTitle && top->menu())
                if (QAction* a = find(top->menu())) return a;
        ADD_FAILURE() << "no menu item " << menuTitle.toStdString() << " / " << caption.toStdString();
        return nullptr;
    }
    bool choose(const QString& menuTitle, const QString& caption) {
        QAction* a = menuItem(menuTitle, caption);
        if (!a || !a->isEnabled()) return false;
        a->trigger();
        QApplication::processEvents();
        return true;
    }
    void closeAll() {
        choose("&Window", "C&lose All");
        window_test::DeleteTopLevel<TTestFormAB, TTestFormE, TTestForm1, TGrafForm1, TEditForm, TGraf_RelForm1, TAnalForm1>();
        window_test::Settle();
    }
    template <class T>
    T* newest() {
        return window_test::Newest<T>(frame->mdiArea());
    }
    std::vector<TGrafForm1*> graphs() { return window_test::All<TGrafForm1>(); }
    TGrafForm1* graphAfter(const std::vector<TGrafForm1*>& before) { return window_test::NewSince(before); }
    bool open(const DataFile& f, const std::string& name) {
        testing_support::WriteFile(path(name), f.text);
        desk.expectOpenFiles({path(name)});
        return choose("&File", "&Open ...") && ProgramWorkspace().CurrentFileName == path(name);
    }

    // Saves through the window's "&Save" with the file name proposed, so
    // that each save writes a fresh file.
    std::vector<Row> saved(QPushButton* save, const char* name) {
        std::filesystem::remove(path(name));
        desk.expectSaveFile(path(name));
        save->click();
        return ReadRows(path(name));
    }
    // The rows of a saved file and the first curve of a graph agree with
    // the times of the positions first, first + 1, ... of the data file; a
    // missing value of the data shows as a missing value at its own time.
    void expectOnTimes(const std::vector<Row>& rows, const DataFile& f, int32_t first, int32_t count) {
        std::vector<std::string> labels, expected;
        std::vector<int32_t> missing, expectedMissing;
        for (size_t j = 0; j < rows.size(); ++j) {
            labels.push_back(rows[j].label);
            if (rows[j].value == Missing_Values) missing.push_back(int32_t(j) + first);
        }
        for (int32_t p = first; p < first + count; ++p) {
            expected.push_back(f.labels[size_t(p - 1)]);
            if (p == f.missingAt) expectedMissing.push_back(p);
        }
        EXPECT_EQ(labels, expected);
        EXPECT_EQ(missing, expectedMissing);
    }
    void expectCurveOnTimes(TGrafForm1* g, const DataFile& f, int32_t first, int32_t count) {
        ASSERT_NE(g, nullptr);
        ASSERT_GE(g->CurveCount(), 1);
        std::vector<double> xs, expected;
        std::vector<int32_t> missing, expectedMissing;
        int32_t j = 0;
        for (SeriesNode* n = g->Curve(1).List.get()->Next; n; n = n->Next, ++j) {
            // Times compared to the hundredth of a day.
            xs.push_back(std::round(n->X * 3100.0) / 3100.0);
            if (n->Y == Missing_Values) missing.push_back(j + first);
        }
        for (int32_t p = first; p < first + count; ++p) {
            expected.push_back(std::round(f.times[size_t(p - 1)] * 3100.0) / 3100.0);
            if (p == f.missingAt) expectedMissing.push_back(p);
        }
        EXPECT_EQ(xs, expected);
        EXPECT_EQ(missing, expectedMissing);
    }
};

}  // namespace

TEST_F(TimeLabelsTest, EveryValueIsShownAndSavedAtTheTimeItHasInTheDataFile) {
    struct Case {
        Kind kind;
        bool missing;
        const char* adjustYear;  // a year (a day number for dates) inside the data
        const char* period;      // the period the adjustment dialog shows
    };
    const char* const datesPeriod = "60 - 119   (05/03/01 - 05/04/29)";
    const Case cases[] = {
        {Kind::Annual, false, "1970", "1951 - 1990"},  {Kind::Annual, true, "1970", "1951 - 1990"},
        {Kind::Monthly, false, "1963", "1961 - 1965"}, {Kind::Monthly, true, "1963", "1961 - 1965"},
        {Kind::Daily, false, "1992", "1991 - 1992"},   {Kind::Daily, true, "1992", "1991 - 1992"},
        {Kind::Dates, false, "80", datesPeriod},       {Kind::Dates, true, "80", datesPeriod},
    };
    int fileNo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KindName(c.kind)) + (c.missing ? ", with a missing value" : ""));
        const DataFile f = MakeFile(c.kind, c.missing);
        const int32_t n = f.n();
        ASSERT_TRUE(open(f, "data" + std::to_string(++fileNo) + ".txt"));

        // SNHT version II: the statistic of the splits 2 .. n - 2.
        {
            ASSERT_TRUE(choose("Homog &1", "SNHT version II (shift)"));
            TTestFormAB* w = newest<TTestFormAB>();
            ASSERT_NE(w, nullptr);
            expectOnTimes(saved(w->BitBtn3, "Ti_values.txt"), f, 2, n - 3);
            const auto before = graphs();
            w->BitBtn2->click();
            expectCurveOnTimes(graphAfter(before), f, 2, n - 3);
            closeAll();
        }
        // The SNHT window's "&Adjust" shows the period of the data in years
        // (in dates for a date series), as the menu's dialog does.
        {
            ASSERT_TRUE(choose("Homog &1", "&SNHT - Single Series (shift)"));
            TTestFormAB* w = newest<TTestFormAB>();
            ASSERT_NE(w, nullptr);
            const std::string period = c.period;
            desk.expectForm(UserAdjustmentForm, [period](platform::FormModel& m) {
                EXPECT_EQ(m.get("Label5"), period);
                m.fields["Action"] = "";
            }, false);
            w->BitBtn4->click();
            closeAll();
        }
        // Easterling and Peterson: the U values of the period shown; with a
        // missing value they are not computed at all.
        {
            ASSERT_TRUE(choose("Homog &1", "&Easterling && Peterson Test "));
            TTestFormE* w = newest<TTestFormE>();
            ASSERT_NE(w, nullptr);
            if (c.missing) {
                EXPECT_FALSE(w->BitBtn3->isEnabled());
            } else {
                // The period's first time is that of its start position a;
                // its U values run from position a + 5 to b - 3.
                const std::string line = w->ComboBox1->currentText().toStdString();
                const size_t open = line.find('('), dash = line.find('-', open + 2), close = line.find(')');
                ASSERT_NE(close, std::string::npos) << line;
                // The period line writes its times as the data's labels.
                const std::string start = line.substr(open + 1, dash - open - 1);
                const std::string end = line.substr(dash + 1, close - dash - 1);
                int32_t a = 0, b = 0;
                for (int32_t p = 1; p <= n; ++p) {
                    if (f.labels[size_t(p - 1)] == start) a = p;
                    if (f.labels[size_t(p - 1)] == end) b = p;
                }
                ASSERT_GT(b - a, 9) << line;
                ASSERT_TRUE(w->BitBtn3->isEnabled());
                expectOnTimes(saved(w->BitBtn3, "U_Values.txt"), f, a + 5, b - a - 7);
                const auto before = graphs();
                w->BitBtn2->click();
                expectCurveOnTimes(graphAfter(before), f, a + 5, b - a - 7);
            }
            closeAll();
        }
        // Saved test values of the single-series tests: the t-test from
        // position 3, the penalized maximal t-test from position 2.
        for (const auto& [caption, first] : {std::pair{"T - &test", 3}, std::pair{"Penalized maximal t-test (PMT)", 2}}) {
            SCOPED_TRACE(caption);
            ASSERT_TRUE(choose("Homog &1", caption));
            TTestForm1* w = newest<TTestForm1>();
            ASSERT_NE(w, nullptr);
            const std::vector<Row> rows = saved(w->BitBtn3, "TkValues.txt");
            ASSERT_FALSE(rows.empty());
            expectOnTimes(rows, f, first, int32_t(rows.size()));
            closeAll();
        }
        // The relief of the moving spectra: every window starts at the time
        // of its first value, and the labels of its year axis say so.
        {
            desk.expectForm(AnalysisParametersForm, [](platform::FormModel& m) {
                m.fields["Edit1"] = "5";
                m.fields["Edit2"] = "20";
                m.fields["Edit3"] = "10";
            });
            ASSERT_TRUE(choose("A&nalyse 1", "Plot as &3D  "));
            if (TAnalForm1* a = newest<TAnalForm1>()) a->BitBtn4->click();  // several series: the graph of the tab
            window_test::Settle();
            TGraf_RelForm1* relief = nullptr;
            for (QWidget* w : QApplication::allWidgets())
                if (auto* r = qobject_cast<TGraf_RelForm1*>(w)) relief = r;
            ASSERT_NE(relief, nullptr);
            const int32_t k = int32_t(relief->Spectra.size());
            ASSERT_GE(k, 2);
            std::vector<std::string> texts;
            for (const ReliefPrimitive& prim : GoGrafRelief(relief->Spectra, relief->FreqSteps, relief->View))
                if (prim.Kind == ReliefPrimitiveKind::Text) texts.push_back(prim.Text);
            int32_t step = std::max(k / std::max(relief->View.LabelCountY, 1), 1);
            if (step > 10 && step % 10 != 0) step = (step / 5) * 5;
            for (int32_t i = 1; i <= k; ++i) {
                // Window i starts at gap-free position 1 + 10 (i - 1).
                int32_t p = 1 + 10 * (i - 1);
                if (f.missingAt && p >= f.missingAt) ++p;
                EXPECT_NEAR(relief->Spectra[size_t(i - 1)].Start, f.times[size_t(p - 1)], 1e-9) << "window " << i;
                if ((k - i + 1) % step != 0) continue;
                auto shown = [&texts](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
                EXPECT_TRUE(shown(f.labels[size_t(p - 1)])) << "window " << i << ": " << testing::PrintToString(texts);
                // Its end: the time of its 20th value.
                if (!f.missingAt) {
                    EXPECT_TRUE(shown("-" + f.labels[size_t(p + 18)] + " "))
                        << "window " << i << ": " << testing::PrintToString(texts);
                }
            }
            closeAll();
        }
        // The user-defined adjustment: the series and its levels on the time
        // axis of the data.
        {
            const std::string year = c.adjustYear;
            desk.expectForm(UserAdjustmentForm, [year](platform::FormModel& m) {
                m.fields["Edit1"] = year;
                m.fields["Edit2"] = "5";
                m.fields["Action"] = "Estimate";
            });
            desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) { m.fields["Action"] = "Graph"; });
            desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) { m.fields["Action"] = ""; }, false);
            const auto before = graphs();
            ASSERT_TRUE(choose("Homog &1", "&User Defined Homogenization"));
            expectCurveOnTimes(graphAfter(before), f, 1, n);
            closeAll();
        }
    }
}

// "Graph - a Series of All files" for date series: every file's curve starts
// at the day of its own first date, and the axis shows dates.
TEST_F(TimeLabelsTest, AllFilesOfDatesShareOneAxisOfDays) {
    std::string a = "1:05/03/01\n", b = "1:05/03/11\n";
    for (int i = 0; i < 20; ++i) {
        a += Fixed(1.0 + i) + "\n";
        b += Fixed(50.0 + i) + "\n";
    }
    testing_support::WriteFile(path("a.txt"), a);
    testing_support::WriteFile(path("b.txt"), b);
    desk.expectOpenFiles({path("a.txt")});
    ASSERT_TRUE(choose("&File", "&Open ..."));
    desk.expectOpenFiles({path("b.txt")});
    ASSERT_TRUE(choose("&File", "&Open ..."));
    ASSERT_EQ(ProgramWorkspace().CurrentFileName, path("b.txt"));
    const auto before = graphs();
    ASSERT_TRUE(choose("&View", "Graph - a Series of All files"));
    TGrafForm1* g = graphAfter(before);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->CurveCount(), 2);
    // On the day numbers of the file current at the start (b: 11 March is
    // day 70), a's 1 March is day 60.
    struct Expect { double firstDay, firstValue; } expected[] = {{60, 1.0}, {70, 50.0}};
    for (int j = 1; j <= 2; ++j) {
        SCOPED_TRACE(j);
        std::vector<ValuePair> nodes;
        for (SeriesNode* n = g->Curve(j).List.get()->Next; n; n = n->Next) nodes.push_back({n->X, n->Y});
        ASSERT_EQ(nodes.size(), 30u);  // 1 to 30 March
        EXPECT_EQ(nodes.front().X, 60);
        auto value = std::find_if(nodes.begin(), nodes.end(), [](const ValuePair& p) { return p.Y != Missing_Values; });
        ASSERT_NE(value, nodes.end());
        EXPECT_EQ(value->X, expected[j - 1].firstDay);
        EXPECT_DOUBLE_EQ(value->Y, expected[j - 1].firstValue);
    }
    g->RedrawGraph();
    bool dated = false;
    for (const DrawnText& t : g->drawnTexts()) dated |= t.text.rfind("05/03/", 0) == 0;
    EXPECT_TRUE(dated);
}
