// Typed fields reached as a user reaches them, through the frame's menu bar:
// the year and period of "Plot (Visualize) Adjustments ", the periods of the
// band-pass filters, the window length and step of the moving spectra and
// the degree of the polynomial regression. A text a field cannot hold is
// refused with a message that names the field and what it takes; the
// question comes again (or nothing is computed); no value is made up from
// text the user did not type, and no number is wrapped into 32 bits.

#include "app/frame_fixture.h"
#include "app/season_commands.h"
#include "menu_bar_path.h"

#include "analysis/windows/analysis_window.h"
#include "analysis/windows/automation_window.h"
#include "analysis/windows/filter_window.h"
#include "analysis/relief_geometry.h"
#include "analysis/windows/relief_window.h"
#include "homogeneity/windows/regression_window.h"
#include "homogeneity/windows/single_series_window.h"
#include "homogeneity/windows/window_test_support.h"
#include "ui/query_dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using menu_bar_path::Choose;
using platform::Answer;

namespace {

template <class W>
std::vector<W*> WindowsOf() {
    window_test::Settle();
    std::vector<W*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* x = qobject_cast<W*>(w)) out.push_back(x);
    return out;
}

// Closes every window of the classes, wherever it sits (the frame's
// windows are children of its workspace).
template <class... Windows>
void DeleteAll() {
    std::vector<QPointer<QWidget>> open;
    for (QWidget* w : QApplication::allWidgets())
        if ((qobject_cast<Windows*>(w) || ...)) open.emplace_back(w);
    for (auto& w : open)
        if (w) delete w.data();
    window_test::Settle();
}

enum class Kind { Annual, Monthly, Daily, Dates };

const char* KindName(Kind k) {
    switch (k) {
    case Kind::Annual: return "annual";
    case Kind::Monthly: return "monthly";
    case Kind::Daily: return "daily";
    case Kind::Dates: return "dated";
    }
    return "";
}

std::string Value(int p) {
    const double v = 10.0 + (p > 20 ? 2.0 : 0.0) + 0.3 * std::sin(p * 2.3);
    return FixedText(v, 2);
}

// A data file of each kind: 40 years, 60 months, two years of days (one
// column a month) and 60 dated days.
std::string FileText(Kind kind) {
    std::string text;
    switch (kind) {
    case Kind::Annual:
        for (int p = 1; p <= 40; ++p) text += std::to_string(1950 + p) + "  " + Value(p) + "\n";
        break;
    case Kind::Monthly:
        for (int p = 1; p <= 60; ++p) text += std::to_string(1961 + (p - 1) / 12) + "  " + Value(p) + "\n";
        break;
    case Kind::Daily:
        for (int year = 1991; year <= 1992; ++year)
            for (int day = 1; day <= 31; ++day) {
                text += std::to_string(year) + "  " + std::to_string(day);
                for (int month = 1; month <= 12; ++month) text += "  " + Value((year - 1991) * 31 + day + month);
                text += "\n";
            }
        break;
    case Kind::Dates:
        text = "1:05/03/01\n";
        for (int p = 1; p <= 60; ++p) text += Value(p) + "\n";
        break;
    }
    return text;
}

// A typed text and the refusal it must meet ("" when the field takes it).
struct Typed {
    const char* first;
    const char* second;
    const char* refusal;
};

class TypedFields : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Dec_Places = 1;
        frame->show();
    }
    void TearDown() override {
        DeleteAll<TRegressionForm, TTestForm1, TFilterForm1, TAnalForm1, TGraf_RelForm1>();
        FrameTest::TearDown();
    }
    void openFile(Kind kind) {
        const std::string name = std::string(KindName(kind)) + ".txt";
        testing_support::WriteFile(path(name), FileText(kind));
        desk.expectOpenFiles({path(name)});
        ASSERT_TRUE(Choose(*frame, {"&File", "&Open ..."}));
        ASSERT_EQ(ProgramWorkspace().CurrentFileName, path(name));
    }
    // The texts typed into the two-value question, the refusal that follows
    // and the same question again, which the user then cancels. The typed
    // texts come back to be mended.
    void typeThenCancel(const Typed& t) {
        desk.expectForm(QueryTwoValuesForm, [t](platform::FormModel& m) {
            m.fields["Edit1"] = t.first;
            m.fields["Edit2"] = t.second;
        });
        desk.expect(t.refusal, Answer::OK);
        desk.expectForm(
            QueryTwoValuesForm,
            [t](platform::FormModel& m) {
                EXPECT_EQ(m.get("Edit1"), t.first);
                EXPECT_EQ(m.get("Edit2"), t.second);
            },
            false);
    }
    void expectScriptDone() {
        EXPECT_TRUE(desk.failures().empty()) << ::testing::PrintToString(desk.failures());
        EXPECT_TRUE(desk.queueEmpty());
    }
};

const char* const PlotAdjustments = "Plot (Visualize) Adjustments ";

}  // namespace

// "Plot (Visualize) Adjustments ": the year and the period are whole
// numbers, the period at least 1. Each refused text is named, asked for
// again, and a Cancel then opens no window: nothing is computed from it.
TEST_F(TypedFields, TwoPartPlotRefusesWhatItCannotRead) {
    openFile(Kind::Annual);
    const std::string year = "is not a valid value for First year of change \r (a whole number from -2147483648 to 2147483647). ";
    const std::string period = "is not a valid value for period before and after \r (a whole number from 1 to 2147483647). ";
    const std::vector<std::pair<Typed, std::string>> cases = {
        {{"abc", "20", ""}, " \"abc\" " + year},
        {{"", "20", ""}, " \"\" " + year},
        {{"12abc", "20", ""}, " \"12abc\" " + year},
        {{"-2147483649", "20", ""}, " \"-2147483649\" " + year},
        {{"2147483648", "20", ""}, " \"2147483648\" " + year},
        {{"1975,5", "20", ""}, " \"1975,5\" " + year},
        {{"1975", "abc", ""}, " \"abc\" " + period},
        {{"1975", "", ""}, " \"\" " + period},
        {{"1975", "12abc", ""}, " \"12abc\" " + period},
        {{"1975", "-5", ""}, " \"-5\" " + period},
        {{"1975", "-2147483649", ""}, " \"-2147483649\" " + period},
        {{"1975", "2147483648", ""}, " \"2147483648\" " + period},
    };
    for (const auto& [typed, refusal] : cases) {
        SCOPED_TRACE(std::string(typed.first) + " / " + typed.second);
        Typed t = typed;
        t.refusal = refusal.c_str();
        typeThenCancel(t);
        ASSERT_TRUE(Choose(*frame, {"Homog &1", PlotAdjustments}));
        expectScriptDone();
        EXPECT_TRUE(WindowsOf<TRegressionForm>().empty());
    }

    // A valid answer after a refusal is the one computed.
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Edit1"), "1971");  // 1951 + 40 / 2
        m.fields["Edit2"] = "-5";
    });
    desk.expect(" \"-5\" " + period, Answer::OK);
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = " 1975 ";
        m.fields["Edit2"] = "10";
    });
    ASSERT_TRUE(Choose(*frame, {"Homog &1", PlotAdjustments}));
    expectScriptDone();
    ASSERT_EQ(WindowsOf<TRegressionForm>().size(), 1u);
    TRegressionForm* w = WindowsOf<TRegressionForm>().front();
    EXPECT_EQ(w->Label6->text().toStdString(), "First year of change: 1975");
    EXPECT_EQ(w->Label8->text().toStdString(), "Period around: 10");
    EXPECT_NE(w->SummaryText.find("1975"), std::string::npos) << w->SummaryText;

    // "Change settings": a refused period is asked again; Cancel keeps the
    // year, the period and the result.
    const std::string summary = w->SummaryText;
    typeThenCancel({"1980", "2147483648", (" \"2147483648\" " + period).c_str()});
    w->BitBtnChInt->click();
    expectScriptDone();
    EXPECT_EQ(w->AdjustYear, 1975);
    EXPECT_EQ(w->AdjustPeriod, 10);
    EXPECT_EQ(w->SummaryText, summary);
    EXPECT_EQ(w->Label8->text().toStdString(), "Period around: 10");
}

// The same question on every kind of data: it offers the middle of the
// series, refuses a period that is not a whole number, and computes with
// the answer typed after the refusal.
TEST_F(TypedFields, TwoPartPlotOnEveryKindOfData) {
    for (Kind kind : {Kind::Annual, Kind::Monthly, Kind::Daily, Kind::Dates}) {
        SCOPED_TRACE(KindName(kind));
        openFile(kind);
        std::string offered;
        desk.expectForm(QueryTwoValuesForm, [&](platform::FormModel& m) {
            offered = m.get("Edit1");
            m.fields["Edit2"] = "2.5";
        });
        desk.expect("\"2.5\" is not a valid value for period before and after", Answer::OK);
        desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) { m.fields["Edit2"] = "5"; });
        ASSERT_TRUE(Choose(*frame, {"Homog &1", PlotAdjustments}));
        expectScriptDone();
        const std::vector<TRegressionForm*> windows = WindowsOf<TRegressionForm>();
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windows.front()->Label6->text().toStdString(), "First year of change: " + offered);
        EXPECT_EQ(windows.front()->Label8->text().toStdString(), "Period around: 5");
        EXPECT_FALSE(windows.front()->SummaryText.empty());
        DeleteAll<TRegressionForm>();
    }
}

// The band-pass filters: T and the second value are numbers in the
// program's notation (a decimal point); the multiplier C is above 1 and the
// longer period not shorter than the shorter one. Refused texts are asked
// for again; a Cancel opens no filter window.
TEST_F(TypedFields, BandFilterPeriodsRefuseWhatTheyCannotRead) {
    openFile(Kind::Annual);
    const char* decimals = "; use \".\" as the decimal point). ";
    struct Case {
        const char* item;
        Typed typed;
        std::string refusal;
    };
    const char* differenced = "Band Pass Filter - Di&fferenced";
    const char* direct = "Band Pass Filter - &Direct";
    const std::string shorter = " is not a valid number for Shorter wavelength (period) \r (use \".\" as the decimal point). ";
    const std::string central = " is not a valid number for Central wavelength (period) \r (use \".\" as the decimal point). ";
    const std::string multiply = std::string(" is not a valid number for Multiply (>1) \r (a number above 1") + decimals;
    const std::vector<Case> cases = {
        {differenced, {"abc", "30", ""}, " \"abc\"" + shorter},
        {differenced, {"", "30", ""}, " \"\"" + shorter},
        {differenced, {"12abc", "30", ""}, " \"12abc\"" + shorter},
        {differenced, {"10,5", "30", ""}, " \"10,5\"" + shorter},
        {differenced, {"10", "", ""}, " \"\" is not a valid number for Longer wavelength (period)"},
        {differenced, {"30", "10", ""},
         std::string(" \"10\" is not a valid number for Longer wavelength (period) \r (a number of at least 30") + decimals +
             "It may not be shorter than the shorter one. "},
        {direct, {"abc", "2", ""}, " \"abc\"" + central},
        {direct, {"10", "1", ""}, " \"1\"" + multiply},
        {direct, {"10", "0,5", ""}, " \"0,5\"" + multiply},
        {direct, {"10", "-2147483649", ""}, " \"-2147483649\"" + multiply},
        {direct, {"10", "12abc", ""}, " \"12abc\"" + multiply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + ": " + c.typed.first + " / " + c.typed.second);
        Typed t = c.typed;
        t.refusal = c.refusal.c_str();
        typeThenCancel(t);
        ASSERT_TRUE(Choose(*frame, {"F&ilters", c.item}));
        expectScriptDone();
        EXPECT_TRUE(WindowsOf<TFilterForm1>().empty());
    }
    // A number the question takes but the filter cannot use is said and
    // nothing is filtered.
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "-2147483649";
        m.fields["Edit2"] = "30";
    });
    desk.expect(" Period must be above 0 ", Answer::OK);
    ASSERT_TRUE(Choose(*frame, {"F&ilters", differenced}));
    expectScriptDone();
    EXPECT_TRUE(WindowsOf<TFilterForm1>().empty());

    // Valid values, typed after a refusal, are the ones used.
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "5.5";
        m.fields["Edit2"] = "1";
    });
    desk.expect(" \"1\"" + multiply, Answer::OK);
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) { m.fields["Edit2"] = "2"; });
    ASSERT_TRUE(Choose(*frame, {"F&ilters", direct}));
    expectScriptDone();
    ASSERT_EQ(WindowsOf<TFilterForm1>().size(), 1u);
    EXPECT_EQ(WindowsOf<TFilterForm1>().front()->Label2->text().toStdString(), "2.8--5.5--11.0");
}

// The moving spectra: the window length L and the step S are whole numbers
// within 32 bits; S at least 1, L long enough to leave a lag M of 2. A
// refusal names its field; nothing is computed and no relief opens.
TEST_F(TypedFields, MovingSpectrumLengthAndStep) {
    openFile(Kind::Annual);
    const std::string step = "is not a valid value for Start Step \r (a whole number from 1 to 2147483647). ";
    const std::string length = "is not a valid value for Number of Values for 1 Step \r (a whole number from ";
    struct Case {
        const char* lag;
        const char* length;
        const char* step;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"6", "20", "0", " \"0\" " + step},
        {"6", "20", "-5", " \"-5\" " + step},
        {"6", "0", "2", " \"0\" " + length + "6 to 2147483647). "},
        {"6", "-5", "2", " \"-5\" " + length + "6 to 2147483647). "},
        // Below M, L lowers M to a fifth of itself: it must be 10 or more.
        {"30", "5", "2", " \"5\" " + length + "10 to 2147483647). "},
        // Texts that are no 32-bit number keep the window's own message.
        {"6", "20", "abc", " Input error "},
        {"6", "20", "", " Input error "},
        {"6", "20", "12abc", " Input error "},
        {"6", "-2147483649", "2", " Input error "},
        {"6", "20", "2147483648", " Input error "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.length) + " / " + c.step);
        desk.expectForm(AnalysisParametersForm, [&c](platform::FormModel& m) {
            m.fields["Edit1"] = c.lag;
            m.fields["Edit2"] = c.length;
            m.fields["Edit3"] = c.step;
        });
        desk.expect(c.refusal, Answer::OK);
        ASSERT_TRUE(Choose(*frame, {"A&nalyse 1", "PS  -  &Dynamic MESA", "Plot as &3D  "}));
        expectScriptDone();
        EXPECT_TRUE(WindowsOf<TGraf_RelForm1>().empty());
        DeleteAll<TAnalForm1>();
    }
    // Valid values draw the relief.
    desk.expectForm(AnalysisParametersForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "6";
        m.fields["Edit2"] = "20";
        m.fields["Edit3"] = "5";
    });
    ASSERT_TRUE(Choose(*frame, {"A&nalyse 1", "PS  -  &Dynamic MESA", "Plot as &3D  "}));
    expectScriptDone();
    ASSERT_EQ(WindowsOf<TGraf_RelForm1>().size(), 1u);
    // Windows start at 1, 6, 11, 16 and 21 of the 40 values.
    EXPECT_EQ(WindowsOf<TGraf_RelForm1>().front()->Spectra.size(), 5u);
}

// The degree of the polynomial regression: an answer that is not a whole
// number goes on with the whole number it begins with (0 when none), and
// the user is told which degree that is; a negative degree, or one beyond
// 32 bits, is refused and no window stays.
TEST_F(TypedFields, PolynomialDegreeReadsTheIntegerItBeginsWith) {
    openFile(Kind::Annual);
    struct Case {
        const char* answer;
        int degree;  // -1: refused
        const char* message;
    };
    const std::vector<Case> cases = {
        {"2.5", 2, " \"2.5\" is not a whole number; the degree read from it is 2 "},
        {"abc", 0, " \"abc\" is not a whole number; the degree read from it is 0 "},
        {"", 0, " \"\" is not a whole number; the degree read from it is 0 "},
        {"3x", 3, " \"3x\" is not a whole number; the degree read from it is 3 "},
        {" 4", 4, nullptr},
        {"-1", -1, " Error on Input "},
        {"-2.5", -1, " Error on Input "},
        {"2147483648", -1,
         " \"2147483648\" is not a valid value for Degree of Polynomial \r (a whole number from 0 to 2147483647). "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.answer + "\"");
        // The error report shows the same refusal once in ten seconds.
        desk.advance(std::chrono::seconds(11));
        desk.expectInput(c.answer);
        if (c.message) desk.expect(c.message, Answer::OK);
        ASSERT_TRUE(Choose(*frame, {"&Statistics", "&Polynomial Regression (X=time)"}));
        expectScriptDone();
        const std::vector<TRegressionForm*> windows = WindowsOf<TRegressionForm>();
        if (c.degree < 0) {
            EXPECT_TRUE(windows.empty());
            continue;
        }
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windows.front()->RegressionDegree, c.degree);
        DeleteAll<TRegressionForm>();
    }

    // "Change degree" takes a whole number above 0; anything else keeps the
    // degree and says so.
    desk.expectInput("2");
    ASSERT_TRUE(Choose(*frame, {"&Statistics", "&Polynomial Regression (X=time)"}));
    std::vector<TRegressionForm*> windows = WindowsOf<TRegressionForm>();
    ASSERT_EQ(windows.size(), 1u);
    TRegressionForm* w = windows.front();
    for (const char* typed : {"abc", "", "0", "3x", "-2147483649"}) {
        SCOPED_TRACE(typed);
        desk.expectInput(typed);
        desk.expect(std::string(" ") + QuotedFieldText(typed) +
                        " is not a valid value for Degree of Polynomial \r (a whole number from 1 to 2147483647). "
                        "The degree stays 2. ",
                    Answer::OK);
        w->BitBtnChInt->click();
        expectScriptDone();
        EXPECT_EQ(w->RegressionDegree, 2);
    }
    desk.expectInput("3");
    w->BitBtnChInt->click();
    expectScriptDone();
    EXPECT_EQ(w->RegressionDegree, 3);
}

// "Automation - Gather from All Files": the year to select is the year
// typed; a text that is not a 32-bit whole number is said and nothing is
// gathered (no report file), where it once took the first common year.
TEST_F(TypedFields, AutomationYearIsTheYearTyped) {
    testing_support::WriteFile(path("a.txt"), FileText(Kind::Annual));
    ASSERT_TRUE(controller->VlozDoComboBoxu(path("a.txt")));
    ASSERT_TRUE(Choose(*frame, {"&Tools", "Automation - &Gather from All Files ..."}));
    ASSERT_TRUE(RadyZjistiForm1);
    TRadyZjistiForm1* w = RadyZjistiForm1.data();
    w->RBYear1->click();
    for (const char* typed : {"abc", "", "12abc", "1975.5", "-2147483649", "2147483648"}) {
        SCOPED_TRACE(typed);
        w->Edit1->setText(typed);
        desk.expect(" " + QuotedFieldText(typed) +
                        " is not a valid value for the year to select \r (a whole number from -2147483648 to 2147483647). ",
                    Answer::OK);
        w->BitBtn1OK->click();
        expectScriptDone();
        EXPECT_FALSE(std::filesystem::exists(path("SaveResults.txt")));
    }
    w->Edit1->setText(" 1975 ");
    w->BitBtn1OK->click();
    expectScriptDone();
    ASSERT_TRUE(std::filesystem::exists(path("SaveResults.txt")));
    EXPECT_NE(testing_support::ReadFile(path("SaveResults.txt")).find("Selecting Year > 1975 <"), std::string::npos);
    delete RadyZjistiForm1.data();
}

// The options page of a band map, reached through the frame's menu bar: a
// field that cannot be read is said and the page comes again; Cancel keeps
// the map as it was. Label counts below 1 are refused, not raised to 1; the
// relief's own fields (angle, heights) are not on this page.
TEST_F(TypedFields, BandMapOptionsRefuseWhatTheyCannotRead) {
    openFile(Kind::Annual);
    desk.expectForm(AnalysisParametersForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "6";
        m.fields["Edit2"] = "20";
        m.fields["Edit3"] = "5";
    });
    ASSERT_TRUE(Choose(*frame, {"A&nalyse 1", "PS  -  &Dynamic MESA", "Plot as &2D - Significant only "}));
    ASSERT_EQ(WindowsOf<TGraf_RelForm1>().size(), 1u);
    TGraf_RelForm1* map = WindowsOf<TGraf_RelForm1>().front();
    frame->mdiArea()->setActiveSubWindow(map);
    window_test::Settle();
    const ReliefView was = map->View;
    struct Case {
        const char* field;
        const char* text;
        const char* refusal;
    };
    const Case cases[] = {
        {"Edit7", "0", " \"0\" is not a valid value for X axis labels \r (a whole number from 1 to 100000). Nothing was changed. "},
        {"Edit8", "-1", " \"-1\" is not a valid value for Y axis labels "},
        {"Edit9", "0", " \"0\" is not a valid number for Size (%) \r (a number above 0; "},
        {"Edit9", "80,5", " \"80,5\" is not a valid number for Size (%) "},
        {"Edit5", "2147483648", " \"2147483648\" is not a valid value for Move X \r (a whole number from -100000 to 100000). "},
        {"MaskEdit2", "abc", " \"abc\" is not a valid value for Height "},
        {"Edit10", "", " \"\" is not a valid value for Step for change "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        desk.expectForm(ReliefOptionsFormName, [&c](platform::FormModel& m) {
            m.fields["Edit1"] = "abc";  // not on a band map's page: not read
            m.fields[c.field] = c.text;
        });
        desk.expect(c.refusal, Answer::OK);
        desk.expectForm(ReliefOptionsFormName, [&c](platform::FormModel& m) { EXPECT_EQ(m.get(c.field), c.text); },
                        false);
        ASSERT_TRUE(Choose(*frame, {"&Graph", "&Options  ... "}));
        expectScriptDone();
        EXPECT_EQ(map->View.LabelCountX, was.LabelCountX);
        EXPECT_EQ(map->View.LabelCountY, was.LabelCountY);
        EXPECT_EQ(map->View.MoveX, was.MoveX);
        EXPECT_DOUBLE_EQ(map->View.SizeFactor, was.SizeFactor);
    }
    desk.expectForm(ReliefOptionsFormName, [](platform::FormModel& m) {
        m.fields["Edit1"] = "abc";
        m.fields["Edit7"] = "3";
    });
    ASSERT_TRUE(Choose(*frame, {"&Graph", "&Options  ... "}));
    expectScriptDone();
    EXPECT_EQ(map->View.LabelCountX, 3);
}

// "Ge&nerate Random Series ": the count is at least 1 and held in 32 bits,
// the maximum at least 0. A refused text is asked for again; Cancel saves
// nothing.
TEST_F(TypedFields, RandomSeriesCountAndMaximum) {
    const std::string count = " is not a valid number for Number of values \r (a number from 1 to 2147483647; ";
    const std::string maximum = " is not a valid number for Maximum value \r (a number from 0 to 1000000000000000; ";
    const std::vector<std::pair<Typed, std::string>> cases = {
        {{"abc", "50", ""}, " \"abc\"" + count},
        {{"", "50", ""}, " \"\"" + count},
        {{"12abc", "50", ""}, " \"12abc\"" + count},
        {{"-5", "50", ""}, " \"-5\"" + count},
        {{"2147483648", "50", ""}, " \"2147483648\"" + count},
        {{"40", "-1", ""}, " \"-1\"" + maximum},
        {{"40", "1e300", ""}, " \"1e300\"" + maximum},
        {{"40", "2,5", ""}, " \"2,5\"" + maximum},
    };
    for (const auto& [typed, refusal] : cases) {
        SCOPED_TRACE(std::string(typed.first) + " / " + typed.second);
        Typed t = typed;
        t.refusal = refusal.c_str();
        typeThenCancel(t);
        ASSERT_TRUE(Choose(*frame, {"&Tools", "Ge&nerate Random Series "}));
        expectScriptDone();
        EXPECT_TRUE(desk.fileRequests().empty());
    }
}

// "&Normal Distribution (Histogram)": the class width is a number above 0
// (it was taken as 0.5 in silence), the start any number; a refused text is
// asked for again and Cancel closes the window, as a cancelled class query
// does.
TEST_F(TypedFields, NormalDistributionClassWidth) {
    testing_support::WriteFile(path("TabNormD.txt"), "critical values\n");
    openFile(Kind::Annual);
    const std::string width = " is not a valid number for Distance between intervals \r (a number above 0; ";
    const std::vector<std::pair<Typed, std::string>> cases = {
        {{"abc", "9", ""}, " \"abc\"" + width},
        {{"0", "9", ""}, " \"0\"" + width},
        {{"-0.5", "9", ""}, " \"-0.5\"" + width},
        {{"0,5", "9", ""}, " \"0,5\"" + width},
        {{"0.5", "12abc", ""}, " \"12abc\" is not a valid number for Start at \r (use \".\" as the decimal point). "},
    };
    for (const auto& [typed, refusal] : cases) {
        SCOPED_TRACE(std::string(typed.first) + " / " + typed.second);
        Typed t = typed;
        t.refusal = refusal.c_str();
        typeThenCancel(t);
        ASSERT_TRUE(Choose(*frame, {"&Statistics", "&Normal Distribution (Histogram)"}));
        expectScriptDone();
        EXPECT_TRUE(WindowsOf<TTestForm1>().empty());
    }
}

// "One Series of Monthly &Deviations": the years of the means are numbers a
// year holds; others are said and asked for again, and Cancel makes no
// series (the period was once taken from text that is no year).
TEST_F(TypedFields, MonthlyDeviationsPeriod) {
    // As the program starts: another test may have taken the question away.
    RegisterSeasonCommands();
    // Twelve columns, one a month.
    std::string text;
    for (int year = 1961; year <= 1970; ++year) {
        text += std::to_string(year);
        for (int month = 1; month <= 12; ++month) text += "  " + Value(year + month);
        text += "\n";
    }
    testing_support::WriteFile(path("months.txt"), text);
    desk.expectOpenFiles({path("months.txt")});
    ASSERT_TRUE(Choose(*frame, {"&File", "&Open ..."}));
    ASSERT_EQ(ProgramWorkspace().SeriesCount, 12);
    const std::string year = " is not a valid number for Begin at Year \r (a number from -2147483648 to 2147483647; ";
    const std::string before = ProgramWorkspace().CurrentFileName;
    for (const char* typed : {"abc", "", "12abc", "1e12", "-2147483649", "1961,5"}) {
        SCOPED_TRACE(typed);
        const std::string refusal = " " + QuotedFieldText(typed) + year;
        typeThenCancel({typed, "1965", refusal.c_str()});
        ASSERT_TRUE(Choose(*frame, {"&Tools", "One Series of Monthly &Deviations"}));
        expectScriptDone();
        EXPECT_EQ(ProgramWorkspace().CurrentFileName, before);
    }
}
