/*
 * Runs one single-series test (the normal-distribution test or a change-point test) on the
 * gap-free values of a series and turns the result into a report: labels with their shown flags, a
 * mark, a summary line, a test-value series and detail lines. RunSingleSeriesTest collects the
 * values through GapFreeRun and computes the test. It then hands the result to NormalReport or
 * ChangePointReport, which fill the report and a shared SingleTestDetails. The per-split lines of
 * that details object are formatted only when Details() is first read, and then kept. The closing
 * functions at the end build the footer lines of overviews from the last series in the workspace.
 */
#include "homogeneity/single_series_report.h"

#include "core/copies.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/time_axis.h"
#include "core/settings.h"
#include "core/stat_arrays.h"
#include "core/modes.h"
#include "core/paths.h"
#include "core/workspace.h"
#include "homogeneity/change_point_tests.h"
#include "homogeneity/computation_status.h"
#include "homogeneity/normal_distribution.h"
#include "core/gap_free_run.h"

#include <algorithm>
#include <cmath>
#include <optional>

// Detail report of one run: fixed head and tail lines plus the numbers for the per-split lines in
// between, kept unformatted until someone reads them.
struct SingleTestDetails {
    std::vector<std::string> Head;  // the lines before the per-split lines
    std::vector<std::string> Tail;  // and after them
    // Per-split line j: indent, the time of position FirstPosition + j,
    // ":  " and Statistic[j]; the Mann-Whitney-Pettitt lines carry the rank
    // before and the p-value after it.
    std::vector<double> Statistic, Ranks;
    // The p-value of a Pettitt line is exp(-6 K^2 / PScale); only the detail
    // lines read it, so it is computed when they are written.
    double PScale = 1.0;
    int32_t FirstPosition = 1;
    bool Pettitt = false;
    // The formatting of the run: decimals, the series mode (monthly and
    // daily data take automatic decimals), the time axis. The per-split
    // lines exist only when no value was missing, so position k is the k-th
    // step of the axis.
    uint8_t Decimals = 0;
    uint8_t SeriesMode = 0;
    DetailTimes Times;

    // The lines are written on the first call and cached, so any field changed after that call no
    // longer shows in the result.
    const std::vector<std::string>& Lines() const {
        if (!written_) written_ = Write();
        return *written_;
    }

private:
    // Builds Head, then one line per entry of Statistic, then Tail. For a Pettitt line the p-value
    // follows from K: with n = 10, PScale = 1000 + 100 = 1100, and K = 20 gives exp(-6 * 400 /
    // 1100) = exp(-2.18), about 0.113.
    std::vector<std::string> Write() const {
        std::vector<std::string> lines;
        lines.reserve(Head.size() + Statistic.size() + Tail.size());
        lines = Head;
        // Statistics get two decimals more than the run's setting; for example, Decimals 1 writes
        // them with 3.
        const uint8_t d = uint8_t(Decimals + 2);
        for (size_t j = 0; j < Statistic.size(); ++j) {
            std::string& line = lines.emplace_back();
            line.reserve(Pettitt ? 56 : 24);
            line += ' ';
            // Line j belongs to position FirstPosition + j, so FirstPosition must match the first
            // position whose statistic is Statistic[0].
            Times.Append(line, FirstPosition + int32_t(j));
            line += ":  ";
            if (Pettitt) {
                // Ranks is read at the same index as Statistic; in the Pettitt case both are cut
                // to n entries in ChangePointReport.
                AppendNumber(line, 6, 0, Ranks[j], SeriesMode);
                line += ", ";
            }
            AppendNumber(line, 10, d, Statistic[j], SeriesMode);
            if (Pettitt) {
                line += ", ";
                AppendNumber(line, 10, d, std::exp(-6.0 * Statistic[j] * Statistic[j] / PScale), SeriesMode);
                line += ", ";
            }
        }
        lines.insert(lines.end(), Tail.begin(), Tail.end());
        return lines;
    }
    // Mutable so that the const Lines() can fill the cache.
    mutable std::optional<std::vector<std::string>> written_;
};

const std::vector<std::string>& SingleTestDetailLines(const SingleTestDetails& details) { return details.Lines(); }

// Without a details object the caller gets a reference to one static empty list, which stays valid
// for any lifetime.
const std::vector<std::string>& SingleTestReport::Details() const {
    static const std::vector<std::string> none;
    return DetailSource ? DetailSource->Lines() : none;
}

namespace {

// Maps the test kind to the tag used in error and exception messages; any kind not listed gets the
// penalized maximal t-test tag, just as the default case of ChangePointReport handles it.
const char* TagOf(uint8_t kind) {
    switch (kind) {
    case 2: return "ftest1.NormalDistr...";
    case 4: return "ftest1.CumDev...";
    case 5: return "ftest1.StudTTest...";
    case 6: return "ftest1.Worsley...";
    case 7: return "ftest1.Bayesian...";
    case 8: return "ftest1.Mann_Whitney_Pettit...";
    default: return "!ftest1.Penalized_maximal_ttest...";
    }
}

std::string Int(int32_t n) { return std::to_string(n); }

// Numbers as the series mode of the tested data writes them (monthly and
// daily data take automatic decimals).
struct Numbers {
    uint8_t mode;
    // Width 0 writes the number without padding, and Wide pads to 10; both use two decimals more
    // than Dec_Places.
    std::string Num(double x) const { return FormatNumber(0, uint8_t(Dec_Places + 2), x, mode); }
    std::string Wide(double x) const { return FormatNumber(10, uint8_t(Dec_Places + 2), x, mode); }
    std::string Fixed(uint8_t width, uint8_t decimals, double x) const {
        return FormatNumber(width, decimals, x, mode);
    }
};

// Marks labels first through last, both inclusive, as shown; this file uses indices up to 10, so
// Shown must hold at least 11 flags.
void Show(SingleTestReport& r, int first, int last) {
    for (int i = first; i <= last; ++i) r.Shown[size_t(i)] = true;
}

// Fills the heading lines, tail lines, labels, mark and summary for one change-point kind. It then
// hands the statistics to details when per-split lines apply, and builds the test-value series
// with the gaps put back.
void ChangePointReport(Workspace& ws, uint8_t kind, const GapFreeRun& run,
                       ChangePointComputation& c, SingleTestReport& r, SingleTestDetails& details) {
    const uint8_t mode = ws.SeriesMode;
    const Numbers f{mode};
    auto Num = [&f](double x) { return f.Num(x); };
    const int32_t n = c.N;
    // The missing-data line is appended to the headings and tails only when values were missing;
    // otherwise it is an empty string.
    const std::string note = run.Missing() >= 1 ? run.MissingLine() : "";
    std::vector<std::string>& d = details.Head;
    // A series without a split that changes anything reports no year.
    const std::string year = c.ChangePosition > 0 ? run.TimeText(c.ChangePosition) : "";
    // Without a change position the change time stays 0, which is also the value the report had
    // after its reset.
    const double changeTime = c.ChangePosition > 0 ? run.Time(c.ChangePosition) : 0.0;
    const double firstYear = run.First();
    // The per-split lines are written when read: the numbers (moved over
    // once the test values are made of them) and the formatting of this run.
    bool splitLines = false;
    // Called only in the cases that have per-split lines. The flag it sets decides, after the
    // switch, whether c.Statistic is moved into details.
    auto perSplit = [&] {
        if (run.Missing() > 0) return;
        splitLines = true;
        details.FirstPosition = c.FirstPosition;
        details.Decimals = Dec_Places;
        details.SeriesMode = mode;
        details.Times = DetailTimes{firstYear, run.FirstStepTime(), mode, ws.DateSeries, ws.FirstDateValue, ws.FirstDateDay};
    };
    std::vector<std::string>& tail = details.Tail;
    // A run without result keeps its statistics out of sight: the saved
    // and drawn test values are missing values, the details name the reason.
    const bool noResult = !c.NoResult.empty();
    // The fill happens before the switch, so in every case the series built from c.Statistic
    // already holds missing values.
    if (noResult) std::fill(c.Statistic.begin(), c.Statistic.end(), Missing_Values);
    // Stays null for the Bayesian case and for a too-short PMT; then no test values are attached.
    Series values = nullptr;
    switch (kind) {
    case 4: {
        d = {" Cumulative Deviations     " + note, " Values of Statistic  Q/Sqrt(N)",
             "    (statistics are \"shifted\" backwards) ", ""};
        perSplit();
        tail.push_back(note);
        values = run.StatisticSeries(c.Statistic, c.FirstPosition);
        r.ChangeYear = changeTime;
        r.Label = {"", "", "First Year of Change: ", " " + year, "             Q/Sqrt(N) = ", " " + Num(c.Value),
                   "                      N = ", Int(n), "         R/Sqrt(N) = ", Num(c.Second), ""};
        Show(r, 2, 9);
        // Two marks in a row: the first compares Q/Sqrt(N) with 1.39, the second compares
        // R/Sqrt(N) with 1.75. For example, values of 1.5 and 1.2 give ExceedsMark followed by
        // PassMark.
        r.MarkText = std::string(c.Value > 1.39 ? ExceedsMark : PassMark) + (c.Second > 1.75 ? ExceedsMark : PassMark);
        r.SummaryText = r.Label[3] + " " + r.MarkText + " " + r.Label[5] + ", " + r.Label[9] + ";   " + r.Label[7] + "; ";
        break;
    }
    case 5: {
        d = {" Students's t-test    " + note, " Values of Statistic  t ", ""};
        perSplit();
        tail.insert(tail.end(), {"", note, ""});
        values = run.StatisticSeries(c.Statistic, c.FirstPosition);
        r.ChangeYear = changeTime;
        const SplitDetails& s = c.Split;
        // Fewer than three values leave no degrees of freedom.
        const int32_t df = std::max(n - 2, 0);
        // A part without spread has no variance to compare (no F), and
        // parts whose deviations are all alike no Levene's F: " - ".
        const bool fKnown = s.Df1 > 0 && s.Df2 > 0;
        const std::string fText = fKnown ? Num(s.F) : " - ";
        const std::string leveneText = s.LeveneF == Missing_Values ? " - " : Num(s.LeveneF);
        const std::string welchText = s.WelchT == Missing_Values ? " - " : Num(s.WelchT);
        r.Label = {"", "", "First Year of Change: ", " " + year, " D.of Fr.: " + Int(df) + ";      t = ",
                   " " + Num(c.Value), "D.of Fr. horiz.&vert.: ", Int(std::max(s.Df1, 0)) + "/" + Int(std::max(s.Df2, 0)),
                   "                   F = ", fText, ""};
        Show(r, 2, 9);
        // The separate-variances t is the one to read when the variances
        // of the two parts differ: its line shows when their ratio F
        // exceeds 2, with the 95 % value of t for its degrees of freedom.
        if (fKnown && s.F > 2.0 && s.WelchT != Missing_Values) {
            r.Label[10] = "(If not F-test then t-test = " + Num(s.WelchT) + " <? " +
                          Num(TCritical(95, s.WelchDf)) + "_95%)";
            r.Shown[10] = true;
        }
        // A zero or missing statistic never gets the exceeding mark, whatever value t95 has.
        const double t95 = TCritical(95, n - 2);
        const bool exceeds = c.Value >= t95 && c.Value != Missing_Values && c.Value != 0.0;
        r.MarkText = exceeds ? ExceedsMark : PassMark;
        r.SummaryText = r.Label[3] + " " + r.MarkText + " " + r.Label[5] + " (" + welchText + ")" + ", " +
                        Int(df) + ";  " + r.Label[9] + ", " + r.Label[7] + "; " + " [F=" + leveneText +
                        ", " + Int(s.LeveneDf1) + "/" + Int(s.LeveneDf2) + "]; " + s.Text;
        break;
    }
    case 6: {
        d = {" Worsley's Likelihood Ratio Test   " + note, " Values of Statistic  W",
             "    (statistics are \"shifted\" backwards) ", ""};
        perSplit();
        tail.push_back(note);
        values = run.StatisticSeries(c.Statistic, c.FirstPosition);
        // ChangeYear is not set for Worsley's test, so it keeps the 0 from the reset in
        // RunSingleSeriesTest, and no mark is written.
        r.Label = {"", "", "First Year of Change: ", " " + year, "                     W = ", " " + Num(c.Value),
                   "                   N = ", Int(n), "", "", ""};
        Show(r, 2, 7);
        r.SummaryText = r.Label[3] + ",  " + r.Label[5] + ";  " + r.Label[7];
        break;
    }
    case 7: {
        // The Bayesian report has no per-split lines and no test-value series, only labels 2 to 5
        // and 8 to 9.
        d = {"Bayesian Procedures    " + note};
        r.Label = {"", "", "             N = ", Int(n), "             U  = ", " " + Num(c.Value), "", "",
                   "             A  = ", Num(c.Second), ""};
        Show(r, 2, 5);
        Show(r, 8, 9);
        r.SummaryText = r.Label[5] + ",  " + r.Label[9] + ";  " + r.Label[3];
        break;
    }
    case 8: {
        d = {"Mann-Whitney-Pettit test    " + note,
             "  Year:    order,    K(k,n),      p(k) (i.e. p(K(k,n)) = p-values) "};
        // Pettitt lines number the splits from position 1 and carry the first n ranks; with
        // missing values none of them are kept.
        if (run.Missing() == 0) {
            perSplit();
            details.FirstPosition = 1;
            details.Pettitt = true;
            details.Ranks.assign(c.Ranks.begin(), c.Ranks.begin() + n);
            const double nn = n;
            // PScale = n^3 + n^2; for example, n = 10 gives 1100.
            details.PScale = nn * nn * nn + nn * nn;
        }
        tail.push_back(note);
        values = run.StatisticSeries(c.Statistic, c.FirstPosition);
        r.ChangeYear = changeTime;
        r.Label = {"", "", "First Year of Change (k): ", " " + year, "                   K(k,n) = ",
                   " " + Num(c.Value), "                   N = ", n > 0 ? Int(n) : "",
                   "                   p(k) = ", Num(c.Second), ""};
        Show(r, 2, 9);
        const double nn = n, scale = nn * nn * nn + nn * nn;
        // Solves exp(-6 K^2 / scale) = a for K. With n = 10 and a = 0.05: -ln 0.05 is about 2.996,
        // times 1100 / 6 gives about 549, and the square root is about 23.4.
        auto critical = [&](double a) { return std::sqrt(-std::log(a) * scale / 6.0); };
        r.MemoLines = {"", "See details for p-values ...", "", "Critical values:",
                       "   p=0.05, n=" + Int(n) + ":    " + Num(critical(0.05)),
                       "   p=0.01, n=" + Int(n) + ":    " + Num(critical(0.01))};
        // The "<" mark is set only for a p-value in [0, 0.05); a negative p-value gets no mark.
        r.MarkText = c.Second >= 0.0 && c.Second < 0.05 ? " < ," : "  ,";
        r.SummaryText = r.Label[3] + r.MarkText + r.Label[5] + ";  " + r.Label[9] + "; " + r.Label[7];
        break;
    }
    default: {
        d = {" Penalized maximal t-test (PMT):    " + note, " Values of Statistic  t ", ""};
        // A too-short series gets only the message and the count: no per-split lines, no test
        // values and no change year.
        if (c.TooShort) {
            const std::string text = " The test needs at least 4 values ";
            d.push_back(text);
            r.Label = {"", "", text, "", "", "", "                       N = ", Int(n), "", "", ""};
            Show(r, 2, 2);
            Show(r, 6, 7);
            r.MarkText = PassMark;
            r.SummaryText = text + r.MarkText;
            break;
        }
        perSplit();
        tail.insert(tail.end(), {"", note, ""});
        values = run.StatisticSeries(c.Statistic, c.FirstPosition);
        r.ChangeYear = changeTime;
        // The critical value and the unusual flag go into the report as the computation gave them;
        // a critical value of 0 or below means there is no verdict.
        r.Critical = c.Second;
        r.Unusual = c.Unusual;
        r.Label = {"", "", "First Year of Change: ", " " + year, "                 P(k)T(k) = ", " " + Num(c.Value),
                   "                       N = ", Int(n), "", "", ""};
        Show(r, 2, 7);
        // Without a critical value for this length there is no verdict.
        const bool exceeds = c.Second > 0.0 && c.Value >= c.Second && c.Value != Missing_Values && c.Value != 0.0;
        r.MarkText = exceeds ? ExceedsMark : PassMark;
        r.SummaryText = r.Label[3] + " " + r.MarkText + " " + r.Label[5] + "    (" +
                        (c.Second > 0.0 ? Num(c.Second) : std::string("no critical value")) + ")";
        break;
    }
    }
    // Applied after the switch so that every kind ends in the same shape whatever its case wrote.
    // Note that values was already built from the statistics filled with missing values.
    if (noResult) {
        // The reason in place of every number: no time, no statistic, no
        // mark; the count of values tested stays.
        const std::string why = Trim(c.NoResult);
        r.ChangeYear = 0.0;
        r.Critical = 0.0;
        r.Unusual = 0;
        r.Label = {"", "", " " + why, "", "", "", "                   N = ", Int(n), "", "", ""};
        r.Shown = {};
        Show(r, 2, 2);
        Show(r, 6, 7);
        r.MarkText.clear();
        r.MemoLines.clear();
        r.SummaryText = " " + why;
        // Keeps at most the title line of the heading before adding the reason.
        d.resize(std::min<size_t>(d.size(), 1));
        d.push_back(" " + why);
        tail.clear();
        splitLines = false;
    }
    if (splitLines) {
        // The move must come after the StatisticSeries calls in the switch, which read
        // c.Statistic; after the move c.Statistic is left empty.
        details.Statistic = std::move(c.Statistic);
        // The Pettitt statistics are cut to n entries, the same length as the ranks that are
        // printed beside them.
        if (details.Pettitt) details.Statistic.resize(size_t(n));
    }
    if (!values) return;
    SeriesOwner owned(values);
    // The test values are built from the gap-free run; RestoreGaps puts the missing places back so
    // that the series lines up with the original positions.
    if (run.Missing() > 0) run.RestoreGaps(owned.ref(), c.FirstPosition);
    r.TestValues = std::move(owned);
}

// Proposes classes, lets the caller accept or change them, computes counts and expected
// frequencies, and writes one detail line per class. It also builds two series over the class
// middles: the observed counts (TestValues) and the expected frequencies (AuxValues).
void NormalReport(Workspace& ws, const std::vector<double>& x, const SingleTestOptions& o,
                  SingleTestReport& r, SingleTestDetails& details) {
    const Numbers f{ws.SeriesMode};
    auto Num = [&f](double v) { return f.Num(v); };
    auto Fixed = [&f](uint8_t width, uint8_t decimals, double v) { return f.Fixed(width, decimals, v); };
    const uint8_t dp = Dec_Places;
    std::vector<std::string>& d = details.Head;
    d = {"Test for Normal Distribution", "Intervals & Middles + Frequencies and Values of Normal Distr."};
    // Values that cannot be tested give their reason in place of every
    // number (no classes to ask for, no chi-square of nothing).
    const std::string noResult = NormalDistrNoResult(x);
    if (!noResult.empty()) {
        const std::string why = Trim(noResult);
        r.NoResult = noResult;
        d.push_back("");
        d.push_back(" " + why);
        r.Label = {"", "", " " + why, "", "", "", "                 N = ", Int(int32_t(x.size())), "", "", ""};
        Show(r, 2, 2);
        Show(r, 6, 7);
        r.MarkText.clear();
        r.SummaryText = " " + why;
        return;
    }
    NormalClassChoice choice = ProposeNormalClasses(x, Missing_Values);
    // A false answer from the callback cancels the run: InputAccepted becomes false, and
    // RunSingleSeriesTest then returns Empty.
    if (o.ChooseClasses && !o.ChooseClasses(choice.Width, choice.Start)) {
        r.InputAccepted = false;
        return;
    }
    NormalDistrOptions options;
    options.DecPlaces = dp;
    options.SampleDeviation = Stat_Pop;
    options.MissingValue = Missing_Values;
    NormalDistrComputation c;
    NormalDistrCompute(x, choice, options, c);
    // Too many classes is reported as an error, but the report still goes on with whatever classes
    // were computed.
    if (c.ClassesWanted != 0) {
        const std::string text =
            c.ClassesWanted == NormalClassesUncountable
                ? " The values span more than the largest number: no intervals can be drawn "
                : " Too many intervals (" + std::string(c.ClassesWanted == INT32_MAX ? "more than " : "") +
                      Int(c.ClassesWanted) + ", at most " + Int(options.MaxClasses) + ") - choose a wider interval ";
        ReportError(true, TagOf(2), "", text, ws);
        d.push_back(text);
    }
    // The upper bound of a class is one unit of the last decimal below the next lower bound; for
    // example, dp = 1, lower 10.0 and width 2.0 give "10.0 - 11.9".
    const double unit = std::pow(10.0, -double(dp));
    SeriesCursor tc, ac;
    // Both series start from the first class middle (0 without classes) and then get one pair per
    // class at positions 1 to j.
    const double head = c.Classes.empty() ? 0.0 : c.Classes.front().Middle;
    Vytvor(0, ValuePair{head, head}, tc);
    r.TestValues.reset(tc.Current);
    Vytvor(0, ValuePair{head, head}, ac);
    r.AuxValues.reset(ac.Current);
    int32_t j = 0;
    for (const NormalClass& k : c.Classes) {
        d.push_back("(" + Fixed(10, dp, k.Lower) + " - " + Fixed(10, dp, k.Lower + c.Width - unit) +
                    "); " + Fixed(10, uint8_t(dp + 1), k.Middle) + "  " + Fixed(10, 0, k.Count) +
                    "; " + Fixed(10, uint8_t(dp + 2), k.Expected));
        ++j;
        Vloz(j, ValuePair{k.Middle, double(k.Count)}, tc);
        Vloz(j, ValuePair{k.Middle, k.Expected}, ac);
    }
    // Index records j, the number of class pairs added to each series.
    r.TestValues.get()->Index = j;
    r.AuxValues.get()->Index = j;
    d.push_back("");
    d.push_back("Number of intervals h = " + Fixed(0, dp, c.NonEmpty));
    if (c.NonEmpty != c.Fused) {
        d.push_back(" (During chi-square test by  fusing intervals with");
        d.push_back(" teoretical frequencies < 5 : h = " + Int(c.Fused) + ")");
    }
    d.push_back("Intervals with 0 frequencies are not accepted;");
    d.push_back("");
    d.push_back("To change intervals for actual series  double click on panel.");

    // Results above 1e20 are shown as 0.
    const double chi = c.Chi > 1e20 ? 0.0 : c.Chi;
    const double D = c.D > 1e20 ? 0.0 : c.D;
    // A constant series leaves no class for the chi-square: 0 degrees of
    // freedom, not -1.
    const int32_t df = std::max(c.Fused - 1, 0);
    // Both numbers whole, however long their form.
    r.MarkText = Fixed(0, uint8_t(dp + 1), c.Width) + ", " + Fixed(0, uint8_t(dp + 1), c.Start);
    r.Label = {"", "Intervals: " + Fixed(0, uint8_t(dp + 1), c.Width), "Degrees of freedom: ",
               " " + Int(df), "Chi - square: ", " " + Num(chi), "                 N = ", Int(c.N),
               "K&S test:   D = ", Num(D), ""};
    Show(r, 1, 9);
    // The Kolmogorov-Smirnov critical value is given only for more than 40 values; for example, N
    // = 100 gives 1.36 / 10 = 0.136.
    if (c.N > 40) {
        r.Label[10] = "D_krit_95% = " + Num(1.36 / std::sqrt(double(c.N)));
        r.Shown[10] = true;
    }
    r.SummaryText = r.Label[5] + ", " + r.Label[3] + ";  " + r.Label[9] + ", " + r.Label[7] + ";   " + r.MarkText;
}

} // namespace

// Resets the report, starts the gap-free run, and stops at once if the series is locked. Any
// exception is reported under the kind's tag and ends in Failed.
TestOutcome RunSingleSeriesTest(Workspace& ws, uint8_t kind, Series series, const SingleTestOptions& o,
                                SingleTestReport& r) {
    r = SingleTestReport{};
    GapFreeRun run(ws);
    try {
        const GapFreeRun::Start start = ReportLocked(run.Begin(series), TagOf(kind));
        if (start == GapFreeRun::Start::Locked) return r.Outcome = TestOutcome::Locked;
        std::vector<double> x;
        if (start == GapFreeRun::Start::Ready) {
            const PairArray& pairs = run.Pairs();
            x.resize(size_t(run.N()));
            // The pairs are numbered from 1 while x starts at 0, so x[i - 1] holds the X of pair
            // i.
            for (int32_t i = 1; i <= run.N(); ++i) x[size_t(i - 1)] = pairs[size_t(i)].X;
            r.FirstYear = int32_t(run.First());
        }
        r.N = int32_t(x.size());
        // Shared ownership lets the report keep the details after this call, so their lines can be
        // written later when Details() is read.
        auto details = std::make_shared<SingleTestDetails>();
        r.DetailSource = details;
        // The normal test runs even when the run is not Ready, with an empty x; the change-point
        // kinds below need Ready values.
        if (kind == 2) {
            // A series without values still gets its (empty) result.
            NormalReport(ws, x, o, r, *details);
            if (!r.InputAccepted) return r.Outcome = TestOutcome::Empty;
            return r.Outcome = TestOutcome::Done;
        }
        if (start != GapFreeRun::Start::Ready) {
            r.NoResult = NoValuesReason;
            return r.Outcome = TestOutcome::Empty;
        }
        ChangePointOptions options;
        options.SampleDeviation = Stat_Pop;
        options.MiddleOrder = o.MiddleOrder;
        options.MissingValue = Missing_Values;
        options.SeriesMode = ws.SeriesMode;
        options.Stop = o.Stop;
        ChangePointComputation c;
        ChangePointCompute(kind, x, options, c);
        // An interrupted computation returns before any report filling, leaving the details empty.
        if (c.Interrupted) return r.Outcome = TestOutcome::Interrupted;
        // The window shows such a run as it is (no year, no mark); an
        // overview names the reason instead of its numbers.
        r.NoResult = c.NoResult;
        ChangePointReport(ws, kind, run, c, r, *details);
        // With missing values the details written by ChangePointReport are replaced by one line,
        // while the test values and labels stay.
        if (run.Missing() > 0) {
            *details = SingleTestDetails{};
            details->Head = {"No output because of missing data ..."};
        }
        return r.Outcome = TestOutcome::Done;
    } catch (const std::exception& e) {
        ReportException(true, TagOf(kind), e, ws);
        return r.Outcome = TestOutcome::Failed;
    }
}

std::string OverviewTimeText(const Workspace& ws, double time) {
    // For a date series the time is rounded to a whole day and shifted by FirstDateValue -
    // FirstDateDay before it is written as a date.
    if (ws.DateSeries) return DateValueText(std::nearbyint(time) + ws.FirstDateValue - ws.FirstDateDay);
    return FormatNumber(0, 100, time);
}

std::string OverviewPeriodText(const Workspace& ws, double first, int32_t count) {
    // For a date series the period runs from first to first + count - 1; for example, first 10 and
    // count 5 give 10 - 14.
    if (ws.DateSeries) return OverviewTimeText(ws, first) + " - " + OverviewTimeText(ws, first + count - 1);
    return PeriodText(ws.SeriesMode, first, count);
}

std::vector<std::string> SingleSeriesOverviewClosing(const Workspace& ws, const std::string& legend) {
    // SeriesList is indexed up to SeriesCount, so the entry taken is the last series; without any
    // series the count and start are 0.
    Series last = ws.SeriesCount > 0 ? ws.SeriesList[size_t(ws.SeriesCount)] : nullptr;
    const int32_t n = last ? Velikost(last) : 0;
    const double x = last ? last->X : 0.0;
    // The first and the last month (day) of the series, wherever in its
    // year it starts.
    std::vector<std::string> closing = {" ( " + OverviewPeriodText(ws, x, n) +
                                        " ;  n = " + std::to_string(n) + " );   " + legend};
    // For a merged file name, the reference file is the second ':'-separated field of the name,
    // cut to its first ','-separated field.
    if (ws.CurrentFileName.find("> Merged") == std::string::npos) {
        closing.push_back("> :");
    } else {
        std::string second, first;
        StrField(ws.CurrentFileName, ":", 2, second);
        StrField(second, ",", 1, first);
        closing.push_back("> Reference file: " + first);
    }
    return closing;
}

// Footer for a reference overview. Date series use the exact start; monthly and daily series use
// the untruncated start and no space after "("; other series start at the whole part of X.
// Differences or ratios are named before the legend, and the second line names the first file of
// the pair.
std::vector<std::string> ReferenceOverviewClosing(const Workspace& ws, const std::string& legend) {
    Series last = ws.SeriesCount > 0 ? ws.SeriesList[size_t(ws.SeriesCount)] : nullptr;
    const int32_t count = last ? Velikost(last) : 0;
    const double first = last ? std::trunc(last->X) : 0.0;
    std::string footer;
    if (ws.DateSeries && last)
        footer = " ( " + OverviewPeriodText(ws, last->X, count);
    else if (IsMonthlyCode(ws.SeriesMode) || IsDailyCode(ws.SeriesMode))
        footer = " (" + PeriodText(ws.SeriesMode, last ? last->X : 0.0, count);
    else
        footer = " ( " + PeriodText(ws.SeriesMode, first, count);
    footer += " ;  n = " + std::to_string(count) + " );   ";
    if (IsDifferencesMode(ws.SeriesMode)) footer += "(Differences)";
    else if (IsRatiosMode(ws.SeriesMode)) footer += "(Ratios)";
    footer += legend;
    return {footer, "> Reference file: " + FileNameOnly(ws.PairFirstFile)};
}
