// The filter window driven through the scripted desktop: the period
// questions and their refusals, the report and the graph, the "f_" files of
// one and of all series, and the open data that stay untouched while all
// series are filtered and written.

#include "analysis/windows/filter_window.h"

#include "analysis/filters.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/commands.h"
#include "app/command_registry.h"
#include "ui/graph_form.h"
#include "ui/query_dialogs.h"
#include "series_builders.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>

#include <cmath>
#include <filesystem>
#include <sstream>

using testing_support::HomeTest;
using testing_support::ReadFile;
using namespace series_builders;

namespace {

constexpr double M = -999.0;

// Rounded to one decimal, e.g. i=0 with phase 0 gives 10 + 0 + 0 = 10.0, so each value prints
// exactly with Dec_Places = 1; the phase lets each series built in loadMany differ from the
// others.
std::vector<double> Wave(int n, double phase = 0) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(std::round((10 + 3 * std::sin(i * 0.7 + phase) + 0.1 * (i % 4)) * 10) / 10);
    return v;
}

// std::getline drops the final newline, so a file ending in "\n" gives no empty last line, while
// an empty first line is kept, as the memo checks need.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Three rounds of deferred deletes and event processing let windows closed with deleteLater really
// go away before a QPointer is tested or the fixture tears down.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

class FilterWindow : public HomeTest {
protected:
    // Missing_Values and Dec_Places fix the missing code and the one-decimal output, the current
    // file name feeds window titles and the default "f_station.txt", and registering the commands
    // lets RunCommand find "Gaussfilter1".
    void SetUp() override {
        HomeTest::SetUp();
        Missing_Values = M;
        Dec_Places = 1;
        ws.CurrentFileName = path("station.txt");
        RegisterAllCommands();
    }
    void TearDown() override {
        // Windows are gathered as QPointers before any delete, so a window already removed along
        // with another is skipped instead of deleted twice.
        std::vector<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TFilterForm1*>(w) || qobject_cast<TGrafForm1*>(w)) open.emplace_back(w);
        for (auto& w : open)
            if (w) delete w.data();
        Settle();
        ZrusFrontu(ws.CurrentSeries);
        // SeriesList is used from index 1 to SeriesCount; each entry and the current series are
        // freed before the count is reset.
        for (int i = 1; i <= ws.SeriesCount; ++i) ZrusFrontu(ws.SeriesList[size_t(i)]);
        ws.SeriesCount = 0;
        HomeTest::TearDown();
    }
    // One series of years from 1961, in mode and file kind 1.
    void loadSingle(const std::vector<double>& v) {
        ws.SeriesMode = 1;
        ws.FileKind = 1;
        ws.CurrentSeries = Make(1961, v);
    }
    // Fills SeriesList[1..count]; kind 11 gets 36 values per series (three years of twelve rows),
    // any other kind 20, and series i uses phase i.
    void loadMany(int count, uint8_t kind = 1) {
        ws.SeriesMode = kind;
        ws.FileKind = kind;
        ws.SeriesCount = count;
        ws.OpenAllSeries = true;
        for (int i = 1; i <= count; ++i) ws.SeriesList[size_t(i)] = Make(1961, Wave(kind == 11 ? 36 : 20, i));
    }
    // Keeps the last filter form among the top-level widgets, or nullptr when none is open.
    static TFilterForm1* lastWindow() {
        TFilterForm1* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TFilterForm1*>(w)) found = f;
        return found;
    }
    // The frame works on the program's data.
    Workspace& ws = ProgramWorkspace();
};

TEST_F(FilterWindow, GaussianFromTheMenuShowsWeightsAndFilteredValues) {
    const auto values = Wave(20);
    loadSingle(values);
    // The scripted answer to the period question.
    desk.expectInput("10");
    ASSERT_TRUE(RunCommand("Gaussfilter1"));
    TFilterForm1* w = lastWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), " Low-pass Filter:  station.txt");
    EXPECT_EQ(w->Label3->text().toStdString(), " Low-pass Filter:  Gaussian ordinate method ");
    EXPECT_EQ(w->Label2->text().toStdString(), "10.0");
    EXPECT_EQ(w->LabelPeriod->text().toStdString(), "Period:");
    EXPECT_TRUE(w->Button3->isHidden());  // "Save All Series" only for several series
    EXPECT_TRUE(w->TabSet1->isHidden());

    // The memo opens with an empty line, then the heading above the weights.
    const auto memo = Lines(w->Memo1->toPlainText().toStdString());
    ASSERT_GE(memo.size(), 3u);
    EXPECT_EQ(memo[0], "");
    EXPECT_EQ(memo[1], "Ordinates and final weights: ");

    // The same computation run directly, with the period and missing code the window used, is the
    // reference for the window's result.
    FilterComputation c;
    FilterOptions o;
    o.Period = 10;
    o.MissingValue = M;
    ASSERT_TRUE(FilterCompute(values, o, c));
    // Xs of the result hold the original values and Ys the filtered ones.
    EXPECT_EQ(Xs(w->FilterResult), values);
    EXPECT_EQ(Ys(w->FilterResult), c.Filtered);
    // With period 10 the filtered series starts at index 4; index 3 still carries the missing
    // code.
    EXPECT_EQ(Ys(w->FilterResult)[3], M);
    EXPECT_NE(Ys(w->FilterResult)[4], M);
}

TEST_F(FilterWindow, PeriodsOutOfRangeAreRefusedOrReplaced) {
    loadSingle(Wave(40));
    // A central period below 1 would give weights of 0/0.
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Label1"), "Central  &wavelength  (period): ");
        m.fields["Edit1"] = "0.5";
        m.fields["Edit2"] = "2";
    });
    desk.expect(" Central period must be at least 1 for this filter ", platform::Answer::OK);
    // A refused period opens no window, so Filtr returns nullptr.
    EXPECT_EQ(Filtr(FilterBandDirect), nullptr);
    // A negative number of values would average to zeros.
    desk.expectInput("-4");
    desk.expect(" Number of values must be at least 1 ", platform::Answer::OK);
    EXPECT_EQ(Filtr(FilterMovingAverage), nullptr);
    // 1e9 parses as a number but is above the Gaussian limit of 20000.
    desk.expectInput("1e9");
    desk.expect(" Period may not exceed  20000  for this filter ", platform::Answer::OK);
    EXPECT_EQ(Filtr(FilterLowPassGauss), nullptr);
    // None of the refused questions left a filter window behind.
    EXPECT_EQ(lastWindow(), nullptr);

    // The binomial filter takes 3 for a period above 32, after saying so.
    desk.expectInput("33");
    desk.expect(" Period may not exceed  32  for this filter ", platform::Answer::OK);
    TFilterForm1* w = Filtr(FilterBinomial);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label2->text().toStdString(), "3.0");
    // An even number of values becomes odd; a text that is no number is
    // refused and asked for again, never taken as some period.
    desk.expectInput("4");
    desk.expect(" The moving average takes an odd number of values: 5 values are used instead of 4 ",
                platform::Answer::OK);
    w = Filtr(FilterMovingAverage);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label2->text().toStdString(), "5.0");
    desk.expectInput("ten");
    desk.expect(" \"ten\" is not a valid number for Wavelength (Period) \r (use \".\" as the decimal point). ",
                platform::Answer::OK);
    // After "ten" is refused the same question comes again and takes "12".
    desk.expectInput("12");
    w = Filtr(FilterHighPassGauss);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label2->text().toStdString(), "12.0");
    // A multiplier of 1 or less leaves no band: refused, asked again.
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "5";
        m.fields["Edit2"] = "0.9";
    });
    desk.expect(" \"0.9\" is not a valid number for Multiply (>1) \r (a number above 1; use \".\" as the decimal point). ",
                platform::Answer::OK);
    // The repeated form still holds the refused "0.9", which is replaced by 2.
    desk.expectForm(QueryTwoValuesForm, [](platform::FormModel& m) {
        EXPECT_EQ(m.get("Edit2"), "0.9");
        m.fields["Edit2"] = "2";
    });
    w = Filtr(FilterBandDirect);
    ASSERT_NE(w, nullptr);
    // Central period 5 and multiplier 2 give the band 5/2 to 5*2, shown as "2.5--5.0--10.0".
    EXPECT_EQ(w->Label2->text().toStdString(), "2.5--5.0--10.0");
    EXPECT_EQ(w->LabelPeriod->text().toStdString(), "T:");
    // A cancelled question does nothing.
    desk.expectInput("10", false);
    EXPECT_EQ(Filtr(FilterLowPassGauss), nullptr);
}

TEST_F(FilterWindow, SaveWritesTheFilteredValuesUnderTheFileName) {
    // A 3-value moving average: 1962 is (10+12+11)/3 = 11.0 and 1963 is (12+11+13)/3 = 12.0, while
    // 1961 and 1967 lack a neighbour and stay -999.
    loadSingle({10, 12, 11, 13, 12, 14, 13});
    desk.expectInput("3");
    TFilterForm1* w = Filtr(FilterMovingAverage);
    ASSERT_NE(w, nullptr);
    // Filtered values alone: year and filtered value; the ends are missing.
    desk.expectSaveFile(path("f_station.txt"));
    w->BitBtn3->click();
    // The suggested name is "f_" before the bare file name, with no directory.
    EXPECT_EQ(desk.fileRequests().back().initialName, "f_station.txt");
    EXPECT_EQ(Lines(ReadFile(path("f_station.txt"))),
              (std::vector<std::string>{"1961  -999  ", "1962  11.0  ", "1963  12.0  ", "1964  12.0  ",
                                        "1965  13.0  ", "1966  13.0  ", "1967  -999  "}));
    // "Save together": the original value before the filtered one.
    w->CheckBox1->setChecked(true);
    desk.expectSaveFile(path("f_station.txt"));
    // Saving again to the same path raises an "already exists" question, answered OK so the file
    // is overwritten.
    desk.expect("already exists", platform::Answer::OK);
    w->BitBtn3->click();
    const auto together = Lines(ReadFile(path("f_station.txt")));
    ASSERT_EQ(together.size(), 7u);
    EXPECT_EQ(together[0], "1961  10.0  -999");
    EXPECT_EQ(together[1], "1962  12.0  11.0");
}

TEST_F(FilterWindow, SaveAllSeriesFiltersCopiesAndLeavesTheOpenDataAlone) {
    loadMany(3);
    Dec_Places = 1;
    ws.DataModified = true;
    // A snapshot of series 1 to 3 to compare after the save.
    const std::vector<Series> before(ws.SeriesList.begin() + 1, ws.SeriesList.begin() + 4);
    const auto firstValues = Xs(ws.SeriesList[1]);
    desk.expectInput("10");
    TFilterForm1* w = Filtr(FilterLowPassGauss);
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->TabSet1->isHidden());
    ASSERT_EQ(w->TabSet1->count(), 3);
    EXPECT_FALSE(w->Button3->isHidden());

    // Cancelled at the save dialog: nothing written, nothing changed.
    desk.expectSaveFile("");
    w->Button3->click();
    EXPECT_FALSE(std::filesystem::exists(path("f_station.txt")));

    desk.expectSaveFile(path("f_station.txt"));
    w->Button3->click();
    EXPECT_EQ(desk.fileRequests().back().initialName, "f_station.txt");
    const auto rows = Lines(ReadFile(path("f_station.txt")));
    // One row per year, since each of the three series has 20 values.
    ASSERT_EQ(rows.size(), 20u);
    std::vector<std::vector<double>> expected;
    for (int k = 1; k <= 3; ++k) {
        FilterComputation c;
        FilterOptions o;
        o.Period = 10;
        o.MissingValue = M;
        // Each expected column is computed from its own series with the window's options.
        ASSERT_TRUE(FilterCompute(Xs(ws.SeriesList[size_t(k)]), o, c));
        expected.push_back(c.Filtered);
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        std::istringstream in(rows[r]);
        int year = 0;
        in >> year;
        EXPECT_EQ(year, 1961 + int(r));
        for (int k = 0; k < 3; ++k) {
            double v = 0;
            in >> v;
            // Missing codes must match exactly; other values only to within 0.0005, since the file
            // holds three decimals.
            if (expected[size_t(k)][r] == M) EXPECT_EQ(v, M);
            else EXPECT_NEAR(v, expected[size_t(k)][r], 0.0005) << r << " " << k;
        }
    }
    // Three decimals in the file, and the open data as they were.
    EXPECT_NE(rows[10].find('.'), std::string::npos);
    // Three digits follow the point and then a space: Dec_Places + 2 decimals.
    EXPECT_EQ(rows[10].substr(rows[10].find('.') + 4, 1), " ");
    EXPECT_EQ(std::vector<Series>(ws.SeriesList.begin() + 1, ws.SeriesList.begin() + 4), before);
    EXPECT_EQ(Xs(ws.SeriesList[1]), firstValues);
    EXPECT_EQ(ws.SeriesCount, 3);
    EXPECT_EQ(ws.SeriesMode, 1);
    EXPECT_EQ(Dec_Places, 1);
    EXPECT_TRUE(ws.DataModified);  // the open data were not saved
}

// A filter whose weights reach past both ends of a series filters nothing
// while such values are missing: the window says so above the weights, and
// neither save writes a file of missing codes.
TEST_F(FilterWindow, FilterLongerThanTheSeriesSaysSoAndSavesNothing) {
    // Filter_missval is set for this test.
    Filter_missval = true;
    const std::string reason =
        " The filter is longer than the series: it needs 25 values, the series has 20 - no value could be filtered ";
    loadSingle(Wave(20));
    desk.expectInput("30");
    TFilterForm1* w = Filtr(FilterLowPassGauss);
    ASSERT_NE(w, nullptr);
    // Nothing could be filtered, so the window holds no result.
    EXPECT_EQ(w->FilterResult, nullptr);
    const auto memo = Lines(w->Memo1->toPlainText().toStdString());
    ASSERT_GE(memo.size(), 2u);
    EXPECT_EQ(memo[1], reason);
    // Saving then shows the reason as a message and asks for no file name.
    desk.expect(reason, platform::Answer::OK);
    w->BitBtn3->click();
    EXPECT_TRUE(desk.fileRequests().empty());
    // The single-series window and series are freed before several series are loaded.
    delete w;
    Settle();
    ZrusFrontu(ws.CurrentSeries);

    loadMany(3);
    desk.expectInput("30");
    w = Filtr(FilterLowPassGauss);
    ASSERT_NE(w, nullptr);
    // With several series the message names the first series that failed and says nothing was
    // saved.
    desk.expect(" Series 1:" + reason + "\r Nothing was saved. ", platform::Answer::OK);
    w->Button3->click();
    EXPECT_TRUE(desk.fileRequests().empty());
    EXPECT_FALSE(std::filesystem::exists(path("f_station.txt")));
}

// Filtered values are saved with the decimals of the filter's results (the
// data's decimal places + 2), not with the binary residue of their sums; the
// values read are saved as they are.
TEST_F(FilterWindow, SavedFilteredValuesCarryTheDecimalsOfTheResults) {
    // 24 values: 24 years in mode 1, or two years of months in mode 11.
    const std::vector<double> data = {8.1, 9.3, 7.7, 10.2, 8.8, 9.9, 7.4, 8.6, 9.5, 10.1, 8.2, 9.0,
                                      7.9, 8.4, 9.7, 10.3, 8.9, 9.1, 7.6, 8.0, 9.2, 10.0, 8.5, 9.4};
    for (uint8_t mode : {uint8_t(1), uint8_t(11)}) {
        SCOPED_TRACE(int(mode));
        // Frees the series left from the previous mode before loadSingle replaces it.
        ZrusFrontu(ws.CurrentSeries);
        loadSingle(data);
        // loadSingle sets mode 1, so the mode under test is set afterwards.
        ws.SeriesMode = ws.FileKind = mode;
        desk.expectInput("3");
        TFilterForm1* w = Filtr(FilterMovingAverage);
        ASSERT_NE(w, nullptr);
        w->CheckBox1->setChecked(true);
        const std::string file = path(mode == 1 ? "annual.txt" : "monthly.txt");
        desk.expectSaveFile(file);
        w->BitBtn3->click();
        const auto rows = Lines(ReadFile(file));
        ASSERT_EQ(rows.size(), data.size());
        // The first and last rows are skipped because their filtered values are missing.
        for (size_t r = 1; r + 1 < rows.size(); ++r) {
            std::istringstream in(rows[r]);
            std::string label, value, filtered;
            in >> label >> value >> filtered;
            // Read values come back exactly as given, e.g. row 1 holds 9.3.
            EXPECT_EQ(ParseReal(value).value_or(NAN), data[r]) << rows[r];
            // At most three decimals, and the mean of three values to them.
            const size_t point = filtered.find('.');
            EXPECT_TRUE(point == std::string::npos || filtered.size() - point - 1 <= 3) << rows[r];
            const double mean = (data[r - 1] + data[r] + data[r + 1]) / 3;
            // For row 1 the mean is (8.1+9.3+7.7)/3 = 8.3667, saved as 8.367.
            EXPECT_NEAR(ParseReal(filtered).value_or(NAN), mean, 0.0005) << rows[r];
        }
        delete w;
        Settle();
    }
}

TEST_F(FilterWindow, SaveAllSeriesOfAMonthlyFileKeepsTwelveRowsAYear) {
    loadMany(2, 11);
    desk.expectInput("3");
    TFilterForm1* w = Filtr(FilterMovingAverage);
    ASSERT_NE(w, nullptr);
    w->CheckBox1->setChecked(true);
    desk.expectSaveFile(path("f_station.txt"));
    w->Button3->click();
    const auto rows = Lines(ReadFile(path("f_station.txt")));
    // Each series has 36 values in kind 11, so 36 rows at twelve a year.
    ASSERT_EQ(rows.size(), 36u);
    // Original and filtered value of each series, side by side.
    std::istringstream in(rows[1]);
    std::string label;
    double x1, y1, x2, y2;
    in >> label >> x1 >> y1 >> x2 >> y2;
    EXPECT_EQ(x1, Xs(ws.SeriesList[1])[1]);
    EXPECT_EQ(x2, Xs(ws.SeriesList[2])[1]);
    // The filtered value of row 1 is the mean of values 0, 1 and 2 of series 1.
    EXPECT_NEAR(y1, (Xs(ws.SeriesList[1])[0] + Xs(ws.SeriesList[1])[1] + Xs(ws.SeriesList[1])[2]) / 3, 0.0005);
    EXPECT_EQ(ws.SeriesMode, 11);
}

TEST_F(FilterWindow, TabsFilterTheirSeriesAndStaleDataCloseTheWindow) {
    loadMany(3);
    desk.expectInput("5");
    QPointer<TFilterForm1> w = Filtr(FilterLowPassGauss);
    ASSERT_NE(w, nullptr);
    // The first tab is series 1.
    EXPECT_EQ(Xs(w->FilterResult), Xs(ws.SeriesList[1]));
    // Tab index 2 is the third series, which the title shows as "(3)".
    w->TabSet1->setCurrentIndex(2);
    EXPECT_EQ(Xs(w->FilterResult), Xs(ws.SeriesList[3]));
    EXPECT_EQ(w->windowTitle().toStdString(), " Low-pass Filter:  station.txt (3)");

    // The graph: original blue, filtered red.
    w->BitBtn2->click();
    TGrafForm1* g = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* gf = qobject_cast<TGrafForm1*>(t)) g = gf;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle().toStdString(), "Plots of Filtered  station.txt  ( 3)");
    ASSERT_EQ(g->CurveCount(), 2);
    EXPECT_EQ(g->Curve(1).Colour, 1);
    EXPECT_EQ(g->Curve(1).Style, 0);
    EXPECT_EQ(g->Curve(2).Colour, 5);
    EXPECT_EQ(g->Curve(2).Style, 10);

    // Changing the current file makes the window's data stale; the next tab switch shows the
    // message and closes the window, and after Settle the QPointer is null.
    ws.CurrentFileName = path("other.txt");
    desk.expect(" Source file of the data is not actual! ", platform::Answer::OK);
    w->TabSet1->setCurrentIndex(0);
    Settle();
    EXPECT_TRUE(w.isNull());
}

} // namespace
