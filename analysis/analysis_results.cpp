/*
 * Turns an analysis computation into what the analysis window shows, saves and graphs.
 * ComputeAnalysis runs one kind on the gap-free values that GapFreeRun supplies and fills an
 * AnalysisComputation. AnalysisResultLines and AnalysisTableText read that computation's curves as
 * text. NormaliseAnalysis and ConvertAnalysisAxis rewrite the Y or X of the same five curves in
 * place, so the result, level and limits stay on one scale. The parameter helpers offer dialog
 * defaults and read the dialog's texts back, clamping M and the number of frequencies against N
 * and the per-kind limit.
 */
#include "analysis/analysis_results.h"

#include "core/errors.h"
#include "core/modes.h"
#include "core/numtext.h"
#include "core/workspace.h"
#include "core/gap_free_run.h"
#include "platform/platform.h"

#include <algorithm>
#include <string>
#include <climits>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <optional>

namespace {

namespace k = analysis_kind;

// A linear membership test over a short literal list. The kind groups below are spelled out at
// each use with it.
bool OneOf(uint8_t kind, std::initializer_list<uint8_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Dialogs appear only on interactive runs, so a batch run computes silently and still returns the
// same outcome.
void Tell(const Workspace& ws, platform::DlgKind kind, const std::string& text) {
    if (ws.InteractiveRun) platform::MessageDlg(kind, text, platform::Buttons::OK);
}

// The five curves that rescaling and axis conversion must treat together: the result, its level
// and the three limit curves. Marks and limits then stay comparable with the values.
std::vector<AnalysisCurve*> Curves(AnalysisComputation& c) {
    return {&c.Result, &c.Level, &c.Limits[0], &c.Limits[1], &c.Limits[2]};
}

// Trims and parses the text, then refuses a value outside the 32-bit range instead of truncating
// it. For example "3000000000" gives nullopt, which the caller treats as an input error.
std::optional<int32_t> ParseInt32(const std::string& text) {
    const std::optional<long long> v = ParseInteger(Trim(text));
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return int32_t(*v);
}

} // namespace

const char* const NoAnalysisValuesReason = " No values - the analysis cannot be computed ";

AnalysisOutcome ComputeAnalysis(Workspace& ws, uint8_t kind, Series series, AnalysisOptions options,
                                AnalysisComputation& out) {
    // The tag goes to ReportLocked with the start state, so a locked series is reported under the
    // name of the one-series or two-series routine.
    const std::string tag = IsTwoSeriesKind(kind) ? "fanal.AnalyseTwoSeries" : "fanal.AnalyseSeries";
    // Cleared first, so every early return leaves no curves from an earlier run in out.
    out.Clear();
    try {
        // The lag is checked before the run begins, so an M of 0 or 1 never takes the
        // missing-value lock.
        if (options.LagM <= 1) {
            Tell(ws, platform::DlgKind::Warning, " Incorrect  M - value ");
            return AnalysisOutcome::IncorrectLag;
        }
        GapFreeRun run(ws);
        // The state that ReportLocked hands back chooses the branch. Only Ready goes on to
        // compute.
        switch (ReportLocked(run.Begin(series), tag)) {
        case GapFreeRun::Start::Locked: return AnalysisOutcome::Locked;
        case GapFreeRun::Start::Empty:
            out.Reason = NoAnalysisValuesReason;
            return AnalysisOutcome::Empty;
        case GapFreeRun::Start::Ready: break;
        }
        // The gap-free pairs 1..N, read in place.
        const PairArray& pairs = run.Pairs();
        // Only the local copy of options is changed; the caller's options keep their FirstTime.
        // The computation takes the series header's X as its first time.
        options.FirstTime = series->X;
        const AnalysisStatus status =
            AnalysisCompute(kind, std::span<const ValuePair>(pairs.data() + 1, size_t(run.N())), options, out);
        // The reduced lag is reported before the status is looked at, so the user hears of it
        // whatever the status turns out to be.
        if (out.LagReduced) Tell(ws, platform::DlgKind::Information, " Lag M should not exceed N/2 ! ");
        switch (status) {
        case AnalysisStatus::Done: return AnalysisOutcome::Done;
        case AnalysisStatus::IncorrectLag:
            Tell(ws, platform::DlgKind::Warning, " Incorrect  M - value ");
            return AnalysisOutcome::IncorrectLag;
        case AnalysisStatus::Empty:
            out.Reason = NoAnalysisValuesReason;
            return AnalysisOutcome::Empty;
        case AnalysisStatus::NoSpread: return AnalysisOutcome::NoResult;
        case AnalysisStatus::Interrupted: return AnalysisOutcome::Interrupted;
        }
        // Reached only when status holds a value outside the listed enumerators.
        return AnalysisOutcome::Done;
    } catch (const std::exception& e) {
        // Cleared again so that no part of a result written before the exception is shown.
        out.Clear();
        if (ws.InteractiveRun) platform::ShowWarning("An " + ExceptionClassName(e) + " occurred");
        return AnalysisOutcome::Failed;
    }
}

std::vector<std::string> AnalysisResultLines(uint8_t kind, const AnalysisComputation& c,
                                             const AnalysisLineOptions& options) {
    std::vector<std::string> lines;
    // The lag kinds label rows by lag. All other kinds label them by frequency or harmonic, and
    // only some of those add a period column.
    const bool lags = OneOf(kind, {k::Autocorrelation, k::PartialAutocorrelation, k::CrossCorrelation});
    std::string header;
    if (lags) {
        header = "Lag + Values";
    } else {
        header = std::string(options.UseFrequencies ? "Frequencies" : "Harmonic") + " + Values";
        if (!OneOf(kind, {k::BothSpectraBT, k::CrossSpectrum, k::BothSpectraMesa})) header += " + Periods";
    }
    lines.push_back(header);

    // Limits read beside the rows. The phase angle has none: its lines at
    // +-pi/2 bound the values rather than test them.
    const AnalysisCurve* upperCurve = nullptr;
    const AnalysisCurve* lowerCurve = nullptr;
    if (lags) {
        // The lag kinds are tested against Limits[2] from above and Limits[1] from below. The
        // listed spectra are tested against Limits[2] only, and MESA and the periodogram against
        // their level.
        upperCurve = &c.Limits[2];
        lowerCurve = &c.Limits[1];
    } else if (OneOf(kind, {k::TukeySpectrum, k::BlackmanTukeySpectrum, k::CoSpectrum, k::QuadratureSpectrum,
                            k::CrossSpectrum, k::Coherency, k::Amplitude, k::CrossSpectrumPolar})) {
        upperCurve = &c.Limits[2];
    } else if (kind == k::MesaSpectrum || kind == k::Periodogram) {
        upperCurve = &c.Level;
    }
    // An absent curve counts as none: no row is marked against it and no 95% note follows.
    if (upperCurve && !upperCurve->Present) upperCurve = nullptr;
    if (lowerCurve && !lowerCurve->Present) lowerCurve = nullptr;

    const double missing = options.MissingValue;
    const uint8_t mode = options.SeriesMode;
    // Harmonic numbers print with no decimals in width 4. Frequencies get DecPlaces+2 decimals and
    // a width 4 wider, e.g. DecPlaces 1 gives 3 decimals in width 7.
    const uint8_t d = options.UseFrequencies ? uint8_t(options.DecPlaces + 2) : 0;
    const uint8_t w = uint8_t(d + 4);
    const int32_t M = c.LagM;
    // Lists the kinds that have no period column: the lag kinds and the kinds whose nodes pair two
    // values.
    const bool period = !OneOf(kind, {k::Autocorrelation, k::PartialAutocorrelation, k::BothSpectraBT,
                                      k::CrossCorrelation, k::CrossSpectrum, k::BothSpectraMesa});
    bool upperOn = false, lowerOn = false;
    double upper = 0.0, lower = 0.0;
    size_t ui = 0, li = 0;
    int32_t i = 0;
    // Each limit curve is read in step with the result points. A missing limit value keeps the
    // previous limit in force, and once a limit has been read its flag stays on for all later
    // rows.
    for (const AnalysisPoint& p : c.Result.Points) {
        if (upperCurve && ui < upperCurve->Points.size()) {
            const double y = upperCurve->Points[ui++].Y;
            if (y != missing) {
                upper = y;
                upperOn = true;
            }
        }
        if (lowerCurve && li < lowerCurve->Points.size()) {
            const double y = lowerCurve->Points[li++].Y;
            if (y != missing) {
                lower = y;
                lowerOn = true;
            }
        }
        std::string row;
        // The pair kinds lead each row with the frequency or harmonic of row i. For B&T and the
        // cross spectrum this is i/(2M), e.g. M 10 and row 5 give 0.25. For MESA it is
        // i*0.5/FreqCount.
        if (kind == k::BothSpectraBT || kind == k::CrossSpectrum)
            row = FormatNumber(w, d, options.UseFrequencies ? i / (2.0 * M) : double(i), mode) + " :  ";
        else if (kind == k::BothSpectraMesa)
            row = FormatNumber(w, d, c.FreqCount > 0 ? i * 0.5 / c.FreqCount : 0.0, mode) + " :  ";
        row += " " + FormatNumber(w, d, p.X, mode) + " :  " +
               FormatNumber(10, uint8_t(options.DecPlaces + 2), p.Y, mode);
        // A missing value is never marked. Any other value is marked when it lies above the upper
        // limit or below the lower limit.
        const bool marked = p.Y != missing && ((upperOn && p.Y > upper) || (lowerOn && p.Y < lower));
        row += marked ? " <" : "  ";
        if (period) {
            double P = 0.0;
            // The period is 1/f for frequencies and 2M/k for harmonics, e.g. M 10 and harmonic 4
            // give 5. A zero or missing X prints a period of 0.
            if (p.X != 0.0 && p.X != missing) P = options.UseFrequencies ? 1.0 / p.X : 2.0 * M / p.X;
            row += " ;   " + FormatNumber(10, uint8_t(options.DecPlaces + 3), P, mode);
        }
        lines.push_back(row);
        ++i;
    }
    lines.push_back("");
    // The note appears only when an upper limit value was actually read.
    if (upperOn) lines.push_back("Mark \"<\" is used where the value exceeds 95%");
    if (OneOf(kind, {k::BlackmanTukeySpectrum, k::BothSpectraBT, k::CoSpectrum, k::QuadratureSpectrum,
                     k::CrossSpectrum, k::Coherency, k::Amplitude, k::PhaseAngle, k::CrossSpectrumPolar})) {
        lines.push_back("(Spectral estimates (B&T) were ");
        lines.push_back("smoothed by Hamming filter)");
        lines.push_back("");
    } else if (kind == k::TukeySpectrum) {
        lines.push_back("(Spectral estimates were ");
        lines.push_back("smoothed by Hanning filter)");
        lines.push_back("");
    } else if (kind == k::CrossCorrelation) {
        lines.push_back("(Shifted 2nd Series)");
        lines.push_back("");
    }
    // The coherency note depends on the computation having clipped values, not only on the kind.
    if (kind == k::Coherency && c.CoherencyClipped) {
        lines.push_back("(Coherency values outside 0..1 were set to ");
        lines.push_back("the nearer bound)");
        lines.push_back("");
    }
    return lines;
}

namespace {

// A cell of the table: fixed decimals whatever the series mode, so that a
// result is written with the decimals of the result lines and not with the
// residue of its arithmetic; the missing-value code as the data write it.
std::string TableNumber(double v, int decimals, double missing) {
    // A value that is not finite is written as the missing-value code, just like a missing value.
    if (v == missing || !std::isfinite(v)) return ExactRealText(missing);
    std::string text = FormatNumber(0, uint8_t(decimals), v, 1);
    // A result that rounds to the code must not read back as a missing value.
    const std::optional<double> back = ParseReal(text);
    if (back && *back == missing) text = ExactRealText(v);
    return text;
}

// Pads text on the left to the width. A longer text is left as it is, never cut.
std::string PadTo(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

} // namespace

std::string AnalysisTableText(uint8_t kind, const std::vector<AnalysisTableColumn>& columns,
                              const AnalysisTableOptions& options) {
    const double missing = options.MissingValue;
    const bool lags = OneOf(kind, {k::Autocorrelation, k::PartialAutocorrelation, k::CrossCorrelation});
    const bool pairsOfValues = OneOf(kind, {k::BothSpectraBT, k::BothSpectraMesa, k::CrossSpectrum,
                                            k::CrossSpectrumPolar});
    auto present = [](const AnalysisTableColumn& c) { return c.Curve && c.Curve->Present; };
    // When no column has a present curve the table is an empty string, with no header either.
    if (std::none_of(columns.begin(), columns.end(), present)) return {};
    const int valueDecimals = options.DecPlaces + 2;
    constexpr size_t cellWidth = 12;
    std::string text;

    // Pair kinds are not merged by key. Row i takes point i of every curve, and a shorter or
    // absent curve fills its cells with the missing code.
    if (pairsOfValues) {
        size_t rows = 0;
        for (const AnalysisTableColumn& c : columns)
            if (present(c)) rows = std::max(rows, c.Curve->Points.size());
        text += PadTo("Line", 6);
        for (const AnalysisTableColumn& c : columns)
            text += " " + PadTo(c.Name + "_1", cellWidth) + " " + PadTo(c.Name + "_2", cellWidth);
        text += "\n";
        for (size_t i = 0; i < rows; ++i) {
            text += PadTo(std::to_string(i + 1), 6);
            for (const AnalysisTableColumn& c : columns) {
                const bool has = present(c) && i < c.Curve->Points.size();
                const double x = has ? c.Curve->Points[i].X : missing, y = has ? c.Curve->Points[i].Y : missing;
                text += " " + PadTo(TableNumber(x, valueDecimals, missing), cellWidth) + " " +
                        PadTo(TableNumber(y, valueDecimals, missing), cellWidth);
            }
            text += "\n";
        }
        return text;
    }

    // Every lag, frequency or harmonic of any series, in order.
    std::vector<double> keys;
    for (const AnalysisTableColumn& c : columns)
        if (present(c))
            for (const AnalysisPoint& p : c.Curve->Points)
                if (p.X != missing) keys.push_back(p.X);
    // Sorting and then removing duplicates gives one row for a key that several series share.
    // Missing X values were already left out.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // As many decimals as tell every row from its neighbours (frequencies
    // of series of different lengths lie close together).
    int keyDecimals = lags || !options.UseFrequencies ? 0 : options.DecPlaces + 2;
    // The number of decimals rises until no two neighbouring keys print alike, stopping at 12.
    // Because the keys are sorted, neighbours are enough to check. For example 0.100 and 0.1004
    // both print as 0.100 at 3 decimals, so 4 decimals are tried.
    for (; keyDecimals < 12; ++keyDecimals) {
        bool distinct = true;
        std::string previous;
        for (size_t i = 0; i < keys.size() && distinct; ++i) {
            const std::string t = FormatNumber(0, uint8_t(keyDecimals), keys[i], 1);
            distinct = i == 0 || t != previous;
            previous = t;
        }
        if (distinct) break;
    }
    const char* heading = lags ? "Lag" : options.UseFrequencies ? "Frequency" : "Harmonic";
    text += PadTo(heading, cellWidth);
    for (const AnalysisTableColumn& c : columns) text += " " + PadTo(c.Name, cellWidth);
    text += "\n";
    // One cursor per column. Since the keys and each curve's points both ascend, the merge passes
    // over each curve only once.
    std::vector<size_t> next(columns.size(), 0);
    for (double key : keys) {
        text += PadTo(FormatNumber(0, uint8_t(keyDecimals), key, 1), cellWidth);
        for (size_t j = 0; j < columns.size(); ++j) {
            double y = missing;
            if (present(columns[j])) {
                const std::vector<AnalysisPoint>& points = columns[j].Curve->Points;
                // The points of a curve run in the order of their X.
                while (next[j] < points.size() && (points[next[j]].X == missing || points[next[j]].X < key))
                    ++next[j];
                // A point is used only when its X equals the key exactly. A curve without this key
                // leaves the missing code in its cell.
                if (next[j] < points.size() && points[next[j]].X == key) y = points[next[j]++].Y;
            }
            text += " " + PadTo(TableNumber(y, valueDecimals, missing), cellWidth);
        }
        text += "\n";
    }
    return text;
}

bool NormaliseAnalysis(AnalysisComputation& c, bool unitRange, double missingValue) {
    // Both the result and the level are needed. Without them nothing is changed and false is
    // returned.
    if (!c.Result.Present || !c.Level.Present) return false;
    double hi = -1e30, lo = 1e30, sum = 0.0;
    for (const AnalysisPoint& p : c.Result.Points) {
        hi = std::max(hi, p.Y);
        lo = std::min(lo, p.Y);
        sum += p.Y;
    }
    // For % Variance lo becomes 0 and hi a hundredth of the sum, so each value becomes its share
    // of the sum in per cent. For example values 1 and 3 sum to 4, hi is 0.04, and 1 becomes 25.
    if (!unitRange) {
        lo = 0.0;
        hi = sum / 100.0;
    }
    for (AnalysisCurve* curve : Curves(c))
        for (AnalysisPoint& p : curve->Points)
            if (p.Y != missingValue) p.Y = hi == lo ? 0.0 : (p.Y - lo) / (hi - lo);
    return true;
}

void ConvertAnalysisAxis(AnalysisComputation& c, bool toFrequencies, double missingValue) {
    // With LagM 0 there is no scale, so every X is left as it is.
    const double twoM = 2.0 * c.LagM;
    if (twoM == 0.0) return;
    for (AnalysisCurve* curve : Curves(c))
        for (AnalysisPoint& p : curve->Points)
            if (p.X != missingValue) p.X = toFrequencies ? p.X / twoM : p.X * twoM;
}

Series AnalysisCurveSeries(const AnalysisCurve& curve) {
    if (!curve.Present) return nullptr;
    SeriesCursor cursor;
    // A series header counts its nodes, whatever count the curve carries
    // (every reader of a series checks it).
    Vytvor(int32_t(curve.Points.size()), ValuePair{curve.HeaderX, curve.HeaderY}, cursor);
    // s holds the new head while the nodes are added. release hands it to the caller.
    SeriesOwner s(cursor.Current);
    for (const AnalysisPoint& p : curve.Points) Vloz(p.Index, ValuePair{p.X, p.Y}, cursor);
    return s.release();
}

Series AnalysisCurveOnGrid(const AnalysisCurve& curve, const AnalysisCurve& result) {
    if (!curve.Present) return nullptr;
    // Only a curve of exactly two points, over a result of more than two, is spread over the grid.
    // Every other curve is copied as it stands.
    if (curve.Points.size() != 2 || result.Points.size() <= 2) return AnalysisCurveSeries(curve);
    SeriesCursor cursor;
    Vytvor(int32_t(result.Points.size()), ValuePair{curve.HeaderX, curve.HeaderY}, cursor);
    SeriesOwner s(cursor.Current);
    // The line is treated as level: the first point's Y is used at every X of the result, and the
    // second point's Y is not read.
    const double y = curve.Points[0].Y;
    for (const AnalysisPoint& p : result.Points) Vloz(p.Index, ValuePair{p.X, y}, cursor);
    return s.release();
}

AnalysisParameters AnalysisDialogDefaults(uint8_t kind, int32_t N, uint8_t seriesMode) {
    AnalysisParameters p;
    p.N = N;
    // M starts at 20% of N, e.g. N 500 gives 100. An M above 1000 becomes 950.
    p.LagM = int32_t(0.2 * N);
    if (p.LagM > 1000) p.LagM = 950;
    // Four times M is offered, with a floor of 50: M 10 gives 50, M 100 gives 400.
    p.FreqCount = 4 * p.LagM > 50 ? 4 * p.LagM : 50;
    if (OneOf(kind, {k::DynamicMesa3D, k::DynamicMesaSignificant3D, k::DynamicMesaSignificant2D})) p.FreqCount = 50;
    // The offer itself never needs the correction.
    p.FreqCount = std::min(p.FreqCount, MaxFrequencyCount(kind));
    if (IsMovingWindowKind(kind)) {
        p.StepLength = 30;
        // Monthly or daily pairs; a single monthly or daily series keeps 30.
        if (IsTwoSeriesMode(seriesMode) && IsMonthlyCode(seriesMode)) p.StepLength = 360;
        if (IsTwoSeriesMode(seriesMode) && IsDailyCode(seriesMode)) p.StepLength = 930;
        // The start step is a twentieth of N, with 950 in place of anything above 1000. The
        // significant 2D kind uses N/1000+1 instead, e.g. N 5000 gives 6.
        p.StartStep = N / 20;
        if (p.StartStep > 1000) p.StartStep = 950;
        if (kind == k::DynamicMesaSignificant2D) p.StartStep = N / 1000 + 1;
        // For the moving-window kinds, M follows the window instead of N. It is 20% of L for kind
        // values of 40 and above and 30% below, e.g. L 30 gives 6 or 9.
        p.LagM = int32_t(std::nearbyint((kind >= 40 ? 0.2 : 0.3) * p.StepLength));
    }
    return p;
}

AnalysisParameters AnalysisWindowDefaults(uint8_t kind, int32_t N) {
    AnalysisParameters p;
    p.N = N;
    p.LagM = int32_t(0.2 * N);
    // Unlike the dialog, this uses twice M with a floor of 50, and there is no cap and no window
    // setting.
    p.FreqCount = 2 * p.LagM > 50 ? 2 * p.LagM : 50;
    if (OneOf(kind, {k::DynamicMesa3D, k::DynamicMesaSignificant3D, k::DynamicMesaSignificant2D})) p.FreqCount = 50;
    return p;
}

std::string AnalysisShareText(int32_t N, uint8_t seriesMode) {
    // Each share is printed with the given series mode and 0 requested decimals.
    return "(10% N = " + FormatNumber(0, 0, 0.1 * N, seriesMode) + " ;  20% N = " +
           FormatNumber(0, 0, 0.2 * N, seriesMode) + " ;  30% N = " + FormatNumber(0, 0, 0.3 * N, seriesMode) + ")";
}

int32_t MaxFrequencyCount(uint8_t kind) { return IsMovingWindowKind(kind) ? 1000 : 20000; }

bool ReadAnalysisParameters(uint8_t kind, const std::string& lag, const std::string& frequencies,
                            const std::string& stepLength, const std::string& startStep,
                            AnalysisParameters& p, std::vector<std::string>& notes,
                            std::string* refusal) {
    // The notes and the refusal are emptied first, so a false return never carries texts from an
    // earlier call.
    notes.clear();
    if (refusal) refusal->clear();
    const std::optional<int32_t> m = ParseInt32(lag);
    if (!m) return false;
    p.LagM = *m;
    // An M above N is replaced by 20% of N, with a note. For example N 100 and M 150 give M 20.
    if (p.N < p.LagM) {
        p.LagM = int32_t(0.2 * p.N);
        notes.push_back(" Lag M should not exceed N ! (M = 20% N = " + std::to_string(p.LagM) + " is used) ");
    }
    // Only these kinds read the frequency text. Every other kind keeps the FreqCount that p
    // already holds.
    if (kind == k::MesaSpectrum || IsMovingWindowKind(kind) || kind == k::BothSpectraMesa) {
        const std::optional<int32_t> f = ParseInt32(frequencies);
        if (!f) return false;
        p.FreqCount = *f;
    }
    if (IsMovingWindowKind(kind)) {
        const std::optional<int32_t> l = ParseInt32(stepLength);
        if (!l) return false;
        const std::optional<int32_t> s = ParseInt32(startStep);
        if (!s) return false;
        // A window shorter than M lowers M to a fifth of it, which must
        // leave M at 2 at least; so L below M must be 10 or more. An M the
        // user typed too small is refused as M, later.
        const int32_t shortest = std::max<int32_t>(2, std::min<int32_t>(p.LagM, 10));
        const FieldRule lengthRule = FieldRule::Whole("Number of Values for 1 Step", shortest);
        const FieldRule stepRule = FieldRule::Whole("Start Step", 1);
        // The window length is checked before the start step, so only the first refused field is
        // named.
        const FieldRule* refused = *l < shortest ? &lengthRule : *s < 1 ? &stepRule : nullptr;
        if (refused) {
            if (refusal) *refusal = FieldRefusal(refused == &lengthRule ? stepLength : startStep, *refused);
            return false;
        }
        p.StepLength = *l;
        p.StartStep = *s;
        // A window shorter than M lowers M to a fifth of L, e.g. L 12 and M 20 give M 2.
        if (p.StepLength < p.LagM) p.LagM = int32_t(0.2 * p.StepLength);
    }
    // The comparison is made in floating point, so an odd N allows the rounded-down half. For
    // example N 101 keeps M 50, while M 51 becomes 101/2 = 50.
    if (p.N / 2.0 < p.LagM) {
        notes.push_back(" Lag M should not exceed N/2 ! ");
        p.LagM = p.N / 2;
    }
    if (p.FreqCount < p.LagM) {
        notes.push_back(" Number of frequencies should not be less than lag M ");
        // The cap below is applied after this raise, so when M exceeds the cap the cap wins.
        p.FreqCount = p.LagM;
    }
    const int32_t most = MaxFrequencyCount(kind);
    if (p.FreqCount > most) {
        notes.push_back(" Number of frequencies should not exceed " + std::to_string(most) + " ! ");
        p.FreqCount = most;
    }
    // The periodogram always uses M = N, whatever was read and whatever notes were given.
    if (kind == k::Periodogram) p.LagM = p.N;
    return true;
}
