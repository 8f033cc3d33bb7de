#include "analysis/period_adjustment.h"

#include "core/modes.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/transforms.h"
#include "core/workspace.h"
#include "homogeneity/adjustment.h"

#include <optional>

namespace {

std::optional<double> Number(const std::string& text) { return ParseReal(Trim(text)); }

std::string PeriodText(const PeriodAdjustOptions& o) {
    return std::to_string(o.PeriodBegin) + " - " + std::to_string(o.PeriodEnd);
}

bool WithPeriodValue(const PeriodAdjustOptions& o) {
    return ((o.Choice == PeriodAdjustChoice::Add || o.Choice == PeriodAdjustChoice::Multiply) && o.Averages) ||
           (o.Choice == PeriodAdjustChoice::Normalize && o.CertainPeriod);
}

Series* ShownSeries(Workspace& ws, int32_t series) {
    if (ws.SeriesCount > 0 && series >= 1 && series <= ws.SeriesCount) return &ws.SeriesList[size_t(series)];
    return &ws.CurrentSeries;
}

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

std::string PeriodValueText(const PeriodAdjustOptions& o, Series series, uint8_t seriesMode,
                            std::string& problem) {
    problem.clear();
    if (!WithPeriodValue(o)) return o.ValueText;
    const uint8_t decimals = uint8_t(Dec_Places + 3);
    // A period without values gives the missing-value code as its mean,
    // which must never become an amount of change.
    const double mean = GetAverage(false, 1, o.PeriodBegin, o.PeriodEnd, series);
    if (mean == Missing_Values) {
        problem = " No values in the period  " + PeriodText(o) + "  to calculate the average ";
        return {};
    }
    if (o.Choice == PeriodAdjustChoice::Normalize) {
        const double sd = GetAverage(false, 3, o.PeriodBegin, o.PeriodEnd, series);
        if (sd == Missing_Values || sd == 0.0) {
            problem = " The standard deviation of the period  " + PeriodText(o) +
                      "  is 0 or cannot be calculated ";
            return {};
        }
        return FormatNumber(0, decimals, mean, seriesMode) + ";" + FormatNumber(0, decimals, sd, seriesMode);
    }
    if (o.Choice == PeriodAdjustChoice::Add) return FormatNumber(0, decimals, -mean, seriesMode);
    if (mean == 0.0) {
        problem = " The average of the period  " + PeriodText(o) + "  is 0: the series cannot be divided by it ";
        return {};
    }
    return FormatNumber(0, decimals, 1.0 / mean, seriesMode);
}

bool PreparePeriodAdjustment(const PeriodAdjustOptions& o, Series series, uint8_t seriesMode,
                             PreparedAdjustment& out, std::string& problem) {
    out = PreparedAdjustment{};
    problem.clear();
    out.Op = PeriodAdjustOperation(o);
    if (out.Op == 100 || !series) return false;
    out.ValueText = PeriodValueText(o, series, seriesMode, problem);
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

void Finish(Workspace& ws, uint8_t op) {
    if (op == OpPairDifference || op == OpPairRatio) {
        ws.SeriesMode = ModeAfterPairOperation(ws.SeriesMode);
        ws.FileKind = ws.SeriesMode;
    }
    // The working copy; an open data file of that name is not replaced unasked.
    SaveAdjustedData(ws);
    ws.DataModified = true;
}

} // namespace

bool AdjustShownSeries(Workspace& ws, const PeriodAdjustOptions& options, int32_t series, std::string& problem) {
    Series& s = *ShownSeries(ws, series);
    PreparedAdjustment p;
    if (!PreparePeriodAdjustment(options, s, ws.SeriesMode, p, problem)) return false;
    if (!AdjustFrontu(true, p.Op, 1, p.Value1, p.Value2, s, ws)) return false;
    Finish(ws, p.Op);
    return true;
}

bool AdjustAllSeriesByPeriod(Workspace& ws, const PeriodAdjustOptions& options, std::vector<std::string>& report,
                             std::string& problem) {
    report = {"", " Series:  Adjustment: "};
    problem.clear();
    const int32_t count = ws.SeriesCount;
    if (count <= 0) return false;
    // Every series first: either all of them change or none.
    std::vector<PreparedAdjustment> prepared(static_cast<size_t>(count));
    for (int32_t i = 1; i <= count; ++i) {
        if (!PreparePeriodAdjustment(options, ws.SeriesList[size_t(i)], ws.SeriesMode, prepared[size_t(i - 1)],
                                     problem)) {
            if (!problem.empty()) problem = " Series " + std::to_string(i) + ": \r" + problem;
            return false;
        }
    }
    for (int32_t i = 1; i <= count; ++i) {
        const PreparedAdjustment& p = prepared[size_t(i - 1)];
        if (p.Op == OpAdd || p.Op == OpMultiply || p.Op == OpScale)
            report.push_back(std::to_string(i) + ": " + p.ValueText);
        AdjustFrontu(i == count, p.Op, 1, p.Value1, p.Value2, ws.SeriesList[size_t(i)], ws);
    }
    Finish(ws, prepared.front().Op);
    return true;
}
