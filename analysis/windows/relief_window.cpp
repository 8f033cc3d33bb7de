/*
 * Shows moving spectra (MESA or coherency) as a 3-D relief or as a band map in an MDI subwindow,
 * and runs its options page. ShowMovingMesa and ShowMovingCoherency compute the spectra and hand
 * them to a new TGraf_RelForm1 in two stages. First, repeated NastavGrafRel or NastavGrafPloch
 * calls with add set store one window each; then a final call without add builds the default view
 * and draws. Each redraw composes a ReliefPicture from Spectra or Bands and View, appends the
 * title and the user's inputs, places the labels, paints into a QImage and shows it in a scrolling
 * label. Keys, the options page and resizes change View or the size and redraw; a pasted picture
 * stands until the next redraw.
 */
#include "analysis/windows/relief_window.h"

#include "analysis/moving_spectra.h"
#include "core/errors.h"
#include "core/modes.h"
#include "core/time_axis.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/app_link.h"
#include "ui/window_menus.h"
#include "ui/graph_commands.h"
#include "ui/printing.h"
#include "ui/qt_helpers.h"
#include "ui/query_dialogs.h"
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
#include <QHBoxLayout>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

// Caption and prompt of the repeated question in askUserInputs.
const char* const kUserInputCaption = "Adding  Line or Description";
const char* const kUserInputPrompt = "Input value for line  or  description ";

// The colours of the pen codes; 100 and 101 are the window's background
// and text colours.
QColor ColourOf(int32_t code, const QColor& text, const QColor& back) {
    // Codes not listed, 1 among them, fall to the default colour.
    switch (code) {
    case 0: return Qt::black;
    case 2: return QColor(0x00, 0xFF, 0x00);
    case 3: case 11: return QColor(0x00, 0xFF, 0xFF);
    case 4: return QColor(0xFF, 0xFF, 0x00);
    case 5: return QColor(0xFF, 0x00, 0x00);
    case 6: return QColor(0xFF, 0x00, 0xFF);
    case 7: return Qt::white;
    case 8: case 80: return QColor(0x80, 0x80, 0x80);
    case 81: return QColor(0xC0, 0xC0, 0xC0);
    case 100: return back;
    case 101: return text;
    default: return QColor(0x00, 0x00, 0xFF);
    }
}

// A pen that would vanish into the background takes the text colour (the
// background pen itself excepted); in black and white every pen does.
QColor PenColourOf(int32_t code, const QColor& text, const QColor& back) {
    if (black_white) return text;
    const QColor c = ColourOf(code, text, back);
    // With a white background, code 7 draws in the text colour, while code 100 still paints white.
    return code != 100 && c.rgb() == back.rgb() ? text : c;
}

// Codes 0, 5, 10 and 12 are solid and 1, 3, 4 dashed. Any other code is dotted, such as the 2 that
// UserInput gives its lines.
Qt::PenStyle StyleOf(int32_t code) {
    switch (code) {
    case 0: case 5: case 10: case 12: return Qt::SolidLine;
    case 1: return Qt::DashLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::DotLine;
    }
}

// Paints the primitives of the logical picture onto a device of the given
// size. Lines and polygons go through the logical mapping; the texts come
// last, in the rectangles their placement gave them (in device units, so
// that an uneven scale never stretches the glyphs), so that no fill covers
// a label.
void Paint(QPainter& p, const ReliefPicture& picture, const std::vector<PlacedLabel>& labels, QSize size,
           const QColor& text, const QColor& back) {
    // The logical picture spans ReliefPictureWidth by ReliefPictureHeight and is stretched to the
    // device by kx and ky. A device twice that width doubles every X.
    p.fillRect(QRect(QPoint(0, 0), size), back);
    const double kx = double(size.width()) / ReliefPictureWidth, ky = double(size.height()) / ReliefPictureHeight;
    auto device = [&](const ReliefPoint& q) { return QPointF(q.X * kx, q.Y * ky); };
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const ReliefPrimitive& item : picture) {
        QPen pen(PenColourOf(item.PenColour, text, back));
        pen.setStyle(StyleOf(item.PenStyle));
        pen.setWidth(1);
        p.setPen(pen);
        switch (item.Kind) {
        case ReliefPrimitiveKind::Line:
            // A line with other than two points is skipped.
            if (item.Points.size() == 2) p.drawLine(device(item.Points[0]), device(item.Points[1]));
            break;
        case ReliefPrimitiveKind::Polygon: {
            QPolygonF polygon;
            for (const ReliefPoint& q : item.Points) polygon << device(q);
            // A negative brush colour leaves the polygon unfilled. The painter keeps its brush
            // between items, so each polygon sets its own.
            if (item.BrushColour < 0) p.setBrush(Qt::NoBrush);
            else
                p.setBrush(QBrush(ColourOf(item.BrushColour, text, back),
                                  item.Hatch ? Qt::DiagCrossPattern : Qt::SolidPattern));
            p.drawPolygon(polygon);
            break;
        }
        // Texts are drawn in the second loop, from their placed labels.
        case ReliefPrimitiveKind::Text:
            break;
        }
    }
    // Labels are placed by their top edge; adding the ascent gives the baseline that drawText
    // takes.
    const QFontMetricsF metrics(p.font(), p.device());
    for (const PlacedLabel& label : labels) {
        // label.Primitive indexes back into picture to get the text and its pen.
        const ReliefPrimitive& item = picture[label.Primitive];
        p.setPen(QPen(PenColourOf(item.PenColour, text, back)));
        p.drawText(QPointF(label.Left, label.Top + metrics.ascent()), qs(item.Text));
    }
}

// The measured room of every text of the picture in the font of the metrics.
std::vector<TextSize> MeasureTexts(const ReliefPicture& picture, const QFontMetricsF& metrics) {
    // Entries that are not text keep a default TextSize, so sizes lines up with picture index for
    // index.
    std::vector<TextSize> sizes(picture.size());
    for (size_t i = 0; i < picture.size(); ++i)
        if (picture[i].Kind == ReliefPrimitiveKind::Text)
            sizes[i] = {metrics.horizontalAdvance(qs(picture[i].Text)), metrics.height()};
    return sizes;
}

// One answer of "Inp&ut into graph": a number is a dotted line in the text
// colour, any other text is written near the top. On the band map the line
// lies at that row value across the frequency range; on the relief at that
// value's height across the front of the box.
ReliefPrimitive UserInput(const std::string& text, const ReliefView& v, int drawMode, int32_t windows,
                          int32_t freqSteps) {
    // Pen code 101 is the text colour, as in ColourOf.
    ReliefPrimitive p;
    p.PenColour = 101;
    const auto map = [&v](double x, double y) {
        return ReliefPoint{ScaleCoord(v.SizeFactor, x, v.MoveX), ScaleCoord(v.SizeFactor, y, v.MoveY)};
    };
    // Beyond a million units a line lies off any picture.
    const auto clamp = [](double y) { return std::clamp(y, -1e6, 1e6); };
    // Text that parses as a finite real becomes a line; anything else falls through to a text.
    if (auto r = ParseReal(Trim(text)); r && std::isfinite(*r)) {
        p.Kind = ReliefPrimitiveKind::Line;
        p.PenStyle = 2;
        if (drawMode == 2) {
            // On the band map, the value times YearsScaleY is measured up from OriginY, and the
            // line runs from OriginX across freqSteps frequency steps. OriginY 300, YearsScaleY 10
            // and value 5 give y 250.
            const double y = clamp(v.OriginY - std::round(*r * v.YearsScaleY));
            p.Points = {map(v.OriginX, y), map(v.OriginX + std::round(v.YearsScaleX * freqSteps), y)};
        } else {
            // On the relief, the value is raised by the vertical scale foreshortened by cos(Tilt).
            // The line starts behind the origin by the depth of windows - 1 windows and ends after
            // the frequency axis, both projected through Angle.
            const double y = clamp(v.OriginY - std::round(v.VerticalScale * std::cos(v.Tilt) * *r));
            const double back = (windows - 1) * std::sin(v.Angle) * v.YearsScaleX;
            const double right = freqSteps * std::cos(v.Angle) * v.FreqScaleX;
            p.Points = {map(v.OriginX - back, y), map(v.OriginX + right, y)};
        }
        return p;
    }
    p.Kind = ReliefPrimitiveKind::Text;
    p.Align = 0;
    p.Text = text;
    p.Priority = 1;  // what the user typed goes before the axis labels
    // x grows by 8 units per character, so "abc" gives 24. On the band map x is moved 85 further
    // and y follows the last window's row plus 22; otherwise y is 22.
    const int32_t x = 8 * int32_t(text.size());
    if (drawMode == 2)
        p.Points = {{x + 85, int32_t(std::lround(v.OriginY - v.YearsScaleY * (windows - 1) + 22))}};
    else
        p.Points = {{x, 22}};
    return p;
}

// --------------------------------------------------------------- options page

// What each number field of the options page takes: the percentages and
// the size above 0, the label counts at least 1, the shifts and step whole
// numbers, a side of the picture the pixels it can be drawn at (a side left
// as shown is taken as it is, whatever the window was resized to). The
// relief's own fields count only on its page. "" when the page reads whole.
std::string OptionsPageRefusal(const platform::FormModel& page, bool bandMap, int32_t shownHeight,
                               int32_t shownWidth) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<std::pair<const char*, FieldRule>> fields;
    if (!bandMap) {
        fields = {{"Edit1", FieldRule::Real("Angle of sight (rad)")},
                  {"Edit2", FieldRule::Real("Vertical height (%)", 0.0, inf, true)},
                  {"Edit3", FieldRule::Real("Axis of freq. (%)", 0.0, inf, true)},
                  {"Edit4", FieldRule::Real("Axis of years (%)", 0.0, inf, true)}};
    }
    fields.insert(fields.end(), {{"Edit10", FieldRule::Whole("Step for change", -100000, 100000)},
                                 {"Edit5", FieldRule::Whole("Move X", -100000, 100000)},
                                 {"Edit6", FieldRule::Whole("Move Y", -100000, 100000)},
                                 {"Edit7", FieldRule::Whole("X axis labels", 1, 100000)},
                                 {"Edit8", FieldRule::Whole("Y axis labels", 1, 100000)},
                                 {"Edit9", FieldRule::Real("Size (%)", 0.0, inf, true)}});
    // A side left as shown is skipped, so a height of 350 shown and kept passes even outside the
    // drawable range. A typed 5 is checked against MinReliefPictureSide.
    for (const auto& [key, name, shown] : {std::tuple{"MaskEdit2", "Height", shownHeight},
                                           std::tuple{"MaskEdit3", "Width", shownWidth}})
        if (Trim(page.get(key)) != std::to_string(shown))
            fields.push_back({key, FieldRule::Whole(name, MinReliefPictureSide, MaxReliefPictureSide)});
    std::string refusal;
    for (const auto& [key, rule] : fields)
        if (!ReadTypedField(page.get(key), rule, refusal)) return refusal + "Nothing was changed. ";
    return {};
}

// Builds the options page from the model's strings, laid out for the relief or the band map
// according to Mode. Font, FColor and BColor accept the dialog with their name in "action", so the
// caller can act and show the page again; OK accepts with an empty action. Returns false on
// cancel, storing nothing.
bool RunOptionsDialog(QWidget* parent, platform::FormModel& model) {
    QDialog dlg(parent);
    dlg.setObjectName("ReliefOptionsPage");
    dlg.setWindowTitle("Options");
    const bool bandMap = model.get("Mode") == "2";
    // Edits and boxes are collected by field name for StoreFormFields.
    std::map<std::string, QLineEdit*> edits;
    std::map<std::string, QCheckBox*> boxes;
    auto addEdit = [&](QFormLayout* form, const PageField& f) {
        QLineEdit* e = PageEdit(model, f);
        form->addRow(f.label, e);
        edits[f.name] = e;
    };
    auto addBox = [&](QLayout* layout, const PageField& f) {
        QCheckBox* b = PageBox(model, f);
        layout->addWidget(b);
        boxes[f.name] = b;
    };
    // Stays empty unless one of the action buttons ended the dialog.
    std::string action;
    auto actionButton = [&](QLayout* layout, const char* name, const char* text, const char* what) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        layout->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, &dlg, [&dlg, &action, what] {
            action = what;
            dlg.accept();
        });
    };

    auto* top = new QVBoxLayout(&dlg);
    // The main options of the mode shown: the relief's or the band map's.
    auto* main = new QGroupBox(" Main options ", &dlg);
    auto* mainLayout = new QVBoxLayout(main);
    if (!bandMap) {
        auto* form = new QFormLayout;
        for (const PageField& f : {PageField{"Edit1", "&Angle of sight (rad):  (q,w)", ""},
                                   PageField{"Edit2", "Vertical h&eight  (%):  (a,z)", ""},
                                   PageField{"Edit3", "Axis of f&req.      (%):  (n,m)", ""},
                                   PageField{"Edit4", "Axis of &years     (%):  (h,j)", ""}})
            addEdit(form, f);
        mainLayout->addLayout(form);
        addBox(mainLayout, {"CheckBox1", "Plot as &net", ""});
        addBox(mainLayout, {"CheckBox2", "Use c&olors ", "Color individual fields"});
        addBox(mainLayout, {"CheckBox8", "Order", "Order colors to create a path"});
        addBox(mainLayout, {"CheckBox3", "Whole bo&x", ""});
        actionButton(mainLayout, "Button1", "&Font", "Font");
    } else {
        addBox(mainLayout, {"CheckBox4", "&Fill &shapes", ""});
        addBox(mainLayout, {"CheckBox5", "Add &lines", ""});
        addBox(mainLayout, {"CheckBox6", "Use c&ontour", ""});
        actionButton(mainLayout, "Button4", "Font", "Font");
    }
    top->addWidget(main);

    auto* form = new QFormLayout;
    addEdit(form, {"Edit10", "&Step for change:", ""});
    form->addRow(new QLabel("(You can use arrows & keys to make changes in graph)"));
    for (const PageField& f : {PageField{"Edit5", "&Move  X :", ""}, PageField{"Edit6", "Mo&ve  Y :", ""},
                               PageField{"Edit7", "X ax&is labels:", ""}, PageField{"Edit8", "Y axis label&s :", ""},
                               PageField{"Edit9", "Si&ze   (%):", ""}, PageField{"MaskEdit2", "&Height :", ""},
                               PageField{"MaskEdit3", "&Width :", ""}})
        addEdit(form, f);
    top->addLayout(form);
    addBox(top, {"CheckBox7", "&Inp&ut into graph", ""});
    addBox(top, {"CheckBox9", "legend2", "Label graph (name of file, series)"});

    auto* buttons = new QHBoxLayout;
    actionButton(buttons, "Button2", "F&Color", "FColor");
    actionButton(buttons, "Button3", "&BColor", "BColor");
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box->button(QDialogButtonBox::Ok)->setObjectName("BitBtn1");
    box->button(QDialogButtonBox::Cancel)->setObjectName("BitBtn2");
    QObject::connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    buttons->addWidget(box);
    top->addLayout(buttons);

    if (dlg.exec() != QDialog::Accepted) return false;
    StoreFormFields(model, edits, boxes);
    // Written on every accepted run, empty for OK.
    model.fields["action"] = action;
    return true;
}

}  // namespace

// Registers the builder once per process; each window's constructor calls this.
void RegisterReliefOptionsForm() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::registerQtForm(ReliefOptionsFormName, RunOptionsDialog);
}

// ------------------------------------------------------------------ window

TGraf_RelForm1::TGraf_RelForm1(QWidget* parent) : QMdiSubWindow(parent) {
    // The window is deleted when closed, which is why Options2Click and the Close1 command hold it
    // through QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("Graf_RelForm1");
    setWindowTitle("GrafReliefForm");
    RegisterReliefOptionsForm();
    // The picture fills the window; a pasted picture keeps its own size and
    // scrolls.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("ReliefPictureArea");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    // Ignored size policies let the window shrink below the picture. While widgetResizable is true
    // the scroll area sizes the label to itself; when false the label keeps a pasted picture's
    // size.
    scroll_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    picture_ = new QLabel;
    picture_->setObjectName("Image1");
    picture_->setMinimumSize(1, 1);
    picture_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_->setWidget(picture_);
    setWidget(scroll_);
    // Height and Width are shared settings that set the client size of new windows; values that
    // are not positive fall back to 500 by 350.
    if (Height <= 0) Height = 350;
    if (Width <= 0) Width = 500;
    // Copy renders at InitialClientSize, and the grow warning compares against it.
    InitialClientSize = QSize(Width, Height);
    SetClientSize(InitialClientSize);
    setFocusPolicy(Qt::StrongFocus);
    PictureFont = GraphFont();
    // Every new window starts without user inputs.
    Input_V = false;
    // The view takes the global 3-D settings; NastavGrafRel keeps them when it replaces the view.
    View.Net = Net3D;
    View.Colours = Color3D;
    View.OrderedColours = Color3Dorder;
    View.Legend = Legend;
    View.DecPlaces = Dec_Places;
    View.SeriesMode = ProgramWorkspace().SeriesMode;
    TakeDates(View.Axis, ProgramWorkspace());

    // Adds a menu action that calls a member handler on this window.
    auto add = [this](QMenu* menu, const QString& text, const QString& name, const QKeySequence& key,
                      void (TGraf_RelForm1::*handler)()) {
        return AddWindowAction(this, menu, text, name, key, [this, handler] { (this->*handler)(); });
    };
    auto* graphMenu = new QMenu("&Graph", this);
    graphMenu->setObjectName("ReliefGraph1");
    add(graphMenu, "&Copy", "ReliefCopy1", QKeySequence("Ctrl+C"), &TGraf_RelForm1::Copy1Click);
    add(graphMenu, "&Paste", "ReliefPaste1", QKeySequence("Ctrl+V"), &TGraf_RelForm1::Paste1Click);
    add(graphMenu, "&Options  ... ", "ReliefOptions1", {}, &TGraf_RelForm1::Options2Click);
    add(graphMenu, "Sa&ve Graph ...", "ReliefSave1", {}, &TGraf_RelForm1::Save1Click);
    AddWindowAction(this, graphMenu, "Clos&e Graph", "ReliefClose1", {}, [this] { close(); });
    // The window's own File item joins the frame's File menu; the frame's
    // other File items act as they are, but closing the file closes this
    // window too, and "Close All" closes every window and every file.
    auto* fileMenu = new QMenu("&File", this);
    fileMenu->setObjectName("ReliefFile1");
    add(fileMenu, "&Print Graph ...", "ReliefPrint1", QKeySequence("Ctrl+P"), &TGraf_RelForm1::Print1Click);
    SetMergedMenus(this, {{4, graphMenu}, {WindowFileMenuGroup, fileMenu}});
    // Closes the file through the frame, then this window if it still exists; the QPointer turns
    // null if the frame command has already destroyed it.
    SetForwardedCommand(this, "Close1", [self = QPointer<TGraf_RelForm1>(this)] {
        FrameCommand("Close1");
        if (self) self->close();
    });
    SetForwardedCommand(this, "CloseAll2", [] { FrameCommand("CloseAll"); });
    AddDocumentWindow(this);
}

TGraf_RelForm1::~TGraf_RelForm1() = default;

// While a size waits for the window to show, that size is reported; once the window is visible,
// the scroll area's size is the client area.
QSize TGraf_RelForm1::ClientSize() const {
    if (pendingClientSize_.isValid()) return pendingClientSize_;
    return scroll_ && isVisible() ? scroll_->size() : contentsRect().size();
}

// The window's frame and title bar are known once it shows: until then the
// size asked for waits.
void TGraf_RelForm1::SetClientSize(QSize size) {
    // When visible, the frame keeps its margins: with a 400x300 scroll area in a 410x330 window, a
    // wanted 500x350 gives 510x380. When hidden, the size is stored for showEvent and used raw for
    // now.
    if (isVisible() && scroll_) {
        resize(this->size() - scroll_->size() + size);
        return;
    }
    pendingClientSize_ = size;
    resize(size);
}

void TGraf_RelForm1::showEvent(QShowEvent* event) {
    QMdiSubWindow::showEvent(event);
    // The waiting size is cleared before being applied, so SetClientSize, now visible, resizes
    // instead of storing it again.
    if (!pendingClientSize_.isValid()) return;
    const QSize size = pendingClientSize_;
    pendingClientSize_ = QSize();
    SetClientSize(size);
}

// Counts every window offered; beyond MaxReliefWindows the window is dropped and false returned.
// On reaching the limit the warning is given once, unless OutOfRangeWarned is already set, as
// ShowSpectra does.
bool TGraf_RelForm1::storeWindow() {
    ++received_;
    if (received_ > MaxReliefWindows) return false;
    if (received_ == MaxReliefWindows && !OutOfRangeWarned) {
        OutOfRangeWarned = true;
        ReportError(ProgramWorkspace().InteractiveRun, "mdigr_r.NastavGrafRel", "",
                    DrawMode == 2 ? " Out of range ! \r You should select larger step ! "
                                  : " Out of range ! \r You should select larger step ");
    }
    return true;
}

// With add, stores one spectrum and returns. Without add, it finishes: builds the default view
// from the window count, the frequency steps and the window length in years, keeps the window's
// view flags, and draws. Returns false only when nothing was stored, after closing the window. An
// exception is reported and still returns true.
bool TGraf_RelForm1::NastavGrafRel(bool add, bool normalise, const ReliefSpectrum& spectrum, double windowLength,
                                   int32_t firstYear) {
    try {
        if (add) {
            DrawMode = 1;
            if (storeWindow()) Spectra.push_back(spectrum);
            return true;
        }
        if (Spectra.empty()) {
            platform::ShowWarning(" Data not available !");
            close();
            return false;
        }
        const size_t n = Spectra.front().Values.size();
        // 513 values give 512 steps; 1002 or more give 1000 steps and a message.
        if (n >= 1002) {
            platform::ShowInfo(" Too many values - frequencies encountered !");
            FreqSteps = 1000;
        } else {
            FreqSteps = int32_t(n) - 1;
        }
        if (normalise) NormaliseSpectra(Spectra);
        // Monthly and daily windows are counted in months and days; the
        // labels show years.
        const double length = windowLength / StepsPerYear(ProgramWorkspace().SeriesMode);
        // The default view replaces angles, scales and shifts; the settings copied below carry
        // over from the previous view.
        const ReliefView keep = View;
        View = ReliefDefaultView(int32_t(Spectra.size()), FreqSteps, length);
        View.Net = keep.Net;
        View.Colours = keep.Colours;
        View.OrderedColours = keep.OrderedColours;
        View.Legend = keep.Legend;
        View.DecPlaces = keep.DecPlaces;
        View.SeriesMode = keep.SeriesMode;
        View.Axis = keep.Axis;
        View.SettingsWidth = Width;
        View.SettingsHeight = Height;
        FirstYear = firstYear;
        DrawMode = 1;
        // Until this is set, Redraw and repaintPicture draw nothing.
        handedOver_ = true;
        Redraw();
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "mdigr_r.NastavGrafRel", e);
        return true;
    }
}

// The band-map counterpart of NastavGrafRel. With add, it stores the start and DoFrontySign of the
// values for one window. Without add, it sets the step count, links the bands and builds the
// default view, which needs at least two windows. A failure closes the window and returns false.
bool TGraf_RelForm1::NastavGrafPloch(bool add, const ReliefSpectrum& spectrum, int32_t f, int32_t firstYear) {
    try {
        if (add) {
            DrawMode = 2;
            if (storeWindow()) Bands.Windows.push_back({spectrum.Start, DoFrontySign(spectrum.Values)});
            return true;
        }
        if (Bands.Windows.empty()) {
            platform::ShowWarning(" Data not available !");
            close();
            return false;
        }
        Bands.Steps = f;
        FirstYear = firstYear;
        LinkBands(Bands);
        if (!BandMapDefaultView(Bands, View)) {
            platform::ShowWarning(" At least two windows are needed for the band map: choose a smaller step ");
            close();
            return false;
        }
        DrawMode = 2;
        handedOver_ = true;
        Redraw();
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "mdigr_r.NastavGrafPloch", e);
        return true;
    }
}

// Composes the picture for a device size and fills labels with the place of each text. For the
// band map, the view is first given room on the left for the widest time label in the given font,
// so the layout depends on the metrics as well as the size.
ReliefPicture TGraf_RelForm1::compose(QSize size, const QFontMetricsF& metrics, std::vector<PlacedLabel>& labels) const {
    const bool bandMap = DrawMode == 2;
    ReliefView view = View;
    if (bandMap) {
        // Room at the left of the map for its widest time label.
        double widest = 0.0;
        for (const BandWindow& w : Bands.Windows)
            widest = std::max(widest, metrics.horizontalAdvance(qs(BandMapTimeText(w.Start, View))));
        // Only the local copy is widened; View keeps the user's values.
        view = BandMapViewWithRoom(Bands, View, size.width(), widest);
    }
    ReliefPicture picture = bandMap ? GoGrafPloch(Bands, view) : GoGrafRelief(Spectra, FreqSteps, view);
    const int32_t windows = int32_t(bandMap ? Bands.Windows.size() : Spectra.size());
    // The title and the user's lines come with a drawing, and with none
    // when the size is 0 %.
    if (windows > 0 && view.SizeFactor != 0.0) {
        // Legend2 adds the window title to the picture.
        if (Legend2) picture.push_back(ReliefTitle(windowTitle().toStdString(), view, bandMap ? windows - 1 : 0));
        for (const std::string& text : UserInputs)
            picture.push_back(UserInput(text, view, DrawMode, windows, bandMap ? Bands.Steps : FreqSteps));
    }
    // Placement runs after every text is in, so the title and the inputs take part in it.
    labels = PlaceLabels(picture, MeasureTexts(picture, metrics), size.width(), size.height());
    return picture;
}

QImage TGraf_RelForm1::RenderImage(QSize size) const {
    // A zero size is raised to 1x1, so QImage and QPainter get a valid device.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&image);
    p.setFont(PictureFont);
    std::vector<PlacedLabel> labels;
    // The metrics take the image as their device, so measurements match the painted glyphs.
    const ReliefPicture picture = compose(image.size(), QFontMetricsF(p.font(), &image), labels);
    Paint(p, picture, labels, image.size(), TextColour, BackColour);
    return image;
}

// Repeats the placement of RenderImage without painting; a 1x1 image serves as the font's device.
// Each label gives its text and rectangle.
std::vector<TGraf_RelForm1::Label> TGraf_RelForm1::Labels(QSize size) const {
    QImage probe(1, 1, QImage::Format_RGB32);
    std::vector<PlacedLabel> placed;
    const ReliefPicture picture = compose(size.expandedTo(QSize(1, 1)), QFontMetricsF(PictureFont, &probe), placed);
    std::vector<Label> labels;
    for (const PlacedLabel& p : placed)
        labels.push_back({picture[p.Primitive].Text, QRectF(p.Left, p.Top, p.Width, p.Height)});
    return labels;
}

// A pasted picture is returned as it is; otherwise the drawing is rendered at the current client
// size.
QImage TGraf_RelForm1::Picture() const { return pasted_.isNull() ? RenderImage(ClientSize()) : pasted_; }

void TGraf_RelForm1::showImage(const QImage& image) {
    if (!picture_) return;
    picture_->setPixmap(QPixmap::fromImage(image));
}

void TGraf_RelForm1::repaintPicture() {
    // Nothing is painted before the spectra are handed over, and a pasted picture is never painted
    // over here.
    if (!handedOver_ || !pasted_.isNull()) return;
    showImage(RenderImage(ClientSize()));
}

// Rebuilds the inputs on every redraw, so earlier answers are dropped. It repaints before each
// question, so the lines entered so far are visible. Cancel, or no query function, ends the loop.
void TGraf_RelForm1::askUserInputs() {
    UserInputs.clear();
    if (!Input_V) return;
    auto& ask = platform::desktop().inputQuery;
    for (;;) {
        repaintPicture();
        std::string value;
        if (!ask || !ask(kUserInputCaption, kUserInputPrompt, value)) break;
        UserInputs.push_back(value);
    }
}

// Each redraw drops a pasted picture, asks for inputs when Input_V is set, and paints at the
// client size.
void TGraf_RelForm1::Redraw() {
    if (!handedOver_) return;
    try {
        if (!pasted_.isNull()) {
            // A drawing replaces a pasted picture.
            pasted_ = QImage();
            scroll_->setWidgetResizable(true);
        }
        askUserInputs();
        repaintPicture();
    } catch (const std::exception& e) {
        ReportException(true, DrawMode == 2 ? "mdigr_r.GoGrafPloch" : "mdigr_r.GoGrafRelief", e);
    }
}

// Arrows map to L, R, U, D and letters to their capitals; ReliefKey decides whether the key
// changes View. Keys that change nothing return false and go on to the base class.
bool TGraf_RelForm1::Key(int qtKey) {
    char key = 0;
    switch (qtKey) {
    case Qt::Key_Left: key = 'L'; break;
    case Qt::Key_Right: key = 'R'; break;
    case Qt::Key_Up: key = 'U'; break;
    case Qt::Key_Down: key = 'D'; break;
    default:
        if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) key = char('A' + (qtKey - Qt::Key_A));
    }
    if (!key || !ReliefKey(View, key)) return false;
    Redraw();
    return true;
}

void TGraf_RelForm1::keyPressEvent(QKeyEvent* event) {
    // Esc and Space close the window.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Space) {
        close();
        return;
    }
    // Auto-repeat fills the queue faster than a large relief draws: the
    // repeated keys change the view at once and one redraw follows.
    if (event->isAutoRepeat()) {
        char key = 0;
        switch (event->key()) {
        case Qt::Key_Left: key = 'L'; break;
        case Qt::Key_Right: key = 'R'; break;
        case Qt::Key_Up: key = 'U'; break;
        case Qt::Key_Down: key = 'D'; break;
        default:
            if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) key = char('A' + (event->key() - Qt::Key_A));
        }
        if (key && ReliefKey(View, key)) {
            // The redraw is queued behind the pending events instead of running inside this
            // handler.
            QMetaObject::invokeMethod(this, [this] { Redraw(); }, Qt::QueuedConnection);
            return;
        }
    }
    if (!Key(event->key())) QMdiSubWindow::keyPressEvent(event);
}

// While a mouse button holds redraws off, only the pending flag is set; mouseReleaseEvent applies
// it later.
void TGraf_RelForm1::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    if (!resizeEnabled_) {
        resizePending_ = true;
        return;
    }
    clientResized();
}

// Hidden windows and empty sizes are ignored. Otherwise the size is kept for the next windows, and
// the picture is redrawn unless a pasted one is shown.
void TGraf_RelForm1::clientResized() {
    resizePending_ = false;
    if (!isVisible()) return;
    const QSize size = ClientSize();
    if (size.isEmpty()) return;
    try {
        // The next relief or graph window opens at this size.
        Height = size.height();
        Width = size.width();
        if (pasted_.isNull()) Redraw();
        considerResizeWarning();
    } catch (const std::exception& e) {
        ReportException(true, "mdigr_r.Copy1Click...", e);
    }
}

// The first enlargement beyond the size the window was made at says once
// that the whole picture shows in a new window.
void TGraf_RelForm1::considerResizeWarning() {
    // Acts only when growth warnings are on, the graph-resize setting is off and a picture has
    // been handed over. WarnOnGrow is cleared, so the warning is given once.
    if (!WarnOnGrow || ShowGrResize || !handedOver_) return;
    const QSize size = ClientSize();
    if (size.width() <= InitialClientSize.width() && size.height() <= InitialClientSize.height()) return;
    WarnOnGrow = false;
    // A maximised window places the warning at 150,150; otherwise it goes at the window's
    // bottom-right corner.
    int32_t top = 150, left = 150;
    if (!isMaximized()) {
        top = y() + height();
        left = x() + width();
    }
    ShowGraphResizeWarning(top, left);
}

// A mouse button held down (moving or resizing the window by its frame)
// suspends the redraw on resize until it is released.
void TGraf_RelForm1::mousePressEvent(QMouseEvent* event) {
    resizeEnabled_ = false;
    QMdiSubWindow::mousePressEvent(event);
}

void TGraf_RelForm1::mouseReleaseEvent(QMouseEvent* event) {
    QMdiSubWindow::mouseReleaseEvent(event);
    resizeEnabled_ = true;
    if (resizePending_) clientResized();
}

void TGraf_RelForm1::mouseDoubleClickEvent(QMouseEvent* event) {
    // On the picture: the options page; on the title bar: what a window does.
    if (widget() && widget()->geometry().contains(event->position().toPoint())) {
        event->accept();
        // Options2Click turns resizing off itself but returns at once when options are disabled;
        // enabling here leaves resizing on in that case.
        resizeEnabled_ = true;
        Options2Click();
        return;
    }
    QMdiSubWindow::mouseDoubleClickEvent(event);
}

// ------------------------------------------------------------ picture commands

void TGraf_RelForm1::Copy1Click() {
    try {
        // The picture at the size the window was made at.
        const QImage copy = pasted_.isNull() ? RenderImage(InitialClientSize) : pasted_;
        if (QClipboard* cb = QGuiApplication::clipboard()) cb->setImage(copy);
        // The note appears only when the window has changed size since it was made.
        if (ClientSize() != InitialClientSize)
            platform::MessageDlg(
                platform::DlgKind::Information,
                "The graph was copied to a clipboard using an original size of the graph window.\r"
                "To copy the current size, open a new graph window and use the copy command upon it.",
                platform::Buttons::OK);
    } catch (const std::exception& e) {
        ReportException(true, "mdigr_r.Copy1Click...", e);
    }
}

void TGraf_RelForm1::Paste1Click() {
    const QClipboard* cb = QGuiApplication::clipboard();
    const QImage image = cb ? cb->image() : QImage();
    if (!image.isNull()) {
        // The window returns to the stored size; the label then takes the image's own size, and
        // the scroll area scrolls over it.
        SetClientSize(QSize(Width, Height));
        // The picture keeps its own size; the window scrolls over it.
        pasted_ = image.convertToFormat(QImage::Format_RGB32);
        scroll_->setWidgetResizable(false);
        showImage(pasted_);
        picture_->resize(pasted_.size());
    }
    // A pasted picture has no options.
    OptionsEnabled = false;
}

// Proposes the current file's name without its extension and writes the picture in the format its
// suffix names.
void TGraf_RelForm1::Save1Click() {
    Workspace& ws = ProgramWorkspace();
    platform::FileDialogRequest request;
    request.title = "Save Graph";
    request.filter = "BitMap  Files   (*.bmp)";
    request.initialDir = platform::desktop().currentDir ? platform::desktop().currentDir() : "";
    std::string proposed = ws.CurrentFileName;
    const size_t dot = proposed.find_last_of('.');
    const size_t slash = proposed.find_last_of("/\\");
    // A dot only counts after the last separator: "data/a.txt" gives "data/a", while "my.dir/file"
    // stays as it is.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) proposed.erase(dot);
    request.initialName = proposed;
    std::string name;
    if (!platform::desktop().saveFileDlg || !platform::desktop().saveFileDlg(request, name) || name.empty()) return;
    const QByteArray format = QFileInfo(qs(name)).suffix().toLower().toLatin1();
    // Metafile names are refused with a warning, and nothing is written.
    if (format == "wmf" || format == "emf") {
        platform::MessageDlg(platform::DlgKind::Warning,
                             " Metafiles cannot be written on this system: save the graph as a bitmap (.bmp). ",
                             platform::Buttons::OK);
        return;
    }
    // The picture is written in the format its name says (pic.png as PNG,
    // pic.jpg as JPEG), as the graph window writes its own; a name that
    // names no picture format gets ".bmp" and a bitmap, so that no file
    // holds another format than its name says.
    QByteArray written = format;
    // A name without a suffix, or with one no image writer supports, gets ".bmp" appended: "pic"
    // becomes "pic.bmp".
    if (written.isEmpty() || !QImageWriter::supportedImageFormats().contains(written)) {
        name += ".bmp";
        written = "bmp";
    }
    if (!Picture().save(qs(name), written.constData()))
        ReportError(true, "mdigr_r.Save1Click", "", " Cannot write the file " + name + " ");
}

void TGraf_RelForm1::Print1Click() { PrintPicture(Picture(), "mdigr_r.Print1Click"); }

// Cancelling the font dialog leaves the font as it was.
void TGraf_RelForm1::Font1Click() {
    QFont font = PictureFont;
    if (!ChooseFont(font)) return;
    PictureFont = font;
    // Later graph windows use the chosen font too.
    GraphFont() = font;
    repaintPicture();
}

void TGraf_RelForm1::FontColor1Click() {
    QColor colour = TextColour;
    if (!ChooseColour(colour)) return;
    TextColour = colour;
    repaintPicture();
}

void TGraf_RelForm1::BackColor1Click() {
    QColor colour = BackColour;
    if (!ChooseColour(colour)) return;
    BackColour = colour;
    repaintPicture();
}

// ------------------------------------------------------------- options page

void TGraf_RelForm1::Options2Click() {
    // Fills the page from the view and the settings and runs it until its fields read whole or it
    // is cancelled, then applies it in OK1Click. Resizing stays off while the page is open.
    if (!OptionsEnabled) return;
    resizeEnabled_ = false;
    platform::FormModel page;
    auto& f = page.fields;
    f["Mode"] = DrawMode == 2 ? "2" : "1";
    f["Edit1"] = Trim(FormatNumber(0, Dec_Places, View.Angle));
    // The three scales always show as 100: OK1Click multiplies the current scales by the typed
    // percentage, so 150 makes them half as large again and 100 keeps them.
    f["Edit2"] = f["Edit3"] = f["Edit4"] = "100";
    f["CheckBox1"] = Net3D ? "1" : "0";
    f["CheckBox2"] = Color3D ? "1" : "0";
    f["CheckBox8"] = Color3Dorder ? "1" : "0";
    f["CheckBox3"] = View.WholeBox ? "1" : "0";
    f["Edit10"] = std::to_string(View.ChangeStep);
    f["CheckBox4"] = View.FillShapes ? "1" : "0";
    f["CheckBox5"] = View.AddLines ? "1" : "0";
    f["CheckBox6"] = View.UseContour ? "1" : "0";
    f["Edit5"] = std::to_string(View.MoveX);
    f["Edit6"] = std::to_string(View.MoveY);
    f["Edit7"] = std::to_string(View.LabelCountX);
    f["Edit8"] = std::to_string(View.LabelCountY);
    // Shown as a percentage: a SizeFactor of 0.8 reads 80.
    f["Edit9"] = Trim(FormatNumber(0, Dec_Places, View.SizeFactor * 100.0));
    f["MaskEdit2"] = std::to_string(Height);
    f["MaskEdit3"] = std::to_string(Width);
    f["CheckBox7"] = Input_V ? "1" : "0";
    f["CheckBox9"] = Legend2 ? "1" : "0";
    QPointer<TGraf_RelForm1> self(this);
    for (;;) {
        const bool ok = platform::RunForm(ReliefOptionsFormName, page);
        // The window may have been closed and deleted while the page ran; then nothing more is
        // touched.
        if (!self) return;
        if (!ok) {
            // Cancel puts back the stored size and redraws.
            Cancel1Click();
            return;
        }
        // The font and colour buttons act at once; the page then comes back
        // with what it held.
        const std::string action = page.get("action");
        // Removed so the next run of the page starts without it.
        page.fields.erase("action");
        if (action == "Font") {
            Font1Click();
        } else if (action == "FColor") {
            FontColor1Click();
        } else if (action == "BColor") {
            BackColor1Click();
        } else {
            // A field that cannot be read is said; the page comes back with
            // what was typed.
            const std::string refusal = OptionsPageRefusal(page, DrawMode == 2, Height, Width);
            if (refusal.empty()) break;
            platform::ShowWarning(refusal);
        }
    }
    OK1Click(page);
}

// Undoes any resize made while the page was open, drops pending resizes and redraws.
void TGraf_RelForm1::Cancel1Click() {
    SetClientSize(QSize(Width, Height));
    resizeEnabled_ = true;
    resizePending_ = false;
    Redraw();
}

// Applies the page to View and the shared settings; a field the page lacks, such as the relief
// fields on the band-map page, keeps its value. It then resizes and redraws.
void TGraf_RelForm1::OK1Click(const platform::FormModel& page) {
    auto checked = [&page](const char* field, bool fallback) {
        const std::string v = page.get(field);
        // An empty field, as on the other mode's page, keeps the fallback.
        return v.empty() ? fallback : v == "1";
    };
    // A field that does not read as a number keeps its value.
    auto integer = [&page](const char* field, int32_t& target) {
        // Values outside ±100000 are ignored as well.
        if (auto v = ParseInteger(Trim(page.get(field))); v && *v >= -100000 && *v <= 100000) target = int32_t(*v);
    };
    auto real = [&page](const char* field) { return ParseReal(Trim(page.get(field))); };
    try {
        View.FillShapes = checked("CheckBox4", View.FillShapes);
        View.AddLines = checked("CheckBox5", View.AddLines);
        View.UseContour = checked("CheckBox6", View.UseContour);
        if (auto a = real("Edit1")) View.Angle = *a;
        if (auto h = real("Edit2")) View.VerticalScale *= *h / 100.0;
        if (auto fr = real("Edit3")) {
            View.FreqScaleX *= *fr / 100.0;
            View.FreqScaleY *= *fr / 100.0;
        }
        if (auto y = real("Edit4")) {
            View.YearsScaleX *= *y / 100.0;
            View.YearsScaleY *= *y / 100.0;
        }
        // The 3-D flags go to both the view and the global settings, so later windows start with
        // them.
        View.Net = Net3D = checked("CheckBox1", Net3D);
        View.Colours = Color3D = checked("CheckBox2", Color3D);
        View.OrderedColours = Color3Dorder = checked("CheckBox8", Color3Dorder);
        View.WholeBox = checked("CheckBox3", View.WholeBox);
        integer("Edit10", View.ChangeStep);
        // The client area takes the size asked for (the page has refused a
        // side a picture cannot be drawn at); a side left as shown stays.
        const QSize now = ClientSize();
        int32_t height = now.height(), width = now.width();
        auto side = [&page](const char* field, int32_t shown, int32_t& target) {
            const std::string text = Trim(page.get(field));
            // An empty side, or one left as shown, keeps the current client size rather than the
            // stored one.
            if (text.empty() || text == std::to_string(shown)) return;
            const auto v = ParseInteger(text);
            if (v && *v >= MinReliefPictureSide && *v <= MaxReliefPictureSide) target = int32_t(*v);
        };
        side("MaskEdit2", Height, height);
        side("MaskEdit3", Width, width);
        Height = height;
        Width = width;
        SetClientSize(QSize(Width, Height));
        integer("Edit5", View.MoveX);
        integer("Edit6", View.MoveY);
        integer("Edit7", View.LabelCountX);
        integer("Edit8", View.LabelCountY);
        // Label counts below one would leave no step between labels.
        View.LabelCountX = std::max(View.LabelCountX, 1);
        View.LabelCountY = std::max(View.LabelCountY, 1);
        // 80 gives a SizeFactor of 0.8. 0 hides the drawing, and compose then adds no title or
        // inputs.
        if (auto s = real("Edit9")) View.SizeFactor = *s / 100.0;
        Input_V = checked("CheckBox7", Input_V);
        Legend2 = checked("CheckBox9", Legend2);
    } catch (const std::exception& e) {
        ReportException(true, "mdigr_r.OK1Click", e);
    }
    // Resizing is turned on again and pending resizes dropped, since the redraw below uses the new
    // size.
    resizeEnabled_ = true;
    resizePending_ = false;
    Redraw();
}

namespace {

// Opens the window and hands the spectra over; null when nothing was shown.
TGraf_RelForm1* ShowSpectra(const MovingSpectraResult& result, bool bandMap, bool normalise, const std::string& caption,
                            int32_t windowLength, int32_t steps, Series series) {
    // Warns once when the computation was cut, and marks the window as warned so adding spectra
    // stays silent. It then adds each spectrum and finishes; returns null when finishing closed
    // the window.
    if (result.Cut)
        ReportError(ProgramWorkspace().InteractiveRun, bandMap ? "mdigr_r.NastavGrafPloch" : "mdigr_r.NastavGrafRel",
                    "",
                    bandMap ? " Out of range ! \r You should select larger step ! "
                            : " Out of range ! \r You should select larger step ");
    auto* w = new TGraf_RelForm1();
    w->setWindowTitle(qs(caption));
    w->OutOfRangeWarned = true;  // said once above, before the windows were computed
    // The first year is the floor of the series' first X, or 0 without a series.
    const int32_t firstYear = series ? int32_t(std::floor(series->X)) : 0;
    // Shown before the spectra are handed over, so the client size is known when the first picture
    // is drawn.
    w->show();
    if (bandMap) {
        for (const ReliefSpectrum& s : result.Spectra) w->NastavGrafPloch(true, s, steps, firstYear);
        if (!w->NastavGrafPloch(false, {}, steps, firstYear)) return nullptr;
    } else {
        for (const ReliefSpectrum& s : result.Spectra) w->NastavGrafRel(true, normalise, s, windowLength, firstYear);
        if (!w->NastavGrafRel(false, normalise, {}, windowLength, firstYear)) return nullptr;
    }
    return w;
}

// What the moving MESA and coherency share: the order check (reported) and
// the gap-free values of the series on screen with the window options.
bool movingOptions(uint8_t kind, Series series, int32_t windowLength, int32_t startStep, int32_t order,
                   std::vector<ValuePair>& pairs, MovingSpectraOptions& options) {
    // An order of 0 or 1 is refused with a report.
    if (order <= 1) {
        ReportError(true, "fanal.AnalyseSeries", "", " Incorrect  M - value ");
        return false;
    }
    GapFreePairs(series, StepsPerYear(ProgramWorkspace().SeriesMode), Missing_Values, pairs, options.Axis);
    options.Kind = kind;
    options.WindowLength = windowLength;
    options.StartStep = startStep;
    options.Order = order;
    return true;
}

}  // namespace

TGraf_RelForm1* ShowMovingCoherency(uint8_t kind, Series series, const std::string& caption, int32_t windowLength,
                                    int32_t startStep, int32_t order) {
    // Null for no series, or for a kind that is not a moving coherency.
    if (!series || !IsMovingCoherencyKind(kind)) return nullptr;
    MovingSpectraOptions options;
    std::vector<ValuePair> pairs;
    if (!movingOptions(kind, series, windowLength, startStep, order, pairs, options)) return nullptr;
    MovingSpectraResult result;
    {
        WaitCursor wait;
        MovingCoherencyCompute(pairs, options, result);
    }
    // Kind 46 draws the band map and other coherency kinds the relief. Coherency spectra are never
    // normalised, and the order is passed as the step count.
    return ShowSpectra(result, kind == 46, false, caption, windowLength, order, series);
}

TGraf_RelForm1* ShowMovingMesa(uint8_t kind, Series series, const std::string& caption, int32_t windowLength,
                               int32_t startStep, int32_t order, int32_t frequencies) {
    if (!series || !IsMovingMesaKind(kind)) return nullptr;
    MovingSpectraOptions options;
    std::vector<ValuePair> pairs;
    if (!movingOptions(kind, series, windowLength, startStep, order, pairs, options)) return nullptr;
    options.Frequencies = frequencies;
    std::vector<double> values;
    values.reserve(pairs.size());
    // MESA takes only the X of each pair.
    for (const ValuePair& p : pairs) values.push_back(p.X);
    MovingSpectraResult result;
    {
        WaitCursor wait;
        MovingMesaCompute(values, options, result);
    }
    // Kind 36 draws the band map; MESA spectra are normalised, and the frequency count is passed
    // as the step count.
    return ShowSpectra(result, kind == 36, true, caption, windowLength, frequencies, series);
}
