// Paths a user takes through the frame's menu bar that no other test walks
// whole: the graph of a single-series test, the graph options page and the
// graphs of the open data reached in the menu bar, Esc in the middle of an
// automation run, and a batch list opened while files are open.

#include "analysis/windows/automation_window.h"
#include "app/batch_mode.h"
#include "app/four_kinds_data.h"
#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "homogeneity/windows/single_series_window.h"
#include "homogeneity/windows/window_test_support.h"
#include "ui/busy_jobs.h"
#include "ui/edit_form.h"
#include "ui/graph_commands.h"
#include "ui/graph_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>

using menu_bar_path::Choose;
using testing_support::ReadFile;
using testing_support::WriteFile;
using namespace four_kinds;

namespace {

std::vector<TGrafForm1*> Graphs() { return window_test::All<TGrafForm1>(); }
TGrafForm1* GraphAfter(const std::vector<TGrafForm1*>& before) { return window_test::NewSince(before); }

std::vector<ValuePair> CurveNodes(const TGrafForm1& g, int i) {
    std::vector<ValuePair> out;
    for (SeriesNode* n = g.Curve(i).List.get()->Next; n; n = n->Next) out.push_back({n->X, n->Y});
    return out;
}

// A number as the window prints it, and half the unit of its last decimal
// (monthly and daily data print their statistics with automatic decimals).
struct Printed {
    double value = 0.0;
    double halfUnit = 0.5;
};
std::optional<Printed> ReadPrinted(const std::string& text) {
    const std::string t = Trim(text);
    const auto v = ParseReal(t);
    if (!v) return std::nullopt;
    const size_t point = t.find('.');
    const int decimals = point == std::string::npos ? 0 : int(t.size() - point - 1);
    return Printed{*v, 0.5 * std::pow(10.0, -decimals) + 1e-12};
}

// The numbers after "label:  " of a detail line, split at the commas.
std::vector<Printed> DetailNumbers(const std::string& line) {
    std::vector<Printed> out;
    const size_t colon = line.find(":  ");
    if (colon == std::string::npos) return out;
    std::istringstream rest(line.substr(colon + 3));
    for (std::string field; std::getline(rest, field, ',');)
        if (auto v = ReadPrinted(field)) out.push_back(*v);
    return out;
}

void PressEsc(QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

class UserPaths : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        for (const char* table : {"TabCumD.txt", "TabTtest.txt", "TabTstud.txt", "TabPMT.txt"})
            WriteFile(path(table), "table\n");
        frame->show();
    }
    void TearDown() override {
        desk.onProcessEvents = nullptr;
        if (RadyZjistiForm1) delete RadyZjistiForm1.data();
        window_test::DeleteTopLevel<TTestForm1, TGrafForm1, TEditForm>();
        FrameTest::TearDown();
    }
    // Opens a data file through File > Open in the menu bar.
    bool openByMenu(const std::string& name, const std::string& text) {
        WriteFile(path(name), text);
        desk.expectOpenFiles({path(name)});
        return Choose(*frame, {"&File", "&Open ..."}) && ws.CurrentFileName == path(name);
    }
    template <class T>
    T* newest() {
        return window_test::Newest<T>(frame->mdiArea());
    }
    TGrafForm1* newestGraph() {
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* g = qobject_cast<TGrafForm1*>(sub->widget())) {
                if (frame->mdiArea()->activeSubWindow() == sub) return g;
            }
        return nullptr;
    }
    Workspace& ws = ProgramWorkspace();
};

}  // namespace

// "&Graph" of the single-series test window draws the statistic the window
// lists in its details: one point per split at the time of that split, with
// the value of its detail line, and the largest of them is the value the
// window shows as its result; on annual, monthly, daily and date series.
TEST_F(UserPaths, SingleSeriesTestGraphShowsTheStatisticOfTheWindow) {
    Dec_Places = 1;
    struct Test {
        const char* item;
        size_t column;  // of the statistic in a detail line
    };
    const Test tests[] = {{"Cumulative &Deviations", 0}, {"T - &test", 0}, {"&Worsley Lilkelihood Ratio Test", 0},
                          {"&Mann-Whitney-Pettit Test", 1}, {"Penalized maximal t-test (PMT)", 0}};
    int fileNo = 0;
    for (Kind kind : {Kind::Annual, Kind::Monthly, Kind::Daily, Kind::Dates}) {
        SCOPED_TRACE(KindName(kind));
        const DataFile f = MakeFile(kind, false);
        ASSERT_TRUE(openByMenu("data" + std::to_string(++fileNo) + ".txt", f.text));
        // The times of the file's first series by their hundredth of a day.
        std::map<long long, std::string> labelAt;
        for (int32_t p = 1; p <= f.n(); ++p) labelAt[std::llround(f.times[size_t(p - 1)] * 3100.0)] = f.labels[size_t(p - 1)];
        for (const Test& t : tests) {
            SCOPED_TRACE(t.item);
            ASSERT_TRUE(Choose(*frame, {"Homog &1", t.item}));
            TTestForm1* w = newest<TTestForm1>();
            ASSERT_NE(w, nullptr);
            if (!w->TabSet1->isHidden()) {
                ASSERT_EQ(w->TabSet1->currentIndex(), 0);  // daily: January
            }
            const std::optional<Printed> shown = ReadPrinted(w->Labels[5]->text().toStdString());
            ASSERT_TRUE(shown) << w->Labels[5]->text().toStdString();
            w->Button3->click();  // "Show &Details"
            std::set<std::string> labels(f.labels.begin(), f.labels.end());
            std::map<std::string, std::vector<Printed>> details;
            for (const std::string& line : window_test::MemoLines(w->Memo1)) {
                const size_t colon = line.find(":  ");
                if (line.size() > 1 && line[0] == ' ' && colon != std::string::npos &&
                    labels.count(line.substr(1, colon - 1)))
                    details[line.substr(1, colon - 1)] = DetailNumbers(line);
            }

            const auto before = Graphs();
            w->BitBtn2->click();
            TGrafForm1* g = GraphAfter(before);
            ASSERT_NE(g, nullptr);
            EXPECT_TRUE(g->windowTitle().startsWith("Plots of Test Values:  data")) << g->windowTitle().toStdString();
            g->RedrawGraph();
            ASSERT_EQ(g->CurveCount(), 1);
            const std::vector<ValuePair> curve = CurveNodes(*g, 1);
            ASSERT_GE(curve.size(), 3u);
            // One detail line per point, none left over.
            EXPECT_EQ(curve.size(), details.size());
            double largest = -1e300;
            for (const ValuePair& p : curve) {
                const auto label = labelAt.find(std::llround(p.X * 3100.0));
                ASSERT_NE(label, labelAt.end()) << "a point at " << p.X << " where the data have no value";
                const auto line = details.find(label->second);
                ASSERT_NE(line, details.end()) << "no detail line of " << label->second;
                ASSERT_GT(line->second.size(), t.column) << label->second;
                const Printed& listed = line->second[t.column];
                EXPECT_NEAR(p.Y, listed.value, listed.halfUnit) << label->second;
                largest = std::max(largest, p.Y);
                // Drawn inside the axes.
                const double x = p.X - g->Axes.LabelBase;
                EXPECT_GE(x, g->Axes.XMin) << label->second;
                EXPECT_LE(x, g->Axes.XMax) << label->second;
                EXPECT_GE(p.Y, g->Axes.YMin) << label->second;
                EXPECT_LE(p.Y, g->Axes.YMax) << label->second;
            }
            EXPECT_NEAR(largest, shown->value, shown->halfUnit);
            w->close();
            window_test::DeleteTopLevel<TTestForm1, TGrafForm1>();
        }
    }
}

// With a missing value the window lists no details; its graph shows the
// statistic it saves, value by value at the same times, and a gap at the
// time of the missing value.
TEST_F(UserPaths, SingleSeriesTestGraphWithAMissingValueShowsWhatTheWindowSaves) {
    Dec_Places = 1;  // times written as the data file's labels
    int fileNo = 0;
    for (Kind kind : {Kind::Annual, Kind::Monthly, Kind::Daily, Kind::Dates}) {
        SCOPED_TRACE(KindName(kind));
        const DataFile f = MakeFile(kind, true);
        ASSERT_TRUE(openByMenu("gap" + std::to_string(++fileNo) + ".txt", f.text));
        std::map<long long, std::string> labelAt;
        for (int32_t p = 1; p <= f.n(); ++p) labelAt[std::llround(f.times[size_t(p - 1)] * 3100.0)] = f.labels[size_t(p - 1)];
        for (const char* item : {"T - &test", "&Mann-Whitney-Pettit Test"}) {
            SCOPED_TRACE(item);
            ASSERT_TRUE(Choose(*frame, {"Homog &1", item}));
            TTestForm1* w = newest<TTestForm1>();
            ASSERT_NE(w, nullptr);
            const std::string saved = path("tk" + std::to_string(fileNo) + item[1] + ".txt");
            desk.expectSaveFile(saved);
            w->BitBtn3->click();
            const std::vector<Row> rows = ReadRows(saved);
            const auto before = Graphs();
            w->BitBtn2->click();
            TGrafForm1* g = GraphAfter(before);
            ASSERT_NE(g, nullptr);
            g->RedrawGraph();
            ASSERT_EQ(g->CurveCount(), 1);
            const std::vector<ValuePair> curve = CurveNodes(*g, 1);
            ASSERT_EQ(curve.size(), rows.size());
            bool gap = false;
            for (size_t j = 0; j < curve.size(); ++j) {
                const auto label = labelAt.find(std::llround(curve[j].X * 3100.0));
                ASSERT_NE(label, labelAt.end()) << curve[j].X;
                EXPECT_EQ(label->second, rows[j].label);
                if (label->second == f.labels[size_t(f.missingAt - 1)]) {
                    gap = true;
                    EXPECT_EQ(curve[j].Y, Missing_Values);
                    EXPECT_EQ(rows[j].value, Missing_Values);
                } else {
                    EXPECT_NEAR(curve[j].Y, rows[j].value, 0.0501) << rows[j].label;
                }
            }
            EXPECT_TRUE(gap);
            w->close();
            window_test::DeleteTopLevel<TTestForm1, TGrafForm1>();
        }
    }
}

// Esc in the middle of an automation run, while the run opens the third of
// four files: the question names the automation, Yes stops the run there.
// The report (file and window) holds the lines of the first two files and
// says the run was cut; the Esc reaches no control of the window, neither
// as Esc nor as a Space (the focused box keeps its state, the window stays
// open with its report); Interrupted stops the item list of a batch.
TEST_F(UserPaths, EscInTheMiddleOfAnAutomationRunStopsItAfterTheFilesDone) {
    Dec_Places = 1;
    struct Item {
        int index;           // in the first list
        const char* report;  // the report's name
        platform::Answer answer;
    };
    for (const Item& item : {Item{0, "SaveResults.txt", platform::Answer::Yes},
                             Item{11, "SaveResults_MWP.txt", platform::Answer::Yes},
                             Item{0, "SaveResults.txt", platform::Answer::No}}) {
        const bool stop = item.answer == platform::Answer::Yes;
        SCOPED_TRACE(std::string(item.report) + (stop ? ", Yes" : ", No"));
        if (controller->fileCount() > 0) {
            ASSERT_TRUE(Choose(*frame, {"&File", "C&lose All"}));
        }
        for (int k = 1; k <= 4; ++k) {
            std::string text;
            for (int y = 1961; y <= 1990; ++y)
                text += std::to_string(y) + " " + FixedText(k + 0.1 * ((y * 7 + k) % 11) + (y >= 1975 ? 1.0 : 0.0), 1) + "\n";
            ASSERT_TRUE(openByMenu("st" + std::to_string(k) + ".txt", text));
        }
        ws.Interrupted = false;
        ASSERT_TRUE(Choose(*frame, {"&Tools", "Automation - &Gather from All Files ..."}));
        ASSERT_TRUE(RadyZjistiForm1);
        TRadyZjistiForm1* w = RadyZjistiForm1.data();
        ASSERT_TRUE(w->ScanDone);
        w->RBOther3->click();
        w->ComboBox1->setCurrentIndex(item.index);
        // A Space would tick the focused box; Esc must not.
        w->CBMergeF1->setFocus();
        const bool merge = w->CBMergeF1->isChecked();

        int asked = 0;
        desk.onProcessEvents = [&] {
            if (asked == 0 && ws.CurrentFileName == path("st3.txt")) {
                ++asked;
                QWidget* focus = QApplication::focusWidget();
                PressEsc(focus ? focus : static_cast<QWidget*>(w->CBMergeF1));
            }
        };
        desk.expect("Terminate the process? ", item.answer);
        // The run asks nothing itself (every other dialog would still fail
        // the test as unexpected); the question is the user's, who pressed Esc.
        desk.dialogsForbidden = [] { return false; };
        w->BitBtn1OK->click();
        desk.onProcessEvents = nullptr;
        desk.dialogsForbidden = [] { return !ProgramWorkspace().InteractiveRun; };
        ASSERT_EQ(asked, 1);
        ASSERT_FALSE(desk.dialogs().empty());
        EXPECT_EQ(desk.dialogs().back().text.rfind("Terminate the process? \r", 0), 0u) << desk.dialogs().back().text;
        EXPECT_EQ(ws.Interrupted, stop);
        const std::string saved = ReadFile(path(item.report));
        if (!stop) {
            // No: the run goes on to the last file.
            EXPECT_NE(saved.find("st4.txt"), std::string::npos) << saved;
            EXPECT_EQ(saved.find("interrupted"), std::string::npos) << saved;
            EXPECT_EQ(w->CBMergeF1->isChecked(), merge);
            delete RadyZjistiForm1.data();
            continue;
        }

        // The report file: its header, then st1 and st2, then the cut.
        EXPECT_NE(saved.find("st1.txt"), std::string::npos) << saved;
        EXPECT_NE(saved.find("st2.txt"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("st3.txt"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("st4.txt"), std::string::npos) << saved;
        // The file says so too: a report cut short is never taken for a
        // whole one.
        EXPECT_GT(saved.find(" ... interrupted! "), saved.rfind("st2.txt")) << saved;
        EXPECT_NE(saved.find(" ... interrupted! "), std::string::npos) << saved;
        // The shown report ends with the cut and where it was saved.
        ASSERT_TRUE(RadyZjistiForm1);
        const std::vector<std::string> memo = w->MemoLines();
        const auto cut = std::find(memo.begin(), memo.end(), " ... interrupted! ");
        ASSERT_NE(cut, memo.end()) << testing::PrintToString(memo);
        bool st2Before = false;
        for (auto l = memo.begin(); l != cut; ++l) st2Before |= l->find("st2.txt") != std::string::npos;
        EXPECT_TRUE(st2Before);
        for (const std::string& l : memo) EXPECT_EQ(l.find("st3.txt"), std::string::npos) << l;
        EXPECT_NE(std::find(memo.begin(), memo.end(), " Saved to " + path(item.report)), memo.end())
            << testing::PrintToString(memo);
        EXPECT_EQ(w->CBMergeF1->isChecked(), merge);
        EXPECT_FALSE(AnyJobBusy());
        EXPECT_TRUE(ws.InteractiveRun);
        delete RadyZjistiForm1.data();
    }
}

// A batch list given on the command line while files are open, without
// automation items: "Open all the N files?"; with LD_closeopenfiles the
// files open before are closed first, without it they stay; No opens
// nothing and leaves the open files as they were. The automation window
// opens on the files.
TEST_F(UserPaths, BatchListOpensItsFilesAndClosesTheOpenOnesWhenSet) {
    ASSERT_TRUE(openByMenu("a.txt", "1961 1\n1962 2\n1963 3\n"));
    ASSERT_TRUE(openByMenu("b.txt", "1961 4\n1962 5\n1963 6\n"));
    std::filesystem::create_directory(path("net"));
    WriteFile(path("net/c.txt"), "1971 1\n1972 2\n1973 3\n");
    WriteFile(path("net/d.txt"), "1971 4\n1972 5\n1973 6\n");
    WriteFile(path("net/list.txt"), "c.txt\n  d.txt  \n");
    struct Case {
        bool close;
        platform::Answer answer;
        std::vector<std::string> open;
    };
    const Case cases[] = {
        {true, platform::Answer::No, {path("a.txt"), path("b.txt")}},
        {true, platform::Answer::Yes, {path("net/c.txt"), path("net/d.txt")}},
        {false, platform::Answer::Yes, {path("net/c.txt"), path("net/d.txt"), path("a.txt"), path("b.txt")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.close ? "closing" : "keeping") + (c.answer == platform::Answer::Yes ? ", yes" : ", no"));
        if (!c.close) {
            // The files of the first run stay; a and b come back.
            ASSERT_TRUE(openByMenu("a.txt", "1961 1\n1962 2\n1963 3\n"));
            ASSERT_TRUE(openByMenu("b.txt", "1961 4\n1962 5\n1963 6\n"));
        }
        LD_closeopenfiles = c.close;
        ws.AutomationMode = false;
        desk.expect("Open all the 2 files?", c.answer);
        Go_batch(path("net/list.txt"));
        EXPECT_FALSE(ws.AutomationMode);
        std::vector<std::string> open = controller->fileNames();
        std::vector<std::string> expected = c.open;
        std::sort(open.begin(), open.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(open, expected);
        EXPECT_EQ(bool(RadyZjistiForm1), c.answer == platform::Answer::Yes);
        if (RadyZjistiForm1) {
            // The automation offers the files open now.
            EXPECT_EQ(RadyZjistiForm1->NumberFileLabel5->text().toStdString(), std::to_string(c.open.size()));
            delete RadyZjistiForm1.data();
        }
    }
    EXPECT_TRUE(desk.queueEmpty());
}

// The graphs of the open data chosen in the frame's menu bar draw the data
// of the file: both series of a pair, their differences and ratios, the
// scatterplot, the Craddock test and the double mass curve.
TEST_F(UserPaths, OpenDataGraphsOfAPairThroughTheMenuBar) {
    const std::vector<double> ref = {10, 12, 11, 13, 12, 14, 13, 15};
    const std::vector<double> cand = {11, 12, 13, 13, 15, 14, 16, 17};
    std::string text;
    for (size_t i = 0; i < ref.size(); ++i)
        text += std::to_string(1961 + i) + " " + FixedText(ref[i], 1) + " " + FixedText(cand[i], 1) + "\n";
    ASSERT_TRUE(openByMenu("pair.txt", text));
    ASSERT_TRUE(Choose(*frame, {"&Options", "&Differences"}));
    ASSERT_TRUE(IsDifferencesMode(ws.SeriesMode));
    auto graphOf = [&](std::initializer_list<QString> item) -> TGrafForm1* {
        const auto before = Graphs();
        if (!Choose(*frame, item)) {
            ADD_FAILURE() << "cannot choose " << item.end()[-1].toStdString();
            return nullptr;
        }
        TGrafForm1* g = GraphAfter(before);
        if (g) g->RedrawGraph();
        return g;
    };
    auto xs = [](const std::vector<ValuePair>& v) {
        std::vector<double> out;
        for (const ValuePair& p : v) out.push_back(p.X);
        return out;
    };
    auto ys = [](const std::vector<ValuePair>& v) {
        std::vector<double> out;
        for (const ValuePair& p : v) out.push_back(p.Y);
        return out;
    };
    std::vector<double> years, difference, ratio, cumRef, cumCand;
    double a = 0, b = 0;
    for (size_t i = 0; i < ref.size(); ++i) {
        years.push_back(1961.0 + double(i));
        difference.push_back(cand[i] - ref[i]);
        ratio.push_back(cand[i] / ref[i]);
        cumRef.push_back(a += ref[i]);
        cumCand.push_back(b += cand[i]);
    }

    TGrafForm1* g = graphOf({"&View", "&Graph - Plot Series"});
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->CurveCount(), 2);
    EXPECT_EQ(xs(CurveNodes(*g, 1)), years);
    EXPECT_EQ(ys(CurveNodes(*g, 1)), ref);
    EXPECT_EQ(ys(CurveNodes(*g, 2)), cand);

    // The item names the relation of the mode.
    g = graphOf({"&View", "Graph - Plot Differences "});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle().toStdString(), " Plot of Differences:  pair.txt");
    ASSERT_EQ(g->CurveCount(), 1);
    EXPECT_EQ(xs(CurveNodes(*g, 1)), years);
    const std::vector<double> d = ys(CurveNodes(*g, 1));
    ASSERT_EQ(d.size(), difference.size());
    for (size_t i = 0; i < d.size(); ++i) EXPECT_NEAR(d[i], difference[i], 1e-12) << i;

    g = graphOf({"&View", "Graph - Sca&tterplot"});
    ASSERT_NE(g, nullptr);
    ASSERT_GE(g->CurveCount(), 1);
    EXPECT_EQ(xs(CurveNodes(*g, 1)), ref);
    EXPECT_EQ(ys(CurveNodes(*g, 1)), cand);

    g = graphOf({"Homog &2", "&Craddock's Test"});
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->CurveCount(), 2);
    const std::vector<double> c = ys(CurveNodes(*g, 1));
    ASSERT_EQ(c.size(), difference.size());
    for (size_t i = 0; i < c.size(); ++i) EXPECT_NEAR(c[i], difference[i], 1e-12) << i;

    g = graphOf({"Homog &2", "Double &Mass Curve"});
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->CurveCount(), 1);
    EXPECT_EQ(xs(CurveNodes(*g, 1)), cumRef);
    EXPECT_EQ(ys(CurveNodes(*g, 1)), cumCand);

    controller->RadioButton6->click();  // "&Ratios (Precipitation)"
    ASSERT_EQ(ws.SeriesMode, 3);
    g = graphOf({"&View", "Graph - Plot Ratios "});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle().toStdString(), " Plot of Ratios:  pair.txt");
    const std::vector<double> r = ys(CurveNodes(*g, 1));
    ASSERT_EQ(r.size(), ratio.size());
    for (size_t i = 0; i < r.size(); ++i) EXPECT_NEAR(r[i], ratio[i], 1e-12) << i;
}

// "Graph - All Series of a File" and "Graph - a Series of All files" draw
// every value at the time it has in the file: years, months or days.
TEST_F(UserPaths, GraphsOfAllSeriesThroughTheMenuBarLieOnTheTimesOfTheData) {
    for (Kind kind : {Kind::Annual, Kind::Monthly, Kind::Daily, Kind::Dates}) {
        SCOPED_TRACE(KindName(kind));
        if (controller->fileCount() > 0) {
            ASSERT_TRUE(Choose(*frame, {"&File", "C&lose All"}));
        }
        const DataFile f = MakeFile(kind, true);
        // Two files of one series for "a Series of All files"; a file of two
        // columns (a daily file: its thirteen) for "All Series of a File".
        ASSERT_TRUE(openByMenu("other.txt", f.text));
        ASSERT_TRUE(openByMenu("one.txt", f.text));
        auto expectOnTimes = [&](TGrafForm1* g, int curve) {
            ASSERT_NE(g, nullptr);
            ASSERT_GE(g->CurveCount(), curve);
            std::vector<double> xs, expected;
            for (const ValuePair& p : CurveNodes(*g, curve)) xs.push_back(std::round(p.X * 3100.0) / 3100.0);
            for (double t : f.times) expected.push_back(std::round(t * 3100.0) / 3100.0);
            // The curve spans the times of the data (a series of all files
            // may add the missing code around a shorter file).
            ASSERT_GE(xs.size(), expected.size());
            const auto start = std::find(xs.begin(), xs.end(), expected.front());
            ASSERT_NE(start, xs.end());
            EXPECT_EQ(std::vector<double>(start, start + std::min<ptrdiff_t>(xs.end() - start, ptrdiff_t(expected.size()))),
                      expected);
        };
        {
            const auto before = Graphs();
            ASSERT_TRUE(Choose(*frame, {"&View", "Graph - a Series of All files"}));
            TGrafForm1* g = GraphAfter(before);
            ASSERT_NE(g, nullptr);
            g->RedrawGraph();
            expectOnTimes(g, 1);
            expectOnTimes(g, 2);
        }
        std::string text = f.text;
        if (kind == Kind::Annual || kind == Kind::Monthly) {
            std::istringstream lines(f.text);
            text.clear();
            for (std::string l; std::getline(lines, l);) text += l + "  5.5\n";
        }
        ASSERT_TRUE(openByMenu("file.txt", text));
        if (kind == Kind::Annual || kind == Kind::Monthly) {
            controller->RadioButton4->click();  // "Simple series": both columns apart
            ASSERT_EQ(ws.SeriesCount, 2);
        }
        {
            const auto before = Graphs();
            ASSERT_TRUE(Choose(*frame, {"&View", "Graph - All Series of a File"}));
            TGrafForm1* g = GraphAfter(before);
            ASSERT_NE(g, nullptr);
            g->RedrawGraph();
            // Daily data: the twelve months; the day column that the file
            // also holds is no series to draw.
            const int curves = kind == Kind::Dates ? 1 : kind == Kind::Daily ? 12 : 2;
            ASSERT_EQ(ws.SeriesCount, kind == Kind::Dates ? 0 : kind == Kind::Daily ? 13 : curves);
            ASSERT_EQ(g->CurveCount(), curves);
            // Every series of the file at the times of the first.
            for (int c = 1; c <= curves; ++c) expectOnTimes(g, c);
        }
        window_test::DeleteTopLevel<TGrafForm1>();
    }
}

// The graph options page reached in the frame's menu bar while a graph of
// the open data is active: it offers the period of the data as the first
// and last year (day numbers of a date series); a smaller x size and a y
// maximum change the picture and keep every value on it (the last year of
// monthly and daily data to its end); narrowing the years moves the labels.
TEST_F(UserPaths, GraphOptionsPageThroughTheMenuBar) {
    struct Case {
        Kind kind;
        const char* first;
        const char* last;
    };
    for (const Case& c : {Case{Kind::Annual, "1951", "1990"}, Case{Kind::Monthly, "1961", "1965"},
                          Case{Kind::Daily, "1991", "1992"}, Case{Kind::Dates, "60", "119"}}) {
        SCOPED_TRACE(KindName(c.kind));
        const DataFile f = MakeFile(c.kind, false);
        ASSERT_TRUE(openByMenu(std::string("plot_") + KindName(c.kind) + ".txt", f.text));
        const auto before = Graphs();
        ASSERT_TRUE(Choose(*frame, {"&View", "&Graph - Plot Series"}));
        TGrafForm1* g = GraphAfter(before);
        ASSERT_NE(g, nullptr);
        g->RedrawGraph();
        ASSERT_EQ(frame->mdiArea()->activeSubWindow(), g->parentWidget());
        const double xScale = g->Axes.XScale;
        const std::string first = c.first, last = c.last;
        desk.expectForm(GraphOptionsFormName, [&](platform::FormModel& m) {
            EXPECT_EQ(m.get("TimePlot"), "1");
            EXPECT_EQ(m.get("Edit2"), first);
            EXPECT_EQ(m.get("Edit1"), last);
            EXPECT_EQ(m.get("Edit9"), "100");
            m.fields["Edit9"] = "50";
            m.fields["Edit3"] = "100";
        });
        ASSERT_TRUE(Choose(*frame, {"&Graph", "&Options  ... "}));
        EXPECT_NEAR(g->Axes.XScale, xScale / 2, 1e-9 * xScale);
        EXPECT_DOUBLE_EQ(g->Axes.YMax, 100.0);
        // Every value still on the curve, inside the axes.
        for (const ValuePair& p : CurveNodes(*g, 1)) {
            EXPECT_LE(p.Y, g->Axes.YMax);
            EXPECT_GE(p.X - g->Axes.LabelBase, g->Axes.XMin);
            EXPECT_LE(p.X - g->Axes.LabelBase, g->Axes.XMax);
        }
        window_test::DeleteTopLevel<TGrafForm1>();
    }
    // Annual data: a narrower period labels its first year and not the
    // years before it.
    const DataFile f = MakeFile(Kind::Annual, false);
    ASSERT_TRUE(openByMenu("narrow.txt", f.text));
    const auto before = Graphs();
    ASSERT_TRUE(Choose(*frame, {"&View", "&Graph - Plot Series"}));
    TGrafForm1* g = GraphAfter(before);
    ASSERT_NE(g, nullptr);
    desk.expectForm(GraphOptionsFormName, [](platform::FormModel& m) {
        m.fields["Edit2"] = "1971";
        m.fields["Edit1"] = "1980";
    });
    ASSERT_TRUE(Choose(*frame, {"&Graph", "&Options  ... "}));
    EXPECT_EQ(g->Axes.LabelBase, 1971);
    bool shows1971 = false, shows1951 = false;
    for (const DrawnText& t : g->drawnTexts()) {
        shows1971 |= t.text == "1971";
        shows1951 |= t.text == "1951";
    }
    EXPECT_TRUE(shows1971);
    EXPECT_FALSE(shows1951);
}
