/*
 * Bridges Qt widgets and the desktop's dialogs and form models. The font and colour choosers
 * translate between Qt types and the desktop's plain structures. The page helpers build line edits
 * and check boxes from a form model, and StoreFormFields writes their values back. WaitCursor
 * pushes an override cursor and pops it on destruction, so nested instances stack.
 */
#include "ui/qt_helpers.h"

#include "platform/platform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

bool ChooseFont(QFont& font) {
    // The font's current settings seed the dialog.
    platform::FontChoice f{font.family().toStdString(), font.pointSize(), font.bold(), font.italic()};
    auto& dialog = platform::desktop().fontDlg;
    // A missing dialog hook behaves like a cancel and leaves the font untouched.
    if (!dialog || !dialog(f)) return false;
    if (!f.family.empty()) font.setFamily(qs(f.family));
    if (f.pointSize > 0) font.setPointSize(f.pointSize);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return true;
}

bool ChooseColour(QColor& colour) {
    // Alpha is dropped: only 24-bit RGB goes to the dialog, and the chosen colour comes back
    // opaque.
    uint32_t rgb = colour.rgb() & 0xFFFFFFu;
    auto& dialog = platform::desktop().colourDlg;
    if (!dialog || !dialog(rgb)) return false;
    colour = QColor::fromRgb(rgb);
    return true;
}

void StoreFormFields(platform::FormModel& model, const std::map<std::string, QLineEdit*>& edits,
                     const std::map<std::string, QCheckBox*>& checks) {
    // Keys already in the model are overwritten; keys that are in neither map are left as they
    // are.
    for (const auto& [key, e] : edits) model.fields[key] = e->text().toStdString();
    // A check box is stored as a one-character string.
    for (const auto& [key, c] : checks) model.fields[key].assign(1, c->isChecked() ? '1' : '0');
}

QLineEdit* PageEdit(const platform::FormModel& model, const PageField& field) {
    // The widget is created without a parent; whatever layout or widget it is added to becomes its
    // owner.
    auto* e = new QLineEdit(QString::fromStdString(model.get(field.name)));
    e->setObjectName(field.name);
    e->setToolTip(field.hint);
    return e;
}

QCheckBox* PageBox(const platform::FormModel& model, const PageField& field) {
    auto* b = new QCheckBox(field.label);
    b->setObjectName(field.name);
    b->setToolTip(field.hint);
    // Only exactly "1" checks the box; any other value leaves it unchecked.
    b->setChecked(model.get(field.name) == "1");
    return b;
}
