/*
 * Provides the text window that shows reports and edited text files: a memo, a hidden tab bar for
 * switching series, and Edit and File menus that merge into the frame's menu bar while the window
 * sits in the document area. Find and replace run through two platform forms registered once; a
 * search works on a snapshot of the memo text (upper-cased when case is ignored) with its own
 * cursor. A window whose caption starts with " Edit" becomes a data editor: only such a window
 * asks about unsaved text on close and reloads its saved text as data. While any editor exists the
 * frame's Save commands are disabled; the destructor enables them again. The producer functions at
 * the end create the window, fill it, add it to the document area, restore the stored size and
 * show it.
 */
#include "ui/edit_form.h"
#include "core/reader.h"
#include "ui/qt_helpers.h"

#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "core/working_file.h"
#include "ui/commands.h"
#include "ui/app_link.h"
#include "core/paths.h"
#include "ui/window_menus.h"
#include "ui/printing.h"
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>

// Hook that a data editor calls after it saved text which opens again as data; with an app link
// that renames open files it calls RenameOpenFile with the saved name as both arguments, otherwise
// it only sets the workspace's current file name.
std::function<void(const std::string& name)> ReloadSavedDataFile = [](const std::string& name) {
    if (AppLinks().renameOpenFile) RenameOpenFile(name, name);
    else ProgramWorkspace().CurrentFileName = name;
};

namespace {


// Upper case character by character, so that positions in the folded text
// are positions in the memo.
QString Fold(const QString& s) {
    // QString::toUpper may lengthen text (ß becomes SS), while QChar::toUpper maps one unit to one
    // unit, so an index found in the folded buffer selects the same characters in the memo.
    QString out = s;
    for (QChar& c : out) c = c.toUpper();
    return out;
}

// The find and replace dialogs, run through the platform seam so that tests
// fill their models. Fields: findText, replaceText, matchCase ("0"/"1"),
// replaceAll ("0"/"1"), action ("find" or "replace").
bool RunFindForm(QWidget* parent, platform::FormModel& model, bool replace) {
    // Returns false on Cancel without touching the model; on Find or Replace it writes the fields
    // back and records which button closed the dialog.
    QDialog dlg(parent);
    dlg.setWindowTitle(replace ? "Replace" : "Find");
    auto* form = new QFormLayout(&dlg);
    auto* find = new QLineEdit(qs(model.get("findText")), &dlg);
    form->addRow("Fi&nd what:", find);
    QLineEdit* repl = nullptr;
    QCheckBox* all = nullptr;
    if (replace) {
        repl = new QLineEdit(qs(model.get("replaceText")), &dlg);
        form->addRow("Re&place with:", repl);
    }
    auto* matchCase = new QCheckBox("Match &case", &dlg);
    matchCase->setChecked(model.get("matchCase") == "1");
    form->addRow(matchCase);
    if (replace) {
        all = new QCheckBox("Replace &all", &dlg);
        all->setChecked(model.get("replaceAll") == "1");
        form->addRow(all);
    }
    auto* buttons = new QDialogButtonBox(&dlg);
    QPushButton* findButton = buttons->addButton("&Find", QDialogButtonBox::AcceptRole);
    QPushButton* replaceButton = nullptr;
    if (replace) replaceButton = buttons->addButton("&Replace", QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    form->addRow(buttons);
    // Captured by reference: the button lambdas only run inside dlg.exec(), while action and dlg
    // are still alive.
    std::string action = "find";
    QObject::connect(findButton, &QPushButton::clicked, &dlg, [&] { action = "find"; dlg.accept(); });
    if (replaceButton)
        QObject::connect(replaceButton, &QPushButton::clicked, &dlg,
                         [&] { action = "replace"; dlg.accept(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted) return false;
    // The replace fields are written only by the Replace dialog, so a Find dialog leaves any
    // earlier replaceText in the model as it was.
    model.fields["findText"] = find->text().toStdString();
    model.fields["matchCase"] = matchCase->isChecked() ? "1" : "0";
    if (replace) {
        model.fields["replaceText"] = repl->text().toStdString();
        model.fields["replaceAll"] = all->isChecked() ? "1" : "0";
    }
    model.fields["action"] = action;
    return true;
}

void RegisterFindForms() {
    // Every editor's constructor calls this; the static flag makes the two forms register only the
    // first time.
    static bool done = false;
    if (done) return;
    done = true;
    platform::registerQtForm(TEditForm::FindFormName, [](QWidget* parent, platform::FormModel& m) {
        return RunFindForm(parent, m, false);
    });
    platform::registerQtForm(TEditForm::ReplaceFormName,
                             [](QWidget* parent, platform::FormModel& m) {
                                 return RunFindForm(parent, m, true);
                             });
}

} // namespace

TEditForm::TEditForm(QWidget* parent) : QMdiSubWindow(parent) {
    Workspace& ws = ProgramWorkspace();
    RegisterFindForms();
    // The window is deleted after it closes, so the destructor (which restores the frame's Save
    // commands and menus) runs on every close.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("EditForm");
    setStatusTip(".");

    QVBoxLayout* layout = nullptr;
    menuBar_ = MakeWindowBody(this, body_, layout);
    memo_ = new QTextEdit(body_);
    memo_->setObjectName("Memo1");
    memo_->setAcceptRichText(false);
    memo_->setFrameShape(QFrame::NoFrame);
    memo_->setLineWrapMode(QTextEdit::NoWrap);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Key presses reach the memo itself but mouse double clicks reach its viewport, so the filter
    // is installed on both.
    memo_->installEventFilter(this);
    memo_->viewport()->installEventFilter(this);
    layout->addWidget(memo_, 1);
    tabs_ = new QTabBar(body_);
    tabs_->setObjectName("TabSet1");
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setToolTip("Switch among series");
    tabs_->setStatusTip("Switch among series");
    // The bar stays hidden until ShowSeriesTabs; the arrow-key filter and the tab handler both
    // ignore a hidden bar.
    tabs_->hide();
    layout->addWidget(tabs_);
    setWidget(body_);
    buildMenus();

    // Creation: the edited file is the current one; the memo takes the
    // frame's font and colour; saving the series waits for this window.
    Activated = false;
    // A new editor starts on the current data file; LoadFile overwrites this and OpenNewFileEditor
    // clears it.
    EditedFile = ws.CurrentFileName;
    if (QMdiArea* area = DocumentArea()) {
        memo_->setFont(DocumentFont());
        QPalette pal = memo_->palette();
        pal.setColor(QPalette::Text, area->window()->palette().color(QPalette::WindowText));
        memo_->setPalette(pal);
    }
    setFrameSaveEnabled(false);

    // Activation sets Activated, and only from then on does resizeEvent record the user's size.
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { NaActivate(); });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        // An emptied bar reports index -1, and changes made while the bar is hidden are not user
        // choices; neither refills the memo.
        if (index >= 0 && !tabs_->isHidden()) NaEditTabs(index);
    });
    // The stored editor size is used only when both sides are positive.
    if (EditStatW > 0 && EditStatH > 0) resize(EditStatW, EditStatH);
}

TEditForm::~TEditForm() {
    // Merged menus exist only when the window was in the frame's document area, so only then are
    // they removed.
    if (DocumentArea() && mdiArea() == DocumentArea()) SetMergedMenus(body_, {});
    setFrameSaveEnabled(true);
}

// In the frame's document area the Edit menu stands in the frame's menu bar
// (in the place of the frame's group-2 menu) while this window is active;
// a free window keeps its own menu bar.
void TEditForm::placeMenus() {
    const bool merged = DocumentArea() && mdiArea() == DocumentArea();
    menuBar_->setVisible(!merged);
    // Group 2 receives the Edit menu; the File group receives ownFileItems_, which holds only the
    // Print action, so printing reaches this memo while the frame's other File commands stay the
    // frame's.
    if (merged) SetMergedMenus(body_, {{2, editMenu_}, {WindowFileMenuGroup, ownFileItems_}});
}

void TEditForm::setFrameSaveEnabled(bool enabled) {
    QMdiArea* area = DocumentArea();
    if (!area) return;
    // Frame actions are found by object name ("Save1") or by caption ("Sa&ve Series"); only Save1
    // gets the status tip explaining why it is off.
    for (QAction* a : area->window()->findChildren<QAction*>()) {
        if (a->objectName() == "Save1") {
            a->setEnabled(enabled);
            a->setStatusTip(enabled ? QString() : QStringLiteral("not available while editing the file ..."));
        } else if (a->text() == "Sa&ve Series") {
            a->setEnabled(enabled);
        }
    }
}

void TEditForm::buildMenus() {
    auto add = [this](QMenu* menu, const QString& text, const QString& name, QKeySequence key,
                      std::function<void()> handler) {
        return AddWindowAction(this, menu, text, name, key, std::move(handler));
    };

    editMenu_ = menuBar_->addMenu("&Edit");
    editMenu_->setObjectName("EditMenu1");
    add(editMenu_, "Cu&t", "EditCut1", QKeySequence::Cut, [this] { memo_->cut(); });
    add(editMenu_, "&Copy", "EditCopy1", QKeySequence::Copy, [this] { memo_->copy(); });
    add(editMenu_, "&Paste", "EditPaste1", QKeySequence::Paste, [this] { memo_->paste(); });
    add(editMenu_, "&Delete", "EditDelete1", {}, [this] { memo_->textCursor().removeSelectedText(); });
    add(editMenu_, "S&elect All", "EditSelectAll1", QKeySequence::SelectAll, [this] { memo_->selectAll(); });
    editMenu_->addSeparator();
    add(editMenu_, "&Font ...", "EditFont1", {}, [this] { Font1Click(); });
    QMenu* colour = editMenu_->addMenu("Colo&r ");
    add(colour, "&Font  Color", "EditFontColor1", {}, [this] { FontColor1Click(); });
    add(colour, "&Back Color", "EditBackColor1", {}, [this] { BackColor1Click(); });
    QMenu* justify = editMenu_->addMenu("Justify");
    // The action group makes the three justify items exclusive; SetJustify also sets their checks
    // itself, so a justify set in code shows in the menu.
    auto* group = new QActionGroup(this);
    left_ = add(justify, "&Left", "EditLeft1", {}, [this] { SetJustify(Qt::AlignLeft); });
    right_ = add(justify, "&Right", "EditRight1", {}, [this] { SetJustify(Qt::AlignRight); });
    center_ = add(justify, "Ce&nter", "EditCenter1", {}, [this] { SetJustify(Qt::AlignHCenter); });
    for (QAction* a : {left_, right_, center_}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    left_->setChecked(true);
    justify->addSeparator();
    // The handler passes the item's check state to SetWordWrap, which sets the same check again so
    // that menu and memo agree.
    wrap_ = add(justify, "Word&Wrap", "EditWordWrap1", {}, [this] { SetWordWrap(wrap_->isChecked()); });
    wrap_->setCheckable(true);
    editMenu_->addSeparator();
    add(editMenu_, "Find ...", "EditFindDialog1", QKeySequence("Ctrl+F"), [this] { FindDialog1Click(); });
    add(editMenu_, "Find &Next", "EditFindNext1", QKeySequence("F3"), [this] { FindNext1Click(); });
    add(editMenu_, "Replace ...", "EditReplace1", QKeySequence("Ctrl+L"), [this] { Replace1Click(); });
    editMenu_->addSeparator();
    add(editMenu_, "Sa&ve Edit ...", "EditSaveEdit1", QKeySequence("Ctrl+Shift+S"), [this] { SaveAs1Click(); });
    add(editMenu_, "Cl&ose Edit", "EditCloseEdit1", {}, [this] { close(); });

    // The forwarding File menu stays hidden: its commands are the frame's,
    // whose shortcuts already reach them (a second action on the same keys
    // would make both ambiguous). Printing the memo is this window's own.
    fileMenu_ = menuBar_->addMenu("&File");
    fileMenu_->setObjectName("EditFile1");
    fileMenu_->menuAction()->setVisible(false);
    // Each forwarded item runs the frame command of the given name, so this window never
    // duplicates the frame's logic.
    auto forward = [](const char* command) { return [command] { RunCommand(command); }; };
    add(fileMenu_, "&New ...", "EditNew1", {}, forward("New1"));
    add(fileMenu_, "&Open ...", "EditOpen1", {}, forward("Open1"));
    add(fileMenu_, "&Merge 2 Files ...", "EditMerge2Files1", {}, forward("Merge2Files1"));
    add(fileMenu_, "&Close", "EditClose1", {}, [this] {
        // The file closes only when the window did (its edits may be kept).
        if (close()) RunCommand("Close1");
    });
    // Runs CloseAll1 and then CloseAll2, in that order.
    add(fileMenu_, "C&lose All", "EditCloseAll1", {}, [] {
        RunCommand("CloseAll1");
        RunCommand("CloseAll2");
    });
    QAction* saveSeries = add(fileMenu_, "&Save Series ...", "EditSaveSeries1", {}, forward("Save1"));
    saveSeries->setVisible(false);
    QAction* saveAs = add(fileMenu_, "Save &As ...", "EditSaveAs1", {}, [this] { SaveAs1Click(); });
    saveAs->setVisible(false);
    QAction* print = add(fileMenu_, "&Print ...", "EditPrint1", QKeySequence("Ctrl+P"), [this] { Print1Click(); });
    // Print stays in the hidden File menu too; this extra menu only carries it into the frame's
    // File group.
    ownFileItems_ = new QMenu(this);
    ownFileItems_->addAction(print);
    add(fileMenu_, "Prin&t Setup ...", "EditPrintSetup1", {}, forward("PrintSetup1"));
    add(fileMenu_, "E&xit", "EditEXit1", {}, [] {
        FrameCommand("EXit1");
    });
}

std::vector<std::string> TEditForm::Lines() const {
    // One string per text block; a QTextDocument always has at least one block, so an empty memo
    // gives a single empty line.
    std::vector<std::string> out;
    for (QTextBlock b = memo_->document()->begin(); b.isValid(); b = b.next())
        out.push_back(b.text().toStdString());
    return out;
}

void TEditForm::SetLines(const std::vector<std::string>& lines) {
    QString text;
    // Joining with '\n' makes each string one block, so Lines() returns the same list.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += qs(lines[i]);
    }
    memo_->setPlainText(text);
    // setPlainText replaces the blocks and their formats, so a justify other than left is applied
    // again to the new text.
    if (alignment_ != Qt::AlignLeft) SetJustify(alignment_);
}

bool TEditForm::LoadFile(const std::string& fileName) {
    // Binary mode plus stripping a final '\r' makes CRLF and LF files read the same: "x\r\ny"
    // gives {"x","y"}. getline drops the last newline, so "a\nb\n" gives two lines, not three.
    std::ifstream in(fileName, std::ios::binary);
    // An unreadable file returns false with the memo and EditedFile unchanged.
    if (!in) return false;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    SetLines(lines);
    EditedFile = fileName;
    // Filling the memo marks the document modified; the loaded text counts as unchanged, so
    // closing at once asks nothing.
    SetModified(false);
    return true;
}

void TEditForm::FinishReport() {
    // Called by the producers after the window is in the document area, so the stored size applies
    // to the placed window.
    if (EditStatW > 0 && EditStatH > 0) resize(EditStatW, EditStatH);
    memo_->moveCursor(QTextCursor::Start);
    memo_->verticalScrollBar()->setValue(0);
    SetModified(false);
}

bool TEditForm::Modified() const { return memo_->document()->isModified(); }
void TEditForm::SetModified(bool modified) { memo_->document()->setModified(modified); }

void TEditForm::updateCaptionKind() {
    // The flag is only ever set: a later caption that does not start with " Edit" (such as the
    // saved file's name) keeps the window a data editor.
    if (windowTitle().startsWith(" Edit")) dataEditor_ = true;
}

void TEditForm::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange) updateCaptionKind();
    // Moving into or out of the document area decides whether the menus merge into the frame or
    // stay in the window's own bar.
    if (event->type() == QEvent::ParentChange) placeMenus();
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) NaActivate();
}

void TEditForm::NaActivate() { Activated = true; }

void TEditForm::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    // adjustingSize_ stops the forced resize below from recursing; maximized and minimized sizes
    // are never stored as the normal size.
    if (adjustingSize_ || isMaximized() || isMinimized()) return;
    if (!Activated) {
        // Until the user has seen the window it keeps the stored size.
        if (EditStatW > 0 && EditStatH > 0 && size() != QSize(EditStatW, EditStatH)) {
            adjustingSize_ = true;
            resize(EditStatW, EditStatH);
            adjustingSize_ = false;
        }
    } else {
        // After activation each user resize becomes the size of the next editor opened.
        EditStatW = width();
        EditStatH = height();
    }
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event) {
    // The double click is consumed, so it selects the whole text instead of a word.
    if (watched == memo_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        memo_->selectAll();
        return true;
    }
    if (watched == memo_ && event->type() == QEvent::KeyPress && !tabs_->isHidden() &&
        tabs_->count() > 0) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int n = tabs_->count();
        if (key->key() == Qt::Key_Left && key->modifiers() == Qt::NoModifier) {
            // Left and Right without modifiers cycle the tabs and wrap around: with 3 tabs at
            // index 0, Left gives (0 - 1 + 3) % 3 = 2. Consumed keys no longer move the text
            // cursor while the tabs show.
            tabs_->setCurrentIndex((tabs_->currentIndex() - 1 + n) % n);
            return true;
        }
        if (key->key() == Qt::Key_Right && key->modifiers() == Qt::NoModifier) {
            tabs_->setCurrentIndex((tabs_->currentIndex() + 1) % n);
            return true;
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void TEditForm::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    closeQuery(canClose);
    // Ignoring the event keeps the window open with its text.
    if (!canClose) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

void TEditForm::closeQuery(bool& canClose) {
    canClose = true;
    // Reports never ask: only a data editor with modified text does. A blank EditedFile asks about
    // a new TXT file; No closes without saving.
    if (!dataEditor_ || !Modified()) return;
    const std::string question =
        Trim(EditedFile).empty()
            ? std::string(" Do you want to create a new TXT file?")
            : "File " + FileNameOnly(EditedFile) + " has been modified; " + "\r" + " Save it?";
    switch (platform::MessageDlg(platform::DlgKind::Confirmation, question,
                                 platform::Buttons::YesNoCancel)) {
    case platform::Answer::Cancel: canClose = false; break;
    // A save that did not happen keeps the window, so that nothing is lost.
    case platform::Answer::Yes: canClose = SaveAs1Click(); break;
    default: break;
    }
}

// ---- Find and replace -------------------------------------------------

void TEditForm::prepareSearch(const QString& findText, bool matchCase) {
    matchCase_ = matchCase;
    // The buffer is a snapshot taken when the search starts; replaceNext renews it after each
    // replacement.
    buffer_ = matchCase ? memo_->toPlainText() : Fold(memo_->toPlainText());
    searchCursor_ = 0;
    findText_ = findText;
}

bool TEditForm::FindNext() {
    if (findText_.isEmpty()) return false;
    const QString needle = matchCase_ ? findText_ : Fold(findText_);
    // Both buffer and needle are already folded when case is ignored, so a case-sensitive
    // comparison gives a case-insensitive match.
    const int pos = buffer_.indexOf(needle, searchCursor_, Qt::CaseSensitive);
    if (pos < 0) return false;
    QTextCursor c(memo_->document());
    c.setPosition(pos);
    c.setPosition(pos + int(needle.size()), QTextCursor::KeepAnchor);
    memo_->setTextCursor(c);
    memo_->setFocus();
    // Searching again from pos + 1 finds overlapping matches: "aa" in "aaa" is found at 0 and then
    // at 1. At the end of the text the search returns false instead of wrapping.
    searchCursor_ = pos + 1;
    return true;
}

bool TEditForm::replaceNext(const QString& replacement) {
    QTextCursor c = memo_->textCursor();
    // Only a selection is replaced, which in Replace1Click is always the match FindNext has just
    // selected.
    if (!c.hasSelection()) return false;
    const int start = c.selectionStart();
    c.insertText(replacement);
    memo_->setTextCursor(c);
    buffer_ = matchCase_ ? memo_->toPlainText() : Fold(memo_->toPlainText());
    // The search goes on after the inserted text, so that a replacement that
    // contains the find text is never found again.
    searchCursor_ = start + int(replacement.size());
    return true;
}

void TEditForm::notFound() const {
    platform::MessageDlg(platform::DlgKind::Information,
                         "\"" + findText_.toStdString() + "\" not found", platform::Buttons::OK);
}

void TEditForm::FindDialog1Click() {
    platform::FormModel model;
    // The dialog opens with the last search text and case setting.
    model.fields["findText"] = findText_.toStdString();
    model.fields["matchCase"] = matchCase_ ? "1" : "0";
    if (!platform::RunForm(FindFormName, model)) return;
    prepareSearch(qs(model.get("findText")), model.get("matchCase") == "1");
    if (!FindNext()) notFound();
}

void TEditForm::FindNext1Click() {
    if (!FindNext() && !findText_.isEmpty()) notFound();
}

void TEditForm::Replace1Click() {
    platform::FormModel model;
    // The find field is prefilled only when there was a previous search.
    if (!findText_.isEmpty()) model.fields["findText"] = findText_.toStdString();
    model.fields["replaceText"] = replaceText_.toStdString();
    model.fields["matchCase"] = matchCase_ ? "1" : "0";
    model.fields["replaceAll"] = "0";
    model.fields["action"] = "replace";
    if (!platform::RunForm(ReplaceFormName, model)) return;
    prepareSearch(qs(model.get("findText")), model.get("matchCase") == "1");
    // The Find button of the Replace dialog only searches, from the start of the text.
    if (model.get("action") == "find") {
        if (!FindNext()) notFound();
        return;
    }
    replaceText_ = qs(model.get("replaceText"));
    if (model.get("replaceAll") == "1") {
        while (FindNext()) replaceNext(replaceText_);
    } else if (FindNext()) {
        replaceNext(replaceText_);
    } else {
        notFound();
    }
}

// ---- Font, colours, justify, wrap ------------------------------------------

void TEditForm::Font1Click() {
    QFont chosen = memo_->font();
    // The font changes only when the user confirms the dialog.
    if (ChooseFont(chosen)) memo_->setFont(chosen);
}

void TEditForm::FontColor1Click() {
    QColor colour = memo_->palette().color(QPalette::Text);
    if (!ChooseColour(colour)) return;
    QPalette pal = memo_->palette();
    pal.setColor(QPalette::Text, colour);
    memo_->setPalette(pal);
}

void TEditForm::BackColor1Click() {
    // The Base palette role is the memo's background, while Text is its font colour.
    QColor colour = memo_->palette().color(QPalette::Base);
    if (!ChooseColour(colour)) return;
    QPalette pal = memo_->palette();
    pal.setColor(QPalette::Base, colour);
    memo_->setPalette(pal);
}

void TEditForm::SetJustify(Qt::Alignment alignment) {
    alignment_ = alignment;
    // Merging a block format marks the document modified; the earlier flag is restored so that
    // justifying never counts as an edit.
    const bool modified = Modified();
    QTextCursor c(memo_->document());
    c.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setAlignment(alignment);
    c.mergeBlockFormat(f);
    SetModified(modified);
    left_->setChecked(alignment == Qt::AlignLeft);
    right_->setChecked(alignment == Qt::AlignRight);
    center_->setChecked(alignment == Qt::AlignHCenter);
}

void TEditForm::SetWordWrap(bool wrap) {
    memo_->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    // Wrapping at the widget width leaves nothing to scroll sideways, so the horizontal bar is
    // turned off.
    memo_->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    wrap_->setChecked(wrap);
}

// ---- Save and print ---------------------------------------------------------

bool TEditForm::SaveAs1Click() {
    // Returns false when there is no save dialog, the user cancels it, refuses to overwrite, or
    // the write fails; closeQuery then keeps the window.
    platform::FileDialogRequest request;
    request.title = "Save As";
    request.filter = "Text files (*.txt);;All files (*)";
    request.initialName = Trim(EditedFile).empty() ? std::string("New.txt") : EditedFile;
    std::string name;
    for (;;) {
        if (!platform::desktop().saveFileDlg || !platform::desktop().saveFileDlg(request, name))
            return false;
        // A blank name becomes NewFile.txt, and a file name with no dot gets ".txt": "results"
        // becomes "results.txt", "results.csv" stays.
        name = Trim(name);
        if (name.empty()) name = "NewFile.txt";
        if (FileNameOnly(name).find('.') == std::string::npos) name += ".txt";
        // A report never replaces a file that is open as data (the editor of
        // a data file saves over its data on purpose): the name is refused
        // and the dialog asked again, as for every other file of results.
        if (dataEditor_ || !IsOpenFile(ws, name)) break;
        platform::MessageDlg(platform::DlgKind::Warning, ResultFileRefusalText(name), platform::Buttons::OK);
        request.initialName = name;
    }
    std::error_code ec;
    // The error-code form never throws; a failed check counts as no existing file and skips the
    // overwrite question.
    if (std::filesystem::exists(name, ec)) {
        const auto answer = platform::MessageDlg(
            platform::DlgKind::Warning,
            " File \"" + FileNameOnly(name) + "\" already exists; " + "\r" + "  Overwrite ? ",
            platform::Buttons::OKCancel);
        if (answer != platform::Answer::OK) return false;
    }
    std::string text;
    // Every line, the last included, ends with "\n".
    for (const std::string& line : Lines()) text += line + "\n";
    try {
        WriteFileAtomically(name, text);
    } catch (const std::exception& e) {
        // The failure is reported and the text stays modified, so the user can save it again.
        ReportException(true, "mdiedit.SaveAs1Click", e, ws);
        return false;
    }
    // The modified mark and the new name change only after a write that succeeded.
    SetModified(false);
    EditedFile = name;
    if (dataEditor_) {
        // The text takes the place of the open data only when it opens
        // again as data; otherwise the data stay open exactly as they were,
        // their modified mark included (they did not change, and saving
        // them on close would write over the text just saved), and the
        // user learns why.
        const SavedFileCheck check = CheckSavedText(name, ws);
        if (!check) {
            platform::MessageDlg(platform::DlgKind::Warning, NotReopenedText(name, check), platform::Buttons::OK);
            // The text was saved, so this still counts as success, even though the data in memory
            // stay as they were.
            return true;
        }
        // An edited data file becomes the active data file; a report that
        // was saved stays a report in its window.
        // The controller makes it current when it reads it: until the user
        // has answered about modified data in memory, those data keep their
        // name (the question and its save dialog name them, and a cancelled
        // save leaves them named as they are).
        setWindowTitle(qs(name));
        if (ReloadSavedDataFile) ReloadSavedDataFile(name);
        else ws.CurrentFileName = name;
    }
    return true;
}

void TEditForm::Print1Click() {
    // Printing takes the memo's block texts with the memo's current font, whatever the justify or
    // wrap.
    QStringList lines;
    for (QTextBlock b = memo_->document()->begin(); b.isValid(); b = b.next()) lines << b.text();
    PrintLines(lines, memo_->font(), "mdiedit.Print1Click");
}

// ---- Series tabs -----------------------------------------------------------

void TEditForm::ShowSeriesTabs(const std::vector<std::string>& labels, int selected) {
    // Signals are blocked while the tabs are rebuilt, so neither removing nor adding a tab runs
    // NaEditTabs.
    const QSignalBlocker block(tabs_);
    while (tabs_->count() > 0) tabs_->removeTab(0);
    for (const std::string& l : labels) tabs_->addTab(qs(l));
    // An index out of range leaves the first added tab current.
    if (selected >= 0 && selected < tabs_->count()) tabs_->setCurrentIndex(selected);
    tabs_->show();
    // Focus goes to the memo so that the Left and Right keys cycle the tabs at once.
    memo_->setFocus();
}

void TEditForm::NaEditTabs(int tab) {
    try {
        // Tabs count from 0 and series from 1; an index past the last tab falls back to series 1.
        int k = tab + 1;
        if (k > tabs_->count()) k = 1;
        ws.SelectedSeriesNo = uint8_t(k);
        const QString caption = windowTitle();
        // The caption must equal the statistics caption for the current file name exactly;
        // otherwise the window closes.
        if (caption.toStdString() != " Statistical Characteristics:  " + FileNameOnly(ws.CurrentFileName)) {
            // Another file became current meanwhile: the report would mix them.
            platform::MessageDlg(platform::DlgKind::Warning,
                                 " Source file of the data is not actual! \n The form  will by closed ",
                                 platform::Buttons::OK);
            close();
            return;
        }
        memo_->clear();
        ws.ResultLines.clear();
        if (FillSeriesTab) FillSeriesTab(*this, k);
        // The fill may change the caption, so the one the tab started with is put back.
        setWindowTitle(caption);
        memo_->moveCursor(QTextCursor::Start);
        SetModified(false);
    } catch (const std::exception& e) {
        ReportException(true, "mdiedit.NaEditTabs", e, ws);
    }
}

// ---- Producers ---------------------------------------------------------------

TEditForm* ShowResultText(const std::string& caption, const std::vector<std::string>& lines) {
    auto* form = new TEditForm();
    // Lines and caption are set before the window enters the document area, and FinishReport
    // after, so the stored size and the unmodified mark hold for the placed window.
    form->SetLines(lines);
    form->setWindowTitle(qs(caption));
    AddDocumentWindow(form);
    form->FinishReport();
    form->show();
    return form;
}

TEditForm* OpenFileEditor(const std::string& fileName) {
    auto* form = new TEditForm();
    // A file that cannot be read gives no window: the form is deleted and null returned.
    if (!form->LoadFile(fileName)) {
        delete form;
        return nullptr;
    }
    // The " Edit" caption makes this window a data editor through updateCaptionKind.
    form->setWindowTitle(qs(" Edit  " + FileNameOnly(fileName)));
    AddDocumentWindow(form);
    form->FinishReport();
    form->show();
    return form;
}

TEditForm* OpenNewFileEditor() {
    auto* form = new TEditForm();
    // A blank EditedFile makes closing ask about a new TXT file and makes Save As propose New.txt.
    form->EditedFile.clear();
    form->setWindowTitle(" Edit New File");
    for (QAction* a : form->FileMenu()->actions())
        if (a->objectName() == "EditSaveSeries1") a->setEnabled(false);
    AddDocumentWindow(form);
    form->FinishReport();
    form->show();
    return form;
}
