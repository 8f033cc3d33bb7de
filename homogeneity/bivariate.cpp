#include "homogeneity/bivariate.h"

#include "core/characteristics.h"
#include "core/descriptive.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "homogeneity/snht.h"
#include "homogeneity/computation_status.h"
#include "core/gap_free_run.h"

#include <algorithm>
#include <cmath>

PairMoments PairMomentsOf(const std::vector<ValuePair>& pairs, bool statPop) {
    PairMoments m;
    const size_t n = pairs.size();
    if (n == 0) return m;
    for (const auto& p : pairs) { m.MeanX += p.X; m.MeanY += p.Y; }
    m.MeanX /= double(n);
    m.MeanY /= double(n);
    if (n < 2) return m;
    double sxx = 0, syy = 0, sxy = 0;
    for (const auto& p : pairs) {
        const double dx = p.X - m.MeanX, dy = p.Y - m.MeanY;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    const double d = double(n) - (statPop ? 1.0 : 0.0);
    m.SdX = std::sqrt(sxx / d);
    m.SdY = std::sqrt(syy / d);
    m.Cov = sxy / d;
    return m;
}

namespace {

struct Sums {
    double Sxx, Syy, Sxy;
};

Sums SumsOf(const PairMoments& m, int32_t n) {
    const double f = n - 1;
    return {m.SdX * m.SdX * f, m.SdY * m.SdY * f, f * m.Cov};
}

// One pass over the splits with cumulative means; zeroK records a split
// with K(i) = 0, where D(i) keeps the value it had.
void Pass(const std::vector<ValuePair>& p, const PairMoments& m, std::vector<double>& t,
          std::vector<double>* shifts, bool* zeroK) {
    const int32_t n = int32_t(p.size());
    const Sums s = SumsOf(m, n);
    const double den = s.Sxx * s.Syy - s.Sxy * s.Sxy;
    t.assign(n > 1 ? n - 1 : 0, 0.0);
    if (shifts) shifts->assign(t.size(), 0.0);
    double sumX = 0, sumY = 0, d = 0;
    for (int32_t i = 1; i <= n - 1; ++i) {
        sumX += p[i - 1].X;
        sumY += p[i - 1].Y;
        const double x1 = sumX / i, y1 = sumY / i;
        const double k = s.Sxx - (x1 - m.MeanX) * (x1 - m.MeanX) * n * i / (n - i);
        if (k != 0.0) {
            d = ((m.MeanY - y1) * s.Sxx - (m.MeanX - x1) * s.Sxy) * n / ((n - i) * k);
        } else if (zeroK) {
            *zeroK = true;
            d = 0.0;
        }
        const double ti = den != 0.0 ? d * d * i * (n - i) * k / den : 0.0;
        t[i - 1] = ti;
        if (shifts) (*shifts)[i - 1] = d;
    }
}

} // namespace

namespace {

void computeAsGiven(const std::vector<ValuePair>& pairs, bool statPop, BivariateComputation& out,
                    const PairMomentsSource& moments) {
    out = BivariateComputation{};
    const int32_t n = int32_t(pairs.size());
    if (n == 0) return;
    auto momentsOf = [&](const std::vector<ValuePair>& p) {
        return moments ? moments(p) : PairMomentsOf(p, statPop);
    };
    const PairMoments m = momentsOf(pairs);
    const Sums s = SumsOf(m, n);

    Pass(pairs, m, out.RawStatistic, &out.Shift, &out.ZeroVariance);
    double best = 0.0;
    for (int32_t i = 1; i <= n - 1; ++i)
        if (out.RawStatistic[i - 1] > best) {
            best = out.RawStatistic[i - 1];
            out.K0 = i;
            out.Amount = out.Shift[i - 1];
        }

    // Regression around the change.
    const int32_t k0 = out.K0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    for (int32_t i = 1; i <= n; ++i) {
        if (i <= k0) { x1 += pairs[i - 1].X; y1 += pairs[i - 1].Y; }
        else { x2 += pairs[i - 1].X; y2 += pairs[i - 1].Y; }
    }
    if (k0 > 0) { x1 /= k0; y1 /= k0; }
    if (n > k0) { x2 /= (n - k0); y2 /= (n - k0); }
    const double w = double(n) * k0 / (n - k0);
    const double k = s.Sxx - (x1 - m.MeanX) * (x1 - m.MeanX) * w;
    out.C = k != 0.0 ? (s.Sxy - (m.MeanX - x1) * (m.MeanY - y1) * w) / k : 0.0;
    out.B = y1 - out.C * x1;
    out.B2 = y2 - out.C * x2;

    // The shift in closed form; a split whose K is 0 has no shift (the
    // division would give infinity or NaN).
    double delta = 0.0;
    if (s.Sxx != 0.0 && k != 0.0)
        delta = ((s.Sxy / s.Sxx) * (x1 - m.MeanX) + m.MeanY - y1) / ((n - k0) * k / (n * s.Sxx));
    // Both are the same quantity; only a real disagreement, not rounding,
    // points at strange data.
    if (k0 > 0 && std::fabs(delta - out.Amount) > 1e-9 * std::max(1.0, std::fabs(delta)))
        out.Strange = true;
    out.Amount = delta;

    // The statistic on standardised pairs.
    std::vector<ValuePair> z(pairs);
    for (auto& p : z) {
        p.X = m.SdX != 0.0 ? (p.X - m.MeanX) * (n - 1) / (n * m.SdX) : 0.0;
        p.Y = m.SdY != 0.0 ? (p.Y - m.MeanY) * (n - 1) / (n * m.SdY) : 0.0;
    }
    out.Moments = momentsOf(z);
    Pass(z, out.Moments, out.Statistic, nullptr, nullptr);
    for (double t : out.Statistic) out.T0 = std::max(out.T0, t);
}

int scaleExponent(double largest) { return std::isfinite(largest) && largest > 0x1p500 ? std::ilogb(largest) : 0; }

} // namespace

void BivariateCompute(const std::vector<ValuePair>& pairs, bool statPop, BivariateComputation& out,
                      const PairMomentsSource& moments) {
    // The statistics do not depend on the scale of either column: values near
    // the top of the number range are tested at a smaller one (a power of two
    // per column, so that the scaling is exact), where their sums of squares
    // are reals; shifts, intercepts and the slope are scaled back.
    double largestX = 0.0, largestY = 0.0;
    for (const ValuePair& p : pairs) {
        largestX = std::max(largestX, std::fabs(p.X));
        largestY = std::max(largestY, std::fabs(p.Y));
    }
    const int ex = scaleExponent(largestX), ey = scaleExponent(largestY);
    if (ex == 0 && ey == 0) {
        computeAsGiven(pairs, statPop, out, moments);
        return;
    }
    std::vector<ValuePair> scaled(pairs);
    for (ValuePair& p : scaled) p = ValuePair{std::ldexp(p.X, -ex), std::ldexp(p.Y, -ey)};
    computeAsGiven(scaled, statPop, out, moments);
    for (double& d : out.Shift) d = std::ldexp(d, ey);
    out.Amount = std::ldexp(out.Amount, ey);
    out.B = std::ldexp(out.B, ey);
    out.B2 = std::ldexp(out.B2, ey);
    out.C = std::ldexp(out.C, ey - ex);
}

bool ReferenceExplainsCandidate(const std::vector<ValuePair>& pairs) {
    if (pairs.size() < 2) return true;
    double mx = 0.0, my = 0.0;
    for (const ValuePair& p : pairs) {
        mx += p.X;
        my += p.Y;
    }
    mx /= double(pairs.size());
    my /= double(pairs.size());
    double sxx = 0.0, sxy = 0.0;
    for (const ValuePair& p : pairs) {
        sxx += (p.X - mx) * (p.X - mx);
        sxy += (p.X - mx) * (p.Y - my);
    }
    if (!std::isfinite(sxx) || !std::isfinite(sxy)) return false;
    const double c = sxx > 0.0 ? sxy / sxx : 0.0;
    // The residuals are compared with the size of the numbers they are made
    // of, not with themselves: residuals of rounding residue are no spread.
    double low = 0.0, high = 0.0, scale = std::fabs(my);
    bool first = true;
    for (const ValuePair& p : pairs) {
        const double fit = c * (p.X - mx);
        const double e = p.Y - my - fit;
        if (first) low = high = e;
        first = false;
        low = std::min(low, e);
        high = std::max(high, e);
        scale = std::max({scale, std::fabs(p.Y), std::fabs(fit)});
    }
    return RoundingResidue(high - low, scale);
}

double CritValBivar95(int32_t n) {
    const long double m = std::min(n, 100);
    const long double v = 4.607e-6L * m * m * m - 1.258833e-3L * m * m + 0.114111144L * m +
                          5.875901852L;
    return double(v);
}

TestOutcome BivariateTest(Series series, BivariateResults& r, Series& testValues, Workspace& ws) {
    static const char* const tag = "ftestAB.BivariateTest";
    r = BivariateResults{};
    ZrusFrontu(testValues);
    GapFreeRun run(ws);
    try {
        switch (ReportLocked(run.Begin(series), tag)) {
        case GapFreeRun::Start::Locked: return TestOutcome::Locked;
        case GapFreeRun::Start::Empty: r.NoResult = NoValuesReason; return TestOutcome::Empty;
        case GapFreeRun::Start::Ready: break;
        }
        const int32_t n = run.N();
        std::vector<ValuePair> pairs(run.Pairs().begin() + 1, run.Pairs().begin() + 1 + n);
        // A split needs values on both sides; a reference without spread
        // explains nothing, and a candidate that is its reference plus a
        // constant has no shift to find.
        std::vector<double> reference, candidate, differences;
        for (const ValuePair& p : pairs) {
            reference.push_back(p.X);
            candidate.push_back(p.Y);
            differences.push_back(p.Y - p.X);
        }
        // A candidate without spread, or one that the reference explains
        // exactly, has no step to find: every statistic is zero and the
        // first split would be named a change of the mean of Y.
        if (n < 3) r.NoResult = TooFewValuesReason(n, 3);
        else if (WithoutSpread(reference)) r.NoResult = NoSpreadReason("the reference series");
        else if (WithoutSpread(differences)) r.NoResult = NoSpreadReason("the differences");
        else if (WithoutSpread(candidate)) r.NoResult = NoSpreadReason("the candidate series");
        else if (ReferenceExplainsCandidate(pairs)) r.NoResult = NoSpreadReason("the residuals");

        r.Lines.clear();
        r.Lines.push_back("  List of  Statistics Ti,");
        r.Lines.push_back("    Differences Di and  Real Differences ");
        r.Lines.push_back("    (values of Ti are \"shifted\" backwards) ");
        r.Lines.push_back("");

        // The characteristics as the statistics report computes them, for
        // the data of this run.
        const PairMomentsSource charakt = [&ws](const std::vector<ValuePair>& p) {
            SeriesCursor cur;
            Vytvor(int32_t(p.size()), ValuePair{0.0, 0.0}, cur);
            SeriesOwner s(cur.Current);
            int32_t i = 0;
            for (const auto& v : p) Vloz(++i, v, cur);
            PairMoments m;
            std::vector<std::string> noReport;
            Charakt(1, 0, s.get(), m.MeanX, m.MeanY, m.SdX, m.SdY, m.Cov, noReport, ws);
            return m;
        };
        BivariateComputation c;
        BivariateCompute(pairs, Stat_Pop, c, charakt);
        // No split with a statistic above zero: no change, whatever the
        // reason the checks above did not name.
        if (r.NoResult.empty() && c.K0 == 0) r.NoResult = NoSpreadReason("the residuals");
        // One warning per run, not one per split. A run over many files
        // gives the reason of a run without result in the item's own line
        // (a zero variance is one of its sequels), not in one more.
        const bool warn = r.NoResult.empty() || ws.InteractiveRun;
        if (c.ZeroVariance && warn) ReportError(true, tag, "", " A problem has occurred - variance is equal zero ");
        if (c.Strange && warn) ReportError(false, tag, "", " Check the series - they are strange!!!  ");

        const uint8_t d = Dec_Places;
        const uint8_t mode = ws.SeriesMode;
        if (!r.NoResult.empty()) {
            // No change: no list of statistics of nothing, no after-change
            // intercept, no values to plot or save; the dependence over the
            // whole series where the reference has spread, and the reason.
            r.N = n;
            r.Lines = {" Bivariate Test"};
            if (!WithoutSpread(reference)) {
                const PairMoments m = charakt(pairs);
                const double slope = m.Cov / (m.SdX * m.SdX);
                r.Lines.push_back(" Dependence Y on X :      Y=B+c*X ; ");
                r.Lines.push_back("   where B = " + FormatNumber(0, 4, m.MeanY - slope * m.MeanX, mode) +
                                  "; c = " + FormatNumber(0, uint8_t(d + 3), slope, mode) + " ;");
            }
            r.Lines.push_back("");
            r.Lines.push_back(r.NoResult);
            r.Lines.push_back("");
            ws.ResultLines = r.Lines;
            return TestOutcome::Done;
        }
        if (run.Missing() == 0) {
            r.Lines.reserve(r.Lines.size() + size_t(n) + 6);
            for (int32_t i = 1; i <= n - 1; ++i) {
                std::string& line = r.Lines.emplace_back(run.TimeText(i));
                line += ":  ";
                AppendNumber(line, 10, uint8_t(d + 2), c.RawStatistic[size_t(i - 1)], mode);
                line += " ; ";
                AppendNumber(line, 10, d, c.Shift[size_t(i - 1)], mode);
                line += " ; ";
                AppendNumber(line, 10, d, pairs[size_t(i - 1)].Y - pairs[size_t(i - 1)].X, mode);
            }
        }

        SeriesOwner values(run.StatisticSeries(c.Statistic, 1));

        r.N = n;
        r.ToValue = c.T0;
        r.ChangeAmount = c.Amount;
        r.Moments = c.Moments;

        const std::vector<std::string> heading = {
            " Bivariate Test", " Dependence Y on X :      Y=B+c*X ; ",
            "   where B = " + FormatNumber(0, 4, c.B, mode) + "; c = " + FormatNumber(0, uint8_t(d + 3), c.C, mode) +
                " ;",
            "   after change B = " + FormatNumber(0, uint8_t(d + 3), c.B2, mode) + " ;", ""};
        r.Lines.insert(r.Lines.begin(), heading.begin(), heading.end());
        r.ChangeYear = run.Time(c.K0 + 1);

        if (run.Missing() > 0) {
            run.RestoreGaps(values.ref(), 1);
            r.Lines.clear();
            r.Lines.push_back(run.MissingLine());
        } else {
            r.Lines.push_back("");
        }
        testValues = values.release();
        ws.ResultLines = r.Lines;
        return TestOutcome::Done;
    } catch (const std::exception& e) {
        if (!r.Lines.empty()) ws.ResultLines = r.Lines;
        ReportException(true, tag, e);
        return TestOutcome::Failed;
    }
}
