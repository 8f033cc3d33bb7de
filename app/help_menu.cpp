/*
 * The Help menu's commands: they open the documentation files and the introduction program from
 * the home directory, show the read-me and the error log in text windows, open the web page, the
 * update download and the contact mail, and show the About box. Commands that reach files or
 * programs of the home directory run inside inHomeDirectory, which makes it the current directory
 * and restores the previous one afterwards. The About box is a form registered once by
 * registerHelpForms, called from both RegisterHelpCommands and ShowAboutBox. CreateAboutDialog
 * builds it from a model whose "Version" field ShowAboutBox fills.
 */
#include "app/help_menu.h"
#include "core/paths.h"
#include "ui/qt_helpers.h"

#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/commands.h"
#include "ui/edit_form.h"
#include "app/error_list.h"
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QSysInfo>
#include <QVBoxLayout>

#include <exception>
#include <memory>
#include <sstream>

namespace {



// A name of the home directory unless it is a full path already.
std::string inHome(const std::string& fileName) {
    Workspace& ws = ProgramWorkspace();
    // A relative name, such as a bare file name, is joined to the home directory by HomePath; an
    // absolute path comes back as given.
    return QFileInfo(qs(fileName)).isAbsolute() ? fileName : HomePath(fileName, ws);
}

// The home directory as the warnings name it: with a trailing separator.
std::string homeWithSeparator() {
    Workspace& ws = ProgramWorkspace();
    // An empty home path gives just the separator character, so the warning text still ends with
    // one.
    return HomePath("", ws).empty() ? std::string(1, PathSeparatorChar()) : HomePath("", ws);
}

// Runs body with the home directory as current directory and restores the
// previous one afterwards, also after an exception (reported under tag).
template <typename Body>
void inHomeDirectory(const char* tag, Body body) {
    Workspace& ws = ProgramWorkspace();
    auto& desk = platform::desktop();
    const std::string previous = desk.currentDir();
    try {
        // The switch is inside the try, so a failure to change the directory is reported under tag
        // too, and body then does not run.
        desk.setCurrentDir(ws.HomeDir);
        body();
    } catch (const std::exception& e) {
        ReportException(true, tag, e, ws);
    }
    // Reached on both paths: the exception is caught and not rethrown, so callers never see it.
    desk.setCurrentDir(previous);
}

std::vector<std::string> displayLines(const std::string& fileName) {
    std::vector<std::string> lines;
    // The whole display text is read first and then split at newlines; a last line without a
    // newline is still kept, and an empty file gives no lines.
    std::istringstream in(ReadTextForDisplay(fileName));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool openAddress(const std::string& address) {
    // On failure the user is warned and false is returned; the About box's link handlers pass that
    // result on.
    if (platform::desktop().shellOpen(address)) return true;
    platform::ShowWarning(" Could not open \r" + address);
    return false;
}

QLabel* linkLabel(const QString& text, QWidget* parent, bool (*click)()) {
    // The text is HTML-escaped and wrapped in a dummy link so the label shows as clickable. With
    // external links off, activating it only runs click; the href is never opened.
    auto* label = new QLabel("<a href=\"#\">" + text.toHtmlEscaped() + "</a>", parent);
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(false);
    label->setCursor(Qt::PointingHandCursor);
    // The connection lives as long as parent does, and the result of click is dropped.
    QObject::connect(label, &QLabel::linkActivated, parent, [click] { click(); });
    return label;
}

bool runAboutBox(QWidget* parent, platform::FormModel& model) {
    // The unique_ptr deletes the dialog once exec returns; only an accepted dialog (OK) gives
    // true.
    std::unique_ptr<QDialog> dlg(CreateAboutDialog(parent, model));
    return dlg->exec() == QDialog::Accepted;
}

void registerHelpForms() {
    // Guards against a second registration, since RegisterHelpCommands and ShowAboutBox both call
    // this.
    static bool done = false;
    if (done) return;
    done = true;
    platform::registerQtForm(AboutBoxForm, runAboutBox);
    RegisterErrorListForm();
}

} // namespace

void OpenDocument(const std::string& fileName) {
    inHomeDirectory("mdizaklad.Intro...", [&] {
        const std::string full = inHome(fileName);
        if (FileExists(full)) {
            // A file that exists but cannot be opened by the shell only gets a warning asking the
            // user to read it themselves; a missing file is reported with the full path that was
            // looked for.
            if (!platform::desktop().shellOpen(full))
                platform::ShowWarning(" Read " + fileName + " (MS-Word) distributed with the software ... ");
        } else {
            platform::ShowWarning("File " + full + "\r" + "not found");
        }
    });
}

void Help2Click() { OpenDocument(DocumentationFile); }

void Documentation1Click() { OpenDocument(DocumentationFileSpanish); }

void Introduction1Click() {
    inHomeDirectory("mdizaklad.Intro...", [] {
        Workspace& ws = ProgramWorkspace();
        const std::string program = HomePath("intro.exe", ws);
        if (!FileExists(program)) {
            platform::ShowWarning("File " + program + "\r" + "not found");
            return;
        }
        // The program starts only after the user answers OK; Cancel leaves without starting it.
        auto answer = platform::MessageDlg(
            platform::DlgKind::Information,
            " You are going to run a MS-DOS program \r Interrupt the Introduction by pressing ESC ",
            platform::Buttons::OKCancel);
        if (answer != platform::Answer::OK) return;
        // Started with no arguments and with the home directory as its working directory.
        if (!platform::desktop().startProgram(program, {}, ws.HomeDir))
            platform::ShowWarning("Couldn't execute the application");
    });
}

void Showreadmetxtfile1Click() {
    Workspace& ws = ProgramWorkspace();
    try {
        // The read-me is looked up by name without regard to case; an empty result means it was
        // not found, and the warning names the home directory instead.
        const std::string file = FindFileNoCase(HomePath("read_me.txt", ws));
        if (file.empty()) {
            platform::ShowWarning(" Could not find read_me.txt file \r" + homeWithSeparator());
            return;
        }
        ShowResultText("ReadMe File", displayLines(file));
    } catch (const std::exception& e) {
        ReportException(true, "mdizaklad.ShowReadme...", e, ws);
    }
}

void ShowErrorlogfile1Click() {
    Workspace& ws = ProgramWorkspace();
    try {
        const std::string file = FindFileNoCase(HomePath("errors.log", ws));
        if (file.empty()) {
            platform::ShowWarning(" Could not find \r" + homeWithSeparator());
            return;
        }
        std::vector<std::string> lines = displayLines(file);
        // An empty line is appended after the log's lines before they are shown.
        lines.emplace_back();
        ShowResultText("Errors.log file", lines);
    } catch (const std::exception& e) {
        ReportException(true, "mdizaklad.ShowError...", e, ws);
    }
}

void DownloadUpdate1Click() {
    // The instructions only make sense once the download has started.
    if (!openAddress(UpdateDownloadAddress)) return;
    // Shown only when opening the download address succeeded, because of the early return above.
    platform::ShowInfo(std::string("Please close the software, \rExtract the new files (launch ") +
                       "Vemtar_update.exe" + ") " + "\r" + "and then re-launch the software");
}

void Softwarewebpage1Click() { openAddress(SoftwareWebPage); }

void AboutProgram1Click() { ShowAboutBox(); }

bool AboutWebPageClick() { return openAddress(SoftwareWebPage); }

bool AboutContactClick() { return openAddress(MailtoAddress(ContactAddress, "Vemtar software", "")); }

void ShowAboutBox() {
    registerHelpForms();
    platform::FormModel model;
    model.fields["Version"] = VersionText;
    platform::RunForm(AboutBoxForm, model);
}

QDialog* CreateAboutDialog(QWidget* parent, const platform::FormModel& model) {
    auto* dlg = new QDialog(parent);
    dlg->setObjectName("AboutBox");
    dlg->setWindowTitle("Vemtar");
    auto* outer = new QVBoxLayout(dlg);
    auto* panel = new QFrame(dlg);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);

    auto named = [panel](const QString& name, const QString& text) {
        auto* l = new QLabel(text, panel);
        l->setObjectName(name);
        return l;
    };
    QIcon icon = QApplication::windowIcon();
    // Falls back to a standard computer icon when the application has no window icon.
    if (icon.isNull()) icon = dlg->style()->standardIcon(QStyle::SP_ComputerIcon);
    auto* programIcon = named("ProgramIcon", {});
    programIcon->setPixmap(icon.pixmap(32, 32));
    auto* picture = named("Picture", {});
    picture->setPixmap(dlg->style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));

    auto* product = named("ProductName", "Vemtar");
    QFont big = product->font();
    // The product name is six points larger than the label's own font, and bold: a 9-point default
    // becomes 15 points.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    product->setFont(big);

    grid->addWidget(named("Comments", "Software for Time Series Analysis  "), 0, 0, 1, 3);
    grid->addWidget(programIcon, 1, 0);
    grid->addWidget(product, 1, 1);
    // The picture spans rows 1 to 3 in column 2, beside the name, platform and purpose; the
    // comment line and the citation span all three columns.
    grid->addWidget(picture, 1, 2, 3, 1);
    // The system the program runs on, not the one it once came from.
    grid->addWidget(named("Platform", "for " + QSysInfo::prettyProductName()), 2, 1);
    grid->addWidget(named("Purpose", "(Determined for Earth Sciences)"), 3, 1);
    grid->addWidget(named("VersionLabel", "Version: "), 4, 0);
    // The version comes from the form model, and the citation below repeats the same value.
    grid->addWidget(named("Version", qs(model.get("Version"))), 4, 1);
    grid->addWidget(named("WebLabel", "Web page:"), 5, 0);
    auto* web = linkLabel(SoftwareWebPage, panel, AboutWebPageClick);
    web->setObjectName("WebPage");
    grid->addWidget(web, 5, 1, 1, 2);
    grid->addWidget(named("ContactLabel", "Contact:"), 6, 0);
    auto* contact = linkLabel(ContactAddress, panel, AboutContactClick);
    contact->setObjectName("Contact");
    grid->addWidget(contact, 6, 1, 1, 2);
    auto* citation = named("Citation", "When publishing results, please cite: Vemtar - Software for "
                                       "Time Series Analysis, version " + qs(model.get("Version")) + ".");
    citation->setWordWrap(true);
    grid->addWidget(citation, 7, 0, 1, 3);

    auto* ok = new QPushButton("OK", dlg);
    ok->setObjectName("OKButton");
    // As the default button, OK also answers the Enter key; the focus set below puts it ready at
    // once.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dlg, &QDialog::accept);
    outer->addWidget(panel);
    outer->addWidget(ok, 0, Qt::AlignHCenter);
    ok->setFocus();
    return dlg;
}

void RegisterHelpCommands() {
    // The forms are registered before the commands, so the About command finds its form.
    registerHelpForms();
    RegisterCommand("Help2", Help2Click);
    RegisterCommand("Documentation1", Documentation1Click);
    RegisterCommand("Introduction1", Introduction1Click);
    RegisterCommand("Showreadmetxtfile1", Showreadmetxtfile1Click);
    RegisterCommand("ShowErrorlogfile1", ShowErrorlogfile1Click);
    RegisterCommand("DownloadUpdate1", DownloadUpdate1Click);
    RegisterCommand("Softwarewebpage1", Softwarewebpage1Click);
    RegisterCommand("AboutProgram1", AboutProgram1Click);
}
