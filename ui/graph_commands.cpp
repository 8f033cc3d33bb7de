/*
 * Gives a graph window (TGrafForm1) its menus, keys, options page and picture commands.
 * Options2Click builds a FormModel from the axes and look (optionsPageModel) and runs it through
 * the platform form seam as the Qt dialog runGraphOptionsForm, which RegisterGraphOptionsForm must
 * have registered. It then checks the fields with pageRefusal and writes them back in OK1Click,
 * which ends in ApplyAxisPage. The file-level pageGraph points at the graph whose page is open, so
 * the Font and colour buttons can repaint that graph at once. Copy, paste, save, print and open
 * treat a window as a picture once ShowPicture has set PictureTag and switched the options page
 * off.
 */
#include "ui/graph_commands.h"

#include "core/errors.h"
#include "core/graph_scale.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/app_link.h"
#include "ui/window_menus.h"
#include "ui/graph_form.h"
#include "ui/qt_helpers.h"
#include "ui/printing.h"
#include "ui/spin_buttons.h"
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImageWriter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The decimals are clamped to 0..20 so that a negative or large Dec_Places still fits the uint8_t
// the formatter takes: -2 formats with 0 places and 25 with 20.
std::string numberText(double v, int decimals) {
    return Trim(FormatNumber(0, uint8_t(std::clamp(decimals, 0, 20)), v));
}

// The plain string-to-number conversion of the page: a text that is not a
// number leaves the value as it was.
void readReal(const platform::FormModel& page, const char* field, double& target) {
    // The text is trimmed first, so " 2.5 " reads as 2.5 and an empty or blank field keeps the old
    // value.
    if (auto v = ParseReal(Trim(page.get(field)))) target = *v;
}
void readInt(const platform::FormModel& page, const char* field, int32_t& target) {
    // The text goes through the real parser and then TruncToInt32, so a text with a fraction such
    // as "12.9" is still read rather than refused.
    if (auto v = ParseReal(Trim(page.get(field)))) target = TruncToInt32(*v);
}
// What each number field of the page takes. The axis limits, ticks and
// label counts are numbers; the shifts and the window size whole numbers;
// the percentages above 0; a size of 0 keeps the window as it is. The first field that refuses its text gives
// the refusal; "" when the page reads whole.
std::string pageRefusal(const platform::FormModel& page, bool timePlot) {
    // Infinity is the upper bound of the percentage rules, so any positive percentage is taken.
    const double inf = std::numeric_limits<double>::infinity();
    // The table is checked in this order, so when several fields are bad the message names the
    // earliest one here (X min before Y max, and so on).
    const std::pair<const char*, FieldRule> fields[] = {
        {"Edit2", FieldRule::Real(timePlot ? "First year" : "X min")},
        {"Edit1", FieldRule::Real(timePlot ? "Last year" : "X max")},
        {"Edit4", FieldRule::Real("Y min")},
        {"Edit3", FieldRule::Real("Y max")},
        {"Edit12", FieldRule::Real("X ticks")},
        {"Edit14", FieldRule::Real("X ticks between labels")},
        {"Edit13", FieldRule::Real("Y ticks")},
        {"Edit15", FieldRule::Real("Y ticks between labels")},
        {"Edit5", FieldRule::Whole("Move X")},
        {"Edit6", FieldRule::Whole("Move Y")},
        {"Edit9", FieldRule::Real("% X", 0.0, inf, true)},
        {"Edit11", FieldRule::Real("% Y", 0.0, inf, true)},
        {"MaskEdit2", FieldRule::Whole("Height", 0, 10000)},
        {"MaskEdit3", FieldRule::Whole("Width", 0, 10000)},
    };
    std::string refusal;
    // ReadTypedField fills refusal for the field that fails, and the loop stops there; later
    // fields are not checked.
    for (const auto& [key, rule] : fields)
        if (!ReadTypedField(page.get(key), rule, refusal)) return refusal + "Nothing was changed. ";
    // An empty string is how the caller learns that every field read.
    return {};
}

// An empty field keeps the fallback, so a box the page never filled leaves the setting as it was;
// any text but "1" counts as unchecked.
bool checked(const platform::FormModel& page, const char* field, bool fallback) {
    const std::string v = page.get(field);
    if (v.empty()) return fallback;
    return v == "1";
}

// Only the part after the last dot counts: "pic.png" gives ".PNG", "a.tar.gz" gives ".GZ" and a
// name without a suffix gives "".
std::string upperExtension(const std::string& name) {
    const QString suffix = QFileInfo(QString::fromStdString(name)).suffix();
    return suffix.isEmpty() ? std::string() : "." + suffix.toUpper().toStdString();
}

// ------------------------------------------------------------ Qt options page

// The graph whose options page is open: a font or colour chosen on the
// page shows on it at once.
QPointer<TGrafForm1> pageGraph;

// The dialog reads its starting values from the model and writes back into it. It returns false on
// Cancel, with the fields left as they were apart from what the Font and colour buttons already
// wrote. On OK or Settings it returns true with "action" set.
bool runGraphOptionsForm(QWidget* parent, platform::FormModel& model) {
    QDialog dlg(parent);
    dlg.setObjectName("GraphOptionsPage");
    dlg.setWindowTitle("Graph Options");
    auto* top = new QVBoxLayout(&dlg);
    std::map<std::string, QLineEdit*> edits;
    std::map<std::string, QCheckBox*> boxes;
    // TimePlot switches the first two fields between year labels and X limits; pageRefusal uses
    // the same switch for its messages.
    const bool timePlot = model.get("TimePlot") == "1";

    auto* axis = new QGroupBox(" Axis ", &dlg);
    auto* axisForm = new QFormLayout(axis);
    const PageField axisFields[] = {
        {"Edit2", timePlot ? "First &year:" : "X  mi&n :", ""},
        {"Edit1", timePlot ? "La&st year:" : "X  ma&x :", ""},
        {"Edit4", "Y  m&in :", ""},
        {"Edit3", "Y  m&ax :", ""},
        {"Edit12", "X ticks:", "Ticks interval length"},
        {"Edit14", "Label", "Number of ticks between labels"},
        {"Edit13", "Y ticks:", "Ticks interval length"},
        {"Edit15", "Label", "Number of ticks between labels"},
        {"Edit5", "&Move  X :", "Use Ctrl+Arrow in the plot to change the position"},
        {"Edit6", "Mo&ve  Y :", "Use Ctrl+Arrow in the plot to change the position"},
        {"Edit9", "% X:", "Graph size in percentage"},
        {"Edit11", " % Y:", "Graph size in percentage"},
    };
    // The spin buttons of the y limits and of the tick fields.
    struct Spin {
        const char* edit;
        const char* name;
        int low, high;
    };
    // Only the y limits and the four tick fields get spin buttons. The limits may go negative and
    // the tick fields start at 0.
    const Spin spins[] = {
        {"Edit4", "UpDown4", -32762, 32762}, {"Edit3", "UpDown3", -32762, 32762},
        {"Edit12", "UpDown7", 0, 32762},     {"Edit14", "UpDown5", 0, 32762},
        {"Edit13", "UpDown8", 0, 32762},     {"Edit15", "UpDown6", 0, 32762},
    };
    // Each edit is made from its model field by PageEdit and wrapped in spin buttons when its name
    // appears in spins. The edit itself, not the wrapper, is kept in the map, so the text is read
    // from it later.
    auto addEdit = [&](QFormLayout* form, const PageField& f) {
        QLineEdit* e = PageEdit(model, f);
        auto* label = new QLabel(f.label);
        label->setBuddy(e);
        QWidget* field = e;
        for (const Spin& spin : spins)
            if (std::string(spin.edit) == f.name) field = WithSpinButtons(e, spin.low, spin.high, spin.name);
        form->addRow(label, field);
        // The map is keyed by field name so that StoreFormFields can match each edit to its model
        // field after OK.
        edits[f.name] = e;
    };
    for (const PageField& f : axisFields) addEdit(axisForm, f);
    auto addBox = [&](QLayout* layout, const char* name, const char* text, const char* hint) {
        QCheckBox* b = PageBox(model, {name, text, hint});
        layout->addWidget(b);
        boxes[name] = b;
    };
    auto* lockRow = new QVBoxLayout;
    addBox(lockRow, "CheckBox7", "Use axis X settings for other plots", "Horizontal axis settings");
    addBox(lockRow, "CheckBox8", "Use axis Y settings for other plots", "Vertical axis settings");
    axisForm->addRow(lockRow);

    auto* more = new QGroupBox(" Complementary options ", &dlg);
    auto* moreLayout = new QVBoxLayout(more);
    addBox(moreLayout, "CheckBox1", "Plot f&rame", "");
    addBox(moreLayout, "CheckBox5", "Hist&ogram", "Switch between lines and columns");
    addBox(moreLayout, "CheckBox3", "Show l&egend", "Show line description");
    addBox(moreLayout, "CheckBox22", "legend2", "Label graph (name of file, series)");
    addBox(moreLayout, "CheckBox4", "&Line description", "");
    addBox(moreLayout, "CheckBox2", "&Inp&ut into graph ...",
           "Input horizontal line(s) into graph (user defined values)");
    addBox(moreLayout, "CheckBoxGrid", "Plot &Grid", "Plots grid into graph");
    auto* sizeForm = new QFormLayout;
    addEdit(sizeForm, {"MaskEdit2", "&Height:", ""});
    addEdit(sizeForm, {"MaskEdit3", "&Width:", ""});
    moreLayout->addLayout(sizeForm);

    auto* columns = new QHBoxLayout;
    columns->addWidget(axis);
    columns->addWidget(more);
    top->addLayout(columns);

    // A font or colour chosen here shows on the graph at once and stays,
    // whether the page ends with OK or Cancel.
    auto* buttons = new QHBoxLayout;
    auto* font = new QPushButton("&Font");
    font->setObjectName("Button1");
    auto* fcolor = new QPushButton("F&Color");
    fcolor->setObjectName("Button2");
    auto* bcolor = new QPushButton("&BColor");
    bcolor->setObjectName("Button3");
    // The font dialog starts from the font the model holds, at 8 points when the size field does
    // not read as a whole number.
    QObject::connect(font, &QPushButton::clicked, &dlg, [&model] {
        platform::FontChoice f;
        f.family = model.get("FontFamily");
        f.pointSize = int(ParseInteger(model.get("FontSize")).value_or(8));
        f.bold = model.get("FontBold") == "1";
        f.italic = model.get("FontItalic") == "1";
        // Without a font dialog hook, or when the user cancels it, nothing changes.
        if (!platform::desktop().fontDlg || !platform::desktop().fontDlg(f)) return;
        model.fields["FontFamily"] = f.family;
        model.fields["FontSize"] = std::to_string(f.pointSize);
        model.fields["FontBold"] = f.bold ? "1" : "0";
        model.fields["FontItalic"] = f.italic ? "1" : "0";
        // FontChanged tells lookFromPage that the font fields are a new choice; without it the
        // graph keeps its own font.
        model.fields["FontChanged"] = "1";
        // pageGraph is null when no graph's page is open through Options2Click; the choice then
        // stays in the model only.
        if (pageGraph) pageGraph->ApplyPageLook(model);
    });
    // The field name is copied into the click handler, because the std::string parameter is gone
    // once colourButton returns.
    auto colourButton = [&dlg, &model](QPushButton* b, std::string field) {
        QObject::connect(b, &QPushButton::clicked, &dlg, [&model, field] {
            // A field that is empty or unreadable starts the colour dialog at 0.
            uint32_t rgb = uint32_t(ParseInteger(model.get(field)).value_or(0));
            if (!platform::desktop().colourDlg || !platform::desktop().colourDlg(rgb)) return;
            model.fields[field] = std::to_string(rgb);
            if (pageGraph) pageGraph->ApplyPageLook(model);
        });
    };
    colourButton(fcolor, "TextColour");
    colourButton(bcolor, "BackColour");
    for (QPushButton* b : {font, fcolor, bcolor}) buttons->addWidget(b);
    // "Further:" the settings dialog; the page closes and opens again after it.
    moreLayout->addWidget(new QLabel("Further: "));
    auto* settings = new QPushButton("Options>Settings...");
    settings->setObjectName("Button4");
    moreLayout->addWidget(settings);
    // toSettings lives on this stack frame, which outlasts exec, so the handler may capture it by
    // reference.
    bool toSettings = false;
    // Settings accepts rather than rejects, so that exec reports Accepted and the caller sees
    // action "settings" instead of a cancel.
    QObject::connect(settings, &QPushButton::clicked, &dlg, [&dlg, &toSettings] {
        toSettings = true;
        dlg.accept();
    });
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box->button(QDialogButtonBox::Ok)->setObjectName("BitBtn1");
    box->button(QDialogButtonBox::Cancel)->setObjectName("BitBtn2");
    QObject::connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    buttons->addWidget(box);
    top->addLayout(buttons);

    // On Cancel the typed texts are not stored; only the font and colour fields already written by
    // the buttons remain in the model.
    if (dlg.exec() != QDialog::Accepted) return false;
    // Options2Click goes by this field: "settings" opens the settings dialog, "ok" checks and
    // applies the page.
    model.fields["action"] = toSettings ? "settings" : "ok";
    StoreFormFields(model, edits, boxes);
    return true;
}

// The family and size change only when the fields hold a usable value (a non-empty family, a
// positive size). Bold and italic are always set, so a missing field means not bold and not
// italic.
QFont fontOf(const platform::FormModel& page, const QFont& base) {
    QFont f = base;
    if (!page.get("FontFamily").empty()) f.setFamily(QString::fromStdString(page.get("FontFamily")));
    if (auto size = ParseInteger(page.get("FontSize")); size && *size > 0) f.setPointSize(int(*size));
    f.setBold(page.get("FontBold") == "1");
    f.setItalic(page.get("FontItalic") == "1");
    return f;
}

} // namespace

// The static flag makes registration happen once, although every graph window's
// InstallGraphCommands calls this.
void RegisterGraphOptionsForm() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::registerQtForm(GraphOptionsFormName, runGraphOptionsForm);
}

// ------------------------------------------------------------ menus and keys

void InstallGraphCommands(TGrafForm1* graph) {
    // Registering here means the options form is known before any Options2Click on this window can
    // run it.
    RegisterGraphOptionsForm();
    // The helper binds a member handler to this graph and returns the action, so a caller can hide
    // an item (as with Save As below).
    auto add = [graph](QMenu* menu, const QString& text, const QString& name, const QKeySequence& key,
                       void (TGrafForm1::*handler)()) {
        return AddWindowAction(graph, menu, text, name, key, [graph, handler] { (graph->*handler)(); });
    };
    auto* graphMenu = new QMenu("&Graph", graph);
    graphMenu->setObjectName("Graph1");
    add(graphMenu, "&Copy", "Copy1", QKeySequence("Ctrl+C"), &TGrafForm1::Copy1Click);
    add(graphMenu, "&Paste", "Paste1", QKeySequence("Ctrl+V"), &TGrafForm1::Paste1Click);
    add(graphMenu, "&Options  ... ", "Options2", {}, &TGrafForm1::Options2Click);
    add(graphMenu, "Sa&ve Graph ...", "SaveGraph1", {}, &TGrafForm1::SaveAs1Click);
    add(graphMenu, "Clos&e Graph", "KonecGraf2", {}, &TGrafForm1::KonecGraf2Click);

    // The File menu: its own items (printing and saving the picture) join
    // the frame's File menu while the window is active; the frame's items it
    // stands for are forwarded below.
    auto* fileMenu = new QMenu("&File", graph);
    fileMenu->setObjectName("GraphFile1");
    // The hidden Save As item reaches the same handler as "Sa&ve Graph ..." in the Graph menu.
    add(fileMenu, "Save &As ...", "SaveAs1", {}, &TGrafForm1::SaveAs1Click)->setVisible(false);
    add(fileMenu, "&Print Graph ...", "Print1", QKeySequence("Ctrl+P"), &TGrafForm1::Print1Click);

    auto* popup = new QMenu(graph);
    popup->setObjectName("GraphPopupMenu1");
    add(popup, "Graph Options ...", "GraphOptions1", {}, &TGrafForm1::Options2Click);
    // With a custom context menu policy, right clicks reach the lambda below, which opens the
    // popup at the clicked point mapped to screen coordinates.
    graph->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(graph, &QWidget::customContextMenuRequested, graph,
                     [graph, popup](const QPoint& at) { popup->popup(graph->mapToGlobal(at)); });
    graph->setToolTip("Double click for graph options");
    graph->setFocusPolicy(Qt::StrongFocus);

    // The Graph menu goes in at position 4 and the File items in the window File group, to be
    // merged with the frame's menus while the window is active.
    SetMergedMenus(graph, {{4, graphMenu}, {WindowFileMenuGroup, fileMenu}});
    // "Close" closes the frame's file and this window with it.
    SetForwardedCommand(graph, "Close1", [g = QPointer<TGrafForm1>(graph)] {
        FrameCommand("Close1");
        if (g) g->KonecGraf2Click();
    });
    // "Close All" closes every window and then every file.
    SetForwardedCommand(graph, "CloseAll2", [] {
        FrameCommand("CloseAll");
    });
}

void TGrafForm1::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Escape and Space both close the graph window, with or without modifiers.
    if (key == Qt::Key_Escape || key == Qt::Key_Space) {
        KonecGraf2Click();
        return;
    }
    // Any of Shift, Ctrl or Alt counts, so Shift+Arrow moves the plot just as Ctrl+Arrow does.
    const bool modified =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (modified && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
                     key == Qt::Key_Down)) {
        // Each press moves the plot by 10 in ShiftX or ShiftY; Up lowers ShiftY and Down raises
        // it.
        if (key == Qt::Key_Left) Axes.ShiftX -= 10;
        if (key == Qt::Key_Right) Axes.ShiftX += 10;
        if (key == Qt::Key_Up) Axes.ShiftY -= 10;
        if (key == Qt::Key_Down) Axes.ShiftY += 10;
        RedrawGraph();
        return;
    }
    // Left and right walk the series tabs, round at both ends; selecting a
    // tab plots its series.
    QTabBar* tabs = GraphTabSet(*this);
    if (!modified && tabs && tabs->isVisible() && tabs->count() > 0 &&
        (key == Qt::Key_Left || key == Qt::Key_Right)) {
        const int n = tabs->count();
        // Stepping by n - 1 modulo n goes back one tab. With 3 tabs, Left from tab 0 gives (0 + 2)
        // % 3 = 2. A current index of -1 counts as 0.
        const int step = key == Qt::Key_Left ? n - 1 : 1;
        tabs->setCurrentIndex((std::max(tabs->currentIndex(), 0) + step) % n);
        return;
    }
    // Keys not handled above go to the base handler.
    QWidget::keyPressEvent(event);
}

// The event is accepted so that the double click ends here, and it opens the options page.
void TGrafForm1::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    Options2Click();
}

void TGrafForm1::KonecGraf2Click() { CloseGraph(); }

// ------------------------------------------------------------ options page

void TGrafForm1::Options2Click() {
    // Pictures (ShowPicture, Paste1Click, OpenPicture) clear OptionsEnabled, so they never get the
    // options page.
    if (!OptionsEnabled) return;
    // ResizeReady stays 0 while the page is open. The loop leaves only through Cancel1Click or
    // OK1Click, and both set it back to 1.
    ResizeReady = 0;
    platform::FormModel page = optionsPageModel();
    // The page comes again after a refused field, with the texts as typed, or after the settings
    // dialog, with fresh values.
    for (;;) {
        bool accepted = false;
        {
            // The previous pageGraph is saved and put back, so a page opened while another graph's
            // page is open does not leave the pointer on this window.
            QPointer<TGrafForm1> outer = pageGraph;
            pageGraph = this;
            accepted = platform::RunForm(GraphOptionsFormName, page);
            pageGraph = outer;
        }
        if (!accepted) {
            // A font or colour chosen on the page is kept.
            ApplyPageLook(page);
            Cancel1Click();
            return;
        }
        if (page.get("action") != "settings") {
            // A field that cannot be read is said, and the page comes again
            // with what was typed.
            const std::string refusal = pageRefusal(page, LastCurveKind >= PlotTime);
            if (refusal.empty()) {
                OK1Click(page);
                return;
            }
            platform::ShowWarning(refusal);
            continue;
        }
        // After the settings dialog the page is built again from the graph's current state, so
        // texts typed before pressing Settings are dropped.
        Button4Click();
        page = optionsPageModel();
    }
}

// The settings dialog from the options page, on its Graphs page. The
// dialog may read the data file again, which closes child windows: this one
// only minimises meanwhile and comes back to its normal size.
void TGrafForm1::Button4Click() {
    // CloseAllowed is 0 while the settings dialog runs, so that a reload of the data file does not
    // close this window.
    CloseAllowed = 0;
    // GraphKind and Tab_Settings are saved and put back after the dialog, so the settings page
    // cannot change them for this graph.
    const uint8_t keepKind = GraphKind;
    const uint8_t keepTab = Tab_Settings;
    // Page 4 is the Graphs page the settings dialog opens on.
    uint8_t page = 4;
    ShowSettingsPage(page);
    Tab_Settings = keepTab;
    CloseAllowed = 1;
    GraphKind = keepKind;
    // The settings may change how the series reads: plot it again.
    if (ProgramWorkspace().SeriesCount > 0 && GraphKind != 4 && GraphKind != 40 && GraphKind != 0) {
        QTabBar* tabs = GraphTabSet(*this);
        // The guard notices when the replot destroyed this window; the code then returns before
        // touching it.
        QPointer<TGrafForm1> guard(this);
        ReplotGraphTab(*this, tabs ? std::max(tabs->currentIndex(), 0) : 0);
        if (!guard) return;
    }
    // The MDI sub-window is brought back to normal size; a window of its own is restored only when
    // minimised.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showNormal();
    else if (isMinimized()) showNormal();
}

// The page shows the current axes and look as text. The percentage fields always start at 100, and
// the size fields show the stored Width and Height.
platform::FormModel TGrafForm1::optionsPageModel() const {
    platform::FormModel page;
    auto& f = page.fields;
    const GraphAxes& a = Axes;
    const bool timePlot = LastCurveKind >= PlotTime;
    f["TimePlot"] = timePlot ? "1" : "0";
    if (timePlot) {
        f["Edit2"] = std::to_string(a.LabelBase);
        // A time plot offers the last label as FirstX + PointCount - 1: FirstX 1990 with 31 points
        // gives 2020.
        f["Edit1"] = std::to_string(int64_t(a.FirstX) + a.PointCount - 1);
    } else {
        f["Edit2"] = numberText(a.XMin, Dec_Places);
        f["Edit1"] = numberText(a.XMax, Dec_Places);
    }
    f["Edit4"] = numberText(a.YMin, Dec_Places);
    f["Edit3"] = numberText(a.YMax, Dec_Places);
    f["Edit12"] = numberText(a.XStep, Dec_Places + 1);
    // The label field holds the ticks per label, XLabelStep / XStep: a step of 5 with labels every
    // 20 shows "4". A zero step shows "0" and does not divide.
    f["Edit14"] = a.XStep != 0.0 ? numberText(a.XLabelStep / a.XStep, 0) : "0";
    f["Edit13"] = numberText(a.YStep, Dec_Places + 1);
    f["Edit15"] = a.YStep != 0.0 ? numberText(a.YLabelStep / a.YStep, 0) : "0";
    f["Edit5"] = std::to_string(a.ShiftX);
    f["Edit6"] = std::to_string(a.ShiftY);
    f["Edit9"] = "100";
    f["Edit11"] = "100";
    f["CheckBox7"] = ws.AxisLockX ? "1" : "0";
    f["CheckBox8"] = ws.AxisLockY ? "1" : "0";
    f["CheckBox1"] = Frame ? "1" : "0";
    f["CheckBox5"] = Histo != 0 ? "1" : "0";
    f["CheckBox3"] = Legend ? "1" : "0";
    f["CheckBox22"] = Legend2 ? "1" : "0";
    f["CheckBox4"] = LinesDescr ? "1" : "0";
    f["CheckBox2"] = Input_V ? "1" : "0";
    // The grid box is checked when either axis has a grid.
    f["CheckBoxGrid"] = GridX || GridY ? "1" : "0";
    f["MaskEdit2"] = std::to_string(Height);
    f["MaskEdit3"] = std::to_string(Width);
    f["TextColour"] = std::to_string(TextColour);
    f["BackColour"] = std::to_string(BackColour);
    f["FontFamily"] = font_.family().toStdString();
    f["FontSize"] = std::to_string(font_.pointSize());
    f["FontBold"] = font_.bold() ? "1" : "0";
    f["FontItalic"] = font_.italic() ? "1" : "0";
    return page;
}

void TGrafForm1::lookFromPage(const platform::FormModel& page) {
    // A colour that does not read keeps the old one, and the value is masked to 24 bits, so only
    // the RGB bytes remain.
    if (!page.get("TextColour").empty())
        TextColour = uint32_t(ParseInteger(page.get("TextColour")).value_or(TextColour)) & 0xFFFFFF;
    if (!page.get("BackColour").empty())
        BackColour = uint32_t(ParseInteger(page.get("BackColour")).value_or(BackColour)) & 0xFFFFFF;
    // The font changes only after a choice in the font dialog, so a page that never touched it
    // keeps the window's font.
    if (page.get("FontChanged") == "1") {
        font_ = fontOf(page, font_);
        // Later graph windows use the chosen font too.
        GraphFont() = font_;
    }
    QPalette pal = palette();
    // The background colour is split into its bytes: 0x336699 gives red 0x33, green 0x66 and blue
    // 0x99.
    pal.setColor(QPalette::Window, QColor((BackColour >> 16) & 0xFF, (BackColour >> 8) & 0xFF, BackColour & 0xFF));
    setPalette(pal);
}

// The old look is kept so that the graph repaints only when a colour or the font really changed.
// With no curves it paints the empty plot, but only once the axes are set.
void TGrafForm1::ApplyPageLook(const platform::FormModel& page) {
    const uint32_t text = TextColour, back = BackColour;
    const QFont font = font_;
    lookFromPage(page);
    if (text == TextColour && back == BackColour && font == font_) return;
    if (CurveCount() > 0) RedrawGraph();
    else if (axesSet_) paintEmptyPlot();
}

void TGrafForm1::Cancel1Click() {
    // The page does not change Width or Height before OK, so this puts back the size the window
    // had before the page opened.
    resize(Width, Height);
    RedrawGraph();
    ResizeReady = 1;
}

void TGrafForm1::OK1Click(const platform::FormModel& page) {
    try {
        GraphAxes& a = Axes;
        const bool timePlot = LastCurveKind >= PlotTime;
        // First and last start from the current axis values, so a field that does not read keeps
        // them.
        double first = timePlot ? a.LabelBase : a.XMin;
        double last = timePlot ? double(a.FirstX) + a.PointCount - 1 : a.XMax;
        readReal(page, "Edit2", first);
        readReal(page, "Edit1", last);
        readReal(page, "Edit3", a.YMax);
        readReal(page, "Edit4", a.YMin);
        readInt(page, "Edit5", a.ShiftX);
        readInt(page, "Edit6", a.ShiftY);
        readReal(page, "Edit12", a.XStep);
        readReal(page, "Edit13", a.YStep);
        // The ticks per label start from the old label step and the new tick step, or 2 when that
        // step is 0. The label steps are then rebuilt from the new steps: XStep 5 with "4" typed
        // gives XLabelStep 20.
        double labelsX = a.XStep != 0.0 ? a.XLabelStep / a.XStep : 2.0;
        double labelsY = a.YStep != 0.0 ? a.YLabelStep / a.YStep : 2.0;
        readReal(page, "Edit14", labelsX);
        readReal(page, "Edit15", labelsY);
        a.XLabelStep = a.XStep * labelsX;
        a.YLabelStep = a.YStep * labelsY;

        Legend = checked(page, "CheckBox3", Legend);
        Legend2 = checked(page, "CheckBox22", Legend2);
        Input_V = checked(page, "CheckBox2", Input_V);
        LinesDescr = checked(page, "CheckBox4", LinesDescr);
        Frame = checked(page, "CheckBox1", Frame);
        // A checked Histogram keeps a style that is already on and uses 3 when it was off;
        // unchecked sets 0.
        if (checked(page, "CheckBox5", Histo != 0)) {
            if (Histo == 0) Histo = 3;
        } else {
            Histo = 0;
        }
        // The grid box switches both grids on when neither was on, keeps a
        // grid of one axis while checked, and switches both off unchecked.
        if (checked(page, "CheckBoxGrid", GridX || GridY)) {
            if (!GridX && !GridY) GridX = GridY = true;
        } else {
            GridX = GridY = false;
        }

        // A height of 0 or one that does not read takes the widget's current height, so the window
        // keeps its size; the width below works the same way.
        if (auto h = ParseInteger(Trim(page.get("MaskEdit2"))); h && *h > 0) Height = int32_t(*h);
        else Height = height();
        if (auto w = ParseInteger(Trim(page.get("MaskEdit3"))); w && *w > 0) Width = int32_t(*w);
        else Width = width();
        lookFromPage(page);
        // The sub-window changes by the same amount as the graph, so the client ends at Width x
        // Height. A 420x330 frame around a 400x300 graph, asked for 500x350, becomes 520x380.
        QWidget* outer = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : nullptr;
        if (outer) outer->resize(outer->size() - size() + QSize(Width, Height));
        resize(Width, Height);
        ClearCanvas();

        AxisPageLimits limits;
        limits.First = first;
        limits.Last = last;
        // Percentages that do not read are passed as empty values rather than as numbers.
        limits.XPercent = ParseReal(Trim(page.get("Edit9")));
        limits.YPercent = ParseReal(Trim(page.get("Edit11")));
        // The page offers the year of the last month or day; the axis of
        // such data runs to the end of that year.
        limits.ThroughLastYear = timePlot && (LastCurveKind == PlotMonthly || LastCurveKind == PlotDaily);
        ApplyAxisPage(a, timePlot, limits);

        // The lock boxes are read after the axes are applied, and StoreAxisLock is given the new
        // axes.
        ws.AxisLockX = checked(page, "CheckBox7", ws.AxisLockX);
        ws.AxisLockY = checked(page, "CheckBox8", ws.AxisLockY);
        StoreAxisLock(a, ws.AxisLockX, ws.AxisLockY);

        if (CurveCount() > 0) RedrawGraph();
        else if (axesSet_) paintEmptyPlot();
    } catch (const std::exception& e) {
        // A failure is reported, and ResizeReady is still set back to 1 below.
        ReportException(true, "mdigraf.OK1Click...", e);
    }
    ResizeReady = 1;
}

// ------------------------------------------------------------ pictures

void TGrafForm1::Copy1Click() {
    try {
        const int32_t keepHeight = Height, keepWidth = Width;
        // The picture at the size the window had when it was made.
        QImage copy = Tag == PictureTag || !OptionsEnabled
                          ? exportPicture()
                          : RenderImage(QSize(InitialClientWidth, InitialClientHeight));
        if (QClipboard* cb = QGuiApplication::clipboard()) cb->setImage(copy);
        // Width and Height are put back to their values before the render.
        Height = keepHeight;
        Width = keepWidth;
        // The message appears only when the window's size differs from its first size, which is
        // the size of the copied picture.
        if (keepHeight != InitialClientHeight || keepWidth != InitialClientWidth)
            platform::MessageDlg(
                platform::DlgKind::Information,
                "The graph was copied to a clipboard using an original size of the graph window.\r"
                "To copy the current size, open a new graph window and use the copy command upon it.",
                platform::Buttons::OK);
    } catch (const std::exception& e) {
        ReportException(true, "mdigraf.Copy1Click...", e);
    }
}

void TGrafForm1::ShowPicture(const QImage& picture) {
    // PictureTag and the cleared OptionsEnabled make Copy export the picture as it is and keep the
    // options page shut.
    Tag = PictureTag;
    OptionsEnabled = false;
    image_ = picture.convertToFormat(QImage::Format_RGB32);
    shownPicture_ = image_;
    if (!image_.isNull()) {
        // The window shows the picture at its own size, as far as the room
        // for windows allows.
        QSize room(1024, 768);
        // The room is the MDI viewport, at least 200x150, or 1024x768 without an MDI area. A
        // 2000x500 picture in an 800x600 viewport gets 800x500.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
            room = sub->mdiArea()->viewport()->size().expandedTo(QSize(200, 150));
        resize(image_.size().boundedTo(room));
    }
    update();
}

void TGrafForm1::Paste1Click() {
    const QClipboard* cb = QGuiApplication::clipboard();
    const QImage img = cb ? cb->image() : QImage();
    // An empty clipboard leaves the window as it was, but the options page is switched off either
    // way.
    if (!img.isNull()) ShowPicture(img);
    OptionsEnabled = false;
}

void TGrafForm1::SaveAs1Click() {
    platform::FileDialogRequest request;
    request.title = "Save Graph";
    request.filter = "BitMap  Files   (*.bmp)";
    request.initialDir = platform::desktop().currentDir ? platform::desktop().currentDir() : "";
    std::string proposed = ProgramWorkspace().CurrentFileName;
    // A proposed name with an extension loses its last four characters: "data.csv" becomes "data".
    if (!upperExtension(proposed).empty() && proposed.size() >= 4)
        proposed.erase(proposed.size() - 4);
    request.initialName = proposed;
    std::string name;
    // Without a save dialog hook, on cancel, or with an empty name, nothing is written.
    if (!platform::desktop().saveFileDlg || !platform::desktop().saveFileDlg(request, name) ||
        name.empty())
        return;
    const std::string ext = upperExtension(name);
    if (ext == ".WMF" || ext == ".EMF") {
        platform::MessageDlg(platform::DlgKind::Warning,
                             " Metafiles cannot be written on this system: save the graph as a bitmap (.bmp). ",
                             platform::Buttons::OK);
        return;
    }
    // The picture is written in the format its name says (pic.png as PNG,
    // pic.jpg as JPEG); a name that names no picture format gets ".bmp" and
    // a bitmap, so that no file holds another format than its name says.
    QByteArray format = QByteArray::fromStdString(ext.size() > 1 ? ext.substr(1) : std::string()).toLower();
    // A name whose extension is missing or not a known image format gets ".bmp" added: "pic.xyz"
    // is saved as "pic.xyz.bmp".
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) {
        name += ".bmp";
        format = "bmp";
    }
    if (!exportPicture().save(QString::fromStdString(name), format.constData()))
        ReportError(true, "mdigraf.SaveAs1Click", "", " Cannot write the file " + name + " ");
}

void TGrafForm1::Print1Click() { PrintPicture(exportPicture(), "mdigraf.Print1Click"); }

// Nothing is printed when the printer choice is cancelled; a printer the painter cannot open is
// reported under the caller's tag.
void PrintPicture(const QImage& picture, const std::string& tag) {
    try {
        QPrinter printer(QPrinter::HighResolution);
        if (!ChoosePrinter(printer)) return;
        QPainter painter;
        if (!painter.begin(&printer)) {
            ReportError(true, tag, "", " The printer is not available ");
            return;
        }
        const QRect target = GraphPrintRect(QSize(printer.width(), printer.height()), printer.logicalDpiX(),
                                            printer.logicalDpiY(), picture.size());
        painter.drawImage(target, picture);
        painter.end();
    } catch (const std::exception& e) {
        ReportException(true, tag, e);
    }
}

// Example: a 4800x6600 page at 600 dpi with a 400x300 picture gives r = 0.75 and margins of 600.
// Right is 4200 and bottom is 600 + 3600 * 0.75 = 3300, so the rectangle runs from (600,600) to
// (4199,3299).
QRect GraphPrintRect(QSize page, int dpiX, int dpiY, QSize picture) {
    // A picture of zero width is treated as square.
    const double r = picture.width() > 0 ? double(picture.height()) / picture.width() : 1.0;
    // One inch of margin on each side (less on a tiny page); the height
    // follows the picture's proportions and the picture stays on the page.
    const int left = std::min(dpiX, page.width() / 4), top = std::min(dpiY, page.height() / 4);
    int right = page.width() - left;
    int bottom = top + TruncToInt32((right - left) * r);
    // When the height does not fit, as for a wide page, the bottom is held at the margin and the
    // width is made to follow the picture's proportions.
    if (bottom > page.height() - top) {
        bottom = page.height() - top;
        // The lower bound on r keeps a picture of zero height from dividing by zero.
        right = left + TruncToInt32((bottom - top) / std::max(r, 1e-9));
    }
    // QRect's corner points are inclusive, so one is taken off the right and bottom edges.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void TGrafForm1::OpenPicture(const std::string& FileName) {
    // The canvas is cleared and options switched off before the file is checked, so a failed open
    // leaves an empty picture window.
    ClearCanvas();
    OptionsEnabled = false;
    if (!QFileInfo::exists(QString::fromStdString(FileName))) {
        platform::MessageDlg(platform::DlgKind::Information, " File does not exist ",
                             platform::Buttons::OK);
        return;
    }
    const std::string ext = upperExtension(FileName);
    QImage img(QString::fromStdString(FileName));
    if (img.isNull()) {
        // A metafile gets its own message, because only the raster formats the image reader knows
        // can be shown.
        platform::MessageDlg(platform::DlgKind::Warning,
                             ext == ".WMF" ? FileName + "\rMetafiles cannot be shown on this system "
                                           : FileName + "\rThe picture cannot be read ",
                             platform::Buttons::OK);
        return;
    }
    ShowPicture(img);
    setWindowTitle(QString::fromStdString(FileName));
    // Inside an MDI sub-window, the frame takes the file name as its caption too and fits itself
    // around the resized picture.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->setWindowTitle(QString::fromStdString(FileName));
        sub->adjustSize();
    }
}

TGrafForm1* OpenPictureWindow(const std::string& fileName) {
    // The window is returned even when opening the picture failed; it then shows an empty canvas.
    TGrafForm1* g = CreateGraphWindow(DocumentArea() ? DocumentArea()->window() : nullptr);
    g->OpenPicture(fileName);
    return g;
}
