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
        double v1 = c.value1, v2 = 2.25;
        desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
            m.fields["Edit1"] = " 1971 ";
            m.fields["Edit2"] = "1990.5";
        });
        EXPECT_TRUE(QueryTwoValues(static_cast<uint8_t>(c.mode), v1, v2));
        const platform::FormModel& shown = desk.forms().back().second;
        EXPECT_EQ(shown.get("Caption"), c.caption);
        EXPECT_EQ(shown.get("Label1"), c.label1);
        EXPECT_EQ(shown.get("Label2"), c.label2);
        EXPECT_EQ(shown.get("Edit1"), c.shown1);
        EXPECT_EQ(shown.get("Edit2"), c.mode == 5 ? "2.25" : "2");
        EXPECT_EQ(shown.get("Width"), c.width);
        EXPECT_DOUBLE_EQ(v1, 1971);
        EXPECT_DOUBLE_EQ(v2, 1990.5);
    }
}

TEST_F(QueryDialogsTest, CancelAndBadTextsKeepTheValues) {
    double v1 = 1961, v2 = 1990;
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) { m.fields["Edit1"] = "1971"; }, false);
    EXPECT_FALSE(QueryTwoValues(10, v1, v2));
    EXPECT_EQ(v1, 1961);
    EXPECT_EQ(v2, 1990);

    // The first text is no number: nothing is taken, the second is not read.
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "19x1";
        m.fields["Edit2"] = "2000";
    });
    EXPECT_FALSE(QueryTwoValues(10, v1, v2));
    EXPECT_EQ(v1, 1961);
    EXPECT_EQ(v2, 1990);

    // The first converts, the second does not: only the first is taken.
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "1971";
        m.fields["Edit2"] = "";
    });
    EXPECT_FALSE(QueryTwoValues(10, v1, v2));
    EXPECT_EQ(v1, 1971);
    EXPECT_EQ(v2, 1990);

    // A decimal comma is no number in the program's C notation.
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "0,5";
        m.fields["Edit2"] = "1";
    });
    EXPECT_FALSE(QueryTwoValues(5, v1, v2));
    EXPECT_EQ(v1, 1971);
}

TEST_F(QueryDialogsTest, GraphWarningPlacementFallsBackInsideTheMainWindow) {
    winH = 400;
    winW = 600;
    int32_t top = 0, left = 0;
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
    GraphResizeWarningPosition(0, 590, 0, top, left);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(left, 590);
}

TEST_F(QueryDialogsTest, GraphWarningStoresItsBoxOnOK) {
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
    desk.installAsDesktop();
    EXPECT_TRUE(ok);
    EXPECT_EQ(seenCaption, "Period in Common");
    EXPECT_EQ(seenLabel, "&Begin at Year:");
    EXPECT_EQ(v1, 1971);
    EXPECT_EQ(v2, 2000);
}
