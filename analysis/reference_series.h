#pragma once
// Reference series from all open files: the candidate is the active file,
// the other files are its neighbours. The scan finds the periods of the
// files and where their first series has values; the computation builds one
// reference series per series index (the first series of every file, the
// second of every file, ...) by one of four methods, with the count of
// values used in every year.
//
// Each file is read once, into data of its own; the open data of the
// program are never touched. Values are aligned by year, so a period may
// start before a file does.
//
// Methods: 1 the mean of the files' values; 2 the mean of their deviations
// from each file's mean over the period in use; 3 the mean of (value - file
// mean + candidate mean) weighted by r squared, r the correlation of the
// file with the candidate over that period; 4 the mean of value x candidate
// mean / file mean with the same weights. Methods 3 and 4 leave the
// candidate out. A file that correlates negatively with the candidate gets
// no weight: its values would bring the candidate's changes in reverse.

#include "core/series.h"
#include "core/workspace.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int32_t ReferenceMaxFiles = 1200;

// One open file as the tool reads it: every value column as a series of
// years.
struct ReferenceFile {
    std::string Name;
    int32_t FirstYear = 0;
    int32_t Years = 0;                        // rows of the file
    std::vector<std::vector<double>> Series;  // Series[k][t]: column k + 1, year FirstYear + t
};

// Reads one file with every column as a series, into a workspace of its own
// that follows the run flags of `like` (messages shown or logged, the home
// folder); `like` itself, usually the data on screen, is not touched. False,
// with the message in problem, for a file that cannot be read, holds no
// values or is not a file of annual series.
bool ReadReferenceFile(const std::string& fileName, const Workspace& like, ReferenceFile& out,
                       std::string& problem);

struct ReferenceScan {
    int32_t FileCount = 0;
    int32_t MinSeriesCount = 0;
    int32_t CandidateIndex = 0;  // 1-based; 0 when the active file is not among them
    int32_t CommonStart = 0, CommonEnd = 0;
    int32_t WholeStart = 0, WholeEnd = 0;
    std::vector<std::string> ReportLines;  // the heading and one line per file but the candidate
    std::string CandidateLine;
    // Presence[j][t] (j = 0..N-1): file j + 1 has a value of its first
    // series in year WholeStart + t; AllPresent[t]: every file has one.
    std::vector<std::vector<uint8_t>> Presence;
    std::vector<uint8_t> AllPresent;
};

// The scan over the files read. False, with the message, when a file holds
// no values; fewer than two files are the caller's refusal.
bool ScanReferenceFiles(const std::vector<ReferenceFile>& files, int32_t candidateIndex, ReferenceScan& scan,
                        std::string& problem);

struct ReferenceOptions {
    uint8_t Method = 2;           // 1..4
    bool WholePeriod = false;     // "Calculate for whole period"
    bool AllCases = false;        // whole period: a year needs one value, not all
    int32_t PeriodStart = 0;      // the period in use (the common period for method 1)
    int32_t PeriodEnd = 0;
    double MissingValue = -999.0;
    uint8_t Decimals = 1;         // decimals of the data values in the report
    bool ReportDetails = true;    // the means and weights in the report
    std::function<bool()> Stop;   // asked between files and series
};

struct ReferenceComputation {
    int32_t FirstYear = 0;
    // References[k][t] and Counts[k][t]: series k + 1 in year FirstYear + t.
    std::vector<std::vector<double>> References;
    std::vector<std::vector<double>> Counts;
    // Per series index: the means over the period in use (missing when a
    // file has no value there) and the weights of the files.
    std::vector<std::vector<double>> Means;
    std::vector<std::vector<double>> Weights;
    std::vector<std::string> Lines;  // the report of the run (means, weights, left-out files)
    bool Interrupted = false;
};

// The computation for the scanned files. False, with the message in
// problem, when it cannot be done (no period in common, or a candidate
// without values in the period for methods 3 and 4).
bool ComputeReferenceSeries(const std::vector<ReferenceFile>& files, const ReferenceScan& scan,
                            const ReferenceOptions& options, ReferenceComputation& out, std::string& problem);

// The computed series as lists (header (first year, 0.1)).
std::vector<SeriesOwner> ReferenceSeriesLists(const ReferenceComputation& c, bool counts);
