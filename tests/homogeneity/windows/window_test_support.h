#pragma once
// What the result-window tests share: letting deferred deletes and posted
// events run, and the lines of a memo.

#include <QApplication>
#include <QPlainTextEdit>

#include <string>
#include <vector>

namespace window_test {

inline void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

inline std::vector<std::string> MemoLines(QPlainTextEdit* m) {
    std::vector<std::string> out;
    for (const QString& l : m->toPlainText().split('\n')) out.push_back(l.toStdString());
    return out;
}

} // namespace window_test
