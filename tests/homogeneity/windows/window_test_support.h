#pragma once
// What the window tests share: letting deferred deletes and posted events
// run, the lines of a memo, and finding the windows a command opened.

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <sstream>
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

// Every window of class T that exists now.
template <class T>
std::vector<T*> All() {
    std::vector<T*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<T*>(w)) out.push_back(t);
    return out;
}

// The window of class T that was not among before (the one a command just
// opened), or null.
template <class T>
T* NewSince(const std::vector<T*>& before) {
    for (T* t : All<T>())
        if (std::find(before.begin(), before.end(), t) == before.end()) return t;
    return nullptr;
}

// The last window of class T among the document area's windows, or null.
template <class T>
T* Newest(QMdiArea* area) {
    T* found = nullptr;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (auto* w = qobject_cast<T*>(sub)) found = w;
    return found;
}

// A pair file of 30 years from 1961: the reference with its own noise, the
// candidate made from it.
inline std::string PairText(const std::function<double(int, double)>& candidate) {
    std::ostringstream text;
    for (int i = 0; i < 30; ++i) {
        const double r = 10.0 + 0.1 * ((i * 37) % 23);
        text << 1961 + i << "  " << r << "  " << candidate(i, r) << "\n";
    }
    return text.str();
}

} // namespace window_test
