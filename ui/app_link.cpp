/*
 * Keeps one process-wide AppLink whose function fields the application fills in, and forwards each
 * free function here to its field. Each wrapper checks the field first. An unset field makes the
 * call do nothing, or return a fixed answer: null, false, or true for the replace question. The
 * two fonts are function-local statics handed out by reference, so every caller shares and changes
 * the same object.
 */
#include "ui/app_link.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace {
// A function-local static is built on first use, so filling fields is not subject to the order in
// which static initializers run.
AppLink& link() {
    static AppLink l;
    return l;
}
} // namespace

AppLink& AppLinks() { return link(); }

// With no documentArea handler this is null, so AddDocumentWindow adds nothing and InDocumentArea
// answers false.
QMdiArea* DocumentArea() { return link().documentArea ? link().documentArea() : nullptr; }

void AddDocumentWindow(QWidget* window) {
    if (QMdiArea* area = DocumentArea()) area->addSubWindow(window);
}

bool InDocumentArea(const QWidget* window) {
    QMdiArea* area = DocumentArea();
    if (!area || !window) return false;
    // Climbs from the window itself through its parents; the nearest QMdiSubWindow decides, true
    // only when its area is the frame's.
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<const QMdiSubWindow*>(w)) return sub->mdiArea() == area;
    return false;
}

void ShowStatusText(const std::string& text) {
    if (link().showStatusText) link().showStatusText(text);
}
void RefreshController() {
    if (link().refreshController) link().refreshController();
}
void OpenDataChanged() {
    if (link().dataChanged) link().dataChanged();
}
void RenameOpenFile(const std::string& oldName, const std::string& newName) {
    if (link().renameOpenFile) link().renameOpenFile(oldName, newName);
}
bool OpenDataFileOfFrame(std::string& fileName) {
    return link().openDataFile ? link().openDataFile(fileName) : false;
}
bool AskBeforeReplacingOpenData() {
    // Unset, the answer is true, so a command replacing the open data goes ahead without asking.
    return link().askBeforeReplacingData ? link().askBeforeReplacingData() : true;
}
void FrameCommand(const QString& name) {
    if (link().frameCommand) link().frameCommand(name);
}
bool RunFrameCommand(const QString& name) {
    return link().runFrameCommand ? link().runFrameCommand(name) : false;
}
void ChildMenusChanged(QWidget* child) {
    if (link().childMenusChanged) link().childMenusChanged(child);
}
QWidget* ControllerWindow() { return link().controllerWindow ? link().controllerWindow() : nullptr; }
bool SeasonalAggregatesChosen() {
    return link().seasonalAggregatesChosen ? link().seasonalAggregatesChosen() : false;
}
void ChooseSeasonalAggregates(bool seasonal) {
    if (link().chooseSeasonalAggregates) link().chooseSeasonalAggregates(seasonal);
}
void ShowSettingsPage(uint8_t& page) {
    if (link().showSettings) link().showSettings(page);
}
void ReplotGraphTab(TGrafForm1& graph, int tab) {
    if (link().replotGraphTab) link().replotGraphTab(graph, tab);
}
void SaveOpenDataPictures(uint8_t GraphKind, const std::string& Legend1, const std::string& Legend2) {
    if (link().saveGraphPictures) link().saveGraphPictures(GraphKind, Legend1, Legend2);
}

QFont& GraphFont() {
    static QFont f;
    return f;
}
QFont& DocumentFont() {
    static QFont f;
    return f;
}
