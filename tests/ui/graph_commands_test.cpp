/*
 * Tests the graph window's commands: the options page, copying, pasting, saving, printing, opening
 * pictures, menus and keys. Most tests plot a ramp through PlotRamp, queue the pages, messages and
 * file or print dialogs they expect on desk, call one command and then check the axis fields, the
 * program-wide settings (Width, Height, Histo, Legend, GridX, GridY, the axis locks, GraphFont)
 * and the pixels of the window's picture. Expectations must be queued before the command, because
 * their callbacks run while the command has the page open. Tests that change a program-wide
 * setting set it back, and the axis locks are cleared around every test. The tests of the real Qt
 * page start a zero-delay timer before runForm, so that the timer's lambda runs inside the page's
 * modal loop and can work its widgets.
 */
#include "ui/graph_commands.h"
#include "ui/graph_form.h"
#include "ui/app_link.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/graph_test_support.h"
#include "test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QAbstractButton>

#include <cmath>
#include <cstring>

using testing_support::HomeTest;

using namespace graph_test_support;

namespace {


// Counts pixels exactly equal to colour; the box is first clipped to the image, so a box partly or
// wholly outside it counts only what lies inside. QRect(0, 0, 71, 460) covers columns 0 to 70.
int CountColour(const QImage& img, QRgb colour, QRect box) {
    int n = 0;
    box = box.intersected(img.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (img.pixel(x, y) == colour) ++n;
    return n;
}

// Leftmost column holding the colour.
int LeftmostColour(const QImage& img, QRgb colour) {
    // Walks the image column by column, so the first match found is in the leftmost column;
    // returns -1 when the colour is absent.
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (img.pixel(x, y) == colour) return x;
    return -1;
}

// Exact comparison against the texts the graph recorded while drawing, so leading spaces count.
bool HasText(const TGrafForm1& g, const std::string& text) {
    for (const auto& t : g.drawnTexts())
        if (t.text == text) return true;
    return false;
}

// Sends only a key press, with no release, and sendEvent delivers it at once, so the window has
// handled the key before Key returns.
void Key(QWidget& w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(&w, &press);
}

} // namespace

// SetUp fixes the window size at 640 by 460, so picture pixels and logical units agree, as the
// pixel checks below assume.
class GraphCommandsTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        Width = 640;
        Height = 460;
        // The axis locks live in the workspace and outlast a window; clearing them here and in
        // TearDown keeps a lock set by one test from fixing the axes of the next.
        ProgramWorkspace().AxisLockX = ProgramWorkspace().AxisLockY = false;
    }
    void TearDown() override {
        ProgramWorkspace().AxisLockX = ProgramWorkspace().AxisLockY = false;
        HomeTest::TearDown();
    }
    // Annual series 1961..1990 from -10 to -2, in blue.
    void PlotRamp(TGrafForm1& g, int first = 1961, double from = -10, double to = -2) {
        // s owns the series only until PlotRamp returns, so the graph must keep its own copy of
        // the curve for later repaints.
        SeriesOwner s(Years(first, Ramp(from, to, 30)));
        g.setWindowTitle("Plot of test.txt");
        // A failed ASSERT in this helper leaves only PlotRamp; the calling test goes on with an
        // empty graph.
        ASSERT_TRUE(g.NastavPlochu(100, s.get()));
        g.LegendNames[0] = "ramp";
        g.GrafNorm(1, 100, s.get(), 1, 0, CurveSpareFlag);
        g.RedrawGraph();
    }
};

TEST_F(GraphCommandsTest, TimePlotYearsOnTheOptionsPageNarrowTheAxisAndClipToTheFrame) {
    TGrafForm1 g;
    PlotRamp(g);
    desk.expectForm(GraphOptionsFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("TimePlot"), "1");
        EXPECT_EQ(m.get("Edit2"), "1961");
        EXPECT_EQ(m.get("Edit1"), "1990");
        EXPECT_EQ(m.get("Edit9"), "100");
        EXPECT_EQ(m.get("Edit11"), "100");
        EXPECT_EQ(m.get("Edit5"), "0");
        EXPECT_EQ(m.get("CheckBox7"), "0");
        // Years 1971 to 1980 become x positions 0 to 9 counted from LabelBase 1971, as the checks
        // below show.
        m.fields["Edit2"] = "1971";
        m.fields["Edit1"] = "1980";
        m.fields["CheckBox1"] = "1";
    });
    g.Options2Click();
    EXPECT_EQ(g.Axes.LabelBase, 1971);
    EXPECT_DOUBLE_EQ(g.Axes.XMin, 0);
    EXPECT_DOUBLE_EQ(g.Axes.XMax, 9);
    // y unit 10 (axis -20..10): w = round(5 log10 10) = 5, so the plot is
    // 610 - 79 units wide and starts at 70 + 5.
    EXPECT_DOUBLE_EQ(g.Axes.YUnit, 10);
    EXPECT_NEAR(g.Axes.XScale, 531.0 / 9.0, 1e-9);
    EXPECT_EQ(g.Axes.OriginX, 75);
    EXPECT_EQ(g.ResizeReady, 1);
    // Labels come every five years from the first year, so 1971 and 1976 lie inside the range
    // while 1966 and 1961 fall before it.
    for (const char* label : {"1971", "1976"}) EXPECT_TRUE(HasText(g, label)) << label;
    EXPECT_FALSE(HasText(g, "1966"));
    EXPECT_FALSE(HasText(g, "1961"));
    // Points before 1971 and after 1980 are clipped to the frame.
    const QImage& pic = g.picture();
    // Two columns of slack to the left of OriginX 75 allow for smoothed curve edges.
    EXPECT_GE(LeftmostColour(pic, Blue), 73);
    EXPECT_GT(CountColour(pic, Blue, QRect(75, 0, 540, 460)), 0);
    EXPECT_EQ(CountColour(pic, Blue, QRect(0, 0, 71, 460)), 0);
    // The area right of the last year's position plus four pixels must hold no blue, because the
    // points after 1980 are clipped.
    EXPECT_EQ(CountColour(pic, Blue, QRect(AxisPosX(g.Axes, 9) + 4, 0, 100, 460)), 0);
}

TEST_F(GraphCommandsTest, HalfPercentXHalvesThePlotAndKeepsTheOrigin) {
    TGrafForm1 g;
    PlotRamp(g);
    const double scaleX = g.Axes.XScale, scaleY = g.Axes.YScale;
    const int originX = g.Axes.OriginX;
    desk.expectForm(GraphOptionsFormName, [](platform::FormModel& m) {
        // Edit9 is % X and Edit11 is % Y: 50 halves XScale and 200 doubles YScale, while OriginX
        // stays put.
        m.fields["Edit9"] = "50";
        m.fields["Edit11"] = "200";
    });
    g.Options2Click();
    EXPECT_DOUBLE_EQ(g.Axes.XScale, scaleX / 2);
    EXPECT_DOUBLE_EQ(g.Axes.YScale, scaleY * 2);
    EXPECT_EQ(g.Axes.OriginX, originX);
    // The last point, year 29 of the ramp, now sits half way.
    EXPECT_EQ(AxisPosX(g.Axes, 29), originX + int(std::nearbyint(scaleX * 29 / 2)));
}

TEST_F(GraphCommandsTest, CancelStoresNothingAndGarbageFieldsKeepValues) {
    TGrafForm1 g;
    PlotRamp(g);
    const GraphAxes before = g.Axes;
    // With the false flag the scripted page is left by Cancel, so the 99 typed into Edit3 must not
    // reach YMax.
    desk.expectForm(GraphOptionsFormName, [](platform::FormModel& m) { m.fields["Edit3"] = "99"; },
                    false);
    g.Options2Click();
    EXPECT_DOUBLE_EQ(g.Axes.YMax, before.YMax);
    EXPECT_EQ(g.ResizeReady, 1);
    // A text a field cannot read is said, field by field, and the page comes
    // again with what was typed; Cancel then leaves everything as it was.
    struct Bad {
        const char* field;
        const char* text;
        const char* refusal;
    };
    // Each row opens the page with a valid Edit3 and one unreadable field. The refusal is
    // answered, the page comes back showing the typed text, and it is then cancelled, so even the
    // valid 99 is never stored. 2147483648 is one past the largest int, "1,5" uses a comma, % X
    // must be above 0 and a size cannot be negative.
    const Bad bads[] = {
        {"Edit3", "abc", " \"abc\" is not a valid number for Y max \r (use \".\" as the decimal point). Nothing was changed. "},
        {"Edit4", "", " \"\" is not a valid number for Y min "},
        {"Edit12", "1,5", " \"1,5\" is not a valid number for X ticks "},
        {"Edit5", "2147483648", " \"2147483648\" is not a valid value for Move X \r (a whole number from -2147483648 to 2147483647). "},
        {"Edit9", "0", " \"0\" is not a valid number for % X \r (a number above 0; "},
        {"MaskEdit2", "tall", " \"tall\" is not a valid value for Height \r (a whole number from 0 to 10000). "},
        {"MaskEdit3", "-5", " \"-5\" is not a valid value for Width "},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.field);
        desk.expectForm(GraphOptionsFormName, [&b](platform::FormModel& m) {
            m.fields["Edit3"] = "99";
            m.fields[b.field] = b.text;
        });
        desk.expect(b.refusal, platform::Answer::OK);
        desk.expectForm(GraphOptionsFormName, [&b](platform::FormModel& m) {
            EXPECT_EQ(m.get(b.field), b.text);
        }, false);
        g.Options2Click();
        EXPECT_TRUE(desk.failures().empty()) << ::testing::PrintToString(desk.failures());
        EXPECT_DOUBLE_EQ(g.Axes.YMax, before.YMax);
        EXPECT_DOUBLE_EQ(g.Axes.YMin, before.YMin);
        EXPECT_DOUBLE_EQ(g.Axes.XStep, before.XStep);
        // Height is a program-wide setting, so a refused MaskEdit2 must leave it at the fixture's
        // 460.
        EXPECT_EQ(Height, 460);
    }
    // Equal limits would give a span of zero; the graph widens them so that YMax becomes 6 and
    // YScale stays finite.
    desk.expectForm(GraphOptionsFormName, [](platform::FormModel& m) {
        m.fields["Edit3"] = "5";
        m.fields["Edit4"] = "5";
    });
    g.Options2Click();
    EXPECT_TRUE(std::isfinite(g.Axes.YScale));
    EXPECT_DOUBLE_EQ(g.Axes.YMax, 6);
}

TEST_F(GraphCommandsTest, HistogramLegendAndSizeOptions) {
    TGrafForm1 g;
    PlotRamp(g);
    Histo = 0;
    // CheckBox5 is the histogram box, CheckBox3 the legend box, MaskEdit2 the height and MaskEdit3
    // the width; the window is resized to 400 by 300 at once.
    desk.expectForm(GraphOptionsFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("CheckBox5"), "0");
        m.fields["CheckBox5"] = "1";
        m.fields["CheckBox3"] = "0";
        m.fields["MaskEdit2"] = "300";
        m.fields["MaskEdit3"] = "400";
    });
    g.Options2Click();
    EXPECT_EQ(Histo, 3);
    EXPECT_FALSE(Legend);
    EXPECT_EQ(Height, 300);
    EXPECT_EQ(Width, 400);
    EXPECT_EQ(g.size(), QSize(400, 300));
    desk.expectForm(GraphOptionsFormName, [](platform::FormModel& m) { m.fields["CheckBox5"] = "0"; });
    g.Options2Click();
    EXPECT_EQ(Histo, 0);
    // Legend is program-wide, and CheckBox3 switched it off above, so it is set back for later
    // tests.
    Legend = true;
}

TEST_F(GraphCommandsTest, LockedAxisCarriesToTheNextGraphUntilUnlocked) {
    {
        TGrafForm1 g;
        PlotRamp(g);
        desk.expectForm(GraphOptionsFormName, [](platform::FormModel& m) {
            m.fields["Edit3"] = "40";
            m.fields["Edit4"] = "-40";
            m.fields["CheckBox8"] = "1";
        });
        g.Options2Click();
        EXPECT_TRUE(ProgramWorkspace().AxisLockY);
        EXPECT_FALSE(ProgramWorkspace().AxisLockX);
        EXPECT_DOUBLE_EQ(AxisLock.YMax, 40);
        EXPECT_DOUBLE_EQ(AxisLock.YMin, -40);
    }
    TGrafForm1 h;
    // This ramp runs from 100 to 300, far outside the locked -40 to 40, so only the lock can
    // explain the limits checked next.
    PlotRamp(h, 1900, 100, 300);
    EXPECT_DOUBLE_EQ(h.Axes.YMax, 40);
    EXPECT_DOUBLE_EQ(h.Axes.YMin, -40);
    desk.expectForm(GraphOptionsFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("CheckBox8"), "1");
        m.fields["CheckBox8"] = "0";
    });
    h.Options2Click();
    EXPECT_FALSE(ProgramWorkspace().AxisLockY);
    TGrafForm1 k;
    PlotRamp(k, 1900, 100, 300);
    // Unlocked, the axis scales to the data again: the ramp reaches 300, so YMax must exceed 290.
    EXPECT_GT(k.Axes.YMax, 290);
}

TEST_F(GraphCommandsTest, CtrlArrowsMoveThePictureAndANewSeriesResetsTheShift) {
    TGrafForm1 g;
    PlotRamp(g);
    const int before = LeftmostColour(g.picture(), Blue);
    // Each Ctrl+Right moves the picture by 10 pixels, so three presses give ShiftX 30 and the
    // leftmost blue moves by exactly 30 columns.
    for (int i = 0; i < 3; ++i) Key(g, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(g.Axes.ShiftX, 30);
    EXPECT_EQ(LeftmostColour(g.picture(), Blue), before + 30);
    // Shift+Up steps ShiftY by -10, which shows that Shift as well as Ctrl moves the picture.
    Key(g, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(g.Axes.ShiftY, -10);
    SeriesOwner s(Years(1961, Ramp(-10, -2, 30)));
    // Setting up the plot area for a new series clears both shifts.
    ASSERT_TRUE(g.NastavPlochu(100, s.get()));
    EXPECT_EQ(g.Axes.ShiftX, 0);
    EXPECT_EQ(g.Axes.ShiftY, 0);
}

TEST_F(GraphCommandsTest, EscClosesTheWindow) {
    // WA_DeleteOnClose makes the close started by Esc post a deferred delete; sendPostedEvents
    // runs it, and the QPointer becomes null only when the window has been destroyed.
    auto* g = new TGrafForm1;
    g->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TGrafForm1> guard(g);
    g->show();
    Key(*g, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(GraphCommandsTest, CopyUsesTheSizeOfCreationAndSaysSoWhenEnlarged) {
    TGrafForm1 g;
    PlotRamp(g);
    // Zero here keeps the resize note from opening a page that no expectation covers.
    g.FirstResize = 0; // no note on enlarging
    g.show();
    QApplication::processEvents();
    g.Copy1Click(); // same size: no message
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(640, 460));
    EXPECT_GT(CountColour(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                          Blue, QRect(0, 0, 640, 460)),
              0);
    // The window follows the resize and so does the program-wide Width, but Copy still delivers
    // the picture at its creation size and shows the message queued before it.
    g.resize(800, 600);
    QApplication::processEvents();
    EXPECT_EQ(Width, 800);
    desk.expect("copied to a clipboard using an original size", platform::Answer::OK);
    g.Copy1Click();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(640, 460));
    EXPECT_EQ(g.size(), QSize(800, 600));
    EXPECT_EQ(Width, 800);
}

TEST_F(GraphCommandsTest, PasteShowsTheClipboardPictureAndDisablesOptions) {
    TGrafForm1 g;
    PlotRamp(g);
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    QGuiApplication::clipboard()->setImage(red);
    // Paste replaces the picture with the clipboard's 30 by 20 red image and switches the options
    // off.
    g.Paste1Click();
    EXPECT_EQ(g.picture().size(), QSize(30, 20));
    EXPECT_EQ(g.picture().pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_FALSE(g.OptionsEnabled);
    g.Options2Click(); // no page: an unexpected form would fail the test
    // A resize keeps the picture and does not store the size.
    g.FirstResize = 0;
    g.show();
    QApplication::processEvents();
    // Resizing after a paste keeps the pasted pixels and does not store the new size, so Width
    // stays 640.
    g.resize(200, 100);
    QApplication::processEvents();
    EXPECT_EQ(g.picture().pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(Width, 640);

    TGrafForm1 h;
    PlotRamp(h);
    // With an empty clipboard, Paste leaves the picture as it was but still switches the options
    // off.
    QGuiApplication::clipboard()->clear();
    const QImage keep = h.picture();
    h.Paste1Click();
    EXPECT_EQ(h.picture(), keep);
    EXPECT_FALSE(h.OptionsEnabled);
}

TEST_F(GraphCommandsTest, SaveProposesTheDataNameAndWritesABitmap) {
    TGrafForm1 g;
    PlotRamp(g);
    const std::string dir = platform::desktop().currentDir();
    // The proposed name is the data file's name without its extension: stat.txt becomes stat.
    ProgramWorkspace().CurrentFileName = dir + "/stat.txt";
    // A name without an extension comes back from the dialog, and the picture is written as
    // pic.bmp.
    desk.expectSaveFile(dir + "/pic");
    g.SaveAs1Click();
    ASSERT_FALSE(desk.fileRequests().empty());
    EXPECT_EQ(desk.fileRequests().back().initialName, dir + "/stat");
    EXPECT_NE(desk.fileRequests().back().filter.find("*.bmp"), std::string::npos);
    QImage saved(QString::fromStdString(dir + "/pic.bmp"), "BMP");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(640, 460));
    // The picture is compared after conversion, so the file must hold the window's picture pixel
    // for pixel.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), g.picture());

    // A metafile is not written: the user is told.
    desk.expectSaveFile(dir + "/pic.wmf");
    desk.expect("Metafiles cannot be written", platform::Answer::OK);
    g.SaveAs1Click();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir + "/pic.wmf")));
    // Cancelled: nothing happens.
    desk.expectSaveFile("");
    g.SaveAs1Click();
}

// The picture is written in the format its name says; a name that names no
// picture format gets ".bmp" and a bitmap: no file holds another format
// than its name says.
TEST_F(GraphCommandsTest, SaveWritesTheFormatTheNameSays) {
    TGrafForm1 g;
    PlotRamp(g);
    const std::string dir = platform::desktop().currentDir();
    struct Case {
        const char* chosen;
        const char* written;
        const char* magic; // the first bytes of the format
    };
    // pic.txt and plain name no picture format, so ".bmp" is appended and a bitmap is written;
    // upper-case .PNG still counts as PNG.
    for (const Case& c : {Case{"pic.png", "pic.png", "\x89PNG"}, Case{"pic.PNG", "pic.PNG", "\x89PNG"},
                          Case{"pic.bmp", "pic.bmp", "BM"},
                          Case{"pic.txt", "pic.txt.bmp", "BM"}, Case{"plain", "plain.bmp", "BM"}}) {
        SCOPED_TRACE(c.chosen);
        desk.expectSaveFile(dir + "/" + c.chosen);
        g.SaveAs1Click();
        const std::string bytes = testing_support::ReadFile(dir + "/" + c.written);
        // Compares only the first strlen(magic) bytes; a failure prints the first eight bytes
        // written.
        EXPECT_EQ(bytes.compare(0, std::strlen(c.magic), c.magic), 0) << bytes.substr(0, 8);
        QImage saved(QString::fromStdString(dir + "/" + c.written));
        ASSERT_FALSE(saved.isNull());
        EXPECT_EQ(saved.size(), QSize(640, 460));
    }
    // No file may exist under the chosen names that named no picture format.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir + "/pic.txt")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir + "/plain")));
}

TEST_F(GraphCommandsTest, PrintToPdfWritesAPage) {
    TGrafForm1 g;
    PlotRamp(g);
    const std::string pdf = platform::desktop().currentDir() + "/graph.pdf";
    desk.expectPrint("", pdf);
    g.Print1Click();
    QFile f(QString::fromStdString(pdf));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_GT(bytes.size(), 1000);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The end character after "/Type /Page" is listed so that "/Type /Pages" is not counted;
    // exactly one page must be written.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
              1);
    // Cancelled print dialog: no file.
    const std::string other = platform::desktop().currentDir() + "/none.pdf";
    // The false flag cancels the print dialog, so nothing is written to the other file.
    desk.expectPrint("", other, false);
    g.Print1Click();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(other)));
}

TEST_F(GraphCommandsTest, OpenPictureShowsTheFileOrSaysItIsMissing) {
    const std::string dir = platform::desktop().currentDir();
    QImage pic(50, 40, QImage::Format_RGB32);
    pic.fill(qRgb(0, 128, 0));
    ASSERT_TRUE(pic.save(QString::fromStdString(dir + "/green.bmp"), "BMP"));
    TGrafForm1 g;
    g.OpenPicture(dir + "/green.bmp");
    // An opened picture marks the window with PictureTag and takes the file's full path as its
    // title.
    EXPECT_EQ(g.Tag, TGrafForm1::PictureTag);
    EXPECT_EQ(g.windowTitle().toStdString(), dir + "/green.bmp");
    EXPECT_EQ(g.picture().size(), QSize(50, 40));
    EXPECT_EQ(g.picture().pixel(10, 10), qRgb(0, 128, 0));
    EXPECT_FALSE(g.OptionsEnabled);

    // A big picture keeps its size for saving; the window stays within the
    // room for windows.
    QImage big(3000, 2000, QImage::Format_RGB32);
    big.fill(qRgb(0, 0, 128));
    ASSERT_TRUE(big.save(QString::fromStdString(dir + "/big.bmp"), "BMP"));
    TGrafForm1 b;
    b.OpenPicture(dir + "/big.bmp");
    // The window is held to at most 1024 wide, while exportPicture still returns the full 3000 by
    // 2000 picture for saving.
    EXPECT_LE(b.width(), 1024);
    EXPECT_EQ(b.exportPicture().size(), QSize(3000, 2000));

    TGrafForm1 h;
    desk.expect(" File does not exist ", platform::Answer::OK);
    // A missing file gives the message and leaves the window unmarked and with options off.
    h.OpenPicture(dir + "/missing.bmp");
    EXPECT_NE(h.Tag, TGrafForm1::PictureTag);
    EXPECT_FALSE(h.OptionsEnabled);

    // A metafile cannot be shown here: said, not silently empty.
    QFile wmf(QString::fromStdString(dir + "/draw.wmf"));
    ASSERT_TRUE(wmf.open(QIODevice::WriteOnly));
    wmf.write("\xd7\xcd\xc6\x9a not really");
    wmf.close();
    TGrafForm1 k;
    desk.expect("Metafiles cannot be shown", platform::Answer::OK);
    // A .wmf file gives its own message instead of an empty picture, and the window is not marked.
    k.OpenPicture(dir + "/draw.wmf");
    EXPECT_NE(k.Tag, TGrafForm1::PictureTag);
}

TEST_F(GraphCommandsTest, GraphMenuAndPopupCarryTheCommands) {
    TGrafForm1 g;
    PlotRamp(g);
    QMenu* menu = g.findChild<QMenu*>("Graph1");
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* a : menu->actions()) texts << a->text();
    // The order of the entries is checked as well as their texts.
    EXPECT_EQ(texts, QStringList({"&Copy", "&Paste", "&Options  ... ", "Sa&ve Graph ...", "Clos&e Graph"}));
    QAction* copy = g.findChild<QAction*>("Copy1");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shortcut(), QKeySequence("Ctrl+C"));
    QAction* print = g.findChild<QAction*>("Print1");
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut(), QKeySequence("Ctrl+P"));
    QAction* options = g.findChild<QAction*>("GraphOptions1");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->text(), "Graph Options ...");
    // The page is cancelled; forms() holding one entry shows that triggering the action opens the
    // page exactly once.
    desk.expectForm(GraphOptionsFormName, [](platform::FormModel&) {}, false);
    options->trigger();
    EXPECT_EQ(desk.forms().size(), 1u);
}

#include "app/settings_dialog.h"
#include "platform/qt_desktop.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TEST_F(GraphCommandsTest, SettingsButtonOpensTheGraphsPageAndReturnsToTheOptions) {
    TGrafForm1 g;
    PlotRamp(g);
    Tab_Settings = 2;
    g.GraphKind = 7;
    // The "settings" action leaves the options page for the settings page; the options page is
    // then shown again and its Edit3 of 12 is stored.
    desk.expectForm(GraphOptionsFormName, [](platform::FormModel& m) { m.fields["action"] = "settings"; });
    desk.expectForm(SettingsForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("PageControl1"), "3"); // the fourth page, Graphs
    }, false);
    desk.expectForm(GraphOptionsFormName, [](platform::FormModel& m) { m.fields["Edit3"] = "12"; });
    g.Options2Click();
    // Three pages in order: options, settings, options. Tab_Settings and GraphKind must be
    // unchanged afterwards, and the window must still be closable.
    ASSERT_EQ(desk.forms().size(), 3u);
    EXPECT_EQ(Tab_Settings, 2);
    EXPECT_EQ(g.GraphKind, 7);
    EXPECT_EQ(g.CloseAllowed, 1);
    EXPECT_DOUBLE_EQ(g.Axes.YMax, 12);
}

TEST_F(GraphCommandsTest, QtOptionsPageShowsAndReturnsItsFields) {
    RegisterGraphOptionsForm();
    platform::FormModel model;
    model.fields["TimePlot"] = "1";
    model.fields["Edit2"] = "1961";
    model.fields["CheckBox1"] = "1";
    QStringList labels;
    // A zero-delay timer fires only once runForm has entered the dialog's event loop, so
    // activeModalWidget is the page by then; an ASSERT in the lambda leaves only the lambda.
    QTimer::singleShot(0, [&labels] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* first = dlg->findChild<QLineEdit*>("Edit2");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->text(), "1961");
        first->setText("1971");
        for (QLabel* l : dlg->findChildren<QLabel*>()) labels << l->text();
        auto* frame = dlg->findChild<QCheckBox*>("CheckBox1");
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isChecked());
        frame->setChecked(false);
        // The page reports the result "ok" after BitBtn1 is clicked, as the checks after runForm
        // show.
        dlg->findChild<QPushButton*>("BitBtn1")->click();
    });
    ASSERT_TRUE(platform::qtDesktop().runForm(GraphOptionsFormName, model));
    // The labels keep their mnemonic ampersands, so the check compares the raw texts.
    EXPECT_TRUE(labels.contains("First &year:"));
    EXPECT_TRUE(labels.contains("La&st year:"));
    EXPECT_EQ(model.get("Edit2"), "1971");
    EXPECT_EQ(model.get("CheckBox1"), "0");
    EXPECT_EQ(model.get("action"), "ok");
}

TEST(GraphPrintRectTest, KeepsTheProportionsOnThePage) {
    struct Case {
        QSize page;
        int dpi;
        QSize picture;
        QRect expected;
    };
    const Case cases[] = {
        // A4 at 1200 dpi, a 640 x 460 graph: 7524 wide, 7524 * 0.71875 high.
        {{9924, 14028}, 1200, {640, 460}, QRect(QPoint(1200, 1200), QPoint(8723, 6606))},
        // A tall picture on a square page is limited by the page height.
        {{1000, 1000}, 100, {100, 400}, QRect(QPoint(100, 100), QPoint(299, 899))},
        // A tiny page: margins a quarter of the page at most; 30 high, so 30 wide.
        {{80, 60}, 300, {10, 10}, QRect(QPoint(20, 15), QPoint(49, 44))},
    };
    // The margin is one inch, that is dpi pixels, but at most a quarter of the page side; the
    // picture is scaled into the room left, keeping its proportions. In the first row the room is
    // 9924 - 2400 = 7524 wide, and 7524 * 460 / 640 = 5407.9 gives a height of 5407, from 1200 to
    // 6606 inclusive.
    for (const Case& c : cases)
        EXPECT_EQ(GraphPrintRect(c.page, c.dpi, c.dpi, c.picture), c.expected) << c.page.width();
}

TEST_F(GraphCommandsTest, ColoursChosenOnThePageShowAtTheNextRepaint) {
    TGrafForm1 g;
    PlotRamp(g);
    desk.expectForm(GraphOptionsFormName, [](platform::FormModel& m) {
        // Colours travel through the page as decimal numbers of the 0xRRGGBB value, so 0x800000 is
        // drawn as qRgb(128, 0, 0).
        EXPECT_EQ(m.get("BackColour"), std::to_string(0xFFFFFF));
        m.fields["BackColour"] = std::to_string(0x00FF00);
        m.fields["TextColour"] = std::to_string(0x800000);
    });
    g.Options2Click();
    EXPECT_EQ(g.BackColour, 0x00FF00u);
    EXPECT_EQ(g.TextColour, 0x800000u);
    // The corner pixel shows the background, so a new background must already be in the picture
    // after the page closes.
    EXPECT_EQ(g.picture().pixel(1, 1), qRgb(0, 255, 0));
    // The frame's top edge is drawn in the text colour.
    EXPECT_EQ(g.picture().pixel(300, AxisPosY(g.Axes, g.Axes.YMax)), qRgb(128, 0, 0));
}

namespace {

// The colour the grid lines are drawn in.
const QRgb Silver = qRgb(192, 192, 192);

void DoubleClick(QWidget& w) {
    // Double-clicks the middle of the widget; sendEvent handles it at once, which opens the
    // options page.
    const QPointF at(w.width() / 2.0, w.height() / 2.0);
    QMouseEvent e(QEvent::MouseButtonDblClick, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

} // namespace

// The grid box of the options page (reached by a double click on the
// graph): checked while neither grid is on switches both on, checked keeps
// a grid of one axis, unchecked switches both off; the picture follows.
TEST_F(GraphCommandsTest, GridBoxOnTheOptionsPageSwitchesTheGrids) {
    // The grid switches are program-wide, so they are saved here and set back at the end.
    const bool keepX = GridX, keepY = GridY;
    GridX = GridY = false;
    TGrafForm1 g;
    PlotRamp(g);
    // A few silver pixels come from smoothed edges of the curve; a grid
    // gives lines of them.
    EXPECT_LT(CountColour(g.picture(), Silver, g.picture().rect()), 10);
    struct Step {
        bool x, y;         // before
        const char* shown; // the box as the page opens
        const char* set;   // the box as the user leaves it
        bool afterX, afterY;
    };
    // The box shows 1 when either grid is on. Row two keeps only the x grid because the box is
    // left checked; row three clears the y grid because it is unchecked.
    const Step steps[] = {
        {false, false, "0", "1", true, true},
        {true, false, "1", "1", true, false},
        {false, true, "1", "0", false, false},
        {false, false, "0", "0", false, false},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.set);
        GridX = st.x;
        GridY = st.y;
        desk.expectForm(GraphOptionsFormName, [&st](platform::FormModel& m) {
            EXPECT_EQ(m.get("CheckBoxGrid"), st.shown);
            m.fields["CheckBoxGrid"] = st.set;
        });
        DoubleClick(g);
        EXPECT_EQ(GridX, st.afterX);
        EXPECT_EQ(GridY, st.afterY);
        const int grid = CountColour(g.picture(), Silver, g.picture().rect());
        // Over 100 silver pixels mean grid lines; under 10 come only from smoothed curve edges.
        if (st.afterX || st.afterY) EXPECT_GT(grid, 100);
        else EXPECT_LT(grid, 10);
    }
    GridX = keepX;
    GridY = keepY;
}

// The spin buttons beside the y limits and the tick fields step the whole
// number in the field by one within their ranges; the arrow keys in the
// field do the same.
TEST_F(GraphCommandsTest, SpinButtonsOfTheOptionsPageStepTheirFields) {
    RegisterGraphOptionsForm();
    platform::FormModel model;
    model.fields["Edit4"] = "-2.6";
    model.fields["Edit3"] = "32761";
    model.fields["Edit12"] = "0.5";
    model.fields["Edit15"] = "2";
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // Finds a spin widget by name and then its arrow button by the child name Up or Down.
        auto button = [dlg](const char* spin, const char* arrow) {
            QWidget* s = dlg->findChild<QWidget*>(spin);
            EXPECT_NE(s, nullptr) << spin;
            return s ? s->findChild<QAbstractButton*>(arrow) : nullptr;
        };
        // Each of the six spin widgets must have an Up button.
        for (const char* spin : {"UpDown3", "UpDown4", "UpDown5", "UpDown6", "UpDown7", "UpDown8"})
            EXPECT_NE(button(spin, "Up"), nullptr) << spin;
        button("UpDown4", "Up")->click();   // round(-2.6) + 1
        button("UpDown3", "Up")->click();   // 32762
        button("UpDown3", "Up")->click();   // stays at the top of the range
        button("UpDown6", "Down")->click(); // 1
        auto* ticks = dlg->findChild<QLineEdit*>("Edit12");
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(ticks, &down); // round(0.5) - 1 = 0
        QApplication::sendEvent(ticks, &down); // not below 0
        dlg->findChild<QPushButton*>("BitBtn1")->click();
    });
    ASSERT_TRUE(platform::qtDesktop().runForm(GraphOptionsFormName, model));
    EXPECT_EQ(model.get("Edit4"), "-2");
    EXPECT_EQ(model.get("Edit3"), "32762");
    EXPECT_EQ(model.get("Edit15"), "1");
    EXPECT_EQ(model.get("Edit12"), "0");
}

// A font or colour chosen on the page shows on the graph while the page is
// still open, and Cancel keeps it; later graphs take the font.
TEST_F(GraphCommandsTest, FontAndColourChosenOnThePageApplyAtOnceAndSurviveCancel) {
    RegisterGraphOptionsForm();
    const QFont keepFont = GraphFont();
    TGrafForm1 g;
    PlotRamp(g);
    // Copies the scripted desktop and replaces only its runForm with the real Qt one, so the page
    // is real while the font and colour dialogs stay scripted.
    platform::Desktop mixed = platform::desktop();
    mixed.runForm = platform::qtDesktop().runForm;  // the real page, scripted font and colour dialogs
    platform::install(mixed);
    desk.expectFont(platform::FontChoice{"DejaVu Sans", 21, true, false});
    desk.expectColour(0x00FF00);
    bool seenAtOnce = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // Button1 opens the font dialog and Button3 the colour dialog; their choices must show
        // before the page closes.
        dlg->findChild<QPushButton*>("Button1")->click();
        EXPECT_EQ(GraphFont().pointSize(), 21);
        dlg->findChild<QPushButton*>("Button3")->click();
        EXPECT_EQ(g.BackColour, 0x00FF00u);
        seenAtOnce = g.picture().pixel(1, 1) == qRgb(0, 255, 0);
        dlg->findChild<QPushButton*>("BitBtn2")->click();  // Cancel
    });
    g.Options2Click();
    // Puts the fully scripted desktop back in place of the mixed one.
    desk.installAsDesktop();
    EXPECT_TRUE(seenAtOnce);
    EXPECT_EQ(g.BackColour, 0x00FF00u);
    EXPECT_EQ(g.picture().pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(GraphFont().pointSize(), 21);
    EXPECT_TRUE(GraphFont().bold());
    // GraphFont is program-wide; the font from before the test is put back.
    GraphFont() = keepFont;
}
