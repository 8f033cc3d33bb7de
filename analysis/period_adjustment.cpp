#include "analysis/period_adjustment.h"

#include "core/copies.h"
#include "core/descriptive.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "core/transforms.h"
#include "core/workspace.h"
#include "homogeneity/adjustment.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

std::optional<double> Number(const std::string& text) { return ParseReal(Trim(text)); }

std::string PeriodText(const PeriodAdjustOptions& o) { return YearsText(o.PeriodBegin, o.PeriodEnd); }

bool WithPeriodValue(const PeriodAdjustOptions& o) {
    return ((o.Choice == PeriodAdjustChoice::Add || o.Choice == PeriodAdjustChoice::Multiply) && o.Averages) ||
           (o.Choice == PeriodAdjustChoice::Normalize && o.CertainPeriod);
}

bool SeveralSeries(const Workspace& ws, int32_t series) {
    return ws.SeriesCount > 0 && series >= 1 && series <= ws.SeriesCount;
}

Series ShownSeries(const Workspace& ws, int32_t series) {
    return SeveralSeries(ws, series) ? ws.SeriesList[size_t(series)] : ws.CurrentSeries;
}

Series* ShownSeries(Workspace& ws, int32_t series) {
    return SeveralSeries(ws, series) ? &ws.SeriesList[size_t(series)] : &ws.CurrentSeries;
}

// The mean (kind 1) or standard deviation (kind 3) of the values that lie
// in the period's years on the series' own time axis.
double PeriodStatistic(uint8_t kind, const PeriodAdjustOptions& o, const Workspace& ws, int32_t seriesNo) {
    const Series series = ShownSeries(ws, seriesNo);
    const GapFreeAxis axis = SeriesAxis(series, ws);
    // The rows of days the calendar lacks (30 February, 31 April) hold no
    // value, whatever number the file put there.
    return GetAverage(false, kind, o.PeriodBegin, o.PeriodEnd, series, axis, DailyMonthOf(ws, seriesNo));
}

// The values the statistics above are taken of.
std::vector<double> PeriodValues(const PeriodAdjustOptions& o, const Workspace& ws, int32_t seriesNo) {
    const Series series = ShownSeries(ws, seriesNo);
    return ValuesOfYears(false, false, o.PeriodBegin, o.PeriodEnd, series, SeriesAxis(series, ws),
                         DailyMonthOf(ws, seriesNo));
}

const char* const DayNumbersText = " The day numbers of a daily file are not adjusted ";

} // namespace

uint8_t PeriodAdjustOperation(const PeriodAdjustOptions& o) {
    switch (o.Choice) {
    case PeriodAdjustChoice::Add: return OpAdd;
    case PeriodAdjustChoice::Multiply: return OpMultiply;
    case PeriodAdjustChoice::Normalize: return o.CertainPeriod ? OpScale : OpStandardise;
    case PeriodAdjustChoice::Logarithms: return o.Natural ? OpLn : OpLog10;
    case PeriodAdjustChoice::LogShifted: return o.Natural ? OpLnShifted : OpLog10Shifted;
    case PeriodAdjustChoice::SquareRoot: return OpSqrt;
    case PeriodAdjustChoice::SqrtShifted: return OpSqrtShifted;
    case PeriodAdjustChoice::SqrtSum: return OpSqrtSum;
    case PeriodAdjustChoice::Logit: return OpLogit;
    case PeriodAdjustChoice::Angular: return OpArcsine;
    case PeriodAdjustChoice::Differencing: return o.Relative ? OpRelativeChange : OpDifference;
    case PeriodAdjustChoice::PairDifferences: return OpPairDifference;
    case PeriodAdjustChoice::PairRatios: return OpPairRatio;
    case PeriodAdjustChoice::None: break;
    }
    return 100;
}

bool UsesValueField(PeriodAdjustChoice choice) {
    return choice == PeriodAdjustChoice::Add || choice == PeriodAdjustChoice::Multiply;
}

void PeriodDataYears(const Workspace& ws, int32_t series, int32_t& firstYear, int32_t& lastYear) {
    const Series s = ShownSeries(ws, series);
    const GapFreeAxis axis = SeriesAxis(s, ws);
    firstYear = axis.FirstDataYear();
    lastYear = axis.LastDataYear(Velikost(s));
}

std::string PeriodValueText(const PeriodAdjustOptions& o, const Workspace& ws, int32_t seriesNo,
                            std::string& problem) {
    problem.clear();
    if (!WithPeriodValue(o)) return o.ValueText;
    if (IsDayNumberSeries(ws, seriesNo)) {
        problem = DayNumbersText;
        return {};
    }
    // The decimals asked for whatever the kind of data: a mean cut to the
    // automatic decimals of monthly data would miss the period's mean.
    const uint8_t decimals = uint8_t(Dec_Places + 3);
    auto text = [decimals](double v) { return FormatNumber(0, decimals, v, 1); };
    // A period without values gives the missing-value code as its mean,
    // which must never become an amount of change.
    const double mean = PeriodStatistic(1, o, ws, seriesNo);
    if (mean == Missing_Values) {
        problem = " No values in the period  " + PeriodText(o) + "  to calculate the average ";
        return {};
    }
    // The period's values decide whether the mean or the deviation is 0 but
    // for the rounding of the arithmetic: dividing by such residue would
    // blow the series up to numbers of no meaning, or wipe it.
    const std::vector<double> values = PeriodValues(o, ws, seriesNo);
    double largest = 0.0;
    for (double v : values) largest = std::max(largest, std::fabs(v));
    if (o.Choice == PeriodAdjustChoice::Normalize) {
        const double sd = PeriodStatistic(3, o, ws, seriesNo);
        if (sd == Missing_Values || WithoutSpread(values)) {
            problem = " The standard deviation of the period  " + PeriodText(o) +
                      "  is 0 or cannot be calculated ";
            return {};
        }
        return text(mean) + ";" + text(sd);
    }
    if (o.Choice == PeriodAdjustChoice::Add) return text(-mean);
    if (RoundingResidue(std::fabs(mean), largest)) {
        problem = " The average of the period  " + PeriodText(o) + "  is 0: the series cannot be divided by it ";
        return {};
    }
    // A factor keeps its significant digits whatever the magnitude of the
    // mean, so that the period mean of the result is 1 to the decimals shown.
    const std::string factor = FactorText(1.0 / mean, decimals);
    // A mean so large that no factor can be written is refused rather than
    // turned into a factor of 0.
    const auto written = Number(factor);
    if (!written || *written == 0.0) {
        problem = " The average of the period  " + PeriodText(o) + "  is too large to divide the series by it ";
        return {};
    }
    return factor;
}

bool PreparePeriodAdjustment(const PeriodAdjustOptions& o, const Workspace& ws, int32_t seriesNo,
                             PreparedAdjustment& out, std::string& problem) {
    out = PreparedAdjustment{};
    problem.clear();
    out.Op = PeriodAdjustOperation(o);
    if (out.Op == 100 || !ShownSeries(ws, seriesNo)) return false;
    if (IsDayNumberSeries(ws, seriesNo)) {
        problem = DayNumbersText;
        return false;
    }
    out.ValueText = PeriodValueText(o, ws, seriesNo, problem);
    if (!problem.empty()) return false;
    if (o.KeepValueField) out.ValueText = o.ValueText;
    switch (out.Op) {
    case OpAdd:
    case OpMultiply: {
        const auto v = Number(out.ValueText);
        if (!v) {
            problem = " Input error - amount of change ";
            return false;
        }
        out.Value1 = *v;
        return true;
    }
    case OpScale: {
        std::string mean, sd;
        StrField(out.ValueText, ";", 1, mean);
        StrField(out.ValueText, ";", 2, sd);
        const auto m = Number(mean), s = Number(sd);
        if (!m || !s || *s == 0.0) {
            problem = " Input error - amount of change ";
            return false;
        }
        out.Value1 = *m;
        out.Value2 = *s;
        return true;
    }
    case OpLog10Shifted:
    case OpLnShifted:
    case OpSqrtShifted:
    case OpLogit: {
        const std::string& text = out.Op == OpSqrtShifted ? o.SqrtC : out.Op == OpLogit ? o.LogitC : o.LogC;
        const auto c = Number(text);
        if (!c) {
            problem = " Input error - constant ";
            return false;
        }
        out.Value2 = *c;
        return true;
    }
    case OpStandardise: {
        // Each value would be divided by the deviation of its column: a
        // column without spread (but for rounding) would turn into missing
        // values or numbers of no meaning.
        const Series s = ShownSeries(ws, seriesNo);
        const bool pairs = IsTwoSeriesMode(ws.SeriesMode);
        std::vector<double> xs, ys;
        for (const SeriesNode* n = s->Next; n; n = n->Next) {
            if (n->X != Missing_Values) xs.push_back(n->X);
            if (pairs && n->Y != Missing_Values) ys.push_back(n->Y);
        }
        if (xs.size() < 2 || WithoutSpread(xs) || (pairs && (ys.size() < 2 || WithoutSpread(ys)))) {
            problem = " The standard deviation of the series is 0 or cannot be calculated ";
            return false;
        }
        return true;
    }
    case OpDifference:
    case OpRelativeChange:
        out.ValueText = o.LagText;
        out.Value1 = Number(o.LagText).value_or(1.0);
        return true;
    default:
        return true;
    }
}

uint8_t ModeAfterPairOperation(uint8_t seriesMode) {
    if (seriesMode == 12 || seriesMode == 13) return 11;
    if (seriesMode == 32 || seriesMode == 33) return 31;
    return 1;
}

namespace {

// The decimals a plain decimal text carries ("-12.3456": 4); -1 for any
// other form (an exponent), whose decimals are not the text's.
int32_t TextDecimals(const std::string& text) {
    const std::string t = Trim(text);
    if (t.find_first_of("eE") != std::string::npos) return -1;
    const size_t point = t.find_first_of(".,");
    return point == std::string::npos ? 0 : int32_t(t.size() - point - 1);
}

// Adding an amount to values keeps the decimals of both: the sum is
// written as such, not with the binary residue of the addition (an anomaly
// of 0.025926, not 0.0259260000000001).
class SumDecimals {
public:
    SumDecimals(uint8_t op, const std::string& amountText, double amount, Series s) {
        if (op != OpAdd) return;
        const int32_t a = TextDecimals(amountText), d = SeriesDecimals(s, 9);
        decimals_ = a < 0 || d > 9 ? -1 : std::max(a, d);
        // Only an amount that those decimals write as it is.
        if (decimals_ >= 0 && RoundToDigits(-decimals_, amount) != amount) decimals_ = -1;
    }
    void apply(Series s) const {
        if (decimals_ < 0 || !s) return;
        for (SeriesNode* n = s->Next; n; n = n->Next)
            for (double* v : {&n->X, &n->Y})
                if (*v != Missing_Values && std::isfinite(*v)) *v = RoundToDigits(-decimals_, *v);
    }

private:
    int32_t decimals_ = -1;
};

void Finish(Workspace& ws, uint8_t op) {
    if (op == OpPairDifference || op == OpPairRatio) {
        ws.SeriesMode = ModeAfterPairOperation(ws.SeriesMode);
        ws.FileKind = ws.SeriesMode;
    }
    // The working copy; it never replaces an open file (it takes another name).
    SaveAdjustedData(ws);
    ws.DataModified = true;
}

} // namespace

bool AdjustShownSeries(Workspace& ws, const PeriodAdjustOptions& options, int32_t series, std::string& problem) {
    Series& s = *ShownSeries(ws, series);
    PreparedAdjustment p;
    if (!PreparePeriodAdjustment(options, ws, series, p, problem)) return false;
    const SumDecimals decimals(p.Op, p.ValueText, p.Value1, s);
    if (!AdjustFrontu(true, p.Op, 1, p.Value1, p.Value2, s, ws)) return false;
    decimals.apply(s);
    Finish(ws, p.Op);
    return true;
}

bool AdjustAllSeriesByPeriod(Workspace& ws, const PeriodAdjustOptions& options, std::vector<std::string>& report,
                             std::string& problem) {
    report = {"", " Series:  Adjustment: "};
    problem.clear();
    const int32_t count = ws.SeriesCount;
    if (count <= 0) return false;
    // The day numbers of a daily file are its times, not data.
    const int32_t last = IsDayNumberSeries(ws, count) ? count - 1 : count;
    // Every series first: either all of them change or none.
    std::vector<PreparedAdjustment> prepared(static_cast<size_t>(last));
    for (int32_t i = 1; i <= last; ++i) {
        if (!PreparePeriodAdjustment(options, ws, i, prepared[size_t(i - 1)], problem)) {
            if (!problem.empty()) problem = " Series " + std::to_string(i) + ": \r" + problem;
            return false;
        }
    }
    for (int32_t i = 1; i <= last; ++i) {
        const PreparedAdjustment& p = prepared[size_t(i - 1)];
        if (p.Op == OpAdd || p.Op == OpMultiply || p.Op == OpScale)
            report.push_back(std::to_string(i) + ": " + p.ValueText);
        const SumDecimals decimals(p.Op, p.ValueText, p.Value1, ws.SeriesList[size_t(i)]);
        AdjustFrontu(i == last, p.Op, 1, p.Value1, p.Value2, ws.SeriesList[size_t(i)], ws);
        decimals.apply(ws.SeriesList[size_t(i)]);
    }
    Finish(ws, prepared.front().Op);
    return true;
}
