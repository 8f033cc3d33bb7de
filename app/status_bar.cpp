/*
 * Keeps the frame's three-panel status bar. TStatusPanels holds the three labels, the last hint
 * and the frame, and update() rewrites every panel from the hint, the workspace's current file and
 * the count from WindowsOnScreen. setHint stores a hint and calls update. The application-wide
 * event filter clears the hint when the mouse enters one of the frame's document windows that has
 * no status tip of its own. setWidths sizes the panels from the bar's width.
 */
#include "app/status_bar.h"

#include "core/workspace.h"
#include "app/frame_form.h"
#include "platform/platform.h"

#include "core/memory_info.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <cmath>

std::string StatusMemoryText() {
    std::string text;
    MemoryInfoText(text);
    return text;
}

int WindowsOnScreen(const TFrameForm1* frame) {
    // Starts at 1 for the frame, which the top-level loop below skips. update() shows this count
    // minus 2, so a count of 3 shows "1 fs".
    int count = 1; // the frame
    if (frame) {
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (!sub->isHidden()) ++count;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == frame || !w->isVisible() || !w->isWindow()) continue;
        const Qt::WindowType type = w->windowType();
        // Popups, tooltips and splash screens are not counted.
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) continue;
        ++count;
    }
    return count;
}

TStatusPanels::TStatusPanels(TFrameForm1* frame, QStatusBar* bar) : QObject(frame), frame_(frame), bar_(bar) {
    bar->setObjectName("StatusBar1");
    bar->setToolTip("StatusBar");
    bar->setStatusTip("StatusBar");
    bar->setSizeGripEnabled(false);
    panel0 = new QLabel(bar);
    panel0->setObjectName("StatusPanel0");
    panel1 = new QLabel(bar);
    panel1->setObjectName("StatusPanel1");
    panel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel2 = new QLabel(bar);
    panel2->setObjectName("StatusPanel2");
    bar->addWidget(panel0);
    bar->addWidget(panel1);
    bar->addWidget(panel2);
    setWidths();
    // Installed on the whole application, so Enter events of every widget, document windows
    // included, pass through eventFilter.
    qApp->installEventFilter(this);
}

bool TStatusPanels::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        auto* sub = qobject_cast<QMdiSubWindow*>(watched);
        if (sub && sub->mdiArea() == frame_->mdiArea() && sub->statusTip().isEmpty()) setHint(QString());
    }
    // Returns false, so the event is still delivered as usual.
    return false;
}

void TStatusPanels::setWidths() {
    // The bar's width is 0 before it is laid out, and the frame's width is used then. Example: 900
    // gives panel 1 trunc(900/750*250) = 300, panel 2 gets 50 and panel 0 gets 550.
    const int width = bar_->width() > 0 ? bar_->width() : frame_->width();
    const int w1 = static_cast<int>(std::trunc(width / 750.0 * 250));
    panel1->setFixedWidth(std::max(w1, 0));
    panel2->setFixedWidth(50);
    panel0->setFixedWidth(std::max(width - w1 - 50, 0));
}

void TStatusPanels::setHint(const QString& hint) {
    hint_ = hint;
    update();
}

void TStatusPanels::update() {
    Workspace& ws = ProgramWorkspace();
    // While the frame suppresses hint updates nothing is rewritten; the stored hint is used at the
    // next update.
    if (frame_->HintUpdateSuppressed) return;
    QString text = hint_;
    // A hint starting with '.' counts as no hint. The caption then comes from the active document
    // window, else the active window, else the frame.
    if (text.isEmpty() || text.startsWith('.')) {
        QString caption;
        if (QMdiSubWindow* sub = frame_->mdiArea()->activeSubWindow()) caption = sub->windowTitle();
        else if (QWidget* w = QApplication::activeWindow()) caption = w->windowTitle();
        else caption = frame_->windowTitle();
        text = "> " + caption;
    }
    if (!text.isEmpty()) panel0->setText(text);
    panel1->setText(QString::fromStdString(" " + ws.CurrentFileName + "  "));
    panel2->setText(QString::number(WindowsOnScreen(frame_) - 2) + " fs");
    // During automation the memory text, when there is one, overwrites panel 0.
    if (ws.AutomationRunning) {
        std::string memory = StatusMemoryText();
        if (!memory.empty()) panel0->setText(QString::fromStdString(memory));
    }
}

void TStatusPanels::showText(const std::string& text) {
    if (!text.empty()) panel0->setText(QString::fromStdString(text));
}
