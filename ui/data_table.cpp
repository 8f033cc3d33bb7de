#include "ui/data_table.h"
#include "ui/qt_helpers.h"
#include "core/modes.h"

#include "core/copies.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/seasons.h"
#include "core/series.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "core/workspace.h"
#include "core/writers.h"
#include "ui/commands.h"
#include "ui/app_link.h"
#include "core/paths.h"
#include "core/reader.h"
#include "ui/window_menus.h"
#include "ui/series_list.h"
#include "platform/platform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const char* const Tag = "mdigrid....";
const char* const MissingText = "missing";
// Item data: the text the cell was filled with. A cell whose text is still
// that one was left alone: the value in memory stays, at full precision.
constexpr int OriginalTextRole = Qt::UserRole;
// Typed values keep what the user wrote (to ten decimals).
constexpr int32_t TypedDigits = -10;


bool IsMissingCode(double v) { return v == Missing_Values; }

bool ReadsMissing(const std::string& text) { return SameTextNoCase(Trim(text), MissingText); }

// One value of a cell; errors counts texts that are no number.
double ReadOne(const std::string& text, int& errors) {
    if (ReadsMissing(text)) return Missing_Values;
    if (!ParseReal(Trim(text))) {
        ++errors;
        return Missing_Values;
    }
    return StrToValue(text, TypedDigits);
}

} // namespace

bool GridPairMode() { return IsTwoSeriesMode(ProgramWorkspace().SeriesMode); }

std::string GridCellText(double x, double y, bool pair) {
    auto one = [](double v) { return IsMissingCode(v) ? std::string(MissingText) : FormatNumber(0, Dec_Places, v); };
    if (!pair) return one(x);
    return one(x) + "\\" + one(y);
}

void ReadGridCell(const std::string& text, bool pair, double& x, double& y, int& errors) {
    if (!pair) {
        x = ReadOne(text, errors);
        return;
    }
    const auto sep = text.find('\\');
    if (sep == std::string::npos) {
        if (!ReadsMissing(text)) ++errors;
        x = Missing_Values;
        y = Missing_Values;
        return;
    }
    x = ReadOne(text.substr(0, sep), errors);
    y = ReadOne(text.substr(sep + 1), errors);
}

namespace {
// Tables alive: every change of the open data looks for them, and most
// changes (a whole batch run) happen without one.
int LiveTables = 0;
} // namespace

TGridForm1::TGridForm1(QWidget* parent) : QMdiSubWindow(parent) {
    ++LiveTables;
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("GridForm1");
    QVBoxLayout* layout = nullptr;
    menuBar_ = MakeWindowBody(this, body_, layout);
    grid_ = new QTableWidget(body_);
    grid_->setObjectName("StringGrid1");
    grid_->setToolTip("Double click for switching editable mode");
    grid_->setStatusTip("Double click for switching editable mode");
    grid_->verticalHeader()->hide();
    grid_->setShowGrid(true);
    grid_->setTabKeyNavigation(true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->installEventFilter(this);
    layout->addWidget(grid_, 1);
    setWidget(body_);
    buildMenus();

    // A click leaves whole-row selection so that a single cell can be
    // edited; a double click returns to it.
    connect(grid_, &QTableWidget::cellClicked, this,
            [this] { grid_->setSelectionBehavior(QAbstractItemView::SelectItems); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this,
            [this] { grid_->setSelectionBehavior(QAbstractItemView::SelectRows); });
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_ || !item) return;
        if (item->text() != item->data(OriginalTextRole).toString()) Modified = true;
    });
    if (EditStatW > 0 && EditStatH > 0) resize(EditStatW, EditStatH);
}

TGridForm1::~TGridForm1() {
    --LiveTables;
    if (DocumentArea() && mdiArea() == DocumentArea()) SetMergedMenus(body_, {});
}

void TGridForm1::buildMenus() {
    gridMenu_ = menuBar_->addMenu("&Grid");
    gridMenu_->setObjectName("Grid2");
    QAction* editable = gridMenu_->addAction("&Editable");
    editable->setObjectName("Editable1");
    editable->setCheckable(true);
    editable->setChecked(true);
    editable->setEnabled(false);
    QAction* save = gridMenu_->addAction("Sa&ve Grid into a file");
    save->setObjectName("SaveEdit1");
    connect(save, &QAction::triggered, this, [this] { SaveEdit1Click(); });
    QAction* closeItem = gridMenu_->addAction("Cl&ose Grid");
    closeItem->setObjectName("CloseGrid1");
    connect(closeItem, &QAction::triggered, this, [this] { close(); });

    // The hidden File menu only keeps the frame's "Save Series" off while the
    // table is the active window.
    fileMenu_ = menuBar_->addMenu("File");
    QAction* saveSeries = fileMenu_->addAction("Save Series");
    saveSeries->setEnabled(false);
    fileMenu_->menuAction()->setVisible(false);

    // Saving the series from the frame while the table is active first puts
    // the table's edits into the open data, so that the file gets what the
    // user sees.
    SetForwardedCommand(body_, "Save1", [this] {
        if (Modified) {
            if (!GridToSeries()) return;
            Modified = false;
            ws.DataModified = true;
        }
        FrameCommand("Save1");
    });
}

void TGridForm1::placeMenus() {
    const bool merged = DocumentArea() && mdiArea() == DocumentArea();
    menuBar_->setVisible(!merged);
    if (merged) SetMergedMenus(body_, {{2, gridMenu_}});
}

void TGridForm1::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::ParentChange) placeMenus();
}

void TGridForm1::setValueCell(int row, int column, double x, double y, bool pair) {
    if (row < 1 || row > grid_->rowCount() || column >= grid_->columnCount()) return;
    const QString text = qs(GridCellText(x, y, pair));
    auto* item = new QTableWidgetItem(text);
    item->setData(OriginalTextRole, text);
    grid_->setItem(row - 1, column, item);
}

bool TGridForm1::Fill() { return fill(false); }

bool TGridForm1::Refresh() { return fill(true); }

bool TGridForm1::fill(bool keepPlace) {
    const bool haveList = ws.SeriesCount > 0;
    if (!haveList && !ws.CurrentSeries) return false;
    // The cell the user was on and the part of the table in view stay.
    const int keptRow = grid_->currentRow(), keptColumn = grid_->currentColumn();
    const int keptV = grid_->verticalScrollBar()->value(), keptH = grid_->horizontalScrollBar()->value();
    try {
        filling_ = true;
        usesList_ = haveList;
        pair_ = GridPairMode();
        sourceFile_ = ws.CurrentFileName;
        sourceMode_ = ws.SeriesMode;
        setWindowTitle(qs("Data of " + FileNameOnly(ws.CurrentFileName)));
        if (!keepPlace && EditStatW > 0 && EditStatH > 0) resize(EditStatW, EditStatH);

        const bool monthly = IsMonthlyCode(ws.SeriesMode);
        const bool daily = IsDailyCode(ws.SeriesMode);
        ColumnOffset = (monthly || daily || ws.DateSeries) ? 1 : 0;
        const int nSeries = haveList ? ws.SeriesCount : 1;
        // Rows for the longest series, so that no value is left out of the
        // table (and lost when the table writes the series back).
        int dataRows = 0;
        for (int k = 1; k <= nSeries; ++k) {
            Series s = haveList ? ws.SeriesList[k] : ws.CurrentSeries;
            if (s) dataRows = std::max(dataRows, static_cast<int>(Velikost(s)));
        }
        Series first = haveList ? ws.SeriesList[1] : ws.CurrentSeries;
        const double labelYear = first ? first->X : 0.0;
        grid_->clear();
        grid_->setColumnCount(1 + ColumnOffset + nSeries);
        grid_->setRowCount(dataRows);

        QStringList headers;
        for (int c = 0; c < grid_->columnCount(); ++c) headers << QString();
        headers[0] = "Year";
        if (!haveList) headers[1] = "Value";
        if (monthly) {
            headers[1] = "Month";
            headers[2] = "Value";
        } else if (daily) {
            headers[1] = "Day";
            if (!haveList) headers[2] = "Value";
        }
        if (ws.DateSeries) {
            headers[0] = "No";
            headers[1] = "Date";
            headers[2] = "Value";
        }
        if (haveList) {
            for (int k = 1; k <= ws.SeriesCount; ++k) {
                std::string h;
                if (ws.UseSeasonalAggregates) SeasonName(static_cast<uint8_t>(std::min(k, 255)), 2, h);
                else h = (k < 10 ? "N " : "N") + std::to_string(k);
                headers[k + ColumnOffset] = qs(h);
            }
        }
        grid_->setHorizontalHeaderLabels(headers);

        columns_.assign(nSeries, ColumnSource{labelYear, 0.1, 0, false});
        for (int k = 1; k <= nSeries; ++k) {
            Series s = haveList ? ws.SeriesList[k] : ws.CurrentSeries;
            if (!s) continue;
            columns_[k - 1] = ColumnSource{s->X, s->Y, 0, true};
            SeriesCursor cursor = CursorAt(s);
            int32_t index = 0;
            ValuePair pair;
            Precti(index, pair, cursor); // the header
            int r = 0;
            while (!SeriesAtEnd(cursor)) {
                Precti(index, pair, cursor);
                ++r;
                setValueCell(r, k + ColumnOffset, pair.X, pair.Y, pair_);
            }
            columns_[k - 1].length = r;
        }
        relabel(labelYear);

        // Column widths from the widest text as the font draws it (with the
        // cell's margins), so that no value shows as "112..."; then the
        // window shrinks to what the table needs.
        const QFontMetrics metrics(grid_->font());
        const int margin = 2 * grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 12;
        auto widestText = [&](int c) {
            QString longest;
            if (auto* h = grid_->horizontalHeaderItem(c)) longest = h->text();
            for (int row = 0; row < grid_->rowCount(); ++row)
                if (auto* it = grid_->item(row, c); it && it->text().size() > longest.size()) longest = it->text();
            // Digits are the widest characters of a number.
            return std::max(metrics.horizontalAdvance(longest),
                            metrics.horizontalAdvance(QString(longest.size(), QLatin1Char('0')))) + margin;
        };
        defaultColumnWidth_ = 0;
        for (int c = ColumnOffset + 1; c < grid_->columnCount(); ++c)
            defaultColumnWidth_ = std::max(defaultColumnWidth_, widestText(c));
        if (defaultColumnWidth_ == 0) defaultColumnWidth_ = widestText(0);
        grid_->horizontalHeader()->setDefaultSectionSize(defaultColumnWidth_);
        for (int c = 0; c < grid_->columnCount(); ++c) grid_->setColumnWidth(c, defaultColumnWidth_);
        for (int c = 0; c <= ColumnOffset && c < grid_->columnCount(); ++c) grid_->setColumnWidth(c, widestText(c));
        const int rowHeight = grid_->verticalHeader()->defaultSectionSize();
        int w = defaultColumnWidth_ * (grid_->columnCount() + 1);
        if (ws.DateSeries) w += defaultColumnWidth_;
        const int h = rowHeight * (dataRows + 1 + 3);
        if (keepPlace) {
            if (keptRow >= 0 && keptRow < grid_->rowCount() && keptColumn >= 0 && keptColumn < grid_->columnCount())
                grid_->setCurrentCell(keptRow, keptColumn, QItemSelectionModel::NoUpdate);
            grid_->verticalScrollBar()->setValue(keptV);
            grid_->horizontalScrollBar()->setValue(keptH);
        } else {
            resize(std::min(width(), w), std::min(height(), h));
        }
        filling_ = false;
        Modified = false;
        return true;
    } catch (const std::exception& e) {
        filling_ = false;
        ReportException(true, Tag, e, ws);
        return false;
    }
}

// The label columns: years, with the month or day, or the row number and
// the date of a date series.
void TGridForm1::relabel(double labelYear) {
    const bool monthly = IsMonthlyCode(ws.SeriesMode);
    const bool daily = IsDailyCode(ws.SeriesMode);
    // Monthly and daily rows from the month or day of the first value (a
    // differenced series starts in February).
    GapFreeAxis axis = AxisFrom(labelYear, ws.SeriesMode, ws);
    axis.Dates = false;
    for (int r = 1; r <= grid_->rowCount(); ++r) {
        QString label, extra;
        if (ws.DateSeries) {
            label = QString::number(r);
            extra = qs(DateValueText(ws.FirstDateValue + r - 1));
        } else if (monthly || daily) {
            label = qs(axis.Text(r));
            extra = QString::number((axis.FirstStep + r - 1) % axis.StepsPerYear + 1);
        } else {
            label = qs(FormatNumber(0, 0, labelYear + r - 1));
        }
        auto* labelItem = new QTableWidgetItem(label);
        // The first year is changed in the first row; the later labels
        // follow it when the table is written back.
        if (r == 1 && !ws.DateSeries) labelItem->setData(OriginalTextRole, label);
        else labelItem->setFlags(labelItem->flags() & ~Qt::ItemIsEditable);
        grid_->setItem(r - 1, 0, labelItem);
        if (ColumnOffset == 1) {
            auto* extraItem = new QTableWidgetItem(extra);
            extraItem->setFlags(extraItem->flags() & ~Qt::ItemIsEditable);
            grid_->setItem(r - 1, 1, extraItem);
        }
    }
}

std::string TGridForm1::CellText(int row, int column) const {
    if (column < 0 || column >= grid_->columnCount()) return {};
    if (row == 0) {
        auto* h = grid_->horizontalHeaderItem(column);
        return h ? h->text().toStdString() : std::string();
    }
    auto* it = grid_->item(row - 1, column);
    return it ? it->text().toStdString() : std::string();
}

int TGridForm1::RowCount() const { return grid_->rowCount() + 1; }

namespace {
// The series of a value column in memory: entry k of the list, or the
// current series.
Series ColumnSeries(const Workspace& ws, bool usesList, int k) {
    return usesList ? ws.SeriesList[size_t(k)] : ws.CurrentSeries;
}

// Data nodes of a series, counted without a warning about its header.
int NodeCount(Series s) {
    int n = 0;
    for (SeriesNode* node = s ? s->Next : nullptr; node; node = node->Next) ++n;
    return n;
}
} // namespace

bool TGridForm1::sameSource() const {
    // The mode may change between differences and ratios (the cells stay
    // pairs of the same values), not the kind of the cells or their time
    // steps.
    if (ws.CurrentFileName != sourceFile_ || usesList_ != (ws.SeriesCount > 0) || pair_ != GridPairMode() ||
        IsMonthlyCode(ws.SeriesMode) != IsMonthlyCode(uint8_t(sourceMode_)) ||
        IsDailyCode(ws.SeriesMode) != IsDailyCode(uint8_t(sourceMode_)))
        return false;
    const int nSeries = usesList_ ? ws.SeriesCount : 1;
    if (nSeries != static_cast<int>(columns_.size())) return false;
    for (int k = 1; k <= nSeries; ++k) {
        const ColumnSource& src = columns_[size_t(k - 1)];
        Series s = ColumnSeries(ws, usesList_, k);
        if (!s != !src.present) return false;
        if (s && (s->X != src.firstYear || s->Y != src.second || NodeCount(s) != src.length)) return false;
    }
    return true;
}

bool TGridForm1::GridToSeries() {
    if (!sameSource()) {
        // Writing these cells into other data would put values where they
        // do not belong.
        ReportError(true, Tag, "",
                    " Source file of the Data is not actual! \r The changes of the table are not applied ", ws);
        return false;
    }
    try {
        int errors = 0;
        const int nSeries = static_cast<int>(columns_.size());
        // A first year typed into row 1 of the label column moves every
        // series there (whole years for the columns of a file); a pair keeps
        // its second component on the same year.
        std::vector<ColumnSource> written = columns_;
        if (auto* it = grid_->item(0, 0); it && it->data(OriginalTextRole).isValid() &&
                                          it->text() != it->data(OriginalTextRole).toString()) {
            const std::optional<double> typed = ParseReal(Trim(it->text().toStdString()));
            if (!typed || std::abs(*typed) > 100000) {
                ReportError(true, Tag, "", " The first year \"" + Trim(it->text().toStdString()) +
                                               "\" is no year: the series keep their first year ", ws);
            } else {
                const double year = usesList_ ? std::trunc(*typed) : *typed;
                for (ColumnSource& src : written) {
                    if (src.second == src.firstYear) src.second = year;
                    src.firstYear = year;
                }
            }
        }
        std::vector<SeriesOwner> built(nSeries);
        auto typedInto = [this](int column) {
            for (int row = 0; row < grid_->rowCount(); ++row)
                if (auto* it = grid_->item(row, column); it && !Trim(it->text().toStdString()).empty()) return true;
            return false;
        };
        auto edited = [](const QTableWidgetItem* it) {
            return !it || it->text() != it->data(OriginalTextRole).toString();
        };
        for (int k = 1; k <= nSeries; ++k) {
            ColumnSource& src = written[size_t(k - 1)];
            const int column = k + ColumnOffset;
            if (!src.present && !typedInto(column)) continue; // an empty entry stays empty
            // The values in memory now, once as an array: a cell the user
            // left alone keeps the value memory holds, not the one it showed.
            std::vector<ValuePair> current;
            current.reserve(size_t(src.length));
            for (SeriesNode* n = src.present ? ColumnSeries(ws, usesList_, k)->Next : nullptr; n; n = n->Next)
                current.push_back(ValuePair{n->X, n->Y});
            // Rows below a shorter series stay outside it unless the user
            // typed something there.
            int length = grid_->rowCount();
            while (length > src.length) {
                auto* it = grid_->item(length - 1, column);
                if (it && !Trim(it->text().toStdString()).empty()) break;
                --length;
            }
            SeriesCursor cursor;
            Vytvor(0, ValuePair{src.firstYear, src.second}, cursor);
            built[size_t(k - 1)].reset(cursor.Current);
            for (int r = 1; r <= length; ++r) {
                auto* it = grid_->item(r - 1, column);
                double x = Missing_Values;
                double y = pair_ ? Missing_Values : 0.0;
                if (r <= static_cast<int>(current.size())) {
                    x = current[size_t(r - 1)].X;
                    y = current[size_t(r - 1)].Y;
                }
                if (edited(it)) ReadGridCell(it ? it->text().toStdString() : std::string(), pair_, x, y, errors);
                Vloz(r, ValuePair{x, y}, cursor);
            }
            built[size_t(k - 1)].get()->Index = length;
            src.length = length;
            src.present = true;
        }

        ZrusFrontu(ws.CurrentSeries);
        if (usesList_) {
            for (int k = 1; k <= ws.SeriesCount; ++k) ZrusFrontu(ws.SeriesList[k]);
            for (int k = 1; k <= nSeries; ++k) ws.SeriesList[k] = built[k - 1].release();
        } else {
            ws.CurrentSeries = built[0].release();
        }
        columns_ = written;

        // The cells now stand for what the workspace holds.
        filling_ = true;
        if (!columns_.empty()) relabel(columns_.front().firstYear);
        for (int k = 1; k <= nSeries; ++k) {
            Series s = ColumnSeries(ws, usesList_, k);
            SeriesNode* n = s ? s->Next : nullptr;
            for (int row = 0; row < grid_->rowCount(); ++row) {
                if (n) {
                    setValueCell(row + 1, k + ColumnOffset, n->X, n->Y, pair_);
                    n = n->Next;
                } else if (auto* it = grid_->item(row, k + ColumnOffset)) {
                    it->setData(OriginalTextRole, it->text());
                }
            }
        }
        filling_ = false;
        Modified = false;

        if (errors > 0)
            platform::ShowInfo(" Number of errors (replaced with missing values): " + std::to_string(errors));
        // A first year typed, or values made missing, change the period and
        // the count the controller shows.
        OpenDataChanged();
        return true;
    } catch (const std::exception& e) {
        filling_ = false;
        ReportException(true, Tag, e, ws);
        return false;
    }
}

void TGridForm1::SaveEdit1Click() {
    if (!GridToSeries()) return;
    std::string name = ws.CurrentFileName;
    bool written = false;
    if (ws.SeriesMode == 11 && !usesList_) {
        written = Uloz1Frontu(13, 1, name, ws.CurrentSeries, ws);
    } else if (ws.SeriesMode == 31) {
        platform::ShowInfo("Not yet available ...");
    } else {
        written = UlozDoSouboru(0, name, true, ws);
    }
    if (!written) {
        // Nothing reached a file: the edits stay in the open data and the
        // frame asks to save them later; closing the table recalls it.
        ws.DataModified = true;
        Modified = true;
        return;
    }
    Modified = false;
    ws.DataModified = false;
    // A date series saved under any name has lost its dates: the data stay
    // open as they are, and the saved file is not read in their place.
    if (SavingLosesTime(ws)) return;
    // Nor is a file that would not open again as the data saved: the data
    // with the table's edits stay open (and unsaved), and the user learns
    // why.
    const SavedFileCheck check = CheckSavedData(name, ws);
    if (!check) {
        ws.DataModified = true;
        platform::MessageDlg(platform::DlgKind::Warning, NotReopenedText(name, check), platform::Buttons::OK);
        return;
    }
    if (!name.empty()) ws.CurrentFileName = name;
    RenameOpenFile(name, name);
}

bool TGridForm1::HasEdits() const {
    for (int row = 0; row < grid_->rowCount(); ++row)
        for (int c = 0; c < grid_->columnCount(); ++c) {
            if (c > 0 && c <= ColumnOffset) continue;
            const QTableWidgetItem* it = grid_->item(row, c);
            if (!it) continue;
            const QVariant original = it->data(OriginalTextRole);
            if (c == 0 ? original.isValid() && it->text() != original.toString()
                       : it->text() != original.toString())
                return true;
        }
    return false;
}

bool TGridForm1::ApplyEdits() {
    if (!Modified) return false;
    // Cells of data no longer open are refused once, with the reason; the
    // edits already written (a save that did not happen) are only recalled.
    const bool applied = !HasEdits() || GridToSeries();
    Modified = false;
    if (!applied) return false;
    platform::ShowInfo(" The series has/have been changed; \r to make the changes permanent  save the "
                       "series into a file !");
    ws.DataModified = true;
    return true;
}

void TGridForm1::closeEvent(QCloseEvent* event) {
    closing_ = true;
    ApplyEdits();
    QMdiSubWindow::closeEvent(event);
}

bool TGridForm1::eventFilter(QObject* watched, QEvent* event) {
    // An open cell editor takes its own keys, so these reach the grid only
    // outside editing.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Escape || key->key() == Qt::Key_Space) && key->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

TGridForm1* ShowDataInTable() {
    Workspace& ws = ProgramWorkspace();
    if (!ws.CurrentSeries && ws.SeriesCount <= 0) return nullptr;
    auto* form = new TGridForm1();
    AddDocumentWindow(form);
    if (!form->Fill()) {
        delete form;
        return nullptr;
    }
    form->show();
    return form;
}

namespace {
QList<QPointer<TGridForm1>> OpenTables() {
    QList<QPointer<TGridForm1>> tables;
    if (LiveTables == 0) return tables;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* table = qobject_cast<TGridForm1*>(top)) tables.append(table);
        for (TGridForm1* table : top->findChildren<TGridForm1*>()) tables.append(table);
    }
    return tables;
}
} // namespace

void ApplyTableEdits() {
    for (const QPointer<TGridForm1>& table : OpenTables())
        if (table && table->Modified) table->ApplyEdits();
}

void RefreshDataTables() {
    // Writing a table's edits is itself a change of the open data: the
    // refresh it asks for is this one.
    static bool running = false;
    if (running) return;
    running = true;
    for (const QPointer<TGridForm1>& table : OpenTables()) {
        if (!table || table->Closing()) continue;
        if (table->Modified && table->HasEdits()) table->ApplyEdits();
        if (table && !table->Refresh()) table->close();
    }
    // The list windows follow the same data, at the same moment.
    RefreshSeriesLists();
    running = false;
}

void RegisterDataWindowCommands() {
    RegisterCommand("Grid1", [] { ShowDataInTable(); });
    RegisterCommand("List1", [] { List1Click(); });
}
