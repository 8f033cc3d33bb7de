#include "app/open_data_graphs.h"
#include "ui/app_link.h"

#include "analysis/automation.h"
#include "analysis/automation_report.h"

#include "core/copies.h"
#include "core/descriptive.h"
#include "core/errors.h"
#include "core/graph_scale.h"
#include "core/open_data_graphs_calc.h"
#include "core/seasons.h"
#include "core/settings.h"
#include "core/transforms.h"
#include "core/workspace.h"
#include "ui/busy_jobs.h"
#include "ui/commands.h"
#include "app/batch_mode.h"
#include "app/frame_form.h"
#include "ui/graph_form.h"
#include "app/series_controller.h"
#include "platform/platform.h"

#include <QBuffer>
#include <QBoxLayout>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QTabBar>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>

QPointer<TGrafForm1> GrafForm1;

namespace {

constexpr int MaxFiles = 1200;

void warn(const std::string& text) {
    platform::MessageDlg(platform::DlgKind::Warning, text, platform::Buttons::OK);
}

Series copyOf(int32_t kind, Series source) {
    Series list = nullptr;
    if (!FrontaNaRokyUpr(static_cast<uint8_t>(kind), source, list)) return nullptr;
    return list;
}

Series plainCopy(Series source) {
    Series list = nullptr;
    if (!CopyFrontu(0, source, list)) return nullptr;
    return list;
}

bool isCraddockCopy(int32_t h) { return h == 20 || h == 21 || h == 90 || h == 91; }

// The lower and the upper fence of the curve as red dotted lines over the
// period of the series.
void drawOutlierLines(TGrafForm1& g, Series curve, double firstLabel, int32_t n) {
    Workspace& ws = ProgramWorkspace();
    if (ws.MissingInTest != 0) warn(" Cannot work with more than one series with missing values ");
    double lower = 0, upper = 0;
    if (!OutlierFences(curve, Extreme_Val_Coef, lower, upper)) return;
    g.LegendNames[1] = "Series";
    g.LegendNames[2] = "Out  ";
    for (double fence : {lower, upper}) {
        g.TempSeries.reset(FenceLine(firstLabel, FenceEnd(g.GraphKind, curve, firstLabel, n), fence));
        g.GrafNorm(1, g.GraphKind, g.TempSeries.get(), 5, 102, CurveSpareFlag);
        g.TempSeries.reset();
    }
}

// Keeps a tab strip that is a child of the graph itself on its bottom edge.
class TabStripPlacer : public QObject {
public:
    TabStripPlacer(QWidget* graph, QTabBar* bar) : QObject(bar), graph_(graph), bar_(bar) {
        graph->installEventFilter(this);
        place();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == graph_ && event->type() == QEvent::Resize) place();
        return false;
    }

private:
    void place() {
        const int h = bar_->sizeHint().height();
        bar_->setGeometry(0, graph_->height() - h, graph_->width(), h);
    }
    QWidget* graph_;
    QTabBar* bar_;
};

// The tab a graph of several series opens on.
int firstTab() {
    const Workspace& ws = ProgramWorkspace();
    if (ws.SelectedSeriesNo >= 1 && ws.SelectedSeriesNo <= ws.SeriesCount) return ws.SelectedSeriesNo - 1;
    if (ws.UseSeasonalAggregates && ws.SeriesCount == 5) return 4;
    return 0;
}

// One tab per series of the file, below the picture; selecting a tab plots
// its series.
void showTabs(TGrafForm1& g) {
    Workspace& ws = ProgramWorkspace();
    auto* sub = qobject_cast<QMdiSubWindow*>(g.parentWidget());
    auto* box = sub ? qobject_cast<QBoxLayout*>(sub->layout()) : nullptr;
    auto* bar = new QTabBar(box ? static_cast<QWidget*>(sub) : &g);
    bar->setObjectName("TabSet1");
    bar->setShape(QTabBar::RoundedSouth);
    bar->setExpanding(false);
    bar->setUsesScrollButtons(true);
    for (int i = 1; i <= ws.SeriesCount; ++i) {
        const std::string label =
            ws.UseSeasonalAggregates ? SeasonName(i) : (i < 10 ? " " : "") + std::to_string(i);
        bar->addTab(QString::fromStdString(label));
    }
    if (box) box->addWidget(bar);
    else new TabStripPlacer(&g, bar);
    bar->show();
    const int target = firstTab();
    QPointer<TGrafForm1> guard(&g);
    QObject::connect(bar, &QTabBar::currentChanged, &g, [guard](int index) {
        if (guard && index >= 0) NaGrafTabs(*guard, index);
    });
    if (bar->currentIndex() == target) NaGrafTabs(g, target);
    else bar->setCurrentIndex(target);
}

// The graph of the data in hand before anything is drawn: its kind by the
// series mode, its source, legends and caption.
void prepareGraph(TGrafForm1& g, uint8_t GraphKind, const std::string& Legend1In, const std::string& Legend2In) {
    Workspace& ws = ProgramWorkspace();
    const std::string legend1 = CutLegend(Legend1In), legend2 = CutLegend(Legend2In);
    g.GraphKind = GraphKind;
    g.SourceFile = ws.CurrentFileName;
    g.LegendNames[1] = legend1;
    g.LegendNames[2] = legend2;
    const std::string caption = OpenDataGraphCaption(GraphKind, legend1, legend2, ws.CurrentFileName);
    g.setWindowTitle(QString::fromStdString(caption));
    g.BaseCaption = caption;
    g.CopyKind = GraphCopyKind(GraphKind, ws.SeriesMode);
    if (GraphKind == 18) g.LegendNames[1] = " DMC ";
    g.GraphKind = TimeGraphKind(GraphKind, ws.SeriesMode);
}

// The pictures of series 1 to SeriesCount of the data in hand are named by
// the file they show: the candidate of a pair, else the file in hand (every
// file of an automation its own).
std::string pictureDataFile() {
    const Workspace& ws = ProgramWorkspace();
    return !ws.PairSecondFile.empty() ? ws.PairSecondFile : !ws.PairFirstFile.empty() ? ws.PairFirstFile
                                                                                     : ws.CurrentFileName;
}

// The item of the batch that is running ("1-14", "2-11s"); empty outside a
// batch.
std::string batchItem() {
    if (!BatchRunning) return {};
    const int list = Set_Automatize[4] == 0 ? 1 : 2;
    return std::to_string(list) + "-" + std::to_string(Set_Automatize[list == 1 ? 5 : 6] + 1) +
           (BatchSeasonalPass ? "s" : "");
}

// Writes a picture as BMP. The picture is encoded in memory and written
// through a checked temporary file, so that a failure names the system's
// own reason (a full disk, a folder without rights) and never leaves half a
// picture; it is logged and counted as output that could not be written.
// In a batch a picture never replaces one that an earlier item wrote: the
// earlier item writes it under a name that carries the item.
void writePicture(const QImage& picture, const std::string& drawn, int series) {
    Workspace& ws = ProgramWorkspace();
    const std::string item = batchItem();
    std::string later;
    const std::string name =
        item.empty() ? drawn : BatchPictures().NameFor(drawn, item, series, SeasonalAggregatesPossible(ws), later);
    std::string reason;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "BMP"))
            reason = "the picture could not be encoded";
    }
    if (reason.empty()) {
        const WholeFileWrite w = WriteFileWhole(name, std::string_view(bytes.constData(), size_t(bytes.size())));
        if (w.FailedStep) reason = w.Reason.empty() ? "the file could not be written" : w.Reason;
    }
    if (reason.empty()) {
        if (!later.empty() && BatchReportNames().FirstTime("pictures " + item + " " + later))
            ReportError(ws.InteractiveRun, "mdigraf.SaveGraphPictures", "",
                        " Pictures of item " + item + " that item " + later +
                            " draws again are kept with the item in their names (" + drawn + " as " + name + ")",
                        ws);
        return;
    }
    ++AutomationPictureFailures();
    // Two items of a batch write the same picture of a station: the item is
    // named, so that every picture not written has its own line beside the
    // count.
    ReportError(ws.InteractiveRun, "mdigraf.SaveGraphPictures", "",
                " Cannot write the picture " + name + ": " + reason + (item.empty() ? "" : " (item " + item + ")"),
                ws);
}

} // namespace


void graf(uint8_t GraphKind, const std::string& Legend1In, const std::string& Legend2In) {
    Workspace& ws = ProgramWorkspace();
    if (ws.CurrentFileName.empty() || (!ws.CurrentSeries && ws.SeriesCount <= 0)) return;
    QPointer<TGrafForm1> guard;
    try {
        TGrafForm1* g = CreateGraphWindow();
        guard = g;
        GrafForm1 = g;
        prepareGraph(*g, GraphKind, Legend1In, Legend2In);
        const int32_t h = g->CopyKind;
        const uint8_t kind = g->GraphKind;

        if (ws.SeriesCount > 0) {
            showTabs(*g);
            return;
        }
        if (kind == 200) {
            PlotAllFiles(*g, 0);
            if (guard) guard->RedrawGraph();
            return;
        }
        SeriesOwner list(kind == 50 ? plainCopy(ws.CurrentSeries) : copyOf(h, ws.CurrentSeries));
        if (!g->NastavPlochu(kind, list.get())) return;
        if (isCraddockCopy(h)) list.reset(copyOf(h - 10, ws.CurrentSeries));
        g->GrafNorm(1, kind, list.get(), 1, 0, CurveSpareFlag);
        if (IsTwoSeriesMode(ws.SeriesMode)) {
            if (h == 1 || h == 12) {
                SeriesOwner second(copyOf(h + 1, ws.CurrentSeries));
                g->GrafNorm(1, kind, second.get(), 5, 102, CurveSpareFlag);
            } else if (isCraddockCopy(h)) {
                SeriesOwner deviations(copyOf(h, ws.CurrentSeries));
                g->GrafNorm(1, kind, deviations.get(), 5, 105, CurveSpareFlag);
            }
        }
        if (ShowOutliers)
            drawOutlierLines(*g, list.get(), kind < 100 ? 0.0 : ws.CurrentSeries->X,
                             Velikost(ws.CurrentSeries));
        if (kind == 50) {
            SeriesOwner diagonal(DiagonalLine());
            g->GrafNorm(1, 7, diagonal.get(), 5, 102, CurveSpareFlag);
        }
        g->RedrawGraph();
    } catch (const std::exception& e) {
        ReportException(true, "mdigraf.graf...", e, ws);
    }
}

void NaGrafTabs(TGrafForm1& g, int tab) {
    Workspace& ws = ProgramWorkspace();
    QTabBar* bar = GraphTabSet(g);
    const int tabs = bar ? bar->count() : ws.SeriesCount;
    int n = tab + 1;
    if (n > tabs || n < 1) n = 1;
    ws.SelectedSeriesNo = static_cast<uint8_t>(n);
    if (g.GraphKind == 0) return;
    QPointer<TGrafForm1> guard(&g);
    try {
        if (ws.CurrentFileName != g.SourceFile && g.GraphKind != 200) {
            warn(" Source file of the data is not actual! \n The form  will by closed ");
            g.CloseGraph();
            return;
        }
        const std::string caption =
            ws.UseSeasonalAggregates
                ? g.BaseCaption + " (" + AggregationName(AveragesSums, ws) + " " + SeasonName(n) + ")"
                : g.BaseCaption + " (" + std::to_string(n) + ")";
        g.setWindowTitle(QString::fromStdString(caption));
        g.Curves.clear();
        const int32_t f = TabCopyKind(g.GraphKind, ws.SeriesMode, g.CopyKind);
        if (g.GraphKind == 18) g.LegendNames[1] = " DMC ";
        if (g.GraphKind == 200) {
            PlotAllFiles(g, static_cast<uint8_t>(n));
            if (guard) guard->RedrawGraph();
            return;
        }
        // The file may have been read again with fewer series.
        Series source = n <= ws.SeriesCount ? ws.SeriesList[n] : nullptr;
        if (!source) return;
        const uint8_t kind = g.GraphKind;
        if (!IsTwoSeriesMode(ws.SeriesMode) || !(f == 1 || isCraddockCopy(f))) {
            SeriesOwner list(kind == 50 ? plainCopy(source) : copyOf(f, source));
            if (!g.NastavPlochu(kind, list.get())) return;
            g.GrafNorm(1, kind, list.get(), 1, 0, CurveSpareFlag);
            if (ShowOutliers)
                drawOutlierLines(g, list.get(), kind < 100 ? 0.0 : source->X, Velikost(source));
            g.RedrawGraph();
        } else if (f == 1) {
            SeriesOwner range(copyOf(44, source));
            if (!g.NastavPlochu(kind, range.get())) return;
            SeriesOwner first(copyOf(1, source)), second(copyOf(2, source));
            g.GrafNorm(1, kind, first.get(), 1, 0, CurveSpareFlag);
            g.GrafNorm(1, kind, second.get(), 5, 102, CurveSpareFlag);
            g.RedrawGraph();
        } else {
            SeriesOwner list(copyOf(f - 10, source));
            if (!g.NastavPlochu(kind, list.get())) return;
            SeriesOwner deviations(copyOf(f, source));
            g.GrafNorm(1, kind, list.get(), 1, 0, CurveSpareFlag);
            g.GrafNorm(1, kind, deviations.get(), 5, 105, CurveSpareFlag);
            if (ShowOutliers)
                drawOutlierLines(g, list.get(), kind < 100 ? 0.0 : source->X, Velikost(source));
            g.RedrawGraph();
        }
    } catch (const std::exception& e) {
        ReportException(true, "mdigraf.NaGrafTabs", e, ws);
    }
}

void PlotAllFiles(TGrafForm1& g, uint8_t SeriesNo) {
    Workspace& ws = ProgramWorkspace();
    if (!FrameForm1 || !FCForm1) return;
    QPointer<TGrafForm1> guard(&g);
    g.CloseAllowed = 0;
    std::vector<std::string> files = FCForm1->fileNames();
    const std::string startFile = ws.CurrentFileName;
    const std::string keepSource = g.SourceFile;
    if (files.size() > size_t(MaxFiles)) {
        warn(" You can work with at most " + std::to_string(MaxFiles) + " Series!");
        files.resize(MaxFiles);
    }
    auto seriesOfFile = [SeriesNo]() -> Series {
        Workspace& ws = ProgramWorkspace();
        if (SeriesNo == 0) return ws.CurrentSeries;
        return SeriesNo <= ws.SeriesCount ? ws.SeriesList[SeriesNo] : nullptr;
    };
    // Date series are laid on the day numbers of the file that is current
    // at the start: its dates label the axis once it is current again, and
    // every file's curve starts at the day number of its own first date.
    const bool dates = ws.DateSeries;
    const double baseDate = ws.FirstDateValue;
    const int32_t baseDay = ws.FirstDateDay;
    auto firstDay = [&ws, baseDate, baseDay] {
        return static_cast<int32_t>(std::lround(ws.FirstDateValue - baseDate)) + baseDay;
    };
    bool interrupted = false, stopped = false;
    try {
        FrameForm1->ShowStatusText("Press ESC to interrupt ...");
        BusyJob job(&g, g.windowTitle());
        int32_t first = INT_MAX, last = INT_MIN;
        double lo = 1e30, hi = -1e30;
        for (size_t i = 0; i < files.size() && !stopped; ++i) {
            if (!job.step() || !guard) {
                interrupted = true;
                break;
            }
            std::string name = files[i];
            FrameForm1->OpenDataFile(name);
            Series s = seriesOfFile();
            if (!s || Velikost(s) == 0) {
                warn(std::string(" Cannot proceed! \r") + (i == 0 ? " - " : "  - ") +
                     "Empty or Single Series Encountered: " + files[i]);
                stopped = true;
            } else if (ws.SeriesMode != 1 && ws.SeriesMode != 11 && ws.SeriesMode != 31) {
                warn(" Cannot proceed! \r  - Simple Series Required: " + files[i]);
                stopped = true;
            } else if (ws.DateSeries != dates) {
                // Days and years cannot share one time axis.
                warn(std::string(" Cannot proceed! \r  - ") + (dates ? "Series with dates" : "Series without dates") +
                     " Required: " + files[i]);
                stopped = true;
            } else {
                int32_t f = 0, l = 0;
                SeriesPeriod(s, ws.SeriesMode, f, l);
                if (dates) {
                    f = firstDay();
                    l = f + Velikost(s) - 1;
                }
                first = std::min(first, f);
                last = std::max(last, l);
                double mx = 0, mn = 0;
                GetMinNax(0, 1, s, mx, mn);
                if (mn <= mx) {
                    lo = std::min(lo, mn);
                    hi = std::max(hi, mx);
                }
            }
        }
        const uint8_t mode = ws.SeriesMode;
        if (!interrupted && !stopped && guard && !files.empty() && first <= last) {
            if (lo > hi) lo = hi = 0;
            const uint8_t frameKind = TimePlotOf(mode).Axis;
            g.LegendNames[1] = "xx";
            g.LegendNames[2].clear();
            g.TempSeries.reset(AllFilesFrame(first, last, mode, lo, hi));
            g.Curves.clear();
            const bool axes = g.NastavPlochu(frameKind, g.TempSeries.get());
            if (guard) g.TempSeries.reset();
            if (!axes || !guard) stopped = true;
            for (size_t j = 0; j < files.size() && !stopped; ++j) {
                if (!job.step() || !guard) {
                    interrupted = true;
                    break;
                }
                std::string name = files[j];
                FrameForm1->OpenDataFile(name);
                g.LegendNames[0] = CurveNameOfFile(files[j]);
                Series s = seriesOfFile();
                if (!s) continue;
                SeriesOwner onDays;
                if (dates) {
                    CopyFrontu(1, s, onDays.ref());
                    if (onDays.get()) onDays.get()->X = firstDay();
                    s = onDays.get();
                }
                Series period = nullptr;
                const bool widened = s && PridejCastFronty(first, last, s, period, ws);
                g.TempSeries.reset(period);
                SeriesOwner curve;
                // An annual file is drawn only where it could be widened to
                // the common period; monthly and daily files always.
                const auto [copyKind, curveKind] = TimePlotOf(ws.SeriesMode);
                if (copyKind != 1 || widened) curve.reset(copyOf(copyKind, g.TempSeries.get()));
                const int jj = static_cast<int>(j + 1);
                g.GrafNorm(1, curveKind, curve.get(), static_cast<uint16_t>(1000 + jj),
                           static_cast<uint16_t>(jj % 5), CurveSpareFlag);
                g.TempSeries.reset();
            }
        }
        // The file that was current at the start is current again, also
        // after a stop, while this window still refuses to close.
        if (ws.CurrentFileName != startFile) {
            std::string name = startFile;
            FrameForm1->OpenDataFile(name);
        }
    } catch (const std::exception& e) {
        ReportException(true, "mdigraf.OK1Click...", e, ws);
    }
    if (!guard) return;
    g.CloseAllowed = 1;
    g.SourceFile = keepSource;
    ws.ForceAllSeries = false;
    if (interrupted) {
        g.CloseGraph();
        return;
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(g.parentWidget()); sub && sub->isMinimized())
        sub->showNormal();
    if (!stopped) g.RedrawGraph();
}

void SaveGraphPictures(uint8_t GraphKind, const std::string& Legend1, const std::string& Legend2) {
    Workspace& ws = ProgramWorkspace();
    const QPointer<TGrafForm1> before = GrafForm1;
    graf(GraphKind, Legend1, Legend2);
    QPointer<TGrafForm1> g = GrafForm1;
    if (!g || g == before) return;
    QTabBar* bar = GraphTabSet(*g);
    if (!bar || ws.SeriesCount <= 0) return;
    const int remembered = bar->currentIndex();
    const std::string data = pictureDataFile();
    auto select = [&](int index) {
        if (bar->currentIndex() == index) NaGrafTabs(*g, index);
        else bar->setCurrentIndex(index);
    };
    for (int i = 1; i <= ws.SeriesCount && g; ++i) {
        select(i - 1);
        if (!g) return;
        writePicture(g->picture(), PictureFileName(data, i), i);
    }
    if (g) select(remembered);
}

void WriteOpenDataPictures(uint8_t GraphKind) {
    Workspace& ws = ProgramWorkspace();
    if (ws.CurrentFileName.empty() || ws.SeriesCount <= 0) return;
    try {
        // The graph is drawn onto its picture alone: it is never shown, and
        // has the size a new graph window starts with.
        TGrafForm1 g;
        prepareGraph(g, GraphKind, "", "");
        const int tab = firstTab();
        const std::string data = pictureDataFile();
        for (int i = 1; i <= ws.SeriesCount; ++i) {
            NaGrafTabs(g, i - 1);
            writePicture(g.picture(), PictureFileName(data, i), i);
        }
        // The series selected afterwards is that of the window's tabs.
        ws.SelectedSeriesNo = static_cast<uint8_t>(tab + 1);
    } catch (const std::exception& e) {
        ReportException(true, "mdigraf.SaveGraphPictures", e, ws);
    }
}

void RegisterOpenDataGraphCommands() {
    RegisterCommand("Graf1", [] {
        Workspace& ws = ProgramWorkspace();
        if (!ws.CurrentFileName.empty()) graf(100, "1", "2");
    });
    RegisterCommand("GraphDif1", [] {
        Workspace& ws = ProgramWorkspace();
        if (!ws.CurrentFileName.empty()) graf(101, DifRatLegend(ws.SeriesMode), "");
    });
    RegisterCommand("GraphScatterplot1", [] {
        Workspace& ws = ProgramWorkspace();
        if (!ws.CurrentFileName.empty()) graf(50, "", "");
    });
    RegisterCommand("GraphPlotAllSeries1", [] { graf(200, "", ""); });
    RegisterCommand("CraddockTest1", [] {
        Workspace& ws = ProgramWorkspace();
        if (!ws.CurrentFileName.empty()) graf(115, DifRatLegend(ws.SeriesMode), "Craddock");
    });
    RegisterCommand("DoubleMassCurve1", [] {
        Workspace& ws = ProgramWorkspace();
        if (!ws.CurrentFileName.empty()) graf(18, "Double Mass Curve", "");
    });
}

// Graph windows plot a tab of the open data again after a change of the
// settings; the automation saves the pictures of every series.
namespace {
const bool openDataGraphsLinked = [] {
    AppLink& link = AppLinks();
    link.replotGraphTab = [](TGrafForm1& g, int tab) { NaGrafTabs(g, tab); };
    link.saveGraphPictures = [](uint8_t kind, const std::string& l1, const std::string& l2) {
        SaveGraphPictures(kind, l1, l2);
    };
    return true;
}();
} // namespace
