/*
 * Builds the two shared dialogs and the logic behind them, with both run through platform::RunForm
 * on a platform::FormModel. QueryTwoValues fills the model from the layout of a mode and runs the
 * query form. It reads both edits with the rules, and on a refusal it shows the refusal, sets
 * "Focus" and asks again. ShowGraphResizeWarning fills the warning model and runs the note form.
 * The note's Qt window is shown without waiting, is placed by GraphResizeWarningPosition, and
 * stores its check box into ShowGrResize through GraphResizeWarningOK. RegisterQueryForms must run
 * before either form is asked for, so both entry points call it first.
 */
#include "ui/query_dialogs.h"
#include "ui/qt_helpers.h"

#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <limits>

namespace {


// The note's message, passed to the form through the model field "Text".
const char* const WarningText =
    "The graph will be wholly displayed (using the current extend) after opening in a new graph window";

// The Qt window of the query form. It takes caption, labels, start texts, width and focus from the
// model. On OK it writes both edited texts back to "Edit1" and "Edit2" and returns true; on Cancel
// it returns false and the model keeps the texts it came with.
bool runQueryForm(QWidget* parent, platform::FormModel& model) {
    QDialog dlg(parent);
    dlg.setObjectName("Dotaz2roku");
    dlg.setWindowTitle(qs(model.get("Caption")));
    auto* grid = new QGridLayout(&dlg);
    auto* label1 = new QLabel(qs(model.get("Label1")), &dlg);
    auto* label2 = new QLabel(qs(model.get("Label2")), &dlg);
    auto* edit1 = new QLineEdit(qs(model.get("Edit1")), &dlg);
    auto* edit2 = new QLineEdit(qs(model.get("Edit2")), &dlg);
    label1->setObjectName("Label1");
    label2->setObjectName("Label2");
    edit1->setObjectName("Edit1");
    edit2->setObjectName("Edit2");
    // With a buddy, the "&" letter of a label such as "&Begin at Year:" moves the focus to its
    // edit.
    label1->setBuddy(edit1);
    label2->setBuddy(edit2);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(edit1, 0, 1);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(edit2, 1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    grid->addWidget(buttons, 2, 0, 1, 2);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // A missing or unreadable "Width" reads as 0 and keeps the size hint. Mode 50 passes "250", so
    // the dialog is 250 wide at its hinted height.
    int width = ParseInteger(model.get("Width")).value_or(0);
    if (width > 0) dlg.resize(width, dlg.sizeHint().height());
    // Asked again after a refusal: the refused field is the one to mend.
    QLineEdit* focus = model.get("Focus") == "Edit2" ? edit2 : edit1;
    // The whole text is selected so that typing replaces the refused value instead of adding to
    // it.
    focus->selectAll();
    focus->setFocus();
    if (dlg.exec() != QDialog::Accepted) return false;
    model.fields["Edit1"] = edit1->text().toStdString();
    model.fields["Edit2"] = edit2->text().toStdString();
    return true;
}

// The note is not modal: it is shown and the caller goes on; its OK stores
// the box itself. It reports "not answered yet" to the seam.
bool runWarningForm(QWidget*, platform::FormModel& model) {
    // The note has no parent and deletes itself when closed, so it outlives this function and
    // nothing else owns it.
    auto* note = new QDialog(nullptr);
    note->setObjectName("form_dotazgr");
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->setWindowTitle("Warning");
    auto* box = new QVBoxLayout(note);
    auto* text = new QLabel(qs(model.get("Text")), note);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    auto* check = new QCheckBox("Do not show this message in future", note);
    check->setObjectName("CheckBox1");
    // The box starts in the state ShowGraphResizeWarning put in "CheckBox1", which is ShowGrResize
    // as "1" or "0".
    check->setChecked(model.get("CheckBox1") == "1");
    auto* ok = new QPushButton("OK", note);
    ok->setObjectName("BitBtn1");
    box->addWidget(text);
    box->addWidget(check);
    box->addWidget(ok, 0, Qt::AlignHCenter);
    // Both captured widgets are children of the note, so they live as long as the connection can
    // fire.
    QObject::connect(ok, &QPushButton::clicked, note, [note, check] {
        GraphResizeWarningOK(check->isChecked());
        note->close();
    });
    // The note is shown before it is measured, so the frame height and client height below are
    // taken from the shown window.
    note->show();
    int32_t top = 0, left = 0;
    // For example, a frame 230 high around a client area 200 high gives a decoration of 30.
    int32_t decoration = note->frameGeometry().height() - note->geometry().height();
    GraphResizeWarningPosition(ParseInteger(model.get("Top")).value_or(0),
                               ParseInteger(model.get("Left")).value_or(0), decoration, top, left);
    note->move(left, top);
    // Returning false keeps RunForm's caller from storing the box now; the OK button stores it
    // when it is pressed.
    return false;
}

} // namespace

// Every mode starts with the year labels. Modes 10, 11 and 15 and any mode not listed keep them
// and change only the caption. Only mode 5 shows decimals (Dec_Places), and only mode 50 sets a
// width.
QueryTwoValuesLayout QueryTwoValuesLayoutOf(uint8_t mode) {
    QueryTwoValuesLayout l;
    l.label1 = "&Begin at Year:";
    l.label2 = "&End  at Year:";
    switch (mode) {
    case 1:
        l.caption = "Filtering";
        l.label1 = "&Shorter wavelength (period): ";
        l.label2 = "&Longer  wavelength (period): ";
        break;
    case 2:
        l.caption = "Filtering";
        l.label1 = "Central  &wavelength  (period): ";
        l.label2 = "&Multiply (>1): ";
        break;
    case 5:
        l.caption = "Frequency Distribution";
        l.label1 = " &Distance between intervals: ";
        l.label2 = " &Start at: ";
        l.decimals = Dec_Places;
        break;
    case 10: l.caption = "Calculating Average"; break;
    case 11: l.caption = "Period in Common"; break;
    case 15: l.caption = "Period"; break;
    case 20:
        l.caption = "Adjustment";
        l.label1 = " &First year of change: ";
        l.label2 = " &period before and after: ";
        break;
    case 50:
        l.caption = "Generating Random Series";
        l.label1 = " &Number of values: ";
        l.label2 = " &Maximum value: ";
        l.width = 250;
        break;
    default: l.caption = "Set Years"; break;
    }
    return l;
}

// Drops every "&", leading blanks and repeated blanks, then trims and strips trailing colons and
// blanks. For example, "&End  at Year:" becomes "End at Year".
std::string FieldNameOfLabel(const std::string& label) {
    std::string name;
    for (char c : label) {
        if (c == '&') continue;
        if (c == ' ' && (name.empty() || name.back() == ' ')) continue;
        name += c;
    }
    name = Trim(name);
    while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
    return name;
}

// Both bounds are the int32 limits as doubles, which a double holds exactly. The names are left
// empty so that QueryTwoValues names each field by its label.
QueryTwoValuesRules TwoYearsRules() {
    const double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    QueryTwoValuesRules rules;
    rules.first = FieldRule::Real("", lo, hi);
    rules.second = FieldRule::Real("", lo, hi);
    return rules;
}

// The default rules read both fields as reals with no bounds given and no joint check.
bool QueryTwoValues(uint8_t mode, double& value1, double& value2) {
    return QueryTwoValues(mode, value1, value2, QueryTwoValuesRules{});
}

bool QueryTwoValues(uint8_t mode, double& value1, double& value2, const QueryTwoValuesRules& rules) {
    RegisterQueryForms();
    QueryTwoValuesLayout layout = QueryTwoValuesLayoutOf(mode);
    // The rules are copied because the names of this call may be filled in from the labels.
    FieldRule first = rules.first, second = rules.second;
    if (first.name.empty()) first.name = FieldNameOfLabel(layout.label1);
    if (second.name.empty()) second.name = FieldNameOfLabel(layout.label2);
    platform::FormModel model;
    model.fields["Caption"] = layout.caption;
    model.fields["Label1"] = layout.label1;
    model.fields["Label2"] = layout.label2;
    // Width 0 with the mode's decimals. Only mode 5 shows the start values with Dec_Places.
    model.fields["Edit1"] = FormatNumber(0, layout.decimals, value1);
    model.fields["Edit2"] = FormatNumber(0, layout.decimals, value2);
    model.fields["Width"] = std::to_string(layout.width);
    // Each OK is checked again. Cancel leaves the loop with false and leaves value1 and value2
    // untouched.
    while (platform::RunForm(QueryTwoValuesForm, model)) {
        std::string refusal;
        const auto v1 = ReadTypedField(model.get("Edit1"), first, refusal);
        std::optional<double> v2;
        // The second field is read only when the first was accepted, so the refusal names only the
        // first field that failed.
        if (v1) v2 = ReadTypedField(model.get("Edit2"), second, refusal);
        // The joint check runs only when both fields were read, and its answer replaces the empty
        // refusal.
        if (v1 && v2 && rules.together) refusal = rules.together(*v1, *v2);
        if (refusal.empty()) {
            value1 = *v1;
            value2 = *v2;
            return true;
        }
        // When the first value was read, the refusal came from the second field or from the joint
        // check, so the focus goes to Edit2. The typed texts stay in the model and are shown
        // again.
        model.fields["Focus"] = v1 ? "Edit2" : "Edit1";
        platform::ShowWarning(refusal);
    }
    return false;
}

// Worked example: top 400 and decoration 30 give noteTop 460, which is kept while 460 ≤ winH − 50.
// A negative result, or one beyond winH − 50 (or winW − 10 for left), becomes 150.
void GraphResizeWarningPosition(int32_t top, int32_t left, int32_t decoration, int32_t& noteTop,
                                int32_t& noteLeft) {
    noteTop = top + 2 * decoration;
    noteLeft = left;
    if (noteTop < 0 || noteTop > winH - 50) noteTop = 150;
    if (noteLeft < 0 || noteLeft > winW - 10) noteLeft = 150;
}

// Returns true whenever the form ran, including a form answered at once. An exception shows a
// warning with the exception's class name and returns false.
bool ShowGraphResizeWarning(int32_t top, int32_t left) {
    try {
        RegisterQueryForms();
        platform::FormModel model;
        model.fields["Text"] = WarningText;
        model.fields["CheckBox1"] = ShowGrResize ? "1" : "0";
        model.fields["Top"] = std::to_string(top);
        model.fields["Left"] = std::to_string(left);
        // A desktop that answers at once (a script) has pressed OK already.
        if (platform::RunForm(GraphResizeWarningForm, model)) {
            GraphResizeWarningOK(model.get("CheckBox1") == "1");
        }
        return true;
    } catch (const std::exception& e) {
        platform::MessageDlg(platform::DlgKind::Warning, "An " + ExceptionClassName(e) + " occurred",
                             platform::Buttons::OK);
        return false;
    }
}

// ShowGrResize takes the checked state of the box as it is.
void GraphResizeWarningOK(bool doNotShowAgain) { ShowGrResize = doNotShowAgain; }

// A function-local flag makes every call after the first return at once, so repeated calls do not
// register the forms twice.
void RegisterQueryForms() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::registerQtForm(QueryTwoValuesForm, runQueryForm);
    platform::registerQtForm(GraphResizeWarningForm, runWarningForm);
}
