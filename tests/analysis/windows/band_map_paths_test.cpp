// The band map saved as a user saves it: "A&nalyse 1" > "PS  -  &Dynamic
// MESA" > "Plot as &2D - Significant only " in the frame's menu bar, then,
// while the band map is the active window, "&Graph" > "Sa&ve Graph ..." in
// the frame's menu bar; the bitmap read back is the picture shown, at the
// size shown (the shipped size and a size set on the options page), for
// annual, monthly, daily and date series.

#include "analysis/windows/analysis_window.h"
#include "analysis/windows/relief_window.h"
#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "homogeneity/windows/window_test_support.h"
#include "ui/graph_form.h"
#include "ui/query_dialogs.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <string>

using menu_bar_path::Choose;
using testing_support::WriteFile;

namespace {

enum class Kind { Annual, Monthly, Daily, Dates };

// A wave of period 8 steps over noise-free background: its band is
// significant in every window.
double Wave(int i) { return 10.0 + 2.0 * std::sin(i * 2.0 * M_PI / 8.0) + 0.4 * std::cos(i * 0.23) + 0.05 * ((i * 7) % 5); }

std::string FileText(Kind kind) {
    std::string text;
    switch (kind) {
    case Kind::Annual:
        for (int i = 0; i < 120; ++i) text += std::to_string(1901 + i) + " " + FixedText(Wave(i), 2) + "\n";
        break;
    case Kind::Monthly:
        for (int i = 0; i < 120; ++i) text += std::to_string(1961 + i / 12) + " " + FixedText(Wave(i), 2) + "\n";
        break;
    case Kind::Daily:
        // Four years of 31 rows, one column a month; January is tested.
        for (int year = 1991; year <= 1994; ++year)
            for (int day = 1; day <= 31; ++day) {
                const int i = (year - 1991) * 31 + day - 1;
                text += std::to_string(year) + " " + std::to_string(day);
                for (int month = 1; month <= 12; ++month) text += " " + FixedText(Wave(i + month - 1), 2);
                text += "\n";
            }
        break;
    case Kind::Dates:
        text = "1:05/03/01\n";
        for (int i = 0; i < 120; ++i) text += FixedText(Wave(i), 2) + "\n";
        break;
    }
    return text;
}

int Differing(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size()) return -1;
    int n = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) n += x.pixel(col, row) != y.pixel(col, row);
    return n;
}

class BandMapPaths : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        GraphFont() = QFont();
        frame->show();
    }
    void TearDown() override {
        window_test::DeleteTopLevel<TGraf_RelForm1, TAnalForm1, TGrafForm1>();
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (qobject_cast<TGraf_RelForm1*>(sub) || qobject_cast<TAnalForm1*>(sub)) delete sub;
        window_test::Settle();
        GraphFont() = QFont();
        FrameTest::TearDown();
    }
    TGraf_RelForm1* bandMap() {
        TGraf_RelForm1* found = nullptr;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* r = qobject_cast<TGraf_RelForm1*>(sub)) found = r;
        return found;
    }
    static QImage Shown(TGraf_RelForm1* w) {
        const QLabel* label = w->findChild<QLabel*>("Image1");
        return label ? label->pixmap().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    }
    // Saves through the frame's menu bar under a fresh name and reads the
    // bitmap back.
    QImage saveByMenu(const std::string& stem) {
        std::filesystem::remove(path(stem + ".bmp"));
        desk.expectSaveFile(path(stem));
        if (!Choose(*frame, {"&Graph", "Sa&ve Graph ..."})) {
            ADD_FAILURE() << "no \"Sa&ve Graph ...\" in the frame's \"&Graph\" menu";
            return {};
        }
        return QImage(QString::fromStdString(path(stem + ".bmp")));
    }
    Workspace& ws = ProgramWorkspace();
};

}  // namespace

TEST_F(BandMapPaths, SaveGraphInTheFrameMenuBarWritesTheBandMapShown) {
    int fileNo = 0;
    for (Kind kind : {Kind::Annual, Kind::Monthly, Kind::Daily, Kind::Dates}) {
        SCOPED_TRACE(fileNo);
        Height = 230;
        Width = 320;
        const std::string name = "series" + std::to_string(++fileNo) + ".txt";
        WriteFile(path(name), FileText(kind));
        desk.expectOpenFiles({path(name)});
        ASSERT_TRUE(Choose(*frame, {"&File", "&Open ..."}));
        ASSERT_EQ(ws.CurrentFileName, path(name));
        desk.expectForm(AnalysisParametersForm, [](platform::FormModel& m) {
            m.fields["Edit1"] = "5";
            m.fields["Edit2"] = "40";
            m.fields["Edit3"] = "8";
        });
        ASSERT_TRUE(Choose(*frame, {"A&nalyse 1", "PS  -  &Dynamic MESA", "Plot as &2D - Significant only "}));
        // Several series (daily data): the band map of the tab shown.
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* a = qobject_cast<TAnalForm1*>(sub); a && !bandMap()) a->BitBtn4->click();
        window_test::Settle();
        TGraf_RelForm1* map = bandMap();
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->DrawMode, 2);
        EXPECT_FALSE(map->Bands.Regions.empty());
        frame->mdiArea()->setActiveSubWindow(map);
        window_test::Settle();

        // The shipped size.
        EXPECT_EQ(map->ClientSize(), QSize(320, 230));
        QImage saved = saveByMenu("band" + std::to_string(fileNo));
        ASSERT_FALSE(saved.isNull());
        EXPECT_EQ(saved.size(), map->ClientSize());
        EXPECT_EQ(Differing(saved, Shown(map)), 0);
        ASSERT_FALSE(desk.fileRequests().empty());
        EXPECT_EQ(desk.fileRequests().back().filter, "BitMap  Files   (*.bmp)");
        EXPECT_EQ(desk.fileRequests().back().initialName, path(name.substr(0, name.size() - 4)));

        // A size set on the options page.
        desk.expectForm(ReliefOptionsFormName, [](platform::FormModel& m) {
            m.fields["MaskEdit2"] = "300";
            m.fields["MaskEdit3"] = "450";
        });
        ASSERT_TRUE(Choose(*frame, {"&Graph", "&Options  ... "}));
        window_test::Settle();
        ASSERT_EQ(map->ClientSize(), QSize(450, 300));
        saved = saveByMenu("bigger" + std::to_string(fileNo));
        ASSERT_FALSE(saved.isNull());
        EXPECT_EQ(saved.size(), QSize(450, 300));
        EXPECT_EQ(Differing(saved, Shown(map)), 0);
        window_test::DeleteTopLevel<TGraf_RelForm1, TAnalForm1>();
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (qobject_cast<TGraf_RelForm1*>(sub) || qobject_cast<TAnalForm1*>(sub)) delete sub;
        window_test::Settle();
    }
}
