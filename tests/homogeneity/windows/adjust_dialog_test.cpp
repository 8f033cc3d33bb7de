// The user-defined adjustment dialog driven through the scripted desktop:
// one series from the menu, every series of a file with the report, and the
// SNHT window's Adjust button prefilled with the change it found.

#include "core/workspace.h"
#include "ui/commands.h"
#include "app/command_registry.h"
#include "ui/edit_form.h"
#include "ui/graph_form.h"
#include "homogeneity/windows/adjust_dialog.h"
#include "homogeneity/windows/snht_window.h"
#include "test_support.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include "platform/qt_desktop.h"
#include <QPointer>
#include <QPushButton>

#include <cmath>
#include <filesystem>

using testing_support::HomeTest;
using testing_support::WriteFile;

namespace {

// A Vytvor call is given the count and a pair of the first year and 0.1. Each value is then put
// with Vloz at its 1-based position with 0.0 in Y. Xs reads the list from s->Next, so the first
// node is skipped as a head.
Series MakeSeries(double firstYear, const std::vector<double>& xs) {
    SeriesCursor c;
    Vytvor(int32_t(xs.size()), ValuePair{firstYear, 0.1}, c);
    Series s = c.Current;
    for (size_t i = 0; i < xs.size(); ++i) Vloz(int32_t(i + 1), ValuePair{xs[i], 0.0}, c);
    return s;
}

// 1961..1990: 10 up to 1975, 12 from 1976 on.
std::vector<double> Step() {
    std::vector<double> v;
    // Indexes 0..14 hold 10 and indexes 15..29 hold 12. From 1961, index 15 is 1976.
    for (int i = 0; i < 30; ++i) v.push_back(i >= 15 ? 12.0 : 10.0);
    return v;
}

std::vector<double> Xs(Series s) {
    std::vector<double> out;
    // A null series gives an empty vector.
    for (SeriesNode* n = s ? s->Next : nullptr; n; n = n->Next) out.push_back(n->X);
    return out;
}

// Every adjustment that changes data is expected to end with this message.
constexpr const char* Changed = "The series has/have been changed";

class AdjustDialog : public HomeTest {
protected:
    // The windows work on the data on screen.
    Workspace& ws = ProgramWorkspace();
    // Each test starts with one series from data.txt. The captions checked below end in that name.
    // Tests with several series switch FileKind to 2 themselves.
    void SetUp() override {
        HomeTest::SetUp();
        ws.CurrentFileName = path("data.txt");
        ws.FileKind = 1;
        ws.SeriesMode = 1;
    }
    void TearDown() override {
        // Windows are first gathered into QPointers. A window destroyed while another one is
        // deleted then reads as null and is not deleted twice.
        std::vector<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TTestFormAB*>(w) || qobject_cast<TGrafForm1*>(w) || qobject_cast<TEditForm*>(w))
                open.emplace_back(w);
        for (auto& w : open)
            if (w) delete w.data();
        // Deferred deletions are flushed before the series are freed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ZrusFrontu(ws.CurrentSeries);
        // The series list is 1-based, so 1..SeriesCount are freed. The count is reset so the next
        // test starts with none.
        for (int i = 1; i <= ws.SeriesCount; ++i) ZrusFrontu(ws.SeriesList[size_t(i)]);
        ws.SeriesCount = 0;
        HomeTest::TearDown();
    }
    // This counts the top-level windows of type T that are open now.
    template <class T> static int count() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<T*>(w)) ++n;
        return n;
    }
};

} // namespace

// A single series: the estimate follows the year typed, Adjust changes the
// series, writes Adjusted.txt, marks the data modified and closes.
TEST_F(AdjustDialog, SingleSeriesFromTheMenu) {
    ws.CurrentSeries = MakeSeries(1961, Step());
    // The scripted forms are answered in the order they are queued. The first one shows the
    // defaults: a window of 20, an amount of 0 and no all-series button. The year 1976 and a
    // window of 5 are then typed before estimating.
    desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Caption"), " User Defined Homogenization: data.txt");
        EXPECT_EQ(m.get("Label5"), "1961 - 1990");
        EXPECT_EQ(m.get("Edit2"), "20");
        EXPECT_EQ(m.get("Edit3"), "0");
        EXPECT_EQ(m.get("Button2"), "0");
        m.fields["Edit1"] = "1976";
        m.fields["Edit2"] = "5";
        m.fields["Action"] = "Estimate";
    });
    desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) {
        // With a window of 5 the estimate is the mean of 1976..1980 (12) minus the mean of
        // 1971..1975 (10), which is 2.000. Once an estimate exists the graph button is enabled.
        EXPECT_EQ(m.get("Edit3"), "2.000");
        EXPECT_EQ(m.get("BitBtn3"), "1");
        m.fields["Action"] = "Graph";
    });
    desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) { m.fields["Action"] = "Adjust"; });
    desk.expect(Changed, platform::Answer::OK);
    // Commands must be registered before RunCommand can find this one by name.
    RegisterAllCommands();
    ASSERT_TRUE(RunCommand("UserDefinedHomogenisation1"));
    // The Graph action leaves its graph window open.
    EXPECT_EQ(count<TGrafForm1>(), 1);
    // The earlier part is raised by the amount: 1961..1975 go from 10 to 12, so the series is
    // level.
    EXPECT_EQ(Xs(ws.CurrentSeries), std::vector<double>(30, 12.0));
    EXPECT_TRUE(ws.DataModified);
    EXPECT_TRUE(std::filesystem::exists(path("Adjusted.txt")));
    EXPECT_EQ(ws.AdjustedFileName, path("Adjusted.txt"));
}

TEST_F(AdjustDialog, BadInputChangesNothing) {
    ws.CurrentSeries = MakeSeries(1961, Step());
    desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) {
        // A year with a space in it is refused before anything is changed.
        m.fields["Edit1"] = "19 76";
        m.fields["Action"] = "Adjust";
    });
    desk.expect(" Input error - Year of change ", platform::Answer::OK);
    desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "1976";
        // With the year fixed, an empty amount is the next input refused.
        m.fields["Edit3"] = "";
        m.fields["Action"] = "Adjust";
    });
    desk.expect(" Input error - Amount of change ", platform::Answer::OK);
    // An empty action closes the form, which ends the scripted session.
    desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) { m.fields["Action"] = ""; }, false);
    OpenUserHomogenization();
    EXPECT_EQ(Xs(ws.CurrentSeries), Step());
    EXPECT_FALSE(ws.DataModified);
    EXPECT_FALSE(std::filesystem::exists(path("Adjusted.txt")));
}

// A year of change whose value is missing, with a window of one value: no
// amount is shown, Adjust says why and changes nothing, writes nothing.
TEST_F(AdjustDialog, YearOfChangeWithoutValueChangesNothing) {
    std::vector<double> values = Step();
    // Index 19 is 1980, and -999 is the value taken as missing.
    values[19] = -999.0;  // 1980
    ws.CurrentSeries = MakeSeries(1961, values);
    desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "1980";
        // A window of one value leaves only the missing 1980 on the side from the year of change,
        // so no amount can be estimated.
        m.fields["Edit2"] = "1";
        m.fields["Action"] = "Estimate";
    });
    desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Edit3"), "");
        m.fields["Action"] = "Adjust";
    });
    desk.expect(" No values from the year of change on within the window - no amount of change can be estimated ",
                platform::Answer::OK);
    desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) { m.fields["Action"] = ""; }, false);
    OpenUserHomogenization();
    // Every scripted form and message was used, so nothing else was shown.
    EXPECT_TRUE(desk.queueEmpty());
    EXPECT_EQ(Xs(ws.CurrentSeries), values);
    EXPECT_FALSE(ws.DataModified);
    EXPECT_FALSE(std::filesystem::exists(path("Adjusted.txt")));
    EXPECT_TRUE(ws.AdjustedFileName.empty());
}

// Three series, tab 3 selected: series 1 and 2 at 1977, series 3 at 1976.
TEST_F(AdjustDialog, AdjustAllSeriesWithReport) {
    // With three series the form shows the all-series button and one tab per series.
    ws.FileKind = 2;
    ws.SeriesCount = 3;
    for (int i = 1; i <= 3; ++i) ws.SeriesList[size_t(i)] = MakeSeries(1961, Step());
    desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Button2"), "1");
        EXPECT_EQ(m.get("Tabs"), " 1\n 2\n 3\n");
        // Tabs count from 0, so tab 2 is series 3. Its change at 1976 by 2 makes it level.
        m.fields["Tab"] = "2";
        m.fields["Edit1"] = "1976";
        m.fields["Edit2"] = "5";
        m.fields["Edit3"] = "2";
        m.fields["Action"] = "AdjustAll";
    });
    desk.expect(Changed, platform::Answer::OK);
    desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Tab"), "2");
        // After the adjustment the form shows series 3 again, now with no change to estimate.
        EXPECT_EQ(m.get("Edit3"), "0.000");  // series 3 is level now
    }, false);
    OpenUserHomogenization();
    // Series 1 at 1977: before 1972..1976 = 10,10,10,10,12 (mean 10.4),
    // after 1977..1981 = 12: amount 1.6 on 1961..1976.
    std::vector<double> want1(30, 12.0);
    // Series 1 is raised by 1.6 on 1961..1976, indexes 0..15. 10 becomes 11.6, and the 12 of 1976
    // becomes 13.6.
    for (int i = 0; i < 15; ++i) want1[size_t(i)] = 11.6;
    want1[15] = 13.6;
    const auto got1 = Xs(ws.SeriesList[1]);
    ASSERT_EQ(got1.size(), 30u);
    for (size_t i = 0; i < 30; ++i) EXPECT_NEAR(got1[i], want1[i], 1e-9) << i;
    EXPECT_EQ(Xs(ws.SeriesList[3]), std::vector<double>(30, 12.0));
    TEditForm* report = nullptr;
    // The report is the TEditForm found among all widgets.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* e = qobject_cast<TEditForm*>(w)) report = e;
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle().toStdString(), "Adjustement of all series - Report");
    EXPECT_TRUE(ws.DataModified);
}

// The SNHT window hands its change to the dialog and tests again afterwards.
TEST_F(AdjustDialog, SnhtAdjustButton) {
    WriteFile(path("TabAlex.txt"), "Shift table\n");
    std::vector<double> v = Step();
    // Offsets of (i × 7) mod 5 - 2 give -0.2..0.2 (i = 0 gives -0.2, i = 1 gives 0). This keeps
    // the series from being two exact constants.
    for (int i = 0; i < 30; ++i) v[size_t(i)] += 0.1 * ((i * 7) % 5 - 2);
    ws.CurrentSeries = MakeSeries(1961, v);
    ws.RelationKind = 2;
    QPointer<TTestFormAB> w = TestAlex(5);  // single series
    ASSERT_TRUE(w);
    // The SNHT window's Adjust button must be enabled before it can be clicked.
    ASSERT_TRUE(w->BitBtn4->isEnabled());
    desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Caption"), "Adjustment: data.txt");
        // The form opens prefilled with the change the SNHT found (1976), a window of 20 and an
        // amount near 2.
        EXPECT_EQ(m.get("Edit1"), "1976");
        EXPECT_EQ(m.get("Edit2"), "20");
        EXPECT_EQ(m.get("Label5"), "1961 - 1990");
        EXPECT_EQ(m.get("Edit3").substr(0, 3), "2.0");
        m.fields["Action"] = "Adjust";
    });
    desk.expect(Changed, platform::Answer::OK);
    w->BitBtn4->click();
    EXPECT_TRUE(ws.DataModified);
    // After the adjustment the shift is gone from the series tested again.
    EXPECT_LT(std::abs(w->ChangeAmount), 0.5);
}

// The Qt form estimates while the user types and hands nothing back when
// closed.
TEST_F(AdjustDialog, QtFormEstimatesAsTheUserTypes) {
    ws.CurrentSeries = MakeSeries(1961, Step());
    // The real Qt desktop makes the dialog modal. singleShot(0) runs inside its event loop, types
    // into the fields and closes it with BitBtn2.
    platform::install(platform::qtDesktop());
    QString estimate, turned;
    bool graph = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->findChild<QLineEdit*>("Edit2")->setText("5");
        dlg->findChild<QLineEdit*>("Edit1")->setText("1976");
        estimate = dlg->findChild<QLineEdit*>("Edit3")->text();
        graph = dlg->findChild<QPushButton*>("BitBtn3")->isEnabled();
        // Switching the side turns the estimate from 2.000 to -2.000.
        dlg->findChild<QRadioButton*>("RadioButton2")->setChecked(true);
        turned = dlg->findChild<QLineEdit*>("Edit3")->text();
        dlg->findChild<QPushButton*>("BitBtn2")->click();
    });
    OpenUserHomogenization();
    // The scripted desktop is installed again for the rest of the test and its teardown.
    desk.installAsDesktop();
    EXPECT_EQ(estimate, "2.000");
    EXPECT_TRUE(graph);
    EXPECT_EQ(turned, "-2.000");
    // Closing with BitBtn2 hands nothing back, so the series stays as it was.
    EXPECT_EQ(Xs(ws.CurrentSeries), Step());
    EXPECT_FALSE(ws.DataModified);
}

// The window field typed key by key: every keystroke estimates again, and a
// window beyond the data (up to the end of the number range) is the window
// of the whole series.
TEST_F(AdjustDialog, QtFormWindowFieldIsBoundedByTheData) {
    std::vector<double> v;
    // Values from 1901: 1901..1940 stay near 10 and 1941 on stay near 12, so 1941 is the year of
    // change.
    for (int i = 0; i < 100; ++i) v.push_back(i < 40 ? 10.0 + 0.1 * (i % 3) : 12.0 - 0.1 * (i % 4));
    ws.CurrentSeries = MakeSeries(1901, v);
    platform::install(platform::qtDesktop());
    std::vector<std::string> shown;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* year = dlg->findChild<QLineEdit*>("Edit1");
        auto* window = dlg->findChild<QLineEdit*>("Edit2");
        auto* amount = dlg->findChild<QLineEdit*>("Edit3");
        // Select-all and Backspace empty the field. Then each character is sent as its own key
        // press, as a user would type it.
        auto type = [](QLineEdit* edit, const QString& text) {
            edit->setFocus();
            edit->selectAll();
            QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(edit, &erase);
            for (QChar c : text) {
                QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
                QApplication::sendEvent(edit, &press);
            }
        };
        type(year, "1941");
        // Every window here exceeds the 40 values before 1941, up to the largest signed 64-bit
        // integer.
        for (const char* typed : {"100", "10000000", "999999999999999999", "9223372036854775807"}) {
            type(window, typed);
            // The field keeps the text exactly as typed, even past the data.
            EXPECT_EQ(window->text().toStdString(), typed);
            shown.push_back(amount->text().toStdString());
        }
        dlg->findChild<QPushButton*>("BitBtn2")->click();
    });
    OpenUserHomogenization();
    desk.installAsDesktop();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_FALSE(shown[0].empty());
    // Each estimate matches the first, so any window beyond the data is the whole series.
    for (const std::string& s : shown) EXPECT_EQ(s, shown[0]);
    EXPECT_FALSE(ws.DataModified);
}

// With several series Left and Right switch the series, wrapping around.
TEST_F(AdjustDialog, QtFormArrowKeysSwitchSeries) {
    ws.FileKind = 2;
    ws.SeriesCount = 3;
    for (int i = 1; i <= 3; ++i) ws.SeriesList[size_t(i)] = MakeSeries(1961, Step());
    platform::install(platform::qtDesktop());
    QStringList captions;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        QWidget* edit = dlg->findChild<QLineEdit*>("Edit1");
        captions << dlg->windowTitle();
        // From series 1, Left wraps to 3, then Right wraps to 1 and then moves to 2.
        for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Right}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(edit, &press);
            captions << dlg->windowTitle();
        }
        dlg->findChild<QPushButton*>("BitBtn2")->click();
    });
    OpenUserHomogenization();
    desk.installAsDesktop();
    EXPECT_EQ(captions, (QStringList{" User Defined Homogenization: data.txt  (1)",
                                     " User Defined Homogenization: data.txt  (3)",
                                     " User Defined Homogenization: data.txt  (1)",
                                     " User Defined Homogenization: data.txt  (2)"}));
}

// Without a window to estimate from ("All" of the bivariate test) the side
// buttons turn the amount the test found instead of emptying it.
TEST_F(AdjustDialog, SideTurnsTheAmountWithoutWindow) {
    ws.CurrentSeries = MakeSeries(1961, Step());
    // Each case gives the series mode, whether the change is a factor, the amount in the field and
    // the turned amount expected.
    struct Case { uint8_t mode; bool multiply; const char* amount; const char* turned; };
    // A factor keeps six significant digits (1.00049 is no 1.000).
    for (const Case& c : {Case{1, false, "2.000", "-2.000"}, Case{1, true, "4", "0.250000"},
                          Case{1, true, "0.99951", "1.00049"}, Case{2, false, "-1.5", "1.500"},
                          Case{3, false, "0.5", "2.00000"}}) {
        ws.SeriesMode = c.mode;
        TTestFormUser d;
        d.Single = &ws.CurrentSeries;
        if (c.multiply) d.Multiply = true;
        d.Edit1 = "1976";
        // "All" gives no window, so turning the side acts on the amount already in the field.
        d.Edit2 = "All";
        d.Edit3 = c.amount;
        d.AfterChange = true;
        d.RadioButton1Click();
        EXPECT_EQ(d.Edit3, c.turned) << int(c.mode) << " " << c.amount;
    }
    // With a window the estimate decides.
    ws.SeriesMode = 1;
    TTestFormUser d;
    d.Single = &ws.CurrentSeries;
    d.Edit1 = "1976";
    d.Edit2 = "5";
    d.AfterChange = true;
    d.RadioButton1Click();
    // Here the amount comes from the estimate over 5 years, 2.000, and turning the side gives
    // -2.000.
    EXPECT_EQ(d.Edit3, "-2.000");
}
