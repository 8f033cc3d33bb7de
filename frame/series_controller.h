#pragma once
// The series controller: the small always-present window that lists the open
// files, selects the active one and the analysis mode.

#include <QWidget>

#include <string>

class TFCForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TFCForm1(QWidget* parent = nullptr);
    ~TFCForm1() override;

    // Closes a file of the list, offering to save modified data first.
    void VyndejZComboBoxu(const std::string& fileName);
};

extern TFCForm1* FCForm1;

// Creates the controller inside the frame's document area.
TFCForm1* CreateSeriesController();
