#pragma once
// The data table: a child window with a grid of time labels by series that
// shows the open data and lets the user edit the values and write them back
// into the workspace (on closing) or into a file ("Sa&ve Grid into a file").
//
// The grid has no header row of its own: its header labels stand for row 0,
// so data row r (1..N) is grid row r - 1. The label columns (year, month,
// day, date) are read-only except the first year in row 1, which moves the
// series to another first year. The series keep their own first year,
// second component and the values the user did not touch, whatever the
// cells show with Dec_Places decimals.

#include "core/workspace.h"

#include <QMdiSubWindow>

#include <string>
#include <vector>

class QMenu;
class QMenuBar;
class QTableWidget;
class QTableWidgetItem;

// The text of a value cell: FormatNumber with width 0 and Dec_Places
// decimals, "missing" for the missing-value code, and in a two-series mode
// both values joined by the separator.
std::string GridCellText(double x, double y, bool pair);
// True in a differences or ratios mode (cells hold pairs).
bool GridPairMode();
// Reads an edited cell. A text that is no number gives the missing-value
// code and adds 1 to errors unless it reads "missing"; a pair cell without
// the separator gives two missing values. In a single cell y is untouched.
void ReadGridCell(const std::string& text, bool pair, double& x, double& y, int& errors);

class TGridForm1 : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TGridForm1(QWidget* parent = nullptr);
    ~TGridForm1() override;

    // Fills the grid from the workspace; false when there are no data.
    bool Fill();
    // Shows the data in memory again after they changed, keeping the
    // window's size and the cell the user was on; false when there are no
    // data. Pending edits are not looked at: apply them first.
    bool Refresh();
    // Writes the cells the user changed into the open data, on top of the
    // values in memory (every other value stays as it is now, whatever the
    // table showed); false when nothing was written because the open data
    // no longer have the series, lengths and first years the cells stand
    // for (another file, another mode of series, a value dropped).
    bool GridToSeries();
    // "Sa&ve Grid into a file".
    void SaveEdit1Click();
    // Writes edited cells into the open data (as closing the table does):
    // the data are then modified and the user is told so. False when there
    // was no edit or the open data are no longer those the table shows.
    bool ApplyEdits();

    // Set when a cell's text was changed by the user.
    bool Modified = false;
    // Whether a cell shows other text than it was filled with (an edit not
    // yet written into the data).
    bool HasEdits() const;
    // Set from the moment the window closes: it is no longer refreshed.
    bool Closing() const { return closing_; }
    // 1 when a month, day or date column follows the label column.
    int ColumnOffset = 0;

    QTableWidget* Grid() const { return grid_; }
    QMenu* GridMenu() const { return gridMenu_; }
    QMenu* FileMenu() const { return fileMenu_; }
    // Cell text by the table's own numbering: row 0 holds the headers.
    std::string CellText(int row, int column) const;
    int RowCount() const; // data rows + 1
    int DefaultColumnWidth() const { return defaultColumnWidth_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Workspace& ws = ProgramWorkspace();  // the data on screen
    // What a value column stood for when the table was filled (or last
    // wrote its cells): the series' header and length in memory.
    struct ColumnSource {
        double firstYear = 0;   // header X
        double second = 0.1;    // header Y
        int length = 0;         // data nodes when the table was filled
        bool present = false;   // false for an empty entry of the list
    };
    bool fill(bool keepPlace);
    void buildMenus();
    void placeMenus();
    void setValueCell(int row, int column, double x, double y, bool pair);
    void relabel(double firstYear);
    // Whether the open data still have the shape the cells stand for, so
    // that an edited cell lands on the value it showed.
    bool sameSource() const;

    QWidget* body_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMenu* gridMenu_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QTableWidget* grid_ = nullptr;
    std::vector<ColumnSource> columns_; // one per series
    bool usesList_ = false;
    bool pair_ = false;
    std::string sourceFile_;
    int sourceMode_ = 0;
    int defaultColumnWidth_ = 64;
    bool filling_ = false;
    bool closing_ = false;
};

// Opens the data table of the open data in the frame's document area (or
// as a window of its own without a frame). Null when there are no data.
TGridForm1* ShowDataInTable();

// Applies the edits of every open data table to the open data, before
// something replaces those data: an edit is never dropped unasked.
void ApplyTableEdits();

// After any change of the open data (a tool that changed them in place, a
// mode switch, another file read): every open data table first writes its
// pending edits into the data in memory (on top of their current values),
// then shows those data again, or closes when there are none. A table
// therefore never shows, and never writes back, values that are no longer
// in memory.
void RefreshDataTables();

// Registers the View commands of the data windows: "Grid1" (the table) and
// "List1" (the list of the series).
void RegisterDataWindowCommands();
