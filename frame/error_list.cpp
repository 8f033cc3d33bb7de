#include "frame/error_list.h"

#include "frame/frame_form.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

void ShowErrorList(const std::string& logFile) {
    auto* view = new QPlainTextEdit();
    view->setObjectName("ErrorList");
    view->setReadOnly(true);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowTitle(QString::fromStdString(" " + logFile));
    QFile f(QString::fromStdString(logFile));
    if (f.open(QIODevice::ReadOnly)) {
        // Messages keep their "\r" line breaks inside a log line.
        QString text = QString::fromLocal8Bit(f.readAll());
        text.replace("\r\n", "\n").replace('\r', '\n');
        view->setPlainText(text);
    }
    if (FrameForm1) {
        FrameForm1->mdiArea()->addSubWindow(view)->show();
    } else {
        view->show();
    }
}
