#pragma once
// What the result-window tests share: letting deferred deletes and posted
// events run, and the lines of a memo.

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>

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

// Deletes every top-level window of the given classes; one window can take
// the windows it owns along, so each is guarded.
template <class... Windows>
void DeleteTopLevel() {
    std::vector<QPointer<QWidget>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if ((qobject_cast<Windows*>(w) || ...)) open.emplace_back(w);
    for (auto& w : open)
        if (w) delete w.data();
    Settle();
}

} // namespace window_test
