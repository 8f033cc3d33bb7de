#pragma once
// The filter window: the filtered series of the shown series with its
// weights, a graph of the original and the filtered values, and saves of
// one or of all series (with or without the original values). For a file
// of several series one tab per series. Each window keeps the filter and
// the periods it was opened with.

#include "analysis/filters.h"
#include "core/series.h"
#include "homogeneity/windows/result_window_base.h"

#include <string>
#include <vector>

class QCheckBox;
class QLabel;

class TFilterForm1 : public TTestWindowBase {
    Q_OBJECT
public:
    explicit TFilterForm1(QWidget* parent = nullptr);
    ~TFilterForm1() override;

    Series FilterResult = nullptr;     // owned: (value, filtered value) of the shown series
    uint8_t FilterType = FilterLowPassGauss;
    FilterOptions FilterParams;        // the filter and its periods
    std::vector<std::string> Lines;    // the report of the shown series

    QLabel* LabelPeriod = nullptr;  // "Period:", "T:" for the band-pass filters
    QLabel* Label2 = nullptr;   // the periods
    QLabel* Label3 = nullptr;   // title and method
    QLabel* Label4 = nullptr;   // "with original values"
    QCheckBox* CheckBox1 = nullptr;  // "Save &together "

    // Filters the series into FilterResult and shows the report; false when
    // nothing could be filtered.
    bool FilterShown(Series source);
    void Graph1Click();
    void Save2Click();
    void SaveAll3Click();
};

// The menu entry: asks for the period(s) and opens a filter window on the
// open data; null when cancelled, refused or without data.
TFilterForm1* Filtr(uint8_t filterType);
void RegisterFilterCommands();
