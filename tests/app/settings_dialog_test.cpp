/*
 * Checks the settings dialog against the program's global settings variables, both through a
 * scripted desktop and through the real Qt form. The scripted desktop answers forms and messages
 * in the order they were queued. A run builds the form from the variables and lets the test's fill
 * function act as the user. On OK it validates every field before storing any, and it returns the
 * tab shown as a 1-based page. Queries opened from inside the form, such as the period years, are
 * answered after the settings form itself, so they are queued after it. Real-dialog tests reach
 * the modal window from a zero-delay timer that fires once its event loop runs.
 */
#include "app/settings_dialog.h"

#include "ui/query_dialogs.h"
#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "test_support.h"

#include "platform/qt_desktop.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <map>

using platform::FormModel;
using testing_support::WriteFile;

namespace {

// Shared by the dialog tests; desk is the scripted desktop that records each form and message and
// answers them in queue order.
class SettingsDialogTest : public testing_support::HomeTest {
protected:
    // Runs the dialog once, the form answered by fill; then queues the
    // dialogs that come after it (the desktop answers them in order).
    bool run(uint8_t& page, std::function<void(FormModel&)> fill, bool ok = true,
             std::function<void()> then = {}) {
        // The settings form goes in first because ShowSettings opens it before anything queued by
        // then can be asked for; ok decides whether the form closes with OK or with cancel.
        desk.expectForm(SettingsForm, std::move(fill), ok);
        if (then) then();
        return ShowSettings(page);
    }
    // Model of the first form run; callers check that at least one form was recorded before using
    // it.
    const FormModel& shown() { return desk.forms().front().second; }
    void answerPeriod(const char* begin, const char* end, bool ok = true) {
        // Also checks that the two-value query was opened for the period; Edit1 holds the first
        // year and Edit2 the last.
        desk.expectForm(QueryTwoValuesForm, [begin, end](FormModel& m) {
            EXPECT_EQ(m.get("Caption"), "Period");
            m.fields["Edit1"] = begin;
            m.fields["Edit2"] = end;
        }, ok);
    }
};

// Cancelled, so the run only shows how each variable is put into the form. Pages are 1-based and
// the tab index is 0-based: page 4 shows PageControl1 3. Histo 255 ticks the histogram box with
// thickness -1, AveragesSums 3 selects radio item 2, and Missing_Values -99.9 with two decimals
// reads -99.90.
TEST_F(SettingsDialogTest, FillsEveryPageFromTheVariables) {
    PartSeries = true;
    SBeg = 1971;
    SEnd = 2000;
    Dec_Places = 2;
    Missing_Values = -99.9;
    Value_LowLimit = -5.5f;
    Extreme_Val_Coef = 2.5f;
    Histo = 255;
    GridX = false;
    GridY = true;
    Filter_missval = true;
    Transform_values = 59;
    AveragesSums = 3;
    uint8_t page = 4;
    // Part period shown selected without asking for the years (no query form).
    EXPECT_FALSE(run(page, {}, false));
    ASSERT_EQ(desk.forms().size(), 1u);
    const FormModel& m = shown();
    EXPECT_EQ(m.get("RBPeriodPart"), "1");
    // The period label shows the stored years as (begin-end).
    EXPECT_EQ(m.get("LPeriod"), "(1971-2000)");
    EXPECT_EQ(m.get("Edit1"), "-99.90");
    EXPECT_EQ(m.get("Edit_lowlimit"), "-5.5000");
    EXPECT_EQ(m.get("EditExclude"), "2.50");
    EXPECT_EQ(m.get("LabelGraphOutKoef"), "(coef=2.5)");
    EXPECT_EQ(m.get("CheckBox4"), "1");
    EXPECT_EQ(m.get("Edit2"), "-1");
    EXPECT_EQ(m.get("CheckBox12"), "1");
    EXPECT_EQ(m.get("CheckBox13"), "0");
    EXPECT_EQ(m.get("CheckBox14"), "1");
    EXPECT_EQ(m.get("CheckBox_filter_end"), "0");
    EXPECT_EQ(m.get("ComboBox_transform"), "3");
    EXPECT_EQ(m.get("RadioGroup_AVGSUMMAXMIN"), "2");
    EXPECT_EQ(m.get("PageControl1"), "3");
    EXPECT_EQ(page, 4);
    // A code outside the list selects no item.
    Transform_values = 7;
    // SettingsModel builds the form's fields straight from the variables without showing anything;
    // its argument is the page.
    EXPECT_EQ(SettingsModel(1).get("ComboBox_transform"), "-1");
    // The missing-value code is shown with at most 10 characters when
    // that reads back as the code, else whole.
    Missing_Values = -12345678.5;
    // With two decimals neither code fits in ten characters, so each appears whole, as it reads
    // back.
    EXPECT_EQ(SettingsModel(1).get("Edit1"), "-12345678.5");
    Missing_Values = -123456789.5;
    EXPECT_EQ(SettingsModel(1).get("Edit1"), "-123456789.5");
}

// Starting on page 2 with the tab left at index 2, OK returns page 3. Text is trimmed and
// exponents are read, so " 1 " skips one column and "1e2" sets the high limit to 100. Radio item 3
// stores AveragesSums 4, the histogram box with thickness 2 stores Histo 2, and the combo's item 5
// leaves the transform code 8 in place.
TEST_F(SettingsDialogTest, OkStoresEveryFieldAndReturnsThePageShown) {
    Transform_values = 8;
    uint8_t page = 2;
    EXPECT_TRUE(run(page, [](FormModel& m) {
        m.fields["CheckBox11"] = "0";
        m.fields["CheckBox2"] = "1";
        m.fields["CheckBox21"] = "1";
        m.fields["Edit_skip_rows"] = "2";
        m.fields["Edit_skip_columns"] = " 1 ";
        m.fields["spin_edit1"] = "3";
        m.fields["Edit1"] = "-99.5";
        m.fields["CheckBox_lowlimit"] = "1";
        m.fields["Edit_lowlimit"] = "-40.25";
        m.fields["CheckBox_highlimit"] = "1";
        m.fields["Edit_highlimit"] = "1e2";
        m.fields["CheckBoxExclude"] = "1";
        m.fields["EditExclude"] = "1.5";
        m.fields["RadioButtonReplMiss"] = "0";
        m.fields["ComboBox_transform"] = "5"; // the empty item keeps the code
        m.fields["CheckBox_filter_end"] = "1";
        m.fields["CheckBox7"] = "0";
        m.fields["CheckBox_oznac_seasons"] = "0";
        m.fields["CheckBox_own_seasons"] = "1";
        m.fields["Memo_sez"] = "1-3; 4-6";
        m.fields["RadioGroup_AVGSUMMAXMIN"] = "3";
        m.fields["CheckBox12"] = "0"; // grid off: the axis boxes do not count
        m.fields["CheckBox13"] = "1";
        m.fields["CheckBox4"] = "1";
        m.fields["Edit2"] = "2";
        m.fields["spin_edit4"] = "2";
        m.fields["spin_edit10"] = "5";
        m.fields["Spin_edit2"] = "400";
        m.fields["Spin_edit3"] = "600";
        m.fields["CheckBox19"] = "0";
        m.fields["PageControl1"] = "2";
    }));
    EXPECT_EQ(page, 3);
    EXPECT_FALSE(AllowMemoOutput);
    EXPECT_TRUE(Sound);
    EXPECT_TRUE(Close_files_Drag);
    EXPECT_EQ(no_skip_rows, 2);
    EXPECT_EQ(no_skip_columns, 1);
    EXPECT_EQ(Dec_Places, 3);
    EXPECT_DOUBLE_EQ(Missing_Values, -99.5);
    EXPECT_TRUE(Exclude_LowLimit);
    EXPECT_FLOAT_EQ(Value_LowLimit, -40.25f);
    EXPECT_TRUE(Exclude_HighLimit);
    EXPECT_FLOAT_EQ(Value_HighLimit, 100.0f);
    EXPECT_TRUE(Exclude_MissVal);
    EXPECT_FLOAT_EQ(Extreme_Val_Coef, 1.5f);
    EXPECT_FALSE(ReplaceExtremes_MissVal);
    EXPECT_EQ(Transform_values, 8);
    EXPECT_FALSE(Filter_missval);
    EXPECT_FALSE(Stat_Pop);
    EXPECT_FALSE(Seasons_desc);
    EXPECT_TRUE(OwnSeasons);
    EXPECT_EQ(Seasons_Definition, "1-3; 4-6");
    EXPECT_EQ(AveragesSums, 4);
    EXPECT_FALSE(GridX);
    EXPECT_FALSE(GridY);
    EXPECT_EQ(Histo, 2);
    EXPECT_EQ(NormLineWidth, 2);
    EXPECT_EQ(SpecLineWidth, 5);
    EXPECT_EQ(Height, 400);
    EXPECT_EQ(Width, 600);
    EXPECT_FALSE(Legend_OverWrite);
}

// Histo comes from two fields. Ticked with -1 it gives 255, ticked with 4 it gives 4, and unticked
// it gives 0 without reading the thickness, so even "x" passes. With the grid ticked, CheckBox13
// and CheckBox14 set GridX and GridY separately. Own seasons off puts the default definition back,
// whatever the memo says.
TEST_F(SettingsDialogTest, HistogramGridTransformAndSeasonRules) {
    struct Case { const char* histoBox; const char* thickness; uint8_t histo; };
    for (const Case& c : {Case{"1", "-1", 255}, Case{"1", "4", 4}, Case{"0", "x", 0}, Case{"0", "4", 0}}) {
        SCOPED_TRACE(c.thickness);
        uint8_t page = 1;
        EXPECT_TRUE(run(page, [&](FormModel& m) {
            m.fields["CheckBox4"] = c.histoBox;
            m.fields["Edit2"] = c.thickness;
            m.fields["CheckBox12"] = "1";
            m.fields["CheckBox13"] = "1";
            m.fields["CheckBox14"] = "0";
            m.fields["ComboBox_transform"] = "6";
            m.fields["CheckBox_own_seasons"] = "0";
            m.fields["Memo_sez"] = "1-2";
        }));
        EXPECT_EQ(Histo, c.histo);
        EXPECT_TRUE(GridX);
        EXPECT_FALSE(GridY);
        EXPECT_EQ(Transform_values, 6);
        EXPECT_EQ(Seasons_Definition, DefaultSeasonsDefinition); // own seasons off
    }
}

// Each case makes one field bad and presses OK. A message beginning with the field's caption is
// answered and the run returns false. The whole settings text, Sound and the page stay as before
// even though other fields were changed. Numbers with a comma, a fraction where a whole number is
// needed, NaN, a negative coefficient or a value past its range are all refused.
TEST_F(SettingsDialogTest, BadNumberShowsItsFieldAndChangesNothing) {
    struct Case { const char* key; const char* text; const char* caption; };
    const Case cases[] = {
        {"spin_edit1", "two", "Decimal Places"},
        {"spin_edit1", "16", "Decimal Places"},
        {"Edit_skip_rows", "300", "Skip first ROWS"},
        {"Edit_skip_columns", "-1", "Skip first COLUMNS"},
        {"Edit1", "-99,9", "Missing Values"},
        {"Edit1", "0", "Missing Values"},  // every zero would be missing
        {"Edit_lowlimit", "", "Low limit"},
        {"Edit_highlimit", "1e300", "High limit"},
        {"EditExclude", "nan", "IQR Coefficient"},
        {"EditExclude", "-3", "IQR Coefficient"},
        {"spin_edit4", "21", "Default Line Thickness"},
        {"spin_edit10", "1.5", "Special Line Thickness"},
        {"Spin_edit2", "10001", "Form Height"},
        // A graph of no height is no size Tesk.ini takes either.
        {"Spin_edit2", "0", "Form Height"},
        {"Spin_edit3", "abc", "Form Width"},
        // Counted only while "Histogram" is ticked (the case ticks it).
        {"Edit2", "x", "Histogram Thickness"},
        {"Edit2", "2.5", "Histogram Thickness"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        // Snapshot of every setting as text, compared after the refused run.
        const std::string before = SettingsText();
        uint8_t page = 1;
        EXPECT_FALSE(run(page, [&](FormModel& m) {
            m.fields["CheckBox2"] = "1"; // a change that must not be stored
            m.fields["Edit_skip_rows"] = "3";
            m.fields["CheckBox4"] = "1";
            // Set after the other fields so that, for Edit_skip_rows, the bad value replaces the 3
            // above.
            m.fields[c.key] = c.text;
            m.fields["PageControl1"] = "3";
        }, true, [&] { desk.expect(std::string(c.caption) + " \r", platform::Answer::OK); }));
        EXPECT_EQ(SettingsText(), before);
        EXPECT_FALSE(Sound);
        EXPECT_EQ(page, 1);
    }
}

// Own seasons list months (1 to 12) and ranges of months: a member that is
// neither is named, and nothing is stored.
TEST_F(SettingsDialogTest, OwnSeasonsRefuseAMemberThatIsNoMonth) {
    // Own seasons start off and already defined, so a refusal must leave both as they were.
    OwnSeasons = false;
    Seasons_Definition = "4-9; 10-12,1-3; 1-12";
    const std::string before = SettingsText();
    uint8_t page = 3;
    EXPECT_FALSE(run(page, [](FormModel& m) {
        m.fields["CheckBox_own_seasons"] = "1";
        m.fields["Memo_sez"] = "4-9; 10-13,1-3";
    }, true, [&] {
        // The message quotes the bad member, 10-13, and shows how a valid range of months is
        // written.
        desk.expect(" \"10-13\" is not a valid value for a month of your own seasons \r (a whole number from 1 to 12). "
                    "A range of months is written as \"10-12\". Nothing was changed. ",
                    platform::Answer::OK);
    }));
    EXPECT_TRUE(desk.failures().empty()) << ::testing::PrintToString(desk.failures());
    EXPECT_EQ(SettingsText(), before);
    EXPECT_FALSE(OwnSeasons);
    // Unticked, the text is not used and not read.
    EXPECT_TRUE(run(page, [](FormModel& m) {
        m.fields["CheckBox_own_seasons"] = "0";
        m.fields["Memo_sez"] = "4-9; 10-13,1-3";
    }));
}

// Choosing the part period inside the form asks for the years at once, and 2000.9 is cut to 2000.
// Cancelling the form then drops the Sound change and keeps the page. PartSeries and the years
// were set by the query, so they stay.
TEST_F(SettingsDialogTest, CancelStoresNothingButThePeriodChosenStays) {
    uint8_t page = 2;
    EXPECT_FALSE(run(page, [](FormModel& m) {
        m.fields["CheckBox2"] = "1";
        SettingsSelectPeriod(m, true, true);
        EXPECT_EQ(m.get("RBPeriodPart"), "1");
        EXPECT_EQ(m.get("LPeriod"), "(1971-2000)");
    }, false, [&] { answerPeriod("1971", "2000.9"); }));
    EXPECT_FALSE(Sound);
    EXPECT_TRUE(PartSeries);
    EXPECT_EQ(SBeg, 1971);
    EXPECT_EQ(SEnd, 2000);
    EXPECT_EQ(page, 2);
}

// Each case answers the period query once. A refused pair shows its message, after which the query
// reopens and is cancelled. Like a cancel of the first query, this leaves the whole series and the
// old years 1940 and 1950. The begin must fit in int32_t, so 1e12 is refused, and an end before
// the begin is refused with the begin as its lower bound.
TEST_F(SettingsDialogTest, PeriodQueryOutcomes) {
    // A refused period is said and asked for again; the user then cancels.
    struct Case { const char* begin; const char* end; bool ok; bool part; int32_t sBeg, sEnd; const char* refusal; };
    const Case cases[] = {
        {"1951", "1980", true, true, 1951, 1980, nullptr},
        {"1951.7", "1980.2", true, true, 1951, 1980, nullptr},  // years are truncated
        {"1951", "1980", false, false, 1940, 1950, nullptr},   // cancelled: whole, years kept
        {"1990", "1961", true, false, 1940, 1950,
         " \"1961\" is not a valid number for End at Year \r (a number of at least 1990; use \".\" as the decimal "
         "point). The period may not end before it begins. "},
        {"1e12", "2000", true, false, 1940, 1950,
         " \"1e12\" is not a valid number for Begin at Year \r (a number from -2147483648 to 2147483647; "},
        {"1951", "abc", true, false, 1940, 1950, " \"abc\" is not a valid number for End at Year"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + " " + c.end);
        SBeg = 1940;
        SEnd = 1950;
        PartSeries = false;
        uint8_t page = 2;
        // The settings form closes with OK each time; the period outcome comes only from the
        // query.
        EXPECT_TRUE(run(page, [](FormModel& m) { SettingsSelectPeriod(m, true, true); }, true, [&] {
            answerPeriod(c.begin, c.end, c.ok);
            if (c.refusal) {
                desk.expect(c.refusal, platform::Answer::OK);
                // Cancels the query when it is asked again after the refusal.
                desk.expectForm(QueryTwoValuesForm, nullptr, false);
            }
        }));
        EXPECT_TRUE(desk.failures().empty()) << ::testing::PrintToString(desk.failures());
        EXPECT_EQ(PartSeries, c.part);
        EXPECT_EQ(SBeg, c.sBeg);
        EXPECT_EQ(SEnd, c.sEnd);
    }
    // Choosing the whole series never asks.
    PartSeries = true;
    uint8_t page = 2;
    // false picks the whole series, so no query form is queued or shown.
    EXPECT_TRUE(run(page, [](FormModel& m) { SettingsSelectPeriod(m, false, true); }));
    EXPECT_FALSE(PartSeries);
}

// SettingsAllDefaults sets the form's controls to their defaults and at once clears own seasons,
// the season definition and the part period in the variables. The form is then cancelled, so
// Dec_Places keeps 3 while those three stay reset. SettingsModelError gives an empty text for the
// defaults seen in the form.
TEST_F(SettingsDialogTest, SetAllDefaultActsOnControlsAndOnTheSeasonsAtOnce) {
    OwnSeasons = true;
    Seasons_Definition = "1-6";
    PartSeries = true;
    Dec_Places = 3;
    AveragesSums = 2;
    uint8_t page = 1;
    FormModel seen;
    EXPECT_FALSE(run(page, [&](FormModel& m) {
        m.fields["CheckBox_own_seasons"] = "1";
        SettingsAllDefaults(m);
        seen = m;
    }, false));
    // Cancelled: the controls' values are dropped, the immediate ones stay.
    EXPECT_EQ(Dec_Places, 3);
    EXPECT_FALSE(OwnSeasons);
    EXPECT_EQ(Seasons_Definition, DefaultSeasonsDefinition);
    EXPECT_FALSE(PartSeries);
    EXPECT_EQ(seen.get("spin_edit1"), "1");
    EXPECT_EQ(seen.get("Edit1"), "-999");
    EXPECT_EQ(seen.get("EditExclude"), "3.0");
    EXPECT_EQ(seen.get("RadioGroup_AVGSUMMAXMIN"), "1");
    EXPECT_EQ(seen.get("RBPeriodPart"), "0");
    EXPECT_EQ(seen.get("Spin_edit2"), "350");
    EXPECT_EQ(seen.get("Spin_edit3"), "500");
    EXPECT_EQ(seen.get("CheckBox22"), "1");
    EXPECT_EQ(seen.get("CheckBox3"), "0");
    EXPECT_EQ(seen.get("CheckBox_own_seasons"), "1"); // the season box keeps its state
    EXPECT_EQ(SettingsModelError(seen), "");
}

// The font chosen inside the form sets FontSize at once, so cancelling the form does not undo it.
TEST_F(SettingsDialogTest, FontChangesTheGraphFontAtOnce) {
    uint8_t page = 4;
    EXPECT_FALSE(run(page, [](FormModel&) { SettingsChooseFont(); }, false,
                     [&] { desk.expectFont(platform::FontChoice{"Serif", 12, false, false}); }));
    EXPECT_EQ(FontSize, 12);
}

// The label rounds to one decimal after trimming spaces: 2.26 gives 2.3 and 3 gives 3.0. Text with
// a comma gives an empty label.
TEST_F(SettingsDialogTest, CoefficientLabel) {
    EXPECT_EQ(SettingsCoefLabel("2.26"), "(coef=2.3)");
    EXPECT_EQ(SettingsCoefLabel(" 3 "), "(coef=3.0)");
    EXPECT_EQ(SettingsCoefLabel("3,5"), "");
}

// Runs the real Qt form from a model built for page 2, so tab index 1 is shown. Controls tied to
// an unticked box or to the whole period start disabled, and each click below enables or fills its
// dependants at once. A bad field on OK shows its message and leaves the dialog open; only a valid
// OK closes it and writes the fields back to the model.
TEST_F(SettingsDialogTest, QtFormFollowsTheEnablingRulesAndKeepsBadInputOpen) {
    RegisterSettingsCommands();
    PartSeries = false;
    Histo = 0;
    GridX = GridY = false;
    OwnSeasons = false;
    Exclude_MissVal = false;
    FormModel model = SettingsModel(2);
    // Answers the period query that clicking RBPeriodPart opens.
    desk.expectForm(QueryTwoValuesForm, [](FormModel& m) {
        m.fields["Edit1"] = "1971";
        m.fields["Edit2"] = "2000";
    });
    // Answers the refusal of the x typed into decimal places below.
    desk.expect("Decimal Places \r", platform::Answer::OK);
    bool stayedOpen = false;
    // runForm blocks in the dialog's modal loop, so this zero-delay timer acts on the open dialog
    // from inside that loop.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Settings ");
        auto* tabs = dlg->findChild<QTabWidget*>("PageControl1");
        EXPECT_EQ(tabs->currentIndex(), 1);
        auto box = [&](const char* name) { return dlg->findChild<QCheckBox*>(name); };
        auto edit = [&](const char* name) { return dlg->findChild<QLineEdit*>(name); };
        auto* period = dlg->findChild<QPushButton*>("LPeriod");
        EXPECT_FALSE(period->isEnabled());
        EXPECT_FALSE(box("CheckBox13")->isEnabled());
        EXPECT_FALSE(edit("Edit2")->isEnabled());
        EXPECT_FALSE(dlg->findChild<QPlainTextEdit*>("Memo_sez")->isEnabled());
        EXPECT_FALSE(dlg->findChild<QRadioButton*>("RadioButtonReplMiss")->isEnabled());

        dlg->findChild<QRadioButton*>("RBPeriodPart")->click();
        EXPECT_TRUE(period->isEnabled());
        EXPECT_EQ(period->text(), "(1971-2000)");
        box("CheckBox12")->click();
        EXPECT_TRUE(box("CheckBox13")->isEnabled());
        // Ticking the grid box also ticks the Y box.
        EXPECT_TRUE(box("CheckBox14")->isChecked());
        box("CheckBox4")->click();
        // Ticking the histogram puts a thickness of 3 into its field.
        EXPECT_EQ(edit("Edit2")->text(), "3");
        box("CheckBox_oznac_seasons")->setChecked(false);
        box("CheckBox_own_seasons")->click();
        // Own seasons tick the season label box and lock it, undoing the untick made just before.
        EXPECT_TRUE(box("CheckBox_oznac_seasons")->isChecked());
        EXPECT_FALSE(box("CheckBox_oznac_seasons")->isEnabled());
        edit("EditExclude")->setText("2.5");
        auto* coef = dlg->findChild<QLabel*>("LabelGraphOutKoef");
        EXPECT_EQ(coef->text(), "(coef=2.5)");
        tabs->setCurrentIndex(3);
        // Double-clicking the coefficient label from another tab brings back tab index 1 and ticks
        // exclusion, which enables the replace option.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(coef, &dbl);
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_TRUE(box("CheckBoxExclude")->isChecked());
        EXPECT_TRUE(dlg->findChild<QRadioButton*>("RadioButtonReplMiss")->isEnabled());

        QPushButton* ok = nullptr;
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == "OK") ok = b;
        ASSERT_NE(ok, nullptr);
        edit("spin_edit1")->setText("x");
        ok->click();
        // Read after the refused OK, before the valid OK closes the dialog.
        stayedOpen = dlg->isVisible();
        edit("spin_edit1")->setText("2");
        ok->click();
    });
    // true means the dialog closed with OK. The model now holds the final control values, and
    // PartSeries was set by the period query.
    ASSERT_TRUE(platform::qtDesktop().runForm(SettingsForm, model));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(PartSeries);
    EXPECT_EQ(model.get("RBPeriodPart"), "1");
    EXPECT_EQ(model.get("CheckBox13"), "1");
    EXPECT_EQ(model.get("Edit2"), "3");
    EXPECT_EQ(model.get("spin_edit1"), "2");
    EXPECT_EQ(model.get("CheckBox_own_seasons"), "1");
    EXPECT_EQ(model.get("CheckBoxExclude"), "1");
    EXPECT_EQ(model.get("PageControl1"), "1");
}

// The whole-number fields of the dialog have spin buttons: decimal places,
// the rows and columns to skip, the line thicknesses, and the graph size in
// steps of ten, each within its range.
TEST_F(SettingsDialogTest, SpinButtonsStepTheWholeNumberFields) {
    // The arrows are buttons named Up and Down inside each UpDown widget. Each click changes its
    // field by one, or by ten for the graph size, and stops at the ends of the range. Decimal
    // places stay at 15, skipped rows stay at 0, and width 9995 goes to 10000, not 10005.
    RegisterSettingsCommands();
    FormModel model = SettingsModel(2);
    model.fields["spin_edit1"] = "15";
    model.fields["Edit_skip_rows"] = "0";
    model.fields["spin_edit4"] = "1";
    model.fields["Spin_edit2"] = "350";
    model.fields["Spin_edit3"] = "9995";
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto arrow = [dlg](const char* spin, const char* which) {
            QWidget* s = dlg->findChild<QWidget*>(spin);
            EXPECT_NE(s, nullptr) << spin;
            QAbstractButton* b = s ? s->findChild<QAbstractButton*>(which) : nullptr;
            EXPECT_NE(b, nullptr) << spin << " " << which;
            return b;
        };
        // Every spin widget must have an Up arrow; arrow reports any that does not.
        for (const char* spin : {"UpDown1", "UpDown2", "UpDown3", "UpDown4", "UpDown5", "UpDown6", "UpDown10"})
            arrow(spin, "Up");
        arrow("UpDown1", "Up")->click();    // stays at 15
        arrow("UpDown1", "Down")->click();  // 14
        arrow("UpDown5", "Down")->click();  // stays at 0
        arrow("UpDown4", "Up")->click();    // 2
        arrow("UpDown2", "Up")->click();    // 360
        arrow("UpDown3", "Up")->click();    // 10000 at most
        // OK writes the stepped texts back to the model.
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == "OK") {
                b->click();
                break;
            }
    });
    ASSERT_TRUE(platform::qtDesktop().runForm(SettingsForm, model));
    EXPECT_EQ(model.get("spin_edit1"), "14");
    EXPECT_EQ(model.get("Edit_skip_rows"), "0");
    EXPECT_EQ(model.get("spin_edit4"), "2");
    EXPECT_EQ(model.get("Spin_edit2"), "360");
    EXPECT_EQ(model.get("Spin_edit3"), "10000");
}

// Uses FrameTest's frame and controller together with the scripted desktop.
class SettingsFrameTest : public FrameTest {};

// A three-line file gives three values. Tab_Settings 1 opens tab index 0, and OK with tab index 1
// stores Tab_Settings 2. The new skip of one row rereads the active file, so only two values
// remain.
TEST_F(SettingsFrameTest, OkReadsTheActiveFileAgainWithTheNewReadingSettings) {
    Workspace& ws = ProgramWorkspace();
    WriteFile(path("a.txt"), "1961 1\n1962 2\n1963 3\n");
    std::string name = path("a.txt");
    ASSERT_TRUE(frame->OpenDataFile(name));
    ASSERT_NE(ws.CurrentSeries, nullptr);
    ASSERT_EQ(ws.CurrentSeries->Index, 3);
    Tab_Settings = 1;
    desk.expectForm(SettingsForm, [](FormModel& m) {
        EXPECT_EQ(m.get("PageControl1"), "0");
        m.fields["Edit_skip_rows"] = "1";
        m.fields["PageControl1"] = "1";
    });
    // Runs the command named Settings1, which shows the settings form queued above.
    ASSERT_TRUE(RunCommand("Settings1"));
    EXPECT_EQ(no_skip_rows, 1);
    EXPECT_EQ(Tab_Settings, 2);
    ASSERT_NE(ws.CurrentSeries, nullptr);
    EXPECT_EQ(ws.CurrentSeries->Index, 2);
}

// A double-click on the frame's aggregate label opens settings on tab index 2; the form is
// cancelled and no other form follows.
TEST_F(SettingsFrameTest, AggregateLabelDoubleClickOpensTheSeasonsPage) {
    desk.expectForm(SettingsForm, [](FormModel& m) { EXPECT_EQ(m.get("PageControl1"), "2"); }, false);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(controller->Label_AVGSUMMAXMIN, &dbl);
    EXPECT_EQ(desk.forms().size(), 1u);
}

// Settings opened from the menu bar and closed with OK, no field touched:
// every number stays exactly as it was, whatever the decimals shown, and
// each field shows a text that reads back as its value.
TEST_F(SettingsFrameTest, OkWithoutAChangeKeepsEveryValue) {
    // Each case sets decimals and numbers that the shown text may not match, presses OK untouched
    // on the real dialog, and checks that the variables are exactly the same. The code's text is
    // compared to what is expected. Every shown number must parse back to its value, the limits
    // and the coefficient after conversion to float.
    const struct {
        int decimals;
        double missing;
        float low, high, coef;
        const char* missingShown;
    } cases[] = {
        {1, -99.99, -0.12345f, 40.123456f, 1.55f, "-99.99"},
        {1, -99.9, -5.5f, 40.0f, 3.0f, "-99.9"},
        {0, -999.5, -0.12345f, 40.123456f, 2.5f, "-999.5"},
        {0, -9999, -1.0f, 1.0f, 3.0f, "-9999"},
        {15, -999, -0.1f, 1e30f, 1.55f, "-999"},
        {15, -99.99, -40.125f, 40.123456f, 2.5f, "-99.99"},
        {2, -123456789.5, 0.001f, 99.99f, 0.3f, "-123456789.5"},
        {1, 1e15, -3.4e38f, 3.4e38f, 3.0f, "1e+15"},
    };
    // Messages still go to the scripted desktop, while forms use the real Qt dialog until
    // installAsDesktop at the end puts the script back.
    platform::Desktop mixed = platform::desktop();
    mixed.runForm = platform::qtDesktop().runForm;  // the real dialog
    platform::install(mixed);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.decimals) + " decimals, code " + c.missingShown);
        Dec_Places = uint8_t(c.decimals);
        Missing_Values = c.missing;
        Value_LowLimit = c.low;
        Value_HighLimit = c.high;
        Extreme_Val_Coef = c.coef;
        std::map<std::string, std::string> shown;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            for (const char* name : {"Edit1", "Edit_lowlimit", "Edit_highlimit", "EditExclude"})
                shown[name] = dlg->findChild<QLineEdit*>(name)->text().toStdString();
            for (QPushButton* b : dlg->findChildren<QPushButton*>())
                if (b->text() == "OK") {
                    b->click();
                    break;
                }
        });
        // Opens the dialog through the frame's menu bar; the timer above presses OK.
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Options", "&Settings  ..."}));
        EXPECT_EQ(Dec_Places, c.decimals);
        EXPECT_EQ(Missing_Values, c.missing);
        EXPECT_EQ(Value_LowLimit, c.low);
        EXPECT_EQ(Value_HighLimit, c.high);
        EXPECT_EQ(Extreme_Val_Coef, c.coef);
        EXPECT_EQ(shown["Edit1"], c.missingShown);
        EXPECT_EQ(ParseReal(shown["Edit1"]), c.missing);
        EXPECT_EQ(float(ParseReal(shown["Edit_lowlimit"]).value_or(0)), c.low) << shown["Edit_lowlimit"];
        EXPECT_EQ(float(ParseReal(shown["Edit_highlimit"]).value_or(0)), c.high) << shown["Edit_highlimit"];
        EXPECT_EQ(float(ParseReal(shown["EditExclude"]).value_or(0)), c.coef) << shown["EditExclude"];
    }
    // Other decimals chosen, the numbers untouched: the numbers stay too;
    // a number typed over is taken as typed.
    Dec_Places = 1;
    Missing_Values = -99.99;
    Extreme_Val_Coef = 1.55f;
    // Decimal places change to 0 and only the high limit is typed over.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->findChild<QLineEdit*>("spin_edit1")->setText("0");
        dlg->findChild<QLineEdit*>("Edit_highlimit")->setText("12.5");
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == "OK") {
                b->click();
                break;
            }
    });
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Options", "&Settings  ..."}));
    desk.installAsDesktop();
    EXPECT_EQ(Dec_Places, 0);
    EXPECT_EQ(Missing_Values, -99.99);
    EXPECT_EQ(Extreme_Val_Coef, 1.55f);
    EXPECT_EQ(Value_HighLimit, 12.5f);
}

} // namespace
