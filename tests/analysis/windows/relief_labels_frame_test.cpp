// The labels of the relief and the band map as a user sees them: each
// picture reached through the frame's menu bar, sized through the options
// page, saved by "Sa&ve Graph ..." and read back. Every label lies whole
// inside the picture and apart from the others, and no text is drawn
// outside the rectangles the labels were given; on annual, monthly, daily
// and date series, from the smallest to the largest picture the page takes.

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
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::WriteFile;

constexpr QRgb TextRgb = qRgb(0xC0, 0x00, 0x00);

// A text pixel: the text colour, or its blend with the white background
// (antialiased glyphs). Lines are blue or black and never match.
bool IsTextPixel(QRgb c) {
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    return r - g > 30 && std::abs(g - b) <= 3;
}

double Wave(int i) { return 10.0 + 2.0 * std::sin(i * 0.9) + std::cos(i * 0.23) + 0.3 * ((i * 7) % 5); }

struct DataKind {
    const char* name;
    std::string text;
    const char* order;   // M
    const char* length;  // L
    const char* step;    // S
};

std::vector<DataKind> Kinds() {
    std::vector<DataKind> kinds;
    std::string annual, monthly, daily, dates = "1:05/03/01\n";
    for (int p = 0; p < 120; ++p) annual += std::to_string(1901 + p) + " " + FixedText(Wave(p), 2) + "\n";
    // Windows half a year apart start at 1921.000, 1921.500, ...
    for (int p = 0; p < 480; ++p) monthly += std::to_string(1921 + p / 12) + " " + FixedText(Wave(p), 2) + "\n";
    for (int year = 1991; year <= 1995; ++year)
        for (int day = 1; day <= 31; ++day) {
            daily += std::to_string(year) + " " + std::to_string(day);
            for (int month = 1; month <= 12; ++month)
                daily += " " + FixedText(Wave((year - 1991) * 31 + day + month), 2);
            daily += "\n";
        }
    for (int p = 0; p < 240; ++p) dates += FixedText(Wave(p), 2) + "\n";
    kinds.push_back({"annual", annual, "5", "30", "5"});
    kinds.push_back({"monthly", monthly, "5", "60", "6"});
    kinds.push_back({"daily", daily, "5", "62", "8"});
    kinds.push_back({"dates", dates, "5", "60", "10"});
    return kinds;
}

// A time label (a year, a decimal time, a date, or a window's end) and not a
// frequency or a period.
bool IsTimeLabel(const std::string& text) {
    if (text.find('/') != std::string::npos || text.rfind("-", 0) == 0) return true;
    const auto v = ParseReal(Trim(text));
    return v && *v >= 1000;
}
bool IsFrequencyLabel(const std::string& text) {
    const auto v = ParseReal(Trim(text));
    return v && *v >= 0 && *v <= 0.5 && text.find('.') != std::string::npos;
}

class ReliefLabelsFrameTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        GraphFont() = QFont();
        // The grow warning is answered once for good, as a user would.
        // Room in the frame for the largest picture.
        frame->resize(MaxReliefPictureSide + 400, MaxReliefPictureSide + 400);
        keepWarning_ = ShowGrResize;
        ShowGrResize = true;
        frame->show();
    }
    void TearDown() override {
        window_test::DeleteTopLevel<TGraf_RelForm1, TAnalForm1>();
        ShowGrResize = keepWarning_;
        GraphFont() = QFont();
        FrameTest::TearDown();
    }
    bool open(const DataKind& kind) {
        const std::string name = path(std::string(kind.name) + ".txt");
        WriteFile(name, kind.text);
        desk.expectOpenFiles({name});
        return menu_bar_path::Choose(*frame, {"&File", "&Open ..."}) &&
               ProgramWorkspace().CurrentFileName == name;
    }
    TGraf_RelForm1* newestRelief() {
        TGraf_RelForm1* found = nullptr;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* r = qobject_cast<TGraf_RelForm1*>(sub)) found = r;
        return found;
    }
    // The relief or band map of the data with the kind's window, active, its
    // texts in the text colour.
    TGraf_RelForm1* picture(const DataKind& kind, const QString& item) {
        desk.expectForm(AnalysisParametersForm, [&kind](platform::FormModel& m) {
            m.fields["Edit1"] = kind.order;
            m.fields["Edit2"] = kind.length;
            m.fields["Edit3"] = kind.step;
        });
        if (!menu_bar_path::Choose(*frame, {"A&nalyse 1", "PS  -  &Dynamic MESA", item})) return nullptr;
        window_test::Settle();
        // Several series: the analysis window draws the series of its tab.
        if (!newestRelief())
            for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
                if (auto* a = qobject_cast<TAnalForm1*>(sub)) a->BitBtn4->click();
        window_test::Settle();
        TGraf_RelForm1* w = newestRelief();
        if (!w) return nullptr;
        frame->mdiArea()->setActiveSubWindow(w);
        window_test::Settle();
        desk.expectForm(ReliefOptionsFormName, [](platform::FormModel& m) { m.fields["action"] = "FColor"; });
        desk.expectColour(0xC00000);
        desk.expectForm(ReliefOptionsFormName, [](platform::FormModel&) {});
        menu_bar_path::Choose(*frame, {"&Graph", "&Options  ... "});
        return w;
    }
    // The picture at a size set on the options page, saved and read back.
    QImage savedAt(QSize size) {
        desk.expectForm(ReliefOptionsFormName, [size](platform::FormModel& m) {
            m.fields["MaskEdit2"] = std::to_string(size.height());
            m.fields["MaskEdit3"] = std::to_string(size.width());
        });
        EXPECT_TRUE(menu_bar_path::Choose(*frame, {"&Graph", "&Options  ... "}));
        window_test::Settle();
        const std::string file = path("labels.bmp");
        std::filesystem::remove(file);
        desk.expectSaveFile(file);
        EXPECT_TRUE(menu_bar_path::Choose(*frame, {"&Graph", "Sa&ve Graph ..."}));
        return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    }

private:
    bool keepWarning_ = false;
};

// Every label whole inside the picture, apart from the others, and drawn
// where it was placed; at the sizes where a picture has room for them, both
// axes keep labels.
void ExpectLabelsWholeAndApart(const QImage& image, const std::vector<TGraf_RelForm1::Label>& labels,
                               bool readable) {
    const QRectF inside(0, 0, image.width(), image.height());
    int time = 0, frequency = 0;
    for (size_t i = 0; i < labels.size(); ++i) {
        const TGraf_RelForm1::Label& a = labels[i];
        SCOPED_TRACE(a.Text);
        EXPECT_TRUE(inside.contains(a.Rect)) << a.Rect.x() << "," << a.Rect.y() << " " << a.Rect.width() << "x"
                                             << a.Rect.height();
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const QRectF overlap = a.Rect.intersected(labels[j].Rect);
            EXPECT_TRUE(overlap.isEmpty()) << "on " << labels[j].Text;
        }
        time += IsTimeLabel(a.Text);
        frequency += IsFrequencyLabel(a.Text);
    }
    if (readable) {
        EXPECT_GE(time, 2);
        EXPECT_GE(frequency, 2);
    }
    // Text pixels lie in the labels' rectangles (a pixel of antialiasing
    // around them), and every label is drawn.
    std::vector<int> inked(labels.size(), 0);
    int stray = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (!IsTextPixel(row[x])) continue;
            bool in = false;
            for (size_t i = 0; i < labels.size(); ++i) {
                if (labels[i].Rect.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5))) {
                    ++inked[i];
                    in = true;
                }
            }
            stray += !in;
        }
    }
    EXPECT_EQ(stray, 0);
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_GT(inked[i], 0) << labels[i].Text;
}

TEST_F(ReliefLabelsFrameTest, EveryLabelWholeInsideAndApartAtEverySize) {
    const QSize sizes[] = {
        {MinReliefPictureSide, MinReliefPictureSide},
        {320, 230},  // the size a graph window is made at
        {500, 350},
        {MaxReliefPictureSide, MinReliefPictureSide},
        {MinReliefPictureSide, MaxReliefPictureSide},
        {1280, 920},
        {MaxReliefPictureSide, MaxReliefPictureSide},
    };
    for (const DataKind& kind : Kinds()) {
        ASSERT_TRUE(open(kind)) << kind.name;
        for (const QString& item : {QString("Plot as &3D  "), QString("Plot as &2D - Significant only ")}) {
            SCOPED_TRACE(std::string(kind.name) + " " + item.toStdString());
            TGraf_RelForm1* w = picture(kind, item);
            ASSERT_NE(w, nullptr);
            ASSERT_EQ(w->TextColour.rgb(), TextRgb);
            for (const QSize size : sizes) {
                SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
                const QImage image = savedAt(size);
                ASSERT_EQ(image.size(), size);
                const auto labels = w->Labels(size);
                ExpectLabelsWholeAndApart(image, labels, size.width() >= 320 && size.height() >= 230);
            }
            window_test::DeleteTopLevel<TGraf_RelForm1, TAnalForm1>();
            window_test::Settle();
        }
    }
}

// The pictures the issue was about, at the size a graph window is made at:
// the half-year labels of a monthly band map are whole (1949.50, not
// 49.50) and stand left of the axis; a date relief writes each window's
// start and end on two lines.
TEST_F(ReliefLabelsFrameTest, MonthlyBandMapAndDateReliefAtTheShippedSize) {
    const std::vector<DataKind> kinds = Kinds();
    ASSERT_TRUE(open(kinds[1]));
    TGraf_RelForm1* map = picture(kinds[1], "Plot as &2D - Significant only ");
    ASSERT_NE(map, nullptr);
    const QImage image = savedAt({320, 230});
    // The map's left end: the leftmost blue pixel (the ticks of its axis).
    int axis = image.width();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(0, 0, 0xFF)) axis = std::min(axis, x);
    int times = 0, halfYears = 0;
    for (const auto& label : map->Labels({320, 230})) {
        if (!IsTimeLabel(label.Text)) continue;
        ++times;
        const auto t = ParseReal(label.Text);
        if (t && *t - std::floor(*t) == 0.5) ++halfYears;
        EXPECT_GE(label.Rect.left(), 0.0) << label.Text;
        EXPECT_LT(label.Rect.right(), axis) << label.Text;
    }
    EXPECT_GE(times, 5);
    EXPECT_GE(halfYears, 1);
    window_test::DeleteTopLevel<TGraf_RelForm1, TAnalForm1>();
    window_test::Settle();

    ASSERT_TRUE(open(kinds[3]));
    TGraf_RelForm1* relief = picture(kinds[3], "Plot as &3D  ");
    ASSERT_NE(relief, nullptr);
    savedAt({320, 230});
    const auto labels = relief->Labels({320, 230});
    int pairs = 0;
    for (size_t i = 0; i + 1 < labels.size(); ++i) {
        if (labels[i].Text.find('/') == std::string::npos || labels[i + 1].Text.rfind("-", 0) != 0) continue;
        ++pairs;
        EXPECT_GE(labels[i + 1].Rect.top(), labels[i].Rect.bottom()) << labels[i].Text;
    }
    EXPECT_GE(pairs, 1);
}

// A side typed outside the sizes a picture is drawn at is refused with the
// reason; the other side is taken.
TEST_F(ReliefLabelsFrameTest, OptionsPageSaysWhichSizeItCannotTake) {
    const DataKind kind = Kinds()[0];
    ASSERT_TRUE(open(kind));
    TGraf_RelForm1* w = picture(kind, "Plot as &3D  ");
    ASSERT_NE(w, nullptr);
    const QSize before = w->ClientSize();
    // A side the picture cannot be drawn at is named with what it takes and
    // the page comes again; cancelled there, the window keeps its size.
    struct Case {
        const char* height;
        const char* width;
        const char* message;  // empty: taken
        QSize size;
    };
    const Case cases[] = {
        {"99", "400", " \"99\" is not a valid value for Height \r (a whole number from 100 to 4000). Nothing was changed. ",
         before},
        {"300", "4001",
         " \"4001\" is not a valid value for Width \r (a whole number from 100 to 4000). Nothing was changed. ", before},
        {"abc", "420", " \"abc\" is not a valid value for Height", before},
        {"310", "12abc", " \"12abc\" is not a valid value for Width", before},
        {"100", "4000", "", {4000, 100}},
        // A side left as shown is taken as it is.
        {"100", "420", "", {420, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.height) + " x " + c.width);
        desk.expectForm(ReliefOptionsFormName, [&c](platform::FormModel& m) {
            m.fields["MaskEdit2"] = c.height;
            m.fields["MaskEdit3"] = c.width;
        });
        if (*c.message) {
            desk.expect(c.message, platform::Answer::OK);
            desk.expectForm(ReliefOptionsFormName, [&c](platform::FormModel& m) {
                EXPECT_EQ(m.get("MaskEdit2"), c.height);  // what was typed comes back
                EXPECT_EQ(m.get("MaskEdit3"), c.width);
            }, false);
        }
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Graph", "&Options  ... "}));
        window_test::Settle();
        EXPECT_TRUE(desk.queueEmpty());
        EXPECT_EQ(w->ClientSize(), c.size);
    }
}

}  // namespace
