#pragma once
// Windows of the document area stand where the user can read them: a
// window that opens or changes its size is moved (and if need be made
// smaller) so that it lies inside the area, and it is never smaller than
// its controls need when it opens or its controls change, so that no
// label or button is cut. Windows the user moves keep their place, and
// Tile and Cascade keep their arrangement.

class QMdiArea;
class QMdiSubWindow;

// Watches every window of the area from now on.
void KeepWindowsInRoom(QMdiArea* area);
// Fits one window at once (as the watch does after a show or a resize):
// inside the area, and with grow at least as large as its controls need.
void FitWindowInRoom(QMdiSubWindow* window, bool grow = true);
