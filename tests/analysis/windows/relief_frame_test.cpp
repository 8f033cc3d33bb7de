// The relief and the band map as a user reaches them through the frame:
// their "&Graph" menu and "&Print Graph ..." in the frame's menus while they
// are active, saving and printing the picture, the options page with its
// sizes, font, colours and user lines, copy and paste, the grow warning,
// and the graph window's printing from the frame's File menu.

#include "analysis/windows/analysis_window.h"
#include "analysis/windows/relief_window.h"

#include "core/settings.h"
#include "core/workspace.h"
#include "app/frame_fixture.h"
#include "ui/app_link.h"
#include "ui/graph_form.h"
#include "ui/query_dialogs.h"
#include "platform/qt_desktop.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QImageReader>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <functional>

#ifndef VEMTAR_TEST_DATA
#define VEMTAR_TEST_DATA "."
#endif

// The keyboard's way in: the shortcuts first, then the widget with the
// focus (QtGui exports it for the test library).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

namespace {

void PressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (qt_sendShortcutOverrideEvent(w, 0, key, mods)) return;
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
}

std::vector<double> Wave(int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(10.0 + std::sin(i * 0.9) + 0.4 * std::cos(i * 0.23) + 0.05 * ((i * 7) % 5));
    return v;
}

// The visible titles of the frame's menu bar, and the visible items of a menu.
QStringList BarTitles(QMenuBar* bar) {
    QStringList titles;
    for (QAction* a : bar->actions())
        if (a->isVisible()) titles << a->text();
    return titles;
}
QStringList ItemTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator()) texts << a->text();
    return texts;
}

// Pixels that differ between two pictures of the same size.
int Differing(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size()) return -1;
    int n = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) n += x.pixel(col, row) != y.pixel(col, row);
    return n;
}

int Count(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

class ReliefFrameTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Pictures are compared with stored ones: the run's graph font is
        // the default one, whatever an earlier test chose.
        GraphFont() = QFont();
        frame->show();
    }
    void TearDown() override {
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (qobject_cast<TGraf_RelForm1*>(sub) || qobject_cast<TAnalForm1*>(sub)) delete sub;
        settle();
        GraphFont() = QFont();
        FrameTest::TearDown();
    }
    void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }
    // A series of 120 years and its relief ("PS - Dynamic MESA", 3D) or
    // band map ("2D") chosen in the frame's menu with the offered parameters.
    TGraf_RelForm1* open(const char* item) {
        loadState("tmax.txt", 1, makeSeries(1901, Wave(120)));
        desk.expectForm(AnalysisParametersForm, {});
        act(item)->trigger();
        settle();
        TGraf_RelForm1* found = nullptr;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* r = qobject_cast<TGraf_RelForm1*>(sub)) found = r;
        EXPECT_NE(found, nullptr) << item;
        if (found) {
            frame->mdiArea()->setActiveSubWindow(found);
            settle();
        }
        return found;
    }
    QMenuBar* bar() { return frame->menuBar(); }
    QMenu* barMenu(const QString& title) {
        for (QAction* a : bar()->actions())
            if (a->isVisible() && a->text() == title) return a->menu();
        return nullptr;
    }
    // The item of a menu in the frame's bar, found by its text.
    QAction* barItem(const QString& menu, const QString& text) {
        QMenu* m = barMenu(menu);
        EXPECT_NE(m, nullptr) << menu.toStdString() << " in " << BarTitles(bar()).join(",").toStdString();
        if (!m) return nullptr;
        for (QAction* a : m->actions())
            if (a->isVisible() && a->text() == text) return a;
        ADD_FAILURE() << text.toStdString() << " not in " << ItemTexts(m).join(",").toStdString();
        return nullptr;
    }
    static QImage Shown(TGraf_RelForm1* w) {
        const QLabel* label = w->findChild<QLabel*>("Image1");
        return label ? label->pixmap().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    }
    Workspace& ws = ProgramWorkspace();
};

TEST_F(ReliefFrameTest, GraphMenuAndPrintItemStandInTheFrameWhileTheReliefIsActive) {
    TGraf_RelForm1* relief = open("PSdynamicMESA1");
    ASSERT_NE(relief, nullptr);
    EXPECT_EQ(relief->DrawMode, 1);
    const QStringList titles = BarTitles(bar());
    const auto graphAt = titles.indexOf("&Graph");
    ASSERT_GE(graphAt, 0) << titles.join(",").toStdString();
    EXPECT_LT(titles.indexOf("&Tools"), graphAt);
    EXPECT_EQ(ItemTexts(barMenu("&Graph")),
              (QStringList{"&Copy", "&Paste", "&Options  ... ", "Sa&ve Graph ...", "Clos&e Graph"}));
    // "&Print Graph ..." stands in the frame's own File menu, before the
    // printer set-up, with its key; the frame's items are all still there.
    const QStringList file = ItemTexts(barMenu("&File"));
    const auto printAt = file.indexOf("&Print Graph ...");
    ASSERT_GE(printAt, 0) << file.join(",").toStdString();
    EXPECT_EQ(file.indexOf("Prin&t Setup ..."), printAt + 1);
    EXPECT_TRUE(file.contains("&Open ...") && file.contains("E&xit"));
    EXPECT_EQ(barItem("&File", "&Print Graph ...")->shortcut(), QKeySequence("Ctrl+P"));
    EXPECT_EQ(barItem("&Graph", "&Copy")->shortcut(), QKeySequence("Ctrl+C"));
    EXPECT_EQ(barItem("&Graph", "&Paste")->shortcut(), QKeySequence("Ctrl+V"));

    // Another window active: the frame's menus are its own again.
    frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(controller->parentWidget()));
    settle();
    EXPECT_EQ(BarTitles(bar()).indexOf("&Graph"), -1);
    EXPECT_FALSE(ItemTexts(barMenu("&File")).contains("&Print Graph ..."));
    // And back.
    frame->mdiArea()->setActiveSubWindow(relief);
    settle();
    EXPECT_GE(BarTitles(bar()).indexOf("&Graph"), 0);

    // "Clos&e Graph" closes the window, and its menus leave the frame.
    QPointer<TGraf_RelForm1> guard(relief);
    barItem("&Graph", "Clos&e Graph")->trigger();
    settle();
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(BarTitles(bar()).indexOf("&Graph"), -1);
    EXPECT_FALSE(ItemTexts(barMenu("&File")).contains("&Print Graph ..."));
}

// Every key of the window with the step 10 (a shift of 20 units, a
// stretch of 10 %); each redraws. Other keys do nothing.
TEST_F(ReliefFrameTest, EveryKeyTurnsShiftsOrStretchesAndRedraws) {
    TGraf_RelForm1* relief = open("PSdynamicMESA1");
    ASSERT_NE(relief, nullptr);
    const double degree = 3.14159265358979323846 / 180.0;
    struct Case {
        int key;
        std::function<void(const ReliefView& was, const ReliefView& now)> check;
    };
    const Case cases[] = {
        {Qt::Key_Left, [](auto& a, auto& b) { EXPECT_EQ(b.MoveX, a.MoveX - 20); }},
        {Qt::Key_Right, [](auto& a, auto& b) { EXPECT_EQ(b.MoveX, a.MoveX + 20); }},
        {Qt::Key_Up, [](auto& a, auto& b) { EXPECT_EQ(b.MoveY, a.MoveY - 20); }},
        {Qt::Key_Down, [](auto& a, auto& b) { EXPECT_EQ(b.MoveY, a.MoveY + 20); }},
        {Qt::Key_A, [](auto& a, auto& b) { EXPECT_DOUBLE_EQ(b.VerticalScale, a.VerticalScale * 1.1); }},
        {Qt::Key_Z, [](auto& a, auto& b) { EXPECT_DOUBLE_EQ(b.VerticalScale, a.VerticalScale * 0.9); }},
        {Qt::Key_H, [](auto& a, auto& b) { EXPECT_DOUBLE_EQ(b.YearsScaleY, a.YearsScaleY * 1.1); }},
        {Qt::Key_J, [](auto& a, auto& b) { EXPECT_DOUBLE_EQ(b.YearsScaleX, a.YearsScaleX * 0.9); }},
        {Qt::Key_N, [](auto& a, auto& b) { EXPECT_DOUBLE_EQ(b.FreqScaleX, a.FreqScaleX * 1.1); }},
        {Qt::Key_M, [](auto& a, auto& b) { EXPECT_DOUBLE_EQ(b.FreqScaleY, a.FreqScaleY * 0.9); }},
        {Qt::Key_Q, [degree](auto& a, auto& b) {
             EXPECT_NEAR(b.Angle, a.Angle + 4 * degree, 1e-12);
             EXPECT_EQ(b.MoveX, a.MoveX + 20);
         }},
        {Qt::Key_W, [degree](auto& a, auto& b) {
             EXPECT_NEAR(b.Angle, a.Angle - 4 * degree, 1e-12);
             EXPECT_EQ(b.MoveX, a.MoveX - 20);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        const ReliefView was = relief->View;
        const QImage before = Shown(relief);
        PressKey(relief, c.key);
        c.check(was, relief->View);
        EXPECT_GT(Differing(before, Shown(relief)), 0);
    }
    const QImage before = Shown(relief);
    PressKey(relief, Qt::Key_B);
    EXPECT_EQ(Differing(before, Shown(relief)), 0);

    // The menu's keys: Ctrl+C copies, Ctrl+P prints, Ctrl+V pastes.
    frame->activateWindow();
    relief->setFocus();
    QGuiApplication::clipboard()->clear();
    PressKey(relief, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), relief->InitialClientSize);
    desk.expectPrint("", path("keys.pdf"));
    PressKey(relief, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(std::filesystem::exists(path("keys.pdf")));
    PressKey(relief, Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(relief->OptionsEnabled);

    // Esc closes the window.
    QPointer<TGraf_RelForm1> guard(relief);
    PressKey(relief, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(guard.isNull());
}

// The frame's "&Close" and "C&lose All" close the file (all files) and the
// active relief with it.
TEST_F(ReliefFrameTest, FrameCloseItemsCloseTheFilesAndTheRelief) {
    for (const char* item : {"&Close", "C&lose All"}) {
        SCOPED_TRACE(item);
        TGraf_RelForm1* relief = open("PSdynamicMESA1");
        ASSERT_NE(relief, nullptr);
        QPointer<TGraf_RelForm1> guard(relief);
        QAction* close = barItem("&File", item);
        ASSERT_NE(close, nullptr);
        close->trigger();
        settle();
        EXPECT_TRUE(guard.isNull());
        EXPECT_TRUE(ws.CurrentFileName.empty());
    }
}

TEST_F(ReliefFrameTest, SaveGraphWritesTheBitmapShownAndPrintGraphPrints) {
    TGraf_RelForm1* relief = open("PSdynamicMESA1");
    ASSERT_NE(relief, nullptr);
    const QSize shown = relief->ClientSize();
    EXPECT_EQ(shown, QSize(Width, Height));
    desk.expectSaveFile(path("relief"));
    barItem("&Graph", "Sa&ve Graph ...")->trigger();
    ASSERT_FALSE(desk.fileRequests().empty());
    EXPECT_EQ(desk.fileRequests().back().initialName, path("tmax"));
    EXPECT_EQ(desk.fileRequests().back().filter, "BitMap  Files   (*.bmp)");
    const QImage saved(QString::fromStdString(path("relief.bmp")));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), shown);
    EXPECT_EQ(Differing(saved, Shown(relief)), 0);

    desk.expectPrint("", path("relief.pdf"));
    barItem("&File", "&Print Graph ...")->trigger();
    ASSERT_TRUE(std::filesystem::exists(path("relief.pdf")));
    EXPECT_EQ(testing_support::ReadFile(path("relief.pdf")).substr(0, 4), "%PDF");
}

// The relief and the band map are written in the format their name says,
// as the graph window writes its pictures: a name that names no picture
// format gets ".bmp" and a bitmap, and a metafile is refused with a word.
TEST_F(ReliefFrameTest, SaveGraphWritesTheFormatItsNameSays) {
    struct Case {
        const char* typed;
        const char* written;
        QByteArray format;  // as QImageReader names it; empty: nothing written
    };
    const std::vector<Case> cases = {
        {"picture.png", "picture.png", "png"},          {"picture.jpg", "picture.jpg", "jpeg"},
        {"picture.JPEG", "picture.JPEG", "jpeg"},       {"picture.txt", "picture.txt.bmp", "bmp"},
        {"picture", "picture.bmp", "bmp"},              {"picture.wmf", "picture.wmf", ""},
    };
    for (const char* item : {"PSdynamicMESA1", "Dyn2d1"}) {
        TGraf_RelForm1* w = open(item);
        ASSERT_NE(w, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(item) + " " + c.typed);
            std::filesystem::remove(path(c.written));
            desk.expectSaveFile(path(c.typed));
            if (c.format.isEmpty()) desk.expect("Metafiles cannot be written", platform::Answer::OK);
            barItem("&Graph", "Sa&ve Graph ...")->trigger();
            if (c.format.isEmpty()) {
                EXPECT_FALSE(std::filesystem::exists(path(c.written)));
                EXPECT_FALSE(std::filesystem::exists(path(std::string(c.written) + ".bmp")));
                continue;
            }
            QImageReader reader(QString::fromStdString(path(c.written)));
            reader.setDecideFormatFromContent(true);
            EXPECT_EQ(reader.format(), c.format);
            const QImage saved = reader.read();
            ASSERT_FALSE(saved.isNull()) << reader.errorString().toStdString();
            EXPECT_EQ(saved.size(), w->ClientSize());
            // The lossless formats hold the picture shown.
            if (c.format != "jpeg") {
                EXPECT_EQ(Differing(saved, Shown(w)), 0);
            }
        }
    }
}

// The options page of the relief: its group, then the Font, F&Color and
// &BColor buttons, then a new size and a user line and text; the picture
// shows them all, as stored.
TEST_F(ReliefFrameTest, OptionsPageChangesSizeFontColoursAndUserLines) {
    TGraf_RelForm1* relief = open("PSdynamicMESA1");
    ASSERT_NE(relief, nullptr);
    const QFont base = relief->PictureFont;
    auto press = [](const char* button) {
        return [button](platform::FormModel& m) { m.fields["action"] = button; };
    };
    desk.expectForm(ReliefOptionsFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Mode"), "1");
        EXPECT_EQ(m.get("Edit2"), "100");
        EXPECT_EQ(m.get("Edit10"), "10");
        EXPECT_EQ(m.get("MaskEdit2"), std::to_string(Height));
        EXPECT_EQ(m.get("MaskEdit3"), std::to_string(Width));
        EXPECT_EQ(m.get("CheckBox7"), "0");
        // Typed before a button: still there when the page comes back.
        m.fields["Edit5"] = "40";
        m.fields["action"] = "Font";
    });
    desk.expectFont({base.family().toStdString(), 12, true, false});
    desk.expectForm(ReliefOptionsFormName, press("FColor"));
    desk.expectColour(0xC00000);
    desk.expectForm(ReliefOptionsFormName, press("BColor"));
    desk.expectColour(0xFFFFC0);
    desk.expectForm(ReliefOptionsFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Edit5"), "40");
        m.fields["MaskEdit2"] = "230";
        m.fields["MaskEdit3"] = "320";
        m.fields["CheckBox7"] = "1";
    });
    // "Inp&ut into graph": a line at 0.5, one far off the picture, and a
    // text, until Cancel.
    desk.expectInput("0.5");
    desk.expectInput("1e300");
    desk.expectInput("peak");
    desk.expectInput("", false);
    barItem("&Graph", "&Options  ... ")->trigger();
    settle();
    EXPECT_TRUE(desk.queueEmpty());
    EXPECT_EQ(relief->ClientSize(), QSize(320, 230));
    EXPECT_EQ(Height, 230);
    EXPECT_EQ(Width, 320);
    EXPECT_EQ(relief->View.MoveX, 40);
    EXPECT_EQ(relief->PictureFont.pointSize(), 12);
    EXPECT_TRUE(relief->PictureFont.bold());
    EXPECT_EQ(GraphFont().pointSize(), 12);  // later graphs use it too
    EXPECT_EQ(relief->UserInputs, (std::vector<std::string>{"0.5", "1e300", "peak"}));
    EXPECT_TRUE(Input_V);

    const QImage picture = Shown(relief);
    ASSERT_EQ(picture.size(), QSize(320, 230));
    // The background and the text colour are the chosen ones.
    EXPECT_GT(Count(picture, qRgb(0xFF, 0xFF, 0xC0)), 320 * 230 / 2);
    EXPECT_GT(Count(picture, qRgb(0xC0, 0x00, 0x00)), 50);
    const QString stored = QString(VEMTAR_TEST_DATA) + "/relief_options.png";
    if (qEnvironmentVariableIsSet("VEMTAR_WRITE_PICTURES")) picture.save(stored);
    const QImage expected(stored);
    ASSERT_FALSE(expected.isNull()) << stored.toStdString();
    EXPECT_EQ(Differing(picture, expected), 0);

    // Every key redraws and asks again; Cancel at once leaves no lines.
    desk.expectInput("", false);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(relief, &up);
    EXPECT_TRUE(relief->UserInputs.empty());
    EXPECT_EQ(relief->View.MoveY, -20 - 20);

    // Cancel keeps what the page held, and the size.
    desk.expectForm(ReliefOptionsFormName, [](platform::FormModel& m) { m.fields["MaskEdit2"] = "100"; }, false);
    desk.expectInput("", false);
    barItem("&Graph", "&Options  ... ")->trigger();
    EXPECT_EQ(relief->ClientSize(), QSize(320, 230));
    EXPECT_EQ(relief->View.MoveX, 40);
}

// The relief's other fields, each taken on OK; a field that is no number
// is said, and the page comes again with what was typed.
TEST_F(ReliefFrameTest, OptionsPageTakesEveryReliefField) {
    TGraf_RelForm1* relief = open("PSdynamicMESA1");
    ASSERT_NE(relief, nullptr);
    const ReliefView was = relief->View;
    desk.expectForm(ReliefOptionsFormName, [](platform::FormModel& m) {
        m.fields["Edit1"] = "0.5";
        m.fields["Edit2"] = "50";
        m.fields["Edit3"] = "200";
        m.fields["Edit4"] = "ten";
        m.fields["CheckBox1"] = "1";
        m.fields["CheckBox2"] = "1";
        m.fields["CheckBox8"] = "1";
        m.fields["CheckBox3"] = "1";
        m.fields["Edit10"] = "25";
        m.fields["Edit6"] = "-5";
        m.fields["Edit7"] = "2";
        m.fields["Edit8"] = "3";
        m.fields["Edit9"] = "80";
    });
    desk.expect(" \"ten\" is not a valid number for Axis of years (%) \r (a number above 0; use \".\" as the decimal "
                "point). Nothing was changed. ",
                platform::Answer::OK);
    desk.expectForm(ReliefOptionsFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Edit4"), "ten");
        EXPECT_EQ(m.get("Edit10"), "25");
        m.fields["Edit4"] = "100";
    });
    barItem("&Graph", "&Options  ... ")->trigger();
    EXPECT_TRUE(desk.failures().empty()) << ::testing::PrintToString(desk.failures());
    const ReliefView& v = relief->View;
    EXPECT_DOUBLE_EQ(v.Angle, 0.5);
    EXPECT_DOUBLE_EQ(v.VerticalScale, was.VerticalScale * 0.5);
    EXPECT_DOUBLE_EQ(v.FreqScaleX, was.FreqScaleX * 2);
    EXPECT_DOUBLE_EQ(v.YearsScaleX, was.YearsScaleX);
    EXPECT_TRUE(v.Net && Net3D);
    EXPECT_TRUE(v.Colours && Color3D);
    EXPECT_TRUE(v.OrderedColours && Color3Dorder);
    EXPECT_TRUE(v.WholeBox);
    EXPECT_EQ(v.ChangeStep, 25);
    EXPECT_EQ(v.MoveX, was.MoveX);
    EXPECT_EQ(v.MoveY, -5);
    EXPECT_EQ(v.LabelCountX, 2);
    EXPECT_EQ(v.LabelCountY, 3);
    EXPECT_DOUBLE_EQ(v.SizeFactor, 0.8);
    // The page shows them again as they now are.
    desk.expectForm(ReliefOptionsFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Edit2"), "100");
        EXPECT_EQ(m.get("Edit10"), "25");
        EXPECT_EQ(m.get("Edit9"), "80.0");
        EXPECT_EQ(m.get("CheckBox1"), "1");
    }, false);
    barItem("&Graph", "&Options  ... ")->trigger();
}

// The band map shows its own group on the page; the boxes change the map.
TEST_F(ReliefFrameTest, BandMapOptionsShowItsGroupAndChangeTheMap) {
    TGraf_RelForm1* map = open("Dyn2d1");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->DrawMode, 2);
    EXPECT_GE(BarTitles(bar()).indexOf("&Graph"), 0);
    const QImage before = Shown(map);
    desk.expectForm(ReliefOptionsFormName, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Mode"), "2");
        EXPECT_EQ(m.get("CheckBox4"), "1");
        m.fields["CheckBox4"] = "0";  // hatched regions, no fill
        m.fields["CheckBox9"] = "1";  // the title
    });
    // A double click on the picture opens the page too.
    QLabel* picture = map->findChild<QLabel*>("Image1");
    ASSERT_NE(picture, nullptr);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(20, 20), picture->mapToGlobal(QPointF(20, 20)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &twice);
    EXPECT_FALSE(map->View.FillShapes);
    EXPECT_TRUE(Legend2);
    EXPECT_GT(Differing(before, Shown(map)), 0);
}

TEST_F(ReliefFrameTest, CopyAndPasteBringTheCopiedPictureBack) {
    TGraf_RelForm1* relief = open("PSdynamicMESA1");
    ASSERT_NE(relief, nullptr);
    const QImage original = Shown(relief);
    barItem("&Graph", "&Copy")->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), relief->InitialClientSize);
    EXPECT_EQ(Differing(copied, original), 0);

    // Turned by a key, then the copied picture pasted back.
    QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);
    QApplication::sendEvent(relief, &q);
    EXPECT_GT(Differing(Shown(relief), original), 0);
    barItem("&Graph", "&Paste")->trigger();
    EXPECT_EQ(Differing(Shown(relief), original), 0);
    EXPECT_FALSE(relief->OptionsEnabled);
    // Saved as shown; the page no longer opens.
    desk.expectSaveFile(path("pasted.bmp"));
    barItem("&Graph", "Sa&ve Graph ...")->trigger();
    EXPECT_EQ(Differing(QImage(QString::fromStdString(path("pasted.bmp"))), original), 0);
    barItem("&Graph", "&Options  ... ")->trigger();
    EXPECT_TRUE(desk.forms().empty() || desk.forms().back().first != ReliefOptionsFormName);

    // Copying an enlarged window copies the size it was made at, and says so.
    relief->SetClientSize(relief->InitialClientSize - QSize(40, 40));
    settle();
    desk.expect("copied to a clipboard using an original size", platform::Answer::OK);
    barItem("&Graph", "&Copy")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), relief->InitialClientSize);
}

TEST_F(ReliefFrameTest, EnlargingWarnsOnceUnlessTurnedOff) {
    TGraf_RelForm1* relief = open("PSdynamicMESA1");
    ASSERT_NE(relief, nullptr);
    const QSize initial = relief->InitialClientSize;
    // Smaller: no warning.
    relief->SetClientSize(initial - QSize(50, 50));
    settle();
    EXPECT_EQ(Height, initial.height() - 50);
    desk.expectForm(GraphResizeWarningForm, {});
    relief->SetClientSize(initial + QSize(60, 0));
    settle();
    EXPECT_EQ(desk.forms().back().first, GraphResizeWarningForm);
    EXPECT_EQ(Width, initial.width() + 60);
    EXPECT_EQ(Shown(relief).size(), initial + QSize(60, 0));
    // Once per window. While a mouse button is down (the frame dragged),
    // the window neither draws nor takes the size; at the release it does.
    QLabel* picture = relief->findChild<QLabel*>("Image1");
    ASSERT_NE(picture, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), picture->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &press);
    relief->SetClientSize(initial + QSize(80, 80));
    settle();
    EXPECT_EQ(Width, initial.width() + 60);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), picture->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &release);
    EXPECT_EQ(Width, initial.width() + 80);
    EXPECT_EQ(Shown(relief).size(), initial + QSize(80, 80));

    // "Do not show this message in future": a new window stays silent.
    ShowGrResize = true;
    TGraf_RelForm1* second = open("PSdynamicMESA1");
    ASSERT_NE(second, nullptr);
    second->SetClientSize(second->InitialClientSize + QSize(50, 50));
    settle();
    EXPECT_TRUE(desk.queueEmpty());
}

// The band map's hand-over beyond the windows a picture takes ends in " !".
TEST_F(ReliefFrameTest, BandMapOutOfRangeMessage) {
    auto* w = new TGraf_RelForm1();
    QPointer<TGraf_RelForm1> guard(w);
    desk.expect(" Out of range ! \r You should select larger step ! ", platform::Answer::OK);
    for (int i = 0; i < MaxReliefWindows + 2; ++i)
        w->NastavGrafPloch(true, {1900.0 + i, {0, 1, 1, 0}}, 3, 1900);
    EXPECT_EQ(int(w->Bands.Windows.size()), MaxReliefWindows);
    ASSERT_FALSE(desk.dialogs().empty());
    EXPECT_EQ(desk.dialogs().back().text, " Out of range ! \r You should select larger step ! ");
    delete guard.data();
}

// The graph window's "&Print Graph ..." stands in the frame's File menu too.
TEST_F(ReliefFrameTest, GraphWindowPrintsFromTheFrameFileMenu) {
    loadState("tmax.txt", 1, makeSeries(1901, Wave(30)));
    ws.SeriesMode = 1;
    act("Graf1")->trigger();
    settle();
    TGrafForm1* graph = frame->mdiArea()->findChild<TGrafForm1*>();
    ASSERT_NE(graph, nullptr);
    frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(graph->parentWidget()));
    settle();
    EXPECT_GE(BarTitles(bar()).indexOf("&Graph"), 0);
    const QStringList file = ItemTexts(barMenu("&File"));
    EXPECT_TRUE(file.contains("&Print Graph ...")) << file.join(",").toStdString();
    EXPECT_FALSE(file.contains("Save &As ..."));
    desk.expectPrint("", path("graph.pdf"));
    barItem("&File", "&Print Graph ...")->trigger();
    EXPECT_EQ(testing_support::ReadFile(path("graph.pdf")).substr(0, 4), "%PDF");
    graph->CloseGraph();
    settle();
    EXPECT_FALSE(ItemTexts(barMenu("&File")).contains("&Print Graph ..."));
}

// The Qt page shows the group of the mode; a colour button ends the page
// with its action and keeps what was typed.
TEST(ReliefOptionsPage, ShowsTheGroupOfTheModeAndReturnsButtonActions) {
    RegisterReliefOptionsForm();
    for (const char* mode : {"1", "2"}) {
        platform::FormModel model;
        model.fields["Mode"] = mode;
        model.fields["Edit5"] = "50";
        bool angle = false, fill = false;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            angle = dlg->findChild<QLineEdit*>("Edit1") != nullptr;
            fill = dlg->findChild<QCheckBox*>("CheckBox4") != nullptr;
            dlg->findChild<QLineEdit*>("Edit5")->setText("70");
            dlg->findChild<QPushButton*>("Button2")->click();
        });
        ASSERT_TRUE(platform::qtDesktop().runForm(ReliefOptionsFormName, model));
        EXPECT_EQ(angle, std::string(mode) == "1");
        EXPECT_EQ(fill, std::string(mode) == "2");
        EXPECT_EQ(model.get("action"), "FColor");
        EXPECT_EQ(model.get("Edit5"), "70");
    }
}

}  // namespace
