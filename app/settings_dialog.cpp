/*
 * Builds, checks and stores the Settings dialog through a FormModel, a map from widget object
 * names to text values. SettingsModel copies the program settings into the fields. runSettingsForm
 * shows them in a tabbed Qt dialog and writes the edited widgets back. SettingsModelError refuses
 * the first bad field, and storeModel writes the model into the settings only after that check has
 * passed. ShowSettings runs this sequence and then reads the active file again. A few actions (the
 * period, the font, the season and graph defaults) write settings directly while the dialog is
 * open, and the tab shown goes in and out as a page number from 1 to 4.
 */
#include "app/settings_dialog.h"
#include "ui/spin_buttons.h"
#include "ui/app_link.h"
#include "ui/qt_helpers.h"

#include "core/numtext.h"
#include "core/seasons.h"
#include "core/settings.h"
#include "ui/commands.h"
#include "app/frame_form.h"
#include "ui/query_dialogs.h"
#include "app/series_controller.h"
#include "platform/qt_desktop.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

using platform::FormModel;

// Check boxes travel through the model as "1" or "0". on is true only for exactly "1", so any
// other text counts as unticked.
const char* flag(bool b) { return b ? "1" : "0"; }
bool on(const FormModel& m, const char* key) { return m.get(key) == "1"; }

// Transformation items in list order and their transform codes; the empty
// sixth item has none (choosing it keeps the current code).
constexpr std::array<int, 7> TransformCodes = {0, 50, 8, 59, 58, -1, 6};
// Item i stands for code TransformCodes[i], one for one, so the list index is what travels through
// the model.
const std::array<const char*, 7> TransformItems = {
    "No transformation ", "Logarithm - natural   ", "Square Root   ", "Logit    ",
    "Angular  ", "", "Differencing - absolute"};

// The caption of the period button, built from the current SBeg and SEnd: 1961 and 1990 give
// "(1961-1990)".
std::string periodCaption() { return "(" + std::to_string(SBeg) + "-" + std::to_string(SEnd) + ")"; }

// A list or tab index from the model. Surrounding blanks are trimmed, and text that is not an
// integer or lies outside int gives the fallback.
int indexField(const FormModel& m, const char* key, int fallback) {
    auto v = ParseInteger(Trim(m.get(key)));
    return v && *v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max()
               ? int(*v) : fallback;
}

// A whole number within [lo, hi], or nothing.
std::optional<long long> wholeIn(const FormModel& m, const char* key, long long lo, long long hi) {
    // The refusal text is dropped here. SettingsModelError reads the same fields with their
    // captions when a message is needed.
    std::string refusal;
    auto v = ReadTypedField(m.get(key), FieldRule::Whole(key, lo, hi), refusal);
    if (!v) return std::nullopt;
    return static_cast<long long>(*v);
}

// The rule of a number field: floats must fit a float.
FieldRule realRule(const char* caption, bool isFloat) {
    // Doubles get infinite bounds. Floats are bounded by the largest float, so converting an
    // accepted value to float cannot overflow.
    const double most = isFloat ? double(std::numeric_limits<float>::max()) : std::numeric_limits<double>::infinity();
    return FieldRule::Real(caption, -most, most);
}

// A finite number that fits the variable (floats: within float range).
std::optional<double> realIn(const FormModel& m, const char* key, bool isFloat) {
    std::string refusal;
    return ReadTypedField(m.get(key), realRule(key, isFloat), refusal);
}

// Each field with its caption for refusals and the same range its spin buttons use in the dialog.
struct WholeField { const char* key; const char* caption; long long lo, hi; };
const WholeField WholeFields[] = {
    {"Edit_skip_rows", "Skip first ROWS", 0, 255},
    {"Edit_skip_columns", "Skip first COLUMNS", 0, 255},
    {"spin_edit1", "Decimal Places", 0, 15},
    {"spin_edit4", "Default Line Thickness", 0, 20},
    {"spin_edit10", "Special Line Thickness", 0, 20},
    {"Spin_edit2", "Form Height", 1, 10000},
    {"Spin_edit3", "Form Width", 1, 10000},
};
// isFloat marks the fields stored into float settings (the two limits and the coefficient).
// Missing Values is stored without narrowing to float.
struct RealField { const char* key; const char* caption; bool isFloat; };
const RealField RealFields[] = {
    {"Edit1", "Missing Values", false},
    {"Edit_lowlimit", "Low limit", true},
    {"Edit_highlimit", "High limit", true},
    {"EditExclude", "IQR Coefficient", true},
};

// Writes PartSeries at once, not only into the model, and rebuilds the caption so the button shows
// the period SBeg and SEnd now hold.
void setPeriodState(FormModel& m, bool part) {
    m.fields["RBPeriodPart"] = flag(part);
    PartSeries = part;
    m.fields["LPeriod"] = periodCaption();
}

} // namespace

// Fills a model from the current settings, keyed by the dialog's object names. Page 1 to 4 selects
// tab 0 to 3; any other page selects the first tab.
FormModel SettingsModel(uint8_t page) {
    FormModel m;
    auto& f = m.fields;
    // General
    f["CheckBox11"] = flag(AllowMemoOutput);
    f["CheckBox9"] = flag(CloseFormsOnFileOpen);
    f["CheckBox1"] = flag(Save_Dir);
    f["CheckBox2"] = flag(Sound);
    f["CheckBox8"] = flag(MaxWinState);
    f["CheckBox17"] = flag(EditOutputAll);
    f["CheckBox18"] = flag(CheckAll_MultiOpen);
    f["CheckBox21"] = flag(Close_files_Drag);
    f["Edit_skip_rows"] = std::to_string(no_skip_rows);
    f["Edit_skip_columns"] = std::to_string(no_skip_columns);
    // Series
    f["RBPeriodPart"] = flag(PartSeries);
    f["LPeriod"] = periodCaption();
    f["spin_edit1"] = std::to_string(Dec_Places);
    // Each number shows as a text that reads back as the value itself, with
    // the usual decimals where they are enough: a field left as it was
    // never changes a setting (-99.99 with one decimal is not "-100.0").
    f["Edit1"] = ExactSettingText(Missing_Values, Dec_Places, false, 10);
    f["CheckBoxRatios1"] = flag(RatiosOne_00);
    f["CheckBox_lowlimit"] = flag(Exclude_LowLimit);
    // The two limits show two more decimals than the outputs.
    f["Edit_lowlimit"] = ExactSettingText(Value_LowLimit, Dec_Places + 2, true);
    f["CheckBox_highlimit"] = flag(Exclude_HighLimit);
    f["Edit_highlimit"] = ExactSettingText(Value_HighLimit, Dec_Places + 2, true);
    f["CheckBoxExclude"] = flag(Exclude_MissVal);
    f["EditExclude"] = ExactSettingText(Extreme_Val_Coef, Dec_Places, true);
    f["RadioButtonReplMiss"] = flag(ReplaceExtremes_MissVal);
    // The transform code becomes the list index of its code. A code not in TransformCodes leaves
    // -1, so the list shows no item and storeModel keeps the code. For example, code 59 gives item
    // 3.
    int transform = -1;
    for (size_t i = 0; i < TransformCodes.size(); ++i)
        if (TransformCodes[i] == Transform_values) transform = int(i);
    f["ComboBox_transform"] = std::to_string(transform);
    // The box is the inverse of Filter_missval: ticked means Filter_missval is false, and
    // storeModel inverts it back.
    f["CheckBox_filter_end"] = flag(!Filter_missval);
    f["CheckBox7"] = flag(Stat_Pop);
    // Seasons
    f["CheckBox_oznac_seasons"] = flag(Seasons_desc);
    f["CheckBox_own_seasons"] = flag(OwnSeasons);
    f["Memo_sez"] = Seasons_Definition;
    // AveragesSums 1 to 4 shows as radio index 0 to 3. Any other value gives -1, so no button is
    // checked and storeModel leaves AveragesSums as it is.
    f["RadioGroup_AVGSUMMAXMIN"] =
        std::to_string(AveragesSums >= 1 && AveragesSums <= 4 ? AveragesSums - 1 : -1);
    // Graphs
    f["CheckBox5"] = flag(Frame);
    f["CheckBox20"] = flag(Solid_line_only);
    f["CheckBox10"] = flag(black_white);
    f["CheckBox3"] = flag(Legend);
    f["CheckBox22"] = flag(Legend2);
    f["CheckBox19"] = flag(Legend_OverWrite);
    f["CheckBox6"] = flag(LinesDescr);
    // Histo is one byte. The box shows whether it is non-zero, and the field shows it as a signed
    // byte, so 200 reads as -56.
    f["CheckBox4"] = flag(Histo != 0);
    f["Edit2"] = std::to_string(int(int8_t(Histo)));
    f["CheckBox15"] = flag(ShowOutliers);
    // An axis box is ticked only under a ticked grid box, matching storeModel, which needs both
    // ticks for each axis.
    const bool grid = GridX || GridY;
    f["CheckBox12"] = flag(grid);
    f["CheckBox13"] = flag(grid && GridX);
    f["CheckBox14"] = flag(grid && GridY);
    f["spin_edit4"] = std::to_string(NormLineWidth);
    f["spin_edit10"] = std::to_string(SpecLineWidth);
    f["Spin_edit2"] = std::to_string(Height);
    f["Spin_edit3"] = std::to_string(Width);
    // Built from the coefficient text just written, so the label shows the same number as the
    // field.
    f["LabelGraphOutKoef"] = SettingsCoefLabel(f["EditExclude"]);
    f["PageControl1"] = std::to_string(page >= 1 && page <= 4 ? page - 1 : 0);
    return m;
}

// Gives an empty text when the coefficient is not a finite number; the dialog then keeps the label
// it had.
std::string SettingsCoefLabel(const std::string& coefText) {
    auto v = ParseReal(Trim(coefText));
    if (!v || !std::isfinite(*v)) return {};
    return "(coef=" + FormatNumber(0, 1, *v) + ")";
}

// Runs the checks in a fixed order and returns the first refusal, which always ends with "Nothing
// was changed. ". An empty result means every field can be stored. The range checks come first, so
// the later dereference of the Missing Values field always has a number.
std::string SettingsModelError(const FormModel& m) {
    std::string refusal;
    for (const auto& w : WholeFields)
        if (!ReadTypedField(m.get(w.key), FieldRule::Whole(w.caption, w.lo, w.hi), refusal))
            return refusal + "Nothing was changed. ";
    for (const auto& r : RealFields)
        if (!ReadTypedField(m.get(r.key), realRule(r.caption, r.isFloat), refusal))
            return refusal + "Nothing was changed. ";
    // A negative coefficient puts the fences inside the quartiles: every
    // value would be an extreme. Tesk.ini refuses it as well.
    if (!ReadTypedField(m.get("EditExclude"),
                        FieldRule::Real("IQR Coefficient", 0, double(std::numeric_limits<float>::max())), refusal))
        return refusal + "Nothing was changed. ";
    // Own seasons list months and ranges of months; a member that is
    // neither would be left out of its season without a word.
    if (on(m, "CheckBox_own_seasons"))
        if (const auto bad = UnreadableSeasonMember(m.get("Memo_sez")))
            return FieldRefusal(*bad, FieldRule::Whole("a month of your own seasons", 1, 12)) +
                   "A range of months is written as \"10-12\". Nothing was changed. ";
    // The bar thickness counts only while "Histogram" is ticked.
    if (on(m, "CheckBox4") && !ReadTypedField(m.get("Edit2"), FieldRule::Whole("Histogram Thickness", -128, 255), refusal))
        return refusal + "Nothing was changed. ";
    // A code of 0 would turn every zero (a dry day, a calm month) into a
    // missing value; the settings file refuses it as well.
    if (*realIn(m, "Edit1", false) == 0.0)
        return " 0 can not be the code of Missing Values \r (every zero value would be missing). "
               "Nothing was changed. ";
    return {};
}

// Only a part period chosen by hand asks for the years. SettingsAllDefaults calls this with both
// flags false, which only resets the state to the whole series.
void SettingsSelectPeriod(FormModel& m, bool part, bool byHand) {
    setPeriodState(m, part);
    if (part && byHand) SettingsPeriodButton(m);
}

// Asks for the first and last year, starting from SBeg and SEnd. Confirmed values are truncated
// into SBeg and SEnd and the part period is chosen. A cancelled query selects the whole series
// instead and leaves SBeg and SEnd as they were.
void SettingsPeriodButton(FormModel& m) {
    double begin = SBeg, end = SEnd;
    bool part = false;
    // Years (truncated) that a year variable holds, the end not before the
    // beginning: anything else is said and asked for again.
    const double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    QueryTwoValuesRules rules;
    rules.first = FieldRule::Real("", lo, hi);
    rules.second = FieldRule::Real("", lo, hi);
    // Only the truncated years are compared. A period from 1990.7 to 1990.2 passes, since both
    // give 1990; a period from 1991 to 1990 is refused with the end field named.
    rules.together = [](double b, double e) {
        if (std::trunc(e) >= std::trunc(b)) return std::string();
        return FieldRefusal(ExactRealText(e), FieldRule::Real("End at Year", std::trunc(b))) +
               "The period may not end before it begins. ";
    };
    if (QueryTwoValues(15, begin, end, rules)) {
        // SBeg and SEnd change here, before the dialog's OK.
        SBeg = int32_t(std::trunc(begin));
        SEnd = int32_t(std::trunc(end));
        part = true;
    }
    setPeriodState(m, part);
}

// Starts from the frame's graph font, or, with no frame, from a default font at FontSize. The
// chosen font goes straight into the frame and FontSize, not through the model, so neither OK nor
// Cancel in the dialog changes it afterwards.
void SettingsChooseFont() {
    QFont font = FrameForm1 ? FrameForm1->graphFont() : QFont();
    if (!FrameForm1 && FontSize > 0) font.setPointSize(FontSize);
    if (!ChooseFont(font)) return;
    if (FrameForm1) FrameForm1->graphFont() = font;
    if (font.pointSize() > 0) FontSize = font.pointSize();
}

// Resets the graph page fields in the model: form 350 by 500, line thickness 1 and 3. The graph
// font is reset at once to the frame's own font.
void SettingsGraphDefaults(FormModel& m) {
    auto& f = m.fields;
    f["Spin_edit2"] = "350";
    f["Spin_edit3"] = "500";
    f["spin_edit4"] = "1";
    f["spin_edit10"] = "3";
    if (FrameForm1) FrameForm1->graphFont() = FrameForm1->font();
    f["CheckBox12"] = f["CheckBox13"] = f["CheckBox14"] = "0";
    f["CheckBox15"] = "1";
    f["CheckBox10"] = "0";
    f["CheckBox5"] = "1";
    f["CheckBox4"] = "0";
    f["CheckBox3"] = "0";
    f["CheckBox22"] = "1";
    f["CheckBox6"] = "1";
}

// Resets fields on every page, then the graph defaults, then the whole-series period, which also
// writes PartSeries. The function field is rebuilt from the stored AveragesSums, so that choice is
// kept. Own seasons and their definition are reset in the settings themselves, while the
// CheckBox_own_seasons field is left as it was.
void SettingsAllDefaults(FormModel& m) {
    auto& f = m.fields;
    f["CheckBox7"] = "0";
    f["spin_edit1"] = "1";
    f["Edit1"] = "-999";
    f["CheckBox_filter_end"] = "0";
    f["CheckBox_oznac_seasons"] = "1";
    f["CheckBoxExclude"] = "0";
    f["EditExclude"] = "3.0";
    f["LabelGraphOutKoef"] = SettingsCoefLabel("3.0");
    f["CheckBox_lowlimit"] = f["CheckBox_highlimit"] = "0";
    f["RadioGroup_AVGSUMMAXMIN"] =
        std::to_string(AveragesSums >= 1 && AveragesSums <= 4 ? AveragesSums - 1 : -1);
    f["CheckBoxRatios1"] = "0";
    f["CheckBox9"] = "1";
    f["CheckBox18"] = "1";
    f["CheckBox11"] = "1";
    f["CheckBox17"] = "0";
    f["CheckBox2"] = "0";
    f["CheckBox8"] = "1";
    f["CheckBox1"] = "1";
    OwnSeasons = false;
    Seasons_Definition = DefaultSeasonsDefinition;
    SettingsGraphDefaults(m);
    SettingsSelectPeriod(m, false, false);
}

namespace {

// Stores a model that passed SettingsModelError; shown is the model as the
// dialog was filled. A number field whose text is as it was shown keeps its
// setting exactly.
void storeModel(const FormModel& m, const FormModel& shown) {
    // A number field counts as typed only when its text differs from what SettingsModel showed.
    // Retyping -999 as -999.0 counts as typed, and the field is read again.
    auto typed = [&](const char* key) { return m.get(key) != shown.get(key); };
    AllowMemoOutput = on(m, "CheckBox11");
    CloseFormsOnFileOpen = on(m, "CheckBox9");
    Save_Dir = on(m, "CheckBox1");
    Sound = on(m, "CheckBox2");
    MaxWinState = on(m, "CheckBox8");
    EditOutputAll = on(m, "CheckBox17");
    CheckAll_MultiOpen = on(m, "CheckBox18");
    Close_files_Drag = on(m, "CheckBox21");
    // Whole fields are dereferenced without a check because the model has already passed
    // SettingsModelError, which refuses any of them out of range.
    no_skip_rows = uint8_t(*wholeIn(m, "Edit_skip_rows", 0, 255));
    no_skip_columns = uint8_t(*wholeIn(m, "Edit_skip_columns", 0, 255));
    Filter_missval = !on(m, "CheckBox_filter_end");
    Dec_Places = uint8_t(*wholeIn(m, "spin_edit1", 0, 15));
    if (typed("Edit1")) Missing_Values = *realIn(m, "Edit1", false);
    Exclude_LowLimit = on(m, "CheckBox_lowlimit");
    if (typed("Edit_lowlimit")) Value_LowLimit = float(*realIn(m, "Edit_lowlimit", true));
    Exclude_HighLimit = on(m, "CheckBox_highlimit");
    if (typed("Edit_highlimit")) Value_HighLimit = float(*realIn(m, "Edit_highlimit", true));
    Exclude_MissVal = on(m, "CheckBoxExclude");
    if (typed("EditExclude")) Extreme_Val_Coef = float(*realIn(m, "EditExclude", true));
    ReplaceExtremes_MissVal = on(m, "RadioButtonReplMiss");
    // Item 5 has code -1, and an index of -1 means no item; both keep Transform_values.
    const int transform = indexField(m, "ComboBox_transform", -1);
    if (transform >= 0 && transform < int(TransformCodes.size()) && TransformCodes[transform] >= 0)
        Transform_values = uint8_t(TransformCodes[transform]);
    const int function = indexField(m, "RadioGroup_AVGSUMMAXMIN", -1);
    // Index 0 to 3 becomes AveragesSums 1 to 4. The -1 from a group with no checked button keeps
    // the stored value.
    if (function >= 0 && function <= 3) AveragesSums = uint8_t(function + 1);
    Seasons_desc = on(m, "CheckBox_oznac_seasons");
    RatiosOne_00 = on(m, "CheckBoxRatios1");
    Stat_Pop = on(m, "CheckBox7");
    Frame = on(m, "CheckBox5");
    Solid_line_only = on(m, "CheckBox20");
    black_white = on(m, "CheckBox10");
    Legend = on(m, "CheckBox3");
    Legend2 = on(m, "CheckBox22");
    LinesDescr = on(m, "CheckBox6");
    ShowOutliers = on(m, "CheckBox15");
    // An axis grid needs the grid box and its own axis box both ticked.
    GridX = on(m, "CheckBox12") && on(m, "CheckBox13");
    GridY = on(m, "CheckBox12") && on(m, "CheckBox14");
    if (on(m, "CheckBox4")) {
        auto thickness = wholeIn(m, "Edit2", -128, 255);
        // Through int8_t, both -56 and 200 become byte 200. The fallback 2 is for a thickness that
        // fails its rule, which SettingsModelError already refuses while the box is ticked.
        Histo = thickness ? uint8_t(int8_t(*thickness)) : 2;
    } else {
        Histo = 0;
    }
    NormLineWidth = uint8_t(*wholeIn(m, "spin_edit4", 0, 20));
    SpecLineWidth = uint8_t(*wholeIn(m, "spin_edit10", 0, 20));
    Legend_OverWrite = on(m, "CheckBox19");
    Height = int32_t(*wholeIn(m, "Spin_edit2", 1, 10000));
    Width = int32_t(*wholeIn(m, "Spin_edit3", 1, 10000));
    OwnSeasons = on(m, "CheckBox_own_seasons");
    // The definition text is stored only with own seasons ticked. Otherwise the last stored
    // definition stays as it was.
    if (OwnSeasons) Seasons_Definition = m.get("Memo_sez");
}

// --- The Qt window -------------------------------------------------------

bool runSettingsForm(QWidget* parent, FormModel& model) {
    // A modal dialog. True means OK passed the checks; the model then holds every field that the
    // widgets and the immediate actions wrote.
    QDialog dlg(parent);
    dlg.setObjectName("SetForm1");
    dlg.setWindowTitle("Settings ");
    auto* top = new QVBoxLayout(&dlg);
    auto* tabs = new QTabWidget(&dlg);
    tabs->setObjectName("PageControl1");
    top->addWidget(tabs);

    std::map<std::string, QCheckBox*> boxes;
    std::map<std::string, QLineEdit*> edits;
    // Each check box and line edit is named by its model key and kept in a map, so load and save
    // cover them all by name. Every other widget is handled one by one.
    auto box = [&](QWidget* page, const char* name, const char* caption, const char* hint = "") {
        auto* b = new QCheckBox(caption, page);
        b->setObjectName(name);
        b->setToolTip(hint);
        boxes[name] = b;
        return b;
    };
    auto edit = [&](QWidget* page, const char* name, const char* hint = "") {
        auto* e = new QLineEdit(page);
        e->setObjectName(name);
        e->setToolTip(hint);
        edits[name] = e;
        return e;
    };
    auto label = [](QWidget* page, const char* text, QWidget* buddy = nullptr) {
        auto* l = new QLabel(text, page);
        if (buddy) l->setBuddy(buddy);
        return l;
    };

    // General
    auto* general = new QWidget;
    auto* g = new QGridLayout(general);
    int row = 0;
    g->addWidget(box(general, "CheckBox11", "Allow Output in Memo",
                     "Suppress output into memos in forms (sometimes writing output takes a lot of time)"), row++, 0, 1, 3);
    g->addWidget(box(general, "CheckBox9", "Close All Forms on File Ope&n",
                     "Close all windows when opening another file"), row++, 0, 1, 3);
    g->addWidget(box(general, "CheckBox1", "Sa&ve Actual Dir on Exit",
                     "Remembers used directory till next running of the software"), row++, 0, 1, 3);
    g->addWidget(box(general, "CheckBox2", "Allow So&und", "Accompanies some calculations with sound"), row++, 0, 1, 3);
    // Hidden and not placed in the layout, but still in the map, so its value goes to the model
    // and back unchanged unless SettingsAllDefaults sets it.
    box(general, "CheckBox8", "Ma&ximize on Run ")->setVisible(false);
    g->addWidget(box(general, "CheckBox17", "Show All Info in the Stat. Characteristics for All Series",
                     "Suppress nothing on output (a lot of information is displayed)"), row++, 0, 1, 3);
    g->addWidget(box(general, "CheckBox18", "Check all Files during \"MultiOpen Files\"",
                     "Open and check all the files selected in \"(Multi)Open Files\" (format, ...) "), row++, 0, 1, 3);
    g->addWidget(box(general, "CheckBox21", "Close all Files on new files drop",
                     "Close all files when new files are dragged"), row++, 0, 1, 3);
    g->addWidget(label(general, "Reading file:"), row++, 0);
    g->addWidget(label(general, "Skip first"), row, 0);
    // WithSpinButtons wraps the edit with the same range as in WholeFields.
    g->addWidget(WithSpinButtons(edit(general, "Edit_skip_rows"), 0, 255, "UpDown5"), row, 1);
    g->addWidget(label(general, "ROWS"), row++, 2);
    g->addWidget(label(general, "Skip first"), row, 0);
    g->addWidget(WithSpinButtons(edit(general, "Edit_skip_columns"), 0, 255, "UpDown6"), row, 1);
    g->addWidget(label(general, "COLUMNS"), row++, 2);
    g->setRowStretch(row, 1);
    tabs->addTab(general, "Ge&neral");

    // Series
    auto* series = new QWidget;
    auto* s = new QGridLayout(series);
    row = 0;
    auto* periodBox = new QGroupBox(" Used Period ", series);
    auto* pl = new QHBoxLayout(periodBox);
    auto* rbWhole = new QRadioButton("Whole Series", periodBox);
    rbWhole->setObjectName("RBPeriodW");
    rbWhole->setToolTip("Work with whole period of series");
    auto* rbPart = new QRadioButton("Specified Period only:", periodBox);
    rbPart->setObjectName("RBPeriodPart");
    rbPart->setToolTip("Work with certain period of series");
    auto* lPeriod = new QPushButton(periodBox);
    lPeriod->setObjectName("LPeriod");
    pl->addWidget(rbWhole);
    pl->addWidget(rbPart);
    pl->addWidget(lPeriod);
    s->addWidget(periodBox, row++, 0, 1, 3);
    auto* dec = edit(series, "spin_edit1", "Number of decimal places for ouputs");
    s->addWidget(label(series, "&Decimal Places : ", dec), row, 0);
    s->addWidget(WithSpinButtons(dec, 0, 15, "UpDown1"), row++, 1);
    auto* miss = edit(series, "Edit1", "Code for missing values");
    // Starts at ten characters; load widens the limit to fit the stored text.
    miss->setMaxLength(10);
    s->addWidget(label(series, "&Missing Values :", miss), row, 0);
    s->addWidget(miss, row++, 1);
    s->addWidget(box(series, "CheckBoxRatios1", "Put One for ratio 0/0",
                     "Put ratio equal to one in case both series values are zero "), row++, 0, 1, 3);
    const char* lowHint = "Low limit for values ( value < limit   will be removed/replaced)";
    const char* highHint = "High limit for values (value > limit     will be removed/replaced)";
    s->addWidget(box(series, "CheckBox_lowlimit", "Low limit ", lowHint), row, 0);
    s->addWidget(edit(series, "Edit_lowlimit", lowHint), row++, 1);
    s->addWidget(box(series, "CheckBox_highlimit", "High limit ", highHint), row, 0);
    s->addWidget(edit(series, "Edit_highlimit", highHint), row++, 1);
    s->addWidget(box(series, "CheckBoxExclude", "Exclude &Extreme Values", "Exclude outliers (extremes) from series"),
                 row++, 0, 1, 3);
    auto* coef = edit(series, "EditExclude", "Coefficient for defining outliers (extremes)");
    s->addWidget(label(series, "IQR Coefficient :", coef), row, 0);
    s->addWidget(coef, row++, 1);
    auto* replLabel = label(series, "Replace removed values with:");
    auto* rbReplMiss = new QRadioButton("Missing Val", series);
    rbReplMiss->setObjectName("RadioButtonReplMiss");
    auto* rbReplLimit = new QRadioButton("Limit Value", series);
    rbReplLimit->setObjectName("RadioButtonReplLimit");
    s->addWidget(replLabel, row, 0);
    s->addWidget(rbReplMiss, row, 1);
    s->addWidget(rbReplLimit, row++, 2);
    auto* transform = new QComboBox(series);
    transform->setObjectName("ComboBox_transform");
    for (const char* item : TransformItems) transform->addItem(item);
    s->addWidget(label(series, "Transform values:", transform), row, 0);
    s->addWidget(transform, row++, 1, 1, 2);
    s->addWidget(box(series, "CheckBox_filter_end", "Filtered series till the ends",
                     "Calculates values of filters till the end (begin] of the series regardless statistical sense of it"),
                 row++, 0, 1, 3);
    s->addWidget(box(series, "CheckBox7", "Es&timations of parameters of population (Stat. Characteristics)"),
                 row++, 0, 1, 3);
    s->setRowStretch(row, 1);
    tabs->addTab(series, "&Series");

    // Seasons
    auto* seasons = new QWidget;
    seasons->setToolTip("Avg/Sum/Max/Min");
    auto* sl = new QVBoxLayout(seasons);
    sl->addWidget(box(seasons, "CheckBox_oznac_seasons", "Numbers of months for seasons description",
                      "Uncheck - use seasons names for description"));
    sl->addWidget(box(seasons, "CheckBox_own_seasons", "Define your own seasons:"));
    auto* memo = new QPlainTextEdit(seasons);
    memo->setObjectName("Memo_sez");
    memo->setToolTip("Use numbers of monhts to define seasons");
    sl->addWidget(label(seasons, "Separate each sequence by semicolon \";\""));
    sl->addWidget(label(seasons, "Separate members by comma \",\" or dash \"-\""));
    sl->addWidget(memo);
    auto* functionBox = new QGroupBox("For Seasons and Year, use function: ", seasons);
    functionBox->setObjectName("RadioGroup_AVGSUMMAXMIN");
    auto* fl = new QVBoxLayout(functionBox);
    auto* functions = new QButtonGroup(functionBox);
    const char* functionNames[] = {"Average", "Sum", "Maximum", "Minimum"};
    for (int i = 0; i < 4; ++i) {
        // Button ids 0 to 3 are the model's RadioGroup_AVGSUMMAXMIN index, which save reads back
        // through checkedId.
        auto* rb = new QRadioButton(functionNames[i], functionBox);
        functions->addButton(rb, i);
        fl->addWidget(rb);
    }
    sl->addWidget(functionBox);
    tabs->addTab(seasons, "Seasons");

    // Graphs
    auto* graphs = new QWidget;
    auto* gr = new QGridLayout(graphs);
    row = 0;
    gr->addWidget(box(graphs, "CheckBox5", "Plot F&rame"), row, 0);
    gr->addWidget(box(graphs, "CheckBox20", "Solid lines only ", "All the lines will be solid only"), row++, 1);
    gr->addWidget(box(graphs, "CheckBox10", "Bl&ack&&White only", "Plots a graph in black and white only, no colors"),
                  row, 0);
    gr->addWidget(box(graphs, "CheckBox3", "Show L&egend"), row++, 1);
    gr->addWidget(box(graphs, "CheckBox22", "legend2", "Label graph (name of file, series)"), row, 0);
    gr->addWidget(box(graphs, "CheckBox19", "Overwrite legend", "Lines will be drawn across legend"), row++, 1);
    gr->addWidget(box(graphs, "CheckBox6", "&Line Description"), row, 0);
    gr->addWidget(box(graphs, "CheckBox15", "Show Outliers", "Plots red line as limit for outliers (extremes)"), row++, 1);
    gr->addWidget(box(graphs, "CheckBox4", "Hist&ogram", "Switch between lines and columns"), row, 0);
    auto* thickness = edit(graphs, "Edit2");
    auto* thicknessLabel = label(graphs, "Thickness:", thickness);
    gr->addWidget(thicknessLabel, row, 1);
    gr->addWidget(thickness, row++, 2);
    gr->addWidget(box(graphs, "CheckBox12", "Plot Grid", "Plots grid into graph"), row, 0);
    gr->addWidget(box(graphs, "CheckBox13", "axis X"), row, 1);
    gr->addWidget(box(graphs, "CheckBox14", "axis Y"), row++, 2);
    auto* normWidth = edit(graphs, "spin_edit4");
    gr->addWidget(label(graphs, "Default Line Thickness:", normWidth), row, 0);
    gr->addWidget(WithSpinButtons(normWidth, 0, 20, "UpDown4"), row++, 1);
    auto* specWidth = edit(graphs, "spin_edit10");
    gr->addWidget(label(graphs, "Special L&ine Thickness:", specWidth), row, 0);
    gr->addWidget(WithSpinButtons(specWidth, 0, 20, "UpDown10"), row++, 1);
    auto* height = edit(graphs, "Spin_edit2", "Height of window with graph");
    gr->addWidget(label(graphs, "Form &Height :", height), row, 0);
    gr->addWidget(WithSpinButtons(height, 1, 10000, "UpDown2", 10), row++, 1);
    auto* width = edit(graphs, "Spin_edit3", "Widtht of window with graph");
    gr->addWidget(label(graphs, "Form &Width :", width), row, 0);
    gr->addWidget(WithSpinButtons(width, 1, 10000, "UpDown3", 10), row++, 1);
    auto* coefLabel = new QLabel(graphs);
    coefLabel->setObjectName("LabelGraphOutKoef");
    coefLabel->setToolTip("Double click for change");
    gr->addWidget(coefLabel, row++, 0);
    auto* fontButton = new QPushButton("&Font", graphs);
    fontButton->setObjectName("Button1");
    auto* graphDefault = new QPushButton("Set Default", graphs);
    graphDefault->setObjectName("BitBtn3");
    graphDefault->setToolTip("Default graph options");
    gr->addWidget(fontButton, row, 0);
    gr->addWidget(graphDefault, row++, 1);
    gr->setRowStretch(row, 1);
    tabs->addTab(graphs, "&Graphs");

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", &dlg);
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", &dlg);
    auto* allDefault = new QPushButton("&Set All Default", &dlg);
    allDefault->setObjectName("BitBtn4");
    allDefault->setToolTip("Default software, series and graph options");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(allDefault);
    top->addLayout(buttons);

    // Set while load fills the widgets, so the toggled signals do not run applyRules once per box;
    // load runs it once at the end.
    bool filling = false;
    // Enables widgets by the state of others. The replacement choice needs an exclusion or a
    // limit, the thickness needs the histogram, the axis boxes need the grid, the memo needs own
    // seasons, and the period button needs the part period. Own seasons also disables the
    // month-number description box.
    auto applyRules = [&] {
        const bool replace = boxes["CheckBoxExclude"]->isChecked() || boxes["CheckBox_lowlimit"]->isChecked() ||
                             boxes["CheckBox_highlimit"]->isChecked();
        replLabel->setEnabled(replace);
        rbReplMiss->setEnabled(replace);
        rbReplLimit->setEnabled(replace);
        const bool histo = boxes["CheckBox4"]->isChecked();
        thickness->setEnabled(histo);
        thicknessLabel->setEnabled(histo);
        const bool grid = boxes["CheckBox12"]->isChecked();
        boxes["CheckBox13"]->setEnabled(grid);
        boxes["CheckBox14"]->setEnabled(grid);
        const bool own = boxes["CheckBox_own_seasons"]->isChecked();
        memo->setEnabled(own);
        boxes["CheckBox_oznac_seasons"]->setEnabled(!own);
        lPeriod->setEnabled(rbPart->isChecked());
    };
    auto load = [&] {
        filling = true;
        for (auto& [name, b] : boxes) b->setChecked(model.get(name) == "1");
        // A code written longer than the usual ten characters shows whole.
        miss->setMaxLength(std::max(10, int(qs(model.get("Edit1")).size())));
        for (auto& [name, e] : edits) e->setText(qs(model.get(name)));
        const bool part = model.get("RBPeriodPart") == "1";
        (part ? rbPart : rbWhole)->setChecked(true);
        lPeriod->setText(qs(model.get("LPeriod")));
        (model.get("RadioButtonReplMiss") == "1" ? rbReplMiss : rbReplLimit)->setChecked(true);
        transform->setCurrentIndex(indexField(model, "ComboBox_transform", -1));
        memo->setPlainText(qs(model.get("Memo_sez")));
        // An exclusive group does not let its checked button be unchecked. Exclusivity is lifted
        // while all buttons are cleared, so a model index of -1 leaves none checked.
        functions->setExclusive(false);
        for (auto* b : functions->buttons()) b->setChecked(false);
        functions->setExclusive(true);
        if (auto* b = functions->button(indexField(model, "RadioGroup_AVGSUMMAXMIN", -1))) b->setChecked(true);
        coefLabel->setText(qs(model.get("LabelGraphOutKoef")));
        applyRules();
        filling = false;
    };
    // Writes every widget back to its field. A list with no selection and a group with no checked
    // button both give -1.
    auto save = [&] {
        for (auto& [name, b] : boxes) model.fields[name] = flag(b->isChecked());
        for (auto& [name, e] : edits) model.fields[name] = e->text().toStdString();
        model.fields["RBPeriodPart"] = flag(rbPart->isChecked());
        model.fields["RadioButtonReplMiss"] = flag(rbReplMiss->isChecked());
        model.fields["ComboBox_transform"] = std::to_string(transform->currentIndex());
        model.fields["Memo_sez"] = memo->toPlainText().toStdString();
        model.fields["RadioGroup_AVGSUMMAXMIN"] = std::to_string(functions->checkedId());
        model.fields["PageControl1"] = std::to_string(tabs->currentIndex());
    };
    // Runs an immediate action on the model and shows its result.
    auto act = [&](auto action) {
        // Saving first keeps what has been typed so far. Loading afterwards shows what the action
        // changed, along with every field it left alone.
        save();
        action();
        load();
    };

    for (auto& [name, b] : boxes) QObject::connect(b, &QCheckBox::toggled, &dlg, [&] { if (!filling) applyRules(); });
    QObject::connect(boxes["CheckBox4"], &QCheckBox::clicked, &dlg, [&](bool checked) {
        // Ticking the histogram while the thickness is 0 puts in 3.
        if (checked && thickness->text().trimmed() == "0") thickness->setText("3");
    });
    QObject::connect(boxes["CheckBox12"], &QCheckBox::clicked, &dlg, [&](bool checked) {
        // The grid box ticks or clears both axes, and applyRules then enables or disables them.
        boxes["CheckBox13"]->setChecked(checked);
        boxes["CheckBox14"]->setChecked(checked);
    });
    QObject::connect(boxes["CheckBox_own_seasons"], &QCheckBox::clicked, &dlg, [&](bool checked) {
        // Own seasons are described by month numbers, so that box is ticked, and applyRules
        // disables it.
        if (checked) boxes["CheckBox_oznac_seasons"]->setChecked(true);
    });
    // Rebuilds the coefficient label when one of these number fields changes. An unreadable
    // coefficient keeps the last label.
    auto updateCoef = [&] {
        const std::string text = SettingsCoefLabel(coef->text().toStdString());
        if (!text.empty()) coefLabel->setText(qs(text));
    };
    QObject::connect(coef, &QLineEdit::textChanged, &dlg, updateCoef);
    QObject::connect(edits["Edit_lowlimit"], &QLineEdit::textChanged, &dlg, updateCoef);
    QObject::connect(edits["Edit_highlimit"], &QLineEdit::textChanged, &dlg, updateCoef);
    struct CoefClick : QObject {
        std::function<void()> run;
        bool eventFilter(QObject* o, QEvent* e) override {
            // A double click is consumed and runs the action; every other event passes on.
            if (e->type() == QEvent::MouseButtonDblClick) { run(); return true; }
            return QObject::eventFilter(o, e);
        }
    } coefClick;
    // Ticks extreme exclusion, opens the Series tab (index 1) and puts the caret in the
    // coefficient field.
    coefClick.run = [&] {
        boxes["CheckBoxExclude"]->setChecked(true);
        tabs->setCurrentIndex(1);
        coef->setFocus();
    };
    coefLabel->installEventFilter(&coefClick);
    QObject::connect(rbWhole, &QRadioButton::clicked, &dlg, [&] {
        // The period radios and button run through act, so they change both the model and the
        // period settings at once.
        act([&] { SettingsSelectPeriod(model, false, true); });
    });
    QObject::connect(rbPart, &QRadioButton::clicked, &dlg, [&] {
        act([&] { SettingsSelectPeriod(model, true, true); });
    });
    QObject::connect(lPeriod, &QPushButton::clicked, &dlg, [&] { act([&] { SettingsPeriodButton(model); }); });
    // The font choice is not part of the model, so it does not go through act.
    QObject::connect(fontButton, &QPushButton::clicked, &dlg, [] { SettingsChooseFont(); });
    QObject::connect(graphDefault, &QPushButton::clicked, &dlg, [&] { act([&] { SettingsGraphDefaults(model); }); });
    QObject::connect(allDefault, &QPushButton::clicked, &dlg, [&] { act([&] { SettingsAllDefaults(model); }); });
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    // The model is checked before the dialog closes. A refusal shows the warning and keeps the
    // dialog open, with the widgets as typed.
    QObject::connect(ok, &QPushButton::clicked, &dlg, [&] {
        save();
        const std::string error = SettingsModelError(model);
        if (error.empty()) dlg.accept();
        else platform::ShowWarning(error);
    });

    // load fills every widget and applies the rules; the tab is chosen afterwards.
    load();
    tabs->setCurrentIndex(indexField(model, "PageControl1", 0));
    if (dlg.exec() != QDialog::Accepted) return false;
    save();
    return true;
}

} // namespace

// Registers the Qt runner for SettingsForm once, however many callers ask.
static void registerSettingsForm() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::registerQtForm(SettingsForm, runSettingsForm);
}

// page goes in as the tab to open (1 to 4) and comes out as the tab shown at the end. Nothing is
// stored when the form is cancelled or the model is refused. The returned model is checked here
// again before storeModel runs.
bool ShowSettings(uint8_t& page) {
    registerSettingsForm();
    FormModel model = SettingsModel(page);
    // The model as it was shown, so storeModel can tell typed number fields from untouched ones.
    const FormModel filled = model;
    if (!platform::RunForm(SettingsForm, model)) return false;
    const std::string error = SettingsModelError(model);
    if (!error.empty()) {
        platform::ShowWarning(error);
        return false;
    }
    storeModel(model, filled);
    // The reading settings apply at once: the active file is read again.
    if (FCForm1 && FCForm1->fileCount() > 0) FCForm1->ComboBox1OnChange();
    // Taken from the model as it ended, after the active file has been read again.
    PartSeries = on(model, "RBPeriodPart");
    const int shown = indexField(model, "PageControl1", 0);
    // Tab 0 to 3 gives page 1 to 4; anything else gives page 1.
    page = uint8_t(shown >= 0 && shown <= 3 ? shown + 1 : 1);
    return true;
}

// Tab_Settings keeps the last tab, so the menu command reopens the dialog where it was left. The
// result of ShowSettings is not used.
void Settings1Click(uint8_t page) {
    ShowSettings(page);
    Tab_Settings = page;
}

// Page 3 is the Seasons tab, index 2.
void ShowSeasonSettings() { Settings1Click(3); }

// Registers the form and the Settings1 command only on the first call.
void RegisterSettingsCommands() {
    static bool done = false;
    if (done) return;
    done = true;
    registerSettingsForm();
    RegisterCommand("Settings1", [] { Settings1Click(Tab_Settings); });
}

// Graph windows open the settings from their options page.
namespace {
// Runs during static initialisation, so the link is set before any graph window can use it. The
// page passes through to ShowSettings and comes back as the tab shown last; this path does not
// update Tab_Settings.
const bool settingsLinked = [] {
    AppLinks().showSettings = [](uint8_t& page) { ShowSettings(page); };
    return true;
}();
} // namespace
