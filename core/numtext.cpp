#include "core/numtext.h"

#include "core/errors.h"
#include "core/settings.h"
#include "core/modes.h"
#include "platform/platform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// The fixed form of x with dec decimals by integer arithmetic, when that is
// certain to give the correctly rounded text that std::to_chars gives: the
// scaled value small enough that its one rounding error is far below the
// distance to a tie. Writes into buf (at least 32 characters); false when
// the exact conversion must decide.
bool fastFixed(double x, int dec, char* buf, size_t& len) {
    static constexpr double Pow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11};
    if (dec < 0 || dec > 11) return false;
    const double scaled = x * Pow10[dec];
    if (!(std::fabs(scaled) < 1e11)) return false;  // NaN too
    const double rounded = std::nearbyint(scaled);
    if (std::fabs(scaled - rounded) > 0.4999) return false;
    long long units = static_cast<long long>(rounded);
    const bool negative = units < 0;
    if (negative) units = -units;
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + units % 10);
        units /= 10;
    } while (units > 0);
    while (n < dec + 1) digits[n++] = '0';
    len = 0;
    // A value that rounds to zero prints without its sign.
    if (negative) buf[len++] = '-';
    for (int i = n - 1; i >= 0; --i) {
        buf[len++] = digits[i];
        if (i == dec && dec > 0) buf[len++] = '.';
    }
    return true;
}

std::string toFixed(double x, int decimals) {
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) {
        // Only astronomically large values with many decimals overflow the
        // buffer; they go to scientific form.
        r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 17);
    }
    std::string s(buf, r.ptr);
    // A negative value that rounds to zero prints without its sign.
    if (!s.empty() && s[0] == '-' &&
        s.find_first_not_of("0.", 1) == std::string::npos) {
        s.erase(0, 1);
    }
    return s;
}

// Scientific form: sign position (blank or minus), d.ddd, "E", exponent sign
// and four exponent digits.
std::string toScientific(double x, int digits) {
    char buf[128];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific,
                           digits - 1);
    std::string s(buf, r.ptr); // e.g. "1.2e+06"
    double back = 0;
    auto b = std::from_chars(buf, r.ptr, back);
    if (b.ec != std::errc() || !std::isfinite(back)) {
        // Rounding went past the largest number (1.8e+308): cut the
        // digits instead, so the text still reads as a number.
        r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 17);
        s.assign(buf, r.ptr);
        const size_t keep = digits > 1 ? size_t(digits) + 1 : 1;
        s = s.substr(0, keep) + s.substr(s.find('e'));
    }
    auto e = s.find('e');
    std::string mantissa = s.substr(0, e);
    char sign = s[e + 1];
    std::string exp = s.substr(e + 2);
    while (exp.size() < 4) exp.insert(exp.begin(), '0');
    return std::string(1, std::signbit(x) ? '-' : ' ') + mantissa + "E" + sign + exp;
}

std::string padLeft(const std::string& s, size_t width) {
    if (s.size() >= width) return s;
    return std::string(width - s.size(), ' ') + s;
}

} // namespace

namespace {
// Decimals 100, and every number of a monthly or daily series, mean
// automatic decimals: none for whole numbers, else Dec_Places + 1.
int decimalsFor(uint8_t decimals, double x, uint8_t seriesMode) {
    if (decimals == 100 || IsMonthlyCode(seriesMode) || IsDailyCode(seriesMode))
        return (x - std::trunc(x) == 0.0) ? 0 : Dec_Places + 1;
    return decimals;
}
} // namespace

namespace {
// A real holds 17 significant decimal digits. A fixed form that needs more
// (a number of 1e21 and more, up to 309 digits; a coefficient of variation
// of 10^18 % with its two decimals) prints digits that mean nothing: such
// numbers take the scientific form.
constexpr size_t RealDigits = 17;
constexpr double LongFixedLimit = 1e21;  // certainly more than RealDigits

// The digits of a fixed form from its first one that is not 0.
size_t significantDigits(const std::string& fixed) {
    size_t n = 0;
    for (char c : fixed) {
        if (c < '0' || c > '9' || (n == 0 && c == '0')) continue;
        ++n;
    }
    return n;
}
} // namespace

void FormatNumber(uint8_t width, uint8_t decimals, std::string& text, double x, uint8_t seriesMode) {
    if (!std::isfinite(x)) {
        // A result no real holds (an overflow, 0/0) is no value: it is
        // printed as the missing-value code, as the data mark a missing value.
        const double missing = std::isfinite(Missing_Values) ? Missing_Values : -999.0;
        FormatNumber(width, decimals, text, missing, seriesMode);
        return;
    }
    const int dec = decimalsFor(decimals, x, seriesMode);
    char buf[32];
    size_t len = 0;
    if (fastFixed(x, dec, buf, len) && (width == 0 || len <= width)) {
        text.assign(width > len ? width - len : 0, ' ');
        text.append(buf, len);
        return;
    }
    std::string fixed;
    if (std::fabs(x) < LongFixedLimit) fixed = toFixed(x, dec);
    const bool tooManyDigits = fixed.empty() || significantDigits(fixed) > RealDigits;
    if (width == 0 && tooManyDigits) {
        // Without a width to fill: the significant digits of the decimals
        // asked for, at least six.
        text = toScientific(x, std::clamp(dec + 1, 6, int(RealDigits)));
        if (text[0] == ' ') text.erase(0, 1);
        return;
    }
    text = padLeft(fixed, width);
    if (width > 0 && (text.size() > width || tooManyDigits)) {
        int digits = std::clamp(int(width) - 8, 2, 18);
        text = padLeft(toScientific(x, digits), width);
    }
}

void AppendNumber(std::string& out, uint8_t width, uint8_t decimals, double x, uint8_t seriesMode) {
    const int dec = decimalsFor(decimals, x, seriesMode);
    char buf[32];
    size_t len = 0;
    if (fastFixed(x, dec, buf, len) && (width == 0 || len <= width)) {
        if (width > len) out.append(width - len, ' ');
        out.append(buf, len);
        return;
    }
    std::string text;
    FormatNumber(width, decimals, text, x, seriesMode);
    out += text;
}

std::string FormatNumber(uint8_t width, uint8_t decimals, double x, uint8_t seriesMode) {
    std::string t;
    FormatNumber(width, decimals, t, x, seriesMode);
    return t;
}

std::string FormatYear(uint8_t width, double year) {
    std::string t = FormatNumber(0, 0, year, 1);
    if (t.size() < width) t.insert(0, width - t.size(), ' ');
    return t;
}

double RoundToDigits(int32_t k, double x) {
    long double v = x;
    const int m = std::abs(k);
    if (k < 0) {
        for (int i = 0; i < m; ++i) v *= 10.0L;
        v = std::nearbyint(v);
        for (int i = 0; i < m; ++i) v /= 10.0L;
    } else if (k > 0) {
        for (int i = 0; i < m; ++i) v /= 10.0L;
        v = std::nearbyint(v);
        for (int i = 0; i < m; ++i) v *= 10.0L;
    } else {
        v = std::nearbyint(v);
    }
    return static_cast<double>(v);
}

double StrToValue(const std::string& text, int32_t k) {
    auto v = ParseReal(text);
    if (!v) return Missing_Values;
    return RoundToDigits(k, *v);
}

double RoundToStep(uint8_t k, double x) {
    const double f = double(k) * 10.0;
    if (f == 0.0) return std::nearbyint(x);
    // Near the top of the number range every real is a whole number, a
    // multiple of any step already.
    if (!std::isfinite(f * x)) return x;
    return std::nearbyint(f * x) / f;
}

void CurrentDirPath(std::string& path) {
    path = platform::desktop().currentDir();
    if (path.empty() || path.back() != PathSeparator) path += PathSeparator;
}

void Str_Smaz_Po(bool dropHead, char ch, const std::string& s, std::string& result) {
    if (s.empty()) {
        result.clear();
        return;
    }
    size_t p = s.find(ch);
    size_t i = (p == std::string::npos) ? s.size() : p + 1; // 1-based position
    result = dropHead ? s.substr(i) : s.substr(0, i);
}

void StrCutTimes(bool dropHead, uint8_t n, char ch, const std::string& s, std::string& result) {
    if (std::count(s.begin(), s.end(), ch) < n) {
        result.clear();
        return;
    }
    std::string cur = s;
    for (int i = 0; i < n; ++i) {
        std::string next;
        Str_Smaz_Po(dropHead, ch, cur, next);
        cur = next;
    }
    result = cur;
}

void Str_Mezery_Po(uint8_t width, const std::string& s, std::string& result) {
    result = s;
    if (result.size() < width) result.append(width - result.size(), ' ');
}

int32_t Str_poc_vyskytu(const std::string& s, char ch) {
    if (static_cast<unsigned char>(ch) == 250) {
        platform::ShowWarning("Cannot use Str_poc_vyskytu procedure ...");
        return 0;
    }
    return static_cast<int32_t>(std::count(s.begin(), s.end(), ch));
}

void StrField(const std::string& s, const std::string& separator, uint8_t n, std::string& result) {
    result.clear();
    if (n == 0) return;
    if (separator.empty()) {
        if (n == 1) result = s;
        return;
    }
    size_t start = 0;
    for (int field = 1; field < n; ++field) {
        size_t p = s.find(separator, start);
        if (p == std::string::npos) return;
        start = p + separator.size();
    }
    size_t end = s.find(separator, start);
    result = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view separator) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += separator;
        text += lines[i];
    }
    return text;
}

void StrReplaceN(const std::string& s, const std::string& find, const std::string& replace,
                 uint8_t maxCount, std::string& result) {
    result = s;
    if (find.empty()) return;
    // Searching on after the inserted text keeps a replacement that contains
    // the searched text from repeating for ever.
    size_t from = 0;
    int done = 0;
    while (true) {
        size_t p = result.find(find, from);
        if (p == std::string::npos) break;
        result.replace(p, find.size(), replace);
        from = p + replace.size();
        ++done;
        if (maxCount > 0 && done >= maxCount) break;
    }
}

std::string Trim(std::string_view s) {
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    size_t a = 0, b = s.size();
    while (a < b && isSpace(s[a])) ++a;
    while (b > a && isSpace(s[b - 1])) --b;
    return std::string(s.substr(a, b - a));
}

std::optional<double> ParseReal(std::string_view text) {
    std::string t = Trim(text);
    std::string_view v = t;
    if (!v.empty() && v[0] == '+') v.remove_prefix(1);
    if (v.empty()) return std::nullopt;
    double x = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), x, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !std::isfinite(x)) {
        return std::nullopt;
    }
    return x;
}

std::optional<long long> ParseInteger(std::string_view text) {
    std::string t = Trim(text);
    std::string_view v = t;
    if (!v.empty() && v[0] == '+') v.remove_prefix(1);
    if (v.empty()) return std::nullopt;
    long long x = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), x);
    if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return std::nullopt;
    return x;
}

FieldRule FieldRule::Whole(std::string name, long long lo, long long hi) {
    FieldRule r;
    r.name = std::move(name);
    r.whole = true;
    r.lo = double(std::max<long long>(lo, std::numeric_limits<int32_t>::min()));
    r.hi = double(std::min<long long>(hi, std::numeric_limits<int32_t>::max()));
    return r;
}

FieldRule FieldRule::Real(std::string name, double lo, double hi, bool loOpen) {
    FieldRule r;
    r.name = std::move(name);
    r.lo = lo;
    r.hi = hi;
    r.loOpen = loOpen;
    return r;
}

namespace {

std::string boundText(double x) {
    // Whole bounds as whole numbers, as far as a double holds them exactly.
    if (std::fabs(x) <= 9007199254740992.0 && x == std::trunc(x)) return std::to_string(static_cast<long long>(x));
    return ExactRealText(x);
}

}  // namespace

std::string QuotedFieldText(std::string_view text) {
    std::string t = Trim(text);
    for (char& c : t)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    size_t longest = 40;
    if (t.size() > longest) {
        // Cut between characters, not inside one (UTF-8).
        while (longest > 0 && (static_cast<unsigned char>(t[longest]) & 0xC0) == 0x80) --longest;
        t = t.substr(0, longest) + "...";
    }
    return "\"" + t + "\"";
}

std::string FieldRuleText(const FieldRule& rule) {
    const bool low = std::isfinite(rule.lo), high = std::isfinite(rule.hi);
    if (rule.whole) return "a whole number from " + boundText(rule.lo) + " to " + boundText(rule.hi);
    std::string range;
    if (low && high && !rule.loOpen) range = "a number from " + boundText(rule.lo) + " to " + boundText(rule.hi);
    else if (low && high) range = "a number above " + boundText(rule.lo) + " and at most " + boundText(rule.hi);
    else if (low) range = (rule.loOpen ? "a number above " : "a number of at least ") + boundText(rule.lo);
    else if (high) range = "a number of at most " + boundText(rule.hi);
    const std::string point = "use \".\" as the decimal point";
    return range.empty() ? point : range + "; " + point;
}

std::string FieldRefusal(std::string_view text, const FieldRule& rule) {
    return " " + QuotedFieldText(text) + " is not a valid " + (rule.whole ? "value" : "number") + " for " + rule.name +
           " \r (" + FieldRuleText(rule) + "). " + rule.note;
}

std::optional<double> ReadTypedField(std::string_view text, const FieldRule& rule, std::string& refusal) {
    refusal.clear();
    std::optional<double> v;
    if (rule.whole) {
        if (auto i = ParseInteger(text)) v = double(*i);
    } else {
        v = ParseReal(text);
    }
    const bool inside = v && std::isfinite(*v) && (rule.loOpen ? *v > rule.lo : *v >= rule.lo) && *v <= rule.hi;
    if (inside) return v;
    refusal = FieldRefusal(text, rule);
    return std::nullopt;
}

std::optional<long long> LeadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t signAt = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == i) return std::nullopt;
    long long x = 0;
    auto r = std::from_chars(text.data() + i, text.data() + end, x);
    if (r.ec != std::errc()) return std::nullopt;
    return text[signAt] == '-' ? -x : x;
}

std::string ExactRealText(double x) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

std::string FixedText(double x, int decimals) { return toFixed(x, decimals); }

std::string UpperCase(std::string_view s) {
    std::string u(s);
    for (auto& c : u) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return u;
}

bool SameTextNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}
