/*
 * Shows series values as text rows in an MDI list window. SeriesListRows turns a series into rows
 * of time text and value, with a second value for pair series. TListForm1 shows the rows either in
 * a single list (list1_) for one series, or in a page where list2_ shows one workspace series per
 * tab of tabs_, filled tab by tab by fillTab. FrontaNaList and FrontaNaListTabs create and fill a
 * window, List1Click picks between them, and RefreshSeriesLists calls Refresh on every open list
 * and closes those that have nothing left to show. In tab mode list1_ holds only MarkerLine, which
 * ShowSeries checks against the caption to notice a window that no longer matches the current
 * file.
 */
#include "ui/series_list.h"
#include "core/paths.h"
#include "ui/qt_helpers.h"
#include "core/modes.h"

#include "core/errors.h"
#include "core/numtext.h"
#include "core/seasons.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "core/workspace.h"
#include "ui/app_link.h"
#include "ui/window_menus.h"
#include "ui/printing.h"
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The single row ShowTabs puts in the hidden list1_; ShowSeries looks for it to tell a tab window.
const char* const MarkerLine = "fronty";


// The caption of the current file's list, which ShowSeries compares with the window title.
std::string ListCaption() { return "List  " + FileNameOnly(ProgramWorkspace().CurrentFileName); }

// True only for a non-null series in a two-series mode whose X equals its Y; those rows get a
// second value column.
bool ShowsPairs(Series s) { return s && IsTwoSeriesMode(ProgramWorkspace().SeriesMode) && s->X == s->Y; }

// Missing_Values becomes a fixed text; any other value is formatted to width 12 with Dec_Places
// decimals.
std::string ValueText(double v) {
    if (v == Missing_Values) return "     missing ";
    return FormatNumber(12, Dec_Places, v);
}

// Seasonal workspaces label a tab by SeasonName of k, capped at 255 to fit a byte. Other
// workspaces pad the number to two characters: 3 gives " 3", 12 gives "12".
std::string TabLabel(int k) {
    Workspace& ws = ProgramWorkspace();
    if (ws.UseSeasonalAggregates) {
        std::string name;
        SeasonName(static_cast<uint8_t>(std::min(k, 255)), 2, name);
        return name;
    }
    return (k < 10 ? " " : "") + std::to_string(k);
}

// Replaces all items with one addItems call rather than adding rows one by one.
void Fill(QListWidget* list, const std::vector<std::string>& rows) {
    list->clear();
    QStringList items;
    items.reserve(static_cast<int>(rows.size()));
    for (const std::string& r : rows) items << qs(r);
    list->addItems(items);
}

void AddToFrame(TListForm1* form) {
    AddDocumentWindow(form);
}

} // namespace

// Returns no rows for a null series. Otherwise it gives one row per value read after the header,
// each row being the time text, the value, and the second value for pairs.
std::vector<std::string> SeriesListRows(Series series) {
    Workspace& ws = ProgramWorkspace();
    std::vector<std::string> rows;
    if (!series) return rows;
    const bool pairs = ShowsPairs(series);
    // For annual rows, e.g. X of 1950.0 gives 1950, 1951, … from the row counter.
    const long long firstYear = static_cast<long long>(std::floor(series->X));
    // Annual values by their year; monthly, daily and date values at their
    // own time (a decimal time, a date), as every other window shows them.
    const bool annual = StepsPerYear(ws.SeriesMode) == 1 && !ws.DateSeries;
    const GapFreeAxis axis = SeriesAxis(series, ws);
    SeriesCursor cursor = CursorAt(series);
    int32_t index = 0;
    ValuePair pair;
    Precti(index, pair, cursor); // the header
    long long row = 0;
    while (!SeriesAtEnd(cursor)) {
        Precti(index, pair, cursor);
        // Non-annual rows ask the axis for its 1-based position (row + 1), capped at INT32_MAX so
        // the cast cannot wrap.
        std::string line = (annual ? std::to_string(firstYear + row)
                                   : axis.Text(int32_t(std::min<long long>(row + 1, INT32_MAX)))) +
                           ValueText(pair.X);
        if (pairs) line += ValueText(pair.Y);
        rows.push_back(std::move(line));
        ++row;
    }
    return rows;
}

// Builds list1_ for a single series and a hidden page holding list2_ above tabs_. Event filters on
// all three route Escape and arrow keys to eventFilter.
TListForm1::TListForm1(QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("ListForm1");
    QVBoxLayout* layout = nullptr;
    menuBar_ = MakeWindowBody(this, body_, layout);
    list1_ = new QListWidget(body_);
    list1_->setObjectName("ListBox1");
    list1_->installEventFilter(this);
    layout->addWidget(list1_, 1);
    page_ = new QWidget(body_);
    auto* pageLayout = new QVBoxLayout(page_);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    list2_ = new QListWidget(page_);
    list2_->setObjectName("ListBox2");
    list2_->installEventFilter(this);
    pageLayout->addWidget(list2_, 1);
    tabs_ = new QTabBar(page_);
    tabs_->setObjectName("TabSet1");
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setUsesScrollButtons(true);
    tabs_->setToolTip("Switch among series");
    tabs_->installEventFilter(this);
    pageLayout->addWidget(tabs_);
    page_->hide();
    layout->addWidget(page_, 1);
    setWidget(body_);
    // The document font is applied only when a document area exists.
    if (DocumentArea()) {
        list1_->setFont(DocumentFont());
        list2_->setFont(DocumentFont());
    }
    buildMenus();
    // Removing every tab reports index −1, and tab changes are ignored while the page is hidden or
    // the window is closing.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && !page_->isHidden() && !closing_) ShowSeries(index);
    });
    // The height is EditStatH when it is positive, otherwise 300.
    resize(180, EditStatH > 0 ? EditStatH : 300);
}

// The menus merged into the frame are cleared only if this window is in the document area.
TListForm1::~TListForm1() {
    if (DocumentArea() && mdiArea() == DocumentArea()) SetMergedMenus(body_, {});
}

void TListForm1::buildMenus() {
    auto add = [this](QMenu* menu, const QString& text, const QString& name, QKeySequence key,
                      std::function<void()> handler) {
        return AddWindowAction(this, menu, text, name, key, std::move(handler));
    };
    listMenu_ = menuBar_->addMenu("&List");
    add(listMenu_, "&Font ...", "Font1", {}, [this] { Font1Click(); });
    add(listMenu_, "Cl&ose List", "CloseList1", {}, [this] { close(); });

    // The File items of the frame, reachable while the list is active.
    fileMenu_ = menuBar_->addMenu("&File");
    add(fileMenu_, "&New ...", "New1", {}, [] { FrameCommand("New1"); });
    add(fileMenu_, "&Open ...", "Open1", {}, [] { FrameCommand("Open1"); });
    add(fileMenu_, "&Merge 2 Files ...", "Merge2Files1", {}, [] { RunFrameCommand("Merge2Files1"); });
    // The frame closes the file first; then this list, which showed that file, closes as well.
    auto closeFile = [this] {
        FrameCommand("Close1");
        close();
    };
    // Only the frame's command runs; this window is left to be closed by that command.
    auto closeAll = [] {
        FrameCommand("CloseAll");
    };
    add(fileMenu_, "&Close  ", "Close1", {}, closeFile);
    add(fileMenu_, "Close All", "CloseAll1", {}, closeAll);
    // The frame's own items do these two while the list is active.
    SetForwardedCommand(body_, "Close1", closeFile);
    SetForwardedCommand(body_, "CloseAll2", closeAll);
    // Ctrl+S stays the frame's shortcut, so that it is never ambiguous.
    add(fileMenu_, "&Save Series ...", "Save1", {}, [] { FrameCommand("Save1"); });
    // Print is the one item in this menu that gets its own shortcut here.
    add(fileMenu_, "&Print ...", "Print1", QKeySequence("Ctrl+P"), [this] { Print1Click(); });
    add(fileMenu_, "Prin&t Setup ...", "PrintSetup1", {}, [] { RunFrameCommand("PrintSetup1"); });
    add(fileMenu_, "E&xit", "EXit1", {}, [] { FrameCommand("EXit1"); });
    fileMenu_->menuAction()->setVisible(false);
}

// Inside the document area the window's own menu bar is hidden and its List menu is merged into
// the frame's menus at position 2. Anywhere else the window's own bar is shown.
void TListForm1::placeMenus() {
    const bool merged = DocumentArea() && mdiArea() == DocumentArea();
    menuBar_->setVisible(!merged);
    if (merged) SetMergedMenus(body_, {{2, listMenu_}});
}

void TListForm1::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    // The window is re-parented when it enters or leaves the document area, so the menus are
    // placed again then.
    if (event->type() == QEvent::ParentChange) placeMenus();
}

// list2_ is shown whenever the tab page is, and list1_ otherwise.
QListWidget* TListForm1::visibleList() const { return page_->isHidden() ? list1_ : list2_; }

// The texts of the list in view, in order; printing uses them.
std::vector<std::string> TListForm1::Lines() const {
    std::vector<std::string> lines;
    QListWidget* list = visibleList();
    for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
    return lines;
}

// Leaves the tabs with no current series shown. Signals are blocked so that clearing and adding
// tabs does not run ShowSeries, and the caller picks the tab and fills it.
void TListForm1::ShowTabs(const std::vector<std::string>& labels) {
    Fill(list1_, {MarkerLine});
    list1_->hide();
    page_->show();
    const QSignalBlocker block(tabs_);
    while (tabs_->count() > 0) tabs_->removeTab(0);
    for (const std::string& l : labels) tabs_->addTab(qs(l));
}

// The tab index is 0-based and series numbers are 1-based. A tab out of range selects series 1.
void TListForm1::ShowSeries(int tab) {
    Workspace& ws = ProgramWorkspace();
    const bool marked = list1_->count() > 0 && list1_->item(0)->text() == MarkerLine;
    int k = tab + 1;
    if (tab < 0 || tab >= tabs_->count()) k = 1;
    // The workspace keeps the selection in one byte; a series beyond its
    // range leaves no selection rather than a wrong one.
    ws.SelectedSeriesNo = k <= 255 ? static_cast<uint8_t>(k) : 0;
    // A tab window whose caption no longer matches the current file is closed instead of showing
    // series of another file.
    if (marked && windowTitle().toStdString() != ListCaption()) {
        // Set before the message box so that the tab handler and Refresh do nothing while the
        // window closes.
        closing_ = true;
        platform::MessageDlg(platform::DlgKind::Warning,
                             " Source file of the Data is not actual! \n The form  will by closed ",
                             platform::Buttons::OK);
        close();
        return;
    }
    fillTab(k);
}

// A number out of range, or a missing series, leaves list2_ showing what it had.
void TListForm1::fillTab(int k) {
    Workspace& ws = ProgramWorkspace();
    if (k < 1 || k > ws.SeriesCount || k > MaxSeriesCount || !ws.SeriesList[k]) return;
    try {
        std::vector<std::string> rows = SeriesListRows(ws.SeriesList[k]);
        // With five series, the first row gets a season name from the array below; the checks
        // above keep k between 1 and 5.
        if (ws.SeriesCount == 5 && !rows.empty()) {
            static const char* const seasons[5] = {"Winter", "Spring", "Summer", "Autumn", "YEAR"};
            rows[0] += std::string("         ") + seasons[k - 1];
        }
        Fill(list2_, rows);
    } catch (const std::exception& e) {
        // An exception while building rows is reported, and Fill is not reached, so list2_ keeps
        // its earlier rows.
        ReportException(true, "mdizaklad.FrontaNaListTabs", e, ws);
    }
}

// Returns false when there is no file or no series to show, and RefreshSeriesLists then closes the
// window. A window already closing reports true so it is not closed twice.
bool TListForm1::Refresh() {
    Workspace& ws = ProgramWorkspace();
    if (closing_) return true;  // on its way out already
    if (ws.CurrentFileName.empty() || (ws.SeriesCount <= 0 && !ws.CurrentSeries)) return false;
    // For example, number_ 3 gives "(3) " before the caption, and 0 gives none.
    const std::string number = number_ > 0 ? "(" + std::to_string(number_) + ") " : std::string();
    setWindowTitle(qs(number + ListCaption()));
    if (ws.SeriesCount > 0) {
        const int count = std::min<int>(ws.SeriesCount, MaxSeriesCount);
        std::vector<std::string> labels;
        labels.reserve(size_t(count));
        for (int k = 1; k <= count; ++k) labels.push_back(TabLabel(k));
        // The tab in view stays; the selection of the workspace is not
        // touched by a refresh.
        const int kept = page_->isHidden() ? -1 : tabs_->currentIndex();
        ShowTabs(labels);
        const int tab = kept >= 0 && kept < count ? kept : 0;
        {
            // Signals are blocked so that ShowSeries is not run; fillTab is called directly and
            // SelectedSeriesNo is left as it was.
            const QSignalBlocker block(tabs_);
            tabs_->setCurrentIndex(tab);
        }
        fillTab(tab + 1);
    } else {
        // Without a series count, the window falls back to the single list of CurrentSeries.
        page_->hide();
        list1_->show();
        Fill(list1_, SeriesListRows(ws.CurrentSeries));
    }
    return true;
}

// Starts from the font of the list in view and applies the choice to both lists, so switching
// lists keeps it.
void TListForm1::Font1Click() {
    QFont chosen = visibleList()->font();
    if (!ChooseFont(chosen)) return;
    list1_->setFont(chosen);
    list2_->setFont(chosen);
}

// Prints the rows of the list in view in that list's font.
void TListForm1::Print1Click() {
    QStringList lines;
    for (const std::string& line : Lines()) lines << qs(line);
    PrintLines(lines, visibleList()->font(), "mdizaklad.Print1Click");
}

// Escape closes the window. Left and Right without modifiers cycle the tabs with wrap-around: with
// 4 tabs, Left on tab 0 goes to tab 3. The index change then runs ShowSeries through the tab
// handler.
bool TListForm1::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == list1_ || watched == list2_ || watched == tabs_) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        const int n = tabs_->count();
        if (!page_->isHidden() && n > 0 && key->modifiers() == Qt::NoModifier) {
            if (key->key() == Qt::Key_Left) {
                tabs_->setCurrentIndex((tabs_->currentIndex() - 1 + n) % n);
                return true;
            }
            if (key->key() == Qt::Key_Right) {
                tabs_->setCurrentIndex((tabs_->currentIndex() + 1) % n);
                return true;
            }
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

// Returns nullptr for a null series or after an exception, which is reported. The width is 180 for
// pair series and 150 otherwise, and a positive number is shown as "(n) " before the caption.
TListForm1* FrontaNaList(Series series, int number) {
    Workspace& ws = ProgramWorkspace();
    if (!series) return nullptr;
    try {
        auto* form = new TListForm1();
        AddToFrame(form);
        form->number_ = number;
        std::string caption = number > 0 ? "(" + std::to_string(number) + ") " : std::string();
        form->setWindowTitle(qs(caption + ListCaption()));
        form->resize(ShowsPairs(series) ? 180 : 150, form->height());
        Fill(form->List(), SeriesListRows(series));
        form->show();
        return form;
    } catch (const std::exception& e) {
        ReportException(true, "mdizaklad.FrontaNaList", e, ws);
        return nullptr;
    }
}

// Needs at least one workspace series. The tab opened is SelectedSeriesNo (1-based) when it is in
// range. Otherwise a seasonal workspace with five series opens the fifth tab, and anything else
// opens the first tab. ShowSeries then runs once directly, because the index was set with signals
// blocked.
TListForm1* FrontaNaListTabs() {
    Workspace& ws = ProgramWorkspace();
    if (ws.SeriesCount <= 0) return nullptr;
    try {
        auto* form = new TListForm1();
        AddToFrame(form);
        std::vector<std::string> labels;
        const int count = std::min<int>(ws.SeriesCount, MaxSeriesCount);
        labels.reserve(count);
        for (int k = 1; k <= count; ++k) labels.push_back(TabLabel(k));
        form->ShowTabs(labels);
        form->setWindowTitle(qs(ListCaption()));
        form->resize(282, form->height());
        int selected = 0;
        if (ws.SelectedSeriesNo >= 1 && ws.SelectedSeriesNo <= count) selected = ws.SelectedSeriesNo - 1;
        else if (ws.UseSeasonalAggregates && count == 5) selected = 4;
        {
            const QSignalBlocker block(form->Tabs());
            form->Tabs()->setCurrentIndex(selected);
        }
        form->ShowSeries(selected);
        form->show();
        return form;
    } catch (const std::exception& e) {
        ReportException(true, "mdizaklad.FrontaNaListTabs", e, ws);
        return nullptr;
    }
}

// Does nothing without a current file. With workspace series it opens the tab window, otherwise
// the single list of CurrentSeries.
void List1Click() {
    Workspace& ws = ProgramWorkspace();
    if (ws.CurrentFileName.empty()) return;
    if (ws.SeriesCount > 0) FrontaNaListTabs();
    else FrontaNaList(ws.CurrentSeries, 0);
}

// The windows are collected first as QPointers because Refresh or close can delete a window, which
// nulls its pointer. Both top-level windows and their children are searched.
void RefreshSeriesLists() {
    QList<QPointer<TListForm1>> lists;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* list = qobject_cast<TListForm1*>(top)) lists.append(list);
        for (TListForm1* list : top->findChildren<TListForm1*>()) lists.append(list);
    }
    for (const QPointer<TListForm1>& list : lists)
        if (list && !list->Refresh()) list->close();
}
