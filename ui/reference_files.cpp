/*
 * Maps candidate files to their reference files through the mask in Affix_reference_series, and
 * edits that mask in a three-field dialog. The mask has the form "affix1,affix2.suffix".
 * ReferenceFileOf splits it at the first comma and puts the candidate's stem between the two
 * halves, in the candidate's folder. EditReferenceMask splits the stored mask into the three
 * fields the same way, runs ReferenceMaskForm, and stores ReferenceMaskOf of the answers with
 * blanks removed. The dialog's example line applies ReferenceMaskExample to the same fields, so it
 * shows the name the stored mask will produce.
 */
#include "ui/reference_files.h"

#include "core/errors.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>

// Worked example: candidate "/data/a.txt" with mask "ref_,_r.txt" gives stem "a", before "ref_"
// and after "_r.txt". The result is "ref_a_r.txt" in "/data", joined with PathSeparator.
std::string ReferenceFileOf(const std::string& candidate, const std::string& mask) {
    namespace fs = std::filesystem;
    std::string stem = fs::path(candidate).filename().string();
    // Only the last extension is dropped: "a.b.txt" gives "a.b", and a name without a dot stays
    // whole.
    const auto dot = stem.rfind('.');
    if (dot != std::string::npos) stem.erase(dot); // the name without its extension
    // A mask without a comma is all prefix, so the name is the mask followed by the stem.
    std::string before = mask, after;
    const auto comma = mask.find(',');
    if (comma != std::string::npos) {
        before = mask.substr(0, comma);
        after = mask.substr(comma + 1);
    }
    std::string name = before + stem + after;
    // A mask that names folders with "\" still works where PathSeparator is another character.
    for (char& c : name)
        if (c == '\\') c = PathSeparator;
    std::string folder = fs::path(candidate).parent_path().string();
    // A candidate given without a folder is looked up in the current directory. If that is empty
    // too, the bare name is returned.
    if (folder.empty()) folder = platform::desktop().currentDir();
    return folder.empty() ? name : folder + PathSeparator + name;
}


// Uses the mask as currently stored, so a change made through EditReferenceMask applies to the
// next call.
std::string ReferenceFileByMask(const std::string& candidate) {
    return ReferenceFileOf(candidate, Affix_reference_series);
}

// --- The reference mask -------------------------------------------------

namespace {

// "txt" becomes ".txt", ".txt" stays as it is, and an empty suffix adds nothing.
std::string Extension(const std::string& suffix) {
    if (suffix.empty()) return {};
    return suffix.front() == '.' ? suffix : "." + suffix;
}

// ".." (alone or at the end) can only name a folder.
std::string FolderAffix(std::string affix1) {
    // ".." and names ending in "/.." or "\.." get PathSeparator added, while "a.." is left alone
    // because no separator comes before its dots.
    const bool parent = affix1 == ".." || (affix1.size() > 2 && affix1.ends_with("..") &&
                                           (affix1[affix1.size() - 3] == '/' || affix1[affix1.size() - 3] == '\\'));
    if (parent) affix1 += PathSeparator;
    return affix1;
}

} // namespace

// For example, "ref_", "_r" and "txt" give "ref_,_r.txt", and ".." with "" and "txt" gives ".." +
// PathSeparator + ",.txt".
std::string ReferenceMaskOf(const std::string& affix1, const std::string& affix2, const std::string& suffix) {
    return FolderAffix(affix1) + "," + affix2 + Extension(suffix);
}

std::string ReferenceMaskExample(const std::string& affix1, const std::string& affix2,
                                 const std::string& suffix) {
    // The same fields as ReferenceMaskOf with "<FileName>" in place of the comma, e.g.
    // "ref_<FileName>_r.txt".
    return FolderAffix(affix1) + "<FileName>" + affix2 + Extension(suffix);
}

namespace {
// Removes spaces only; other whitespace stays.
std::string withoutBlanks(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// The Qt window of the mask form. "Edit3" falls back to "txt" when the model lacks it. On OK the
// three texts are written back as typed, blanks included, because EditReferenceMask removes them.
bool runReferenceMaskForm(QWidget* parent, platform::FormModel& model) {
    QDialog dlg(parent);
    dlg.setWindowTitle("Comparative Files Selection");
    auto* grid = new QGridLayout(&dlg);
    grid->addWidget(new QLabel("Select affix and suffix of reference file (for every candidate file) :", &dlg), 0,
                    0, 1, 2);
    auto* edit1 = new QLineEdit(QString::fromStdString(model.get("Edit1")), &dlg);
    auto* edit2 = new QLineEdit(QString::fromStdString(model.get("Edit2")), &dlg);
    auto* edit3 = new QLineEdit(QString::fromStdString(model.get("Edit3", "txt")), &dlg);
    edit1->setObjectName("Edit1");
    edit2->setObjectName("Edit2");
    edit3->setObjectName("Edit3");
    edit1->setToolTip(QString("Directories - end with backslash \"%1\"; you can use \"..\" ").arg(PathSeparator));
    grid->addWidget(new QLabel("Affix 1", &dlg), 1, 0);
    grid->addWidget(edit1, 1, 1);
    grid->addWidget(new QLabel("Affix 2", &dlg), 2, 0);
    grid->addWidget(edit2, 2, 1);
    grid->addWidget(new QLabel("Suffix:", &dlg), 3, 0);
    grid->addWidget(edit3, 3, 1);
    grid->addWidget(new QLabel("Example: <FileName>.txt  -> ", &dlg), 4, 0);
    auto* example = new QLabel(&dlg);
    example->setObjectName("Label8");
    grid->addWidget(example, 4, 1);
    // The example is the name that will be looked for: the same rule as the
    // stored mask, blanks dropped as they are when it is stored.
    auto renew = [=] {
        // Each field has its blanks removed before the example is built, so the example matches
        // the mask that would be stored.
        auto field = [](QLineEdit* e) { return withoutBlanks(e->text().toStdString()); };
        example->setText(QString::fromStdString(ReferenceMaskExample(field(edit1), field(edit2), field(edit3))));
    };
    // Each edit recomputes the example as it changes, and the first call below shows it for the
    // start values.
    for (QLineEdit* e : {edit1, edit2, edit3}) QObject::connect(e, &QLineEdit::textChanged, &dlg, renew);
    renew();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    grid->addWidget(buttons, 5, 0, 1, 2);
    if (dlg.exec() != QDialog::Accepted) return false;
    model.fields["Edit1"] = edit1->text().toStdString();
    model.fields["Edit2"] = edit2->text().toStdString();
    model.fields["Edit3"] = edit3->text().toStdString();
    return true;
}

} // namespace

// Registers the form with the desktop on the first call only.
bool EditReferenceMask() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        platform::registerQtForm(ReferenceMaskForm, runReferenceMaskForm);
    }
    try {
        const std::string mask = Affix_reference_series;
        std::string affix1, rest = mask;
        // A mask without a comma gives an empty affix 1, and the whole mask goes on to be split
        // into affix 2 and suffix.
        if (auto comma = mask.find(','); comma != std::string::npos) {
            affix1 = mask.substr(0, comma);
            rest = mask.substr(comma + 1);
        }
        std::string affix2 = rest, suffix;
        // The last dot splits affix 2 from the suffix: "_r.txt" gives "_r" and "txt". Without a
        // dot, everything is affix 2 and the suffix is empty.
        if (auto dot = rest.find_last_of('.'); dot != std::string::npos) {
            affix2 = rest.substr(0, dot);
            suffix = rest.substr(dot + 1);
        }
        platform::FormModel model;
        model.fields["Edit1"] = affix1;
        model.fields["Edit2"] = affix2;
        model.fields["Edit3"] = suffix;
        // The fields are read back whatever the answer, but they are stored only when the form
        // returned true.
        const bool ok = platform::RunForm(ReferenceMaskForm, model);
        affix1 = withoutBlanks(model.get("Edit1"));
        affix2 = withoutBlanks(model.get("Edit2"));
        suffix = withoutBlanks(model.get("Edit3"));
        // With both affixes empty, the mask would name just the candidate's stem plus the suffix
        // in its own folder, so the stored mask is kept.
        if (!ok || (affix1.empty() && affix2.empty())) return false;
        // Affix 1 is a prefix of the name as the example showed it: "ref_"
        // finds ref_<FileName> beside the candidate, "refs/" a folder.
        Affix_reference_series = ReferenceMaskOf(affix1, affix2, suffix);
        return true;
    } catch (const std::exception& e) {
        // An exception leaves Affix_reference_series as it was and reports the exception's class
        // name.
        platform::ShowWarning("An " + ExceptionClassName(e) + " occurred");
        return false;
    }
}

