#include "core/reader.h"
#include "core/paths.h"
#include "core/modes.h"

#include "core/copies.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/seasons.h"
#include "core/settings.h"
#include "core/time_axis.h"
#include "core/transforms.h"
#include "core/writers.h"
#include "platform/platform.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

SeparatorPreviewHooks SeparatorPreview;

namespace {

constexpr const char* kReaderTag = "tramok.VstupSoub...";
constexpr const char* kCountTag = "tramok.PocetRad";
constexpr int kMaxTrials = 100;

// A value that is not a number where the layout needs one.
class SeriesReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number in the usual text form: optional sign, digits, optional fraction,
// optional exponent. "inf", "nan", hexadecimal and overflowing values are
// not numbers here.
bool parseNumber(const char* first, const char* last, double& value) {
    const char* p = first;
    const bool plus = p < last && *p == '+';
    if (plus) ++p;
    const char* body = p;
    if (!plus && p < last && *p == '-') ++p;
    if (p == last || !((*p >= '0' && *p <= '9') || *p == '.')) return false;
    auto r = std::from_chars(body, last, value, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == last && std::isfinite(value);
}

// Reads the whole file in one read; false on any input/output failure. The
// storage of text is reused: reading file after file then neither allocates
// nor clears memory for each.
bool loadText(const std::string& name, std::string& text) {
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file) return false;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, &std::fclose);
    // Unbuffered: the read goes straight into the text.
    std::setvbuf(file, nullptr, _IONBF, 0);
    if (std::fseek(file, 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file);
    // A directory or device gives no size of its own.
    if (size < 0 || size == std::numeric_limits<long>::max() || std::fseek(file, 0, SEEK_SET) != 0) return false;
    text.resize(static_cast<size_t>(size));
    if (size > 0 && std::fread(text.data(), 1, text.size(), file) != text.size()) return false;
    // Editors often save UTF-8 with a byte-order mark; it is no data.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return true;
}

// The text and tokens of one read, kept for the next read of the thread
// (a read started while one is under way, from a dialog it shows, gets
// buffers of its own). Buffers grown by a huge file are not kept.
struct ReadBuffers {
    std::string text;
    TokenizedText tokens;
};
constexpr size_t kKeptBufferBytes = size_t(16) << 20;
thread_local std::unique_ptr<ReadBuffers> spareBuffers;

class BuffersLease {
public:
    BuffersLease() : buffers_(spareBuffers ? std::move(spareBuffers) : std::make_unique<ReadBuffers>()) {}
    ~BuffersLease() {
        if (!spareBuffers && buffers_->text.capacity() <= kKeptBufferBytes &&
            buffers_->tokens.values.capacity() <= kKeptBufferBytes / sizeof(double))
            spareBuffers = std::move(buffers_);
    }
    BuffersLease(const BuffersLease&) = delete;
    BuffersLease& operator=(const BuffersLease&) = delete;
    ReadBuffers& operator*() { return *buffers_; }

private:
    std::unique_ptr<ReadBuffers> buffers_;
};

// ---------------------------------------------------------------------------
// Byte tests eight at a time on a 64-bit word (little-endian machines; the
// others take the byte-by-byte paths). Each gives the high bit of every byte
// that passes, exactly: no carry runs from one byte into the next.
constexpr bool kWordScan = std::endian::native == std::endian::little;
constexpr uint64_t kOnes = ~uint64_t(0) / 255;
constexpr uint64_t kHighs = kOnes * 0x80;
constexpr uint64_t kLows = ~kHighs;

inline uint64_t load8(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}
inline uint64_t zeroBytes(uint64_t w) { return ~(((w & kLows) + kLows) | w) & kHighs; }
inline uint64_t bytesEqual(uint64_t w, unsigned char c) { return zeroBytes(w ^ (kOnes * c)); }
// Bytes above n (n < 128); bytes from 128 up always are.
inline uint64_t bytesAbove(uint64_t w, unsigned char n) {
    return (((w & kLows) + kOnes * (0x7Fu - n)) | w) & kHighs;
}
// Index of the first byte whose high bit is set in a non-zero mask.
inline size_t firstByte(uint64_t mask) { return static_cast<size_t>(std::countr_zero(mask)) / 8; }

// While a trial read runs (WhyFileDoesNotOpen), the reader shows, logs and
// asks nothing: its first message is kept here as the reason, and every
// question takes its unattended answer.
thread_local std::string* trialMessage = nullptr;

bool keptAside(const std::string& text) {
    if (!trialMessage) return false;
    if (trialMessage->empty()) *trialMessage = text;
    return true;
}

void readerError(const std::string& text) {
    if (!keptAside(text)) ReportError(true, kReaderTag, "", text);
}

void readerException(const char* tag, const std::exception& e) {
    if (!keptAside("An " + ExceptionClassName(e) + " occurred:\r" + e.what())) ReportException(true, tag, e);
}

// Questions and messages of a load: an unattended run takes the given
// default answer and shows nothing.
platform::Answer ask(const Workspace& ws, platform::DlgKind kind, const std::string& text,
                     platform::Buttons buttons, platform::Answer unattended) {
    if (trialMessage) {
        keptAside(text);
        return unattended;
    }
    if (!ws.InteractiveRun) {
        // Nobody answers: the question and the answer taken go to errors.log.
        ReportError(false, kReaderTag, "",
                    text + (unattended == platform::Answer::Cancel ? " (Cancel)"
                            : unattended == platform::Answer::No   ? " (No)"
                            : unattended == platform::Answer::Yes  ? " (Yes)"
                                                                   : " (OK)"));
        return unattended;
    }
    return platform::MessageDlg(kind, text, buttons);
}

void warnOK(const Workspace& ws, const std::string& text) {
    ask(ws, platform::DlgKind::Warning, text, platform::Buttons::OK, platform::Answer::OK);
}

void accessMessage(const Workspace& ws) {
    warnOK(ws, "Can not access the file!\rMake sure that the file is not open in another application ... ");
}

std::string intText(long long v) { return std::to_string(v); }

int currentYear() {
    std::time_t t = platform::Clock::to_time_t(platform::Now());
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_year + 1900;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool isLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Years of a series file must lie in this range: further out they are a
// typing or layout error, and the year arithmetic must stay in range.
constexpr double kMaxYear = 100000;

bool saneYear(double year) { return year >= -kMaxYear && year <= kMaxYear; }

} // namespace

std::string NotTextReason(std::string_view text, int skipRows, size_t firstLine) {
    const size_t n = text.size();
    // Lines are counted only up to a byte that needs its line, from where
    // the last count stopped; "\r\n" is one line end.
    size_t countedTo = 0, line = firstLine;
    auto lineAt = [&](size_t pos) {
        for (; countedTo < pos; ++countedTo) {
            const char c = text[countedTo];
            if (c == '\r' || (c == '\n' && (countedTo == 0 || text[countedTo - 1] != '\r'))) ++line;
        }
        return line;
    };
    for (size_t i = 0; i < n;) {
#if defined(__SSE2__)
        if (i + 16 <= n) {
            // Sixteen bytes at once: printable ASCII, blanks, tabs and line
            // ends need no look; straight to the first byte that does.
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            // Bytes below ' ' and from 0x80 up compare below ' ' as signed.
            const __m128i odd = _mm_or_si128(_mm_cmplt_epi8(x, _mm_set1_epi8(' ')),
                                             _mm_cmpeq_epi8(x, _mm_set1_epi8(0x7F)));
            const __m128i plain = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('\t')),
                                                            _mm_cmpeq_epi8(x, _mm_set1_epi8('\n'))),
                                               _mm_cmpeq_epi8(x, _mm_set1_epi8('\r')));
            const unsigned look = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(plain, odd)));
            if (look == 0) {
                i += 16;
                continue;
            }
            i += static_cast<size_t>(std::countr_zero(look));
        } else
#endif
        if (kWordScan && i + 8 <= n) {
            // Eight bytes at once, as above.
            const uint64_t w = load8(text.data() + i);
            const uint64_t control = (bytesAbove(w, 0x1F) ^ kHighs) &
                                     ~(bytesEqual(w, '\t') | bytesEqual(w, '\n') | bytesEqual(w, '\r'));
            const uint64_t look = control | bytesAbove(w, 0x7E);
            if (look == 0) {
                i += 8;
                continue;
            }
            i += firstByte(look);
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r' || c == '\t' || (c >= ' ' && c < 0x7F)) {
            ++i;
            continue;
        }
        if (c == 0) return "a NUL byte in line " + std::to_string(lineAt(i));
        if ((c < ' ' && c != '\v' && c != '\f' && c != 0x1A) || c == 0x7F) {
            static const char hex[] = "0123456789ABCDEF";
            return std::string("the control character 0x") + hex[c >> 4] + hex[c & 15] + " in line " +
                   std::to_string(lineAt(i));
        }
        if (c < 0x80) {
            ++i;
            continue;
        }
        // A UTF-8 sequence: a lead byte and its continuation bytes.
        size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        bool valid = len > 0 && i + len <= n;
        for (size_t k = 1; valid && k < len; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!valid && lineAt(i) > static_cast<size_t>(std::max(skipRows, 0)))
            return "characters that are not UTF-8 text in line " + std::to_string(lineAt(i));
        i += valid ? len : 1;
    }
    return {};
}

namespace {

// The text of one token for a message, cut when long.
std::string tokenText(const std::string& source, size_t offset) {
    size_t end = offset;
    while (end < source.size() && static_cast<unsigned char>(source[end]) > ' ') ++end;
    const size_t length = end - offset;
    if (length <= 40) return source.substr(offset, length);
    return source.substr(offset, 24) + "... (" + std::to_string(length) + " characters)";
}

// Line number (from 1) of a token.
size_t lineOfToken(const TokenizedText& t, uint32_t token) {
    auto it = std::upper_bound(t.lineStart.begin(), t.lineStart.end(), token);
    return static_cast<size_t>(it - t.lineStart.begin());
}

// The text of the token with this index as the file writes it, for a
// message (the tokens keep only their values): found by counting the runs
// of visible bytes, as the tokenizer cuts them.
std::string tokenTextOf(const std::string& source, uint64_t token) {
    uint64_t seen = 0;
    bool inToken = false;
    for (size_t i = 0; i < source.size(); ++i) {
        const bool visible = static_cast<unsigned char>(source[i]) > ' ';
        if (visible && !inToken && seen++ == token) return tokenText(source, i);
        inToken = visible;
    }
    return {};
}

// Reads rows of a tokenized text the way the series files are laid out: a
// row starts at the next token, its numbers may run on into the following
// lines, and the rest of the line of its last number is skipped.
class RowReader {
public:
    RowReader(const std::string& source, const TokenizedText& t, size_t firstLine)
        : source_(source), t_(t), total_(static_cast<uint32_t>(t.values.size())) {
        const size_t lines = t.lineCount();
        line_ = std::min(firstLine, lines);
        g_ = t.lineStart.empty() ? 0 : t.lineStart[line_];
    }
    // Nothing but blanks and line ends remains.
    bool atEnd() const { return g_ >= total_; }
    void skip(int count) { g_ = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(g_) + count, total_)); }
    // The next number; a read beyond the end of the text gives the missing
    // value, a token that is not a number throws.
    double read() {
        if (g_ >= total_) return Missing_Values;
        const double v = t_.values[g_];
        if (std::isnan(v)) throw SeriesReadError(badTokenText(g_));
        last_ = g_++;
        haveLast_ = true;
        return v;
    }
    // The next count numbers as count reads would give them: the index of
    // the first one's token; those beyond the end of the text are missing
    // values (see valueAt). A token that is not a number throws.
    uint32_t readRun(uint32_t count) {
        const uint32_t first = g_;
        const uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(first) + count, total_));
        // The bad tokens are passed in order, as the rows go forwards.
        const std::vector<uint32_t>& bad = t_.badTokens;
        while (nextBad_ < bad.size() && bad[nextBad_] < first) ++nextBad_;
        if (nextBad_ < bad.size() && bad[nextBad_] < end) throw SeriesReadError(badTokenText(bad[nextBad_]));
        if (end > first) {
            last_ = end - 1;
            haveLast_ = true;
            g_ = end;
        }
        return first;
    }
    // Skips the rest of the line of the last number read.
    void nextLine() {
        if (g_ >= total_) return;
        if (!haveLast_) return;
        while (t_.lineStart[line_ + 1] <= last_) ++line_;
        ++line_;
        g_ = t_.lineStart[line_];
        haveLast_ = false;
    }
    size_t lineOf(uint32_t token) const { return lineOfToken(t_, token); }
    // The index of the last number read.
    uint32_t lastToken() const { return last_; }
    // Line number (from 1) of the last number read: found forwards from the
    // line the row began on, as it is asked for every row.
    size_t lastLine() const {
        const auto& starts = t_.lineStart;
        size_t l = line_;
        if (l >= starts.size() || starts[l] > last_) return lineOf(last_);
        while (l + 1 < starts.size() && starts[l + 1] <= last_) ++l;
        return l + 1;
    }

private:
    std::string badTokenText(uint32_t token) const {
        std::string text;
        auto it = std::lower_bound(t_.badTokens.begin(), t_.badTokens.end(), token);
        if (it != t_.badTokens.end() && *it == token)
            text = tokenText(source_, t_.badOffsets[it - t_.badTokens.begin()]);
        return "File is not suitable for this Software \r(line " + std::to_string(lineOf(token)) + ": \"" +
               text + "\" is not a number)";
    }

    const std::string& source_;
    const TokenizedText& t_;
    uint32_t total_;
    size_t line_ = 0;
    uint32_t g_ = 0;
    uint32_t last_ = 0;
    bool haveLast_ = false;
    size_t nextBad_ = 0;
};

// The value of a token read by RowReader::readRun: past the end of the text
// the missing value.
inline double valueAt(const TokenizedText& t, uint64_t token) {
    return token < t.values.size() ? t.values[token] : Missing_Values;
}

// One column of the rows read (rowStarts: each row's first token) as the
// values of its nodes.
void gatherColumn(const TokenizedText& t, const std::vector<uint32_t>& rowStarts, uint32_t column,
                  std::vector<double>& out) {
    out.resize(rowStarts.size());
    for (size_t r = 0; r < rowStarts.size(); ++r) out[r] = valueAt(t, uint64_t(rowStarts[r]) + column);
}

// A new series: the header, then one node per value (indices from 1).
Series buildSeries(const ValuePair& header, const std::vector<double>& x, const std::vector<double>* y) {
    SeriesCursor c;
    Vytvor(0, header, c);
    if (!c.Current) throw std::bad_alloc();
    SeriesOwner built(c.Current);
    AppendNodes(1, x.data(), y ? y->data() : nullptr, x.size(), c);
    // A node that could not be had is reported already; nothing half-built stays.
    if (!x.empty() && c.Last->Index != static_cast<int32_t>(x.size())) throw std::bad_alloc();
    built.get()->Index = static_cast<int32_t>(x.size());
    return built.release();
}

// ---------------------------------------------------------------------------
// Load-time shaping by the settings.

// Seasonal and annual aggregates of a list of months, without saving.
bool formSeasonalAggregates(Workspace& ws, SeriesListArray& list) { return Zprum(0, list, list, ws); }

// Cuts a series to the years from..to; a failed cut keeps it whole.
bool cutToYears(const Workspace& ws, Series& series, int32_t fromYear, int32_t toYear) {
    Series cut = nullptr;
    if (!CopyUsekFronty(fromYear, toYear, series, cut, ws)) {
        ZrusFrontu(cut);
        return false;
    }
    ZrusFrontu(series);
    series = cut;
    return true;
}

// Extreme values and the value transformation of the settings; false when
// the settings ask for neither (the series is left as it is).
bool applyExtremesAndTransform(Workspace& ws, Series& series) {
    if (!Exclude_LowLimit && !Exclude_HighLimit && !Exclude_MissVal && Transform_values == 0) return false;
    bool ok = true;
    if (Exclude_LowLimit || Exclude_HighLimit) ok = ExcludeExtremes(1, series, ws) && ok;
    if (Exclude_MissVal) ok = ExcludeExtremes(3, series, ws) && ok;
    if (!ok) readerError(" Could not finish excluding extreme values ... ");
    // No offset to give at load: the missing-value code stands for none.
    if (Transform_values != 0)
        AdjustFrontu(false, Transform_values, 1, Missing_Values, Missing_Values, series, ws);
    return true;
}

bool periodSharesYears(int32_t first, int32_t last) { return SBeg <= last && SEnd >= first; }

// ---------------------------------------------------------------------------

// The numbers of one line (tokens first..end): those before the first word,
// the word, and whether a number follows it (a word between values: a
// quality flag between columns, or a word where a value belongs).
struct LineNumbers {
    int64_t numbers = 0;
    const uint32_t* word = nullptr;
    bool wordBetween = false;
};

LineNumbers lineNumbers(const TokenizedText& t, uint32_t first, uint32_t end) {
    LineNumbers n;
    const auto& bad = t.badTokens;
    auto it = std::lower_bound(bad.begin(), bad.end(), first);
    if (it == bad.end() || *it >= end) {
        n.numbers = int64_t(end) - int64_t(first);
        return n;
    }
    n.word = &*it;
    n.numbers = int64_t(*it) - int64_t(first);
    // Every token from the word on is a word or a number: a number follows
    // when they are not all words.
    const auto wordsEnd = std::lower_bound(it, bad.end(), end);
    n.wordBetween = int64_t(end - *it) > int64_t(wordsEnd - it);
    return n;
}

std::string valuesText(int64_t n) { return std::to_string(n) + (n == 1 ? " value" : " values"); }

// Why a token that is not a number cannot be read, naming its line.
std::string notANumberText(const std::string& text, const TokenizedText& t, uint32_t token) {
    const auto& bad = t.badTokens;
    const size_t k = static_cast<size_t>(std::lower_bound(bad.begin(), bad.end(), token) - bad.begin());
    return "line " + std::to_string(lineOfToken(t, token)) + ": \"" + tokenText(text, t.badOffsets[k]) +
           "\" is not a number";
}

// Whether every data row holds the same number of values. The values of a
// line are its numbers after the skipped columns and the year, up to the
// first word (a word after the numbers is a note and is skipped; a word
// with numbers after it refuses the row, as no column may be lost behind
// it). Every line is one row: a row that holds fewer values than the rows
// before does not take its missing ones from the next line, and no column
// is dropped for it. Empty when the rows are even; else why not, naming
// the line.
struct RowShape {
    std::string reason;
    int32_t values = -1; // the values of every row (-1: no row)
};

RowShape rowShape(const std::string& text, const TokenizedText& t, size_t startLine, uint32_t skip) {
    RowShape shape;
    const auto notANumber = [&](uint32_t token) { return notANumberText(text, t, token); };
    // The values of the first row without any word: a word between numbers
    // where such rows hold as many numbers as it has tokens stands in
    // place of a value, and is no flag between columns.
    int64_t wordlessValues = -1;
    for (size_t line = startLine; line < t.lineCount() && wordlessValues < 0; ++line) {
        const uint32_t a = t.lineStart[line], b = t.lineStart[line + 1];
        const uint32_t first = a + std::min(skip, b - a);
        if (first < b && !lineNumbers(t, first, b).word) wordlessValues = int64_t(b - first) - 1;
    }
    size_t rowsBefore = 0;
    const uint32_t* firstRowBad = nullptr; // where the first row's numbers end at a word
    for (size_t line = startLine; line < t.lineCount(); ++line) {
        const uint32_t a = t.lineStart[line], b = t.lineStart[line + 1];
        if (a == b) continue;
        const uint32_t first = a + std::min(skip, b - a);
        const LineNumbers numbers = lineNumbers(t, first, b);
        const uint32_t* word = numbers.word;
        const int64_t values = numbers.numbers - 1;
        if (numbers.wordBetween && values >= 0) {
            shape.reason = int64_t(b - first) - 1 == wordlessValues
                               ? notANumber(*word)
                               : "line " + std::to_string(line + 1) + ": a word between values: \"" +
                                     tokenText(text, t.badOffsets[size_t(word - t.badTokens.data())]) + "\"";
            return shape;
        }
        if (rowsBefore == 0) {
            shape.values = static_cast<int32_t>(values);
            firstRowBad = word;
            if (values < 0) {
                shape.reason = word ? notANumber(*word) : "line " + std::to_string(line + 1) + " holds no year";
                return shape;
            }
        } else if (values != shape.values) {
            // A word where a number belongs, in this row or the first.
            if (word && values < shape.values) shape.reason = notANumber(*word);
            else if (firstRowBad && values > shape.values) shape.reason = notANumber(*firstRowBad);
            else
                shape.reason = "line " + std::to_string(line + 1) + " holds " + valuesText(values) + ", " +
                               (rowsBefore == 1 ? "the row before holds " : "the rows before hold ") +
                               std::to_string(shape.values);
            return shape;
        }
        ++rowsBefore;
    }
    // Rows of a year and a word: the word is where a value belongs.
    if (shape.values == 0 && firstRowBad) shape.reason = notANumber(*firstRowBad);
    return shape;
}

// Why a file of rows no row count fits is refused: the first line that
// holds more values than a row may (a year and at most 98 values).
std::string tooWideText(const TokenizedText& t, size_t startLine, uint32_t skip) {
    for (size_t line = startLine; line < t.lineCount(); ++line) {
        const uint32_t a = t.lineStart[line], b = t.lineStart[line + 1];
        const uint32_t first = a + std::min(skip, b - a);
        const int64_t values = lineNumbers(t, first, b).numbers - 1;
        if (values > kMaxTrials - 2)
            return "File is not suitable for this Software \r(line " + std::to_string(line + 1) + " holds " +
                   valuesText(values) + " after the year; a row holds at most " +
                   std::to_string(kMaxTrials - 2) + " values)";
    }
    return "End of file not found \r(no line ends after a year and at most " + std::to_string(kMaxTrials - 2) +
           " values)";
}

bool readHeaderText(Workspace& ws, const std::string& text, const TokenizedText& tokens,
                    Series& series, std::string* reason);
bool rowsRead(const std::string& text, const TokenizedText& tokens, int32_t columns);

// Whether a text would read as a series file under the current settings: its
// columns count, and every row reads (or it is a header-line file). The
// trial read goes into a workspace of its own.
bool readsAsSeries(const std::string& text) {
    TokenizedText tokens;
    TokenizeText(text, tokens);
    const ColumnCount count = CountValueColumns(tokens, no_skip_rows, no_skip_columns);
    if (count.endNotFound) return false;
    if (count.columns > 0)
        return rowShape(text, tokens, std::min(static_cast<size_t>(no_skip_rows), tokens.lineCount()),
                        no_skip_columns)
                   .reason.empty() &&
               rowsRead(text, tokens, count.columns);
    const auto trialSpace = std::make_unique<Workspace>();
    Series trial = nullptr;
    const bool ok = readHeaderText(*trialSpace, text, tokens, trial, nullptr);
    ZrusFrontu(trial);
    return ok;
}

// Separator repair of a loaded text; text and name change only when the
// user saves the corrected copy. The repair is offered only when the mended
// text reads as a series, and the copy is saved through the save dialog with
// its overwrite question, so the original is never replaced unasked.
bool fixSeparatorsInText(const Workspace& ws, std::string& fileName, std::string& text) {
    const bool commas = text.find(',') != std::string::npos;
    const bool semicolons = text.find(';') != std::string::npos;
    if (!commas && !semicolons) return false;
    if (trialMessage) {
        // A trial reads the file as the repair the user is offered makes it.
        for (char& c : text) {
            if (c == ',') c = '.';
            else if (c == ';') c = ' ';
        }
        return true;
    }
    // An unattended run writes no file and reads the file as it stands.
    if (!ws.InteractiveRun) {
        ReportError(false, kReaderTag, "",
                    FileNameOnly(fileName) + (commas ? ": commas" : ": semicolons") +
                        " in the file are read as they stand (no corrected copy saved)");
        return true;
    }

    std::string fixed = text;
    for (char& c : fixed) {
        if (c == ',') c = '.';
        else if (c == ';') c = ' ';
    }
    if (!readsAsSeries(fixed)) return true;
    if (SeparatorPreview.show) SeparatorPreview.show(" Edit  " + FileNameOnly(fileName), fixed, fileName);
    const std::string question =
        commas ? "Commas have been replaced with dots (have a look at the results)\rDo you want to save the changes?"
               : "Semicolons have been replaced with blank space (have a look at the results)\rDo you want to save the changes?";
    const auto answer = platform::MessageDlg(platform::DlgKind::Confirmation, question,
                                             platform::Buttons::OKCancel);
    if (SeparatorPreview.close) SeparatorPreview.close();
    if (answer != platform::Answer::OK) return true;

    std::string chosen;
    if (!ChooseSaveFile(chosen, FileNameOnly(fileName), FolderOf(fileName), " File \"")) return true;
    try {
        WriteFileAtomically(chosen, fixed);
        fileName = chosen;
        text = std::move(fixed);
    } catch (const std::exception& e) {
        ReportException(true, "tramok.FixSeparators", e);
    }
    return true;
}

// One trial read of the column count with n numbers a row.
enum class Trial { NoFit, Fits, Error };

Trial runTrial(const TokenizedText& t, size_t startLine, uint32_t skipColumns, uint32_t n) {
    const uint32_t total = static_cast<uint32_t>(t.values.size());
    size_t line = startLine;
    uint32_t g = t.lineStart[line];
    bool fits = false;
    while (g < total) {
        // Skipped columns: any token, a non-number is ignored.
        const uint64_t a = std::min<uint64_t>(uint64_t(g) + skipColumns, total);
        const uint64_t b = a + n;
        const uint32_t readEnd = static_cast<uint32_t>(std::min<uint64_t>(b, total));
        if (readEnd > a) {
            auto it = std::lower_bound(t.badTokens.begin(), t.badTokens.end(), uint32_t(a));
            if (it != t.badTokens.end() && *it < readEnd) return Trial::Error;
        }
        if (b >= total) return Trial::Fits; // the text ended inside or right after the row
        const uint32_t last = readEnd - 1;
        while (t.lineStart[line + 1] <= last) ++line;
        if (t.lineStart[line + 1] == readEnd) fits = true; // nothing more on that line
        ++line;
        g = t.lineStart[line];
    }
    return fits ? Trial::Fits : Trial::NoFit;
}

// The usual file: every data line holds the same number of tokens, all of
// them numbers. Then no trial read runs a row on into the next line: the
// trials before the line's width find no row end, and the trial of the
// width finds one at every line. False (count by the trials) otherwise.
bool uniformColumnCount(const TokenizedText& t, size_t startLine, uint32_t skipColumns, ColumnCount& result) {
    if (!t.badTokens.empty() && t.badTokens.back() >= t.lineStart[startLine]) return false;
    uint32_t width = 0;
    for (size_t line = startLine; line + 1 < t.lineStart.size(); ++line) {
        const uint32_t n = t.lineStart[line + 1] - t.lineStart[line];
        if (n == 0) continue;
        if (width == 0) width = n;
        else if (n != width) return false;
    }
    if (width <= skipColumns) return false;
    const uint32_t trials = width - skipColumns;
    if (trials >= static_cast<uint32_t>(kMaxTrials)) {
        result.endNotFound = true;
        result.columns = 0;
    } else {
        result.columns = static_cast<int32_t>(trials) - 1;
    }
    return true;
}

// The number (from 1) of the first line from startLine that holds a token.
size_t firstDataLine(const TokenizedText& t, size_t startLine) {
    size_t line = startLine;
    while (line < t.lineCount() && t.lineStart[line] == t.lineStart[line + 1]) ++line;
    return line + 1;
}

std::string firstLine(const std::string& text, size_t maxChars) {
    size_t end = 0;
    while (end < text.size() && end < maxChars && text[end] != '\n' && text[end] != '\r') ++end;
    return text.substr(0, end);
}

// The header-line layout of an already tokenized text. Why it does not fit
// goes to reason when there is more to say than that.
bool readHeaderText(Workspace& ws, const std::string& text, const TokenizedText& tokens,
                    Series& series, std::string* reason = nullptr) {
    ws.FileKind = 0;
    ZrusFrontu(series);
    const std::string line1 = firstLine(text, 24);
    const char kind = line1.size() > 0 ? line1[0] : ' ';
    const char mark = line1.size() > 1 ? line1[1] : ' ';

    // The first year: the integer in characters 3..10, up to the first
    // character that does not belong to it.
    const std::string yearText = line1.size() > 2 ? line1.substr(2, 8) : std::string();
    size_t p = 0;
    while (p < yearText.size() && yearText[p] == ' ') ++p;
    size_t digitsFrom = p;
    if (p < yearText.size() && (yearText[p] == '-' || yearText[p] == '+')) ++p;
    size_t digitsStart = p;
    while (p < yearText.size() && yearText[p] >= '0' && yearText[p] <= '9') ++p;
    const bool haveYear = p > digitsStart;
    long long year = 0;
    if (haveYear) {
        std::string_view v(yearText.data() + digitsFrom, p - digitsFrom);
        if (!v.empty() && v[0] == '+') v.remove_prefix(1);
        std::from_chars(v.data(), v.data() + v.size(), year);
    }
    if (mark != ':' && mark != '>') return false;
    // A header line: what it cannot be read as refuses the file, naming it,
    // rather than reading the values as some other series.
    const auto refused = [&](const std::string& why) {
        if (reason) *reason = "File is not suitable for this Software \r(line 1: " + why + ")";
        return false;
    };
    if (kind != '1' && kind != '2')
        return refused(std::string("the kind \"") + kind +
                       "\" is neither 1 (one value a line) nor 2 (two values a line)");
    if (!haveYear) return refused(std::string("no first year or start date after \"") + kind + mark + "\"");
    if (!saneYear(static_cast<double>(year))) {
        if (reason)
            *reason = "File is not suitable for this Software \r(line 1: the year " + std::to_string(year) +
                      " lies outside -100000 .. 100000)";
        return false;
    }

    double headerX = static_cast<double>(year);
    bool isDate = false;
    double dateValue = 0;
    int32_t dayOfYear = 0;
    if (line1.size() > 2) {
        std::string rest = line1.substr(2);
        size_t b = rest.find_first_not_of(' ');
        rest = b == std::string::npos ? std::string() : rest.substr(b, 10);
        rest = Trim(rest);
        if (std::count(rest.begin(), rest.end(), '/') >= 2) {
            if (!ReadShortDate(rest, currentYear(), dateValue, dayOfYear))
                return refused("\"" + rest + "\" is no date of the form yy/mm/dd");
            isDate = true;
            headerX = dayOfYear;
        }
    }

    // Every line holds the values of the kind, one or two, and no more: a
    // value missing on a line is not taken from the next one, and none is
    // dropped. A word after them is a note, as in files of rows.
    const bool pairs = kind == '2';
    const int64_t perLine = pairs ? 2 : 1;
    const auto notSuitable = [&](const std::string& why) {
        if (reason) *reason = "File is not suitable for this Software \r(" + why + ")";
        return false;
    };
    std::vector<uint32_t> rowStarts;
    for (size_t line = std::min(1 + static_cast<size_t>(no_skip_rows), tokens.lineCount());
         line < tokens.lineCount(); ++line) {
        const uint32_t a = tokens.lineStart[line], b = tokens.lineStart[line + 1];
        if (a == b) continue;
        const LineNumbers numbers = lineNumbers(tokens, a, b);
        const std::string at = "line " + std::to_string(line + 1);
        // A word where a value belongs: the first token, or a line of as
        // many tokens as the kind has values.
        if (numbers.word && (numbers.numbers == 0 || (numbers.numbers < perLine && b - a == perLine)))
            return notSuitable(notANumberText(text, tokens, *numbers.word));
        if (numbers.wordBetween)
            return notSuitable(at + ": a word between values: \"" +
                               tokenText(text, tokens.badOffsets[size_t(numbers.word - tokens.badTokens.data())]) +
                               "\"");
        if (numbers.numbers != perLine)
            return notSuitable(at + " holds " + valuesText(numbers.numbers) + "; the header line \"" + kind + mark +
                               "\" gives " + (pairs ? "two values" : "one value") + " a line");
        rowStarts.push_back(a);
    }
    if (rowStarts.empty()) return refused("no value follows the header line");
    std::vector<double> x, y;
    gatherColumn(tokens, rowStarts, 0, x);
    if (pairs) gatherColumn(tokens, rowStarts, 1, y);
    try {
        series = buildSeries(ValuePair{headerX, pairs ? headerX : 0.1}, x, pairs ? &y : nullptr);
    } catch (const std::exception& e) {
        readerException(kReaderTag, e);
        return false;
    }
    ws.DateSeries = isDate;
    if (isDate) {
        ws.FirstDateValue = dateValue;
        ws.FirstDateDay = dayOfYear;
    }
    ws.FileKind = kind == '1' ? 1 : 2;
    return true;
}

// The year column as the rows are read: every year in range and none going
// backwards; the years that an annual file skips, and the first year read
// twice (normal in monthly and daily files, an error in annual ones).
class YearColumn {
public:
    struct Gap {
        int32_t afterRow; // rows read before the skipped years
        int64_t years;    // years skipped
    };
    // source: the text of the file, for the year as written in a message.
    explicit YearColumn(const std::string& source) : source_(source) {}
    // token: the index of the year's token.
    [[gnu::always_inline]] void add(double year, size_t line, uint32_t token) {
        if (!saneYear(year)) throwOutOfRange(token, line);
        // Truncation, as the year lies in range.
        const long long y = static_cast<long long>(year);
        if (rows == 0) {
            firstYear = year;
        } else if (y < last_) {
            throwBackwards(y, line);
        } else if (y == last_) {
            if (repeatLine == 0) {
                repeatLine = line;
                repeatYear = y;
            }
        } else if (y > last_ + 1) {
            gaps.push_back(Gap{rows, y - last_ - 1});
            skipped += y - last_ - 1;
        }
        last_ = y;
        lastYear = year;
        ++rows;
    }
    long long first() const { return static_cast<long long>(std::trunc(firstYear)); }
    long long last() const { return last_; }
    long long years() const { return last_ - first() + 1; }
    // One row a year with no year left out and none given twice. The count
    // of rows alone cannot tell: a year given twice beside one left out
    // would put a value at the year it does not name.
    bool annual() const { return repeatLine == 0 && skipped == 0; }
    // The refusal of an annual file whose years repeat.
    std::string repeatText() const {
        return "Incorrect year counting \r(line " + std::to_string(repeatLine) + ": the year " +
               std::to_string(repeatYear) + " once more, but the file has not 12 or 31 rows for every year)";
    }
    // The warning of an annual file that skips years.
    std::string gapText(const std::string& fileName, const std::string& expectedText) const {
        return fileName + "\rIncorrect year counting \r(" + std::to_string(rows) + " rows found, but " +
               expectedText + " expected)\rThe values stay at their own years; the " + std::to_string(skipped) +
               " years without a row get the missing value " + ExactRealText(Missing_Values) + ".";
    }

    int32_t rows = 0;
    double firstYear = 0;
    double lastYear = 0;
    size_t repeatLine = 0;
    long long repeatYear = 0;
    std::vector<Gap> gaps;
    int64_t skipped = 0;

private:
    // The year as the file writes it ("-200000", not "-2e+05").
    [[noreturn, gnu::cold, gnu::noinline]] void throwOutOfRange(uint32_t token, size_t line) const {
        throw SeriesReadError("File is not suitable for this Software \r(line " + std::to_string(line) +
                              ": the year " + tokenTextOf(source_, token) + " lies outside -100000 .. 100000)");
    }
    [[noreturn, gnu::cold, gnu::noinline]] void throwBackwards(long long y, size_t line) const {
        throw SeriesReadError("Incorrect year counting \r(line " + std::to_string(line) + ": the year " +
                              std::to_string(y) + " follows the year " + std::to_string(last_) +
                              "; the years must not go backwards)");
    }

    const std::string& source_;
    long long last_ = 0;
};

// The series with a missing value (second value fillY) at every year that
// the file skips; positions and the header count follow. The old series is
// freed.
void fillSkippedYears(Series& series, const std::vector<YearColumn::Gap>& gaps, double fillY) {
    if (!series || gaps.empty()) return;
    SeriesCursor c;
    Vytvor(0, ValuePair{series->X, series->Y}, c);
    SeriesOwner built(c.Current);
    int32_t index = 0;
    size_t g = 0;
    int32_t row = 0;
    for (const SeriesNode* n = series->Next; n; n = n->Next) {
        while (g < gaps.size() && gaps[g].afterRow == row) {
            for (int64_t k = 0; k < gaps[g].years; ++k)
                Vloz(++index, ValuePair{Missing_Values, fillY}, c);
            ++g;
        }
        Vloz(++index, ValuePair{n->X, n->Y}, c);
        ++row;
    }
    built.get()->Index = index;
    ZrusFrontu(series);
    series = built.release();
}

// The rows of the data lines: a year and count numbers each (after the
// skipped columns); rowStarts gets the token of every row's first number.
void readRows(const std::string& text, const TokenizedText& tokens, uint32_t count, YearColumn& r,
              std::vector<uint32_t>& rowStarts) {
    const size_t startLine = std::min(static_cast<size_t>(no_skip_rows), tokens.lineCount());
    const uint32_t skip = no_skip_columns;
    const auto& starts = tokens.lineStart;
    bool rowsAreLines = tokens.badTokens.empty() || tokens.badTokens.back() < starts[startLine];
    for (size_t line = startLine; rowsAreLines && line < tokens.lineCount(); ++line) {
        const uint32_t n = starts[line + 1] - starts[line];
        rowsAreLines = n == 0 || n == skip + 1 + count;
    }
    if (rowsAreLines) {
        // The usual file: every non-empty line is a row of its own, all
        // numbers (what the general reading below would find as well).
        rowStarts.reserve(tokens.lineCount() - startLine);
        for (size_t line = startLine; line < tokens.lineCount(); ++line) {
            if (starts[line + 1] == starts[line]) continue;
            const uint32_t year = starts[line] + skip;
            r.add(tokens.values[year], line + 1, year);
            rowStarts.push_back(year + 1);
        }
    } else {
        RowReader reader(text, tokens, no_skip_rows);
        while (!reader.atEnd()) {
            reader.skip(no_skip_columns);
            if (reader.atEnd()) break;
            const double year = reader.read();
            r.add(year, reader.lastLine(), reader.lastToken());
            rowStarts.push_back(reader.readRun(count));
            reader.nextLine();
        }
    }
    if (r.rows == 0) throw SeriesReadError("File is not suitable for this Software \r(no data rows)");
}

// Monthly rows told by their labels. A file whose year column holds the
// year on all twelve rows of every year is monthly from January. Fractional
// labels name their month whatever the number of rows: as year.month
// (1961.01 January ... 1961.12 December), as a time within the year by the
// rule of the time axis (year + (month - 1) / 12, or the middle of the
// month, year + (month - 0.5) / 12, with two or more decimals), or as the
// start of the month rounded to a tenth (followTenths). When they go up one
// month a row, the data are monthly and may start and end in any month.
struct MonthLabels {
    bool fractional = false;  // some label is not a whole year
    bool consecutive = true;  // every label names the month after the one before
    int64_t firstMonth = 0;   // the month of the first label, counted from year 0
    size_t badRow = 0;        // the first row (from 0) that does not follow
    int64_t badMonth = 0, previousMonth = 0;
};

// The label of a row: the number before its first value.
inline double rowLabel(const TokenizedText& tokens, uint32_t rowStart) { return tokens.values[rowStart - 1]; }

// The month (counted from year 0) that a label names in the year.month form:
// hundredths of 1 to 12 after the year. Values read from two decimals carry
// only the error of their last bit, far below the tolerance.
std::optional<int64_t> yearMonthOfLabel(double label) {
    if (!std::isfinite(label)) return std::nullopt;
    const double year = std::floor(label);
    const double hundredths = (label - year) * 100.0;
    const double month = std::nearbyint(hundredths);
    if (month < 1 || month > 12 || std::fabs(hundredths - month) > 1e-6) return std::nullopt;
    return static_cast<int64_t>(year) * 12 + static_cast<int64_t>(month) - 1;
}

// The labels read by one form: whether every label names the month after
// the one before, and where the first that does not stands.
template <class MonthOf>
MonthLabels followMonths(const TokenizedText& tokens, const std::vector<uint32_t>& rowStarts, MonthOf monthOf) {
    MonthLabels m;
    m.fractional = true;
    int64_t previous = 0;
    for (size_t i = 0; i < rowStarts.size(); ++i) {
        const int64_t month = monthOf(rowLabel(tokens, rowStarts[i]));
        if (i == 0) {
            m.firstMonth = month;
        } else if (month != previous + 1) {
            m.consecutive = false;
            m.badRow = i;
            m.badMonth = month;
            m.previousMonth = previous;
            return m;
        }
        previous = month;
    }
    return m;
}

// Whether a label has at most one decimal.
bool tenthsLabel(double label) {
    const double tenths = label * 10.0;
    return std::isfinite(tenths) && std::fabs(tenths - std::nearbyint(tenths)) < 1e-6;
}

// Labels of one decimal, as the program wrote monthly rows when the data
// had no decimals: the start of each month rounded to a tenth (1961.0,
// 1961.1, 1961.2, 1961.2, 1961.3 ... for January to May). One decimal
// cannot name a month on its own (1961.2 is March or April), so such labels
// are monthly only when, from one first month, every row is the start of
// its month rounded to a tenth; the first month that fits so is taken.
MonthLabels followTenths(const TokenizedText& tokens, const std::vector<uint32_t>& rowStarts) {
    MonthLabels m;
    m.fractional = true;
    m.consecutive = false;
    if (rowStarts.size() < 2) return m;
    // The starts as they were written (the tie of April and October to the
    // even tenth, 1961.2 and 1961.8); a run that fits them so from one
    // first month is read from it, before any run that fits only within
    // half a tenth (a start rounded the other way).
    const auto written = [](double label, int64_t month) {
        return std::fabs(label - std::nearbyint(TimeOfStep(month, 12) * 10.0) / 10.0) < 1e-6;
    };
    const auto near = [](double label, int64_t month) {
        return std::fabs(label - TimeOfStep(month, 12)) <= 0.05 + 1e-9;
    };
    const double first = rowLabel(tokens, rowStarts[0]);
    if (!std::isfinite(first) || std::fabs(first) > 1e6) return m;
    const int64_t nearest = StepOfLabel(first, 12);
    for (const auto& fits : {std::function<bool(double, int64_t)>(written), std::function<bool(double, int64_t)>(near)}) {
        for (int64_t candidate = nearest - 1; candidate <= nearest + 1; ++candidate) {
            if (!fits(first, candidate)) continue;
            bool all = true;
            for (size_t i = 1; i < rowStarts.size() && all; ++i)
                all = fits(rowLabel(tokens, rowStarts[i]), candidate + int64_t(i));
            if (all) {
                m.consecutive = true;
                m.firstMonth = candidate;
                return m;
            }
        }
    }
    return m;
}

MonthLabels monthLabels(const TokenizedText& tokens, const std::vector<uint32_t>& rowStarts) {
    bool fractional = false, yearMonth = true, tenths = true;
    for (uint32_t start : rowStarts) {
        const double label = rowLabel(tokens, start);
        if (label != std::trunc(label)) fractional = true;
        if (yearMonth && !yearMonthOfLabel(label)) yearMonth = false;
        if (tenths && !tenthsLabel(label)) tenths = false;
    }
    if (!fractional) return MonthLabels{};
    const auto byTime = [](double label) { return StepOfLabel(label, 12); };
    const auto byYearMonth = [](double label) { return *yearMonthOfLabel(label); };
    // Labels of both forms cannot go up a month a row in both, except two
    // rows (1961.04, 1961.12 are April and December, or January and
    // February): the form in which they follow is taken.
    if (yearMonth) {
        const MonthLabels m = followMonths(tokens, rowStarts, byYearMonth);
        if (m.consecutive) return m;
        const MonthLabels t = followMonths(tokens, rowStarts, byTime);
        return t.consecutive ? t : m;
    }
    // One decimal is the form earlier saves wrote month starts in; read as a
    // time within the year, a short run of them would open a month early.
    if (tenths) {
        const MonthLabels w = followTenths(tokens, rowStarts);
        if (w.consecutive) return w;
    }
    return followMonths(tokens, rowStarts, byTime);
}

std::string monthText(int64_t month) {
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    const int64_t year = static_cast<int64_t>(std::floor(TimeOfStep(month, 12)));
    return std::string(names[month - year * 12]) + " " + std::to_string(year);
}

// The refusal of fractional labels that skip or repeat a month.
[[noreturn]] void throwMonthCounting(const TokenizedText& tokens, const std::vector<uint32_t>& rowStarts,
                                     const MonthLabels& m) {
    const uint32_t token = rowStarts[m.badRow] - 1;
    throw SeriesReadError("Incorrect year counting \r(line " + std::to_string(lineOfToken(tokens, token)) +
                          ": the label " + ExactRealText(tokens.values[token]) + " names " +
                          monthText(m.badMonth) + ", but the row before names " + monthText(m.previousMonth) +
                          "; labels with a fraction of the year must go up one month a row)");
}

// What the rows of a file are, by their labels: the first time of the
// series (header X) and whether they are monthly. Plain years on twelve rows
// to every year are monthly from January, as they always were; fractional
// labels that go up one month a row are monthly from the month of the
// first; other fractional labels are refused when a year has more than one
// row, and otherwise are annual rows labelled within their years (1961.5,
// 1963.5: skipped years as in a file of whole years).
struct RowTimes {
    double firstTime = 0;
    bool monthly = false;
};

// The refusal of whole-year labels on which a year has not exactly steps
// rows (12 monthly, 31 daily): the line where the count of a year breaks.
// Only the total of rows agreeing would put a value of one year into
// another.
void checkRowsOfEveryYear(const TokenizedText& tokens, const std::vector<uint32_t>& rowStarts, int steps) {
    const char* what = steps == 31 ? "daily rows need 31 rows" : "monthly rows need 12 rows";
    long long year = 0;
    int rowsOfYear = 0;
    for (size_t i = 0; i < rowStarts.size(); ++i) {
        const long long y = static_cast<long long>(std::trunc(rowLabel(tokens, rowStarts[i])));
        const size_t line = lineOfToken(tokens, rowStarts[i] - 1);
        if (i > 0 && y != year && rowsOfYear != steps)
            throw SeriesReadError("Incorrect year counting \r(line " + std::to_string(line) + ": the year " +
                                  std::to_string(year) + " ends after " + std::to_string(rowsOfYear) +
                                  " rows; " + what + " for every year)");
        if (i > 0 && y > year + 1)
            throw SeriesReadError("Incorrect year counting \r(line " + std::to_string(line) + ": the year " +
                                  std::to_string(y) + " follows the year " + std::to_string(year) + "; " + what +
                                  " for every year)");
        if (i == 0 || y != year) {
            year = y;
            rowsOfYear = 0;
        }
        if (++rowsOfYear > steps)
            throw SeriesReadError("Incorrect year counting \r(line " + std::to_string(line) + ": the year " +
                                  std::to_string(year) + " has more than " + std::to_string(steps) + " rows; " +
                                  what + " for every year)");
    }
    if (!rowStarts.empty() && rowsOfYear != steps)
        throw SeriesReadError("Incorrect year counting \r(line " +
                              std::to_string(lineOfToken(tokens, rowStarts.back() - 1)) + ": the file ends after " +
                              std::to_string(rowsOfYear) + " rows of the year " + std::to_string(year) + "; " +
                              what + " for every year)");
}

// The refusal of rows that repeat a year without being months or days of
// it. When the first year has three rows or more the file is monthly
// (twelve rows to a year) or daily (31 rows of a day and twelve month
// values): the line where a year's count breaks is named. A first year of
// 31 rows in other than thirteen columns (a day and twelve months) is no
// daily file: fewer are a column of day numbers under the year, which is no
// series of its own, and more leave a column without a month. Otherwise an
// annual file repeats a year.
[[noreturn]] void throwRepeatedYears(const TokenizedText& tokens, const std::vector<uint32_t>& rowStarts,
                                     const YearColumn& r, int32_t columns) {
    if (r.repeatYear == r.first()) {
        int firstYearRows = 0;
        while (size_t(firstYearRows) < rowStarts.size() &&
               static_cast<long long>(std::trunc(rowLabel(tokens, rowStarts[size_t(firstYearRows)]))) == r.first())
            ++firstYearRows;
        const bool dailyColumns = columns >= 13;
        if (firstYearRows == 31 && columns != 13)
            throw SeriesReadError("Incorrect year counting \r(line " + std::to_string(r.repeatLine) + ": the year " +
                                  std::to_string(r.repeatYear) +
                                  " once more; 31 rows a year are daily rows, which hold a day and twelve month "
                                  "values, but these rows hold " + valuesText(columns) + ")");
        if (firstYearRows >= 3)
            checkRowsOfEveryYear(tokens, rowStarts, dailyColumns && firstYearRows > 12 ? 31 : 12);
    }
    throw SeriesReadError(r.repeatText());
}

// The day column of daily rows (the first value column) numbers the days
// 1 to 31 of every year in order: the values of a row are placed by its
// day, so a day out of order or out of 1..31 refuses the file at its line
// rather than being read by the order of the rows.
void checkDayNumbers(const std::string& text, const TokenizedText& tokens, const std::vector<uint32_t>& rowStarts) {
    for (size_t i = 0; i < rowStarts.size(); ++i) {
        const double day = tokens.values[rowStarts[i]];
        const double want = double(i % 31 + 1);
        if (day == want) continue;
        const std::string at = "Incorrect year counting \r(line " +
                               std::to_string(lineOfToken(tokens, rowStarts[i])) + ": the day " +
                               tokenTextOf(text, rowStarts[i]);
        if (!(day >= 1 && day <= 31 && day == std::trunc(day)))
            throw SeriesReadError(at + " is no day of the month 1 .. 31)");
        throw SeriesReadError(at + (i % 31 == 0 ? " begins the year " : " follows the day " +
                                                                          tokenTextOf(text, rowStarts[i - 1]) +
                                                                          " in the year ") +
                              std::to_string(static_cast<long long>(std::trunc(rowLabel(tokens, rowStarts[i])))) +
                              "; daily rows number the days 1 to 31 in order)");
    }
}

RowTimes rowTimes(const TokenizedText& tokens, const std::vector<uint32_t>& rowStarts, const YearColumn& r,
                  bool twelveRowsAYear) {
    RowTimes t{r.firstYear, false};
    const MonthLabels m = monthLabels(tokens, rowStarts);
    if (!m.fractional) {
        if (twelveRowsAYear) {
            checkRowsOfEveryYear(tokens, rowStarts, 12);
            t.firstTime = double(r.first());
            t.monthly = true;
        }
        return t;
    }
    if (m.consecutive && r.rows >= 2) {
        t.firstTime = TimeOfStep(m.firstMonth, 12);
        t.monthly = true;
    } else if (!m.consecutive && r.repeatLine > 0) {
        // Rows a year or so apart up to the repeat are annual rows labelled
        // within their years (1961.5, 1962.5, 1962.5): the year given twice
        // is the fault, not the first step that is no month.
        size_t repeatRow = 1;
        while (repeatRow < rowStarts.size() && std::trunc(rowLabel(tokens, rowStarts[repeatRow])) !=
                                                   std::trunc(rowLabel(tokens, rowStarts[repeatRow - 1])))
            ++repeatRow;
        bool yearsApart = repeatRow >= 2;
        for (size_t i = 1; i < repeatRow && yearsApart; ++i)
            yearsApart = rowLabel(tokens, rowStarts[i]) - rowLabel(tokens, rowStarts[i - 1]) >= 0.5;
        if (yearsApart) throw SeriesReadError(r.repeatText());
        throwMonthCounting(tokens, rowStarts, m);
    }
    return t;
}

// Whether every row of the layout with this many value columns reads.
bool rowsRead(const std::string& text, const TokenizedText& tokens, int32_t columns) {
    RowReader reader(text, tokens, no_skip_rows);
    try {
        while (!reader.atEnd()) {
            reader.skip(no_skip_columns);
            if (reader.atEnd()) break;
            for (int32_t k = 0; k <= columns; ++k) reader.read();
            reader.nextLine();
        }
    } catch (const SeriesReadError&) {
        return false;
    }
    return true;
}

// Every value column into its own series.
void readAllColumns(Workspace& ws, const std::string& fileName, const std::string& text,
                    const TokenizedText& tokens, int32_t columns, SeriesListArray& list,
                    bool& cancelled) {
    cancelled = false;
    ws.SeriesCount = columns;
    ws.OpenAllSeries = true;
    YearColumn r(text);
    std::vector<uint32_t> rowStarts;
    readRows(text, tokens, static_cast<uint32_t>(columns), r, rowStarts);

    const long long first = r.first();
    const long long last = r.last();
    const long long years = r.years();
    const long long rows = r.rows;
    // Daily rows hold a day and twelve month values; fewer or more columns
    // on 31 rows a year are no daily file (and no annual one): a column
    // beyond the twelve months would have no month to go to.
    const bool daily = columns == 13 && rows == 31 * years;
    // Twelve rows a year, or fractional labels a month apart: monthly
    // series, one per column (the automation reads every file this way).
    if (daily) {
        checkRowsOfEveryYear(tokens, rowStarts, 31);
        checkDayNumbers(text, tokens, rowStarts);
    }
    const RowTimes times =
        daily ? RowTimes{r.firstYear, false} : rowTimes(tokens, rowStarts, r, rows == 12 * years && rows != years);
    const bool monthlyRows = times.monthly;
    // Rows that repeat a year are monthly or daily data or an error: the
    // file is refused rather than its values put at other years.
    if (!r.annual() && !daily && !monthlyRows && r.repeatLine > 0) throwRepeatedYears(tokens, rowStarts, r, columns);

    // Column by column: each series is written in one run through its own
    // storage, not a node at a time across all of them.
    {
        std::vector<SeriesOwner> built(static_cast<size_t>(columns));
        std::vector<double> x;
        const ValuePair header{times.firstTime, columns == 2 ? times.firstTime : 0.1};
        for (int32_t k = 0; k < columns; ++k) {
            gatherColumn(tokens, rowStarts, static_cast<uint32_t>(k), x);
            built[k].reset(buildSeries(header, x, nullptr));
        }
        // The list holds this file's series only: what it held before in
        // these entries is freed, not lost.
        for (int32_t k = 0; k < columns; ++k) {
            ZrusFrontu(list[k + 1]);
            list[k + 1] = built[k].release();
        }
    }
    ws.SeriesCount = columns;
    ws.FileKind = 1;

    if (!r.annual() && !daily && !monthlyRows) {
        // Skipped years: every value stays at its own year.
        for (int32_t k = 1; k <= columns; ++k) fillSkippedYears(list[k], r.gaps, 0.0);
        if (!ws.QuietLoad && !fileName.empty()) {
            cancelled = ask(ws, platform::DlgKind::Warning, r.gapText(fileName, intText(years)),
                            platform::Buttons::OKCancel,
                            platform::Answer::OK) == platform::Answer::Cancel;
        }
        PlaySignal(3);
        if (cancelled) return;
    }

    if (daily && ws.SeriesCount > 12) {
        // Daily layout: the day column goes behind the twelve months.
        ws.FileKind = 31;
        Series day = list[1];
        for (int32_t k = 1; k < columns; ++k) list[k] = list[k + 1];
        list[columns] = day;
    } else if (monthlyRows) {
        ws.FileKind = 11;
    }
    // Filled columns already count their filled years.
    if (r.gaps.empty() || daily)
        for (int32_t k = 1; k <= columns; ++k) list[k]->Index = r.rows;

    if (ws.UseSeasonalAggregates) {
        if (const std::string refused = SeasonalAggregatesRefusal(ws); !refused.empty()) {
            if (!ws.CurrentFileName.empty() && !ws.QuietLoad)
                readerError(refused);
            ws.UseSeasonalAggregates = false;
        } else if (!formSeasonalAggregates(ws, list)) {
            // The controller's aggregates box follows the flag.
            ws.UseSeasonalAggregates = false;
        }
    }

    if (PartSeries) {
        if (!periodSharesYears(static_cast<int32_t>(first), static_cast<int32_t>(last)))
            readerError(fileName + "\rNo years in the selected period " + intText(SBeg) + " - " +
                            intText(SEnd));
        for (int32_t k = 1; k <= ws.SeriesCount; ++k) {
            if (!cutToYears(ws, list[k], SBeg, SEnd)) {
                readerError(" Could not finish copying parts of Series ... ");
                break;
            }
        }
    }
    for (int32_t k = 1; k <= ws.SeriesCount; ++k) applyExtremesAndTransform(ws, list[k]);
}

// The copy of a read series in list entry 1, built from its values.
void storeCopy(const ValuePair& header, const std::vector<double>& x, const std::vector<double>* y,
               Series& result) {
    ZrusFrontu(result);
    try {
        result = buildSeries(header, x, y);
    } catch (const std::exception& e) {
        readerException("tramok.CopyFrontu", e);
    }
}

// An exact copy of a series as a read leaves it (nodes numbered 1..N),
// written in one run; any other series is copied node by node.
void copySeries(Series source, Series& result) {
    std::vector<double> x, y;
    bool numbered = source != nullptr;
    if (source) {
        x.reserve(static_cast<size_t>(std::max(source->Index, 0)));
        y.reserve(x.capacity());
        int32_t position = 0;
        for (const SeriesNode* n = source->Next; n && numbered; n = n->Next) {
            numbered = n->Index == ++position;
            x.push_back(n->X);
            y.push_back(n->Y);
        }
        numbered = numbered && x.size() == static_cast<size_t>(source->Index);
    }
    if (numbered) storeCopy(ValuePair{source->X, source->Y}, x, &y, result);
    else CopyFrontu(1, source, result);
}

// One series of single values or of pairs.
void readOneSeries(Workspace& ws, const std::string& fileName, const std::string& text,
                   const TokenizedText& tokens, int32_t columns, Series& series,
                   SeriesListArray& list) {
    for (int k = 1; k <= MaxSeriesCount; ++k) ZrusFrontu(list[k]);
    YearColumn r(text);
    std::vector<uint32_t> rowStarts;
    readRows(text, tokens, columns == 2 ? 2 : 1, r, rowStarts);
    const long long first = r.first();
    const long long last = r.last();
    const long long years = r.years();
    const long long rows = r.rows;
    const RowTimes times = rowTimes(tokens, rowStarts, r, rows == 12 * years);
    const bool monthly = times.monthly;

    std::vector<double> x, y;
    gatherColumn(tokens, rowStarts, 0, x);
    if (columns == 2) gatherColumn(tokens, rowStarts, 1, y);
    const ValuePair header{times.firstTime, columns == 2 ? times.firstTime : 0.1};
    SeriesOwner built(buildSeries(header, x, columns == 2 ? &y : nullptr));
    bool changed = false; // since it was built from x and y

    if (!r.annual() && !monthly) {
        // Rows that repeat a year are monthly data with rows missing or an
        // error: refused rather than values put at other years. Skipped
        // years get the missing value, and every value stays at its year.
        if (r.repeatLine > 0) throwRepeatedYears(tokens, rowStarts, r, columns);
        fillSkippedYears(built.ref(), r.gaps, columns == 2 ? Missing_Values : 0.0);
        changed = true;
        if (!ws.QuietLoad)
            ask(ws, platform::DlgKind::Warning, r.gapText(fileName, intText(years)),
                platform::Buttons::OKCancel, platform::Answer::OK);
        PlaySignal(3);
    }
    // Two columns are a pair of series in every layout, monthly ones too
    // (a monthly pair, 12), which then open in a differences or ratios mode.
    ws.FileKind = columns == 2 ? 2 : 1;
    if (monthly) ws.FileKind = columns == 2 ? 12 : 11;

    // The used period as for a file of several columns: one that shares no
    // year with the data is said, and the series holds what lies in it.
    if (PartSeries) {
        if (!periodSharesYears(static_cast<int32_t>(first), static_cast<int32_t>(last)))
            readerError(fileName + "\rNo years in the selected period " + intText(SBeg) + " - " + intText(SEnd));
        if (!cutToYears(ws, built.ref(), SBeg, SEnd))
            readerError(" Could not finish copying parts of Series ... ");
        changed = true;
    }
    if (applyExtremesAndTransform(ws, built.ref())) changed = true;
    series = built.release();
    // List entry 1 holds a copy of the series.
    if (changed) copySeries(series, list[1]);
    else storeCopy(header, x, columns == 2 ? &y : nullptr, list[1]);
}

} // namespace

namespace {

constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A number of at most seven characters, [-]digits[.digits], read from the
// eight bytes at p (p + 8 <= end of the text; the token is p[0, length)):
// the digits are combined in the word, and one division by an exact power of
// ten rounds as the full parse would. False for any other token (read the
// long way).
inline bool readShortNumber(const char* p, size_t length, double& value) {
    const uint64_t w = load8(p);
    const bool negative = (w & 0xFF) == '-';
    const size_t chars = length - (negative ? 1 : 0);
    if (chars == 0 || chars > 7) return false;
    // The characters after the sign at the top of the word, '0'..'9' as
    // 0..9; the bytes below them become leading zeros.
    uint64_t digits = ((w >> (negative ? 8 : 0)) ^ (kOnes * '0')) << (8 * (8 - chars));
    const uint64_t other = bytesAbove(digits, 9);
    size_t fraction = 0;
    if (other) {
        // One dot and digits only: the dot goes, the digits before it move up.
        if ((other & (other - 1)) != 0 || chars == 1) return false;
        const size_t at = firstByte(other);
        if (((digits >> (8 * at)) & 0xFF) != ('.' ^ '0')) return false;
        const uint64_t before = (uint64_t(1) << (8 * at)) - 1;
        digits = (digits & ((~uint64_t(0) << 8) << (8 * at))) | ((digits & before) << 8);
        fraction = 7 - at;
    }
    // Pairs, fours and eights of digits; the first digit is the lowest byte.
    digits = (digits * 2561) >> 8;
    digits = ((digits & 0x00FF00FF00FF00FF) * 6553601) >> 16;
    digits = ((digits & 0x0000FFFF0000FFFF) * 42949672960001) >> 32;
    const double v = static_cast<double>(digits) / kPow10[fraction];
    value = negative ? -v : v;
    return true;
}

// The same where the token's length is not known: it ends at the first
// blank of the eight bytes.
inline bool readShortNumber(const char* p, double& value) {
    const uint64_t blanks = bytesAbove(load8(p), ' ') ^ kHighs;
    return blanks != 0 && readShortNumber(p, firstByte(blanks), value);
}

// A token read byte by byte from s (its first character) on: false when it
// is not a number. end is the end of the text; tokenEnd where the token ends.
bool readToken(const char* s, const char* end, double& value, const char*& tokenEnd) {
    // The common "-12.345" is read as it is scanned: at most 15 digits make
    // an exact integer, and one division by an exact power of ten rounds as
    // the full parse would. Anything else goes to it.
    const char* p = s;
    const bool negative = *p == '-';
    if (negative) ++p;
    uint64_t mantissa = 0;
    const char* digitsFrom = p;
    while (p < end && static_cast<unsigned>(*p - '0') < 10u)
        mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    int digitChars = static_cast<int>(p - digitsFrom);
    int fraction = 0;
    if (p < end && *p == '.') {
        const char* f = ++p;
        while (p < end && static_cast<unsigned>(*p - '0') < 10u)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        fraction = static_cast<int>(p - f);
        digitChars += fraction;
    }
    if ((p == end || static_cast<unsigned char>(*p) <= ' ') && digitChars > 0 && digitChars <= 15) {
        value = static_cast<double>(mantissa);
        if (fraction) value /= kPow10[fraction];
        if (negative) value = -value;
        tokenEnd = p;
        return true;
    }
    while (p < end && static_cast<unsigned char>(*p) > ' ') ++p;
    tokenEnd = p;
    return parseNumber(s, p, value);
}

// Output of the tokenizer, written through pointers; grown when full.
template <class Vector>
class Appender {
public:
    Appender(Vector& v, size_t expected) : v_(v) {
        v_.resize(std::max<size_t>(expected, 16));
        at_ = v_.data();
        end_ = at_ + v_.size();
    }
    void push(typename Vector::value_type x) {
        if (at_ == end_) grow();
        *at_++ = x;
    }
    size_t size() const { return static_cast<size_t>(at_ - v_.data()); }
    void finish() { v_.resize(size()); }

private:
    void grow() {
        const size_t n = size();
        v_.resize(n * 2);
        at_ = v_.data() + n;
        end_ = v_.data() + v_.size();
    }
    Vector& v_;
    typename Vector::value_type* at_;
    typename Vector::value_type* end_;
};

} // namespace

namespace {

using TokenValues = decltype(TokenizedText::values);
using LineStarts = decltype(TokenizedText::lineStart);

// Where the tokenizer puts what it finds.
class TokenOutput {
public:
    // Room to start with: series files hold about one number in every 5 to
    // 10 bytes, and a line in every 10 to 150.
    TokenOutput(std::string_view text, TokenizedText& out)
        : out_(out), values_(out.values, text.size() / 6), lines_(out.lineStart, text.size() / 32),
          begin_(text.data()), end_(text.data() + text.size()) {
        out_.badTokens.clear();
        out_.badOffsets.clear();
        lines_.push(0);
    }
    // The token that starts at s.
    [[gnu::always_inline]] void token(const char* s) {
        double v;
        if (kWordScan && end_ - s >= 8 && readShortNumber(s, v)) values_.push(v);
        else longToken(s);
    }
    // The token that starts at s and has this length (0: not known).
    [[gnu::always_inline]] void token(const char* s, size_t length) {
        double v;
        if (kWordScan && end_ - s >= 8 && (length ? readShortNumber(s, length, v) : readShortNumber(s, v)))
            values_.push(v);
        else
            longToken(s);
    }
    void lineEnd() { lines_.push(static_cast<uint32_t>(values_.size())); }
    void finish() {
        lineEnd();
        values_.finish();
        lines_.finish();
    }

private:
    [[gnu::noinline]] void longToken(const char* s) {
        double v;
        const char* tokenEnd;
        if (!readToken(s, end_, v, tokenEnd)) {
            out_.badTokens.push_back(static_cast<uint32_t>(values_.size()));
            out_.badOffsets.push_back(static_cast<size_t>(s - begin_));
            v = std::numeric_limits<double>::quiet_NaN();
        }
        values_.push(v);
    }

    TokenizedText& out_;
    Appender<TokenValues> values_;
    Appender<LineStarts> lines_;
    const char* begin_;
    const char* end_;
};

} // namespace

void TokenizeText(std::string_view text, TokenizedText& out) {
    TokenOutput output(text, out);
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    // Whether the byte before p belongs to a token, and whether it is a
    // "\r" (a "\n" after it ends no further line).
    bool inToken = false;
    bool afterCR = false;
#if defined(__SSE2__)
    // Sixty-four bytes at a time: masks of the bytes that start a token and
    // of the line ends, then every token and line end of the block in order.
    // The tokens are found from the masks, not one after the other, so that
    // reading one number need not wait for the end of the one before.
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; end - p >= 64; p += 64) {
        uint64_t tokenBytes = 0, lfs = 0, crs = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            const unsigned notToken = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(x, blank), x)));
            tokenBytes |= uint64_t(~notToken & 0xFFFFu) << (16 * k);
            lfs |= uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, lf)))) << (16 * k);
            crs |= uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, cr)))) << (16 * k);
        }
        const uint64_t starts = tokenBytes & ~((tokenBytes << 1) | uint64_t(inToken));
        const uint64_t lineEnds = crs | (lfs & ~((crs << 1) | uint64_t(afterCR)));
        inToken = (tokenBytes >> 63) != 0;
        afterCR = (crs >> 63) != 0;
        for (uint64_t events = starts | lineEnds; events; events &= events - 1) {
            const int at = std::countr_zero(events);
            // The token's length when it ends inside the block.
            const uint64_t after = ~tokenBytes >> at;
            if ((starts >> at) & 1) output.token(p + at, after ? static_cast<size_t>(std::countr_zero(after)) : 0);
            else output.lineEnd();
        }
    }
#endif
    // The rest byte by byte; a token begun above is already read.
    if (inToken)
        while (p < end && static_cast<unsigned char>(*p) > ' ') ++p;
    if (afterCR && p < end && *p == '\n') ++p;
    while (p < end) {
        const char c = *p;
        if (c == '\n') {
            ++p;
            output.lineEnd();
        } else if (c == '\r') {
            ++p;
            if (p < end && *p == '\n') ++p;
            output.lineEnd();
        } else if (static_cast<unsigned char>(c) <= ' ') {
            ++p;
        } else {
            output.token(p);
            while (p < end && static_cast<unsigned char>(*p) > ' ') ++p;
        }
    }
    output.finish();
}

ColumnCount CountValueColumns(const TokenizedText& tokens, int skipRows, int skipColumns) {
    ColumnCount result;
    if (tokens.lineStart.empty()) return result;
    const size_t startLine = std::min(static_cast<size_t>(std::max(skipRows, 0)), tokens.lineCount());
    const uint32_t skip = static_cast<uint32_t>(std::max(skipColumns, 0));
    if (uniformColumnCount(tokens, startLine, skip, result)) return result;
    for (uint32_t n = 1; n <= kMaxTrials; ++n) {
        const Trial t = runTrial(tokens, startLine, skip, n);
        if (t == Trial::Error) {
            result.columns = std::max<int32_t>(static_cast<int32_t>(n) - 2, 0);
            return result;
        }
        if (n == kMaxTrials) {
            result.endNotFound = true;
            return result;
        }
        if (t == Trial::Fits) {
            result.columns = static_cast<int32_t>(n) - 1;
            return result;
        }
    }
    return result;
}

ColumnCount CountValueColumns(std::string_view text, int skipRows, int skipColumns) {
    TokenizedText tokens;
    TokenizeText(text, tokens);
    return CountValueColumns(tokens, skipRows, skipColumns);
}

bool ReadShortDate(std::string_view text, int nowYear, double& dateValue, int32_t& dayOfYear) {
    std::string_view parts[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t slash = text.find('/', start);
        if (i < 2 && slash == std::string_view::npos) return false;
        if (i == 2) slash = text.size();
        parts[i] = text.substr(start, slash - start);
        start = slash + 1;
    }
    int v[3];
    for (int i = 0; i < 3; ++i) {
        const auto& s = parts[i];
        if (s.empty() || s.size() > (i == 0 ? 4u : 2u) || (i == 0 && s.size() == 3)) return false;
        if (!std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
        std::from_chars(s.data(), s.data() + s.size(), v[i]);
    }
    long long year = v[0];
    if (parts[0].size() <= 2) {
        // The latest year not after the current one that ends in these digits.
        year = nowYear - ((nowYear % 100 - v[0]) % 100 + 100) % 100;
    }
    const int month = v[1];
    const int day = v[2];
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    const int dim = monthDays[month - 1] + (month == 2 && isLeap(year) ? 1 : 0);
    if (day > dim) return false;
    // Date values count days from 1899-12-30.
    dateValue = static_cast<double>(daysFromCivil(year, month, day) - daysFromCivil(1899, 12, 30));
    dayOfYear = static_cast<int32_t>(daysFromCivil(year, month, day) - daysFromCivil(year, 1, 1) + 1);
    return true;
}

bool FixSeparators(std::string& fileName) {
    std::string text;
    if (!FileExists(fileName) || !loadText(fileName, text)) return false;
    return fixSeparatorsInText(ProgramWorkspace(), fileName, text);
}

int32_t PocetRad(const std::string& fileName) {
    try {
        if (!FileExists(fileName)) return 0;
        std::string text;
        if (!loadText(fileName, text)) {
            accessMessage(ProgramWorkspace());
            return 0;
        }
        const ColumnCount c = CountValueColumns(text, no_skip_rows, no_skip_columns);
        if (c.endNotFound) warnOK(ProgramWorkspace(), fileName + "\rEnd of file not found ");
        return c.columns;
    } catch (const std::exception& e) {
        readerException(kCountTag, e);
        return 0;
    }
}

bool ReadHeaderFile(Workspace& ws, const std::string& fileName, Series& series) {
    ws.FileKind = 0;
    std::string text;
    if (!FileExists(fileName) || !loadText(fileName, text)) {
        ZrusFrontu(series);
        return false;
    }
    TokenizedText tokens;
    TokenizeText(text, tokens);
    return readHeaderText(ws, text, tokens, series);
}

bool VstupSoub(Workspace& ws, std::string& fileName, Series& series, SeriesListArray& list) {
    return VstupSoub(ws, fileName, series, list, TwoColumnRead::Pair);
}

bool VstupSoub(Workspace& ws, std::string& fileName, Series& series, SeriesListArray& list,
               TwoColumnRead twoColumns) {
    ZrusFrontu(series);
    if (!FileExists(fileName)) {
        if (!fileName.empty())
            readerError(" File \"" + fileName + "\" does NOT exist ");
        ws.FileKind = 0;
        return false;
    }
    // One message for a file that cannot be read, naming what was wrong.
    auto refuse = [&](const std::string& what) {
        if (!ws.QuietLoad) readerError(fileName + "\r" + what);
        ZrusFrontu(series);
        ws.FileKind = 0;
        return false;
    };
    BuffersLease buffers;
    std::string& text = (*buffers).text;
    TokenizedText& tokens = (*buffers).tokens;
    ColumnCount count;
    try {
        if (!loadText(fileName, text)) {
            accessMessage(ws);
            ws.FileKind = 0;
            return false;
        }
        // A program or picture renamed to .txt is refused before any question.
        const std::string binary = NotTextReason(text, no_skip_rows);
        if (!binary.empty())
            return refuse("File is not suitable for this Software \r(not a text file: " + binary + ")");
        fixSeparatorsInText(ws, fileName, text);
        TokenizeText(text, tokens);
        const size_t dataLine = std::min(static_cast<size_t>(no_skip_rows), tokens.lineCount());
        if (tokens.lineStart[dataLine] == tokens.values.size())
            return refuse("File is not suitable for this Software \r(the file holds no data" +
                          std::string(dataLine > 0 ? " after the skipped lines)" : ")"));
        count = CountValueColumns(tokens, no_skip_rows, no_skip_columns);
        if (count.endNotFound) return refuse(tooWideText(tokens, dataLine, no_skip_columns));
    } catch (const std::exception& e) {
        readerException(kCountTag, e);
        ws.FileKind = 0;
        return false;
    }
    int32_t columns = count.columns;
    ws.DateSeries = false;
    ws.SeriesCount = 0;
    const size_t dataLine = std::min(static_cast<size_t>(no_skip_rows), tokens.lineCount());
    const RowShape shape = rowShape(text, tokens, dataLine, no_skip_columns);

    if (columns == 0) {
        // One series per file: "all series" does not carry over to the next.
        ws.OpenAllSeries = false;
        std::string reason;
        if (!readHeaderText(ws, text, tokens, series, &reason)) {
            if (reason.empty()) {
                // Not a header-line file: why its rows are no rows of a year and values.
                if (!shape.reason.empty()) reason = shape.reason;
                else if (shape.values == 0)
                    reason = "line " + std::to_string(firstDataLine(tokens, dataLine)) +
                             " holds one number: every row needs a year and at least one value";
                else if (!tokens.badTokens.empty())
                    reason = "line " + std::to_string(lineOfToken(tokens, tokens.badTokens.front())) + ": \"" +
                             tokenText(text, tokens.badOffsets.front()) + "\" is not a number";
                if (!reason.empty()) reason = "File is not suitable for this Software \r(" + reason + ")";
            }
            return refuse(reason.empty() ? std::string("File is not suitable for this Software ") : reason);
        }
        return true;
    }
    // Every row holds as many values as the others; none is read into
    // another column, and no column is dropped for a short row.
    if (!shape.reason.empty()) return refuse("File is not suitable for this Software \r(" + shape.reason + ")");
    if (shape.values > columns) columns = shape.values;

    // What a file becomes depends on the file and the settings only, never
    // on the mode the data read before were analysed in: two columns are a
    // pair unless all series are asked for, or the merge of two files reads
    // them apart to pair them column by column.
    const bool allSeries = columns > 2 || (columns == 2 && ws.OpenAllSeries) ||
                           (columns >= 1 && ws.ForceAllSeries) ||
                           (columns == 2 && twoColumns == TwoColumnRead::Apart);
    try {
        if (allSeries) {
            bool cancelled = false;
            readAllColumns(ws, fileName, text, tokens, columns, list, cancelled);
            if (cancelled) return false;
        } else {
            ws.OpenAllSeries = false;
            ws.SeriesCount = 0;
            readOneSeries(ws, fileName, text, tokens, columns, series, list);
        }
    } catch (const std::exception& e) {
        const bool layout = dynamic_cast<const SeriesReadError*>(&e) != nullptr;
        // A file that does not fit its layout gets one message naming the
        // line; anything else is reported as the failure it is.
        if (layout) readerError(fileName + "\r" + e.what());
        else readerException(kReaderTag, e);
        ZrusFrontu(series);
        // Nothing half-read is left in the list: the columns were built
        // apart and freed.
        ws.SeriesCount = 0;
        ws.FileKind = 0;
        return false;
    }
    return true;
}

namespace {

// Reads a file as VstupSoub reads it with the reading choices of like,
// into a workspace of its own, showing, logging and asking nothing; then
// hands the read workspace to inspect. Empty when it reads; else the
// reader's message without the file name.
std::string trialRead(const std::string& fileName, const Workspace& like,
                      const std::function<void(const Workspace&)>& inspect) {
    const auto trial = std::make_unique<Workspace>();
    trial->OpenAllSeries = like.OpenAllSeries;
    trial->ForceAllSeries = like.ForceAllSeries;
    trial->SeriesMode = like.SeriesMode;
    trial->CurrentFileName = fileName;
    std::string message;
    std::string* const outer = trialMessage;
    trialMessage = &message;
    std::string name = fileName;
    bool read = false;
    try {
        read = VstupSoub(*trial, name, trial->CurrentSeries, trial->SeriesList);
        trialMessage = outer;
        if (read && inspect) inspect(*trial);
    } catch (...) {
        trialMessage = outer;
        trial->FreeData();
        throw;
    }
    trial->FreeData();
    if (read) return {};
    // The file is named by the caller: the reason alone.
    if (message.compare(0, fileName.size() + 1, fileName + "\r") == 0) message.erase(0, fileName.size() + 1);
    return message.empty() ? std::string("File is not suitable for this Software ") : message;
}

// The steps a year of data of a file kind or mode: 1, 12 or 31.
int32_t stepsOfData(const Workspace& w) {
    if (IsDailyCode(w.FileKind) || IsDailyCode(w.SeriesMode)) return 31;
    if (IsMonthlyCode(w.FileKind) || IsMonthlyCode(w.SeriesMode)) return 12;
    return 1;
}

const char* dataKindName(int32_t steps) { return steps == 31 ? "daily" : steps == 12 ? "monthly" : "annual"; }

// A series as a save compares it: the step of every node (counted as
// StepOfLabel counts) and the values written, without the missing values
// before the first and after the last value.
struct StepValues {
    int64_t firstStep = 0;
    std::vector<ValuePair> values;
};

StepValues stepValues(Series s, int32_t steps, bool secondValue, bool pairs) {
    StepValues out;
    if (!s) return out;
    const GapFreeAxis axis = AxisOfSteps(s->X, steps);
    out.firstStep = int64_t(axis.FirstYear) * std::max(steps, 1) + axis.FirstStep;
    for (const SeriesNode* n = s->Next; n; n = n->Next)
        out.values.push_back(ValuePair{secondValue ? n->Y : n->X, pairs ? n->Y : 0.0});
    auto missing = [&](const ValuePair& v) { return v.X == Missing_Values && (!pairs || v.Y == Missing_Values); };
    size_t lead = 0;
    while (lead < out.values.size() && missing(out.values[lead])) ++lead;
    while (out.values.size() > lead && missing(out.values.back())) out.values.pop_back();
    out.values.erase(out.values.begin(), out.values.begin() + std::ptrdiff_t(lead));
    out.firstStep += int64_t(lead);
    return out;
}

// Values that read back as the data hold them: the same number to the 15
// digits a saved file keeps.
bool sameValue(double a, double b) {
    if (a == b) return true;
    return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

// Why the reread series r is not the saved series o; empty when it is.
std::string seriesDifference(const StepValues& o, const StepValues& r, int32_t steps, const std::string& which) {
    const GapFreeAxis axis = AxisOfSteps(TimeOfStep(0, steps), steps);
    auto timeOf = [&](int64_t step) { return axis.TimeText(TimeOfStep(step, steps)); };
    if (o.values.empty() != r.values.empty() || (!o.values.empty() && o.firstStep != r.firstStep))
        return which + "its values begin at " + (r.values.empty() ? "no time" : timeOf(r.firstStep)) +
               ", not at " + (o.values.empty() ? "no time" : timeOf(o.firstStep)) + ".";
    const size_t n = std::min(o.values.size(), r.values.size());
    for (size_t i = 0; i < n; ++i) {
        const ValuePair& a = o.values[i];
        const ValuePair& b = r.values[i];
        if (sameValue(a.X, b.X) && sameValue(a.Y, b.Y)) continue;
        const bool second = sameValue(a.X, b.X);
        return which + "at " + timeOf(o.firstStep + int64_t(i)) + " it reads " +
               ExactRealText(second ? b.Y : b.X) + " where the data hold " + ExactRealText(second ? a.Y : a.X) +
               ".";
    }
    if (o.values.size() != r.values.size())
        return which + "its values end at " + timeOf(r.firstStep + int64_t(r.values.size()) - 1) + ", not at " +
               timeOf(o.firstStep + int64_t(o.values.size()) - 1) + ".";
    return {};
}

// Why the data read from a saved file are not the open data of ws; empty
// when they are the same series.
std::string dataDifference(const Workspace& ws, const Workspace& back) {
    const int32_t steps = stepsOfData(ws);
    // What the file read as (the trial read kept the analysis mode asked
    // for, not one of its own).
    const int32_t backSteps = StepsPerYear(back.FileKind);
    if (steps != backSteps)
        return std::string("It opens as ") + dataKindName(backSteps) + " data, not as " + dataKindName(steps) +
               " data.";
    const int32_t count = std::min(ws.SeriesCount, MaxSeriesCount);
    const int32_t backCount = back.SeriesCount;
    auto countText = [](int32_t c) { return c > 0 ? std::to_string(c) + " series" : std::string("one series"); };
    if (count != backCount) return "It opens as " + countText(backCount) + ", not as " + countText(count) + ".";
    if (count == 0) {
        // The second value counts where the file holds pairs.
        const bool pairs = back.FileKind == 2 || back.FileKind == 12;
        return seriesDifference(stepValues(ws.CurrentSeries, steps, false, pairs),
                                stepValues(back.CurrentSeries, steps, false, pairs), steps, "The series: ");
    }
    const bool secondValue = ColumnsWrittenBySecondValue(ws, 0);
    for (int32_t k = 1; k <= count; ++k) {
        const std::string diff =
            seriesDifference(stepValues(ws.SeriesList[size_t(k)], steps, secondValue, false),
                             stepValues(back.SeriesList[size_t(k)], steps, false, false), steps,
                             "Series " + std::to_string(k) + ": ");
        if (!diff.empty()) return diff;
    }
    return {};
}

} // namespace

std::string WhyFileDoesNotOpen(const std::string& fileName, const Workspace& like) {
    return trialRead(fileName, like, {});
}

SavedFileCheck CheckSavedText(const std::string& fileName, const Workspace& like) {
    SavedFileCheck check;
    check.Reason = WhyFileDoesNotOpen(fileName, like);
    check.Opens = check.Reopens = check.Reason.empty();
    return check;
}

SavedFileCheck CheckSavedData(const std::string& fileName, const Workspace& ws) {
    SavedFileCheck check;
    std::string difference;
    check.Reason = trialRead(fileName, ws, [&](const Workspace& back) { difference = dataDifference(ws, back); });
    check.Opens = check.Reason.empty();
    if (check.Opens) check.Reason = difference;
    check.Reopens = check.Reason.empty();
    return check;
}

std::string NotReopenedText(const std::string& fileName, const SavedFileCheck& check) {
    return fileName +
           (check.Opens ? "\r The file was written, but it opens again as other data than those saved:\r"
                        : "\r The file was written, but it cannot be opened again:\r") +
           check.Reason + "\r The data stay open as they were.";
}

bool ReadHeaderFile(const std::string& fileName, Series& series) {
    return ReadHeaderFile(ProgramWorkspace(), fileName, series);
}

bool VstupSoub(std::string& fileName, Series& series, SeriesListArray& list) {
    return VstupSoub(ProgramWorkspace(), fileName, series, list);
}
