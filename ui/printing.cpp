/*
 * Prints through a printer or PDF file chosen by the desktop's print dialog. ChoosePrinter asks
 * the desktop for a printer name or a PDF path and configures the QPrinter to match. PrintLines
 * uses it to lay plain text lines down the page, starting a new page whenever the next line would
 * run past the bottom.
 */
#include "ui/printing.h"

#include "core/errors.h"
#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

bool ChoosePrinter(QPrinter& printer) {
    std::string printerName, pdfFile;
    // A missing dialog hook counts as a cancel, so nothing is printed.
    if (!platform::desktop().printDlg || !platform::desktop().printDlg(printerName, pdfFile)) return false;
    platform::applyPageSetup(printer);
    // An empty printer name means the user chose a PDF file instead.
    if (printerName.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdfFile));
    } else {
        printer.setPrinterName(QString::fromStdString(printerName));
    }
    return true;
}

void PrintLines(const QStringList& lines, const QFont& font, const std::string& tag) {
    Workspace& ws = ProgramWorkspace();
    try {
        QPrinter printer(QPrinter::HighResolution);
        if (!ChoosePrinter(printer)) return;
        QPainter painter;
        if (!painter.begin(&printer)) {
            ReportError(true, tag, "", " The printer is not available ", ws);
            return;
        }
        // Binding the font to the printer makes its metrics come out in printer pixels, the same
        // units as printer.height().
        painter.setFont(QFont(font, &printer));
        const QFontMetrics fm = painter.fontMetrics();
        const int pageHeight = printer.height();
        // The first baseline sits one ascent down, so the top of the first line touches the top of
        // the page.
        int y = fm.ascent();
        for (const QString& line : lines) {
            // With ascent 50, descent 10, spacing 70 and page height 200, lines go at 50, 120 and
            // 190 (200 is not past 200), and the fourth gets a fresh page.
            if (y + fm.descent() > pageHeight) {
                printer.newPage();
                y = fm.ascent();
            }
            painter.drawText(0, y, line);
            y += fm.lineSpacing();
        }
        painter.end();
    } catch (const std::exception& e) {
        ReportException(true, tag, e, ws);
    }
}
