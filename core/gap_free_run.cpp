#include "core/gap_free_run.h"

#include "core/copies.h"
#include "core/errors.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "core/workspace.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// The work array of the last run of the thread, kept for the next one: a
// run over many series, or a window computing again, neither allocates nor
// faults in its pairs anew.
std::unique_ptr<PairArray>& SparePairs() {
    thread_local std::unique_ptr<PairArray> spare;
    return spare;
}
} // namespace

GapFreeRun::~GapFreeRun() {
    Finish();
    if (pairs_ && !SparePairs()) SparePairs() = std::move(pairs_);
}

void GapFreeRun::Finish() {
    if (!owned_) return;
    owned_ = false;
    ws_.MissingInTest = 0;
    ZrusFrontu(ws_.SavedSeriesWithMissing);
}

GapFreeRun::Start ReportLocked(GapFreeRun::Start start, const std::string& tag) {
    if (start == GapFreeRun::Start::Locked)
        ReportError(true, tag, "", " Cannot work with more than one series with missing values ");
    return start;
}

GapFreeRun::Start GapFreeRun::Begin(Series series) {
    if (ws_.MissingInTest != 0) return Start::Locked;
    owned_ = true;
    if (!series) return Start::Empty;
    // A series without missing values whose header counts its nodes is read
    // in place (a copy would be the same series; long series spend more on
    // copying than on many a test), and unpacked in the walk that looks for
    // missing values.
    pairs_ = SparePairs() ? std::move(SparePairs()) : NewPairArray();
    const int32_t count = series->Index;
    bool inPlace = count >= 0;
    if (inPlace) {
        PairArray& pairs = *pairs_;
        pairs.resize(size_t(count) + 2);
        size_t i = 1;
        SeriesNode* node = series->Next;
        for (; node && i <= size_t(count); node = node->Next, ++i) {
            if (node->X == Missing_Values || node->Y == Missing_Values) break;
            pairs[i] = ValuePair{node->X, node->Y};
        }
        inPlace = !node && i == size_t(count) + 1;
        if (inPlace) {
            pairs[0] = ValuePair{double(count), double(count)};
            pairs[size_t(count) + 1] = ValuePair{series->X, series->Y};
        }
    }
    if (inPlace) {
        source_ = series;
        missing_ = 0;
        ws_.MissingInTest = 0;
    } else {
        pairs_->clear();
        if (!CopyFrontu(1, series, work_.ref())) return Start::Empty;
        missing_ = ChybiPozorovani(0, work_.get());
        ws_.MissingInTest = missing_;
        if (missing_ > 0) {
            ZrusFrontu(ws_.SavedSeriesWithMissing);
            CopyFrontu(1, series, ws_.SavedSeriesWithMissing);
            if (!CopyFrontuBezChybi(10, work_.get(), work_.ref(), ws_)) return Start::Empty;
        }
        VstupDoPole(ws_.InteractiveRun, *pairs_, GapFree());
    }
    n_ = int32_t((*pairs_)[0].X);
    if (n_ <= 0) {
        n_ = 0;
        Finish();
        return Start::Empty;
    }
    first_ = std::trunc((*pairs_)[n_ + 1].X);
    seriesStart_ = series->X;
    // A monthly or daily part cut from a longer series starts where it was
    // cut, not in January: its first time carries the steps before it.
    firstStepTime_ = 0.0;
    const int steps = StepsPerYear(ws_.SeriesMode);
    if (steps > 1 && !ws_.DateSeries) {
        const double start = series->X;
        firstStepTime_ = std::max(0.0, std::nearbyint((start - std::floor(start)) * steps)) / steps;
        if (firstStepTime_ >= 1.0) firstStepTime_ = 0.0;
    }
    return Start::Ready;
}

double GapFreeRun::Time(int32_t position) const {
    return TimeOfGapFreeIndex(GapFree(), first_ + position - 1, ws_) + firstStepTime_;
}

std::string GapFreeRun::TimeText(int32_t position) const {
    std::string text;
    if (firstStepTime_ == 0.0) FormatTimeOfGapFreeIndex(GapFree(), 0, 100, first_ + position - 1, text, ws_);
    else FormatNumber(0, 100, text, Time(position), ws_.SeriesMode);
    return text;
}

Series GapFreeRun::StatisticSeries(const std::vector<double>& values, int32_t firstPosition) const {
    const double time = AxisFrom(seriesStart_, ws_.SeriesMode, ws_).Time(firstPosition);
    SeriesCursor c;
    Vytvor(0, ValuePair{time, time}, c);
    Series s = c.Current;
    AppendNodes(1, values.data(), values.data(), values.size(), c);
    s->Index = int32_t(values.size());
    return s;
}

bool GapFreeRun::RestoreGaps(Series& values, int32_t firstPosition) const {
    if (missing_ == 0 || !values) return true;
    std::vector<double>& positions = MissingPositionsVector(ws_);
    const int32_t shift = firstPosition - 1;
    const size_t last = std::min<size_t>(size_t(missing_), positions.size() - 1);
    std::vector<double> saved(positions.begin(), positions.begin() + long(last) + 1);
    // A gap before the first node's position goes in front of that node.
    for (size_t k = 1; k <= last; ++k) positions[k] = std::max(1.0, positions[k] - shift);
    const bool ok = CopyFrontuVlozChybi(values, values, ws_);
    std::copy(saved.begin(), saved.end(), positions.begin());
    return ok;
}

std::string GapFreeRun::MissingLine() const {
    return "  (" + std::to_string(missing_) + " value(s) missing) ";
}
