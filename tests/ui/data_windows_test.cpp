// The data table (edit cells, write them back or into a file) and the list
// windows of the open data, driven through the frame with a scripted desktop.
#include "core/copies.h"
#include "core/numtext.h"
#include "core/seasons.h"
#include "core/settings.h"
#include "ui/app_link.h"
#include "ui/data_table.h"
#include "ui/series_list.h"
#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTableWidget>

#include <cmath>
#include <filesystem>

using platform::Answer;
using testing_support::ReadFile;

namespace {

// The values of a series' data nodes, read with a cursor.
std::vector<ValuePair> Values(Series s) {
    std::vector<ValuePair> out;
    SeriesCursor c = CursorAt(s);
    int32_t index = 0;
    ValuePair p;
    Precti(index, p, c);
    while (!SeriesAtEnd(c)) {
        Precti(index, p, c);
        out.push_back(p);
    }
    return out;
}

void Edit(TGridForm1* t, int row, int column, const std::string& text) {
    QTableWidgetItem* it = t->Grid()->item(row - 1, column);
    ASSERT_NE(it, nullptr);
    it->setText(QString::fromStdString(text));
}

void Press(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

void FlushDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

class DataWindowsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Dec_Places = 1;
    }
    void load(const std::string& file, uint8_t mode, Series series, std::vector<Series> list = {}) {
        Workspace& ws = ProgramWorkspace();
        loadState(file, mode, series, static_cast<int>(list.size()), list);
        ws.SeriesMode = mode;
        ws.DataModified = false;
    }
    TGridForm1* openTable() {
        EXPECT_TRUE(enabled("Grid1"));
        EXPECT_TRUE(RunFrameCommand("Grid1"));
        auto grids = frame->findChildren<TGridForm1*>();
        return grids.isEmpty() ? nullptr : grids.last();
    }
};

TEST_F(DataWindowsTest, AnnualFileOfSeveralSeriesFillsLabelsHeadersAndCells) {
    Workspace& ws = ProgramWorkspace();
    const double miss = Missing_Values;
    load("two.txt", 1, nullptr, {makeSeries(1961, {1.25, miss, 3}), makeSeries(1961, {10, 20, 30.04})});
    TGridForm1* t = openTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->windowTitle().toStdString(), "Data of two.txt");
    EXPECT_EQ(t->RowCount(), 4);
    EXPECT_EQ(t->ColumnOffset, 0);
    const char* expected[4][3] = {{"Year", "N 1", "N 2"},
                                  {"1961", "1.2", "10.0"},   // 1.25 to even
                                  {"1962", "missing", "20.0"},
                                  {"1963", "3.0", "30.0"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(t->CellText(r, c), expected[r][c]) << r << "," << c;
    // Every column is as wide as its widest text is drawn.
    const QFontMetrics metrics(t->Grid()->font());
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_GT(t->Grid()->columnWidth(c), metrics.horizontalAdvance(QString::fromStdString(t->CellText(r, c))))
                << r << "," << c;
    // The controller's "Table" button opens another table of the same data.
    controller->SpeedButton2->click();
    EXPECT_EQ(frame->findChildren<TGridForm1*>().size(), 2);
    // Closing an untouched table changes nothing.
    t->close();
    FlushDeletes();
    EXPECT_FALSE(ws.DataModified);
    EXPECT_DOUBLE_EQ(Values(ws.SeriesList[2])[2].X, 30.04);
}

// Large values with decimals are shown whole: "1123.456", not "112...".
TEST_F(DataWindowsTest, ColumnsAreSizedToTheirValues) {
    Dec_Places = 3;
    load("big.txt", 1, nullptr, {makeSeries(1961, {1123.456, -19678.25}), makeSeries(1961, {1, 2})});
    TGridForm1* t = openTable();
    ASSERT_NE(t, nullptr);
    const QFontMetrics metrics(t->Grid()->font());
    EXPECT_GT(t->Grid()->columnWidth(1), metrics.horizontalAdvance("-19678.250") + 4);
    EXPECT_GT(t->Grid()->columnWidth(2), metrics.horizontalAdvance("-19678.250") + 4);
}

TEST_F(DataWindowsTest, MonthlySeriesShowsYearMonthAndValueColumns) {
    std::vector<double> xs(14, 5.0);
    load("mon.txt", 11, makeSeries(1961, xs));
    TGridForm1* t = openTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ColumnOffset, 1);
    EXPECT_EQ(t->CellText(0, 0), "Year");
    EXPECT_EQ(t->CellText(0, 1), "Month");
    EXPECT_EQ(t->CellText(0, 2), "Value");
    EXPECT_EQ(t->CellText(1, 0), "1961");
    auto second = ParseReal(t->CellText(2, 0));
    ASSERT_TRUE(second);
    EXPECT_NEAR(*second, 1961 + 1.0 / 12, 0.005); // automatic decimals
    EXPECT_EQ(t->CellText(13, 0), "1962");
    for (int r = 1; r <= 14; ++r) EXPECT_EQ(t->CellText(r, 1), std::to_string((r - 1) % 12 + 1));
    EXPECT_EQ(t->RowCount(), 15);
}

TEST_F(DataWindowsTest, ClosingAnEditedTableWritesCellsBackAndCountsBadNumbers) {
    Workspace& ws = ProgramWorkspace();
    const double miss = Missing_Values;
    load("one.txt", 1, makeSeries(1961, {1.23456, 2, miss, 4, 5}));
    TGridForm1* t = openTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->CellText(0, 1), "Value");
    Edit(t, 2, 1, "abc");      // no number: missing, counted
    Edit(t, 4, 1, " 7.125 ");  // a typed value keeps its decimals
    Edit(t, 5, 1, "MISSING");  // reads missing: not counted
    EXPECT_TRUE(t->Modified);
    desk.expect(" Number of errors (replaced with missing values): 1", Answer::OK);
    desk.expect("The series has/have been changed", Answer::OK);
    QPointer<TGridForm1> guard(t);
    t->close();
    FlushDeletes();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(ws.DataModified);
    ASSERT_NE(ws.CurrentSeries, nullptr);
    EXPECT_DOUBLE_EQ(ws.CurrentSeries->X, 1961);
    EXPECT_EQ(ws.CurrentSeries->Index, 5);
    const auto v = Values(ws.CurrentSeries);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_DOUBLE_EQ(v[0].X, 1.23456); // untouched cell: not cut to the shown decimals
    EXPECT_DOUBLE_EQ(v[1].X, miss);
    EXPECT_DOUBLE_EQ(v[2].X, miss);
    EXPECT_DOUBLE_EQ(v[3].X, 7.125);
    EXPECT_DOUBLE_EQ(v[4].X, miss);
}

TEST_F(DataWindowsTest, PairCellsShowAndWriteBackBothValues) {
    Workspace& ws = ProgramWorkspace();
    const double miss = Missing_Values;
    load("pair.txt", 2, makeSeries(1961, {1, 2, 3, 4, miss}, {10, 20, 30, 40, 50}));
    TGridForm1* t = openTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->CellText(1, 1), "1.0\\10.0");
    EXPECT_EQ(t->CellText(5, 1), "missing\\50.0");
    Edit(t, 1, 1, "3.5\\4.5");
    Edit(t, 2, 1, "6\\");       // empty second part: counted
    Edit(t, 3, 1, "8");         // no separator: both missing, counted
    Edit(t, 4, 1, "missing\\missing");
    desk.expect(" Number of errors (replaced with missing values): 2", Answer::OK);
    desk.expect("The series has/have been changed", Answer::OK);
    t->close();
    FlushDeletes();
    ASSERT_NE(ws.CurrentSeries, nullptr);
    EXPECT_DOUBLE_EQ(ws.CurrentSeries->Y, 1961); // still a pair series
    const auto v = Values(ws.CurrentSeries);
    ASSERT_EQ(v.size(), 5u);
    const double want[5][2] = {{3.5, 4.5}, {6, miss}, {miss, miss}, {miss, miss}, {miss, 50}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(v[i].X, want[i][0]) << i;
        EXPECT_DOUBLE_EQ(v[i].Y, want[i][1]) << i;
    }
}

TEST_F(DataWindowsTest, SaveGridWritesTheEditedFileAndReadsItAgain) {
    Workspace& ws = ProgramWorkspace();
    load("in.txt", 1, makeSeries(1961, {1, 2, 3}));
    TGridForm1* t = openTable();
    ASSERT_NE(t, nullptr);
    Edit(t, 2, 1, "9.5");
    desk.expectSaveFile(path("out.txt"));
    t->SaveEdit1Click();
    FlushDeletes();
    ASSERT_TRUE(std::filesystem::exists(path("out.txt")));
    const std::string text = ReadFile(path("out.txt"));
    EXPECT_NE(text.find("9.5"), std::string::npos) << text;
    EXPECT_EQ(ws.CurrentFileName, path("out.txt"));
    EXPECT_FALSE(ws.DataModified);
    ASSERT_NE(ws.CurrentSeries, nullptr);
    EXPECT_DOUBLE_EQ(Values(ws.CurrentSeries)[1].X, 9.5);
}

// A date series saved from the table has lost its dates: under a new name
// it is written (rows counted) and the data file stays open with the edits;
// over the data file nothing is written.
TEST_F(DataWindowsTest, SaveGridOfADateSeriesNeverReplacesTheDataFile) {
    Workspace& ws = ProgramWorkspace();
    load("dated.txt", 1, makeSeries(60, {1, 2, 3}));
    ws.DateSeries = true;
    const std::string data = path("dated.txt"), before = ReadFile(data);
    TGridForm1* t = openTable();
    ASSERT_NE(t, nullptr);
    Edit(t, 2, 1 + t->ColumnOffset, "9.5");
    desk.expectSaveFile(data);
    desk.expect(" Nothing was written: \"" + data + "\" is the open data file", Answer::OK);
    t->SaveEdit1Click();
    FlushDeletes();
    EXPECT_EQ(ReadFile(data), before);
    EXPECT_TRUE(ws.DataModified);

    desk.expectSaveFile(path("copy.txt"));
    desk.expect("time (date) information was lost", Answer::OK);
    t->SaveEdit1Click();
    FlushDeletes();
    EXPECT_EQ(ReadFile(path("copy.txt")), "60    1.0 \n61    9.5 \n62    3.0 \n");
    EXPECT_EQ(ws.CurrentFileName, data);
    EXPECT_TRUE(ws.DateSeries);
    EXPECT_FALSE(ws.DataModified);
    ASSERT_NE(ws.CurrentSeries, nullptr);
    EXPECT_DOUBLE_EQ(Values(ws.CurrentSeries)[1].X, 9.5);
    ws.DateSeries = false;
}

TEST_F(DataWindowsTest, UnwrittenSaveKeepsTheEditsInTheWorkspace) {
    Workspace& ws = ProgramWorkspace();
    struct Case {
        uint8_t mode;
        const char* expectText; // the message instead of the save dialog
    };
    for (const Case c : {Case{1, ""}, Case{31, "Not yet available ..."}}) {
        SCOPED_TRACE(int(c.mode));
        load("d.txt", c.mode, makeSeries(1961, {1, 2, 3}));
        const std::string before = ReadFile(path("d.txt"));
        TGridForm1* t = openTable();
        ASSERT_NE(t, nullptr);
        Edit(t, 1, 1 + t->ColumnOffset, "4");
        if (*c.expectText) desk.expect(c.expectText, Answer::OK);
        else desk.expectSaveFile(""); // the user cancels the save dialog
        t->SaveEdit1Click();
        FlushDeletes();
        EXPECT_EQ(ReadFile(path("d.txt")), before);
        EXPECT_TRUE(ws.DataModified);
        ASSERT_NE(ws.CurrentSeries, nullptr);
        EXPECT_DOUBLE_EQ(Values(ws.CurrentSeries)[0].X, 4);
        // Values are in the workspace already; closing the table says so.
        EXPECT_TRUE(t->Modified);
        desk.expect("The series has/have been changed", Answer::OK);
        t->close();
        FlushDeletes();
    }
}

TEST_F(DataWindowsTest, TableOfAnotherFileNeverOverwritesTheCurrentData) {
    Workspace& ws = ProgramWorkspace();
    load("a.txt", 1, makeSeries(1961, {1, 2}));
    TGridForm1* t = openTable();
    ASSERT_NE(t, nullptr);
    Edit(t, 1, 1, "5");
    ws.CurrentFileName = path("b.txt");
    desk.expect("Source file of the Data is not actual!", Answer::OK);
    t->close();
    FlushDeletes();
    EXPECT_DOUBLE_EQ(Values(ws.CurrentSeries)[0].X, 1);
    EXPECT_FALSE(ws.DataModified);
}

TEST_F(DataWindowsTest, EscOrSpaceClosesTheTable) {
    load("a.txt", 1, makeSeries(1961, {1, 2}));
    for (int key : {Qt::Key_Escape, Qt::Key_Space}) {
        QPointer<TGridForm1> t = openTable();
        ASSERT_FALSE(t.isNull());
        Press(t->Grid(), key);
        FlushDeletes();
        EXPECT_TRUE(t.isNull()) << key;
    }
}

TEST_F(DataWindowsTest, ListOfOneSeriesShowsLabelsValuesAndPairs) {
    Workspace& ws = ProgramWorkspace();
    const double miss = Missing_Values;
    load("a.txt", 1, makeSeries(1961, {12.34, miss}));
    TListForm1* l = FrontaNaList(ws.CurrentSeries, 3);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->windowTitle().toStdString(), "(3) List  a.txt");
    EXPECT_EQ(l->width(), 150);
    EXPECT_EQ(l->Lines(), (std::vector<std::string>{"1961        12.3", "1962     missing "}));
    l->close();

    // A pair series in a differences mode: two values a row.
    load("p.txt", 2, makeSeries(1961, {1, 2}, {3, miss}));
    ASSERT_TRUE(RunFrameCommand("List1"));
    auto lists = frame->findChildren<TListForm1*>();
    ASSERT_FALSE(lists.isEmpty());
    TListForm1* p = lists.last();
    EXPECT_EQ(p->windowTitle().toStdString(), "List  p.txt");
    EXPECT_EQ(p->width(), 180);
    EXPECT_EQ(p->Lines(), (std::vector<std::string>{"1961         1.0         3.0", "1962         2.0     missing "}));

    // Monthly labels: the year of each row.
    std::vector<double> xs(13, 1.0);
    load("m.txt", 11, makeSeries(1961, xs));
    TListForm1* m = FrontaNaList(ws.CurrentSeries, 0);
    ASSERT_NE(m, nullptr);
    const auto lines = m->Lines();
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[11].substr(0, 4), "1961");
    EXPECT_EQ(lines[12].substr(0, 4), "1962");
    EXPECT_EQ(FrontaNaList(nullptr, 0), nullptr);
}

TEST_F(DataWindowsTest, TabsOfManySeriesSelectWrapAndShowEachSeries) {
    Workspace& ws = ProgramWorkspace();
    std::vector<Series> list;
    for (int k = 1; k <= 300; ++k) list.push_back(makeSeries(1961, {double(k)}));
    load("many.txt", 1, nullptr, list);
    ws.SelectedSeriesNo = 2;
    TListForm1* l = FrontaNaListTabs();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->windowTitle().toStdString(), "List  many.txt");
    EXPECT_EQ(l->width(), 282);
    ASSERT_EQ(l->Tabs()->count(), 300);
    EXPECT_EQ(l->Tabs()->tabText(0).toStdString(), " 1");
    EXPECT_EQ(l->Tabs()->tabText(299).toStdString(), "300");
    EXPECT_EQ(l->Tabs()->currentIndex(), 1);
    EXPECT_EQ(l->Lines(), std::vector<std::string>{"1961         2.0"});
    Press(l->TabList(), Qt::Key_Left);
    Press(l->TabList(), Qt::Key_Left); // wraps to the last tab
    EXPECT_EQ(l->Tabs()->currentIndex(), 299);
    EXPECT_EQ(l->Lines(), std::vector<std::string>{"1961       300.0"});
    EXPECT_EQ(ws.SelectedSeriesNo, 0); // beyond what the selection can hold
    Press(l->TabList(), Qt::Key_Right);
    EXPECT_EQ(l->Tabs()->currentIndex(), 0);
    EXPECT_EQ(ws.SelectedSeriesNo, 1);
}

TEST_F(DataWindowsTest, SeasonalTabsStartOnTheYearAndNameTheSeason) {
    Workspace& ws = ProgramWorkspace();
    std::vector<Series> list;
    for (int k = 1; k <= 5; ++k) list.push_back(makeSeries(1961, {double(k), double(k)}));
    load("sea.txt", 1, nullptr, list);
    ws.UseSeasonalAggregates = true;
    ws.SelectedSeriesNo = 0;
    TListForm1* l = FrontaNaListTabs();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Tabs()->tabText(4).toStdString(), SeasonName(5));
    EXPECT_EQ(l->Tabs()->currentIndex(), 4);
    EXPECT_EQ(l->Lines(), (std::vector<std::string>{"1961         5.0         YEAR", "1962         5.0"}));
    l->Tabs()->setCurrentIndex(0);
    EXPECT_EQ(l->Lines().front(), "1961         1.0         Winter");
}

TEST_F(DataWindowsTest, SwitchingTabsAfterAnotherFileBecameCurrentClosesTheList) {
    Workspace& ws = ProgramWorkspace();
    load("a.txt", 1, nullptr, {makeSeries(1961, {1}), makeSeries(1961, {2})});
    QPointer<TListForm1> l = FrontaNaListTabs();
    ASSERT_FALSE(l.isNull());
    ws.CurrentFileName = path("other.txt");
    desk.expect("Source file of the Data is not actual!", Answer::OK);
    l->Tabs()->setCurrentIndex(1);
    FlushDeletes();
    EXPECT_TRUE(l.isNull());
}

TEST_F(DataWindowsTest, ListPrintsItsLinesAndEscCloses) {
    Workspace& ws = ProgramWorkspace();
    load("a.txt", 1, makeSeries(1961, {1, 2, 3}));
    QPointer<TListForm1> l = FrontaNaList(ws.CurrentSeries, 0);
    ASSERT_FALSE(l.isNull());
    desk.expectPrint("", path("list.pdf"));
    l->Print1Click();
    ASSERT_TRUE(std::filesystem::exists(path("list.pdf")));
    EXPECT_GT(std::filesystem::file_size(path("list.pdf")), 0u);
    Press(l->List(), Qt::Key_Escape);
    FlushDeletes();
    EXPECT_TRUE(l.isNull());
}

TEST_F(DataWindowsTest, SeriesOfDifferentLengthsKeepTheirLengthsAndValues) {
    Workspace& ws = ProgramWorkspace();
    load("len.txt", 1, nullptr, {makeSeries(1961, {1, 2}), makeSeries(1961, {5, 6, 7, 8})});
    TGridForm1* t = openTable();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->RowCount(), 5);
    EXPECT_EQ(t->CellText(4, 0), "1964");
    EXPECT_EQ(t->CellText(4, 2), "8.0");
    EXPECT_EQ(t->CellText(4, 1), "");
    Edit(t, 1, 1, "3");
    desk.expect("The series has/have been changed", Answer::OK);
    t->close();
    FlushDeletes();
    ASSERT_EQ(Velikost(ws.SeriesList[1]), 2);
    ASSERT_EQ(Velikost(ws.SeriesList[2]), 4);
    EXPECT_DOUBLE_EQ(Values(ws.SeriesList[1])[0].X, 3);
    EXPECT_DOUBLE_EQ(Values(ws.SeriesList[2])[3].X, 8);
}

TEST_F(DataWindowsTest, DailyAndDateSeriesGetTheirSecondLabelColumn) {
    Workspace& ws = ProgramWorkspace();
    std::vector<double> xs(33, 1.0);
    load("day.txt", 31, makeSeries(1961, xs));
    TGridForm1* d = openTable();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->CellText(0, 1), "Day");
    EXPECT_EQ(d->CellText(31, 1), "31");
    EXPECT_EQ(d->CellText(32, 1), "1");
    EXPECT_EQ(d->CellText(32, 0).substr(0, 4), "1962");
    d->close();

    load("date.txt", 1, makeSeries(1, {1.5, 2.5}));
    ws.DateSeries = true;
    ws.FirstDateValue = 36526; // 2000-01-01 as a day number from 1899-12-30
    TGridForm1* t = openTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->CellText(0, 0), "No");
    EXPECT_EQ(t->CellText(0, 1), "Date");
    EXPECT_EQ(t->CellText(0, 2), "Value");
    EXPECT_EQ(t->CellText(2, 0), "2");
    EXPECT_EQ(t->CellText(1, 1), DateValueText(36526));
    EXPECT_EQ(t->CellText(2, 1), DateValueText(36527));
    EXPECT_EQ(t->CellText(2, 2), "2.5");
    EXPECT_GT(t->Grid()->columnWidth(1), QFontMetrics(t->Grid()->font()).horizontalAdvance(
                                              QString::fromStdString(DateValueText(36527))));
    // The edit goes to the value column; the series keeps its first label.
    Edit(t, 2, 2, "4");
    desk.expect("The series has/have been changed", Answer::OK);
    t->close();
    FlushDeletes();
    EXPECT_DOUBLE_EQ(ws.CurrentSeries->X, 1);
    EXPECT_DOUBLE_EQ(Values(ws.CurrentSeries)[1].X, 4);
}

TEST_F(DataWindowsTest, TableMenuStandsInTheFrameAndFrameSaveWritesTheEdits) {
    load("in.txt", 1, makeSeries(1961, {1, 2, 3}));
    TGridForm1* t = openTable();
    ASSERT_NE(t, nullptr);
    frame->mdiArea()->setActiveSubWindow(t);
    QStringList visible;
    for (QAction* a : frame->menuBar()->actions())
        if (a->isVisible()) visible << a->text();
    EXPECT_TRUE(visible.contains("&Grid")) << visible.join(",").toStdString();
    Edit(t, 3, 1, "6.5");
    desk.expectSaveFile(path("saved.txt"));
    act("Save1")->trigger();
    FlushDeletes();
    ASSERT_TRUE(std::filesystem::exists(path("saved.txt")));
    EXPECT_NE(ReadFile(path("saved.txt")).find("6.5"), std::string::npos);
}

namespace {

// Types text into a cell as a user does: the cell's editor opens, takes the
// text and Return commits it. False when the cell cannot be edited.
bool TypeIntoCell(TGridForm1* t, int row, int column, const QString& text) {
    QTableWidget* grid = t->Grid();
    QTableWidgetItem* it = grid->item(row - 1, column);
    if (!it) return false;
    grid->setCurrentItem(it);
    grid->editItem(it);
    auto* editor = grid->findChild<QLineEdit*>();
    if (!editor || !editor->isVisibleTo(grid)) return false;
    editor->setText(text);
    Press(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor commits after the key
    return true;
}

} // namespace

// The first year of the data is changed in row 1 of the label column: the
// series move to it (whole years for the columns of a file), a pair keeps
// its second component with it, and the values stay.
TEST_F(DataWindowsTest, FirstYearIsChangedInRowOneOfTheLabelColumn) {
    Workspace& ws = ProgramWorkspace();
    struct Case {
        const char* name;
        uint8_t mode;
        bool list, pair;
        const char* typed;
        double year;
    };
    const Case cases[] = {
        {"one series", 1, false, false, "1971", 1971},
        {"three series", 1, true, false, "1971.6", 1971},
        {"pair", 2, false, true, "1950", 1950},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> xs = {1, 2, 3, 4};
        if (c.list)
            load("three.txt", c.mode, nullptr,
                 {makeSeries(1961, xs), makeSeries(1961, xs), makeSeries(1961, xs)});
        else
            load("one.txt", c.mode, c.pair ? makeSeries(1961, xs, {5, 6, 7, 8}) : makeSeries(1961, xs));
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&View", "&Show Data in Table"}));
        auto grids = frame->findChildren<TGridForm1*>();
        ASSERT_FALSE(grids.isEmpty());
        QPointer<TGridForm1> t = grids.last();
        // The later labels are not the place to change the period.
        EXPECT_FALSE(TypeIntoCell(t, 2, 0, "1999"));
        ASSERT_TRUE(TypeIntoCell(t, 1, 0, c.typed));
        EXPECT_TRUE(t->Modified);
        desk.expect("The series has/have been changed", Answer::OK);
        Press(t->Grid(), Qt::Key_Escape);
        FlushDeletes();
        EXPECT_TRUE(t.isNull());
        std::vector<Series> result;
        if (c.list)
            for (int k = 1; k <= 3; ++k) result.push_back(ws.SeriesList[size_t(k)]);
        else
            result.push_back(ws.CurrentSeries);
        for (Series s : result) {
            ASSERT_NE(s, nullptr);
            EXPECT_DOUBLE_EQ(s->X, c.year);
            EXPECT_DOUBLE_EQ(s->Y, c.pair ? c.year : 0.1);
            const auto v = Values(s);
            ASSERT_EQ(v.size(), 4u);
            EXPECT_DOUBLE_EQ(v[3].X, 4);
            if (c.pair) {
                EXPECT_DOUBLE_EQ(v[3].Y, 8);
            }
        }
    }
    EXPECT_TRUE(desk.queueEmpty());
}

// A first year that is no number changes nothing and says so.
TEST_F(DataWindowsTest, FirstYearThatIsNoNumberKeepsTheYears) {
    Workspace& ws = ProgramWorkspace();
    load("one.txt", 1, makeSeries(1961, {1, 2, 3}));
    ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&View", "&Show Data in Table"}));
    TGridForm1* t = frame->findChildren<TGridForm1*>().last();
    ASSERT_TRUE(TypeIntoCell(t, 1, 0, "spring"));
    desk.expect("is no year", Answer::OK);
    desk.expect("The series has/have been changed", Answer::OK);
    Press(t->Grid(), Qt::Key_Escape);
    FlushDeletes();
    EXPECT_DOUBLE_EQ(ws.CurrentSeries->X, 1961);
    EXPECT_EQ(Values(ws.CurrentSeries).size(), 3u);
    EXPECT_TRUE(desk.queueEmpty());
}

// The open data change in place under a table with an edit (a tool calls
// the one refresh after a change): the edit lands on the new values when
// the series still have the rows the cells stand for; otherwise it is
// refused with the reason and nothing is written. Either way the table then
// shows what memory holds.
TEST_F(DataWindowsTest, PendingEditMeetsDataChangedInPlace) {
    Workspace& ws = ProgramWorkspace();
    struct Case {
        const char* name;
        double firstYear;
        std::vector<double> changed;  // the values a tool leaves
        bool fits;
        std::vector<double> want;     // memory afterwards
    };
    const Case cases[] = {
        {"values changed", 1961, {11, 12, 13}, true, {11, 9, 13}},
        {"first value dropped", 1962, {12, 13}, false, {12, 13}},
        {"first year moved", 1971, {11, 12, 13}, false, {11, 12, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load("a.txt", 1, makeSeries(1961, {1, 2, 3}));
        TGridForm1* t = openTable();
        ASSERT_NE(t, nullptr);
        Edit(t, 2, 1, "9");
        ZrusFrontu(ws.CurrentSeries);
        ws.CurrentSeries = makeSeries(c.firstYear, c.changed);
        ws.LastErrorKey.clear();  // the same refusal again within seconds is shown too
        desk.expect(c.fits ? "The series has/have been changed" : "Source file of the Data is not actual!", Answer::OK);
        OpenDataChanged();
        EXPECT_TRUE(desk.failures().empty()) << ::testing::PrintToString(desk.failures());
        EXPECT_TRUE(desk.queueEmpty());
        std::vector<double> xs;
        for (const ValuePair& p : Values(ws.CurrentSeries)) xs.push_back(p.X);
        EXPECT_EQ(xs, c.want);
        EXPECT_EQ(ws.DataModified, c.fits);
        EXPECT_FALSE(t->Modified);
        ASSERT_EQ(t->RowCount(), int(c.want.size()) + 1);
        for (size_t r = 0; r < c.want.size(); ++r)
            EXPECT_EQ(t->CellText(int(r) + 1, 1), GridCellText(c.want[r], 0, false));
        EXPECT_EQ(t->CellText(1, 0), FormatNumber(0, 0, c.firstYear));
        delete t;
        ws.DataModified = false;
    }
}
