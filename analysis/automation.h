#pragma once
// The automation over all open files, without the windows: the two lists of
// what it gathers, the periods of the scanned files, the header lines, the
// value part of one file's report line for what it computes itself (a year,
// a whole series, the characteristics of items 1 to 8), the one-to-one
// reference names, and the item numbers and list files of the batch mode.
// The window (analysis/windows/) and the batch mode (app/) open the files
// and run the frame's commands.

#include "core/series.h"
#include "core/workspace.h"

#include <cstdint>
#include <string>
#include <vector>

// One entry of an item list. Command is the frame command that runs the
// test or table over all series of the data in hand and leaves its text in
// OverviewText; empty for the characteristics computed here (items 1 to 8
// of the first list). Suffix names the report file.
struct AutomationItem {
    const char* Caption;
    const char* Command;
    const char* Suffix;
};

// The first list (single series, 14 items) and the second (merged series,
// 11 items); list is 1 or 2. Item numbers are 1-based positions.
const std::vector<AutomationItem>& AutomationItems(int list);
// The graph items, which save pictures instead of running a command.
constexpr int FirstListGraphItem = 14;
constexpr int SecondListGraphItem = 11;
// Items 1..8 of the first list are computed here, series by series.
inline bool IsCharacteristicItem(int list, int item) { return list == 1 && item >= 1 && item <= 8; }

// Number of years of a series of `nodes` time steps: divided by 12 for a
// monthly and by 31 for a daily mode, rounded half to even.
int32_t SeriesYears(int32_t nodes, int seriesMode);

// The periods and series counts of the scanned files.
struct AutomationScan {
    int32_t Files = 0;
    int32_t MinSeriesCount = 0, MaxSeriesCount = 0;
    int32_t CommonStartYear = 0, CommonEndYear = 0;
    int32_t WholeStartYear = 0, WholeEndYear = 0;
    // One scanned file: its series count, the first year of its first series
    // and that series' number of years.
    void Add(int32_t seriesCount, int32_t firstYear, int32_t years);
    // An empty common period becomes 0 - 0.
    void Finish();
};
// "(20 y.)" for a period with both ends, else "(0y.)".
std::string PeriodYearsText(int32_t start, int32_t end);

// The first report line by gathering mode: 1 a year, 2 a series number, 3
// and 4 the item's caption.
std::string AutomationHeaderLine(int gatherMode, int32_t year, int32_t seriesNo, const std::string& caption);
// The second line when files are merged: relation 2 differences, else
// ratios; comparative names the mask or the comparative file.
std::string AutomationMergeLine(int relation, bool ln, bool mergedItem, const std::string& comparative);

// The series of the data in hand as the gathering takes them (every series
// of a multi-series file but the day numbers of daily data, else the single
// series), and the first of them.
std::vector<Series> WorkspaceSeries(const Workspace& ws);
Series FirstWorkspaceSeries(const Workspace& ws);
// Series number of the data in hand as the gathering of one series takes
// it: null where the file has no such series, and for the day numbers.
Series WorkspaceSeriesNo(const Workspace& ws, int32_t number);

// Whether an item of the first (list 1) or second list gave its result for
// file, the data in hand, from what its command left in ws: the text of its
// overview (OverviewText) and the reasons its tests gave for series they
// could not compute (OverviewNoResult). Empty when it gave one (the
// characteristics and the graph items always do); otherwise the errors.log
// line of the file: the item, its caption, the file and why. The window and
// the windowless run both decide by it.
// A seasonal pass names its item as it is listed, with its "s".
std::string AutomationNoResultLine(const Workspace& ws, int list, int item, const std::string& file,
                                   bool seasonal = false);

// The series an item of the automation works on, for as long as the item
// gathers from the data in hand: a file of one series held alone (a date
// file, a pair of date files) is series 1 of the list, as the tests and
// graphs over all series of a file take their series from the list; and the
// day numbers behind the twelve months of daily data are no series: they
// place the values, they are not a series to test, plot or report. The
// workspace is as it was afterwards.
class AutomationSeriesView {
public:
    explicit AutomationSeriesView(Workspace& ws);
    ~AutomationSeriesView();
    AutomationSeriesView(const AutomationSeriesView&) = delete;
    AutomationSeriesView& operator=(const AutomationSeriesView&) = delete;

private:
    Workspace& ws_;
    Series single_ = nullptr;  // the copy of CurrentSeries put in as series 1
    Series aside_ = nullptr;   // what entry 1, or the day numbers' entry, held
    int32_t dayEntry_ = 0;     // the entry of the day numbers taken out
};

// The prefix of a line of modes 1 to 3 (items 1 to 8): the file name
// without folder and the period of the first series.
std::string AutomationLinePrefix(const std::string& fileName, Series first, int seriesMode);
// The same for the data of ws: the calendar years of the first and last
// value on the series' time axis (of its dates for a date series, of its
// own first month for a monthly series that starts after January).
std::string AutomationLinePrefix(const std::string& fileName, Series first, const Workspace& ws);
// The first and last year of a series of the data of ws (the calendar years
// of its dates for a date series); false for a series without values.
bool SeriesYearsOf(Series series, const Workspace& ws, int32_t& firstYear, int32_t& lastYear);

// Numbers are printed as the series mode of the file's data prints them.
//
// Mode 1: the value of the year in every series, each followed by " ; ";
// -999 (the missing-value code) for a year outside a series. Monthly and
// daily data give every month or day of the year in every series (-999 for
// one outside it); the series 1..12 of a daily file are months, whose days
// the calendar lacks are left out.
std::string YearValuesPart(const std::vector<Series>& series, int32_t year, int seriesMode);
// The same for the data of ws: a date series gives the value of every date
// of that calendar year it holds (one -999 when it holds none).
std::string YearValuesPart(const std::vector<Series>& series, int32_t year, const Workspace& ws);
// Mode 2: " >n.:" and the start year and every value of the series, or
// " Not Available " when the file has no series of that number.
std::string SeriesValuesPart(Series series, int32_t number, int seriesMode);
// The same for the data of ws: a date series starts at the date of its
// first value.
std::string SeriesValuesPart(Series series, int32_t number, const Workspace& ws);

// Items 1 to 8 over every series of a file. Each series is computed on a
// copy without its missing values (the missing-value protocol, whose lock
// is ws.MissingInTest); Locked when another computation still holds that
// lock: nothing is gathered then. A series without values (or too few for
// the item) gives the missing-value code instead of a statistic. The trend
// (item 5) is the slope per time step against each value's own position in
// the series, the gaps keeping their place. The statistics' own report lines
// are not kept.
enum class GatherOutcome : uint8_t { Done, Locked };
GatherOutcome CharacteristicsPart(Workspace& ws, int item, const std::vector<Series>& series, int seriesMode,
                                  std::string& part);
// The value of item 6 for rs of a series of n values: rs with three more
// decimals than the data and " *" when it is significant at 5 %; the
// missing-value code when n < 3.
std::string SpearmanValueText(double rs, int32_t n, int seriesMode);
// The line that explains the mark of item 6.
extern const char* const SpearmanLegend;

// One-to-one merging: the reference name pattern of a candidate by the mask
// "prefix,suffix": prefix + the candidate's name cut at its first point +
// suffix; in the candidate's folder unless the mask climbs (".."), then
// against currentDir.
std::string OneToOneReference(const std::string& candidate, const std::string& mask,
                              const std::string& currentDir);
// The report line and the errors.log line of a station left out because a
// file of its pair does not exist: they name the file that is missing (the
// reference, as a rule; none at all when no file fits the mask) and the
// station left out, never a file that exists as missing.
std::string MissingPairReportLine(const std::string& reference, const std::string& candidate);
std::string MissingPairLogLine(const std::string& reference, const std::string& candidate, const std::string& item);
// "prefix...suffix" of the mask, as the window shows it.
std::string MaskCaption(const std::string& mask);

// The numbers of an item list text ("1, 3,,5"): each field, blanks around
// it aside, a whole number; an empty field is passed over (a 0 written is
// kept: no item has it). Empty when a field holds anything else ("1;2",
// "1 2", "1,x"): no item runs on a guess.
std::vector<int> AutomationItemNumbers(const std::string& text);

// The data file names of a batch list: lines trimmed (also of "\r"), empty
// lines dropped, a name without folder taken in the list file's folder; a
// line longer than MaxListLineLength bytes is no name.
std::vector<std::string> BatchListNames(const std::string& listFile, const std::string& text);
constexpr size_t MaxListLineLength = 4096;

// A batch list read from its file: a name is the bytes of its line, in any
// code page (UTF-8, Latin-1, CP1250, ...); only control bytes make the file
// no list (see NotTextReason). The names are taken as BatchListNames takes
// them. The file is read in pieces: what is held is the names, however large
// the list.
struct BatchList {
    std::vector<std::string> Names;
    // Why the list gives no names: the system's reason when it cannot be
    // read, or why it is not a text file (NotText). Empty when it was read.
    std::string Problem;
    bool NotText = false;
    // The lines longer than MaxListLineLength: the numbers of the first
    // MaxListedLongLines of them, and how many there were.
    std::vector<size_t> LongLines;
    size_t LongLineCount = 0;
};
constexpr size_t MaxListedLongLines = 20;
BatchList ReadBatchList(const std::string& listFile);

// The transposed output: the row labels and time steps of the whole period
// (a year a row for annual data; for monthly and daily data one row per
// month or day, labelled "year/step"). month 1..12: the series is that
// month of a daily file, and the days the calendar lacks get no row.
struct TransposedRow {
    std::string Label;
    int32_t Year = 0;
    int32_t Step = 0;  // 0-based position within the year
    double Serial = 0.0;  // date series: the serial day of the row's date
};
std::vector<TransposedRow> TransposedRows(int32_t wholeStart, int32_t wholeEnd, int seriesMode, int32_t month = 0);
// The column of one file: for every row the value of the series' node at
// (year - first year) * steps per year + step + 1, or -999 outside it.
std::vector<double> TransposedColumn(Series series, const std::vector<TransposedRow>& rows, int seriesMode);
// Date series: a row for every date of the years wholeStart..wholeEnd,
// labelled by its date, and the column of a date series of ws: the value of
// each row's date, or -999 where the series holds no such date.
std::vector<TransposedRow> TransposedDateRows(int32_t wholeStart, int32_t wholeEnd);
std::vector<double> TransposedDateColumn(Series series, const std::vector<TransposedRow>& rows, const Workspace& ws);
