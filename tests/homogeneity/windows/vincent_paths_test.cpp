// The Vincent window's residuals as a user reaches them through the frame's
// menu bar: "Plot &Res." draws and "&Save Res" writes the residuals of the
// model shown at the times of the data (annual, monthly, daily and date
// pairs), checked against residuals computed here from the data file; and
// "Model #1" brings the homogeneous model back after "C&ontinue".

#include "app/four_kinds_data.h"
#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "app/two_files_dialog.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "homogeneity/windows/vincent_window.h"
#include "homogeneity/windows/window_test_support.h"
#include "ui/edit_form.h"
#include "ui/graph_form.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <set>

using menu_bar_path::Choose;
using testing_support::WriteFile;
using namespace four_kinds;

namespace {

// A pair file: the times of its first pair series, the reference and the
// candidate of every position (the missing code where a value is missing),
// and the data files to open (two for daily data, merged afterwards).
struct PairFile {
    DataFile times;
    std::vector<double> ref, cand;
    std::vector<std::pair<std::string, std::string>> files;  // name, text
};

double Reference(int32_t p) { return 10.0 + 2.0 * std::sin(0.9 * p) + std::cos(2.3 * p); }
// The candidate follows the reference with a slow drift and a step.
double Candidate(int32_t p, int32_t stepAt) {
    return 1.5 + 0.8 * Reference(p) + 0.6 * std::sin(0.15 * p) + 0.3 * std::sin(1.7 * p) + (p >= stepAt ? 1.2 : 0.0);
}

PairFile MakePairFile(Kind kind, bool missing) {
    PairFile f;
    const int32_t missingAt = missing ? 7 : 0;
    f.times.missingAt = missingAt;
    const int32_t n = kind == Kind::Annual ? 40 : kind == Kind::Daily ? 62 : 60;
    for (int32_t p = 1; p <= n; ++p) {
        AddTime(f.times, kind, p);
        // Two decimals, as the file holds them.
        f.ref.push_back(*ParseReal(Fixed(Reference(p))));
        f.cand.push_back(p == missingAt ? -999.0 : *ParseReal(Fixed(Candidate(p, n / 2))));
    }
    auto text = [&](size_t i) { return Fixed(f.ref[i]) + "  " + (f.cand[i] == -999.0 ? "-999" : Fixed(f.cand[i])); };
    std::string t;
    switch (kind) {
    case Kind::Annual:
        for (int32_t p = 1; p <= n; ++p) t += std::to_string(1950 + p) + "  " + text(size_t(p - 1)) + "\n";
        f.files.push_back({"pair.txt", t});
        break;
    case Kind::Monthly:
        for (int32_t p = 1; p <= n; ++p) t += std::to_string(1961 + (p - 1) / 12) + "  " + text(size_t(p - 1)) + "\n";
        f.files.push_back({"pair.txt", t});
        break;
    case Kind::Dates:
        t = "2:05/03/01\n";
        for (int32_t p = 1; p <= n; ++p) t += text(size_t(p - 1)) + "\n";
        f.files.push_back({"pair.txt", t});
        break;
    case Kind::Daily: {
        // Two daily files, January first; the other months carry a wave.
        std::string r, c;
        for (int32_t year = 1991; year <= 1992; ++year)
            for (int32_t day = 1; day <= 31; ++day) {
                const int32_t p = (year - 1991) * 31 + day;
                const size_t i = size_t(p - 1);
                r += std::to_string(year) + "  " + std::to_string(day) + "  " + Fixed(f.ref[i]);
                c += std::to_string(year) + "  " + std::to_string(day) + "  " +
                     (f.cand[i] == -999.0 ? std::string("-999") : Fixed(f.cand[i]));
                for (int32_t month = 2; month <= 12; ++month) {
                    r += "  " + Fixed(Reference(p + month));
                    c += "  " + Fixed(Candidate(p + month, 40));
                }
                r += "\n";
                c += "\n";
            }
        f.files.push_back({"ref.txt", r});
        f.files.push_back({"cand.txt", c});
        break;
    }
    }
    return f;
}

// The residuals of the homogeneous model Y = a1 + c1 X, fitted to the pairs
// without a missing value; missing where a value is missing.
std::vector<double> HomogeneousResiduals(const PairFile& f) {
    double mx = 0, my = 0;
    int n = 0;
    for (size_t i = 0; i < f.ref.size(); ++i)
        if (f.cand[i] != -999.0) {
            mx += f.ref[i];
            my += f.cand[i];
            ++n;
        }
    mx /= n;
    my /= n;
    double sxy = 0, sxx = 0;
    for (size_t i = 0; i < f.ref.size(); ++i)
        if (f.cand[i] != -999.0) {
            sxy += (f.ref[i] - mx) * (f.cand[i] - my);
            sxx += (f.ref[i] - mx) * (f.ref[i] - mx);
        }
    const double c1 = sxy / sxx, a1 = my - c1 * mx;
    std::vector<double> e;
    for (size_t i = 0; i < f.ref.size(); ++i) e.push_back(f.cand[i] == -999.0 ? -999.0 : f.cand[i] - (a1 + c1 * f.ref[i]));
    return e;
}

std::optional<double> HalfUnitOf(const std::string& text) {
    if (!ParseReal(text)) return std::nullopt;
    const size_t point = text.find('.');
    const int decimals = point == std::string::npos ? 0 : int(text.size() - point - 1);
    return 0.5 * std::pow(10.0, -decimals) + 1e-12;
}

class VincentPaths : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Dec_Places = 2;
        WriteFile(path("TabDWstat.txt"), "DW table\n");
        frame->show();
    }
    void TearDown() override {
        window_test::DeleteTopLevel<TTestFormE2, TGrafForm1, TEditForm>();
        FrameTest::TearDown();
    }
    // Opens the files of a pair through the menu bar (and merges the two
    // daily files through "&Merge Two Files ...").
    void openPair(const PairFile& f) {
        for (const auto& [name, text] : f.files) {
            WriteFile(path(name), text);
            desk.expectOpenFiles({path(name)});
            ASSERT_TRUE(Choose(*frame, {"&File", "&Open ..."}));
            ASSERT_EQ(ws.CurrentFileName, path(name));
        }
        if (f.files.size() == 2) {
            desk.expectForm(TwoFilesForm, [](platform::FormModel& m) {
                m.fields["ComboBox1"] = "0";
                m.fields["ComboBox2"] = "1";
                m.fields["lab_usemask"] = "0";
            });
            ASSERT_TRUE(Choose(*frame, {"&File", "&Merge Two Files ..."}));
        }
        ASSERT_TRUE(IsTwoSeriesMode(ws.SeriesMode)) << int(ws.SeriesMode);
    }
    TTestFormE2* newest() {
        TTestFormE2* found = nullptr;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<TTestFormE2*>(sub)) found = w;
        return found;
    }
    static std::vector<TGrafForm1*> graphs() {
        std::vector<TGrafForm1*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* g = qobject_cast<TGrafForm1*>(w)) out.push_back(g);
        return out;
    }
    // "Plot &Res.": the residual curve after a redraw.
    TGrafForm1* plotResiduals(TTestFormE2* w) {
        const auto before = graphs();
        w->BitBtn2->click();
        const std::set<TGrafForm1*> old(before.begin(), before.end());
        for (TGrafForm1* g : graphs())
            if (!old.count(g)) {
                g->RedrawGraph();
                return g;
            }
        return nullptr;
    }
    // The curve lies on the times of the data, with the residuals expected
    // (missing where the data are), inside the axes.
    void expectResidualCurve(TGrafForm1* g, const PairFile& f, const std::vector<double>& e) {
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->CurveCount(), 1);
        std::vector<double> xs, expected;
        int32_t p = 0;
        for (SeriesNode* n = g->Curve(1).List.get()->Next; n; n = n->Next, ++p) {
            xs.push_back(std::round(n->X * 3100.0) / 3100.0);
            if (size_t(p) >= e.size()) continue;
            if (e[size_t(p)] == -999.0) {
                EXPECT_EQ(n->Y, Missing_Values) << p + 1;
                continue;
            }
            EXPECT_NEAR(n->Y, e[size_t(p)], 1e-9) << p + 1;
            const double x = n->X - g->Axes.LabelBase;
            EXPECT_GE(x, g->Axes.XMin) << p + 1;
            EXPECT_LE(x, g->Axes.XMax) << p + 1;
            EXPECT_GE(n->Y, g->Axes.YMin) << p + 1;
            EXPECT_LE(n->Y, g->Axes.YMax) << p + 1;
        }
        for (double t : f.times.times) expected.push_back(std::round(t * 3100.0) / 3100.0);
        EXPECT_EQ(xs, expected);
    }
    Workspace& ws = ProgramWorkspace();
};

}  // namespace

// "Plot &Res." and "&Save Res" of the homogeneous model: every residual at
// the time of its pair in the data file, in the graph and in "res_val.txt",
// a missing pair missing at its own time.
TEST_F(VincentPaths, ResidualsArePlottedAndSavedAtTheTimesOfTheData) {
    const std::pair<Kind, bool> cases[] = {{Kind::Annual, false}, {Kind::Monthly, false}, {Kind::Monthly, true},
                                           {Kind::Daily, false},  {Kind::Dates, false},   {Kind::Dates, true}};
    for (const auto& [kind, missing] : cases) {
        SCOPED_TRACE(std::string(KindName(kind)) + (missing ? ", with a missing value" : ""));
        if (controller->fileCount() > 0) {
            ASSERT_TRUE(Choose(*frame, {"&File", "C&lose All"}));
        }
        const PairFile f = MakePairFile(kind, missing);
        openPair(f);
        ASSERT_TRUE(Choose(*frame, {"Homog &2", "Vincent Test", "Vincent Test - &Homogeneous Series"}));
        TTestFormE2* w = newest();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->VincentModel, 1);
        if (!w->TabSet1->isHidden()) {
            ASSERT_EQ(w->TabSet1->currentIndex(), 0);  // daily: the January pairs
        }
        const std::vector<double> e = HomogeneousResiduals(f);
        EXPECT_EQ(w->Label4->text().toStdString(), std::to_string(f.times.n() - (missing ? 1 : 0)));

        TGrafForm1* g = plotResiduals(w);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->windowTitle().startsWith("Plots of Residuals: ")) << g->windowTitle().toStdString();
        expectResidualCurve(g, f, e);

        std::filesystem::remove(path("res_val.txt"));
        desk.expectSaveFile(path("res_val.txt"));
        w->BitBtn3->click();
        ASSERT_FALSE(desk.fileRequests().empty());
        EXPECT_EQ(desk.fileRequests().back().initialName.find("res_val.txt") != std::string::npos, true)
            << desk.fileRequests().back().initialName;
        std::vector<std::string> labels;
        std::ifstream in(path("res_val.txt"));
        size_t i = 0;
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string label, value;
            if (!(fields >> label >> value)) continue;
            labels.push_back(label);
            ASSERT_LT(i, e.size());
            const std::optional<double> half = HalfUnitOf(value);
            ASSERT_TRUE(half) << line;
            if (e[i] == -999.0) EXPECT_EQ(*ParseReal(value), Missing_Values) << line;
            else EXPECT_NEAR(*ParseReal(value), e[i], *half) << line;
            ++i;
        }
        // Dates as the data's dates; decimal times to the decimals written.
        ASSERT_EQ(labels.size(), f.times.labels.size());
        for (size_t j = 0; j < labels.size(); ++j) {
            if (kind == Kind::Dates) {
                EXPECT_EQ(labels[j], f.times.labels[j]);
            } else {
                const std::optional<double> half = HalfUnitOf(labels[j]);
                ASSERT_TRUE(half) << labels[j];
                EXPECT_NEAR(*ParseReal(labels[j]), f.times.times[j], *half) << labels[j];
            }
        }
        window_test::DeleteTopLevel<TTestFormE2, TGrafForm1, TEditForm>();
    }
}

// "Model #1" after "C&ontinue" to the step model: the window shows the
// homogeneous model again (number, k, report, residuals), and "C&ontinue"
// goes on from there.
TEST_F(VincentPaths, ModelOneReturnsToTheHomogeneousModel) {
    const PairFile f = MakePairFile(Kind::Annual, false);
    openPair(f);
    ASSERT_TRUE(Choose(*frame, {"Homog &2", "Vincent Test", "Vincent Test - &Homogeneous Series"}));
    TTestFormE2* w = newest();
    ASSERT_NE(w, nullptr);
    const std::string d1 = w->Label2->text().toStdString();
    w->ContinueBitBtn5->click();
    w->ContinueBitBtn5->click();
    ASSERT_EQ(w->Label8->text(), "3");
    ASSERT_EQ(w->Label6->text(), "2");
    ASSERT_FALSE(w->BitBtnSplit5->isHidden());
    ASSERT_TRUE(w->Memo1->toPlainText().contains("> Model #3"));
    // The step model fits better: its residuals are not those of model 1.
    TGrafForm1* step = plotResiduals(w);
    ASSERT_NE(step, nullptr);
    const std::vector<double> e = HomogeneousResiduals(f);
    double largestGap = 0.0;
    int32_t p = 0;
    for (SeriesNode* n = step->Curve(1).List.get()->Next; n; n = n->Next, ++p)
        largestGap = std::max(largestGap, std::fabs(n->Y - e[size_t(p)]));
    EXPECT_GT(largestGap, 0.05);

    ASSERT_EQ(w->Panel1->text(), "Model #1");
    w->Panel1->click();
    EXPECT_EQ(w->VincentModel, 1);
    EXPECT_EQ(w->Label8->text(), "1");
    EXPECT_EQ(w->Label6->text(), "1");
    EXPECT_EQ(w->Label2->text().toStdString(), d1);
    EXPECT_TRUE(w->BitBtnSplit5->isHidden());
    EXPECT_TRUE(w->ContinueBitBtn5->isEnabled());
    const QString report = w->Memo1->toPlainText();
    EXPECT_TRUE(report.contains("> Model #1: description of a homogeneous series"));
    EXPECT_FALSE(report.contains("> Model #3"));
    expectResidualCurve(plotResiduals(w), f, e);
    w->ContinueBitBtn5->click();
    EXPECT_EQ(w->Label8->text(), "2");
}

// The parts that Split&Test opens plot their residuals at the times they
// have in the data: the second part of monthly pairs starts in the month of
// the step, not in January of its year.
TEST_F(VincentPaths, SplitPartsPlotTheirResidualsAtTheirOwnTimes) {
    for (Kind kind : {Kind::Annual, Kind::Monthly, Kind::Dates}) {
        SCOPED_TRACE(KindName(kind));
        if (controller->fileCount() > 0) {
            ASSERT_TRUE(Choose(*frame, {"&File", "C&lose All"}));
        }
        const PairFile f = MakePairFile(kind, false);
        openPair(f);
        ASSERT_TRUE(Choose(*frame, {"Homog &2", "Vincent Test", "&Vincent Test - Step"}));
        TTestFormE2* w = newest();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->VincentModel, 3);
        const int32_t e = w->Result.StepFullPosition;
        ASSERT_GT(e, 11);
        ASSERT_LT(e, f.times.n() - 10);
        std::set<QWidget*> before;
        for (QWidget* x : QApplication::allWidgets()) before.insert(x);
        w->BitBtnSplit5->click();
        std::vector<TTestFormE2*> parts;
        for (QWidget* x : QApplication::allWidgets())
            if (auto* p = qobject_cast<TTestFormE2*>(x); p && !before.count(x)) parts.push_back(p);
        ASSERT_EQ(parts.size(), 2u);
        for (TTestFormE2* part : parts) {
            TGrafForm1* g = plotResiduals(part);
            ASSERT_NE(g, nullptr);
            std::vector<double> xs;
            for (SeriesNode* n = g->Curve(1).List.get()->Next; n; n = n->Next) xs.push_back(n->X);
            ASSERT_FALSE(xs.empty());
            // The first part holds positions 1 .. e - 1, the second e .. n.
            const bool second = std::fabs(xs.front() - f.times.times[0]) > 1e-9;
            const int32_t first = second ? e : 1;
            const int32_t count = second ? f.times.n() - e + 1 : e - 1;
            ASSERT_EQ(int32_t(xs.size()), count);
            for (int32_t j = 0; j < count; ++j)
                EXPECT_NEAR(xs[size_t(j)], f.times.times[size_t(first + j - 1)], 1e-6) << "position " << first + j;
            // "&Save Res" of the part: its rows from the time of its first
            // position on.
            const std::string saved = path(std::string(KindName(kind)) + (second ? "_part2.txt" : "_part1.txt"));
            desk.expectSaveFile(saved);
            part->BitBtn3->click();
            const std::vector<Row> rows = ReadRows(saved);
            ASSERT_EQ(int32_t(rows.size()), count);
            for (int32_t j = 0; j < count; j += count - 1) {
                const std::string& label = rows[size_t(j)].label;
                if (kind == Kind::Dates) {
                    EXPECT_EQ(label, f.times.labels[size_t(first + j - 1)]);
                } else {
                    const std::optional<double> half = HalfUnitOf(label);
                    ASSERT_TRUE(half) << label;
                    EXPECT_NEAR(*ParseReal(label), f.times.times[size_t(first + j - 1)], *half) << label;
                }
            }
        }
        window_test::DeleteTopLevel<TTestFormE2, TGrafForm1, TEditForm>();
    }
}
