/*
 * Builds the frame's menu bar, tool bar and right-click popup out of QActions identified by object
 * name, each carrying a "command" property that names what it runs. A triggered item goes through
 * dispatch, which refuses during a busy job unless the command is listed as harmless, prefers a
 * handler forwarded by the active child window, and otherwise runs the registered command.
 * UpdateMenuState recomputes every item's enabled and checked state from the workspace's mode and
 * counts; popup items and tool buttons then copy their twins in the menus. MergeChildMenus splices
 * a child window's menus into the bar by group number. menuFrame, set by BuildFrameMenus, is the
 * state all of these share: before it is set, or after the frame is gone, FrameAction finds
 * nothing and the frame commands do nothing.
 */
#include "app/menus.h"
#include "ui/window_menus.h"
#include "core/modes.h"

#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/busy_jobs.h"
#include "ui/commands.h"
#include "ui/edit_form.h"
#include "app/frame_form.h"
#include "app/help_menu.h"
#include "app/series_controller.h"
#include "platform/platform.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QShortcut>
#include <QVBoxLayout>
#include <QStatusBar>
#include <QToolBar>

#include "core/descriptive.h"
#include "core/errors.h"
#include "core/graph_scale.h"
#include "core/memory_info.h"
#include "core/transforms.h"
#include "core/writers.h"
#include "ui/graph_form.h"
#include "ui/query_dialogs.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <map>
#include <random>

namespace {

// The minimised windows in the order they were opened, side by side from
// the bottom left corner of the area, a new row above when one is full;
// the other windows stay where they are.
void ArrangeMinimisedWindows(QMdiArea* area) {
    if (!area) return;
    const QSize room = area->viewport()->size();
    // Rows are filled upward from the bottom edge. Example: in a 300-pixel-wide area, minimised
    // windows 120 wide and 30 high go to x 0 and 120; the third (240+120 > 300) starts a new row
    // 30 pixels higher.
    int x = 0, bottom = room.height(), rowHeight = 0;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        // Only visible, minimised windows are placed; normal and maximised ones are not touched.
        if (!sub->isMinimized() || sub->isHidden()) continue;
        const QSize size = sub->size();
        // The x > 0 test gives a window wider than the whole area a row of its own instead of
        // starting an empty row.
        if (x > 0 && x + size.width() > room.width()) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        sub->move(x, bottom - size.height());
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
}

// A QPointer, so it becomes null when the frame is destroyed and every use below then returns
// early.
QPointer<TFrameForm1> menuFrame;

// Commands that may run while a long job lets the event loop turn: they
// neither free nor replace data the job reads.
const QSet<QString>& commandsAllowedWhileBusy() {
    // These are command names (the "command" property), not object names, so popup twins such as a
    // PM item running "Help2" would be matched by their command.
    static const QSet<QString> s = {"Tile1", "Cascade1", "ArrangeIcons1", "ToolBar2", "StatusBar2",
                                    "Help2", "Documentation1", "ShowErrorlogfile1", "AboutProgram1",
                                    "Softwarewebpage1", "MemoryInfo1"};
    return s;
}

// Items that stay disabled whatever the state.
const QSet<QString>& alwaysDisabled() {
    // Object names; UpdateMenuState checks this set after every other rule, so no rule can turn
    // these items on.
    static const QSet<QString> s = {"ParcialAutocorrelation1", "Plotas3DSignificant1", "AllSer1",
                                    "Introduction1"};
    return s;
}

// The widget inside the active MDI subwindow; null when there is no frame or no active child.
QWidget* activeChildContent() {
    if (!menuFrame) return nullptr;
    QMdiSubWindow* sub = menuFrame->mdiArea()->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

// Runs the item: the active child's forwarded handler first, else the
// registered command.
void dispatch(QAction* action) {
    // The item is looked up twice in the child: by its own object name and then by its command. An
    // item that shares another's command can therefore be forwarded differently.
    const QString name = action->objectName();
    const QString command = action->property("command").toString();
    // RefuseWhileBusy is only asked for commands outside the allowed set, so Tile, Help and the
    // like still work during a long job.
    if (!commandsAllowedWhileBusy().contains(command) && RefuseWhileBusy()) {
        // A checkable item toggled itself already: put it back.
        if (action->isCheckable()) action->setChecked(!action->isChecked());
        return;
    }
    if (QWidget* child = activeChildContent()) {
        std::function<void()> handler = ForwardedCommandOf(child, name);
        if (!handler) handler = ForwardedCommandOf(child, command);
        if (handler) {
            // A forwarded handler replaces the frame's command entirely; the registered command
            // does not run as well.
            handler();
            return;
        }
    }
    // Reached when there is no active child or the child forwards neither name.
    RunCommand(command);
}

QAction* makeAction(QObject* owner, const QString& name, const QString& caption,
                    const QString& shortcut = {}, const QString& hint = {}, const QString& command = {}) {
    auto* a = new QAction(caption, owner);
    a->setObjectName(name);
    // Without an explicit command the object name doubles as the command; "Open1" runs "Open1",
    // while "PMOpen" is given "Open1" explicitly.
    a->setProperty("command", command.isEmpty() ? name : command);
    if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut));
    if (!hint.isEmpty()) {
        a->setStatusTip(hint);
        a->setToolTip(hint);
    }
    // The action is the connection's context, so the connection ends with the action.
    QObject::connect(a, &QAction::triggered, a, [a] { dispatch(a); });
    return a;
}

QAction* item(QMenu* menu, const QString& name, const QString& caption, const QString& shortcut = {},
              const QString& hint = {}, const QString& command = {}) {
    QAction* a = makeAction(menu, name, caption, shortcut, hint, command);
    menu->addAction(a);
    return a;
}

// A hidden item whose shortcut still works: it lives on the frame, not in
// a menu (Qt ignores the shortcuts of invisible actions).
QAction* hiddenItem(TFrameForm1* frame, const QString& name, const QString& caption,
                    const QString& shortcut, const QString& command = {}) {
    QAction* a = makeAction(frame, name, caption, shortcut, {}, command);
    // ApplicationShortcut lets the key work while any window of the program, including an MDI
    // child, has the focus.
    a->setShortcutContext(Qt::ApplicationShortcut);
    frame->addAction(a);
    return a;
}

QMenu* topMenu(TFrameForm1* frame, const QString& name, const QString& caption, int group) {
    QMenu* m = frame->menuBar()->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name + "Menu");
    // The group number orders the frame's menus against a child's merged menus; several menus
    // share 6, so a child's group-6 menu replaces all of them at once.
    m->menuAction()->setProperty("group", group);
    return m;
}

QMenu* subMenu(QMenu* parent, const QString& name, const QString& caption) {
    QMenu* m = parent->addMenu(caption);
    m->setObjectName(name);
    // The submenu's action takes the same name as the menu, so FrameAction finds it as a QAction
    // by that name.
    m->menuAction()->setObjectName(name);
    return m;
}

// Builds one TRightClickButton per table row, each with a left-click command and an optional
// right-click command. Only tbStatistical, tbGrid and tbGraf have a second command. The buttons
// run commands through RunFrameCommand, not through a QAction.
void buildToolBar(TFrameForm1* frame) {
    QToolBar* bar = frame->addToolBar("Tools");
    bar->setObjectName("ToolBar1");
    bar->setToolTip("Left click for a fuction / Right Click for an alternative one");
    bar->setStatusTip(bar->toolTip());
    bar->setMovable(false);
    struct B { const char* name; const char* text; const char* hint; const char* click; const char* right; };
    static const B buttons[] = {
        {"tbOpen", "Open", "Open file", "Open1", ""},
        {"tbSave", "Save", " Save Series as ...", "Save1", ""},
        {"tbGrid", "Table", "Show data in table / Right click - Edit file", "Grid1", "Edit1"},
        {"tbGraf", "Plot", "Plot series / Right click - Differences-Ratios", "Graf1", "GraphDif1"},
        {"tbAdjust", "Adjust", "Adjust series", "Adjust1", ""},
        {"tbStatistical", "Stat", "Statistical characteristics / Right click - for All series", "Statistical1",
         "StatisticsForAllSeries1"},
        {"tbPolynomial", "Poly", "Polynomial regression", "polynomalRegresion1", ""},
        {"tbCumulative", "CumDev", "Cumulative deviations", "CumulatioveDeviations1", ""},
        {"tbBivar", "Bivar", "Bivariate test", "Bivar1", ""},
        {"tbAlexandersson", "SNHT", "Alexandersson test", "Alexanderssontest1", ""},
        {"tbAutocorrelation", "AC", "Autocorrelation", "Autocorrelation1", ""},
        {"tbPSBlackmanTukey", "B&&T", "PS - Blackman & Tukey", "PSBlackmanTukey1", ""},
        {"tbPSMESA", "MESA", "PS - MESA", "PSMESA1", ""},
        {"tbPSdynamicMESA", "3D", "Dynamic MESA - 3D", "PSdynamicMESA1", ""},
        {"tbDyn2d", "2D", "Dynamic MESA - 95% - 2D", "Dyn2d1", ""},
        {"tbCoherence", "Coh", "Coherency analysis", "CoherenceAnalysis1", ""},
        {"tbGauss", "Gauss", "Low pass filter (Gauss)", "Gaussfilter1", ""},
        {"tbBandPass", "Band", "Band pass filter (direct)", "BandPassFilterDirect1", ""},
        {"tbSettings", "Set", "Settings", "Settings1", ""},
        {"tbExit", "Exit", " Quit Vemtar", "EXit1", ""},
        {"tbEdit", "Edit", "Edit file", "Edit1", ""},
    };
    for (const auto& b : buttons) {
        auto* button = new TRightClickButton(b.name, b.click, b.right, b.hint, bar);
        button->setText(b.text);
        QAction* holder = bar->addWidget(button);
        holder->setObjectName(QString(b.name) + "Holder");
        // tbEdit is created but hidden through its holder action; UpdateMenuState still enables or
        // disables it.
        if (QString(b.name) == "tbEdit") holder->setVisible(false);
    }
}

void buildPopup(TFrameForm1* frame) {
    auto* popup = new QMenu(frame);
    popup->setObjectName("PopupMenu1");
    // Every popup item names the main menu item's command, so the two run the same handler;
    // UpdateMenuState skips PM names and copies their state from the twins instead.
    item(popup, "PMOpen", "&Open File", {}, {}, "Open1");
    item(popup, "PMEdit", "&Edit File", {}, {}, "Edit1");
    item(popup, "PMGrid", "&Show Data in Table", {}, {}, "Grid1");
    item(popup, "PMMerge", "&Merge Two Files", {}, {}, "Merge2Files1");
    item(popup, "PMSave", "Sa&ve Series", {}, {}, "Save1");
    item(popup, "PMCloseAll", "Close &All Files", {}, {}, "CloseAll2");
    popup->addSeparator()->setObjectName("PMLine1");
    item(popup, "PMGraf", "&Graph (Plot Series)", {}, {}, "Graf1");
    item(popup, "PMGraphDif", "Graph (P&lot Diffs/Ratios)", {}, {}, "GraphDif1");
    item(popup, "PMAdjust", "Adj&ust Series", {}, {}, "Adjust1");
    item(popup, "PMStatistical", "Sta&tistical Characteristics", {}, {}, "Statistical1");
    popup->addSeparator();
    item(popup, "PMuDif", "Use &Differences", {}, {}, "uDif1")->setCheckable(true);
    item(popup, "PMuRat", "Use &Ratios", {}, {}, "uRat1")->setCheckable(true);
    // PMSeason is the one popup item with a command of its own; RegisterFrameCommands gives it a
    // handler that toggles the controller's check box without setting EventsEnabled.
    item(popup, "PMSeason", "Use Seasonal Av&erages", {}, {}, "PMSeason")->setCheckable(true);
    popup->addSeparator();
    item(popup, "PMSettings", "Options - &Settings", {}, {}, "Settings1");
    frame->setPopupMenu(popup);
    // The hint of the frame's free area, where the right click opens it.
    frame->mdiArea()->viewport()->setStatusTip("Right click for popup menu");
}
} // namespace

TRightClickButton::TRightClickButton(const QString& name, const QString& command_, const QString& rightCommand_,
                                     const QString& hint, QWidget* parent)
    : QToolButton(parent), command(command_), rightCommand(rightCommand_) {
    setObjectName(name);
    setToolTip(hint);
    setStatusTip(hint);
    // A left click runs the command through the frame; the right button is handled in
    // mouseReleaseEvent below.
    connect(this, &QToolButton::clicked, this, [this] { RunFrameCommand(command); });
}

void TRightClickButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // rightEnabled is set only by UpdateMenuState, so before the first update a right click
        // does nothing. The event is accepted either way, so a right release never reaches
        // QToolButton as a click.
        if (!rightCommand.isEmpty() && rightEnabled) RunFrameCommand(rightCommand);
        event->accept();
        return;
    }
    QToolButton::mouseReleaseEvent(event);
}

// The context menu is suppressed only for buttons that have a right-click command; the others keep
// the default behaviour.
void TRightClickButton::contextMenuEvent(QContextMenuEvent* event) {
    if (rightCommand.isEmpty()) {
        QToolButton::contextMenuEvent(event);
        return;
    }
    event->accept();
}

// Stores the frame first so that FrameAction and the command handlers can find it. Menus are built
// before the tool bar and popup. Items given no explicit command run the command of their own
// name.
void BuildFrameMenus(TFrameForm1* frame) {
    menuFrame = frame;
    const QString sep(PathSeparator);

    QMenu* file = topMenu(frame, "File1", "&File", 0);
    item(file, "New1", "&New ...", "Ctrl+N");
    item(file, "DownloadfromKemvora1", "&Download from Zevide ...");
    item(file, "Open1", "&Open ...", "Ctrl+O");
    item(file, "Merge2Files1", "&Merge Two Files ...", "Ctrl+Shift+M");
    item(file, "Close1", "&Close", "Ctrl+F4");
    item(file, "CloseAll2", "C&lose All");
    file->addSeparator();
    item(file, "Save1", "&Save Series as ...", "Ctrl+S");
    file->addSeparator();
    item(file, "PrintSetup1", "Prin&t Setup ...");
    // The caption ends with the platform's path separator, giving "Data/" or "Data\".
    item(file, "SetcurrentdirectorytoHomeData1", "Set directory to Data" + sep);
    QAction* nline = file->addSeparator();
    nline->setObjectName("NLine");
    item(file, "Nsoub1", "&1  ");
    item(file, "Nsoub2", "&2  ");
    file->addSeparator();
    item(file, "EXit1", "E&xit", {}, " Quit Vemtar");

    QMenu* view = topMenu(frame, "View1", "&View", 1);
    item(view, "Edit1", "View && &Edit File", "Ctrl+E");
    item(view, "Grid1", "&Show Data in Table", "Ctrl+D");
    item(view, "List1", "&List Series Individually");
    item(view, "Graf1", "&Graph - Plot Series", "Ctrl+G");
    item(view, "GraphDif1", "Graph - P&lot Diffs/Ratios", "Ctrl+Shift+G");
    item(view, "GraphScatterplot1", "Graph - Sca&tterplot");
    item(view, "PlotAllSeries1", "Graph - All Series of a File");
    item(view, "GraphPlotAllSeries1", "Graph - a Series of All files");

    QMenu* elg = topMenu(frame, "ELG1", "E-L-G", 2);
    elg->menuAction()->setStatusTip("Used by Edit, List or Graph");
    // The E-L-G menu starts empty and disabled here.
    elg->setEnabled(false);

    QMenu* tools = topMenu(frame, "Tools1", "&Tools", 3);
    item(tools, "Adjust1", "&Adjust Series ");
    item(tools, "MultiOpen1", "(Multi)Open &Files");
    item(tools, "SelFromFiles1", "Automation - &Gather from All Files ...");
    item(tools, "Average1", "Create &Reference Series ");
    item(tools, "ReplaceMissingValues1", "&Complete Missing Values");
    item(tools, "SeriesofMontlyValues1", "One Series of &Montly Values");
    item(tools, "SeriesofMonthlyDeviations1", "One Series of Monthly &Deviations");
    item(tools, "RadomSeries1", "Ge&nerate Random Series ");

    QMenu* stats = topMenu(frame, "Statistics1", "&Statistics", 6);
    item(stats, "Statistical1", "Statistical &Characteristics", "Shift+F1");
    item(stats, "StatisticsForAllSeries1", "Statistical Charactesistics for A&ll Series");
    item(stats, "Normal1", "&Normal Distribution (Histogram)", "Shift+F3");
    item(stats, "polynomalRegresion1", "&Polynomial Regression (X=time)", {}, "Dependance of the series on time");
    item(stats, "LinearRegresion1", "&Multivariate Linear Regression");
    item(stats, "DetailMultivariateRegression1", "M&ultivariate Linear Regression (Stepwise)");
    item(stats, "MoreLines1", "&Regression for Several Parts ...");
    // Shift+F2 opens the Statistics menu by making it the bar's active action, rather than running
    // an item.
    auto* statsKey = new QShortcut(QKeySequence("Shift+F2"), frame);
    statsKey->setObjectName("StatisticsShortcut");
    QObject::connect(statsKey, &QShortcut::activated, frame, [frame, stats] {
        frame->menuBar()->setActiveAction(stats->menuAction());
    });

    QMenu* h1 = topMenu(frame, "Homog11", "Homog &1", 6);
    item(h1, "CumulatioveDeviations1", "Cumulative &Deviations");
    item(h1, "Ttest1", "T - &test");
    item(h1, "WorsleyLilkelihoodRatioTest1", "&Worsley Lilkelihood Ratio Test");
    item(h1, "BayesianProcedures1", "&Bayesian Procedures");
    item(h1, "MannWhitneyPettittest1", "&Mann-Whitney-Pettit Test");
    item(h1, "PenalizedmaximalttestPMT1", "Penalized maximal t-test (PMT)", "Shift+F5");
    h1->addSeparator();
    item(h1, "SNHTforsingleSeries1", "&SNHT - Single Series (shift)", "Shift+F6");
    item(h1, "SNHTIISingle1", "SNHT version II (shift)");
    item(h1, "SNHTSingle1", "SNHT - Two Stand. Deviations ");
    item(h1, "SNHTDoubleShiftSingle1", "SNHT - &Double Shift ");
    item(h1, "SNHTTrendSingle1", "SNHT - T&rend ");
    item(h1, "EasterlingPeterson1", "&Easterling && Peterson Test ");
    h1->addSeparator();
    item(h1, "UserDefinedHomogenisation1", "&User Defined Homogenization");
    item(h1, "PlotAdjustmentsvisualise1", "Plot (Visualize) Adjustments ");

    QMenu* h2 = topMenu(frame, "Homog21", "Homog &2", 6);
    item(h2, "CraddockTest1", "&Craddock's Test");
    item(h2, "DoubleMassCurve1", "Double &Mass Curve");
    h2->addSeparator();
    item(h2, "Alexanderssontest1", "SNHT  (&Alexandesson Test, shift) ", "Shift+F8");
    item(h2, "SNHTII1", "SNHT version II (shift)");
    item(h2, "SNHTfortwoVariants1", "SNHT - Two &Standard Deviations");
    item(h2, "SNHTDoubleShift1", "SNHT - &Double Shift");
    item(h2, "SNHTfortrends1", "SNHT - &Trend");
    item(h2, "Bivar1", "&Bivariate Test", "Shift+F9");
    item(h2, "EasterlingPetersonTest1", "&Easterling && Peterson Test");
    QMenu* vincent = subMenu(h2, "VincentTestMenu1", "Vincent Test");
    item(vincent, "VincentTest1", "Vincent Test - &Homogeneous Series");
    item(vincent, "VincentTestTrend1", "Vincent Test - Tre&nd ");
    item(vincent, "VincentTestStep1", "&Vincent Test - Step");
    item(vincent, "VincentTesttredsbeforeandafterastep1", "Vincent Test - Trends be&fore and after a Step");
    h2->addSeparator();
    // The second item runs the same command but keeps its own name, so the H2 rule in
    // UpdateMenuState governs it separately from the Homog 1 copy.
    item(h2, "UserDefinedHomogenisation2", "&User Defined Homogenization", {}, {}, "UserDefinedHomogenisation1");
    item(h2, "PlotVisualizeAdjustments1", "Plot (Visualize) Adjustments ");

    QMenu* a1 = topMenu(frame, "Analyse11", "A&nalyse 1", 6);
    item(a1, "Autocorrelation1", "&Autocorrelation        ");
    item(a1, "ParcialAutocorrelation1", "Partial A&utocorrelation");
    item(a1, "Periodogram1", "&Periodogram");
    item(a1, "PowerSpectrumWMO1", "Power Spectrum - &Tukey");
    item(a1, "PSBlackmanTukey1", "PS  -  &Blackman && Tukey", "Ctrl+F2");
    item(a1, "PSMESA1", "PS  -  &MESA", "Ctrl+F3");
    QMenu* dyn = subMenu(a1, "DynamicMESA1", "PS  -  &Dynamic MESA");
    item(dyn, "PSdynamicMESA1", "Plot as &3D  ", "Ctrl+F5");
    item(dyn, "Dyn3dsygn1", "Plot as 3D - &Significant only");
    item(dyn, "Dyn2d1", "Plot as &2D - Significant only ", "Ctrl+F6");

    QMenu* a2 = topMenu(frame, "Analyse21", "&Analyse 2", 6);
    item(a2, "CorrAnalysis1", "Cross-correl&ation ");
    item(a2, "PSforbothSeries1", "PS  for tw&o Series    (B&&T)");
    item(a2, "PSforbothSeriesMESA1", "PS  for &two Series    (MESA)");
    item(a2, "Cospectrum1", "Co-&spectrum");
    item(a2, "Quadraturspectrum1", "&Quadrature spectrum ");
    item(a2, "Amplitude1", "A&mplitude");
    item(a2, "PhaseAngle1", "&Phase Angle", "Ctrl+F8");
    item(a2, "CrossSpectralAnal1", "C&ross Spectrum");
    item(a2, "CoherenceAnalysis1", "Co&herency ", "Ctrl+F9");
    item(a2, "Plotas3D1", "Dynamic Coherency Analysis");
    QMenu* dynCoh = subMenu(a2, "DynamicCoherency1", "Dynamic Coherency Analysis");
    // The submenu is built but its menu action is hidden, so only "Dynamic Coherency Analysis" in
    // Analyse 2 shows. Plotas3D2 runs the same command as Plotas3D1.
    dynCoh->menuAction()->setVisible(false);
    item(dynCoh, "Plotas3D2", "Plot as &3D", {}, {}, "Plotas3D1");
    item(dynCoh, "Plotas3DSignificant1", "Plot as 3D - &Significant only")->setVisible(false);
    item(dynCoh, "Plotas2D1", "Plot as &2D - Significant only");

    QMenu* filters = topMenu(frame, "Filters1", "F&ilters", 7);
    item(filters, "MovingAverage1", "Moving &Average");
    item(filters, "Gaussfilter1", "Low Pass Filter - &Gauss", "Shift+F4");
    item(filters, "BinomicalFilter1", "Low Pass Filter - &Binomical");
    item(filters, "BandPassFilterDifferenced1", "Band Pass Filter - Di&fferenced");
    item(filters, "BandPassFilterDirect1", "Band Pass Filter - &Direct");
    item(filters, "HighPassFilterGauss1", "Hig&h Pass Filter - Gauss");

    QMenu* options = topMenu(frame, "Options1", "&Options", 8);
    item(options, "Settings1", "&Settings  ...", "Ctrl+T");
    options->addSeparator();
    item(options, "uDif1", "&Differences")->setCheckable(true);
    item(options, "uRat1", "&Ratios")->setCheckable(true);
    item(options, "Workstraightwithdiffsratios1", "Work straight with diffs (ratios)")->setCheckable(true);
    item(options, "Logarithmsforratios1", "   Logarithms for ratios")->setCheckable(true);
    options->addSeparator();
    item(options, "AllSer1", "Open &All Series of the File(s)")->setCheckable(true);
    item(options, "SeasAv1", "Use Seasonal A&vg/Sum/Max/Min", "Ctrl+Shift+A")->setCheckable(true);
    options->addSeparator();
    QAction* tb = item(options, "ToolBar2", "Show T&ool Bar");
    tb->setCheckable(true);
    // Both start checked because the tool bar and status bar start visible; their handlers read
    // the check after each toggle.
    tb->setChecked(true);
    QAction* sb = item(options, "StatusBar2", "Show Status &Bar");
    sb->setCheckable(true);
    sb->setChecked(true);
    // These items appear in no menu; they exist only for their shortcuts and go through dispatch
    // like any other item.
    hiddenItem(frame, "Button1", "Special", "Ctrl+K");
    hiddenItem(frame, "Nextfile1", "Next file", "Ctrl+PgDown");
    hiddenItem(frame, "PreviousFile1", "Previous File", "Ctrl+PgUp");
    hiddenItem(frame, "DynMemorySetBegin1", "DynMemory SetBegin", "Ctrl+Shift+1");
    hiddenItem(frame, "RemoveDynMemory1", "Remove DynMemory from SetBegin", "Ctrl+Shift+2");
    hiddenItem(frame, "MemoryInfo1", "Memory Info", "Ctrl+M");

    QMenu* window = topMenu(frame, "Window1", "&Window", 9);
    item(window, "Tile1", "&Tile");
    item(window, "Cascade1", "&Cascade");
    item(window, "ArrangeIcons1", "&Arrange Icons");
    item(window, "CloseAll1", "C&lose All");

    QMenu* help = topMenu(frame, "Help1", "&Help", 10);
    item(help, "Help2", "&Documentation");
    item(help, "Documentation1", "Documentation in &Spanish");
    item(help, "Introduction1", "Homog &Introduction");
    item(help, "Showreadmetxtfile1", "&Show \"read me\" file")->setVisible(false);
    item(help, "ShowErrorlogfile1", "Show &Errors.log file");
    item(help, "DownloadUpdate1", "Download &Update");
    // The caption embeds the web page address from help_menu.h.
    item(help, "Softwarewebpage1", QString("Software webpage (%1)").arg(SoftwareWebPage));
    help->addSeparator();
    item(help, "AboutProgram1", "&About Vemtar");

    buildToolBar(frame);
    buildPopup(frame);
}

// findChild searches every descendant of the frame, so popup items and hidden items are found as
// well; returns null if no frame or no such name.
QAction* FrameAction(const QString& name) {
    if (!menuFrame) return nullptr;
    return menuFrame->findChild<QAction*>(name);
}

// Returns false for a missing or disabled item, so code cannot run through this path an item the
// menu state has turned off. trigger() goes through dispatch, busy check included.
bool TriggerFrameItem(const QString& name) {
    QAction* a = FrameAction(name);
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    return true;
}

// --- Enabling --------------------------------------------------------------

void UpdateMenuState(TFrameForm1* frame) {
    // Builds a map of object name to enabled in which later entries overwrite earlier ones, then
    // applies it to all actions at once. A name with no entry is enabled by default, provided its
    // command is registered and not always disabled.
    Workspace& ws = ProgramWorkspace();
    QHash<QString, bool> rule;
    auto set = [&rule](std::initializer_list<const char*> names, bool on) {
        for (const char* n : names) rule[n] = on;
    };
    auto action = [frame](const char* name) { return frame->findChild<QAction*>(name); };

    TFCForm1* fc = FCForm1;
    const bool filesOpen = fc && fc->fileCount() > 0;
    bool dataLoaded = false;
    // With no current file the mode and series count are reset to 0, so every rule below sees
    // "nothing loaded".
    if (ws.CurrentFileName.empty()) {
        ws.SeriesMode = 0;
        ws.SeriesCount = 0;
    } else {
        dataLoaded = ws.SeriesMode != 0;
    }
    const bool twoSeries = IsTwoSeriesMode(ws.SeriesMode);
    const bool single = IsSingleMode(ws.SeriesMode);

    // EnableFileMenus.
    set({"Merge2Files1", "Close1", "CloseAll2"}, filesOpen);
    set({"Save1", "tbSave"}, dataLoaded);
    // A text window keeps saving the series off while it is open (its own
    // Save As writes the file), whatever refresh comes in between.
    for (TEditForm* editor : frame->findChildren<TEditForm*>())
        if (!editor->isHidden()) rule["Save1"] = false;
    set({"Edit1", "Grid1", "List1", "Graf1", "GraphDif1", "GraphScatterplot1", "PlotAllSeries1",
         "GraphPlotAllSeries1"},
        dataLoaded);
    // Differences, ratios and a scatterplot need two series: a single
    // monthly (11) or daily (31) series has none to compare with.
    set({"GraphDif1", "GraphScatterplot1"}, twoSeries);
    // In a two-series mode both all-series graph items are turned off, overriding the dataLoaded
    // entry set above.
    if (twoSeries) set({"PlotAllSeries1", "GraphPlotAllSeries1"}, false);
    set({"Adjust1", "MultiOpen1", "SelFromFiles1", "Average1", "ReplaceMissingValues1",
         "SeriesofMontlyValues1", "SeriesofMonthlyDeviations1"},
        dataLoaded);
    // These three overwrite the dataLoaded entries just set: MultiOpen1 is always allowed, while
    // the two others depend only on the mode, loaded data or not.
    rule["MultiOpen1"] = true;
    rule["ReplaceMissingValues1"] = twoSeries;
    rule["Average1"] = single;
    set({"SeriesofMontlyValues1", "SeriesofMonthlyDeviations1"}, dataLoaded && ws.SeriesCount >= 12 && single);
    set({"tbGrid", "tbGraf", "tbAdjust"}, dataLoaded);
    const bool selected = fc && fc->selectedIndex() >= 0;
    set({"Edit1", "tbEdit"}, selected);
    // Seasonal aggregates need open files with "all series" on and either at least 12 series or
    // exactly 5: 12 or 5 enable it, while 4 or 11 do not.
    rule["SeasAv1"] = filesOpen && ws.OpenAllSeries && (ws.SeriesCount >= 12 || ws.SeriesCount == 5);

    // EnableAnalysisMenus and EnableSeriesOptions by the mode.
    bool S = false, H1 = false, H2 = false, A1 = false, A2 = false, F = false;
    bool oSingle = false, oMerged = false, oSimple = false, oDif = false, oRat = false, oSeason = false;
    // Two-series modes enable Homog 2 and Analyse 2; single modes enable Statistics, Homog 1,
    // Analyse 1 and Filters. With neither mode every analysis menu stays off.
    if (twoSeries) {
        H2 = A2 = true;
        oSingle = oMerged = oDif = oRat = oSeason = true;
        // A series count of 0 is the case where the simple option is offered in a two-series mode.
        if (ws.SeriesCount == 0) oSimple = true;
    } else if (single) {
        S = H1 = A1 = F = true;
        oSingle = oSimple = oSeason = true;
        oMerged = ws.SeriesCount == 2;
        // Working straight with a relation of two-series kind turns the simple option off and
        // offers differences and ratios instead.
        if (ws.WorkWithRelation && !IsSingleMode(ws.RelationKind)) {
            oSimple = false;
            oDif = oRat = true;
        }
    }
    set({"Statistical1", "StatisticsForAllSeries1", "Normal1", "polynomalRegresion1", "LinearRegresion1",
         "DetailMultivariateRegression1", "MoreLines1"},
        S);
    set({"Statistical1", "tbStatistical", "tbPolynomial"}, S || H2);
    // Overwrites the S-only entry: "for all series" needs several series open, in Statistics or
    // Homog 2 mode.
    rule["StatisticsForAllSeries1"] = (S || H2) && ws.SeriesCount > 0;
    set({"polynomalRegresion1", "MoreLines1"}, H1 || H2);
    set({"LinearRegresion1", "DetailMultivariateRegression1"}, S && ws.SeriesCount > 0);
    set({"CumulatioveDeviations1", "Ttest1", "WorsleyLilkelihoodRatioTest1", "BayesianProcedures1",
         "MannWhitneyPettittest1", "PenalizedmaximalttestPMT1", "SNHTforsingleSeries1", "SNHTIISingle1",
         "SNHTSingle1", "SNHTDoubleShiftSingle1", "SNHTTrendSingle1", "EasterlingPeterson1",
         "UserDefinedHomogenisation1", "PlotAdjustmentsvisualise1", "tbCumulative"},
        H1);
    set({"CraddockTest1", "DoubleMassCurve1", "Alexanderssontest1", "SNHTII1", "SNHTfortwoVariants1",
         "SNHTDoubleShift1", "SNHTfortrends1", "Bivar1", "EasterlingPetersonTest1", "VincentTest1",
         "VincentTestTrend1", "VincentTestStep1", "VincentTesttredsbeforeandafterastep1",
         "UserDefinedHomogenisation2", "PlotVisualizeAdjustments1", "tbBivar", "tbAlexandersson"},
        H2);
    set({"Autocorrelation1", "Periodogram1", "PowerSpectrumWMO1", "PSBlackmanTukey1", "PSMESA1",
         "PSdynamicMESA1", "Dyn3dsygn1", "Dyn2d1", "tbAutocorrelation", "tbPSBlackmanTukey", "tbPSMESA",
         "tbPSdynamicMESA", "tbDyn2d"},
        A1);
    set({"CorrAnalysis1", "PSforbothSeries1", "PSforbothSeriesMESA1", "Cospectrum1", "Quadraturspectrum1",
         "Amplitude1", "PhaseAngle1", "CrossSpectralAnal1", "CoherenceAnalysis1", "Plotas3D1", "Plotas3D2",
         "Plotas2D1", "tbCoherence"},
        A2);
    set({"MovingAverage1", "Gaussfilter1", "BinomicalFilter1", "BandPassFilterDifferenced1",
         "BandPassFilterDirect1", "HighPassFilterGauss1", "tbGauss", "tbBandPass"},
        F);

    // Relation options.
    QAction* uDif = action("uDif1");
    QAction* uRat = action("uRat1");
    QAction* work = action("Workstraightwithdiffsratios1");
    QAction* logs = action("Logarithmsforratios1");
    // Use_Series 2 means differences and 3 ratios, the same numbers relation() stores.
    uDif->setChecked(Use_Series == 2);
    uRat->setChecked(Use_Series == 3);
    work->setChecked(ws.WorkWithRelation);
    const bool holdsTwo = twoSeries || (single && IsTwoSeriesMode(ws.FileKind));
    rule["Workstraightwithdiffsratios1"] = holdsTwo;
    logs->setChecked(ws.LogRatios);
    // Reads the checks just set above, so logarithms are offered only while ratios are used and
    // work is done straight with them.
    rule["Logarithmsforratios1"] = uRat->isChecked() && work->isChecked();
    rule["uDif1"] = holdsTwo;
    rule["uRat1"] = holdsTwo;
    action("AllSer1")->setChecked(ws.OpenAllSeries);
    action("SeasAv1")->setChecked(ws.UseSeasonalAggregates);

    // Captions that follow the mode.
    QAction* gdif = action("GraphDif1");
    QAction* poly = action("polynomalRegresion1");
    if (twoSeries) {
        gdif->setText(IsDifferencesMode(ws.SeriesMode) ? "Graph - Plot Differences " : "Graph - Plot Ratios ");
        poly->setText("&Polynomial Regression ");
        poly->setStatusTip("Dependance of candidate series on reference series (X=1st file)");
    } else {
        gdif->setText("Graph - P&lot Diffs/Ratios");
        poly->setText("&Polynomial Regression (X=time)");
        poly->setStatusTip("Dependance of the series on time");
    }

    // Apply: a rule, and a registered command.
    for (QAction* a : frame->findChildren<QAction*>()) {
        const QString name = a->objectName();
        const QVariant command = a->property("command");
        if (name.isEmpty() || !command.isValid()) continue;
        if (name.startsWith("PM")) continue; // the popup copies its twins below
        // An item is enabled only when its rule (true if none), a registered handler and the
        // always-disabled set all allow it.
        bool on = rule.value(name, true) && HasCommand(command.toString()) && !alwaysDisabled().contains(name);
        a->setEnabled(on);
    }
    // The right-click menu copies its twins.
    auto copy = [&](const char* pm, const char* twin) {
        QAction* p = action(pm);
        QAction* t = action(twin);
        p->setEnabled(t->isEnabled());
        if (t->isCheckable()) p->setChecked(t->isChecked());
        return t->isEnabled();
    };
    for (auto [pm, twin] : {std::pair{"PMOpen", "Open1"}, {"PMEdit", "Edit1"}, {"PMGrid", "Grid1"},
                            {"PMMerge", "Merge2Files1"}, {"PMSave", "Save1"}, {"PMCloseAll", "CloseAll2"},
                            {"PMuDif", "uDif1"}, {"PMuRat", "uRat1"}, {"PMSettings", "Settings1"}})
        copy(pm, twin);
    // These four popup items are hidden, not just greyed, when their twin is off. The separator
    // after the file items shows only if Graf1, GraphDif1 or Adjust1 is shown; Statistical1 alone
    // does not bring it back.
    bool firstShown = false;
    for (auto [pm, twin] : {std::pair{"PMGraf", "Graf1"}, {"PMGraphDif", "GraphDif1"}, {"PMAdjust", "Adjust1"},
                            {"PMStatistical", "Statistical1"}}) {
        bool on = copy(pm, twin);
        action(pm)->setVisible(on);
        if (on && QString(pm) != "PMStatistical") firstShown = true;
    }
    if (QMenu* popup = frame->popupMenu()) {
        for (QAction* a : popup->actions())
            if (a->objectName() == "PMLine1") a->setVisible(firstShown);
    }
    // The popup's seasonal item follows the controller's check box.
    QAction* pmSeason = action("PMSeason");
    // Tool buttons.
    for (auto* b : frame->findChildren<TRightClickButton*>()) {
        // A button with its own rule (tbSave, tbGrid, tbGraf and so on) uses it; otherwise it
        // follows the menu item named by its command. tbOpen, for instance, has no rule and
        // follows Open1.
        bool on = rule.value(b->objectName(), true) && HasCommand(b->command);
        // A button standing for a menu item follows that item where the
        // item has no rule of its own for the button.
        if (!rule.contains(b->objectName())) {
            if (QAction* twin = action(b->command.toUtf8().constData())) on = twin->isEnabled();
        }
        b->setEnabled(on);
        // The right command needs a registered handler; three right commands are further tied to
        // the mode or to their menu item's state just applied.
        b->rightEnabled = !b->rightCommand.isEmpty() && HasCommand(b->rightCommand);
        if (b->rightCommand == "GraphDif1") b->rightEnabled = b->rightEnabled && !single && dataLoaded;
        if (b->rightCommand == "StatisticsForAllSeries1") b->rightEnabled = action("StatisticsForAllSeries1")->isEnabled();
        if (b->rightCommand == "Edit1") b->rightEnabled = action("Edit1")->isEnabled();
    }

    // The controller's options.
    if (fc) {
        // The third option is always passed as false. Merging is offered exactly when the
        // Merge2Files1 item came out enabled.
        fc->EnableSeriesOptions(oSingle, oMerged, false, oSimple, oDif, oRat, oSeason,
                                action("Merge2Files1")->isEnabled());
        // The popup's seasonal item mirrors CheckBox2 rather than a menu twin; without the
        // controller it stays disabled.
        pmSeason->setEnabled(fc->CheckBox2->isEnabled() && HasCommand("PMSeason"));
        pmSeason->setChecked(fc->CheckBox2->isChecked());
    } else {
        pmSeason->setEnabled(false);
    }
    // The current file shows in the status bar at once.
    frame->UpdateStatusBar();
}

// --- Commands the frame carries out itself ------------------------------

namespace {
// kind 2 selects differences and 3 ratios, as registered for uDif1 and uRat1 below.
void relation(int kind) {
    Workspace& ws = ProgramWorkspace();
    if (!FCForm1) return;
    // The data are read again in the new relation: the user answers first.
    if (!FCForm1->AskBeforeReplacingData()) return;
    // EventsEnabled is cleared before the radio button changes; GotoFile(0) then returns to the
    // first file under the new relation.
    FCForm1->EventsEnabled = false;
    (kind == 2 ? FCForm1->RadioButton5 : FCForm1->RadioButton6)->setChecked(true);
    // Both menu checks are set explicitly, since a click toggles only the item clicked and the two
    // must be exclusive.
    FrameAction("uDif1")->setChecked(kind == 2);
    FrameAction("uRat1")->setChecked(kind == 3);
    ws.RelationKind = static_cast<uint8_t>(kind);
    Use_Series = static_cast<uint8_t>(kind);
    ws.UseDifferences = kind == 2;
    FCForm1->GotoFile(0);
}

// Flips the check box and then calls the controller's handler directly. Menu items pass true to
// turn EventsEnabled on first; the popup's item passes false.
void toggleCheckBox(QCheckBox* box, bool setEvents, void (TFCForm1::*handler)()) {
    if (!FCForm1) return;
    if (setEvents) FCForm1->EventsEnabled = true;
    box->setChecked(!box->isChecked());
    (FCForm1->*handler)();
}
} // namespace

// "Graph - All Series of a File": every series of the file in one graph
// window, or the open series (twice, as a pair, in a two-series mode).
void PlotAllSeries1Click() {
    // Any exception is reported under this command's name instead of leaving the handler.
    Workspace& ws = ProgramWorkspace();
    try {
        // Returns without a window when no file is current or the frame is gone.
        if (ws.CurrentFileName.empty() || !menuFrame) return;
        TGrafForm1* g = CreateGraphWindow(menuFrame);
        g->setWindowTitle(QString::fromStdString(" Plots of All Series:  " + FileNameOnly(ws.CurrentFileName)));
        g->LegendNames[1] = "x";
        g->LegendNames[2] = "";
        // Monthly and daily values lie at their own months and days, on the
        // time axis of such data.
        const auto [copyKind, axis] = TimePlotOf(ws.SeriesMode);
        if (ws.SeriesCount > 0) {
            // The extremes start at the opposite infinities, so the first series always replaces
            // them.
            double maximum = -HUGE_VAL, minimum = HUGE_VAL;
            // The day numbers of daily data are no series to draw.
            const int32_t count = ValueSeriesCount(ws);
            // The series list is indexed from 1.
            for (int k = 1; k <= count; ++k) {
                double mx = 0, mn = 0;
                GetMinNax(0, 1, ws.SeriesList[k], mx, mn);
                maximum = std::max(maximum, mx);
                minimum = std::min(minimum, mn);
            }
            // A curve over the time steps of the first series with the
            // extremes of all of them fixes the axes for every series. It
            // is a graph copy of that series (time labels in X, values in
            // Y).
            SeriesOwner frameCurve;
            if (!FrontaNaRokyUpr(copyKind, ws.SeriesList[1], frameCurve.ref())) return;
            int32_t i = 0;
            // The walk starts after the head node. The first data node takes the minimum, the
            // second the maximum and the rest are missing, so the curve spans exactly the common
            // range: extremes -3 and 12 give points -3 and 12 and nothing else.
            for (SeriesNode* n = frameCurve.get()->Next; n; n = n->Next) {
                ++i;
                n->Y = i == 1 ? minimum : i == 2 ? maximum : Missing_Values;
            }
            // The axes are set from that curve before any real series is drawn; if setting them
            // fails no series is drawn.
            if (!g->NastavPlochu(axis, frameCurve.get())) return;
            for (int k = 1; k <= count; ++k) {
                SeriesOwner copy;
                if (!FrontaNaRokyUpr(copyKind, ws.SeriesList[k], copy.ref())) continue;
                // Each series gets its own number 1000+k, and the fifth argument cycles 0 to 4
                // with k (k = 7 gives 2). A series whose copy fails is skipped.
                g->GrafNorm(1, axis, copy.get(), static_cast<uint16_t>(1000 + k), static_cast<uint16_t>(k % 5),
                            CurveSpareFlag);
            }
        } else {
            SeriesOwner copy;
            if (!FrontaNaRokyUpr(copyKind, ws.CurrentSeries, copy.ref())) return;
            if (!g->NastavPlochu(axis, copy.get())) return;
            g->GrafNorm(1, axis, copy.get(), 1, 0, CurveSpareFlag);
            // In a two-series mode the same copy is drawn a second time with 5 in place of 1.
            if (IsTwoSeriesMode(ws.SeriesMode)) g->GrafNorm(1, axis, copy.get(), 5, 0, CurveSpareFlag);
        }
        g->RedrawGraph();
    } catch (const std::exception& e) {
        ReportException(true, "mdizaklad.PlotAllSeries1Click", e, ws);
    }
}

// Bytes one random value takes on its way: its node, its row of the saved
// file and, when that file is opened, the reader's text, tokens, columns and
// node. The peak measured near 250 a value; twice that leaves room for the
// rest of the program.
constexpr uint64_t BytesPerRandomValue = 512;

// "Ge&nerate Random Series ": whole steps of the data's decimals up to a
// maximum, saved and then opened as the active file.
void RadomSeries1Click() {
    Workspace& ws = ProgramWorkspace();
    try {
        // Defaults offered in the query: 100 values up to 50.
        double count = 100, maximum = 50;
        // The count is held in 32 bits; the maximum must leave whole steps
        // that a 64-bit count can hold.
        QueryTwoValuesRules rules;
        // The count may run from 1 to the largest 32-bit integer, which Index must hold.
        rules.first = FieldRule::Real("", 1, std::numeric_limits<int32_t>::max());
        // Every value is held while the file is written and read back as
        // the open data: a count the free memory cannot hold is refused
        // before anything is allocated.
        const uint64_t room = ItemsMemoryHolds(BytesPerRandomValue);
        if (room < uint64_t(std::numeric_limits<int32_t>::max())) {
            // The ceiling drops to what free memory holds, and never below 1 so the range stays
            // valid when memory holds nothing: room for 1,000,000 values allows at most 1,000,000.
            rules.first.hi = double(std::max<uint64_t>(room, 1));
            rules.first.note = "\r The free memory of this computer holds no more values. ";
        }
        rules.second = FieldRule::Real("", 0, 1e15);
        if (!QueryTwoValues(50, count, maximum, rules)) return;
        // Dec_Places 0 gives whole numbers (step 1); Dec_Places 1 gives a step of 0.1.
        const double step = Dec_Places == 0 ? 1.0 : 0.1 * Dec_Places;
        // The generator is seeded from the clock, so each run gives a different series.
        std::mt19937 random(static_cast<unsigned>(platform::Now().time_since_epoch().count()));
        const long long top = static_cast<long long>(std::trunc(maximum / step)) + 1;
        std::uniform_int_distribution<long long> pick(0, std::max(top, 0LL));
        SeriesCursor c;
        Vytvor(0, ValuePair{1, 0.1}, c);
        SeriesOwner series(c.Current);
        const long long n = static_cast<long long>(std::trunc(count));
        // Values are appended with indices 1 to n, each a whole number of steps.
        for (long long i = 1; i <= n; ++i) Vloz(static_cast<int32_t>(i), ValuePair{pick(random) * step, 0}, c);
        // The series' Index holds its value count, 0 for a non-positive count.
        series.get()->Index = static_cast<int32_t>(std::max(n, 0LL));
        std::string name = "RandomS";
        // The file is opened only when saving succeeds, and only while the frame exists.
        if (Uloz1Frontu(1, 1, name, series.get(), ws) && menuFrame) menuFrame->OpenDataFile(name);
        // The menus are refreshed even when saving or opening failed.
        if (menuFrame) menuFrame->UpdateMenus();
    } catch (const std::exception& e) {
        ReportException(true, "mdizaklad.RandomSeriesClick1", e, ws);
    }
}

// Binds the commands carried out in this file to the names items use; any item whose name is not
// registered here or elsewhere stays disabled.
void RegisterFrameCommands() {
    RegisterCommand("PlotAllSeries1", [] { PlotAllSeries1Click(); });
    RegisterCommand("RadomSeries1", [] { RadomSeries1Click(); });
    RegisterCommand("uDif1", [] { relation(2); });
    RegisterCommand("uRat1", [] { relation(3); });
    // Qt has already flipped the check when triggered fires, so the handler reads the new state,
    // once the controller has allowed replacing the data.
    RegisterCommand("Workstraightwithdiffsratios1", [] {
        Workspace& ws = ProgramWorkspace();
        if (FCForm1 && !FCForm1->AskBeforeReplacingData()) return;
        ws.WorkWithRelation = FrameAction("Workstraightwithdiffsratios1")->isChecked();
        if (FCForm1) FCForm1->GotoFile(0);
    });
    RegisterCommand("Logarithmsforratios1", [] {
        Workspace& ws = ProgramWorkspace();
        if (FCForm1 && !FCForm1->AskBeforeReplacingData()) return;
        ws.LogRatios = FrameAction("Logarithmsforratios1")->isChecked();
        if (FCForm1) FCForm1->GotoFile(0);
    });
    RegisterCommand("AllSer1", [] {
        if (FCForm1) toggleCheckBox(FCForm1->CheckBox1, true, &TFCForm1::CheckBox1Click);
    });
    RegisterCommand("SeasAv1", [] {
        if (FCForm1) toggleCheckBox(FCForm1->CheckBox2, true, &TFCForm1::CheckBox2Click);
    });
    RegisterCommand("PMSeason", [] {
        if (FCForm1) toggleCheckBox(FCForm1->CheckBox2, false, &TFCForm1::CheckBox2Click);
    });
    RegisterCommand("ToolBar2", [] {
        if (!menuFrame) return;
        // The tool bar is found by the name buildToolBar gave it.
        if (auto* bar = menuFrame->findChild<QToolBar*>("ToolBar1"))
            bar->setVisible(FrameAction("ToolBar2")->isChecked());
    });
    RegisterCommand("StatusBar2", [] {
        if (menuFrame) menuFrame->statusBar()->setVisible(FrameAction("StatusBar2")->isChecked());
    });
    RegisterCommand("Nextfile1", [] { if (FCForm1) FCForm1->GotoFile(1); });
    RegisterCommand("PreviousFile1", [] { if (FCForm1) FCForm1->GotoFile(-1); });
    RegisterCommand("Tile1", [] { if (menuFrame) menuFrame->mdiArea()->tileSubWindows(); });
    RegisterCommand("Cascade1", [] { if (menuFrame) menuFrame->mdiArea()->cascadeSubWindows(); });
    // Linux desktops have no icons of child windows; their nearest are the
    // minimised windows, which line up along the bottom of the area.
    RegisterCommand("ArrangeIcons1", [] {
        if (menuFrame) ArrangeMinimisedWindows(menuFrame->mdiArea());
    });
    RegisterCommand("CloseAll1", [] { if (menuFrame) menuFrame->CloseAll1Click(); });
}

// --- Menu merging ------------------------------------------------------------

void MergeChildMenus(TFrameForm1* frame, QWidget* activeChild) {
    QMenuBar* bar = frame->menuBar();
    QMenu* fileMenu = frame->findChild<QMenu*>("File1");
    // Take out what an earlier child put in, and show the frame's menus.
    for (QAction* a : bar->actions()) {
        if (a->property("mergedFromChild").toBool()) bar->removeAction(a);
        else if (a->property("group").isValid()) a->setVisible(true);
    }
    if (fileMenu)
        for (QAction* a : fileMenu->actions())
            if (a->property("mergedFromChild").toBool()) fileMenu->removeAction(a);
    // A child with no merged menus, or no child, leaves the frame's own bar as restored above.
    const QList<QPair<int, QMenu*>>* menus = activeChild ? MergedMenusOf(activeChild) : nullptr;
    if (!menus) return;
    for (const auto& [group, menu] : *menus) {
        if (!menu) continue;
        if (group == WindowFileMenuGroup) {
            // The window's own File items join the frame's File menu, before
            // the printer set-up.
            if (!fileMenu) continue;
            // Without a PrintSetup1 item, before stays null and insertAction appends at the end of
            // the File menu.
            QAction* before = nullptr;
            for (QAction* a : fileMenu->actions())
                if (a->objectName() == "PrintSetup1") before = a;
            for (QAction* a : menu->actions()) {
                // Invisible items and separators of the child's File menu are not carried over.
                if (!a->isVisible() || a->isSeparator()) continue;
                a->setProperty("mergedFromChild", true);
                fileMenu->insertAction(before, a);
            }
            continue;
        }
        // Groups above the File group are not merged.
        if (group >= WindowFileMenuGroup) continue;
        QAction* before = nullptr;
        // The menu goes before the first menu with a higher group, and frame menus of the same
        // group are hidden. A child's group-6 menu, for example, hides Statistics, Homog 1 and 2
        // and Analyse 1 and 2 and lands before Filters (7). An earlier merged menu of the same
        // group is passed over, so merged menus keep their order.
        for (QAction* a : bar->actions()) {
            if (a->property("mergedFromChild").toBool()) {
                if (a->property("group").toInt() > group) { before = a; break; }
                continue;
            }
            QVariant g = a->property("group");
            if (!g.isValid()) continue;
            if (g.toInt() == group) a->setVisible(false);
            if (g.toInt() > group) { before = a; break; }
        }
        QAction* m = menu->menuAction();
        m->setProperty("mergedFromChild", true);
        // The group is stored on the inserted action so later merged menus of this call order
        // themselves against it.
        m->setProperty("group", group);
        bar->insertAction(before, m);
    }
}
