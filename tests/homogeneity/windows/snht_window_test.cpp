// The SNHT and bivariate window driven through the scripted desktop: the
// result labels, the critical-value text and the detail lines, the graph and
// the saved test values, the overview over a file with its tab strip, and
// the shared conventions of test windows (stale data, tab keys, the
// missing-value lock).

#include "core/numtext.h"
#include "core/workspace.h"
#include "ui/busy_jobs.h"
#include "ui/commands.h"
#include "core/seasons.h"
#include "ui/graph_form.h"
#include "app/frame_form.h"
#include "app/menus.h"
#include "app/series_controller.h"
#include "homogeneity/windows/snht_window.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>

#include <cmath>
#include <sstream>

using testing_support::HomeTest;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Builds a linked series whose head node holds the first year, with a second value of 0.1 for a
// one-column series and the first year again for a pair, then inserts the values at positions
// 1..n. When ys is given it must be at least as long as xs.
Series MakeSeries(double firstYear, const std::vector<double>& xs, const std::vector<double>& ys = {}) {
    SeriesCursor c;
    Vytvor(0, ValuePair{firstYear, ys.empty() ? 0.1 : firstYear}, c);
    Series s = c.Current;
    for (size_t i = 0; i < xs.size(); ++i) {
        // NaN is how the tests mark a gap; it is stored as Missing_Values, which the window then
        // counts (two NaNs give "n = 28").
        const double x = std::isnan(xs[i]) ? Missing_Values : xs[i];
        const double y = ys.empty() ? 0.0 : (std::isnan(ys[i]) ? Missing_Values : ys[i]);
        Vloz(int32_t(i + 1), ValuePair{x, y}, c);
    }
    // Index is set to the number of values inserted after the head node.
    s->Index = int32_t(xs.size());
    return s;
}

// 30 years from 1961, +2 from 1976 on.
std::vector<double> Step(double shift = 2.0, int at = 15) {
    std::vector<double> v;
    // The noise term 0.1*((i*7)%5-2) cycles through -0.2, 0, +0.2, -0.1, +0.1 every five years and
    // sums to zero. The step starts at index 15, which is 1976 for a series from 1961.
    for (int i = 0; i < 30; ++i) v.push_back(10.0 + (i >= at ? shift : 0.0) + 0.1 * ((i * 7) % 5 - 2));
    return v;
}

// Deferred deletes are flushed before the events are processed. Three rounds let deletions and
// events posted during one round, such as a graph closed by its test window, also finish.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

std::string Text(QLabel* l) { return l->text().toStdString(); }

// split keeps empty pieces, so blank memo lines and a trailing newline each become an empty string
// the tests can compare.
std::vector<std::string> MemoLines(QPlainTextEdit* m) {
    std::vector<std::string> out;
    for (const QString& l : m->toPlainText().split('\n')) out.push_back(l.toStdString());
    return out;
}

// Only a key press is sent, synchronously, so its effect is visible as soon as this returns.
void PressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
}

class TestFormAB : public HomeTest {
protected:
    // The windows work on the program's data.
    Workspace& ws = ProgramWorkspace();
    // Writes the four critical-value tables that the windows read, so the tests can compare the
    // memo with their first lines. It also names cand.txt as the candidate and ref.txt as the
    // reference, which appear in captions and the overview.
    void SetUp() override {
        HomeTest::SetUp();
        WriteFile(path("TabAlex.txt"), "Shift table\nn  T0\n");
        WriteFile(path("TabAlexD.txt"), "Double table\n");
        WriteFile(path("TabAlexV.txt"), "Variance table\n");
        WriteFile(path("TabBivar.txt"), "Bivariate table\n");
        ws.CurrentFileName = path("cand.txt");
        ws.PairSecondFile = ws.CurrentFileName;
        ws.PairFirstFile = path("ref.txt");
    }
    // Windows kept by the tests and any leftover test, graph or edit window are deleted through
    // QPointer. A window already deleted by Qt (a child, or closed with delete-on-close) reads as
    // null and is skipped, so nothing is freed twice.
    void TearDown() override {
        // Every window a test opened, whoever owns it.
        std::vector<QPointer<QWidget>> open(windows_.begin(), windows_.end());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TTestFormAB*>(w) || qobject_cast<TGrafForm1*>(w) || qobject_cast<TEditForm*>(w))
                open.emplace_back(w);
        for (auto& w : open)
            if (w) delete w.data();
        Settle();
        // List entries are 1-based, from 1 to SeriesCount; the count is zeroed so the next test
        // starts with an empty list.
        ZrusFrontu(ws.CurrentSeries);
        for (int i = 1; i <= ws.SeriesCount; ++i) ZrusFrontu(ws.SeriesList[size_t(i)]);
        ws.SeriesCount = 0;
        // No test may leave the missing-value lock held, because the workspace is shared by all
        // tests.
        EXPECT_EQ(ws.MissingInTest, 0);
        HomeTest::TearDown();
    }
    // Registers a window for TearDown and returns it, so it can wrap a creating call; a null
    // result is harmless.
    TTestFormAB* keep(TTestFormAB* w) {
        windows_.emplace_back(w);
        return w;
    }
    void loadSingle(const std::vector<double>& v) {
        ws.SeriesMode = 1;
        ws.FileKind = 1;
        ws.CurrentSeries = MakeSeries(1961, v);
    }
    // Each pair has a sine reference near 5 and a candidate equal to the reference plus Step. Only
    // series 2 gets a real step (3.0 from index 12, i.e. 1973); the others get a shift of 0. A
    // mode of 2 gives "Differences" in captions, 3 gives "Ratios".
    void loadMany(int count, uint8_t mode = 2) {
        ws.SeriesMode = mode;
        ws.FileKind = 2;
        ws.SeriesCount = count;
        for (int i = 1; i <= count; ++i) {
            std::vector<double> ref(30), cand = Step(i == 2 ? 3.0 : 0.0, 10 + i);
            for (int k = 0; k < 30; ++k) ref[k] = 5.0 + 0.3 * std::sin(k * 1.7 + i);
            for (int k = 0; k < 30; ++k) cand[k] += ref[k];
            ws.SeriesList[size_t(i)] = MakeSeries(1961, ref, cand);
        }
    }
    // QPointer so windows deleted elsewhere are seen as null.
    std::vector<QPointer<TTestFormAB>> windows_;
};

} // namespace

TEST_F(TestFormAB, SingleSeriesShowsResultTableAndDetails) {
    loadSingle(Step());
    TTestFormAB* w = keep(TestAlex(5));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "SNHT (Single Series):  cand.txt");
    EXPECT_EQ(w->BaseCaption, "SNHT (Single Series):  cand.txt");
    // 30 values from 1961 give the period 1961-1990. The step at index 15 is found at 1976.
    EXPECT_EQ(Text(w->Label1), "(1961 - 1990)");
    EXPECT_EQ(Text(w->Label5), "1976");
    EXPECT_EQ(Text(w->Label8), "(n = 30) ");
    EXPECT_TRUE(w->BitBtn4->isEnabled());  // the adjustment dialog
    EXPECT_FALSE(w->BitBtn5->isHidden());
    EXPECT_TRUE(ws.OverviewText.empty());
    // The memo starts with the heading, a blank line and the lines of TabAlex.txt as written in
    // SetUp.
    EXPECT_EQ(MemoLines(w->Memo1),
              (std::vector<std::string>{"Single shift of a mean level", "", "Shift table", "n  T0"}));

    // The first click switches to the details and renames the button to return to the table; the
    // year rows begin on the eighth line.
    w->Button3->click();
    EXPECT_EQ(w->Button3->text().toStdString(), "Ta&ble");
    auto lines = MemoLines(w->Memo1);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Single Shift of the Mean Level");
    EXPECT_EQ(lines[3], " Alexandersson Test");
    EXPECT_EQ(lines[7].substr(0, 7), "1961:  ");
    w->Button3->click();
    EXPECT_EQ(w->Button3->text().toStdString(), "Show &Details");
    // Going back shows only the table, without the heading lines shown when the window opened.
    EXPECT_EQ(MemoLines(w->Memo1), (std::vector<std::string>{"Shift table", "n  T0"}));
}

// "Show Details" shows what its own window computed, even after another
// window on the same data has run a different test.
TEST_F(TestFormAB, DetailsShowTheLinesOfTheirOwnWindow) {
    loadSingle(Step());
    // The lines each kind gives on these data.
    auto linesOf = [this](uint8_t kind) {
        // Runs the computation directly to get the reference lines for a kind; the test-value
        // series it returns is freed here.
        SnhtResults r;
        Series values = nullptr;
        EXPECT_EQ(Alexandersson(kind, 5, ws.CurrentSeries, r, values), TestOutcome::Done);
        ZrusFrontu(values);
        return r.Lines();
    };
    const std::vector<std::string> shiftLines = linesOf(5);
    const std::vector<std::string> secondLines = linesOf(110);
    // The check is only meaningful if the two kinds give different lines on these data.
    ASSERT_NE(shiftLines, secondLines);
    TTestFormAB* shift = keep(TestAlex(5));
    ASSERT_NE(shift, nullptr);
    TTestFormAB* second = keep(TestAlex(110));
    ASSERT_NE(second, nullptr);

    // Each case holds the lines by reference; the vectors above outlive the loop.
    const struct {
        TTestFormAB* window;
        std::string heading;
        const std::vector<std::string>& lines;
    } cases[] = {
        {shift, "Single Shift of the Mean Level", shiftLines},
        {second, "Single Shift - Standard Deviation Differs from Unity", secondLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        c.window->Button3->click();
        // The details are a blank line, the heading of the window's kind and a blank line,
        // followed by the lines computed for that window.
        std::vector<std::string> expected = {"", c.heading, ""};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(MemoLines(c.window->Memo1), expected);
    }
}

TEST_F(TestFormAB, CriticalValueTextFitsWithoutScrollingSideways) {
    WriteFile(path("TabAlex.txt"),
              "Critical Values of the SNHT Statistic T0 (single shift, version II, trend)\n"
              "  T0 above the value: the series is inhomogeneous at the 95 % level\n");
    loadSingle(Step());
    TTestFormAB* w = keep(TestAlex(5));
    ASSERT_NE(w, nullptr);
    // Settle lets the resize and layout take effect before width and scroll range are read.
    Settle();
    // The long header line makes the window wider than the usual 640 pixels, so the memo needs no
    // horizontal scroll range.
    EXPECT_GT(w->width(), 640);
    EXPECT_EQ(w->Memo1->horizontalScrollBar()->maximum(), 0);
    // A short table keeps the usual size.
    WriteFile(path("TabAlex.txt"), "n  T0\n");
    TTestFormAB* small = keep(TestAlex(5));
    ASSERT_NE(small, nullptr);
    Settle();
    EXPECT_EQ(small->width(), 640);
}

TEST_F(TestFormAB, MissingTableIsReportedAndTheWindowStillOpens) {
    std::filesystem::remove(path("TabAlexD.txt"));
    loadSingle(Step());
    // Kind 25 reads TabAlexD.txt. The missing file is announced once and answered with OK, and the
    // window still opens with an empty table.
    desk.expect(" Can Not Find File \"TabAlexD.txt\" with Critical Values ", platform::Answer::OK);
    TTestFormAB* w = keep(TestAlex(25));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(MemoLines(w->Memo1), (std::vector<std::string>{"Double shift of a mean level", "", ""}));
    // The graph button stays disabled when no table was read; the label uses the plural, as a
    // double shift has two years.
    EXPECT_FALSE(w->BitBtn2->isEnabled());
    EXPECT_EQ(Text(w->Label2), " First years of changes: ");
}

TEST_F(TestFormAB, GraphAndSaveOfTestValues) {
    loadSingle(Step());
    TTestFormAB* w = keep(TestAlex(5));
    ASSERT_NE(w, nullptr);
    w->BitBtn2->click();
    TGrafForm1* g = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* gf = qobject_cast<TGrafForm1*>(t)) g = gf;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle().toStdString(), "Plots of Test Values:  cand.txt");
    ASSERT_EQ(g->CurveCount(), 1);
    // 30 values give 29 split points, one statistic each.
    EXPECT_EQ(Velikost(g->Curve(1).List.get()), 29);

    desk.expectSaveFile(path("Ti_values.txt"));
    w->BitBtn3->click();
    const std::string saved = ReadFile(path("Ti_values.txt"));
    // One saved row per statistic, each ending in a newline; the first row is at 1961.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 29);
    EXPECT_EQ(saved.substr(0, 4), "1961");

    // Closing the test window closes the graph it opened.
    QPointer<TGrafForm1> graph(g);
    w->close();
    Settle();
    EXPECT_TRUE(graph.isNull() || graph->isHidden());
}

// Gaps at index 4 (1965) and index 19 (1980).
TEST_F(TestFormAB, MissingValuesGiveOneDetailLineAndGapsInTheTestValues) {
    auto v = Step();
    v[4] = NAN;
    v[19] = NAN;
    loadSingle(v);
    TTestFormAB* w = keep(TestAlex(5));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Text(w->Label5), "1976");
    EXPECT_EQ(Text(w->Label8), "(n = 28) ");
    w->Button3->click();
    auto lines = MemoLines(w->Memo1);
    ASSERT_EQ(lines.size(), 4u);
    // With gaps the details are reduced to the heading lines plus a count of the missing values.
    EXPECT_EQ(lines[3], "  (2 value(s) missing) ");
    desk.expectSaveFile(path("Ti_values.txt"));
    w->BitBtn3->click();
    const std::string saved = ReadFile(path("Ti_values.txt"));
    // The year of a gap still has a row in the saved file, and a -999 is expected in it.
    EXPECT_NE(saved.find("1965"), std::string::npos);
    EXPECT_NE(saved.find("-999"), std::string::npos);
}

// A series without spread cannot be tested: the window shows no time of
// change (year 0 is no time of the series), no statistic and no amount; the
// same for a candidate that is its reference plus a constant in the
// bivariate test.
TEST_F(TestFormAB, ASeriesWithoutSpreadShowsNoChange) {
    loadSingle(std::vector<double>(30, 5.0));
    TTestFormAB* w = keep(TestAlex(5));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Text(w->Label8), "(n = 30) ");
    EXPECT_EQ(Text(w->Label5), "Standard deviation of the series is zero - the test cannot be computed");
    EXPECT_EQ(Text(w->Label6), "");
    EXPECT_EQ(Text(w->Label7), "");
    // The first window is deleted and its series freed before the pair is loaded, so TearDown
    // frees only the series loaded second.
    delete w;
    Settle();
    ZrusFrontu(ws.CurrentSeries);

    std::vector<double> ref(30), cand(30);
    for (int k = 0; k < 30; ++k) {
        ref[k] = 5.0 + 0.3 * std::sin(k * 1.7);
        // The candidate differs from its reference by the constant 1.0, which leaves the bivariate
        // test nothing to test.
        cand[k] = ref[k] + 1.0;
    }
    ws.SeriesMode = 2;
    ws.FileKind = 2;
    ws.CurrentSeries = MakeSeries(1961, ref, cand);
    TTestFormAB* b = keep(TestBivar());
    ASSERT_NE(b, nullptr);
    EXPECT_NE(Text(b->Label5).find("cannot be computed"), std::string::npos);
    EXPECT_EQ(Text(b->Label6), "");
    EXPECT_EQ(Text(b->Label7), "");
}

TEST_F(TestFormAB, OverviewOverAFileWithTabsAndParts) {
    loadMany(3);
    TTestFormAB* w = keep(TestAlex(0));
    ASSERT_NE(w, nullptr);
    // Kind 0 on a file of three series shows a tab per series, labelled with the series number
    // padded to two characters, starting on the first.
    ASSERT_FALSE(w->TabSet1->isHidden());
    ASSERT_EQ(w->TabSet1->count(), 3);
    EXPECT_EQ(w->TabSet1->tabText(0).toStdString(), " 1");
    EXPECT_EQ(w->TabSet1->currentIndex(), 0);

    std::vector<std::string> lines;
    size_t from = 0;
    // Splits the overview on CRLF; p is set in the loop condition. The piece after the last
    // separator is added after the loop, so a text that does not end in CRLF keeps its last line.
    for (size_t p; (p = ws.OverviewText.find("\r\n", from)) != std::string::npos; from = p + 2)
        lines.push_back(ws.OverviewText.substr(from, p - from));
    lines.push_back(ws.OverviewText.substr(from));
    ASSERT_GE(lines.size(), 7u);
    // A header naming the file and an "A", a column line, then one line per series with its number
    // right-aligned in eight characters.
    EXPECT_EQ(lines[0], "> cand.txt:  A");
    EXPECT_EQ(lines[1], " Series:  Change, To_value,  Adjust,  Correlation: ");
    EXPECT_EQ(lines[2].substr(0, 13), "       1:    ");
    // Series 2 has a step of 3 after 1972: significant, marked.
    std::string second;
    for (const auto& l : lines)
        if (l.rfind("       2:", 0) == 0) second = l;
    // Series 2 has its change found at 1973 with the "<" mark, followed by a comma.
    EXPECT_EQ(second.substr(0, 22), "       2:     1973 < ,");
    EXPECT_EQ(lines[lines.size() - 2],
              " ( 1961 - 1990 ;  n = 30 );   (Differences)  (Mark \"<\" is used where To value exceeds 95%) "
              "(Adjust:from 20 values around the change) ");
    EXPECT_EQ(lines.back(), "> Reference file: ref.txt");
    ASSERT_NE(w->OverviewWindow(), nullptr);
    EXPECT_EQ(w->OverviewWindow()->windowTitle().toStdString(), "Homogenization Overview: cand.txt");
    // The overview window shows the same lines that were stored in the workspace.
    EXPECT_EQ(w->OverviewWindow()->Lines(), lines);
    // Part lines are indented by three more blanks and only marked ones show.
    for (const auto& l : lines)
        if (l.rfind("        ", 0) == 0) {
            EXPECT_NE(l.find('<'), std::string::npos) << l;
            EXPECT_NE(l.find(",  n="), std::string::npos) << l;
        }

    // Tab keys wrap around; the caption follows the series.
    PressKey(w->Memo1, Qt::Key_Left);
    EXPECT_EQ(w->TabSet1->currentIndex(), 2);
    EXPECT_EQ(w->windowTitle().toStdString(), "SNHT (Differences):  cand.txt (3)");
    // Right from the last tab wraps to the first; one more Right reaches series 2, whose change is
    // 1973.
    PressKey(w->Memo1, Qt::Key_Right);
    EXPECT_EQ(w->TabSet1->currentIndex(), 0);
    PressKey(w->Memo1, Qt::Key_Right);
    EXPECT_EQ(w->TabSet1->currentIndex(), 1);
    EXPECT_EQ(Text(w->Label5), "1973");
}

TEST_F(TestFormAB, TabLabelsAndDefaultTab) {
    // One-digit numbers get a leading blank so the labels keep a width of two.
    EXPECT_EQ(TTestWindowBase::TabLabel(9), " 9");
    EXPECT_EQ(TTestWindowBase::TabLabel(10), "10");
    loadMany(3);
    ws.SelectedSeriesNo = 3;
    TTestFormAB* w = keep(TestAlex(10));
    ASSERT_NE(w, nullptr);
    // SelectedSeriesNo is 1-based, the tab index 0-based, so series 3 opens on tab 2.
    EXPECT_EQ(w->TabSet1->currentIndex(), 2);
    EXPECT_EQ(w->windowTitle().toStdString(), "SNHT (II - Differences):  cand.txt (3)");
}

TEST_F(TestFormAB, StaleDataIsRefusedAndTheWindowCloses) {
    loadMany(2);
    QPointer<TTestFormAB> w = keep(TestAlex(0));
    ASSERT_FALSE(w.isNull());
    // Renaming the current file after the window opened makes its data out of date for the next
    // tab change.
    ws.CurrentFileName = path("other.txt");
    desk.expect(" Source file of the data is not actual! \n The form  will by closed ", platform::Answer::OK);
    const double before = w->ChangeYear;
    w->TabSet1->setCurrentIndex(1);
    // The refused change computes nothing; the window is then closed and deleted on a later event
    // round.
    EXPECT_EQ(w->ChangeYear, before);  // nothing computed
    Settle();
    EXPECT_TRUE(w.isNull());
}

TEST_F(TestFormAB, SecondComputationRefusedWhileAnotherHoldsTheLock) {
    loadMany(2);
    QPointer<TTestFormAB> w = keep(TestAlex(0));
    ASSERT_FALSE(w.isNull());
    // A nonzero MissingInTest stands for a computation that holds the lock.
    ws.MissingInTest = 4;  // another computation works on a compacted series
    desk.expect(" Cannot work with more than one series with missing values ", platform::Answer::OK);
    w->TabSet1->setCurrentIndex(1);
    // The refusing window leaves the other holder's count untouched; it is zeroed by hand so
    // TearDown's check passes.
    EXPECT_EQ(ws.MissingInTest, 4);
    ws.MissingInTest = 0;
    Settle();
    EXPECT_TRUE(w.isNull());
}

TEST_F(TestFormAB, EscInterruptsTheOverview) {
    loadMany(6);
    int steps = 0;
    // The hook runs on each event round of the busy job; the third round asks to interrupt and the
    // question is answered Yes.
    desk.onProcessEvents = [&] {
        if (++steps == 3) AskToInterruptBusyJob();
    };
    desk.expect("Terminate the process? ", platform::Answer::Yes);
    TTestFormAB* w = keep(TestAlex(5));
    ASSERT_NE(w, nullptr);
    desk.onProcessEvents = nullptr;
    // The interrupted overview still ends with the footer and the reference line; series 6 is
    // never reached.
    EXPECT_NE(ws.OverviewText.find(" ... interrupted! \r\n\r\n ( 1961 - 1990 ;  n = 30 );   "), std::string::npos);
    EXPECT_NE(ws.OverviewText.find("> Reference file: ref.txt"), std::string::npos);
    EXPECT_EQ(ws.OverviewText.find("       6:"), std::string::npos);
}

// Esc at any point of an overview, also inside the search of a series,
// leaves out the series being computed instead of a line of zeros.
TEST_F(TestFormAB, EscInsideASeriesAddsNoLineForIt) {
    loadMany(3);
    // Interrupting at each of the event rounds 2 to 6 covers stops between series and inside the
    // search of one series. A new window is opened and kept each time, and the hook is replaced
    // per round.
    for (int at = 2; at <= 6; ++at) {
        SCOPED_TRACE(at);
        int steps = 0;
        desk.onProcessEvents = [&] {
            if (++steps == at) AskToInterruptBusyJob();
        };
        desk.expect("Terminate the process? ", platform::Answer::Yes);
        TTestFormAB* w = keep(TestAlex(30));
        ASSERT_NE(w, nullptr);
        desk.onProcessEvents = nullptr;
        ASSERT_NE(ws.OverviewText.find(" ... interrupted! "), std::string::npos) << ws.OverviewText;
        // Every series line that is there carries the years of a result.
        EXPECT_EQ(ws.OverviewText.find(":     0 / 0"), std::string::npos) << ws.OverviewText;
        EXPECT_EQ(ws.OverviewText.find(":     0 "), std::string::npos) << ws.OverviewText;
    }
}

TEST_F(TestFormAB, DoubleShiftAndTrendLinesInTheOverview) {
    loadMany(2);
    // The window is not kept; TearDown still finds it among the top-level windows.
    TestAlex(20);
    EXPECT_NE(ws.OverviewText.find("> cand.txt:  Ad2"), std::string::npos);
    // Year, a blank, "/ " or "< ", the second year.
    const size_t p = ws.OverviewText.find("       1:     ");
    ASSERT_NE(p, std::string::npos);
    // Takes the line of series 1 up to its CRLF.
    const std::string line = ws.OverviewText.substr(p, ws.OverviewText.find("\r\n", p) - p);
    EXPECT_TRUE(line.find(" / ") != std::string::npos || line.find(" < ") != std::string::npos) << line;
    TestAlex(30);
    // The trend kind adds the minimum trend length to the footer, as written here.
    EXPECT_NE(ws.OverviewText.find("(Min. lenght of the trend: 5) "), std::string::npos);
}

TEST_F(TestFormAB, SplitAndTestOpensWindowsForBothParts) {
    loadSingle(Step());
    TTestFormAB* w = keep(TestAlex(5));
    ASSERT_NE(w, nullptr);
    w->BitBtn5->click();
    std::vector<TTestFormAB*> parts;
    // Part windows are looked for both as children of the window and as top-level windows; two
    // parts are expected either way.
    for (TTestFormAB* c : w->findChildren<TTestFormAB*>()) parts.push_back(c);
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TTestFormAB*>(t); f && f != w) parts.push_back(f);
    ASSERT_EQ(parts.size(), 2u);
    for (auto* p : parts) {
        keep(p);
        EXPECT_EQ(p->windowTitle().toStdString(), "SNHT (Single Series):  cand.txt - IN");
        EXPECT_FALSE(p->Button3->isEnabled());
        EXPECT_TRUE(p->Label1->font().bold());
    }
    // Neither the parts nor the split window offer the details button afterwards.
    EXPECT_FALSE(w->Button3->isEnabled());
}

// A change after the tenth year leaves a first part of exactly 10 values:
// the overview tests it (its own step makes it significant, so its line is
// written), Split&Test does not open a window for it.
TEST_F(TestFormAB, APartOfTenValuesIsTestedInTheOverviewButNotSplitOff) {
    std::vector<double> q;
    // Values are 0 for five years, 3 for the next five and 12 after that, plus the same repeating
    // noise as Step.
    for (int i = 0; i < 30; ++i) q.push_back((i < 5 ? 0.0 : i < 10 ? 3.0 : 12.0) + 0.1 * ((i * 7) % 5 - 2));
    // By hand: T0 of the whole series peaks after year 10 (28.1), that of
    // its first ten years after year 5 (8.92, above 5.91 for n = 10).
    ws.SeriesMode = 1;
    ws.FileKind = 2;
    ws.SeriesCount = 1;
    ws.SeriesList[1] = MakeSeries(1961, q);
    TestAlex(5);
    EXPECT_NE(ws.OverviewText.find("  1:     1971 < ,   28.116,"), std::string::npos) << ws.OverviewText;
    // The first part, 1961-1970 with n=10, is tested and has a line; the later part has none, as
    // only marked parts are written.
    EXPECT_NE(ws.OverviewText.find(";  (1961 - 1970,  n=10)"), std::string::npos) << ws.OverviewText;
    EXPECT_EQ(ws.OverviewText.find(";  (1971 - 1990,  n=20)"), std::string::npos) << ws.OverviewText;
    // The list entry is freed and the count zeroed before the same values are loaded as a single
    // series.
    ZrusFrontu(ws.SeriesList[1]);
    ws.SeriesCount = 0;

    loadSingle(q);
    TTestFormAB* w = keep(TestAlex(5));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ChangeYear, 1971.0);
    w->BitBtn5->click();
    std::vector<TTestFormAB*> parts;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TTestFormAB*>(t); f && f != w && f->BaseCaption.find(" - IN") != std::string::npos)
            parts.push_back(keep(f));
    // Only the later part, 1971-1990, gets a window; the part of ten values does not.
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(Text(parts[0]->Label1), "(1971 - 1990)");
}

TEST_F(TestFormAB, BivariateWindowAndMenuCommands) {
    // The menu commands must be registered before RunCommand can find "Bivar1" by name.
    RegisterSnhtCommands();
    ws.SeriesMode = 2;
    ws.FileKind = 3;
    std::vector<double> x, y;
    for (int i = 0; i < 30; ++i) {
        x.push_back(10 + std::sin(i * 1.3));
        // y follows 0.8 times x, plus 1.0 from index 18 (1979) and small noise, so the bivariate
        // test should find 1979.
        y.push_back(0.8 * x.back() + (i >= 18 ? 1.0 : 0.0) + 0.05 * std::cos(i * 2.1));
    }
    ws.CurrentSeries = MakeSeries(1961, x, y);
    ASSERT_TRUE(RunCommand("Bivar1"));
    TTestFormAB* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TTestFormAB*>(t)) w = f;
    ASSERT_NE(w, nullptr);
    keep(w);
    EXPECT_EQ(w->windowTitle().toStdString(), "Bivariate Test: cand.txt");
    // The bivariate window reports kind 88 and shows TabBivar.txt as its table.
    EXPECT_EQ(w->SnhtKind, 88);
    EXPECT_EQ(Text(w->Label5), "1979");
    EXPECT_EQ(MemoLines(w->Memo1), (std::vector<std::string>{"Bivariate table"}));
}

TEST_F(TestFormAB, EscStopsALongTrendSearch) {
    std::vector<double> v(600);
    // 600 values make the trend search long enough that the first event round comes while it runs.
    for (int i = 0; i < 600; ++i) v[i] = std::sin(i * 0.37) + (i > 300 ? 1.0 : 0.0);
    loadSingle(v);
    bool asked = false;
    // The interrupt is asked only once, on the first event round.
    desk.onProcessEvents = [&] {
        if (!asked) {
            asked = true;
            AskToInterruptBusyJob();
        }
    };
    // The question carries the window caption after a carriage return.
    desk.expect("Terminate the process? \rSNHT (Trend - Single Series):  cand.txt", platform::Answer::Yes);
    TTestFormAB* w = keep(TestAlex(52));
    desk.onProcessEvents = nullptr;
    ASSERT_NE(w, nullptr);
    // An interrupted search leaves no test values, a zero statistic and no busy job.
    EXPECT_EQ(w->LastOutcome, TestOutcome::Interrupted);
    EXPECT_EQ(w->TestValues, nullptr);
    EXPECT_EQ(w->ToValue, 0.0);
    EXPECT_FALSE(AnyJobBusy());
}

TEST_F(TestFormAB, MonthlySeriesKeepsDecimalTimes) {
    // 30 years of monthly values from 1961, +1.5 from January 1976 on.
    std::vector<double> v;
    // 360 monthly values; index 180 is January 1976, 15 years after January 1961.
    for (int i = 0; i < 360; ++i) v.push_back(5.0 + (i >= 180 ? 1.5 : 0.0) + 0.2 * std::sin(i * 0.9));
    ws.SeriesMode = 11;
    ws.FileKind = 11;
    ws.CurrentSeries = MakeSeries(1961, v);
    TTestFormAB* w = keep(TestAlex(5));
    ASSERT_NE(w, nullptr);
    // The change time is kept in decimal years; 1976.0 is the start of that January.
    EXPECT_EQ(w->ChangeYear, 1976.0);
    EXPECT_EQ(Text(w->Label8), "(n = 360) ");
    EXPECT_EQ(Text(w->Label1).substr(0, 7), "(1961 -");
    w->BitBtn2->click();
    TGrafForm1* g = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* gf = qobject_cast<TGrafForm1*>(t)) g = gf;
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->CurveCount(), 1);
    // The statistic of split k sits at the time of month k.
    SeriesNode* second = g->Curve(1).List.get()->Next->Next;
    EXPECT_NEAR(second->X, 1961 + 1.0 / 12, 1e-9);
}

// Saved test values of a monthly series carry the time of each month, not
// one year per row, which would run far past the end of the series.
TEST_F(TestFormAB, MonthlyTestValuesAreSavedAtTheTimeOfTheirMonth) {
    std::vector<double> v;
    for (int i = 0; i < 360; ++i) v.push_back(5.0 + (i >= 180 ? 1.5 : 0.0) + 0.2 * std::sin(i * 0.9));
    ws.SeriesMode = 11;
    ws.FileKind = 11;
    ws.CurrentSeries = MakeSeries(1961, v);
    TTestFormAB* w = keep(TestAlex(5));
    ASSERT_NE(w, nullptr);
    desk.expectSaveFile(path("Ti_values.txt"));
    w->BitBtn3->click();
    std::vector<std::string> labels;
    std::istringstream rows(ReadFile(path("Ti_values.txt")));
    for (std::string row; std::getline(rows, row);) labels.push_back(row.substr(0, row.find(' ')));
    // 360 months give 359 splits. Row 11 sits at 1961 + 11/12 = 1961.917, printed as 1961.92. The
    // last row, index 358, sits at 1961 + 358/12 = 1990.83.
    ASSERT_EQ(labels.size(), 359u);  // one statistic per split of 360 months
    EXPECT_EQ(labels[0], "1961");
    EXPECT_EQ(labels[11], "1961.92");
    EXPECT_EQ(labels[12], "1962");
    EXPECT_EQ(labels.back(), "1990.83");
}

TEST_F(TestFormAB, SeasonalAggregatesNameTabsAndEndOnTheAnnualTab) {
    loadMany(5);
    // The flag lives in the shared workspace, so it is switched off again at the end.
    ws.UseSeasonalAggregates = true;
    ws.SelectedSeriesNo = 0;
    TTestFormAB* w = keep(TestAlex(0));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->TabSet1->count(), 5);
    // With seasonal aggregates the five series are named by SeasonName instead of numbers.
    EXPECT_EQ(w->TabSet1->tabText(0).toStdString(), SeasonName(1));
    // No selected series (0) opens on the last, the annual, tab.
    EXPECT_EQ(w->TabSet1->currentIndex(), 4);
    EXPECT_NE(w->windowTitle().toStdString().find(SeasonName(5)), std::string::npos);
    EXPECT_EQ(ws.OverviewText.substr(0, 16), "> cand.txt:  As\r");
    ws.UseSeasonalAggregates = false;
}

TEST_F(TestFormAB, UnattendedOverviewAsksNothingAndLeavesTheText) {
    loadMany(3, 3);
    // InteractiveRun is restored before the next ASSERT, so a failure cannot leave it off for
    // later tests.
    ws.InteractiveRun = false;  // the automation: any dialog fails the test
    // Without TabAlex.txt an attended run would show a message; an unattended run must not.
    std::filesystem::remove(path("TabAlex.txt"));
    TTestFormAB* w = keep(TestAlex(11));
    ws.InteractiveRun = true;
    ASSERT_NE(w, nullptr);
    // Kind 11 heads the overview with "A2"; mode 3 marks the footer as Ratios.
    EXPECT_EQ(ws.OverviewText.substr(0, 16), "> cand.txt:  A2\r");
    EXPECT_NE(ws.OverviewText.find("(Ratios)  (Mark"), std::string::npos);
    EXPECT_NE(ws.OverviewText.find("       3:"), std::string::npos);
}

// The road of one request: File, Open through the frame; the Homog 1 item
// "&SNHT - Single Series (shift)" opens the window on the loaded series.
TEST_F(TestFormAB, OpenFileAndRunTheMenuItem) {
    // The frame reads the ini and help files on start-up, so both are written first.
    WriteFile(path("Tesk.ini"), "[COMMON]\n");
    WriteFile(path("Help_Vemtar.doc"), "help");
    auto frame = std::make_unique<TFrameForm1>();
    CreateSeriesController();
    std::string text;
    const auto v = Step();
    // The data file has one line per year: the year, two blanks and the value with one decimal.
    for (int i = 0; i < 30; ++i) text += std::to_string(1961 + i) + "  " + FixedText(v[size_t(i)], 1) + "\n";
    WriteFile(path("station.txt"), text);
    std::string name = path("station.txt");
    ASSERT_TRUE(frame->OpenDataFile(name));
    // The action is looked up by its object name and must be enabled once the file is open.
    QAction* item = FrameAction("SNHTforsingleSeries1");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    TTestFormAB* w = nullptr;
    // The window is searched among the frame's MDI subwindows, not among the top-level windows.
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        if (auto* f = qobject_cast<TTestFormAB*>(sub)) w = f;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "SNHT (Single Series):  station.txt");
    EXPECT_EQ(Text(w->Label5), "1976");
    // Opening the file made it the second file of the pair.
    EXPECT_EQ(ws.PairSecondFile, name);
    // The window is a child of the frame and goes with it.
    QPointer<TTestFormAB> guard(w);
    // Deleting the frame removes its child windows; Settle lets any deferred deletion finish.
    frame.reset();
    Settle();
    EXPECT_TRUE(guard.isNull());
}
