/*
 * Fits the regression models of the regression window and turns each fit into the window's series
 * and memo: a polynomial of one series on its positions, or of the pairs' Y on X, with a 95 %
 * band; a multiple linear regression of the first series on the others; and a stepwise run of
 * reduced models with an F test for each left-out predictor. Every model fills a RegressionResult
 * and leaves its report in ws.ResultLines and out.Lines, from which ReportMemoLines builds the
 * memo. The polynomial takes the missing-value lock of ws through GapFreeRun. The multiple and
 * stepwise models read ws.SeriesList from index 1 and expect ConfirmUnifiedMissing to have been
 * asked first; StepwiseRegression asks it itself and puts back any reordering of the list.
 */
#include "homogeneity/regression_models.h"

#include "core/copies.h"
#include "core/descriptive.h"
#include "core/errors.h"
#include "core/graph_scale.h"
#include "core/least_squares.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/stat_arrays.h"
#include "core/transforms.h"
#include "core/workspace.h"
#include "core/gap_free_run.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cmath>

// Frees all six owned series, including AuxValues2, which only the several-parts run fills.
void RegressionSeries::Clear() {
    TestValues.reset();
    AuxValues.reset();
    AuxValues2.reset();
    FittedValues.reset();
    UpperBand.reset();
    LowerBand.reset();
}

// Example: {"a", ".", "b", ".x", ""} gives {"", "b", ""}. The "." line itself is dropped because
// it begins with '.'. Empty lines are kept.
std::vector<std::string> ReportMemoLines(const std::vector<std::string>& lines) {
    std::vector<std::string> memo{""};
    auto from = std::find(lines.begin(), lines.end(), std::string("."));
    if (from == lines.end()) from = lines.begin();
    for (auto it = from; it != lines.end(); ++it)
        if (it->empty() || (*it)[0] != '.') memo.push_back(*it);
    return memo;
}

namespace {

// Tags passed to ReportLocked, ReportError and ReportException for the polynomial and multiple
// models and for the stepwise model.
const char* const KmncTag = "ftest1.kMNC...";
const char* const StepwiseTag = "ftest1.Obsluz_kMNC...";

bool Present(double v) { return v != Missing_Values; }

std::string Num(double x, int extra, uint8_t seriesMode) { return StatNumber(x, extra, seriesMode); }

// Creates only the header node, copying the given header pair; nodes are appended afterwards
// through the same cursor.
Series NewSeries(double headerX, double headerY, SeriesCursor& c) {
    Vytvor(0, ValuePair{headerX, headerY}, c);
    return c.Current;
}

// Coefficients of a coefficient series (one node per b).
std::vector<double> CoefficientsOf(Series coefs) {
    std::vector<double> b;
    // Skips the header node; a null series gives no coefficients.
    for (SeriesNode* n = coefs ? coefs->Next : nullptr; n; n = n->Next) b.push_back(n->X);
    return b;
}

// Ascending powers: b = {1, 2, 3} at x = 2 gives 1 + 2·2 + 3·4 = 17.
double Polynomial(const std::vector<double>& b, double x) {
    double s = 0.0, power = 1.0;
    for (double bj : b) {
        s += bj * power;
        power *= x;
    }
    return s;
}

} // namespace

void ConfidenceLimits(Series line, Series& upper, Series& lower, double s) {
    // Any earlier bands are freed first, so every early return leaves the caller without stale
    // bands.
    ZrusFrontu(upper);
    ZrusFrontu(lower);
    if (!line) return;
    // Only nodes with an estimate make the band: a missing estimate must
    // neither count in n nor be drawn at the missing code plus a half-width.
    int32_t n = 0;
    double sum = 0.0;
    for (SeriesNode* p = line->Next; p; p = p->Next)
        if (Present(p->X) && Present(p->Y)) { ++n; sum += p->X; }
    if (n < 3) return;
    const double xbar = sum / n;
    double sxx = 0.0;
    for (SeriesNode* p = line->Next; p; p = p->Next)
        if (Present(p->X) && Present(p->Y)) sxx += (p->X - xbar) * (p->X - xbar);
    // The degrees of freedom are n - 2 whatever the degree of the fit.
    const double t = TCritical(95, n - 2);
    SeriesCursor cu, cl;
    // The owners free both bands if an insertion throws; they are released to the caller only once
    // complete.
    SeriesOwner up(NewSeries(line->X, line->Y, cu)), lo(NewSeries(line->X, line->Y, cl));
    int32_t count = 0;
    for (SeriesNode* p = line->Next; p; p = p->Next) {
        ++count;
        // When all estimates share one x (sxx = 0), every node gets a missing band value, so both
        // bands keep one node per node of the line.
        if (!Present(p->X) || !Present(p->Y) || !(sxx > 0.0)) {
            Vloz(count, ValuePair{p->X, Missing_Values}, cu);
            Vloz(count, ValuePair{p->X, Missing_Values}, cl);
            continue;
        }
        // Example: x = 1, 2, 3 gives xbar = 2 and sxx = 2; at x = 3 the root is sqrt(1/2 + 1/3) ≈
        // 0.913.
        const double half = t * s * std::sqrt((p->X - xbar) * (p->X - xbar) / sxx + 1.0 / n);
        Vloz(count, ValuePair{p->X, p->Y + half}, cu);
        Vloz(count, ValuePair{p->X, p->Y - half}, cl);
    }
    // Index counts every node, missing ones included, matching the line.
    up.get()->Index = lo.get()->Index = count;
    upper = up.release();
    lower = lo.release();
}

RegressionOutcome PolynomialRegression(uint8_t mode, int32_t degree, Series series, RegressionResult& out,
                                       Workspace& ws) {
    out.Series_.Clear();
    out.Sr = out.Se = 0.0;
    out.Cases = 0;
    out.Fitted = false;
    out.Memo.clear();
    out.Lines.clear();
    try {
        // The report of this run is built in ws.ResultLines from empty, and both Lines and Memo
        // are copied from it.
        ws.ResultLines.clear();
        GapFreeRun run(ws);
        switch (ReportLocked(run.Begin(series), KmncTag)) {
        case GapFreeRun::Start::Locked: return RegressionOutcome::Locked;
        // Nothing to fit: the memo is just the empty top line, and Fitted stays false.
        case GapFreeRun::Start::Empty: out.Memo = ReportMemoLines(out.Lines); return RegressionOutcome::Done;
        case GapFreeRun::Start::Ready: break;
        }
        Series gapFree = run.GapFree();
        SeriesOwner data;
        // On time, each value is fitted at its own position of the series
        // with the missing ones kept in place, so that a fit over a gap is a
        // fit on time; the pairs of mode 2 need no time.
        if (mode == 0) FrontaNaRokyUpr(100, series, data.ref());
        else CopyFrontu(1, gapFree, data.ref());

        SeriesOwner coefs, fitted;
        double sr = 0.0, se = 0.0;
        // sr and se are variances per case, so se times the number of cases is the residual sum.
        out.Fitted = MNC(0, degree, 1, data.get(), coefs.ref(), fitted.ref(), sr, se, ws);
        out.Sr = sr;
        out.Se = se;

        // Monthly and daily values are drawn at their own months and days.
        const uint8_t timeCopy = TimePlotOf(ws.SeriesMode).Copy;
        if (mode == 2) CopyFrontu(1, gapFree, out.Series_.TestValues.ref());
        else FrontaNaRokyUpr(timeCopy, series, out.Series_.TestValues.ref());

        if (out.Fitted) {
            // Cases counts only the fitted nodes whose estimate is present.
            for (SeriesNode* n = fitted.get()->Next; n; n = n->Next)
                if (Present(n->X)) ++out.Cases;
            // The fit's header takes the series' own header X, so the fitted values line up with
            // the series' time.
            fitted.get()->X = series->X;
            // On time the fit already has a node per node of the series.
            if (mode != 0) run.RestoreGaps(fitted.ref(), 1);
            const std::vector<double> b = CoefficientsOf(coefs.get());
            SeriesOwner line;
            if (mode == 2) {
                SeriesCursor c;
                // For pairs, the line is the polynomial evaluated at each pair's X, so it follows
                // the order of the plotted pairs rather than time.
                line.reset(NewSeries(out.Series_.TestValues.get()->X, out.Series_.TestValues.get()->Y, c));
                int32_t k = 0;
                for (SeriesNode* n = out.Series_.TestValues.get()->Next; n; n = n->Next)
                    Vloz(++k, ValuePair{n->X, Polynomial(b, n->X)}, c);
                line.get()->Index = k;
            } else {
                FrontaNaRokyUpr(timeCopy, fitted.get(), line.ref());
            }
            int32_t n = 0;
            for (SeriesNode* p = line.get()->Next; p; p = p->Next)
                if (Present(p->Y)) ++n;
            // s = sqrt(n·se / (n - 2)) turns the per-case residual variance into an estimate with
            // n - 2 degrees of freedom; for n = 10 and se = 0.8 that gives sqrt(8 / 8) = 1.
            if (n >= 3)
                ConfidenceLimits(line.get(), out.Series_.UpperBand.ref(), out.Series_.LowerBand.ref(),
                                 std::sqrt(n * se / (n - 2)));
            // The coefficients and the fit move into the result only after the band succeeded;
            // until then the local owners free them if anything throws.
            out.Series_.AuxValues.reset(coefs.release());
            out.Series_.FittedValues.reset(fitted.release());
        }
        out.Lines = ws.ResultLines;
        out.Memo = ReportMemoLines(out.Lines);
        return RegressionOutcome::Done;
    } catch (const std::exception& e) {
        out.Lines = ws.ResultLines;
        ReportException(true, KmncTag, e, ws);
        return RegressionOutcome::Done;
    }
}

// Only the first series that has a missing value raises the question: one answer settles all of
// them. Both No and Cancel return false.
bool ConfirmUnifiedMissing(Workspace& ws, bool& changed) {
    changed = false;
    for (int32_t i = 1; i <= ws.SeriesCount; ++i) {
        if (ChybiPozorovani(1, ws.SeriesList[size_t(i)]) == 0) continue;
        const platform::Answer a = platform::MessageDlg(
            platform::DlgKind::Confirmation,
            "Missing data are problem ... \rDo you want to change data (if missing value - other series will "
            "also have missing value) ?\rYES means to continue,  NO to abort",
            platform::Buttons::YesNoCancel);
        if (a != platform::Answer::Yes) return false;
        UnifyMissingValues(ws);
        changed = true;
        ws.DataModified = true;
        ReportError(true, "ftest1.kMNC....", "", " Data were changed (but NOT SAVED)! \r Now you can run the model", ws);
        return true;
    }
    return true;
}

namespace {

// The multiple regression on the data of ws as they are; memo lines
// appended to out.Memo, the report in ws.ResultLines and out.Lines.
void Multiple(RegressionResult& out, Workspace& ws) {
    out.Series_.Clear();
    out.Lines.clear();
    out.Sr = out.Se = 0.0;
    out.Cases = 0;
    out.Fitted = false;
    // With no series, out stays cleared and Lines and Memo are left untouched.
    if (ws.SeriesCount <= 0) return;
    Series first = ws.SeriesList[1];
    SeriesOwner data;
    FrontaNaRokyUpr(100, first, data.ref());
    // One coefficient per other series plus the intercept.
    int32_t degree = ws.SeriesCount - 1;
    SeriesOwner coefs, fitted;
    double sr = 0.0, se = 0.0;
    out.Fitted = MNC(4, degree, 1, data.get(), coefs.ref(), fitted.ref(), sr, se, ws);
    out.Sr = sr;
    out.Se = se;
    FrontaNaRokyUpr(TimePlotOf(ws.SeriesMode).Copy, first, out.Series_.TestValues.ref());
    if (out.Fitted) {
        const std::vector<double> b = CoefficientsOf(coefs.get());
        // The mismatch warning appears only for fewer than 10 series.
        if (int32_t(b.size()) != ws.SeriesCount && ws.SeriesCount < 10)
            platform::MessageDlg(platform::DlgKind::Warning, " Error - Number of coefficients b's does not match ",
                                 platform::Buttons::OK);
        const int32_t p = int32_t(b.size()) - 1;
        // Fitted values per position: missing wherever a series is.
        std::vector<SeriesNode*> nodes(size_t(p) + 1, nullptr);
        // Each predictor's cursor starts at its first node and is walked in step with the first
        // series, so entry i reads series i + 1 at the same position.
        for (int32_t i = 1; i <= p && i + 1 <= ws.SeriesCount; ++i) nodes[size_t(i)] = ws.SeriesList[size_t(i + 1)]->Next;
        SeriesCursor c;
        SeriesOwner aux(NewSeries(first->X, first->Y, c));
        int32_t k = 0;
        for (SeriesNode* y = first->Next; y; y = y->Next) {
            double e = b[0];
            for (int32_t i = 1; i <= p; ++i) {
                SeriesNode*& n = nodes[size_t(i)];
                // Once a predictor is missing, the estimate stays missing for that position, yet
                // every cursor still advances. Example: b = {1, 2}, x_1 = 3 gives 7; a missing x_1
                // gives the missing code.
                if (!n || !Present(n->X)) e = Missing_Values;
                else if (Present(e)) e += b[size_t(i)] * n->X;
                if (n) n = n->Next;
            }
            // The estimate fills both halves of the pair.
            Vloz(++k, ValuePair{e, e}, c);
        }
        aux.get()->Index = k;
        out.Series_.AuxValues.reset(aux.release());
        for (SeriesNode* n = fitted.get()->Next; n; n = n->Next)
            if (Present(n->X)) ++out.Cases;
        fitted.get()->X = first->X;
        out.Series_.FittedValues.reset(fitted.release());

        // Signal assessment: what each predictor moves between its extremes,
        // beside its mean (the mean of that predictor's own series).
        ws.ResultLines.push_back(" Signal Assessment:        Average:     Maximum:    Minimum:");
        for (int32_t i = 1; i <= p && i + 1 <= ws.SeriesCount; ++i) {
            Series xi = ws.SeriesList[size_t(i + 1)];
            const double mean = Prumer_rozpt(0, 1, 0, 0, xi);
            double mx = 0.0, mn = 0.0;
            GetMinNax(0, 1, xi, mx, mn);
            // The signal is b_i times the range of x_i, for example b_i = 0.5 over a range of 4 to
            // 10 gives 3.
            const double signal = b[size_t(i)] * (mx - mn);
            const uint8_t m = ws.SeriesMode;
            ws.ResultLines.push_back("   x_" + std::to_string(i) + ":   " + Num(signal, 3, m) + "               " +
                                  Num(mean, 3, m) + "       " + Num(mx, 3, m) + "       " + Num(mn, 3, m));
        }
        ws.ResultLines.push_back("");
        ws.ResultLines.push_back("");
    }
    // Memo lines are appended rather than replaced, so the stepwise caller can gather them across
    // models.
    out.Lines = ws.ResultLines;
    const std::vector<std::string> memo = ReportMemoLines(out.Lines);
    out.Memo.insert(out.Memo.end(), memo.begin(), memo.end());
}

} // namespace

// An exception is reported and still counts as Done; out may be partly filled.
RegressionOutcome MultipleRegression(RegressionResult& out, Workspace& ws) {
    try {
        Multiple(out, ws);
        return RegressionOutcome::Done;
    } catch (const std::exception& e) {
        ReportException(true, KmncTag, e, ws);
        return RegressionOutcome::Done;
    }
}

RegressionOutcome StepwiseRegression(int32_t which, RegressionResult& out, Workspace& ws) {
    out.Memo.clear();
    out.Lines.clear();
    if (ws.SeriesCount < 3) {
        ReportError(true, StepwiseTag, "", " At least 3 series should be available !", ws);
        return RegressionOutcome::Close;
    }
    // The question comes once, before any model: a "No" ends the whole run.
    if (!ConfirmUnifiedMissing(ws, out.DataChanged)) return RegressionOutcome::Close;
    const int32_t n = ws.SeriesCount;
    // SeriesList is 1-based: saved[0] is unused.
    std::vector<Series> saved(size_t(n) + 1, nullptr);
    for (int32_t i = 1; i <= n; ++i) saved[size_t(i)] = ws.SeriesList[size_t(i)];
    auto restore = [&] {
        for (int32_t i = 1; i <= n; ++i) ws.SeriesList[size_t(i)] = saved[size_t(i)];
        ws.SeriesCount = n;
    };
    try {
        std::vector<std::string> list;
        std::vector<std::string> memo;
        if (which == 1) {
            list.push_back("REGRESSION WITH ALL SERIES");
            memo.push_back("REGRESSION WITH ALL SERIES");
        }
        RegressionResult full;
        Multiple(full, ws);
        // An unfitted full model returns its own lines and memo without the heading of the
        // all-series run.
        if (!full.Fitted) {
            // Without the full model there is nothing to compare with.
            out.Memo = full.Memo;
            out.Lines = std::move(full.Lines);
            out.Series_ = std::move(full.Series_);
            out.Sr = full.Sr;
            out.Se = full.Se;
            return RegressionOutcome::Done;
        }
        // Per-case variances times the cases give the sums of squares of the full model.
        const double N = full.Cases;
        const double sseFull = N * full.Se, ssrFull = N * full.Sr;
        if (which == 1) {
            list.insert(list.end(), full.Lines.begin(), full.Lines.end());
            memo.insert(memo.end(), full.Memo.begin(), full.Memo.end());
        }
        const int32_t p = n - 1;
        // Rotation: the second series goes to the end; each step leaves the
        // last one out and swaps the next predictor there, so that the list
        // is back in its order after the last step.
        Series second = ws.SeriesList[2];
        // For n = 4 the list [1, 2, 3, 4] becomes [1, 3, 4, 2].
        for (int32_t i = 2; i < n; ++i) ws.SeriesList[size_t(i)] = ws.SeriesList[size_t(i + 1)];
        ws.SeriesList[size_t(n)] = second;
        // Step i leaves out series i, that is X_(i-1), because SeriesCount n - 1 hides the last
        // entry. For n = 4: leave out 2, swap to [1, 2, 4, 3]; leave out 3, swap to [1, 2, 3, 4];
        // leave out 4, and the self-swap changes nothing.
        for (int32_t i = 2; i <= n; ++i) {
            if (which == 1 || which == i) {
                const std::string k = std::to_string(i - 1);
                const std::string stars(70, '*');
                const std::string heading = " REGRESSION WITHOUT   X_" + k + "   IN ORIGINAL SERIES ";
                list.push_back(stars);
                list.push_back(heading);
                memo.push_back(stars);
                memo.push_back(heading);
                // The count is lowered only for this one model, so Multiple sees the first n - 1
                // entries.
                ws.SeriesCount = n - 1;
                RegressionResult reduced;
                Multiple(reduced, ws);
                ws.SeriesCount = n;
                list.insert(list.end(), reduced.Lines.begin(), reduced.Lines.end());
                memo.insert(memo.end(), reduced.Memo.begin(), reduced.Memo.end());
                // Removes the last line of the reduced report, for a fitted model one of the two
                // empty lines that Multiple ends with.
                if (!list.empty()) list.pop_back();
                if (!memo.empty()) memo.pop_back();
                // What predictor k adds to the model: one numerator degree
                // of freedom.
                const double dfe = N - p - 1;
                std::string fline = "   F-test : ";
                // F = (SSR_full - N·Sr_reduced) / (SSE_full / dfe). Example: N = 30, p = 3 gives
                // dfe = 26; SSR values of 50 and 40 with SSE_full = 26 give F = 10. Without a
                // value the number is left blank and the rest of the line is still written.
                if (reduced.Fitted && dfe > 0 && sseFull > 0.0)
                    fline += FormatNumber(0, uint8_t(std::min(99, int(Dec_Places) + 2)),
                                          (ssrFull - N * reduced.Sr) / (sseFull / dfe), ws.SeriesMode);
                fline += "  >?  F (alfa; 1, " + std::to_string(int32_t(dfe)) + ") ";
                for (auto* target : {&list, &memo}) {
                    target->push_back(" Contribution of  X_" + k + " to Model : ");
                    target->push_back(fline);
                }
            }
            // The swap runs on every step, even one that is not reported, so the rotation stays
            // right when only one k is chosen.
            std::swap(ws.SeriesList[size_t(i)], ws.SeriesList[size_t(n)]);
        }
        // The result is the full model, while the lines and memo hold the whole stepwise report.
        restore();
        out.Series_ = std::move(full.Series_);
        out.Sr = full.Sr;
        out.Se = full.Se;
        out.Cases = full.Cases;
        out.Fitted = true;
        out.Memo = std::move(memo);
        out.Lines = list;
        ws.ResultLines = std::move(list);
        return RegressionOutcome::Done;
    } catch (const std::exception& e) {
        restore();
        ReportException(true, StepwiseTag, e, ws);
        return RegressionOutcome::Done;
    }
}
