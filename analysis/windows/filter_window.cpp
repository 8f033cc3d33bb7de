/*
 * Runs the six filters of the series tools on the open data and shows the results in a window
 * built on TTestWindowBase. Filtr asks for the period (or the two band values), checks and adjusts
 * it, then creates a TFilterForm1. FilterShown filters one series into FilterResult and prints the
 * report Lines in the memo. With several series, the tabs choose the series, and ComputeSeries
 * routes the base window's choice into FilterShown. Graph1Click plots FilterResult and Save2Click
 * saves it, while SaveAll3Click filters every series again into its own copies and writes them
 * together. RegisterFilterCommands binds each frame command name to Filtr with its filter type.
 */
#include "analysis/windows/filter_window.h"

#include "core/errors.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/seasons.h"
#include "core/settings.h"
#include "core/transforms.h"
#include "core/workspace.h"
#include "core/writers.h"
#include "ui/commands.h"
#include "ui/graph_form.h"
#include "ui/qt_helpers.h"
#include "ui/query_dialogs.h"
#include "platform/platform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <optional>
#include <exception>

namespace {

// One row of the filter table: the filter type code with the two texts that make up its caption
// and heading.
struct FilterInfo {
    uint8_t type;
    const char* title;
    const char* method;
};

const FilterInfo kFilters[] = {
    {FilterMovingAverage, " Moving (Running) Average: ", ""},
    {FilterLowPassGauss, " Low-pass Filter: ", " Gaussian ordinate method "},
    {FilterBinomial, " Low-pass Filter: ", " Binomial coefficient method "},
    {FilterBandDifferenced, " Band-pass Filter: ", " Differenced low-pass Gauss "},
    {FilterBandDirect, " Band-pass Filter: ", " Direct method  "},
    {FilterHighPassGauss, " High-pass Filter: ", " Gaussian ordinate method "},
};

// Linear search of kFilters; a type not in the table gives null, which Filtr turns into an early
// nullptr return.
const FilterInfo* InfoOf(uint8_t type) {
    for (const auto& f : kFilters)
        if (f.type == type) return &f;
    return nullptr;
}

bool IsBand(uint8_t type) { return type == FilterBandDifferenced || type == FilterBandDirect; }

// Plot and save kinds of the open data: daily, monthly or annual.
uint8_t ByDataKind(uint8_t daily, uint8_t monthly, uint8_t annual) {
    Workspace& ws = ProgramWorkspace();
    // The daily test comes first, so a daily mode never reaches the "> 10" monthly test.
    if (IsDailyCode(ws.SeriesMode)) return daily;
    if (ws.SeriesMode > 10) return monthly;
    return annual;
}

// Text of the period label; for the direct band with T 10 and C 2 it shows 5, 10 and 20 joined by
// double dashes, the band's lower end, centre and upper end.
std::string PeriodsText(uint8_t type, double t, double t2) {
    const uint8_t d = Dec_Places;
    if (type == FilterBandDifferenced) return FormatNumber(0, d, t) + " - " + FormatNumber(0, d, t2);
    if (type == FilterBandDirect)
        return FormatNumber(0, d, t / t2) + "--" + FormatNumber(0, d, t) + "--" + FormatNumber(0, d, t * t2);
    return FormatNumber(0, d, t);
}

// Both save paths name their output this way: the current file's name without its directory, with
// the prefix "f_".
std::string FilteredFileName() { return "f_" + FileNameOnly(ProgramWorkspace().CurrentFileName); }

} // namespace

TFilterForm1::TFilterForm1(QWidget* parent) : TTestWindowBase(parent) {
    setWindowTitle("FilterForm1");
    Label1->setText("Period:");
    Label1->hide();
    // Row 0 holds the heading across both columns; row 1 holds the period label and its value. The
    // base class's own Label1 stays hidden.
    auto* grid = new QGridLayout;
    LabelPeriod = new QLabel("Period:");
    LabelPeriod->setObjectName("Label1");
    Label2 = new QLabel;
    Label2->setObjectName("Label2");
    Label3 = new QLabel;
    Label3->setObjectName("Label3");
    grid->addWidget(Label3, 0, 0, 1, 2);
    grid->addWidget(LabelPeriod, 1, 0);
    grid->addWidget(Label2, 1, 1);
    ResultArea->addLayout(grid);
    ResultArea->addStretch(1);

    // The details button of result windows becomes "Save All Series".
    Button3->disconnect();
    Button3->setText("Save &All Series");
    Button3->setToolTip("Save filtered values for all series");
    Button3->hide();
    BitBtn2->setToolTip("Plot filtered values");
    BitBtn3->setToolTip("Save filtered values");
    CheckBox1 = new QCheckBox("Save &together ");
    CheckBox1->setObjectName("CheckBox1");
    Label4 = new QLabel("with original values");
    Label4->setObjectName("Label4");
    ButtonRow->insertWidget(3, CheckBox1);
    ButtonRow->insertWidget(4, Label4);
    for (QWidget* w : {static_cast<QWidget*>(CheckBox1), static_cast<QWidget*>(Label4)}) w->installEventFilter(this);

    connect(Button3, &QPushButton::clicked, this, [this] { SaveAll3Click(); });
    // The base window's handlers for the plot and save buttons are removed first, so that each
    // click runs only this window's handler.
    disconnect(BitBtn2, nullptr, this, nullptr);
    disconnect(BitBtn3, nullptr, this, nullptr);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Graph1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { Save2Click(); });
    // A click on a tab plots the series it selects.
    connect(TabSet1, &QTabBar::tabBarClicked, this, [this] {
        // Queued, so the plot runs after the click has been fully handled and SelectedTab gives
        // the newly chosen tab.
        QMetaObject::invokeMethod(this, [this] { Graph1Click(); }, Qt::QueuedConnection);
    });
    // The base window calls this with the series number k, which indexes SeriesList directly;
    // SaveAll3Click also reads SeriesList from 1.
    ComputeSeries = [this](int k) { FilterShown(ProgramWorkspace().SeriesList[size_t(k)]); };
}

// The window owns FilterResult; it is freed here, and again in FilterShown before each new
// filtering.
TFilterForm1::~TFilterForm1() { ZrusFrontu(FilterResult); }

bool TFilterForm1::FilterShown(Series source) {
    try {
        // The previous result is freed before filtering, so a failed or stopped run leaves no
        // stale result for plotting or saving.
        ZrusFrontu(FilterResult);
        FilterOptions o = FilterParams;
        o.Type = FilterType;
        o.EndsMissing = Filter_missval;
        o.MissingValue = Missing_Values;
        o.Decimals = Dec_Places;
        bool done = false;
        // The filter gets the stop callback of RunStoppable, so the user can interrupt a long
        // filtering; done is false when it is stopped or fails.
        RunStoppable([&](const std::function<bool()>& stop) {
            o.Stop = stop;
            done = IsBand(FilterType) ? FiltrBand(o, source, FilterResult, Lines)
                                      : FiltrLow(o, source, FilterResult, Lines);
        });
        QStringList text;
        // The memo starts with an empty line, then shows the filter's report lines.
        text << "";
        for (const auto& l : Lines) text << qs(l);
        Memo1->setPlainText(text.join('\n'));
        Memo1->moveCursor(QTextCursor::Start);
        return done;
    } catch (const std::exception& e) {
        platform::ShowWarning("An " + ExceptionClassName(e) + " occurred");
        return false;
    }
}

void TFilterForm1::Graph1Click() {
    Workspace& ws = ProgramWorkspace();
    // Without a result (nothing filtered, or the run failed) or while the window closes, nothing
    // is plotted.
    if (!FilterResult || Closing()) return;
    try {
        std::string suffix;
        if (!TabSet1->isHidden() && TabSet1->count() > 0)
            suffix = "  (" + TabSet1->tabText(SelectedTab()).toStdString() + ")";
        const uint8_t axis = ByDataKind(131, 112, 100);
        const uint8_t originalKind = ByDataKind(31, 12, 1);
        SeriesOwner original, filtered;
        // Both curves come from FilterResult: the data kind selects the original values, and the
        // kind plus one selects the filtered ones. If either conversion fails, no graph window is
        // created.
        if (!FrontaNaRokyUpr(originalKind, FilterResult, original.ref())) return;
        if (!FrontaNaRokyUpr(uint8_t(originalKind + 1), FilterResult, filtered.ref())) return;
        TGrafForm1* g = CreateGraphWindow(this);
        // The graph window is handed to this window as its owner.
        Own(g);
        g->setWindowTitle(qs("Plots of Filtered  " + FileNameOnly(ws.CurrentFileName) + suffix));
        g->LegendNames[1] = "Original";
        g->LegendNames[2] = "Filtered";
        // The plot area is scaled to the original series, and the filtered curve is drawn over it
        // with its own style arguments.
        if (!g->NastavPlochu(axis, original.get())) return;
        g->LegendNames[0] = "Original";
        g->GrafNorm(1, axis, original.get(), 1, 0, CurveSpareFlag);
        g->LegendNames[0] = "Filtered";
        g->GrafNorm(1, axis, filtered.get(), 5, 10, CurveSpareFlag);
        g->RedrawGraph();
    } catch (const std::exception& e) {
        platform::ShowWarning("An " + ExceptionClassName(e) + " occurred");
    }
}

namespace {

// Decimals of the filtered values in the saved files: those of the
// weights in the report, not the binary residue of the weighted sums.
uint8_t FilteredDecimals() { return uint8_t(Dec_Places + 2); }

// The filtered series with its filtered values rounded to decimals; the
// values read stay as they are.
Series RoundedFiltered(Series source, uint8_t decimals) {
    SeriesCursor cursor;
    // The head node is copied unrounded; the owner holds the chain as it grows, and release hands
    // it to the caller.
    Vytvor(source->Index, ValuePair{source->X, source->Y}, cursor);
    SeriesOwner copy(cursor.Current);
    for (const SeriesNode* n = source->Next; n; n = n->Next) {
        // Missing codes stay as they are, so a missing value is never rounded into an ordinary
        // number.
        const double y = n->Y == Missing_Values ? n->Y : RoundToDigits(-int32_t(decimals), n->Y);
        Vloz(n->Index, ValuePair{n->X, y}, cursor);
    }
    return copy.release();
}

} // namespace

void TFilterForm1::Save2Click() {
    if (!FilterResult) {
        // Nothing filtered: no file of missing codes, but the reason.
        if (!Lines.empty() && !Trim(Lines.front()).empty()) platform::ShowInfo(Lines.front());
        return;
    }
    std::string name = FilteredFileName();
    const uint8_t kind = ByDataKind(131, 12, 0);
    SeriesOwner rounded(RoundedFiltered(FilterResult, FilteredDecimals()));
    // When checked, the file keeps the original values beside the filtered ones; otherwise the
    // kind plus two is used, for example 14 instead of 12 for monthly data. The rounded copy is
    // freed once this call returns.
    Uloz1Frontu(CheckBox1->isChecked() ? kind : uint8_t(kind + 2), 0, name, rounded.get());
}

void TFilterForm1::SaveAll3Click() {
    Workspace& ws = ProgramWorkspace();
    // Nothing happens while the window closes, while a filtering runs, or when the data have no
    // separate series.
    if (Closing() || Computing() || ws.SeriesCount <= 0) return;
    try {
        // The parameters belong to the file open when the window was made; another file's series
        // would be filtered with them, so the window closes instead.
        if (ws.CurrentFileName != SourceFile) {
            platform::MessageDlg(platform::DlgKind::Warning,
                                 " Source file of the data is not actual! \n The form  will by closed ",
                                 platform::Buttons::OK);
            CloseLater();
            return;
        }
        // The filtered series are copies of this window; the open data stay
        // as they are whatever happens while they are written.
        std::vector<SeriesOwner> filtered(static_cast<size_t>(ws.SeriesCount));
        std::vector<Series> columns;
        std::vector<std::string> lines;
        FilterOptions o = FilterParams;
        o.Type = FilterType;
        o.EndsMissing = Filter_missval;
        o.MissingValue = Missing_Values;
        o.Decimals = Dec_Places;
        bool complete = true;
        int32_t failed = 0;
        bool interrupted = false;
        RunStoppable([&](const std::function<bool()>& stop) {
            // The flag sticks once set, and an empty stop callback counts as no request. Because
            // of this, an interrupted run can be told apart from a filter that refused a series.
            o.Stop = [&] { return interrupted = interrupted || (stop && stop()); };
            // The loop ends at the first series that fails, and failed keeps its number for the
            // message.
            for (int32_t k = 1; k <= ws.SeriesCount && complete; ++k) {
                Series& out = filtered[size_t(k - 1)].ref();
                complete = IsBand(FilterType) ? FiltrBand(o, ws.SeriesList[size_t(k)], out, lines)
                                              : FiltrLow(o, ws.SeriesList[size_t(k)], out, lines);
                if (!complete) failed = k;
                columns.push_back(out);
            }
        });
        // The window may have been closed while the run was going on; its members can no longer be
        // used.
        if (Closing()) return;
        if (!complete) {
            // A column of missing codes is no filtered series: nothing is
            // written, and the user hears which series and why.
            if (!interrupted && !lines.empty())
                platform::ShowInfo(" Series " + Trim(TabLabel(failed)) + ":" + lines.front() +
                                   "\r Nothing was saved. ");
            return;
        }
        // Each raw result is replaced by its rounded copy; columns is then rebuilt, because it
        // still points at the replaced series.
        for (SeriesOwner& f : filtered) {
            if (!f.get()) continue;
            Series rounded = RoundedFiltered(f.get(), FilteredDecimals());
            f.reset(rounded);
        }
        columns.clear();
        for (SeriesOwner& f : filtered) columns.push_back(f.get());
        std::string name = FilteredFileName();
        // The 20 or 2 passed here chooses whether the original values are written beside the
        // filtered ones, as in Save2Click.
        UlozSeriesDoSouboru(columns, ws.FileKind, FilteredDecimals(), CheckBox1->isChecked() ? 20 : 2, name, true);
    } catch (const std::exception& e) {
        platform::ShowWarning("An " + ExceptionClassName(e) + " occurred");
    }
}

TFilterForm1* Filtr(uint8_t filterType) {
    Workspace& ws = ProgramWorkspace();
    const FilterInfo* info = InfoOf(filterType);
    if (!info) return nullptr;
    try {
        // The starting values are offered in the input dialogs; the direct band's multiplier
        // starts at 2.
        double t = 10.0, t2 = 20.0;
        bool confirmed = false;
        if (filterType == FilterBandDirect) {
            t2 = 2.0;
            // The band reaches from T / C to T x C: a multiplier of 1 or less
            // leaves no band.
            QueryTwoValuesRules rules;
            rules.second = FieldRule::Real("", 1.0, std::numeric_limits<double>::infinity(), true);
            confirmed = QueryTwoValues(2, t, t2, rules);
        } else if (filterType == FilterBandDifferenced) {
            QueryTwoValuesRules rules;
            // Both wavelengths are checked together: for 10 and 5 the second field is refused,
            // because it is shorter than the first.
            rules.together = [](double shorter, double longer) {
                if (longer >= shorter) return std::string();
                FieldRule r = FieldRule::Real("Longer wavelength (period)", shorter);
                return FieldRefusal(ExactRealText(longer), r) + "It may not be shorter than the shorter one. ";
            };
            confirmed = QueryTwoValues(1, t, t2, rules);
        } else {
            const bool count = filterType == FilterMovingAverage;
            const FieldRule rule = FieldRule::Real(count ? "Number of values" : "Wavelength (Period)");
            std::string text = "10";
            // The dialog is asked again after each refused entry, until a valid number is entered
            // or the dialog is cancelled.
            for (;;) {
                confirmed = platform::desktop().inputQuery(
                    "Filtering", count ? " Input number of values to be used: " : " Input Wavelength (Period): ",
                    text);
                if (!confirmed) break;
                std::string refusal;
                if (const auto v = ReadTypedField(text, rule, refusal)) {
                    t = *v;
                    break;
                }
                platform::ShowWarning(refusal);
            }
        }
        // A cancelled dialog, or open data with neither a current series nor a series list,
        // creates no window.
        if (!confirmed || (!ws.CurrentSeries && ws.SeriesCount <= 0)) return nullptr;
        // A binomial period over the limit is reported and replaced by 3, not refused.
        if (filterType == FilterBinomial && t > FilterMaxBinomialPeriod) {
            platform::MessageDlg(platform::DlgKind::Information, " Period may not exceed  32  for this filter ",
                                 platform::Buttons::OK);
            t = 3.0;
        }
        std::optional<double> asked;  // an even count of the moving average, made odd
        // The finite and magnitude tests keep the conversion to int64 in range. Evenness is judged
        // on the truncated value: 10 becomes 11, and 10.5 becomes 11.5, whose message says 11
        // values are used instead of 10.5.
        if (filterType == FilterMovingAverage && std::isfinite(t) && std::fabs(t) < 1e9 &&
            int64_t(std::trunc(t)) % 2 == 0) {
            asked = t;
            t += 1.0;
        }
        // The check runs on the adjusted value, so it judges the period that will really be used.
        const std::string problem = FilterPeriodProblem(filterType, t, t2);
        if (!problem.empty()) {
            platform::MessageDlg(platform::DlgKind::Warning, problem, platform::Buttons::OK);
            return nullptr;
        }
        // A centred mean takes an odd number of values; the user hears of
        // the one added.
        if (asked)
            platform::MessageDlg(platform::DlgKind::Information,
                                 " The moving average takes an odd number of values: " +
                                     ExactRealText(std::trunc(t)) + " values are used instead of " +
                                     ExactRealText(*asked) + " ",
                                 platform::Buttons::OK);

        auto* w = new TFilterForm1();
        w->FilterType = filterType;
        // The type is stored twice: FilterType chooses between the band and low-pass routines, and
        // FilterParams is what gets copied into the options of each run.
        w->FilterParams.Type = filterType;
        w->FilterParams.SeriesMode = ws.SeriesMode;
        w->FilterParams.Period = t;
        w->FilterParams.Period2 = t2;
        w->StartCaption(std::string(info->title) + " ");
        w->Label3->setText(qs(std::string(info->title) + info->method));
        w->Label2->setText(qs(PeriodsText(filterType, t, t2)));
        if (IsBand(filterType)) w->LabelPeriod->setText("T:");
        w->Place();
        if (ws.SeriesCount > 0) {
            w->Button3->show();
            w->ShowSeriesTabs();
            const int tab = TTestWindowBase::DefaultTab();
            {
                // Signals are blocked while the default tab is set, so no queued plot is
                // triggered. SelectSeries then filters that series explicitly.
                const QSignalBlocker block(w->TabSet1);
                w->TabSet1->setCurrentIndex(tab);
            }
            w->SelectSeries(tab);
        } else {
            // Data without a series list are filtered as the single current series.
            w->FilterShown(ws.CurrentSeries);
        }
        return w;
    } catch (const std::exception& e) {
        ReportException(true, "ffilter.Filtr...", e);
        return nullptr;
    }
}

// Each frame command creates a filter window of its own type; the returned window is not kept
// here.
void RegisterFilterCommands() {
    RegisterCommand("MovingAverage1", [] { Filtr(FilterMovingAverage); });
    RegisterCommand("Gaussfilter1", [] { Filtr(FilterLowPassGauss); });
    RegisterCommand("BinomicalFilter1", [] { Filtr(FilterBinomial); });
    RegisterCommand("BandPassFilterDifferenced1", [] { Filtr(FilterBandDifferenced); });
    RegisterCommand("BandPassFilterDirect1", [] { Filtr(FilterBandDirect); });
    RegisterCommand("HighPassFilterGauss1", [] { Filtr(FilterHighPassGauss); });
}
