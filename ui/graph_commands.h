#pragma once
// What the user does with a graph window once it is shown: the Graph menu
// and the window's popup, the options page (axes, ticks, shifts, size,
// drawing options, axis lock), the picture on the clipboard, in a bitmap
// file and on paper, and pictures loaded from files.

#include <QImage>
#include <QRect>

#include <string>

class TGrafForm1;

// Name of the options page among the program's own forms.
inline const char* const GraphOptionsFormName = "GraphOptions";

// Builds the window's menus, popup and keys; in the frame's document area
// the Graph menu joins the frame's menu bar while the window is active.
void InstallGraphCommands(TGrafForm1* graph);
// Registers the Qt options page (called once with the desktop's forms).
void RegisterGraphOptionsForm();
// The frame's "Open" of a picture file: a new graph window shows it.
TGrafForm1* OpenPictureWindow(const std::string& fileName);
// Where a picture goes on a printed page (printer pixels): an inch in from
// the left and top edges, as wide as the page less two inches, as high as
// the picture's proportions make it (narrower when the page is too short).
QRect GraphPrintRect(QSize page, int dpiX, int dpiY, QSize picture);
// Prints a picture on one page (through the print dialog) in that rectangle.
void PrintPicture(const QImage& picture, const std::string& tag);
