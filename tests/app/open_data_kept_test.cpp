// The open data as a user changes what is open: the controller's check
// boxes and mode buttons, its file list, File > Open of a file the reader
// refuses, the data table and a test window left open after a switch. With
// modified data the user answers first; a cancelled save keeps the data, the
// mark, the controller's choices and its list as they were, and No goes on.

#include "app/frame_fixture.h"
#include "app/menu_bar_path.h"
#include "app/two_files_dialog.h"

#include "analysis/windows/automation_window.h"
#include "analysis/windows/period_adjustment_window.h"

#include "core/settings.h"
#include "homogeneity/windows/adjust_dialog.h"
#include "homogeneity/windows/snht_window.h"
#include "homogeneity/windows/window_test_support.h"
#include "ui/data_table.h"
#include "ui/edit_form.h"
#include "ui/series_list.h"

#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using menu_bar_path::Choose;
using platform::Answer;
using series_builders::Values;
using testing_support::WriteFile;

const char* const Stale = " Source file of the data is not actual! \n The form  will by closed ";

enum class Reply { YesThenCancel, No, YesAndSave };
const char* ReplyName(Reply r) {
    return r == Reply::No ? "No" : r == Reply::YesAndSave ? "Yes, saved" : "Yes, save cancelled";
}

// Twenty years from 1961: base, base + 1, base + 2, base, ... (a step of
// `step` from 1971); whole numbers, written alike in every locale.
std::string Annual(int base, int step = 0) {
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += std::to_string(1961 + i) + " " + std::to_string(base + (i % 3) + (i >= 10 ? step : 0)) + "\n";
    return text;
}

class OpenDataKeptTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->show();
        WriteFile(path("A.txt"), Annual(10));
        WriteFile(path("B.txt"), Annual(100, 8));
        keepForms_ = CloseFormsOnFileOpen;
    }
    void TearDown() override {
        CloseFormsOnFileOpen = keepForms_;
        window_test::DeleteTopLevel<TGridForm1, TTestFormAB>();
        ws.DataModified = false;
        FrameTest::TearDown();
    }

    // File > Open of a file of the temporary home.
    void open(const std::string& file) {
        desk.expectOpenFiles({path(file)});
        ASSERT_TRUE(Choose(*frame, {"&File", "&Open ..."}));
    }
    // File > Merge Two Files: A the reference, B the candidate.
    void mergeAB() {
        open("A.txt");
        open("B.txt");
        desk.expectForm(TwoFilesForm, [](platform::FormModel& m) {
            m.fields["ComboBox1"] = "0";
            m.fields["ComboBox2"] = "1";
            m.fields["lab_usemask"] = "0";
        });
        ASSERT_TRUE(RunCommand("Merge2Files1"));
        ASSERT_EQ(ws.FileKind, 3);
    }
    // Every value in memory one more, as an adjustment leaves them.
    void modify() {
        auto add = [](Series s) {
            for (SeriesNode* n = s ? s->Next : nullptr; n; n = n->Next) {
                n->X += 1;
                if (IsTwoSeriesMode(ProgramWorkspace().SeriesMode)) n->Y += 1;
            }
        };
        add(ws.CurrentSeries);
        for (int k = 1; k <= ws.SeriesCount; ++k) add(ws.SeriesList[size_t(k)]);
        ws.DataModified = true;
    }
    // The answer to " Save changes ?" about the data named `file`; a save
    // goes over that file in the temporary home.
    void answer(Reply reply, const std::string& file) {
        if (reply == Reply::No) {
            desk.expect("has been modified", Answer::No);
            return;
        }
        if (reply == Reply::YesAndSave) {
            desk.expect("\"" + file + "\" has been modified", Answer::Yes);
            desk.expectSaveFile(path(file));
            desk.expect(" already exists", Answer::OK);
            return;
        }
        desk.expect("\"" + file + "\" has been modified", Answer::Yes);
        desk.expectSaveFile("");
        desk.expect(" Nothing was saved: \"" + file, Answer::OK);
    }
    // The first value (and second component) of the data in memory.
    double firstX() const {
        Series s = ws.SeriesCount > 0 ? ws.SeriesList[1] : ws.CurrentSeries;
        return s && s->Next ? s->Next->X : NAN;
    }
    double firstY() const {
        Series s = ws.SeriesCount > 0 ? ws.SeriesList[1] : ws.CurrentSeries;
        return s && s->Next ? s->Next->Y : NAN;
    }
    // What the controller's list shows as the active entry.
    std::string listed() const { return controller->ComboBoxFCukaz->currentText().toStdString(); }
    void expectScriptDone() {
        EXPECT_TRUE(desk.failures().empty()) << ::testing::PrintToString(desk.failures());
        EXPECT_TRUE(desk.queueEmpty());
    }

    Workspace& ws = ProgramWorkspace();

private:
    bool keepForms_ = true;
};

}  // namespace

// "Open All Series of the File" unticked on a file of three series (the
// reader opens such a file with all its series again), unticked on a file
// of two series (its pair comes back), and ticked by "Simple series" on
// that pair: a cancelled save leaves the values, the mark, the box, the
// series and the list as they were; No reads the file again as chosen.
TEST_F(OpenDataKeptTest, OpenAllSeriesAsksBeforeTheDataGo) {
    WriteFile(path("M3.txt"), "1961 1 2 3\n1962 4 5 6\n1963 7 8 9\n1964 1 2 3\n");
    WriteFile(path("M2.txt"), "1961 1 2\n1962 4 5\n1963 7 8\n1964 1 2\n");
    struct Case {
        const char* name;
        const char* file;
        bool allSeriesFirst;  // "Simple series" before the change
        bool simpleSeries;    // the change: "Simple series" (else the box)
        bool checkedAfterNo;
        int countAfterNo;
    };
    const Case cases[] = {
        {"three series, unticked", "M3.txt", false, false, true, 3},
        {"two series, unticked", "M2.txt", true, false, false, 0},
        {"pair, ticked by Simple series", "M2.txt", false, true, true, 2},
    };
    for (const Case& c : cases) {
        for (Reply reply : {Reply::YesThenCancel, Reply::No}) {
            SCOPED_TRACE(std::string(c.name) + ", " + ReplyName(reply));
            open(c.file);
            if (c.allSeriesFirst) {
                controller->RadioButton4->click();
                ASSERT_EQ(ws.SeriesCount, 2);
            }
            const bool checkedBefore = controller->CheckBox1->isChecked();
            const int countBefore = ws.SeriesCount;
            ASSERT_EQ(checkedBefore, !c.simpleSeries);
            modify();
            ASSERT_EQ(firstX(), 2.0);
            answer(reply, c.file);
            (c.simpleSeries ? static_cast<QAbstractButton*>(controller->RadioButton4) : controller->CheckBox1)->click();
            expectScriptDone();
            if (reply == Reply::YesThenCancel) {
                EXPECT_EQ(firstX(), 2.0);
                EXPECT_TRUE(ws.DataModified);
                EXPECT_EQ(ws.SeriesCount, countBefore);
                EXPECT_EQ(ws.OpenAllSeries, checkedBefore);
                EXPECT_EQ(controller->CheckBox1->isChecked(), checkedBefore);
                EXPECT_EQ(controller->RadioButton4->isChecked(), countBefore > 0);
            } else {
                EXPECT_EQ(firstX(), 1.0);
                EXPECT_FALSE(ws.DataModified);
                EXPECT_EQ(ws.SeriesCount, c.countAfterNo);
                EXPECT_EQ(controller->CheckBox1->isChecked(), c.checkedAfterNo);
            }
            EXPECT_EQ(ws.CurrentFileName, path(c.file));
            EXPECT_EQ(listed(), path(c.file));
            ws.DataModified = false;
            frame->CloseAll2Click();
        }
    }
}

// On a merged pair whose values were adjusted, "Simple series" (from
// differences and from ratios) reads the pair again from its files only
// after No; a cancelled save keeps the adjusted pair, its mode, its buttons
// and its entry.
// Between differences and ratios nothing is read and nothing asked.
TEST_F(OpenDataKeptTest, SimpleSeriesOnAModifiedPairAsksFirst) {
    for (bool fromRatios : {false, true}) {
        for (Reply reply : {Reply::YesThenCancel, Reply::No}) {
            SCOPED_TRACE(std::string(fromRatios ? "ratios, " : "differences, ") + ReplyName(reply));
            mergeAB();
            const std::string merged = ws.CurrentFileName;
            modify();
            ASSERT_EQ(firstX(), 11.0);
            ASSERT_EQ(firstY(), 101.0);
            if (fromRatios) {
                controller->RadioButton6->click();
                ASSERT_TRUE(IsRatiosMode(ws.SeriesMode));
            } else {
                controller->RadioButton5->click();
                ASSERT_TRUE(IsDifferencesMode(ws.SeriesMode));
            }
            expectScriptDone();  // no question: the values stay as they are
            EXPECT_EQ(firstX(), 11.0);
            EXPECT_TRUE(ws.DataModified);
            const uint8_t mode = ws.SeriesMode;

            answer(reply, FileNameOnly(merged));
            controller->RadioButton4->click();
            expectScriptDone();
            if (reply == Reply::YesThenCancel) {
                EXPECT_EQ(firstX(), 11.0);
                EXPECT_EQ(firstY(), 101.0);
                EXPECT_TRUE(ws.DataModified);
                EXPECT_EQ(ws.SeriesMode, mode);
                EXPECT_EQ(ws.CurrentFileName, merged);
                EXPECT_EQ(listed(), merged);
                EXPECT_TRUE((fromRatios ? controller->RadioButton6 : controller->RadioButton5)->isChecked());
                EXPECT_FALSE(controller->RadioButton4->isChecked());
            } else {
                EXPECT_EQ(firstX(), 10.0);
                EXPECT_FALSE(ws.DataModified);
                // The pair is merged again from its files.
                EXPECT_EQ(firstY(), 100.0);
                EXPECT_EQ(ws.CurrentFileName, merged);
                EXPECT_EQ(listed(), merged);
            }
            ws.DataModified = false;
            frame->CloseAll2Click();
        }
    }
}

// The controller's list with a modified merged pair: a cancelled save
// leaves the pair in memory and its entry shown; No opens the file chosen.
TEST_F(OpenDataKeptTest, ListSwitchFromAModifiedPair) {
    for (Reply reply : {Reply::YesThenCancel, Reply::No}) {
        SCOPED_TRACE(ReplyName(reply));
        mergeAB();
        const std::string merged = ws.CurrentFileName;
        modify();
        answer(reply, FileNameOnly(merged));
        const auto names = controller->fileNames();
        const int a = int(std::find(names.begin(), names.end(), path("A.txt")) - names.begin());
        ASSERT_LT(a, int(names.size()));
        controller->ComboBoxFCukaz->setCurrentIndex(a);
        emit controller->ComboBoxFCukaz->activated(a);
        expectScriptDone();
        if (reply == Reply::YesThenCancel) {
            EXPECT_EQ(ws.CurrentFileName, merged);
            EXPECT_EQ(listed(), merged);
            EXPECT_EQ(firstX(), 11.0);
            EXPECT_TRUE(ws.DataModified);
        } else {
            EXPECT_EQ(ws.CurrentFileName, path("A.txt"));
            EXPECT_EQ(listed(), path("A.txt"));
            EXPECT_EQ(firstX(), 10.0);
            EXPECT_FALSE(ws.DataModified);
        }
        ws.DataModified = false;
        frame->CloseAll2Click();
    }
}

// A, B, then A again, then a file the reader refuses: A stays shown and
// listed as shown, with the values in memory (modified ones too, after No),
// not read again; the refused file is not listed.
TEST_F(OpenDataKeptTest, RefusedFileLeavesTheShownFileShown) {
    for (bool modified : {false, true}) {
        SCOPED_TRACE(modified ? "modified, No" : "not modified");
        WriteFile(path("bad.txt"), std::string("1961 1\n1962 \0 2\n", 16));
        ws.LastErrorKey.clear();  // the same refusal again within seconds is shown too
        open("A.txt");
        open("B.txt");
        open("A.txt");
        ASSERT_EQ(ws.CurrentFileName, path("A.txt"));
        if (modified) modify();
        const double first = firstX();
        desk.expectOpenFiles({path("bad.txt")});
        if (modified) desk.expect("\"A.txt\" has been modified", Answer::No);
        desk.expect("not a text file", Answer::OK);
        ASSERT_TRUE(Choose(*frame, {"&File", "&Open ..."}));
        expectScriptDone();
        EXPECT_EQ(ws.CurrentFileName, path("A.txt"));
        EXPECT_EQ(listed(), path("A.txt"));
        EXPECT_EQ(firstX(), first);
        EXPECT_EQ(ws.DataModified, modified);
        EXPECT_EQ(controller->fileNames(), (std::vector<std::string>{path("A.txt"), path("B.txt")}));
        ws.DataModified = false;
        frame->CloseAll2Click();
    }
}

// An edit in the data table, then another file chosen in the controller's
// list: the edit is written into the data and the user asked about it; a
// cancelled save keeps the edited data and B's entry.
TEST_F(OpenDataKeptTest, TableEditIsAppliedAndAskedBeforeASwitch) {
    for (bool closeForms : {true, false}) {
        for (Reply reply : {Reply::YesThenCancel, Reply::No}) {
            SCOPED_TRACE(std::string(closeForms ? "forms close, " : "forms stay, ") + ReplyName(reply));
            CloseFormsOnFileOpen = closeForms;
            open("A.txt");
            open("B.txt");
            ASSERT_TRUE(Choose(*frame, {"&View", "&Show Data in Table"}));
            const QList<TGridForm1*> tables = frame->findChildren<TGridForm1*>();
            ASSERT_EQ(tables.size(), 1);
            QTableWidgetItem* cell = tables[0]->Grid()->item(0, 1);
            ASSERT_NE(cell, nullptr);
            cell->setText("555");
            ASSERT_TRUE(tables[0]->Modified);
            desk.expect("The series has/have been changed", Answer::OK);
            answer(reply, "B.txt");
            controller->ComboBoxFCukaz->setCurrentIndex(0);
            emit controller->ComboBoxFCukaz->activated(0);
            expectScriptDone();
            if (reply == Reply::YesThenCancel) {
                EXPECT_EQ(ws.CurrentFileName, path("B.txt"));
                EXPECT_EQ(listed(), path("B.txt"));
                EXPECT_EQ(firstX(), 555.0);
                EXPECT_TRUE(ws.DataModified);
            } else {
                EXPECT_EQ(ws.CurrentFileName, path("A.txt"));
                EXPECT_EQ(listed(), path("A.txt"));
                EXPECT_EQ(firstX(), 10.0);
                EXPECT_FALSE(ws.DataModified);
            }
            ws.DataModified = false;
            for (TGridForm1* t : frame->findChildren<TGridForm1*>()) delete t;
            frame->CloseAll2Click();
        }
    }
}

// File > Exit with an edit in the data table: the edit is written into the
// data and asked about; a cancelled save keeps the program and the data.
TEST_F(OpenDataKeptTest, TableEditIsAskedAboutOnExit) {
    // File > Exit and the frame's own close (its title bar, the end of the
    // desktop session) ask alike.
    for (const bool throughMenu : {true, false}) {
        SCOPED_TRACE(throughMenu ? "File > Exit" : "the frame's close");
        open("A.txt");
        ASSERT_TRUE(Choose(*frame, {"&View", "&Show Data in Table"}));
        const QList<TGridForm1*> tables = frame->findChildren<TGridForm1*>();
        ASSERT_EQ(tables.size(), 1);
        tables[0]->Grid()->item(0, 1)->setText("555");
        desk.expect("The series has/have been changed", Answer::OK);
        answer(Reply::YesThenCancel, "A.txt");
        if (throughMenu) ASSERT_TRUE(Choose(*frame, {"&File", "E&xit"}));
        else frame->close();
        expectScriptDone();
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(ws.CurrentFileName, path("A.txt"));
        EXPECT_EQ(firstX(), 555.0);
        EXPECT_TRUE(ws.DataModified);
        ws.DataModified = false;
        for (TGridForm1* t : frame->findChildren<TGridForm1*>()) delete t;
    }
}

// A test window opened on B stays after A is chosen when forms are not
// closed on file open: its Graph, Save and Adjust refuse with the message
// of a tab change and the window closes; A's data are untouched. While B
// stays open (a cancelled save) the window still works.
TEST_F(OpenDataKeptTest, TestWindowRefusesDataItDoesNotName) {
    CloseFormsOnFileOpen = false;
    for (const char* table : {"TabAlex.txt", "TabTtest.txt", "TabTstud.txt"})
        WriteFile(path(table), "critical values\n");
    struct Command {
        const char* name;
        std::initializer_list<QString> item;
        std::function<QPushButton*(TTestWindowBase&)> button;
    };
    const QString snht = "&SNHT - Single Series (shift)";
    const Command commands[] = {
        {"SNHT Graph", {"Homog &1", snht}, [](TTestWindowBase& w) { return w.BitBtn2; }},
        {"SNHT Save", {"Homog &1", snht}, [](TTestWindowBase& w) { return w.BitBtn3; }},
        {"SNHT Adjust", {"Homog &1", snht},
         [](TTestWindowBase& w) { return qobject_cast<TTestFormAB*>(&w)->BitBtn4; }},
        {"t-test Graph", {"Homog &1", "T - &test"}, [](TTestWindowBase& w) { return w.BitBtn2; }},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        open("A.txt");
        open("B.txt");
        ASSERT_TRUE(Choose(*frame, command.item));
        const QList<TTestWindowBase*> windows = frame->findChildren<TTestWindowBase*>();
        ASSERT_EQ(windows.size(), 1);
        QPointer<TTestWindowBase> w = windows[0];
        QPushButton* button = command.button(*w);
        ASSERT_TRUE(button->isEnabled());

        // Modified B kept by a cancelled save: the window's data are open.
        modify();
        answer(Reply::YesThenCancel, "B.txt");
        controller->ComboBoxFCukaz->setCurrentIndex(0);
        emit controller->ComboBoxFCukaz->activated(0);
        expectScriptDone();
        ASSERT_EQ(ws.CurrentFileName, path("B.txt"));
        EXPECT_TRUE(w->DataStillOpen());

        // No: A opens, and the window on B refuses.
        answer(Reply::No, "B.txt");
        emit controller->ComboBoxFCukaz->activated(0);
        ASSERT_EQ(ws.CurrentFileName, path("A.txt"));
        ASSERT_FALSE(w.isNull());
        EXPECT_NE(w->windowTitle().toStdString().find("B.txt"), std::string::npos);
        desk.expect(Stale, Answer::OK);
        button->click();
        window_test::Settle();
        expectScriptDone();
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(firstX(), 10.0);
        EXPECT_FALSE(ws.DataModified);
        EXPECT_EQ(listed(), path("A.txt"));
        frame->CloseAll2Click();
    }
}

// Tools > Automation reads every open file in place of the open data and
// asks nothing meanwhile: modified data are asked about before its window
// opens and before a run. A cancelled save keeps them, and the window does
// not open or nothing is gathered; No goes on.
TEST_F(OpenDataKeptTest, AutomationAsksBeforeTheOpenDataGo) {
    open("A.txt");
    open("B.txt");
    modify();
    answer(Reply::YesThenCancel, "B.txt");
    ASSERT_TRUE(Choose(*frame, {"&Tools", "Automation - &Gather from All Files ..."}));
    expectScriptDone();
    EXPECT_FALSE(RadyZjistiForm1);
    EXPECT_EQ(firstX(), 101.0);
    EXPECT_TRUE(ws.DataModified);

    answer(Reply::No, "B.txt");
    ASSERT_TRUE(Choose(*frame, {"&Tools", "Automation - &Gather from All Files ..."}));
    ASSERT_TRUE(RadyZjistiForm1);
    expectScriptDone();
    EXPECT_EQ(firstX(), 100.0);

    // Data changed while the window is open: the run asks first.
    modify();
    answer(Reply::YesThenCancel, "B.txt");
    RadyZjistiForm1->RBSer2->click();
    RadyZjistiForm1->BitBtn1OK->click();
    expectScriptDone();
    EXPECT_TRUE(ws.InteractiveRun);
    EXPECT_EQ(ws.CurrentFileName, path("B.txt"));
    EXPECT_EQ(listed(), path("B.txt"));
    EXPECT_EQ(firstX(), 101.0);
    EXPECT_TRUE(ws.DataModified);
    ws.DataModified = false;
    delete RadyZjistiForm1.data();
}

// --- The data table over data that change under it --------------------------

namespace {

class TableOverChangedDataTest : public OpenDataKeptTest {
protected:
    void SetUp() override {
        OpenDataKeptTest::SetUp();
        WriteFile(path("B4.txt"), "1961 100\n1962 101\n1963 102\n1964 103\n");
    }
    // The values of the first series in memory.
    std::vector<double> xs() const {
        std::vector<double> out;
        Series s = ws.SeriesCount > 0 ? ws.SeriesList[1] : ws.CurrentSeries;
        for (SeriesNode* n = s ? s->Next : nullptr; n; n = n->Next) out.push_back(n->X);
        return out;
    }
    // The values a file holds (the second field of each row).
    std::vector<double> fileValues(const std::string& file) const {
        std::vector<double> out;
        std::istringstream in(testing_support::ReadFile(path(file)));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream row(line);
            double year = 0, value = 0;
            if (row >> year >> value) out.push_back(value);
        }
        return out;
    }
    TGridForm1* showTable() {
        EXPECT_TRUE(Choose(*frame, {"&View", "&Show Data in Table"}));
        const QList<TGridForm1*> tables = frame->findChildren<TGridForm1*>();
        return tables.size() == 1 ? tables[0] : nullptr;
    }
    // Tools > Adjust Series: the amount added to every value. A table
    // edit pending meanwhile goes in first, and the user is told.
    void adjustAdd(const std::string& amount, bool tableEditPending = false) {
        if (tableEditPending) desk.expect("The series has/have been changed", Answer::OK);
        desk.expectForm(AdjustFormName, [amount](platform::FormModel& m) {
            m.fields["Choice"] = "RadioButton1";
            m.fields["CheckBox1"] = "0";
            m.fields["Edit1"] = amount;
            m.fields["Action"] = "Adjust";
        });
        desk.expect("The series has/have been changed", Answer::OK);
        ASSERT_TRUE(Choose(*frame, {"&Tools", "&Adjust Series "}));
    }
    // The value cells of the table's first value column.
    static std::vector<std::string> column(TGridForm1& t) {
        std::vector<std::string> out;
        for (int r = 1; r < t.RowCount(); ++r) out.push_back(t.CellText(r, 1 + t.ColumnOffset));
        return out;
    }
    static std::vector<std::string> cells(const std::vector<double>& values) {
        std::vector<std::string> out;
        for (double v : values) out.push_back(GridCellText(v, 0, false));
        return out;
    }
    void chooseInList(const std::string& file) {
        const auto names = controller->fileNames();
        const int i = int(std::find(names.begin(), names.end(), path(file)) - names.begin());
        ASSERT_LT(i, int(names.size()));
        controller->ComboBoxFCukaz->setCurrentIndex(i);
        emit controller->ComboBoxFCukaz->activated(i);
    }
};

}  // namespace

// A table opened before Tools > Adjust Series shows the adjusted values; a
// cell edited afterwards goes into memory on top of them, and the save that
// the next switch asks for writes the adjusted values with the edit. A
// cancelled save keeps them in memory, marked, under B4's entry.
TEST_F(TableOverChangedDataTest, TableEditsTheAdjustedValues) {
    const std::vector<double> adjusted = {101, 102, 103, 777};
    for (bool closeForms : {true, false}) {
        for (Reply reply : {Reply::YesThenCancel, Reply::YesAndSave}) {
            SCOPED_TRACE(std::string(closeForms ? "forms close, " : "forms stay, ") + ReplyName(reply));
            CloseFormsOnFileOpen = closeForms;
            WriteFile(path("B4.txt"), "1961 100\n1962 101\n1963 102\n1964 103\n");
            open("A.txt");
            open("B4.txt");
            QPointer<TGridForm1> table = showTable();
            ASSERT_TRUE(table);
            adjustAdd("1");
            expectScriptDone();
            ASSERT_EQ(xs(), (std::vector<double>{101, 102, 103, 104}));
            ASSERT_TRUE(table);
            EXPECT_EQ(column(*table), cells({101, 102, 103, 104}));
            EXPECT_FALSE(table->Modified);

            table->Grid()->item(3, 1)->setText("777");
            desk.expect("The series has/have been changed", Answer::OK);
            answer(reply, "B4.txt");
            chooseInList("A.txt");
            expectScriptDone();
            if (reply == Reply::YesThenCancel) {
                EXPECT_EQ(xs(), adjusted);
                EXPECT_TRUE(ws.DataModified);
                EXPECT_EQ(ws.CurrentFileName, path("B4.txt"));
                EXPECT_EQ(listed(), path("B4.txt"));
                EXPECT_EQ(fileValues("B4.txt"), (std::vector<double>{100, 101, 102, 103}));
                // Still open, the table shows memory.
                if (table && !table->Closing()) {
                    EXPECT_EQ(column(*table), cells(adjusted));
                }
            } else {
                EXPECT_EQ(fileValues("B4.txt"), adjusted);
                EXPECT_FALSE(ws.DataModified);
                EXPECT_EQ(ws.CurrentFileName, path("A.txt"));
                EXPECT_EQ(listed(), path("A.txt"));
                // The table, if it stayed, now shows A.
                if (table && !table->Closing()) {
                    EXPECT_EQ(column(*table)[0], GridCellText(10, 0, false));
                }
            }
            ws.DataModified = false;
            window_test::DeleteTopLevel<TGridForm1>();
            for (TGridForm1* t : frame->findChildren<TGridForm1*>()) delete t;
            frame->CloseAll2Click();
        }
    }
}

// "Sa&ve Grid into a file" from a table opened before the adjustment: an
// edit made after it goes in on top of the adjusted values (the cells the
// user left alone are the adjusted ones), never the old values the table
// showed; an edit pending when the adjustment starts goes in first and is
// adjusted with the others.
TEST_F(TableOverChangedDataTest, EditsLandOnTopOfTheValuesInMemory) {
    struct Case {
        const char* name;
        bool editFirst;  // the cell typed before Adjust Series
        std::vector<double> want;
    };
    const Case cases[] = {
        {"edit after the adjustment", false, {101, 102, 103, 777}},
        {"edit pending during the adjustment", true, {101, 102, 103, 778}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path("B4.txt"), "1961 100\n1962 101\n1963 102\n1964 103\n");
        open("B4.txt");
        QPointer<TGridForm1> table = showTable();
        ASSERT_TRUE(table);
        if (c.editFirst) table->Grid()->item(3, 1)->setText("777");
        adjustAdd("1", c.editFirst);
        if (!c.editFirst) table->Grid()->item(3, 1)->setText("777");
        ASSERT_TRUE(table);
        desk.expectSaveFile(path("B4.txt"));
        desk.expect(" already exists", Answer::OK);
        ASSERT_TRUE(menu_bar_path::Choose(*frame, {"&Grid", "Sa&ve Grid into a file"}));
        expectScriptDone();
        EXPECT_EQ(fileValues("B4.txt"), c.want);
        EXPECT_EQ(xs(), c.want);
        EXPECT_FALSE(ws.DataModified);
        EXPECT_EQ(listed(), path("B4.txt"));
        window_test::DeleteTopLevel<TGridForm1>();
        for (TGridForm1* t : frame->findChildren<TGridForm1*>()) delete t;
        frame->CloseAll2Click();
    }
}

// A table edit on a merged pair, then Differences -> Ratios with forms
// closed on a switch: the edit goes into the pair (the user is told, the
// data are marked) instead of being dropped; the switch keeps the values,
// and the next switch asks about them.
TEST_F(TableOverChangedDataTest, PairEditSurvivesDifferencesToRatios) {
    CloseFormsOnFileOpen = true;
    mergeAB();
    controller->RadioButton5->click();
    ASSERT_TRUE(IsDifferencesMode(ws.SeriesMode));
    TGridForm1* table = showTable();
    ASSERT_NE(table, nullptr);
    table->Grid()->item(0, 1)->setText("55\\155");
    desk.expect("The series has/have been changed", Answer::OK);
    controller->RadioButton6->click();
    expectScriptDone();
    EXPECT_TRUE(IsRatiosMode(ws.SeriesMode));
    EXPECT_EQ(firstX(), 55.0);
    EXPECT_EQ(firstY(), 155.0);
    EXPECT_TRUE(ws.DataModified);
    window_test::Settle();
    EXPECT_TRUE(frame->findChildren<TGridForm1*>().isEmpty());

    answer(Reply::YesThenCancel, FileNameOnly(ws.CurrentFileName));
    chooseInList("A.txt");
    expectScriptDone();
    EXPECT_EQ(firstX(), 55.0);
    EXPECT_TRUE(ws.DataModified);
    EXPECT_EQ(listed(), ws.CurrentFileName);
    ws.DataModified = false;
}

// A table edit pending when Tools > Adjust Series reshapes the data
// (differencing drops the first value; Differences (2-1) makes one series of
// a merged pair) goes into the data before the window opens: the user is
// told, the data are marked, and the edit is in the result, adjusted with
// the other values, instead of being refused as no longer fitting.
TEST_F(TableOverChangedDataTest, ReshapingAdjustmentsTakeThePendingEdit) {
    struct Case {
        const char* name;
        bool pair;
        const char* choice;
        int row;
        const char* typed;
        std::vector<double> want;
    };
    const Case cases[] = {
        {"differencing", false, "RadioButton7", 3, "777", {1, 1, 777 - 102}},
        // A: 10 11 12 10 ...; B: 100 101 102 100 ..., 8 more from 1971.
        {"differences of a pair", true, "RadioButton5", 0, "55\\155",
         {155 - 55, 90, 90, 90, 90, 90, 90, 90, 90, 90, 98, 98, 98, 98, 98, 98, 98, 98, 98, 98}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pair) {
            mergeAB();
            controller->RadioButton5->click();
        } else {
            open("B4.txt");
        }
        QPointer<TGridForm1> table = showTable();
        ASSERT_TRUE(table);
        table->Grid()->item(c.row, 1)->setText(c.typed);
        desk.expect("The series has/have been changed", Answer::OK);
        const std::string choice = c.choice;
        desk.expectForm(AdjustFormName, [choice](platform::FormModel& m) {
            m.fields["Choice"] = choice;
            m.fields["Action"] = "Adjust";
        });
        desk.expect("The series has/have been changed", Answer::OK);
        ASSERT_TRUE(Choose(*frame, {"&Tools", "&Adjust Series "}));
        expectScriptDone();
        EXPECT_EQ(xs(), c.want);
        EXPECT_TRUE(ws.DataModified);
        ws.DataModified = false;
        window_test::DeleteTopLevel<TGridForm1>();
        for (TGridForm1* t : frame->findChildren<TGridForm1*>()) delete t;
        frame->CloseAll2Click();
    }
}

// User Defined Homogenization takes a cell edited in an open data table
// into the data before it adjusts: the edited value is adjusted with the
// others, not written unadjusted over them afterwards.
TEST_F(TableOverChangedDataTest, UserHomogenizationTakesThePendingEdit) {
    open("B4.txt");
    QPointer<TGridForm1> table = showTable();
    ASSERT_TRUE(table);
    table->Grid()->item(0, 1)->setText("777");
    desk.expect("The series has/have been changed", Answer::OK);
    desk.expectForm(UserAdjustmentForm, [](platform::FormModel& m) {
        m.fields["Edit1"] = "1963";
        m.fields["Edit2"] = "5";
        m.fields["Edit3"] = "1";
        m.fields["Action"] = "Adjust";
    });
    desk.expect("The series has/have been changed", Answer::OK);
    ASSERT_TRUE(Choose(*frame, {"Homog &1", "&User Defined Homogenization"}));
    expectScriptDone();
    // The years before 1963 are raised by 1, the edited 1961 among them.
    EXPECT_EQ(xs(), (std::vector<double>{778, 102, 102, 103}));
    EXPECT_TRUE(ws.DataModified);
}

// The multivariate regression makes a gap of one series a gap of all: a
// value the user typed into that gap in an open data table goes in first,
// so that the other series keep their values of that year.
TEST_F(TableOverChangedDataTest, RegressionUnifiesGapsAfterThePendingEdit) {
    WriteFile(path("three.txt"), "1961 1.2 2.5 3.1\n1962 2.7 -999 4.4\n1963 3.1 4.9 2.5\n1964 4.8 5.2 -999\n"
                                 "1965 5.0 3.6 7.7\n1966 6.3 7.1 8.2\n1967 5.5 6.6 4.1\n1968 7.9 8.4 9.0\n");
    open("three.txt");
    ASSERT_EQ(ws.SeriesCount, 3);
    QPointer<TGridForm1> table = showTable();
    ASSERT_TRUE(table);
    table->Grid()->item(1, 2)->setText("3.3");
    desk.expect("The series has/have been changed", Answer::OK);
    desk.expect("Missing data are problem", Answer::Yes);
    desk.expect("Data were changed", Answer::OK);
    ASSERT_TRUE(Choose(*frame, {"&Statistics", "&Multivariate Linear Regression"}));
    expectScriptDone();
    auto valuesOf = [this](int k) {
        std::vector<double> out;
        for (SeriesNode* n = ws.SeriesList[size_t(k)]->Next; n; n = n->Next) out.push_back(n->X);
        return out;
    };
    // 1962 stays a year of three values; only 1964 loses its others.
    const double M = Missing_Values;
    EXPECT_EQ(valuesOf(1), (std::vector<double>{1.2, 2.7, 3.1, M, 5.0, 6.3, 5.5, 7.9}));
    EXPECT_EQ(valuesOf(2), (std::vector<double>{2.5, 3.3, 4.9, M, 3.6, 7.1, 6.6, 8.4}));
    EXPECT_EQ(valuesOf(3), (std::vector<double>{3.1, 4.4, 2.5, M, 7.7, 8.2, 4.1, 9.0}));
    EXPECT_TRUE(ws.DataModified);
    ws.DataModified = false;
    window_test::DeleteTopLevel<TGridForm1>();
    for (TGridForm1* t : frame->findChildren<TGridForm1*>()) delete t;
}

// A list window opened before Tools > Adjust Series shows the adjusted
// values, also when the adjustment makes one series of a merged pair; it
// closes when no data are left.
TEST_F(TableOverChangedDataTest, ListWindowFollowsTheAdjustedData) {
    struct Case {
        const char* name;
        bool pair;
        const char* choice;
        const char* value;
        std::vector<std::string> firstRows;
    };
    const Case cases[] = {
        {"add to one series", false, "RadioButton1", "1", {"1961       101.0", "1962       102.0"}},
        {"differences of a pair", true, "RadioButton5", "", {"1961        90.0", "1962        90.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint8_t decimals = Dec_Places;
        Dec_Places = 1;
        if (c.pair) {
            mergeAB();
            controller->RadioButton5->click();
        } else {
            open("B4.txt");
        }
        ASSERT_TRUE(Choose(*frame, {"&View", "&List Series Individually"}));
        const QList<TListForm1*> lists = frame->findChildren<TListForm1*>();
        ASSERT_EQ(lists.size(), 1);
        QPointer<TListForm1> list = lists[0];
        const std::vector<std::string> before = list->Lines();
        const std::string choice = c.choice, value = c.value;
        desk.expectForm(AdjustFormName, [choice, value](platform::FormModel& m) {
            m.fields["Choice"] = choice;
            m.fields["CheckBox1"] = "0";
            if (!value.empty()) m.fields["Edit1"] = value;
            m.fields["Action"] = "Adjust";
        });
        desk.expect("The series has/have been changed", Answer::OK);
        ASSERT_TRUE(Choose(*frame, {"&Tools", "&Adjust Series "}));
        expectScriptDone();
        ASSERT_TRUE(list);
        const std::vector<std::string> after = list->Lines();
        EXPECT_NE(after, before);
        EXPECT_EQ(after, SeriesListRows(ws.SeriesCount > 0 ? ws.SeriesList[1] : ws.CurrentSeries));
        ASSERT_GE(after.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 2), c.firstRows);
        EXPECT_EQ(list->windowTitle().toStdString(), "List  " + FileNameOnly(ws.CurrentFileName));

        ws.DataModified = false;
        window_test::DeleteTopLevel<TGridForm1>();
        frame->CloseAll2Click();
        window_test::Settle();
        EXPECT_FALSE(list);
        Dec_Places = decimals;
    }
}

// --- The lists after a cancelled or refused path ------------------------------

// View & Edit File on B, B's data then changed, and the text saved over
// B.txt (or under a new name): the save question names the data in memory
// (B); a cancelled save keeps B listed and shown with its changed values,
// and a new name is not listed; a finished save reads the file saved.
TEST_F(OpenDataKeptTest, EditorSaveKeepsTheListNamingMemory) {
    struct Case {
        const char* savedAs;
        Reply reply;
    };
    const Case cases[] = {
        {"B.txt", Reply::YesThenCancel},
        {"C.txt", Reply::YesThenCancel},
        {"B.txt", Reply::YesAndSave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.savedAs) + ", " + ReplyName(c.reply));
        WriteFile(path("B.txt"), Annual(100, 8));
        open("A.txt");
        open("B.txt");
        const auto before = window_test::All<TEditForm>();
        ASSERT_TRUE(Choose(*frame, {"&View", "View && &Edit File"}));
        TEditForm* editor = window_test::NewSince(before);
        ASSERT_NE(editor, nullptr);
        modify();
        editor->SetLines({"1961 5", "1962 6"});
        desk.expectSaveFile(path(c.savedAs));
        if (std::string(c.savedAs) == "B.txt") desk.expect(" already exists", Answer::OK);
        answer(c.reply, "B.txt");
        ASSERT_TRUE(editor->SaveAs1Click());
        expectScriptDone();
        EXPECT_EQ(controller->fileNames(), (std::vector<std::string>{path("A.txt"), path("B.txt")}));
        EXPECT_EQ(ws.CurrentFileName, path("B.txt"));
        EXPECT_EQ(listed(), path("B.txt"));
        EXPECT_EQ(firstX(), 101.0);
        EXPECT_EQ(ws.DataModified, c.reply == Reply::YesThenCancel);
        ws.DataModified = false;
        window_test::DeleteTopLevel<TEditForm>();
        for (TEditForm* t : frame->findChildren<TEditForm*>()) delete t;
        frame->CloseAll2Click();
    }
}

// Save Series As of B's changed data under the name of A, another open
// file: A's entry shows the saved data and B's entry goes; no other open
// file is read in between (C, unreadable by now, is not touched).
TEST_F(OpenDataKeptTest, SaveAsAnotherOpenFileShowsTheSavedData) {
    WriteFile(path("C.txt"), Annual(50));
    open("A.txt");
    open("C.txt");
    open("B.txt");
    WriteFile(path("C.txt"), std::string("1961 1\n1962 \0 2\n", 16));
    modify();
    desk.expectSaveFile(path("A.txt"));
    desk.expect(" already exists", Answer::OK);
    ASSERT_TRUE(Choose(*frame, {"&File", "&Save Series as ..."}));
    expectScriptDone();
    EXPECT_EQ(controller->fileNames(), (std::vector<std::string>{path("A.txt"), path("C.txt")}));
    EXPECT_EQ(ws.CurrentFileName, path("A.txt"));
    EXPECT_EQ(listed(), path("A.txt"));
    EXPECT_EQ(firstX(), 101.0);
    EXPECT_FALSE(ws.DataModified);
}

// A listed file the reader refuses by now, chosen in the list or reached
// by Next after No: the changed data in memory stay shown and marked, and
// the refused file leaves the list as File > Open leaves it out.
TEST_F(OpenDataKeptTest, RefusedListEntryAfterNoKeepsTheDataMarked) {
    for (bool next : {false, true}) {
        SCOPED_TRACE(next ? "Next" : "list");
        WriteFile(path("B.txt"), Annual(100, 8));
        open("B.txt");
        open("A.txt");
        WriteFile(path("B.txt"), std::string("1961 1\n1962 \0 2\n", 16));
        ws.LastErrorKey.clear();
        modify();
        desk.expect("\"A.txt\" has been modified", Answer::No);
        desk.expect("not a text file", Answer::OK);
        if (next) {
            ASSERT_TRUE(RunCommand("Nextfile1"));
        } else {
            controller->ComboBoxFCukaz->setCurrentIndex(0);
            emit controller->ComboBoxFCukaz->activated(0);
        }
        expectScriptDone();
        EXPECT_EQ(ws.CurrentFileName, path("A.txt"));
        EXPECT_EQ(listed(), path("A.txt"));
        EXPECT_EQ(firstX(), 11.0);
        EXPECT_TRUE(ws.DataModified);
        EXPECT_EQ(controller->fileNames(), std::vector<std::string>{path("A.txt")});
        ws.DataModified = false;
        frame->CloseAll2Click();
    }
}

// File > Merge Two Files on a changed pair (A, B), choosing A and C: the
// save question's dialog proposes the name of the pair in memory ("_B.txt"),
// and a cancelled save keeps that pair.
TEST_F(OpenDataKeptTest, MergeDialogSaveNameComesFromThePairInMemory) {
    WriteFile(path("C.txt"), Annual(50));
    open("C.txt");
    open("A.txt");
    open("B.txt");
    desk.expectForm(TwoFilesForm, [](platform::FormModel& m) {
        m.fields["ComboBox1"] = "1";  // A
        m.fields["ComboBox2"] = "2";  // B
        m.fields["lab_usemask"] = "0";
    });
    ASSERT_TRUE(RunCommand("Merge2Files1"));
    ASSERT_EQ(ws.FileKind, 3);
    const std::string merged = ws.CurrentFileName;
    modify();
    desk.expectForm(TwoFilesForm, [&](platform::FormModel& m) {
        const std::string items = m.get("ComboBox2.items");
        EXPECT_NE(items.find("C.txt"), std::string::npos) << items;
        m.fields["ComboBox1"] = "1";  // A
        m.fields["ComboBox2"] = "0";  // C
        m.fields["lab_usemask"] = "0";
    });
    answer(Reply::YesThenCancel, FileNameOnly(merged));
    ASSERT_TRUE(RunCommand("Merge2Files1"));
    expectScriptDone();
    ASSERT_FALSE(desk.fileRequests().empty());
    EXPECT_EQ(desk.fileRequests().back().initialName, "_B.txt");
    EXPECT_EQ(ws.CurrentFileName, merged);
    EXPECT_EQ(listed(), merged);
    EXPECT_EQ(ws.PairSecondFile, path("B.txt"));
    EXPECT_EQ(firstX(), 11.0);
    EXPECT_TRUE(ws.DataModified);
    ws.DataModified = false;
}

// File > Save Series as with an edit still pending in a data table that is
// not the active window: the file gets the edit, and nothing is asked
// about it afterwards.
TEST_F(TableOverChangedDataTest, SaveSeriesTakesAPendingTableEdit) {
    open("B4.txt");
    TGridForm1* table = showTable();
    ASSERT_NE(table, nullptr);
    table->Grid()->item(1, 1)->setText("555");
    frame->mdiArea()->setActiveSubWindow(nullptr);
    desk.expect("The series has/have been changed", Answer::OK);
    desk.expectSaveFile(path("B4.txt"));
    desk.expect(" already exists", Answer::OK);
    ASSERT_TRUE(Choose(*frame, {"&File", "&Save Series as ..."}));
    expectScriptDone();
    EXPECT_EQ(fileValues("B4.txt"), (std::vector<double>{100, 555, 102, 103}));
    EXPECT_EQ(xs(), (std::vector<double>{100, 555, 102, 103}));
    EXPECT_FALSE(ws.DataModified);
    EXPECT_EQ(listed(), path("B4.txt"));
}

// With forms left open on a switch, a table follows the data in memory:
// another file chosen in the list, a file closed, and the last file closed
// (no data left: the table closes).
TEST_F(TableOverChangedDataTest, TableFollowsTheOpenDataWhenFormsStay) {
    CloseFormsOnFileOpen = false;
    open("A.txt");
    open("B4.txt");
    QPointer<TGridForm1> table = showTable();
    ASSERT_TRUE(table);
    chooseInList("A.txt");
    expectScriptDone();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->windowTitle().toStdString(), "Data of A.txt");
    EXPECT_EQ(column(*table)[0], GridCellText(10, 0, false));
    ASSERT_TRUE(Choose(*frame, {"&File", "&Close"}));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->windowTitle().toStdString(), "Data of B4.txt");
    EXPECT_EQ(column(*table), cells({100, 101, 102, 103}));
    ASSERT_TRUE(Choose(*frame, {"&File", "&Close"}));
    expectScriptDone();
    window_test::Settle();
    EXPECT_FALSE(table);
}
