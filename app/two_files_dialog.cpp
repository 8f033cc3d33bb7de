/*
 * Asks the user for a reference and a candidate file among the open files and stores the pair in
 * the workspace's PairFirstFile and PairSecondFile. Dotaz2Files fills a form model with the list
 * items, the preselected indexes, the mask flag and the mask entry text, runs it through
 * platform::RunForm, and reads the indexes back. The Qt form RunTwoFilesForm, registered once
 * under TwoFilesForm, shows two lists. With the mask on, the reference list holds an extra mask
 * entry, and the reference name is derived from the candidate's path. ChangeReferenceMask, when
 * set, lets the Change button edit the mask.
 */
#include "app/two_files_dialog.h"
#include "ui/qt_helpers.h"

#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "platform/platform.h"
#include "app/series_controller.h"
#include "platform/qt_desktop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <sstream>

// While this is empty the Change button stays disabled. When it returns true, the mask entry is
// rebuilt from Affix_reference_series.
std::function<bool()> ChangeReferenceMask;

namespace {


// Index of the first equal item, or nullopt when none matches.
std::optional<size_t> IndexOf(const std::vector<std::string>& items, const std::string& s) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == s) return i;
    return std::nullopt;
}

// The whole text must be a number: "3" gives 3, while "3x", an empty text or an out-of-range value
// give the fallback.
int ParseIndex(const std::string& text, int fallback) {
    try {
        size_t used = 0;
        const int v = std::stoi(text, &used);
        return used == text.size() ? v : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

// The Qt window: two lists, the mask box and its Change button.
bool RunTwoFilesForm(QWidget* parent, platform::FormModel& model) {
    QDialog dlg(parent);
    dlg.setWindowTitle("Two Files Selection");
    dlg.setStatusTip(".");
    auto* grid = new QGridLayout(&dlg);
    grid->addWidget(new QLabel("Select from Open Files: ", &dlg), 0, 0, 1, 2);
    auto* label1 = new QLabel("&First Series  (Homogeneous - Reference):", &dlg);
    auto* combo1 = new QComboBox(&dlg);
    combo1->setObjectName("ComboBox1");
    combo1->setMaxVisibleItems(50);
    label1->setBuddy(combo1);
    auto* label2 = new QLabel("&Second Series  (Tested - Candidate):", &dlg);
    auto* combo2 = new QComboBox(&dlg);
    combo2->setObjectName("ComboBox2");
    combo2->setMaxVisibleItems(50);
    label2->setBuddy(combo2);
    grid->addWidget(label1, 1, 0, 1, 2);
    grid->addWidget(combo1, 2, 0, 1, 2);
    grid->addWidget(label2, 3, 0, 1, 2);
    grid->addWidget(combo2, 4, 0, 1, 2);
    auto* useMask = new QCheckBox("Use &mask", &dlg);
    useMask->setObjectName("lab_usemask");
    useMask->setToolTip("Mask for automatic selection of reference series");
    auto* change = new QPushButton("Cha&nge", &dlg);
    change->setObjectName("BitBtn_changeMask");
    change->setToolTip("Change the mask for automatic selection of reference series");
    grid->addWidget(useMask, 5, 0);
    grid->addWidget(change, 5, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    grid->addWidget(buttons, 6, 0, 1, 2);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);

    // Items are newline-separated, and empty lines are skipped.
    const QStringList refs = qs(model.get("ComboBox1.items")).split('\n', Qt::SkipEmptyParts);
    const QStringList cands = qs(model.get("ComboBox2.items")).split('\n', Qt::SkipEmptyParts);
    combo1->addItems(refs);
    combo2->addItems(cands);
    const int initialRef = ParseIndex(model.get("ComboBox1"), 0);
    combo1->setCurrentIndex(initialRef);
    // Without a valid stored index the candidate defaults to the last item.
    combo2->setCurrentIndex(ParseIndex(model.get("ComboBox2"), int(cands.size()) - 1));
    QString maskEntry = qs(model.get("maskEntry"));

    // Set while the code itself changes the reference list, so that the index handler below does
    // not take those changes for the user's choice.
    bool updating = false;
    // When the mask is on, the mask entry is appended if missing and the last item is selected.
    // When it is off, the entry is removed and the reference returns to its starting index, or to
    // 0 if that index no longer exists.
    auto applyMask = [&](bool on) {
        updating = true;
        const int at = combo1->findText(maskEntry);
        if (on) {
            if (at < 0) combo1->addItem(maskEntry);
            combo1->setCurrentIndex(combo1->count() - 1);
        } else {
            if (at >= 0) combo1->removeItem(at);
            combo1->setCurrentIndex(initialRef < combo1->count() ? initialRef : 0);
        }
        change->setEnabled(on && bool(ChangeReferenceMask));
        updating = false;
    };
    QObject::connect(useMask, &QCheckBox::toggled, &dlg, applyMask);
    QObject::connect(change, &QPushButton::clicked, &dlg, [&] {
        // Nothing changes unless a callback is set and reports a change. The existing mask entry
        // is then renamed in place, or added if missing, and selected.
        if (!ChangeReferenceMask || !ChangeReferenceMask()) return;
        updating = true;
        const int at = combo1->findText(maskEntry);
        maskEntry = qs(ReferenceMaskEntry(Affix_reference_series));
        if (at >= 0) combo1->setItemText(at, maskEntry);
        else combo1->addItem(maskEntry);
        combo1->setCurrentIndex(combo1->findText(maskEntry));
        updating = false;
    });
    QObject::connect(combo1, &QComboBox::currentIndexChanged, &dlg, [&](int index) {
        // Choosing a file as the reference leaves the mask.
        if (updating || !useMask->isChecked() || combo1->itemText(index) == maskEntry) return;
        const QString chosen = combo1->itemText(index);
        useMask->setChecked(false);
        combo1->setCurrentIndex(combo1->findText(chosen));
    });
    useMask->setChecked(model.get("lab_usemask") == "1");
    // Called directly because setChecked emits toggled only on a change. Without this call, an
    // unchecked start would leave the Change button enabled.
    applyMask(useMask->isChecked());

    if (dlg.exec() != QDialog::Accepted) return false;
    const bool masked = useMask->isChecked();
    model.fields["lab_usemask"] = masked ? "1" : "0";
    // With the mask on, the reference index is stored as -1 and the caller derives the reference
    // itself.
    model.fields["ComboBox1"] = std::to_string(masked ? -1 : combo1->currentIndex());
    model.fields["ComboBox2"] = std::to_string(combo2->currentIndex());
    return true;
}

} // namespace

void RegisterTwoFilesForm() {
    // The static flag makes repeat calls do nothing.
    static bool done = false;
    if (done) return;
    done = true;
    platform::registerQtForm(TwoFilesForm, RunTwoFilesForm);
}

std::string ReferenceMaskEntry(const std::string& mask) {
    const auto comma = mask.find(',');
    // Example: "ref" becomes "ref..." and "a,b" becomes "a...b"; only the first comma is replaced.
    if (comma == std::string::npos) return mask + "...";
    return mask.substr(0, comma) + "..." + mask.substr(comma + 1);
}

bool Dotaz2Files(const std::vector<std::string>& fullNames,
                 const std::vector<std::string>& displayNames) {
    Workspace& ws = ProgramWorkspace();
    bool confirmed = false;
    try {
        RegisterTwoFilesForm();
        // Display names are shown only when there is one per full name; the indexes read back are
        // applied to fullNames.
        const std::vector<std::string>& shown = displayNames.size() == fullNames.size() ? displayNames
                                                                                         : fullNames;
        platform::FormModel model;
        model.fields["ComboBox1.items"] = JoinLines(shown, "\n");
        model.fields["ComboBox2.items"] = JoinLines(shown, "\n");
        // The remembered pair is preselected: by display name, else by full
        // name; the first (reference) or last (candidate) entry otherwise.
        auto preselect = [&](const std::string& name, size_t fallback) {
            if (auto i = IndexOf(shown, name)) return *i;
            if (auto i = IndexOf(fullNames, name)) return *i;
            return fallback;
        };
        // With no files, the candidate fallback is 0.
        const size_t last = fullNames.empty() ? 0 : fullNames.size() - 1;
        model.fields["ComboBox1"] = std::to_string(preselect(ws.PairFirstFile, 0));
        model.fields["ComboBox2"] = std::to_string(preselect(ws.PairSecondFile, last));
        model.fields["lab_usemask"] = Mask_refer ? "1" : "0";
        model.fields["maskEntry"] = ReferenceMaskEntry(Affix_reference_series);
        // The stored pair is cleared before the dialog runs, so a cancel or an exception leaves
        // both names empty.
        ws.PairFirstFile.clear();
        ws.PairSecondFile.clear();

        confirmed = platform::RunForm(TwoFilesForm, model);
        if (confirmed) {
            Mask_refer = model.get("lab_usemask") == "1";
            const int ref = ParseIndex(model.get("ComboBox1"), -1);
            const int cand = ParseIndex(model.get("ComboBox2"), -1);
            // An index that is out of range or does not parse leaves the name empty.
            if (cand >= 0 && size_t(cand) < fullNames.size()) ws.PairSecondFile = fullNames[size_t(cand)];
            if (Mask_refer) {
                if (!ws.PairSecondFile.empty()) {
                    // The working directory is set to the candidate's folder first. The reference
                    // name is then derived from the candidate's path with ReferenceFileOf and
                    // normalized.
                    const auto folder = std::filesystem::path(ws.PairSecondFile).parent_path();
                    if (!folder.empty()) platform::desktop().setCurrentDir(folder.string());
                    ws.PairFirstFile = std::filesystem::path(ReferenceFileOf(ws.PairSecondFile, Affix_reference_series))
                                        .lexically_normal()
                                        .string();
                }
            } else if (ref >= 0 && size_t(ref) < fullNames.size()) {
                ws.PairFirstFile = fullNames[size_t(ref)];
            }
        }
    } catch (const std::exception& e) {
        ReportException(true, "tramok.Dotaz2Files", e, ws);
        confirmed = false;
    }
    // Success needs a confirmed dialog and both names; in every other case both names are cleared
    // and false is returned.
    if (confirmed && !ws.PairFirstFile.empty() && !ws.PairSecondFile.empty()) return true;
    ws.PairFirstFile.clear();
    ws.PairSecondFile.clear();
    return false;
}

bool Dotaz2Files() {
    // Without the series controller the dialog runs with empty lists, which cannot yield a pair.
    if (!FCForm1) return Dotaz2Files({}, {});
    return Dotaz2Files(FCForm1->fileNames(), FCForm1->displayNames());
}
