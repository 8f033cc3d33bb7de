#pragma once
// Printing of windows: the printer (or a PDF file) is chosen through the
// desktop, so tests print to a PDF without a dialog.

#include <QFont>
#include <QStringList>

#include <string>

class QPrinter;

// Asks for a printer or a PDF file and sets the printer up for it, with the
// page set-up chosen last; false when the user cancelled.
bool ChoosePrinter(QPrinter& printer);

// Prints the lines one per text line, in the font, on as many pages as they
// need. Failures are reported under the tag.
void PrintLines(const QStringList& lines, const QFont& font, const std::string& tag);
