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
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {

const char* const kOptionsForm = "ReliefOptions";

QColor ColourOf(int32_t code, const ReliefView&) {
    switch (code) {
    case 0: return Qt::black;
    case 2: return QColor(0x00, 0xFF, 0x00);
    case 3: case 11: return QColor(0x00, 0xFF, 0xFF);
    case 4: return QColor(0xFF, 0xFF, 0x00);
    case 5: return QColor(0xFF, 0x00, 0x00);
    case 6: return QColor(0xFF, 0x00, 0xFF);
    case 7: case 100: return Qt::white;
    case 8: case 80: return QColor(0x80, 0x80, 0x80);
    case 81: return QColor(0xC0, 0xC0, 0xC0);
    case 101: return Qt::black;
    default: return QColor(0x00, 0x00, 0xFF);
    }
}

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
// size. Lines and polygons go through the logical mapping; text is placed
// at the mapped anchor in device units, so that an uneven scale never
// stretches the glyphs.
void Paint(QPainter& p, const ReliefPicture& picture, const ReliefView& view, QSize size) {
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const double kx = double(size.width()) / ReliefPictureWidth, ky = double(size.height()) / ReliefPictureHeight;
    auto device = [&](const ReliefPoint& q) { return QPointF(q.X * kx, q.Y * ky); };
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const ReliefPrimitive& item : picture) {
        QPen pen(black_white ? Qt::black : ColourOf(item.PenColour, view));
        pen.setStyle(StyleOf(item.PenStyle));
        pen.setWidth(1);
        p.setPen(pen);
        switch (item.Kind) {
        case ReliefPrimitiveKind::Line:
            if (item.Points.size() == 2) p.drawLine(device(item.Points[0]), device(item.Points[1]));
            break;
        case ReliefPrimitiveKind::Polygon: {
            QPolygonF polygon;
            for (const ReliefPoint& q : item.Points) polygon << device(q);
            if (item.BrushColour < 0) p.setBrush(Qt::NoBrush);
            else p.setBrush(QBrush(ColourOf(item.BrushColour, view), item.Hatch ? Qt::DiagCrossPattern : Qt::SolidPattern));
            p.drawPolygon(polygon);
            break;
        }
        case ReliefPrimitiveKind::Text: {
            if (item.Points.empty()) break;
            const QPointF at = device(item.Points[0]);
            const QFontMetricsF metrics(p.font());
            const double w = metrics.horizontalAdvance(qs(item.Text));
            const double x = item.Align == 0 ? at.x() - w / 2 : item.Align == 2 ? at.x() - w : at.x();
            p.drawText(QPointF(x, at.y() + metrics.ascent() / 2 - metrics.descent() / 2),
                       qs(item.Text));
            break;
        }
        }
    }
}

bool RunOptionsDialog(QWidget* parent, platform::FormModel& model) {
    QDialog dlg(parent);
    dlg.setWindowTitle("Options");
    auto* form = new QFormLayout(&dlg);
    const std::pair<const char*, const char*> edits[] = {
        {"Angle", "&Angle of sight (rad):  (q,w)"}, {"Height", "Vertical h&eight  (%):  (a,z)"},
        {"Freq", "Axis of f&req.      (%):  (n,m)"}, {"Years", "Axis of &years     (%):  (h,j)"},
        {"Step", "&Step for change:"}, {"MoveX", "&Move  X :"}, {"MoveY", "Mo&ve  Y :"},
        {"LabelsX", "X ax&is labels:"}, {"LabelsY", "Y axis label&s :"}, {"Size", "Si&ze   (%):"},
    };
    const std::pair<const char*, const char*> boxes[] = {
        {"Net", "Plot as &net"}, {"Colours", "Use c&olors "}, {"Order", "Order"}, {"WholeBox", "Whole bo&x"},
        {"Fill", "&Fill &shapes"}, {"Lines", "Add &lines"}, {"Contour", "Use c&ontour"},
    };
    std::map<std::string, QLineEdit*> lineEdits;
    std::map<std::string, QCheckBox*> checks;
    for (const auto& [key, label] : edits) {
        auto* e = new QLineEdit(qs(model.get(key)));
        form->addRow(label, e);
        lineEdits[key] = e;
    }
    for (const auto& [key, label] : boxes) {
        auto* c = new QCheckBox(label);
        c->setChecked(model.get(key) == "1");
        form->addRow(c);
        checks[key] = c;
    }
    form->addRow(new QLabel("(You can use arrows & keys to make changes in graph)"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted) return false;
    StoreFormFields(model, lineEdits, checks);
    return true;
}

}  // namespace

void RegisterReliefOptionsForm() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::registerQtForm(kOptionsForm, RunOptionsDialog);
}

TGraf_RelForm1::TGraf_RelForm1(QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("Graf_RelForm1");
    setWindowTitle("GrafReliefForm");
    RegisterReliefOptionsForm();
    picture_ = new QLabel(this);
    picture_->setMinimumSize(1, 1);
    picture_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setWidget(picture_);
    if (Height <= 0) Height = 350;
    if (Width <= 0) Width = 500;
    resize(Width, Height);
    InitialClientSize = QSize(Width, Height);
    setFocusPolicy(Qt::StrongFocus);
    View.Net = Net3D;
    View.Colours = Color3D;
    View.OrderedColours = Color3Dorder;
    View.Legend = Legend;
    View.DecPlaces = Dec_Places;
    View.SeriesMode = ProgramWorkspace().SeriesMode;
    TakeDates(View.Axis, ProgramWorkspace());

    auto add = [this](QMenu* menu, const QString& text, const QString& name, const QKeySequence& key,
                      void (TGraf_RelForm1::*handler)()) {
        return AddWindowAction(this, menu, text, name, key, [this, handler] { (this->*handler)(); });
    };
    auto* graphMenu = new QMenu("&Graph", this);
    graphMenu->setObjectName("ReliefGraph1");
    add(graphMenu, "&Copy", "ReliefCopy1", QKeySequence("Ctrl+C"), &TGraf_RelForm1::Copy1Click);
    add(graphMenu, "&Options  ... ", "ReliefOptions1", {}, &TGraf_RelForm1::Options2Click);
    add(graphMenu, "Sa&ve Graph ...", "ReliefSave1", {}, &TGraf_RelForm1::Save1Click);
    AddWindowAction(this, graphMenu, "Clos&e Graph", "ReliefClose1", {}, [this] { close(); });
    auto* fileMenu = new QMenu("&File", this);
    fileMenu->setObjectName("ReliefFile1");
    add(fileMenu, "&Print Graph ...", "ReliefPrint1", QKeySequence("Ctrl+P"), &TGraf_RelForm1::Print1Click);
    SetMergedMenus(this, {{4, graphMenu}, {100, fileMenu}});
    AddDocumentWindow(this);
}

TGraf_RelForm1::~TGraf_RelForm1() = default;

bool TGraf_RelForm1::storeWindow() {
    ++received_;
    if (received_ > MaxReliefWindows) return false;
    if (received_ == MaxReliefWindows && !OutOfRangeWarned) {
        OutOfRangeWarned = true;
        ReportError(ProgramWorkspace().InteractiveRun, "mdigr_r.NastavGrafRel", "",
                    " Out of range ! \r You should select larger step ");
    }
    return true;
}

bool TGraf_RelForm1::NastavGrafRel(bool add, bool normalise, const ReliefSpectrum& spectrum, double windowLength,
                                   int32_t firstYear) {
    try {
        if (add) {
            if (storeWindow()) Spectra.push_back(spectrum);
            return true;
        }
        if (Spectra.empty()) {
            platform::ShowWarning(" Data not available !");
            close();
            return false;
        }
        const size_t n = Spectra.front().Values.size();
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
        Redraw();
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "mdigr_r.NastavGrafRel", e);
        return true;
    }
}

bool TGraf_RelForm1::NastavGrafPloch(bool add, const ReliefSpectrum& spectrum, int32_t f, int32_t firstYear) {
    try {
        if (add) {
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
        Redraw();
        return true;
    } catch (const std::exception& e) {
        ReportException(true, "mdigr_r.NastavGrafPloch", e);
        return true;
    }
}

QImage TGraf_RelForm1::RenderImage(QSize size) const {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&image);
    ReliefPicture picture = DrawMode == 2 ? GoGrafPloch(Bands, View) : GoGrafRelief(Spectra, FreqSteps, View);
    if (Legend2 && (DrawMode == 2 ? !Bands.Windows.empty() : !Spectra.empty()))
        picture.push_back(ReliefTitle(windowTitle().toStdString(), View,
                                      DrawMode == 2 ? int32_t(Bands.Windows.size()) - 1 : 0));
    Paint(p, picture, View, image.size());
    return image;
}

void TGraf_RelForm1::Redraw() {
    if (!picture_) return;
    const QSize size = picture_->size().isEmpty() ? QSize(Width, Height) : picture_->size();
    picture_->setPixmap(QPixmap::fromImage(RenderImage(size)));
}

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
            QMetaObject::invokeMethod(this, [this] { Redraw(); }, Qt::QueuedConnection);
            return;
        }
    }
    if (!Key(event->key())) QMdiSubWindow::keyPressEvent(event);
}

void TGraf_RelForm1::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    if (picture_ && !picture_->size().isEmpty()) {
        Height = picture_->height();
        Width = picture_->width();
    }
    Redraw();
}

void TGraf_RelForm1::mouseDoubleClickEvent(QMouseEvent*) { Options2Click(); }

void TGraf_RelForm1::Copy1Click() {
    try {
        if (QClipboard* cb = QGuiApplication::clipboard()) cb->setImage(RenderImage(InitialClientSize));
        if (picture_ && picture_->size() != InitialClientSize)
            platform::MessageDlg(
                platform::DlgKind::Information,
                "The graph was copied to a clipboard using an original size of the graph window.\r"
                "To copy the current size, open a new graph window and use the copy command upon it.",
                platform::Buttons::OK);
    } catch (const std::exception& e) {
        ReportException(true, "mdigr_r.Copy1Click...", e);
    }
}

void TGraf_RelForm1::Save1Click() {
    Workspace& ws = ProgramWorkspace();
    platform::FileDialogRequest request;
    request.title = "Save Graph";
    request.filter = "BitMap  Files   (*.bmp)";
    std::string proposed = ws.CurrentFileName;
    const size_t dot = proposed.find_last_of('.');
    const size_t slash = proposed.find_last_of("/\\");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) proposed.erase(dot);
    request.initialName = proposed;
    std::string name;
    if (!platform::desktop().saveFileDlg || !platform::desktop().saveFileDlg(request, name) || name.empty()) return;
    const size_t nameSlash = name.find_last_of("/\\");
    if (name.find('.', nameSlash == std::string::npos ? 0 : nameSlash) == std::string::npos) name += ".bmp";
    const QSize size = picture_ && !picture_->size().isEmpty() ? picture_->size() : InitialClientSize;
    if (!RenderImage(size).save(qs(name), "BMP"))
        ReportError(true, "mdigr_r.Save1Click", "", " Cannot write the file " + name + " ");
}

void TGraf_RelForm1::Print1Click() {
    PrintPicture(RenderImage(picture_ && !picture_->size().isEmpty() ? picture_->size() : InitialClientSize),
                 "mdigr_r.Print1Click");
}

void TGraf_RelForm1::Options2Click() {
    platform::FormModel model;
    auto& f = model.fields;
    f["Angle"] = FormatNumber(0, Dec_Places, View.Angle);
    f["Height"] = f["Freq"] = f["Years"] = "100";
    f["Step"] = std::to_string(View.ChangeStep);
    f["MoveX"] = std::to_string(View.MoveX);
    f["MoveY"] = std::to_string(View.MoveY);
    f["LabelsX"] = std::to_string(View.LabelCountX);
    f["LabelsY"] = std::to_string(View.LabelCountY);
    f["Size"] = FormatNumber(0, Dec_Places, View.SizeFactor * 100.0);
    f["Net"] = View.Net ? "1" : "0";
    f["Colours"] = View.Colours ? "1" : "0";
    f["Order"] = View.OrderedColours ? "1" : "0";
    f["WholeBox"] = View.WholeBox ? "1" : "0";
    f["Fill"] = View.FillShapes ? "1" : "0";
    f["Lines"] = View.AddLines ? "1" : "0";
    f["Contour"] = View.UseContour ? "1" : "0";
    if (!platform::RunForm(kOptionsForm, model)) return;
    try {
        View.FillShapes = model.get("Fill") == "1";
        View.AddLines = model.get("Lines") == "1";
        View.UseContour = model.get("Contour") == "1";
        // A field that does not read as a number keeps its value.
        if (auto a = ParseReal(model.get("Angle"))) View.Angle = *a;
        if (auto h = ParseReal(model.get("Height"))) View.VerticalScale *= *h / 100.0;
        if (auto fr = ParseReal(model.get("Freq"))) {
            View.FreqScaleX *= *fr / 100.0;
            View.FreqScaleY *= *fr / 100.0;
        }
        if (auto y = ParseReal(model.get("Years"))) {
            View.YearsScaleX *= *y / 100.0;
            View.YearsScaleY *= *y / 100.0;
        }
        View.Net = Net3D = model.get("Net") == "1";
        View.Colours = Color3D = model.get("Colours") == "1";
        View.OrderedColours = Color3Dorder = model.get("Order") == "1";
        View.WholeBox = model.get("WholeBox") == "1";
        auto integer = [&](const char* key, int32_t& target) {
            if (auto v = ParseInteger(model.get(key)); v && *v >= -100000 && *v <= 100000) target = int32_t(*v);
        };
        integer("Step", View.ChangeStep);
        integer("MoveX", View.MoveX);
        integer("MoveY", View.MoveY);
        integer("LabelsX", View.LabelCountX);
        integer("LabelsY", View.LabelCountY);
        // Label counts below one would leave no step between labels.
        View.LabelCountX = std::max(View.LabelCountX, 1);
        View.LabelCountY = std::max(View.LabelCountY, 1);
        if (auto s = ParseReal(model.get("Size"))) View.SizeFactor = *s / 100.0;
        Redraw();
    } catch (const std::exception& e) {
        ReportException(true, "mdigr_r.OK1Click", e);
    }
}

namespace {

// Opens the window and hands the spectra over; null when nothing was shown.
TGraf_RelForm1* ShowSpectra(const MovingSpectraResult& result, bool bandMap, bool normalise, const std::string& caption,
                            int32_t windowLength, int32_t steps, Series series) {
    if (result.Cut)
        ReportError(ProgramWorkspace().InteractiveRun, "mdigr_r.NastavGrafRel", "",
                    " Out of range ! \r You should select larger step ");
    auto* w = new TGraf_RelForm1();
    w->setWindowTitle(qs(caption));
    w->OutOfRangeWarned = true;  // said once above, before the windows were computed
    const int32_t firstYear = series ? int32_t(std::floor(series->X)) : 0;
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
    if (!series || !IsMovingCoherencyKind(kind)) return nullptr;
    MovingSpectraOptions options;
    std::vector<ValuePair> pairs;
    if (!movingOptions(kind, series, windowLength, startStep, order, pairs, options)) return nullptr;
    MovingSpectraResult result;
    {
        WaitCursor wait;
        MovingCoherencyCompute(pairs, options, result);
    }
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
    for (const ValuePair& p : pairs) values.push_back(p.X);
    MovingSpectraResult result;
    {
        WaitCursor wait;
        MovingMesaCompute(values, options, result);
    }
    return ShowSpectra(result, kind == 36, true, caption, windowLength, frequencies, series);
}
