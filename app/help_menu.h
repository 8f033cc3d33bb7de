#pragma once
// The Help menu: the documentation and other installation files of the home
// directory, the error log, the software's web page and update download,
// and the About box. Documents, web and e-mail addresses open through the
// desktop shell; the About box is one of the program's own forms.

#include <string>

class QDialog;
class QWidget;
namespace platform {
struct FormModel;
}

// Addresses of the software (the web page also stands in the menu caption).
inline constexpr const char* SoftwareWebPage = "https://www.vemtar.example/";
inline constexpr const char* UpdateDownloadAddress = "https://www.vemtar.example/download/Vemtar_update.exe";
inline constexpr const char* ContactAddress = "vemtar@vemtar.example";

// Form name of the About box; the model holds "Version".
inline constexpr const char* AboutBoxForm = "TAboutBox";

// Opens a file of the home directory with its default application; a
// missing file or a refusal of the shell warns. The current directory is
// the home directory meanwhile and is restored afterwards.
void OpenDocument(const std::string& fileName);

void Help2Click();               // "&Documentation"
void Documentation1Click();      // "Documentation in &Spanish"
void Introduction1Click();       // "Homog &Introduction"
void Showreadmetxtfile1Click();  // "&Show "read me" file"
void ShowErrorlogfile1Click();   // "Show &Errors.log file"
void DownloadUpdate1Click();     // "Download &Update"
void Softwarewebpage1Click();    // "Software webpage (...)"
void AboutProgram1Click();       // "&About Vemtar"

// The modal About box.
void ShowAboutBox();
// Its two clickable labels.
bool AboutWebPageClick();
bool AboutContactClick();

// The Qt window of the About box, built but not shown (tests inspect it).
QDialog* CreateAboutDialog(QWidget* parent, const platform::FormModel& model);

// Registers the Help items' handlers and the Qt windows of the About box
// and the error list.
void RegisterHelpCommands();
