#pragma once
// The missing-value protocol that every test computation follows: a test
// runs on a copy of its series without missing values, holds the number
// removed in the workspace's MissingInTest (so that no second computation
// compacts a series meanwhile), labels its results with the times of the full
// series and puts its result series back on the full time axis. Qt-free.

#include "core/series.h"
#include "core/stat_arrays.h"
#include "core/workspace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GapFreeRun {
public:
    enum class Start : uint8_t { Ready, Empty, Locked };

    // The run locks, labels and restores through ws (its MissingInTest,
    // SavedSeriesWithMissing, MissingPositions, modes and dates).
    explicit GapFreeRun(Workspace& ws) : ws_(ws) {}
    GapFreeRun(const GapFreeRun&) = delete;
    GapFreeRun& operator=(const GapFreeRun&) = delete;
    // Releases the lock (MissingInTest := 0, SavedSeriesWithMissing freed)
    // when this run took it, whatever way the computation ended.
    ~GapFreeRun();

    // Locked: another computation works on a series without its missing
    // values (nothing is reported: see ReportLocked). Empty: no values (the
    // lock is released). Ready: Pairs() holds the N gap-free pairs.
    Start Begin(Series series);

    int32_t N() const { return n_; }
    int32_t Missing() const { return missing_; }
    const PairArray& Pairs() const { return *pairs_; }
    // The integral part of the first time of the series.
    double First() const { return first_; }
    // The time of the steps before the first value of a monthly or daily
    // part that starts after the first step of its year (0 otherwise): it
    // is added to every time of the run.
    double FirstStepTime() const { return firstStepTime_; }
    // The series without its missing values: the series itself when none
    // was missing (read in place, not copied), else the run's own copy.
    Series GapFree() const { return work_.get() ? work_.get() : source_; }

    // Time of gap-free position p (1-based) on the axis of the full series,
    // and its text (width 0, automatic decimals, or a date).
    double Time(int32_t position) const;
    std::string TimeText(int32_t position) const;

    // A statistic of the run as a result series: node j holds values[j - 1]
    // (in X and Y) and stands for gap-free position j + firstPosition - 1;
    // the header holds the time of full position firstPosition, the time
    // of its first node once RestoreGaps has put it on the full axis, so
    // that the statistic is saved and drawn at the months (days) of its
    // values, wherever in its year the series starts.
    Series StatisticSeries(const std::vector<double>& values, int32_t firstPosition) const;

    // Puts a result series back on the full time axis when values were
    // missing. Its node j belongs to gap-free position j + firstPosition - 1,
    // so that a statistic that starts at position 2 still lines up with its
    // years. Nothing happens when no value was missing.
    bool RestoreGaps(Series& values, int32_t firstPosition) const;

    // The single detail line that replaces the per-split lines when values
    // were missing: "  (<count> value(s) missing) ".
    std::string MissingLine() const;

    // Releases the lock now (also done by the destructor).
    void Finish();

private:
    Workspace& ws_;
    std::unique_ptr<PairArray> pairs_;
    SeriesOwner work_;
    Series source_ = nullptr;  // the series read in place
    int32_t n_ = 0;
    int32_t missing_ = 0;
    double first_ = 0.0;
    double seriesStart_ = 0.0;  // the first time of the series (header X)
    // Monthly and daily parts that start after the first step of their year:
    // the time of the steps before their first value.
    double firstStepTime_ = 0.0;
    bool owned_ = false;
};

// The user's side of a refused start: reports " Cannot work with more than
// one series with missing values " under tag when start is Locked, and hands
// start back, so that a caller writes `switch (ReportLocked(run.Begin(s), tag))`.
GapFreeRun::Start ReportLocked(GapFreeRun::Start start, const std::string& tag);
