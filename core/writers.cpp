#include "core/writers.h"
#include "core/modes.h"

#include "core/copies.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/paths.h"
#include "core/time_axis.h"
#include "core/working_file.h"
#include "core/workspace.h"
#include "platform/platform.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

// Said after a working copy of daily data or of a date series was written:
// the file holds the values, but its labels count rows, not dates.
constexpr const char* DailyText =
    "Daily values saving not supported so far!\r The file was not created correctly - \r - time "
    "(date) information was lost.\rTry it with a new version of the software ...";
// Said when computed daily series are to be saved: they have no layout yet.
constexpr const char* DailyRefusedText =
    "Daily values saving not supported so far!\r Nothing was written: the file would lose the time "
    "(date) information.";

bool IsMissing(double v) { return v == Missing_Values; }


// A warning for the user; in unattended runs it goes to the error log.
void Warn(Workspace& ws, const char* tag, const std::string& text) {
    if (ws.InteractiveRun)
        platform::MessageDlg(platform::DlgKind::Warning, text, platform::Buttons::OK);
    else
        ReportError(false, tag, "", text, ws);
}

std::string PadLeft(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// v to 13 significant digits: the value as data hold it. A difference or
// sum of data loses some of its last bits (10.3 - 10.016 is
// 0.283999999999999 in binary); 13 digits leave none of that residue in a
// saved file, yet every value read or typed with up to 13 digits stays
// exactly as it is (868.6 + 0.05 is 868.65), and any value reads back
// within a part in 10^12 of what the data hold.
double DataValue(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 13);
    auto back = ParseReal(std::string_view(buf, size_t(r.ptr - buf)));
    return back ? *back : v;
}

// A value right-aligned in width with the given decimals (automatic in
// monthly and daily modes, as everywhere), never cut or turned into the
// scientific form. A value that the rounded text would not read back to
// (580.38 with one decimal, or anything that would then read as the
// missing-value code) is written in its shortest form that does, so that
// saving never changes the data. The missing-value code is written exactly as
// it is set. With fixedDecimals (computed results such as filtered series)
// the value keeps exactly the given decimals, rounded, whatever the mode.
// The mode is that of the workspace written.
std::string ValueCell(uint8_t width, uint8_t decimals, double v, bool fixedDecimals, uint8_t seriesMode) {
    if (IsMissing(v)) return PadLeft(ExactRealText(v), width);
    // Data values are written as data hold them: a computed 3.9999999999999996
    // is the 4 that the file reads back, and is written as 4 is, so that
    // saving what was read writes the same file again.
    const double data = fixedDecimals ? v : DataValue(v);
    std::string text =
        fixedDecimals ? FixedText(v, decimals) : FormatNumber(0, decimals, data, seriesMode);
    auto back = ParseReal(text);
    if (fixedDecimals) {
        if (!back || *back == Missing_Values) text = ExactRealText(v);
    } else {
        if (!back || *back != data) text = ExactRealText(data);
    }
    return PadLeft(text, width);
}

// A number of a table of results (lags, frequencies, class limits): rounded
// to the given decimals like every report, except that a value is never
// written so that it would read as the missing-value code.
std::string TableCell(uint8_t width, uint8_t decimals, double v, uint8_t seriesMode) {
    if (IsMissing(v)) return PadLeft(ExactRealText(v), width);
    std::string text = FormatNumber(0, decimals, v, seriesMode);
    auto back = ParseReal(text);
    if (back && *back == Missing_Values) text = ExactRealText(v);
    return PadLeft(text, width);
}

// True when both names stand for one file: the same file when both exist,
// else the same absolute path.
bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    std::error_code ea, eb;
    const auto pa = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ea), ea);
    const auto pb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, eb), eb);
    return !ea && !eb && pa == pb;
}

// The open data file (either file of a merged pair) that name stands for;
// empty when it stands for none. The active entry of the open files counts
// too: a transformation in force decorates the current file name.
std::string OpenDataFileOf(const Workspace& ws, const std::string& name) {
    static const std::string none;
    const bool listed = ws.ActiveFile >= 0 && size_t(ws.ActiveFile) < ws.OpenFiles.size();
    const std::string& active = listed ? ws.OpenFiles[size_t(ws.ActiveFile)] : none;
    for (const std::string* open : {&ws.CurrentFileName, &active, &ws.PairFirstFile, &ws.PairSecondFile})
        if (SameFile(*open, name)) return *open;
    return {};
}

// Why a file that lost its dates is not written over the data file, and
// where the changed values are meanwhile.
std::string DataFileRefusal(const Workspace& ws, const std::string& name) {
    std::string text = " Nothing was written: \"" + OpenDataFileOf(ws, name) +
                       "\" is the open data file, and the saved file would lose its time (date) "
                       "information (rows counted instead of dates).";
    std::error_code ec;
    const bool copy = ws.DataModified && !ws.AdjustedFileName.empty() && !SameFile(ws.AdjustedFileName, name) &&
                      std::filesystem::exists(ws.AdjustedFileName, ec);
    if (copy) text += "\r The changed values are in the working copy \"" + ws.AdjustedFileName + "\".";
    else if (ws.DataModified) text += "\r The changed values are only in the open data.";
    text += "\r Choose another name to save them.";
    return text;
}

// The folder of a file name, when it names one that exists; else empty.
std::string ExistingFolderOf(const std::string& name) {
    const std::filesystem::path p(name);
    std::error_code ec;
    if (!p.has_parent_path() || !std::filesystem::is_directory(p.parent_path(), ec)) return {};
    return p.parent_path().string();
}

// The target file: through the save dialog (starting in the folder of
// folderOf, else in the current directory; with the overwrite question) or
// the proposed name in the current directory. False when cancelled or when
// refuse refused the name (and said why).
bool ChooseFile(std::string& name, const std::string& proposed, bool dialog,
                const std::string& overwritePrefix, const std::string& folderOf = {},
                const std::function<bool(const std::string&)>& refuse = {}) {
    if (dialog) return ChooseSaveFile(name, proposed, ExistingFolderOf(folderOf), overwritePrefix, refuse);
    if (proposed.empty()) return false;
    std::string chosen;
    CurrentDirPath(chosen);
    chosen += proposed;
    if (std::filesystem::path(chosen).extension().empty()) chosen += ".txt";
    if (refuse && refuse(chosen)) return false;
    name = chosen;
    return true;
}


// The target file of results (test values, filtered series, tables): as
// ChooseFile, except that a file the user has open is never replaced.
// Such a name chosen in the save dialog is refused with the reason and the
// dialog is asked again; without the dialog it is refused and nothing is
// written. ownData, when given, is the data being saved: their own file is
// not refused (saving data over their file is what the data table's save
// does).
bool ChooseResultFile(std::string& name, const std::string& proposed, bool dialog,
                      const std::string& overwritePrefix, const Workspace& ws, const char* tag,
                      const std::string& folderOf = {},
                      const std::function<bool(const std::string&)>& refuse = {}, Series ownData = nullptr) {
    for (;;) {
        bool open = false;
        auto guard = [&](const std::string& chosen) {
            open = IsOpenFile(ws, chosen) && !(ownData && ownData == ws.CurrentSeries &&
                                                !OpenDataFileOf(ws, chosen).empty());
            if (open) {
                if (ws.InteractiveRun)
                    platform::MessageDlg(platform::DlgKind::Warning, ResultFileRefusalText(chosen), platform::Buttons::OK);
                else
                    ReportError(false, tag, "", ResultFileRefusalText(chosen));
                return true;
            }
            return refuse && refuse(chosen);
        };
        if (ChooseFile(name, proposed, dialog, overwritePrefix, folderOf, guard)) return true;
        if (!open || !dialog) return false;
    }
}

// Rows of series side by side, one per year (twelve per year with steps
// 12) from the earliest first year of the columns; a column that starts
// later holds the missing-value code in the rows before its first value.
// Monthly rows run from the first month that holds a value, and each
// column starts at its own first month (a differenced column a month
// later). With fixedDecimals the values keep the given decimals whatever
// the mode of ws.
bool MultiColumnText(const std::vector<Series>& columns, bool useY, bool withExtra, int steps,
                     uint8_t decimals, bool fixedDecimals, std::string& text, Workspace& ws) {
    const uint8_t seriesMode = ws.SeriesMode;
    const size_t count = columns.size();
    if (count == 0 || !columns.back()) return false;
    int32_t start = SeriesFirstYear(columns.back());
    for (Series s : columns)
        if (s) start = std::min(start, steps > 1 ? AxisOfSteps(s->X, steps).FirstYear : SeriesFirstYear(s));
    auto cell = [&](double v) { return ValueCell(6, decimals, v, fixedDecimals, seriesMode); };
    std::vector<const SeriesNode*> cursor(count, nullptr);
    // The row (steps from the start of the first year) of each column's
    // first value; the rows run on to the last value of any column, also
    // across rows where no column has one (columns whose periods do not
    // meet).
    std::vector<int64_t> delay(count, 0);
    int64_t firstRow = INT64_MAX, endRow = INT64_MIN;
    for (size_t j = 0; j < count; ++j) {
        if (!columns[j]) continue;
        cursor[j] = columns[j]->Next;
        if (steps > 1) {
            const GapFreeAxis axis = AxisOfSteps(columns[j]->X, steps);
            delay[j] = (int64_t(axis.FirstYear) - start) * steps + axis.FirstStep;
        } else {
            delay[j] = int64_t(SeriesFirstYear(columns[j])) - start;
        }
        firstRow = std::min(firstRow, delay[j]);
        int64_t values = 0;
        for (const SeriesNode* n = columns[j]->Next; n; n = n->Next) ++values;
        endRow = std::max(endRow, delay[j] + values);
    }
    const GapFreeAxis rowAxis = steps > 1 ? AxisOfSteps(start, steps) : GapFreeAxis{};
    const std::string missing = cell(Missing_Values);
    for (int64_t row = firstRow; row < endRow; ++row) {
        std::string line = steps == 1 ? std::to_string(start + row) : rowAxis.Text(int32_t(row + 1));
        for (size_t j = 0; j < count; ++j) {
            if (row < delay[j] || !cursor[j]) {
                line += " " + missing + " " + (withExtra ? missing : "");
                continue;
            }
            const SeriesNode* n = cursor[j];
            cursor[j] = cursor[j]->Next;
            line += " " + cell(useY ? n->Y : n->X) + " ";
            if (withExtra) line += cell(n->Y);
        }
        text += line + "\n";
    }
    return true;
}

// The columns of a multi-column workspace.
bool MultiColumnText(Workspace& ws, uint8_t valueKind, int32_t count, std::string& text) {
    const bool useY = ColumnsWrittenBySecondValue(ws, valueKind);
    // Monthly columns have twelve rows a year, labelled like a monthly series.
    const int steps = IsMonthlyCode(ws.SeriesMode) || IsMonthlyCode(ws.FileKind) ? 12 : 1;
    const std::vector<Series> columns(ws.SeriesList.begin() + 1, ws.SeriesList.begin() + 1 + count);
    return MultiColumnText(columns, useY, valueKind == 20, steps, Dec_Places, false, text, ws);
}

void SingleSeriesText(const Workspace& ws, uint8_t valueKind, Series series, std::string& text) {
    const int32_t first = SeriesFirstYear(series);
    // Monthly and daily series are labelled at the time of each value, from
    // the series' own first month or day (first year + k / 12 or k / 31 for
    // one that starts in January).
    const int steps = IsMonthlyCode(ws.SeriesMode) || IsMonthlyCode(ws.FileKind)   ? 12
                      : IsDailyCode(ws.SeriesMode) || IsDailyCode(ws.FileKind) ? 31
                                                                               : 1;
    const GapFreeAxis axis = steps > 1 ? AxisOfSteps(series->X, steps) : GapFreeAxis{};
    // The second value goes with the first when the series holds pairs: in a
    // pair mode, or when its header carries the second component's year.
    const bool pairs = IsTwoSeriesMode(ws.SeriesMode) || series->Y >= 1;
    int64_t k = 0;
    for (const SeriesNode* n = series->Next; n; n = n->Next, ++k) {
        const uint8_t mode = ws.SeriesMode;
        std::string line = steps > 1 ? axis.Text(int32_t(k + 1)) : std::to_string(first + k);
        line += " " + ValueCell(6, Dec_Places, valueKind == 2 ? n->Y : n->X, false, mode) + " ";
        if (valueKind == 0 && pairs) line += ValueCell(8, Dec_Places, n->Y, false, mode);
        else if (valueKind == 20) line += ValueCell(6, Dec_Places, n->Y, false, mode);
        text += line + "\n";
    }
}

// Copies of the series collected by UlozDoSRuzne; freed when written, when a
// new collection starts, and at exit.
struct Collection {
    std::vector<Series> series;
    void clear() {
        for (auto& s : series) ZrusFrontu(s);
        series.clear();
    }
    ~Collection() { clear(); }
};
Collection collected;

} // namespace

bool ChooseSaveFile(std::string& name, const std::string& proposed, const std::string& folder,
                    const std::string& overwritePrefix,
                    const std::function<bool(const std::string&)>& refuse) {
    platform::FileDialogRequest request;
    request.title = "Save As";
    request.filter = "Text files (*.txt);;All files (*)";
    if (folder.empty()) {
        CurrentDirPath(request.initialDir);
    } else {
        request.initialDir = folder;
        if (request.initialDir.back() != PathSeparator) request.initialDir += PathSeparator;
    }
    request.initialName = proposed;
    std::string chosen;
    if (!platform::desktop().saveFileDlg || !platform::desktop().saveFileDlg(request, chosen) ||
        chosen.empty())
        return false;
    if (std::filesystem::path(chosen).extension().empty()) chosen += ".txt";
    // A refused name is refused before its overwrite is offered.
    if (refuse && refuse(chosen)) return false;
    std::error_code ec;
    if (std::filesystem::exists(chosen, ec)) {
        const auto answer = platform::MessageDlg(
            platform::DlgKind::Confirmation,
            overwritePrefix + chosen + "\" already exists, \r Overwrite ? ",
            platform::Buttons::OKCancel);
        if (answer != platform::Answer::OK) return false;
    }
    name = chosen;
    return true;
}

bool ChooseResultSaveFile(std::string& name, const std::string& proposed, const std::string& overwritePrefix,
                          const Workspace& ws) {
    return ChooseResultFile(name, proposed, true, overwritePrefix, ws, "tramok.ChooseResultSaveFile");
}

bool ColumnsWrittenBySecondValue(const Workspace& ws, uint8_t valueKind) {
    // The second value of merged pairs is the candidate; columns of one
    // file carry no second value, so they are written by X.
    const bool merged = IsRatiosMode(ws.FileKind);  // a file of two merged series
    return valueKind == 2 || (valueKind == 0 && IsTwoSeriesMode(ws.SeriesMode) && merged);
}

bool SavingLosesTime(const Workspace& ws) {
    return ws.DateSeries || IsDailyCode(ws.FileKind) || IsDailyCode(ws.SeriesMode);
}

bool UlozDoSouboru(uint8_t valueKind, std::string& fileName, bool showDialog, Workspace& ws) {
    const char* tag = "tramok.UlozDoSouboru";
    try {
        // Daily data and date series have no layout that reads back yet:
        // they are written with rows counted instead of dates, and the user
        // is told so, naming the file. Such a file never replaces the data
        // file itself, whose dates would be gone for good.
        const bool timeLost = SavingLosesTime(ws);
        int32_t count = ws.SeriesCount;
        if (count > MaxSeriesCount) {
            Warn(ws, tag, " Can save at most " + std::to_string(MaxSeriesCount) + " Series!");
            count = MaxSeriesCount;
        }
        std::string text;
        if (count > 0) {
            if (!MultiColumnText(ws, valueKind, count, text)) return false;
        } else {
            if (!ws.CurrentSeries) return false;
            SingleSeriesText(ws, valueKind, ws.CurrentSeries, text);
        }
        const bool merged = showDialog && ws.FileKind == 3;
        const std::string proposed =
            merged ? "_" + FileNameOnly(ws.PairSecondFile) : FileNameOnly(fileName);
        // The dialog starts beside the data, so that Return saves over the
        // data file (after the overwrite question) and not a copy elsewhere.
        std::string name;
        auto refuse = [&](const std::string& chosen) {
            if (!timeLost || OpenDataFileOf(ws, chosen).empty()) return false;
            Warn(ws, tag, DataFileRefusal(ws, chosen));
            return true;
        };
        if (!ChooseFile(name, proposed, showDialog, " File \"", merged ? ws.PairSecondFile : fileName, refuse))
            return false;
        WriteFileAtomically(name, text);
        fileName = name;
        ws.DataModified = false;
        if (timeLost) Warn(ws, tag, std::string(DailyText) + "\r File written: \"" + name + "\"");
        return true;
    } catch (const std::exception& e) {
        ReportException(true, tag, e);
        return false;
    }
}

bool UlozSeriesDoSouboru(const std::vector<Series>& columns, uint8_t fileKind, uint8_t decimals,
                         uint8_t valueKind, std::string& fileName, bool showDialog, Workspace& ws,
                         const std::function<bool(const std::string&)>& refuse) {
    const char* tag = "tramok.UlozDoSouboru";
    try {
        if (IsDailyCode(fileKind)) {
            Warn(ws, tag, DailyRefusedText);
            return false;
        }
        if (columns.size() > size_t(MaxSeriesCount)) {
            Warn(ws, tag, " Can save at most " + std::to_string(MaxSeriesCount) + " Series!");
            return false;
        }
        std::string text;
        if (!MultiColumnText(columns, valueKind == 2, valueKind == 20, IsMonthlyCode(fileKind) ? 12 : 1,
                             decimals, true, text, ws))
            return false;
        std::string name;
        if (!ChooseResultFile(name, FileNameOnly(fileName), showDialog, " File \"", ws, tag, fileName, refuse))
            return false;
        WriteFileAtomically(name, text);
        fileName = name;
        return true;
    } catch (const std::exception& e) {
        ReportException(true, tag, e);
        return false;
    }
}

bool Uloz1Frontu(uint8_t kind, uint8_t /*unused*/, std::string& fileName, Series series,
                 const Workspace& ws) {
    const char* tag = "tramok.Uloz1Frontu...";
    if (!series) return false;
    try {
        std::string name;
        if (!ChooseResultFile(name, FileNameOnly(fileName), true, " The file \"", ws, tag, fileName, {}, series))
            return false;
        const int32_t first = SeriesFirstYear(series);
        const uint8_t d = Dec_Places;
        // Monthly kinds: whole years from January keep the year on all
        // twelve rows; a series that starts or ends in another month is
        // labelled at the time of each value, so that it reads back at its
        // own months.
        const bool monthly = kind >= 12 && kind <= 14;
        const GapFreeAxis months = AxisOfSteps(series->X, 12);
        const bool plainYears = months.FirstStep == 0 && Velikost(series) % 12 == 0;
        auto monthLabel = [&](int64_t k) {
            return plainYears ? std::to_string(int64_t(months.FirstYear) + k / 12) : months.Text(int32_t(k + 1));
        };
        std::string text;
        int64_t k = 0;
        for (const SeriesNode* n = series->Next; n; n = n->Next, ++k) {
            std::string label = monthly ? monthLabel(k) : std::to_string(first + k);
            std::string value = ValueCell(0, d, n->X, false, ws.SeriesMode);
            std::string extra;
            switch (kind) {
            case 0: extra = ValueCell(0, d, n->Y, false, ws.SeriesMode); break;
            case 2: value = ValueCell(0, d, n->Y, false, ws.SeriesMode); break;
            case 10:
                label = FormatNumber(0, d, n->X, ws.SeriesMode);
                value = ValueCell(0, d, n->Y, false, ws.SeriesMode);
                break;
            case 12: extra = ValueCell(0, d, n->Y, false, ws.SeriesMode); break;
            case 14: value = ValueCell(0, d, n->Y, false, ws.SeriesMode); break;
            default: break;
            }
            text += label + "  " + value + "  " + extra + "\n";
        }
        WriteFileAtomically(name, text);
        fileName = name;
        return true;
    } catch (const std::exception& e) {
        ReportException(true, tag, e);
        return false;
    }
}

bool UlozDoSRuzne(uint8_t step, uint8_t kind, Series series, std::string& fileName, Workspace& ws) {
    const char* tag = "tramok.UlozDoSRuzne";
    try {
        if (step >= 1) {
            if (step == 1) collected.clear();
            if (!series || collected.series.size() >= 255) return false;
            Series copy = nullptr;
            if (!CopyFrontu(1, series, copy) || !copy) return false;
            collected.series.push_back(copy);
            return true;
        }
        if (collected.series.empty()) {
            ReportError(true, tag, "", " Could not save ");
            return false;
        }
        const uint8_t d = Dec_Places;
        const auto& all = collected.series;
        std::vector<const SeriesNode*> cursor;
        for (Series s : all) cursor.push_back(s->Next);
        size_t active = all.size();
        std::string text;
        while (active > 0) {
            bool complete = true;
            for (size_t i = 0; i < active; ++i) complete = complete && cursor[i];
            if (!complete) break;
            const double shared = cursor[0]->X;
            std::string line = TableCell(6, d + 2, shared, ws.SeriesMode);
            if (kind == 40) line += " " + (shared == 0 ? std::string("-0000") : TableCell(6, d + 3, 1 / shared, ws.SeriesMode));
            size_t next = active;
            for (size_t i = 0; i < active; ++i) {
                const SeriesNode* n = cursor[i];
                cursor[i] = n->Next;
                line += " " + TableCell(6, d + 2, n->Y, ws.SeriesMode) + " ";
                if (n->X != shared) {
                    line += TableCell(6, d + 2, n->X, ws.SeriesMode);
                    Warn(ws, tag, " The series (" + std::to_string(i + 1) + ") can not be saved");
                    next = std::min(next, i);
                }
            }
            text += line + "\n";
            active = next;
        }
        std::string name;
        const bool chosen = ChooseResultFile(name, FileNameOnly(fileName), true, " The file \"", ws, tag);
        collected.clear();
        if (!chosen) return false;
        WriteFileAtomically(name, text);
        fileName = name;
        return true;
    } catch (const std::exception& e) {
        if (step == 0) collected.clear();
        ReportException(true, tag, e);
        return false;
    }
}

bool UlozPoleDoSoub(const PresenceTable& table, uint8_t fileCount, int32_t firstYear,
                    int32_t rows, const Workspace& ws) {
    const char* tag = "tramok.UlozPoleDoSoub";
    try {
        std::string name;
        if (!ChooseResultFile(name, "PresSer.txt", true, " The file \"", ws, tag)) return false;
        std::string text;
        for (int32_t t = 1; t <= rows; ++t) {
            std::string line = std::to_string(int64_t(firstYear) + t - 1);
            for (int j = 1; j <= fileCount; ++j) line += table.at(j, t) == 1 ? "  1" : "  0";
            text += line + "\n";
        }
        WriteFileAtomically(name, text);
        return true;
    } catch (const std::exception& e) {
        ReportException(true, tag, e);
        return false;
    }
}
