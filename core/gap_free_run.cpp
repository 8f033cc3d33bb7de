#include "core/gap_free_run.h"

#include "core/copies.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/workspace.h"

#include <algorithm>
#include <cmath>
#include <vector>

GapFreeRun::~GapFreeRun() { Finish(); }

void GapFreeRun::Finish() {
    if (!owned_) return;
    owned_ = false;
    MissingInTest = 0;
    ZrusFrontu(SavedSeriesWithMissing);
}

GapFreeRun::Start GapFreeRun::Begin(Series series, const std::string& tag) {
    if (MissingInTest != 0) {
        ReportError(true, tag, "", " Cannot work with more than one series with missing values ");
        return Start::Locked;
    }
    owned_ = true;
    if (!CopyFrontu(1, series, work_.ref())) return Start::Empty;
    missing_ = ChybiPozorovani(0, work_.get());
    MissingInTest = missing_;
    if (missing_ > 0) {
        ZrusFrontu(SavedSeriesWithMissing);
        CopyFrontu(1, series, SavedSeriesWithMissing);
        if (!CopyFrontuBezChybi(10, work_.get(), work_.ref())) return Start::Empty;
    }
    pairs_ = NewPairArray();
    VstupDoPole(InteractiveRun, *pairs_, work_.get());
    n_ = int32_t((*pairs_)[0].X);
    if (n_ <= 0) {
        n_ = 0;
        Finish();
        return Start::Empty;
    }
    first_ = std::trunc((*pairs_)[n_ + 1].X);
    return Start::Ready;
}

double GapFreeRun::Time(int32_t position) const {
    return TimeOfGapFreeIndex(work_.get(), first_ + position - 1);
}

std::string GapFreeRun::TimeText(int32_t position) const {
    std::string text;
    FormatTimeOfGapFreeIndex(work_.get(), 0, 100, first_ + position - 1, text);
    return text;
}

bool GapFreeRun::RestoreGaps(Series& values, int32_t firstPosition) const {
    if (missing_ == 0 || !values) return true;
    std::vector<double>& positions = MissingPositionsVector();
    const int32_t shift = firstPosition - 1;
    const size_t last = std::min<size_t>(size_t(missing_), positions.size() - 1);
    std::vector<double> saved(positions.begin(), positions.begin() + long(last) + 1);
    // A gap before the first node's position goes in front of that node.
    for (size_t k = 1; k <= last; ++k) positions[k] = std::max(1.0, positions[k] - shift);
    const bool ok = CopyFrontuVlozChybi(values, values);
    std::copy(saved.begin(), saved.end(), positions.begin());
    return ok;
}

std::string GapFreeRun::MissingLine() const {
    return "  (" + std::to_string(missing_) + " value(s) missing) ";
}
