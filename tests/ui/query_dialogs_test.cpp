/*
 * Tests the two-value query dialog and the graph-resize warning. Most tests queue expected forms
 * and message answers on the fixture's scripted desk, call the function under test, then check the
 * recorded forms and dialogs and the values written back. A refused entry is traced as a form, a
 * message answered OK, and the same form asked again. The last two tests install the Qt desktop,
 * drive the real modal dialog from a timer, and reinstall desk afterwards so that later checks and
 * tests see the scripted desktop again.
 */
#include "ui/query_dialogs.h"

#include "core/settings.h"
#include "platform/qt_desktop.h"
#include "test_support.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <string>
#include <vector>

using testing_support::HomeTest;

namespace {

class QueryDialogsTest : public HomeTest {};

// One row per mode: the caption and labels the form must show, the first value's text as
// displayed, and the expected Width field.
struct ModeCase {
    int mode;
    const char* caption;
    const char* label1;
    const char* label2;
    double value1;
    const char* shown1;
    const char* width;
};

} // namespace

TEST_F(QueryDialogsTest, EveryModeShowsItsCaptionLabelsAndDecimals) {
    // With two decimals, only the mode 5 row shows decimals: 0.5 becomes "0.50", while 10 shows
    // "10" and 1961.4 in mode 7 shows "1961".
    Dec_Places = 2;
    const std::vector<ModeCase> cases = {
        {1, "Filtering", "&Shorter wavelength (period): ", "&Longer  wavelength (period): ", 10, "10", "0"},
        {2, "Filtering", "Central  &wavelength  (period): ", "&Multiply (>1): ", 10, "10", "0"},
        {5, "Frequency Distribution", " &Distance between intervals: ", " &Start at: ", 0.5, "0.50", "0"},
        {10, "Calculating Average", "&Begin at Year:", "&End  at Year:", 1961, "1961", "0"},
        {11, "Period in Common", "&Begin at Year:", "&End  at Year:", 1961, "1961", "0"},
        {15, "Period", "&Begin at Year:", "&End  at Year:", 1961, "1961", "0"},
        {20, "Adjustment", " &First year of change: ", " &period before and after: ", 1961, "1961", "0"},
        {50, "Generating Random Series", " &Number of values: ", " &Maximum value: ", 100, "100", "250"},
        {7, "Set Years", "&Begin at Year:", "&End  at Year:", 1961.4, "1961", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // v2 is 2.25 so that Edit2 reveals the display rule: "2.25" in mode 5, "2" in every other
        // mode.
        double v1 = c.value1, v2 = 2.25;
        // The callback stands for the user's typing; spaces around " 1971 " are ignored, and
        // "1990.5" is taken whole because no rules restrict the fields.
        desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
            m.fields["Edit1"] = " 1971 ";
            m.fields["Edit2"] = "1990.5";
        });
        EXPECT_TRUE(QueryTwoValues(static_cast<uint8_t>(c.mode), v1, v2));
        // The recorded model holds what was displayed before the callback's edits, which is why
        // Edit1 is compared with shown1 rather than " 1971 ".
        const platform::FormModel& shown = desk.forms().back().second;
        EXPECT_EQ(shown.get("Caption"), c.caption);
        EXPECT_EQ(shown.get("Label1"), c.label1);
        EXPECT_EQ(shown.get("Label2"), c.label2);
        EXPECT_EQ(shown.get("Edit1"), c.shown1);
        EXPECT_EQ(shown.get("Edit2"), c.mode == 5 ? "2.25" : "2");
        // Only mode 50 sets a width ("250"); the other modes leave "0".
        EXPECT_EQ(shown.get("Width"), c.width);
        EXPECT_DOUBLE_EQ(v1, 1971);
        EXPECT_DOUBLE_EQ(v2, 1990.5);
    }
}

TEST_F(QueryDialogsTest, CancelKeepsTheValues) {
    double v1 = 1961, v2 = 1990;
    // The false argument leaves the form unaccepted, as Cancel does, so the typed "1971" must not
    // reach v1.
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) { m.fields["Edit1"] = "1971"; }, false);
    EXPECT_FALSE(QueryTwoValues(10, v1, v2));
    EXPECT_EQ(v1, 1961);
    EXPECT_EQ(v2, 1990);
    EXPECT_TRUE(desk.failures().empty());
}

namespace {

// One typed entry, the message it must bring, and the field that must be selected when the form
// comes back.
struct TypedCase {
    const char* what;
    bool wholeRules;  // the rules of a year and a period: whole numbers, the second at least 1
    const char* edit1;
    const char* edit2;
    const char* refusal;  // "" when taken
    const char* focus;    // the field selected when asked again
};

}  // namespace

// A text the fields cannot hold is refused with a message that quotes it,
// names its field and says what the field takes; the question comes again
// with what was typed, and Cancel then leaves both values as they were.
// Numbers beyond 32 bits are refused in whole-number fields, never wrapped.
TEST_F(QueryDialogsTest, RefusedTextsAreNamedAndAskedAgain) {
    // Rule-less fields end their refusal with this hint; the check below runs only for those
    // cases.
    const char* point = "use \".\" as the decimal point). ";
    const std::string anyNumber = std::string(" \r (") + point;
    const std::vector<TypedCase> cases = {
        {"letters", false, "abc", "1990", "\"abc\" is not a valid number for Begin at Year", "Edit1"},
        {"empty first", false, "", "1990", "\"\" is not a valid number for Begin at Year", "Edit1"},
        {"trailing letters", false, "12abc", "1990", "\"12abc\" is not a valid number for Begin at Year", "Edit1"},
        {"decimal comma", false, "1971", "19,5", "\"19,5\" is not a valid number for End at Year", "Edit2"},
        {"empty second", false, "1971", "  ", "\"\" is not a valid number for End at Year", "Edit2"},
        {"below 32 bits", true, "-2147483649", "20",
         " \"-2147483649\" is not a valid value for First year of change \r (a whole number from -2147483648 to "
         "2147483647). ",
         "Edit1"},
        {"above 32 bits", true, "2147483648", "20", "\"2147483648\" is not a valid value for First year of change",
         "Edit1"},
        {"fraction in a whole field", true, "1975.5", "20", "\"1975.5\" is not a valid value for First year of change",
         "Edit1"},
        {"negative period", true, "1975", "-5",
         " \"-5\" is not a valid value for period before and after \r (a whole number from 1 to 2147483647). ", "Edit2"},
        {"period beyond 32 bits", true, "1975", "-2147483649",
         "\"-2147483649\" is not a valid value for period before and after", "Edit2"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Default rules take any number. Whole rules make the first field a 32-bit integer and the
        // second one at least 1. Mode 20 supplies the "First year of change" and "period before
        // and after" names quoted in the messages.
        QueryTwoValuesRules rules;
        if (c.wholeRules) {
            rules.first = FieldRule::Whole("");
            rules.second = FieldRule::Whole("", 1);
        }
        const uint8_t mode = c.wholeRules ? 20 : 10;
        double v1 = 1961, v2 = 20;
        desk.expectForm(QueryTwoValuesForm, [&](platform::FormModel& m) {
            m.fields["Edit1"] = c.edit1;
            m.fields["Edit2"] = c.edit2;
        });
        // The refusal must come as a message, answered OK, between the first form and the second.
        desk.expect(c.refusal, platform::Answer::OK);
        std::string again1, again2, focus;
        // The second form only records what it shows and is not accepted, so the call returns
        // false and v1 and v2 keep 1961 and 20.
        desk.expectForm(
            QueryTwoValuesForm,
            [&](platform::FormModel& m) {
                again1 = m.get("Edit1");
                again2 = m.get("Edit2");
                focus = m.get("Focus");
            },
            false);
        EXPECT_FALSE(QueryTwoValues(mode, v1, v2, rules));
        // An empty queue proves that exactly one refusal and one new question happened, with
        // nothing left unasked.
        EXPECT_TRUE(desk.failures().empty()) << ::testing::PrintToString(desk.failures());
        EXPECT_TRUE(desk.queueEmpty());
        // Asked again with the user's own texts, the refused field selected.
        EXPECT_EQ(again1, c.edit1);
        EXPECT_EQ(again2, c.edit2);
        EXPECT_EQ(focus, c.focus);
        EXPECT_EQ(v1, 1961);
        EXPECT_EQ(v2, 20);
        if (!c.wholeRules) {
            EXPECT_NE(desk.dialogs().back().text.find(anyNumber), std::string::npos);
        }
    }
}

TEST_F(QueryDialogsTest, AnAnswerAfterARefusalIsTaken) {
    QueryTwoValuesRules rules;
    rules.first = FieldRule::Whole("");
    rules.second = FieldRule::Whole("", 1);
    // The joint rule runs only after both fields pass their own rules. With 30 and 10 it fails
    // because 10 is not above 30, and the form returns with Edit2 selected.
    rules.together = [](double a, double b) { return b > a ? std::string() : std::string(" second above first "); };
    double v1 = 1, v2 = 2;
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "30";
        m.fields["Edit2"] = "10";
    });
    desk.expect(" second above first ", platform::Answer::OK);
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Focus"), "Edit2");
        // " +40 " passes once spaces are trimmed and the plus sign is read, so the second round
        // returns 30 and 40.
        m.fields["Edit2"] = " +40 ";
    });
    EXPECT_TRUE(QueryTwoValues(1, v1, v2, rules));
    EXPECT_EQ(v1, 30);
    EXPECT_EQ(v2, 40);
    EXPECT_TRUE(desk.failures().empty());

    // Without rules a field takes any number in the program's notation.
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        // With no rules, a value beyond 32 bits stays a double, and "1e3" is read in exponent form
        // as 1000.
        m.fields["Edit1"] = "-2147483649";
        m.fields["Edit2"] = "1e3";
    });
    EXPECT_TRUE(QueryTwoValues(5, v1, v2));
    EXPECT_EQ(v1, -2147483649.0);
    EXPECT_EQ(v2, 1000);
}

TEST_F(QueryDialogsTest, GraphWarningPlacementFallsBackInsideTheMainWindow) {
    // The main window's size sets the bounds that the warning's position is checked against.
    winH = 400;
    winW = 600;
    int32_t top = 0, left = 0;
    // A place that fits: top moves from 100 to 140 when the third argument is 20, and left stays
    // 200.
    GraphResizeWarningPosition(100, 200, 20, top, left);
    EXPECT_EQ(top, 140);
    EXPECT_EQ(left, 200);
    // Bottom right of a small main window.
    GraphResizeWarningPosition(380, 595, 20, top, left);
    EXPECT_EQ(top, 150);
    EXPECT_EQ(left, 150);
    GraphResizeWarningPosition(-80, -1, 20, top, left);
    EXPECT_EQ(top, 150);
    EXPECT_EQ(left, 150);
    // With a zero third argument, top 0 and left 590 fit and are kept as given.
    GraphResizeWarningPosition(0, 590, 0, top, left);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(left, 590);
}

TEST_F(QueryDialogsTest, GraphWarningStoresItsBoxOnOK) {
    // Starting from false shows that OK stores the ticked box (CheckBox1 "1") into ShowGrResize.
    ShowGrResize = false;
    desk.expectForm(GraphResizeWarningForm, [](platform::FormModel& m) { m.fields["CheckBox1"] = "1"; });
    EXPECT_TRUE(ShowGraphResizeWarning(100, 100));
    EXPECT_TRUE(ShowGrResize);
    const platform::FormModel& shown = desk.forms().back().second;
    EXPECT_EQ(shown.get("Text"),
              "The graph will be wholly displayed (using the current extend) after opening in a new graph window");
    EXPECT_EQ(shown.get("CheckBox1"), "0");
    EXPECT_EQ(shown.get("Top"), "100");

    // Still open (not answered): the setting stays as it is.
    desk.expectForm(GraphResizeWarningForm, nullptr, false);
    EXPECT_TRUE(ShowGraphResizeWarning(100, 100));
    EXPECT_TRUE(ShowGrResize);
    EXPECT_EQ(desk.forms().back().second.get("CheckBox1"), "1");
}

TEST_F(QueryDialogsTest, QtFormShowsTheModelAndReturnsTheEdits) {
    platform::install(platform::qtDesktop());
    double v1 = 1961, v2 = 1990;
    QString seenCaption, seenLabel;
    // The single shot fires once the modal loop is running; it reads the real widgets, types both
    // years and accepts.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        seenCaption = dlg->windowTitle();
        seenLabel = dlg->findChild<QLabel*>("Label1")->text();
        dlg->findChild<QLineEdit*>("Edit1")->setText("1971");
        dlg->findChild<QLineEdit*>("Edit2")->setText("2000");
        dlg->accept();
    });
    bool ok = QueryTwoValues(11, v1, v2);
    // The scripted desktop is reinstalled before the assertions, so a failing check cannot leave
    // the Qt desktop installed.
    desk.installAsDesktop();
    EXPECT_TRUE(ok);
    EXPECT_EQ(seenCaption, "Period in Common");
    EXPECT_EQ(seenLabel, "&Begin at Year:");
    EXPECT_EQ(v1, 1971);
    EXPECT_EQ(v2, 2000);
}

// On the desktop: a refused text brings the refusal, then the question again
// with the text typed and the refused field selected for mending.
TEST_F(QueryDialogsTest, QtFormAsksAgainWithTheRefusedFieldSelected) {
    platform::install(platform::qtDesktop());
    double v1 = 1961, v2 = 1990;
    int asked = 0, refusals = 0;
    QString againText, focused, selected;
    // A repeating timer is needed because three modal windows come in turn: the query, the refusal
    // and the query again.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        // Any modal window other than the query form is taken to be the refusal message and is
        // closed with accept.
        if (modal->objectName() != "Dotaz2roku") {
            ++refusals;
            qobject_cast<QDialog*>(modal)->accept();
            return;
        }
        auto* dlg = qobject_cast<QDialog*>(modal);
        auto* edit2 = dlg->findChild<QLineEdit*>("Edit2");
        if (++asked == 1) {
            edit2->setText("19x0");
            dlg->accept();
            return;
        }
        // On the second question the test records the kept text, the focused widget and the
        // selection, then corrects the entry to 2000.
        againText = edit2->text();
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        selected = edit2->selectedText();
        edit2->setText("2000");
        dlg->accept();
    });
    driver.start(10);
    const bool ok = QueryTwoValues(10, v1, v2);
    driver.stop();
    desk.installAsDesktop();
    EXPECT_TRUE(ok);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(againText, "19x0");
    EXPECT_EQ(focused, "Edit2");
    EXPECT_EQ(selected, "19x0");
    // Edit1 was never edited, so its displayed 1961 is read back unchanged.
    EXPECT_EQ(v1, 1961);
    EXPECT_EQ(v2, 2000);
}
