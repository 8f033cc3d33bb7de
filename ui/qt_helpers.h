#pragma once
// Small things every window needs from Qt: text conversion, the wait
// cursor, and the font and colour choosers through the desktop seam (so the
// scripted desktop answers them in tests).

#include "platform/platform.h"
#include "platform/qt_desktop.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <map>
#include <string>

class QCheckBox;
class QLineEdit;


// Shows the wait cursor for its lifetime.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The desktop's font dialog, starting from font; on a choice font takes it
// (an empty family or a size of 0 keeps the old one). False when cancelled
// or when there is no dialog.
bool ChooseFont(QFont& font);
// The desktop's colour dialog, starting from colour. False when cancelled.
bool ChooseColour(QColor& colour);

// A field of an options page: its name in the form model, its label and
// its hint.
struct PageField {
    const char* name;
    const char* label;
    const char* hint;
};
// A line edit or check box of an options page, named and hinted as the
// field, holding what the model holds under its name ("1": checked).
QLineEdit* PageEdit(const platform::FormModel& model, const PageField& field);
QCheckBox* PageBox(const platform::FormModel& model, const PageField& field);

// Writes what a dialog's fields hold back into its form model, each under
// its key: the text of a line edit, "1"/"0" for a check box.
void StoreFormFields(platform::FormModel& model, const std::map<std::string, QLineEdit*>& edits,
                     const std::map<std::string, QCheckBox*>& checks);
