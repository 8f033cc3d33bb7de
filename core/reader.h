#pragma once
// Reading series data files into the workspace: annual files (a year and 1 to
// 98 value columns), monthly files (twelve rows a year), daily files (31 rows
// a year, a day column and twelve month columns) and files that begin with a
// header line ("1:1961", "2:98/01/15"). Numbers are always read in the C
// locale; "\r\n" and "\n" line ends read alike.

#include "core/series.h"
#include "core/workspace.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Reads the file into the series (one series, or a pair series) or into the
// list entries 1..V (one series per value column) of the workspace ws
// (usually ws.CurrentSeries and ws.SeriesList); sets its FileKind,
// SeriesCount, OpenAllSeries, DateSeries and friends. The name may be
// replaced when the user saves a separator-corrected copy under another name.
//
// A file of two value columns is one series of pairs (FileKind 2, or 12 for
// monthly rows) unless ws.OpenAllSeries or ws.ForceAllSeries asks for every
// column as a series of its own; the result never depends on the mode the
// previous data were analysed in.
bool VstupSoub(Workspace& ws, std::string& fileName, Series& series, SeriesListArray& list);
// The same; with Apart a file of two columns gives two series whatever the
// settings (the merge of two files pairs them column by column).
enum class TwoColumnRead : uint8_t { Pair, Apart };
bool VstupSoub(Workspace& ws, std::string& fileName, Series& series, SeriesListArray& list,
               TwoColumnRead twoColumns);
// The same into the program's workspace.
bool VstupSoub(std::string& fileName, Series& series, SeriesListArray& list);

// Why a file would not open as a series file: it is read as VstupSoub reads
// it with the reading choices of like, into a workspace of its own, and
// nothing is shown, logged or asked (a separator repair counts as
// accepted). Empty when it reads; else the reader's message without the
// file name. Saves ask it before they put the written file in the place of
// the open data.
std::string WhyFileDoesNotOpen(const std::string& fileName, const Workspace& like);
// What a save learns of the file it wrote, before the file may take the
// place of the open data: whether it opens at all, and whether it opens as
// the data saved. The caller decides what to show (NotReopenedText) and
// whether the open data count as unsaved.
struct SavedFileCheck {
    bool Opens = false;    // the file reads as a series file
    bool Reopens = false;  // ... and as the data saved: it may take their place
    std::string Reason;    // why not; empty when it reopens
    explicit operator bool() const { return Reopens; }
};
// A text the user saved (a data file edited as text): it reopens when it
// reads, whatever it holds.
SavedFileCheck CheckSavedText(const std::string& fileName, const Workspace& like);
// A file written from the open data of ws (valueKind 0): it reopens when
// it reads as the same kind of data (annual, monthly, daily), the same
// number of series and the same values at the same times, missing values
// before the first or after the last value of a series aside.
SavedFileCheck CheckSavedData(const std::string& fileName, const Workspace& ws);
// The message of a save whose file does not reopen: the file on a line of
// its own, that it was written, why it does not take the data's place, and
// that the data stay open as they were.
std::string NotReopenedText(const std::string& fileName, const SavedFileCheck& check);

// Offers to mend "," decimal and ";" list separators; true when the file
// held either. The name becomes the saved copy's when the user saves one.
bool FixSeparators(std::string& fileName);

// Why a text is not a text file, naming the line; empty when it is text.
// Control bytes other than blanks and line ends (a NUL above all) mark a
// program or picture renamed to .txt. The lines after the first skipRows
// must be UTF-8 (plain ASCII for numbers); the skipped heading lines may be
// in any 8-bit code page, as station names often are. A text read in pieces
// is checked piece by piece, each cut after a line end or between two
// characters, with the number of its first line.
std::string NotTextReason(std::string_view text, int skipRows = 0, size_t firstLine = 1);

// Number of value columns after the year; 0 for the header-line layout or a
// file that cannot be read.
int32_t PocetRad(const std::string& fileName);

// Reads a file that begins with a header line; sets FileKind, DateSeries,
// FirstDateValue and FirstDateDay.
bool ReadHeaderFile(Workspace& ws, const std::string& fileName, Series& series);
bool ReadHeaderFile(const std::string& fileName, Series& series);

// ---------------------------------------------------------------------------
// Storage that is written right after it grows: growing it leaves the new
// elements uninitialised instead of zeroing them first.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// The text of a series file cut into whitespace-separated tokens, read once.
// Every token is parsed as a real in the C locale; a token that is not a
// number is held as NaN (real values are always finite).
struct TokenizedText {
    std::vector<double, UninitializedAllocator<double>> values;
    // lineStart[i] is the index of the first token of physical line i;
    // lineStart.back() == values.size(). Line ends are "\n", "\r\n" or "\r".
    std::vector<uint32_t, UninitializedAllocator<uint32_t>> lineStart;
    // Indices of the tokens that are not numbers, ascending, and where each
    // begins in the text (for the error message).
    std::vector<uint32_t> badTokens;
    std::vector<size_t> badOffsets;
    size_t lineCount() const { return lineStart.empty() ? 0 : lineStart.size() - 1; }
};
void TokenizeText(std::string_view text, TokenizedText& out);

struct ColumnCount {
    int32_t columns = 0;     // value columns after the year (0: none fit)
    bool endNotFound = false; // no row fitted any count up to 99 columns
};
// The column count of the trial reads: for n = 1, 2, ... read every row's
// skipped columns and n numbers (running on into the next line when a row is
// short) and stop at the first n for which some row ends right after them.
// A non-number read during trial n gives n - 2. Computed from one pass over
// the text.
ColumnCount CountValueColumns(const TokenizedText& tokens, int skipRows, int skipColumns);
ColumnCount CountValueColumns(std::string_view text, int skipRows, int skipColumns);

// Two-digit years of the "yy/mm/dd" date form are placed in the hundred years
// that end with the current year (so "98" is 1998 and "05" is 2005 in 2024).
// Gives false when the text is no date; day is the date value (days since
// 1899-12-30) and dayOfYear 1..366.
bool ReadShortDate(std::string_view text, int currentYear, double& dateValue, int32_t& dayOfYear);

// The frame shows the mended text of a file in a results text window while
// the separator question is open, and closes it afterwards. Unset: no window.
struct SeparatorPreviewHooks {
    std::function<void(const std::string& caption, const std::string& text,
                       const std::string& fileName)> show;
    std::function<void()> close;
};
extern SeparatorPreviewHooks SeparatorPreview;
