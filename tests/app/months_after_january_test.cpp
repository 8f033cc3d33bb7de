// Monthly series that start after January, reached through the frame's menu
// bar: the SNHT window and its Split&Test find the change and the parts at
// their own months (their T values worked out here); the values saved and
// drawn from the SNHT, SNHT II, Worsley, Pettitt and bivariate windows start
// at the first month and are those of the same values labelled from
// January, moved by the months added; the regressions save and draw their
// fitted values and residuals at the month of each value; the results over
// all series of a daily file hold its twelve months, not its day numbers.

#include "homogeneity/windows/regression_window.h"
#include "homogeneity/windows/single_series_window.h"
#include "homogeneity/windows/snht_window.h"
#include "homogeneity/windows/window_test_support.h"
#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "app/step_months_data.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "ui/edit_form.h"
#include "ui/graph_form.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

using namespace step_months;

struct Row {
    std::string label, value;
    double time = 0.0;
};
std::vector<Row> Rows(const std::string& file) {
    std::vector<Row> rows;
    std::istringstream in(ReadFile(file));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Row r;
        if (!(fields >> r.label >> r.value)) continue;
        r.time = ParseReal(r.label).value_or(-1.0);
        rows.push_back(r);
    }
    return rows;
}

// The two times of a period label "(first - last)".
std::pair<double, double> PeriodTimes(const std::string& label) {
    const size_t dash = label.find(" - ");
    if (label.size() < 2 || dash == std::string::npos) return {-1.0, -1.0};
    return {ParseReal(label.substr(1, dash - 1)).value_or(-1.0),
            ParseReal(label.substr(dash + 3, label.size() - dash - 4)).value_or(-1.0)};
}

std::vector<ValuePair> CurveNodes(const TGrafForm1& g, int i) {
    std::vector<ValuePair> out;
    for (SeriesNode* n = g.Curve(i).List.get()->Next; n; n = n->Next) out.push_back({n->X, n->Y});
    return out;
}

class MonthsAfterJanuary : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->show();
        for (const char* table : {"TabAlex.txt", "TabAlexV.txt", "TabBivar.txt", "TabTstud.txt", "TabTtest.txt", "TabPMT.txt", "TabCumD.txt"})
            WriteFile(path(table), "table\n");
        Dec_Places = 2;
    }
    void TearDown() override {
        window_test::DeleteTopLevel<TTestFormAB, TTestForm1, TRegressionForm, TGrafForm1, TEditForm>();
        FrameTest::TearDown();
    }
    bool open(const std::string& name, const std::string& text) {
        if (controller->fileCount() > 0 && !menu_bar_path::Choose(*frame, {"&File", "C&lose All"})) return false;
        WriteFile(path(name), text);
        desk.expectOpenFiles({path(name)});
        return menu_bar_path::Choose(*frame, {"&File", "&Open ..."}) &&
               ProgramWorkspace().CurrentFileName == path(name);
    }
    template <class T>
    T* run(const std::vector<std::string>& menu) {
        const auto before = window_test::All<T>();
        if (menu.size() != 2) return nullptr;
        if (!menu_bar_path::Choose(*frame, {QString::fromStdString(menu[0]), QString::fromStdString(menu[1])}))
            return nullptr;
        window_test::Settle();
        return window_test::NewSince(before);
    }
    // Clicks a button and gives back the graph it opened, redrawn.
    TGrafForm1* graphOf(QPushButton* button) {
        const auto before = window_test::All<TGrafForm1>();
        button->click();
        TGrafForm1* g = window_test::NewSince(before);
        if (g) g->RedrawGraph();
        return g;
    }
    std::vector<Row> save(QPushButton* button, const std::string& name) {
        std::filesystem::remove(path(name));
        desk.expectSaveFile(path(name));
        button->click();
        return Rows(path(name));
    }
};

// The series from July and from December: the change in March 1975 and the
// two parts of Split&Test, each with its own T and its own change, as
// worked out here on the values of the part.
TEST_F(MonthsAfterJanuary, SnhtAndItsSplitAndTestFindTheChangeAtItsMonth) {
    for (const int first : {6, 11}) {
        SCOPED_TRACE(first);
        const std::vector<double> v = Values(first);
        ASSERT_TRUE(open("m" + std::to_string(first + 1) + ".txt", FileText(v, first)));
        TTestFormAB* whole = run<TTestFormAB>({"Homog &1", "&SNHT - Single Series (shift)"});
        ASSERT_NE(whole, nullptr);
        const Snht all = SnhtOf(v);
        const int before = kMarch1975 - first;  // 164 from July, 159 from December
        ASSERT_EQ(all.before, size_t(before));
        EXPECT_NEAR(whole->ChangeYear, MonthTime(kMarch1975), 1e-9);
        EXPECT_NEAR(whole->ToValue, all.T, 1e-6 * all.T);

        const auto windows = window_test::All<TTestFormAB>();
        whole->BitBtn5->click();
        window_test::Settle();
        std::vector<TTestFormAB*> parts;
        for (TTestFormAB* t : window_test::All<TTestFormAB>())
            if (std::find(windows.begin(), windows.end(), t) == windows.end()) parts.push_back(t);
        ASSERT_EQ(parts.size(), 2u);
        if (parts[0]->SeriesCopy.get()->X > parts[1]->SeriesCopy.get()->X) std::swap(parts[0], parts[1]);
        struct Part {
            std::vector<double> values;
            double firstTime, change, lastTime;
        };
        const Part expected[] = {
            {std::vector<double>(v.begin(), v.begin() + before), MonthTime(first), MonthTime(kJuly1968),
             MonthTime(kMarch1975 - 1)},
            {std::vector<double>(v.begin() + before, v.end()), MonthTime(kMarch1975), MonthTime(kJanuary1983),
             MonthTime(first + kMonths - 1)},
        };
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            TTestFormAB* w = parts[size_t(i)];
            const Part& e = expected[i];
            EXPECT_EQ(Velikost(w->SeriesCopy.get()), int32_t(e.values.size()));
            EXPECT_NEAR(w->SeriesCopy.get()->X, e.firstTime, 1e-9);
            const auto [from, to] = PeriodTimes(w->Label1->text().toStdString());
            EXPECT_NEAR(from, e.firstTime, 0.0051);
            EXPECT_NEAR(to, e.lastTime, 0.0051);
            const Snht t = SnhtOf(e.values);
            EXPECT_NEAR(w->ToValue, t.T, 1e-6 * t.T);
            EXPECT_NEAR(w->ChangeYear, e.change, 1e-9);
            EXPECT_NEAR(e.firstTime + double(t.before) / 12.0, e.change, 1e-9);
            // The saved values of a part start at its own first month.
            const std::vector<Row> rows = save(w->BitBtn3, "Ti_values.txt");
            ASSERT_EQ(rows.size(), e.values.size() - 1);
            EXPECT_NEAR(rows.front().time, e.firstTime, 0.0051);
        }
    }
}

// The test values saved and drawn by the test windows: a series from July
// (and December) gives the rows of the same values labelled from January,
// every label moved by the six (eleven) months added; the largest statistic
// of the SNHT, Worsley, Pettitt and bivariate tests stands at February
// 1975, the last month before the change.
TEST_F(MonthsAfterJanuary, SavedAndDrawnTestValuesStandAtTheMonthsOfTheirValues) {
    struct Window {
        std::vector<std::string> menu;
        bool singleSeriesWindow;  // TTestForm1, else TTestFormAB
        bool pair;
        std::string file;
        int firstPosition;  // the position of the first statistic
        bool peaksBeforeTheChange = true;
    };
    const Window windows[] = {
        {{"Homog &1", "&SNHT - Single Series (shift)"}, false, false, "Ti_values.txt", 1},
        {{"Homog &1", "SNHT version II (shift)"}, false, false, "Ti_values.txt", 2},
        {{"Homog &1", "&Worsley Lilkelihood Ratio Test"}, true, false, "TkValues.txt", 1},
        {{"Homog &1", "&Mann-Whitney-Pettit Test"}, true, false, "TkValues.txt", 1},
        {{"Homog &2", "&Bivariate Test"}, false, true, "Ti_values.txt", 1},
        {{"Homog &1", "T - &test"}, true, false, "TkValues.txt", 3, false},
        {{"Homog &1", "Penalized maximal t-test (PMT)"}, true, false, "TkValues.txt", 2, false},
        {{"Homog &1", "Cumulative &Deviations"}, true, false, "TkValues.txt", 1, false},
    };
    for (const Window& win : windows) {
        SCOPED_TRACE(win.menu.back());
        // The values and the rows of the twin labelled from January.
        auto rowsOf = [&](int calendarFirst, int labelFirst, std::vector<ValuePair>& curve) {
            std::vector<Row> rows;
            if (!open("s" + std::to_string(labelFirst) + ".txt", FileText(Values(calendarFirst), labelFirst, win.pair)))
                return rows;
            QPushButton *graph = nullptr, *saveButton = nullptr;
            if (win.singleSeriesWindow) {
                TTestForm1* w = run<TTestForm1>(win.menu);
                if (!w) return rows;
                graph = w->BitBtn2;
                saveButton = w->BitBtn3;
            } else {
                TTestFormAB* w = run<TTestFormAB>(win.menu);
                if (!w) return rows;
                graph = w->BitBtn2;
                saveButton = w->BitBtn3;
            }
            TGrafForm1* g = graphOf(graph);
            if (g && g->CurveCount() == 1) curve = CurveNodes(*g, 1);
            rows = save(saveButton, win.file);
            window_test::DeleteTopLevel<TTestFormAB, TTestForm1, TGrafForm1>();
            return rows;
        };
        for (const int first : {6, 11}) {
            SCOPED_TRACE(first);
            std::vector<ValuePair> twinCurve, curve;
            const std::vector<Row> twin = rowsOf(first, 0, twinCurve);
            const std::vector<Row> rows = rowsOf(first, first, curve);
            ASSERT_GE(rows.size(), 300u);
            ASSERT_EQ(rows.size(), twin.size());
            EXPECT_NEAR(rows.front().time, MonthTime(first + win.firstPosition - 1), 0.0051);
            size_t largest = 0;
            for (size_t j = 0; j < rows.size(); ++j) {
                EXPECT_EQ(rows[j].value, twin[j].value) << j;
                EXPECT_NEAR(rows[j].time, twin[j].time + first / 12.0, 0.0051) << j;
                if (ParseReal(rows[j].value).value_or(0) > ParseReal(rows[largest].value).value_or(0)) largest = j;
            }
            if (win.peaksBeforeTheChange) {
                EXPECT_NEAR(rows[largest].time, MonthTime(kMarch1975 - 1), 0.0051);
            }
            // The graph draws the same points.
            ASSERT_EQ(curve.size(), rows.size());
            ASSERT_EQ(twinCurve.size(), rows.size());
            for (size_t j = 0; j < rows.size(); ++j) {
                EXPECT_NEAR(curve[j].X, rows[j].time, 0.0051) << j;
                EXPECT_NEAR(curve[j].X, twinCurve[j].X + first / 12.0, 1e-9) << j;
            }
        }
    }
}

// Polynomial regression of 360 months: the fitted values and residuals are
// saved, drawn and plotted at the month of each value, from January as from
// July.
TEST_F(MonthsAfterJanuary, RegressionsStandAtTheMonthsOfTheirValues) {
    struct Case {
        std::vector<std::string> menu;
        int first;
    };
    const Case cases[] = {
        {{"&Statistics", "&Polynomial Regression (X=time)"}, 0},
        {{"&Statistics", "&Polynomial Regression (X=time)"}, 6},
        {{"&Statistics", "&Regression for Several Parts ..."}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu.back() + " " + std::to_string(c.first));
        ASSERT_TRUE(open("r" + std::to_string(c.first) + ".txt", FileText(Values(c.first), c.first)));
        if (c.menu.back().find("Polynomial") != std::string::npos) {
            desk.expectInput("2");
        } else {
            desk.expectForm(RegressionPartsForm, [](platform::FormModel& m) {
                m.fields["Edit1"] = "3";
                m.fields["Edit2"] = "24";
                m.fields["Method"] = "0";
            });
        }
        TRegressionForm* w = run<TRegressionForm>(c.menu);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->Fitted);
        const std::vector<Row> rows = save(w->Button4, "Y_Res.txt");
        ASSERT_EQ(rows.size(), size_t(kMonths));
        // 1961 ... 1990.92 for the months of 1961-1990.
        for (size_t j = 0; j < rows.size(); ++j) EXPECT_NEAR(rows[j].time, MonthTime(c.first + int(j)), 0.0051) << j;
        // The data, the fit and the residuals over the months of the data.
        TGrafForm1* g = graphOf(w->BitBtn2);
        ASSERT_NE(g, nullptr);
        for (int i = 1; i <= g->CurveCount(); ++i) {
            const std::vector<ValuePair> curve = CurveNodes(*g, i);
            ASSERT_EQ(curve.size(), size_t(kMonths)) << i;
            EXPECT_NEAR(curve.front().X, MonthTime(c.first), 1e-9) << i;
            EXPECT_NEAR(curve.back().X, MonthTime(c.first + kMonths - 1), 1e-9) << i;
        }
        TGrafForm1* res = graphOf(w->BitBtn5);
        ASSERT_NE(res, nullptr);
        ASSERT_EQ(res->CurveCount(), 1);
        const std::vector<ValuePair> residuals = CurveNodes(*res, 1);
        ASSERT_EQ(residuals.size(), size_t(kMonths));
        EXPECT_NEAR(residuals.front().X, MonthTime(c.first), 1e-9);
        EXPECT_NEAR(residuals.back().X, MonthTime(c.first + kMonths - 1), 1e-9);
        window_test::DeleteTopLevel<TRegressionForm, TGrafForm1, TEditForm>();
    }
}

// The example daily file: the overviews of the SNHT and Pettitt windows and
// the statistics of all series hold the twelve months; the day numbers of
// the file are no thirteenth series.
TEST_F(MonthsAfterJanuary, ResultsOverAllSeriesOfADailyFileHoldItsTwelveMonths) {
    std::ifstream in(std::string(VEMTAR_EXAMPLES) + "/series/daily_precipitation.txt");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(open("daily.txt", text.str()));
    Workspace& ws = ProgramWorkspace();
    ASSERT_EQ(ws.SeriesCount, 13);
    auto seriesLines = [](const std::string& overview) {
        std::vector<int> numbers;
        std::istringstream lines(overview);
        // "     12:   ..." - the lines of the whole series; those of
        // their parts stand further right.
        for (std::string l; std::getline(lines, l);)
            if (l.find(':') == 8 && l.find_first_not_of(' ') >= 5)
                numbers.push_back(ParseInteger(l.substr(0, 8)).value_or(0));
        return numbers;
    };
    std::vector<int> months(12);
    for (int m = 1; m <= 12; ++m) months[size_t(m - 1)] = m;
    ASSERT_NE(run<TTestFormAB>({"Homog &1", "&SNHT - Single Series (shift)"}), nullptr);
    EXPECT_EQ(seriesLines(ws.OverviewText), months) << ws.OverviewText;
    ASSERT_NE(run<TTestForm1>({"Homog &1", "&Mann-Whitney-Pettit Test"}), nullptr);
    EXPECT_EQ(seriesLines(ws.OverviewText), months) << ws.OverviewText;

    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Statistics", "Statistical Charactesistics for A&ll Series"}));
    // One column per series, each closed by ";": the means of the twelve
    // months, no mean day number.
    std::istringstream table(ws.OverviewText);
    bool found = false;
    for (std::string l; std::getline(table, l);) {
        if (l.find("Arithmetic Mean") == std::string::npos) continue;
        found = true;
        EXPECT_EQ(std::count(l.begin(), l.end(), ';'), 12) << l;
    }
    EXPECT_TRUE(found) << ws.OverviewText;
}

} // namespace
