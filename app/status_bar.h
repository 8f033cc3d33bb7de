#pragma once
// The frame's status bar: panel 0 the current hint (or "> " + the caption of
// the active window), status texts of long runs and, while the automation
// runs, the memory text; panel 1 the current file; panel 2 the number of
// windows beyond the frame and the controller, followed by " fs".

#include <QObject>
#include <QString>

#include <string>

class QLabel;
class QStatusBar;
class TFrameForm1;

class TStatusPanels : public QObject {
    Q_OBJECT
public:
    TStatusPanels(TFrameForm1* frame, QStatusBar* bar);
    // Panel widths follow the bar's width.
    void setWidths();
    // The hint handler: the long part of the current hint.
    void setHint(const QString& hint);
    // UpdateStatusBar.
    void update();
    // A non-empty text replaces panel 0.
    void showText(const std::string& text);

    QLabel* panel0 = nullptr;
    QLabel* panel1 = nullptr;
    QLabel* panel2 = nullptr;

protected:
    // The mouse entering a document window leaves the hint of the frame's
    // free area behind: the window shows its own hint, or the caption.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrameForm1* frame_;
    QStatusBar* bar_;
    QString hint_;
};

// The memory text of the status bar during the automation.
std::string StatusMemoryText();
// Number of windows on the screen: the frame, its document windows and the
// other windows the program shows.
int WindowsOnScreen(const TFrameForm1* frame);
