#include "core/reader.h"
#include "core/numtext.h"
#include "test_support.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <stdexcept>
#include "series_builders.h"

using platform::Answer;
using testing_support::HomeTest;
using testing_support::ReadFile;
using testing_support::WriteFile;

using series_builders::Node;
using series_builders::Nodes;
using series_builders::Values;

namespace {

// ---------------------------------------------------------------------------
// Reference column count: the trial reads exactly as the text-file reading
// does them, re-reading the whole text for every trial n. The production
// count works from one pass; both must agree on every text.
class TrialText {
public:
    struct NotANumber : std::runtime_error {
        NotANumber() : std::runtime_error("not a number") {}
    };
    explicit TrialText(std::string_view s) : s_(s) {}
    static bool blank(char c) { return static_cast<unsigned char>(c) <= ' '; }
    static bool lineEnd(char c) { return c == '\r' || c == '\n'; }
    bool seekEof() {
        while (pos_ < s_.size() && blank(s_[pos_])) ++pos_;
        return pos_ >= s_.size();
    }
    bool seekEoln() {
        while (pos_ < s_.size() && blank(s_[pos_]) && !lineEnd(s_[pos_])) ++pos_;
        return pos_ >= s_.size() || lineEnd(s_[pos_]);
    }
    void readLn() {
        while (pos_ < s_.size() && !lineEnd(s_[pos_])) ++pos_;
        if (pos_ >= s_.size()) return;
        if (s_[pos_] == '\r' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
    }
    // At the end of the text a read gives 0; a token that is not a number
    // is consumed and throws.
    double readReal() {
        if (seekEof()) return 0;
        size_t start = pos_;
        while (pos_ < s_.size() && !blank(s_[pos_])) ++pos_;
        std::string token(s_.substr(start, pos_ - start));
        static const std::regex number(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
        if (!std::regex_match(token, number)) throw NotANumber();
        auto v = ParseReal(token);
        if (!v) throw NotANumber();
        return *v;
    }

private:
    std::string_view s_;
    size_t pos_ = 0;
};

ColumnCount TrialColumnCount(std::string_view text, int skipRows, int skipColumns) {
    ColumnCount result;
    for (int n = 1;; ++n) {
        TrialText f(text);
        try {
            for (int i = 0; i < skipRows; ++i) f.readLn();
            bool fits = false;
            while (!f.seekEof()) {
                for (int i = 0; i < skipColumns; ++i) {
                    try {
                        f.readReal();
                    } catch (const TrialText::NotANumber&) {
                    }
                }
                for (int i = 0; i < n; ++i) f.readReal();
                if (f.seekEoln()) fits = true;
                f.readLn();
            }
            if (n >= 100) {
                result.endNotFound = true;
                result.columns = 0;
                return result;
            }
            if (fits) {
                result.columns = n - 1;
                return result;
            }
        } catch (const TrialText::NotANumber&) {
            result.columns = std::max(n - 2, 0);
            return result;
        }
    }
}

// Annual rows: year and `columns` values (value = year/100 + column).
std::string AnnualText(int first, int last, int columns, const std::string& eol = "\n") {
    std::string s;
    for (int y = first; y <= last; ++y) {
        s += std::to_string(y);
        for (int k = 1; k <= columns; ++k) s += "  " + FixedText(k + (y - first) * 0.5, 1);
        s += eol;
    }
    return s;
}

// Monthly rows: twelve a year with the year on every row, value = month.
std::string MonthlyText(int first, int last) {
    std::string s;
    for (int y = first; y <= last; ++y)
        for (int m = 1; m <= 12; ++m) s += std::to_string(y) + " " + FixedText(m + 0.25, 2) + "\n";
    return s;
}

// Daily rows: year, day, and the twelve months' values (month*100 + day),
// the missing-value number for days a month lacks.
std::string DailyText(int first, int last) {
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::string s;
    for (int y = first; y <= last; ++y)
        for (int d = 1; d <= 31; ++d) {
            s += std::to_string(y) + " " + std::to_string(d);
            for (int m = 1; m <= 12; ++m) s += " " + (d <= days[m - 1] ? std::to_string(m * 100 + d) : "-999");
            s += "\n";
        }
    return s;
}


} // namespace

// ---------------------------------------------------------------------------
// Column count: one pass against the trial reads.

TEST(ColumnCount, OnePassMatchesTrialReadsOnTable) {
    std::string ninetyEight = "1961";
    for (int k = 1; k <= 98; ++k) ninetyEight += " " + std::to_string(k);
    std::string ninetyNine = ninetyEight + " 99";
    std::string badAtHundred = ninetyEight + " x";

    struct Case {
        const char* name;
        std::string text;
        int skipRows, skipColumns;
        int expected; // the column count worked out by hand
    };
    const std::vector<Case> cases = {
        {"annual one", AnnualText(1961, 1990, 1), 0, 0, 1},
        {"annual two", AnnualText(1961, 1990, 2), 0, 0, 2},
        {"annual three crlf", AnnualText(1961, 1970, 3, "\r\n"), 0, 0, 3},
        {"annual lone cr", AnnualText(1961, 1970, 3, "\r"), 0, 0, 3},
        {"monthly", MonthlyText(1961, 1963), 0, 0, 1},
        {"daily", DailyText(1961, 1962), 0, 0, 13},
        {"98 columns", ninetyEight + "\n" + ninetyEight + "\n", 0, 0, 98},
        {"99 columns", ninetyNine + "\n", 0, 0, 0},
        {"not a number read in trial 100", badAtHundred + "\n", 0, 0, 98},
        {"header year", "1:1961\n5\n6\n", 0, 0, 0},
        {"header date", "2:98/01/15\n1 2\n3 4\n", 0, 0, 0},
        {"empty", "", 0, 0, 0},
        {"blank lines only", "\n \n\t\n", 0, 0, 0},
        {"no final line end", "1961 1 2\n1962 3 4", 0, 0, 2},
        {"last row short", "1961 1 2\n1962 1", 0, 0, 1},
        {"first row longer", "1961 1 2 3\n1962 1\n1963 1 2\n", 0, 0, 1},
        {"first row shorter", "1961 1\n1962 1 2\n", 0, 0, 1},
        {"single number on a line fits one trial", "1961 1 2\n3\n1962 1 2 3\n", 0, 0, 0},
        {"row broken over lines", "1961 1 2\n3 4\n", 0, 0, 1},
        {"not a number in third column", "1961 1 x\n1962 1 2\n", 0, 0, 1},
        {"not a number as later year", "1961 1\nabc 2\n", 0, 0, 0},
        {"decimal commas", "1961 1,5\n1962 2,5\n", 0, 0, 0},
        {"semicolons", "1961;1.5\n1962;2.5\n", 0, 0, 0},
        {"skip id column", "ID1 1961 5\nID2 1962 6\n", 0, 1, 1},
        {"skip id column, two values", "A 1961 5 6\nB 1962 6 7\n", 0, 1, 2},
        {"text header skipped", "Station A\nyear value\n1961 5\n1962 6\n", 2, 0, 1},
        {"text header not skipped", "Station A\nyear value\n1961 5\n1962 6\n", 0, 0, 0},
        {"skip beyond the end", "1961 5\n", 5, 0, 0},
        {"blank lines between", "1961 1 2\n\n\n1962 3 4\n\n", 0, 0, 2},
        {"trailing blanks and tabs", "1961 1 2 \t \n1962 3 4\t\n", 0, 0, 2},
        {"number forms", "1961 +1.5 -.5 5. 1.e2 -2.5E-3\n", 0, 0, 5},
        {"plus minus", "1961 +-5\n", 0, 0, 0},
        {"infinity word", "1961 inf\n", 0, 0, 0},
        {"hexadecimal", "1961 0x10\n", 0, 0, 0},
        {"overflow", "1961 1e400\n", 0, 0, 0},
        {"control characters are blanks", std::string("1961\x01" "5\n1962 6\n"), 0, 0, 1},
        {"one year per row", "1961\n1962\n", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ColumnCount fast = CountValueColumns(c.text, c.skipRows, c.skipColumns);
        const ColumnCount trial = TrialColumnCount(c.text, c.skipRows, c.skipColumns);
        EXPECT_EQ(fast.columns, trial.columns);
        EXPECT_EQ(fast.endNotFound, trial.endNotFound);
        EXPECT_EQ(fast.columns, c.expected);
    }
}

TEST(ColumnCount, OnePassMatchesTrialReadsOnRandomTexts) {
    // Texts put together from numbers, non-numbers, blanks and every kind of
    // line end, with rows of uneven length.
    const std::vector<std::string> pieces = {"1961", "5", "-1.5", "2e3", "x", "1,5", " ", " ",
                                             "\t", "\n", "\n", "\r\n", "\r", "  ", "7"};
    std::mt19937 rng(20240305);
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        const int len = std::uniform_int_distribution<int>(0, 40)(rng);
        for (int k = 0; k < len; ++k) {
            text += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(rng)];
            if (text.back() > ' ') text += ' ';
        }
        const int skipRows = std::uniform_int_distribution<int>(0, 2)(rng);
        const int skipColumns = std::uniform_int_distribution<int>(0, 2)(rng);
        const ColumnCount fast = CountValueColumns(text, skipRows, skipColumns);
        const ColumnCount trial = TrialColumnCount(text, skipRows, skipColumns);
        ASSERT_EQ(fast.columns, trial.columns) << "text: \"" << text << "\" rows " << skipRows
                                               << " columns " << skipColumns;
        ASSERT_EQ(fast.endNotFound, trial.endNotFound) << text;
    }
}

TEST(ColumnCount, EvenRowsMatchTrialReads) {
    // Rows of one width (the usual file) with blank lines, every line end,
    // widths about the largest count, and now and then a short or long row
    // or a non-number in a skipped or a read column.
    std::mt19937 rng(1998);
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const char* ends[] = {"\n", "\r\n", "\r", "\n\n", " \n"};
    for (int i = 0; i < 3000; ++i) {
        const int widths[] = {1, 2, 3, 13, 98, 99, 100, 101, 102};
        const int width = below(3) == 0 ? widths[below(9)] : 1 + below(5);
        const int rows = 1 + below(6);
        const int skipRows = below(3);
        const int skipColumns = below(3);
        std::string text;
        for (int r = 0; r < rows; ++r) {
            int n = width;
            if (below(10) == 0) n += below(3) - 1;
            for (int k = 0; k < n; ++k) {
                if (k) text += below(4) ? " " : "\t";
                text += below(40) == 0 ? "x" : std::to_string(1961 + r * 10 + k);
            }
            text += ends[below(5)];
        }
        if (below(2)) text.pop_back(); // no line end after the last row
        const ColumnCount fast = CountValueColumns(text, skipRows, skipColumns);
        const ColumnCount trial = TrialColumnCount(text, skipRows, skipColumns);
        ASSERT_EQ(fast.columns, trial.columns) << "text: \"" << text << "\" rows " << skipRows << " columns "
                                               << skipColumns;
        ASSERT_EQ(fast.endNotFound, trial.endNotFound) << text;
    }
}

TEST(Tokens, NumbersReadExactlyAsTheFullParse) {
    // Every text of a number gives the same double as the C-locale parse,
    // whether it takes the short way or not.
    std::vector<std::string> texts = {"0", "-0", "5.", ".5", "-.5", "+2.5", "0.1", "-123.456",
                                      "999999999999999", "1234567890.12345", "0.30000000000000004",
                                      "1e5", "-2.5E-3", "000012.50", "12345678901234567890"};
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        std::string t = (rng() % 3 == 0) ? "-" : "";
        const int intDigits = static_cast<int>(rng() % 8);
        const int fracDigits = static_cast<int>(rng() % 10);
        for (int k = 0; k < intDigits; ++k) t += static_cast<char>('0' + rng() % 10);
        if (fracDigits || intDigits == 0) t += ".";
        for (int k = 0; k < fracDigits || (intDigits == 0 && k == 0); ++k)
            t += static_cast<char>('0' + rng() % 10);
        texts.push_back(t);
    }
    std::string text;
    for (const auto& t : texts) text += t + (text.size() % 3 ? " " : "\t");
    TokenizedText tokens;
    TokenizeText(text, tokens);
    ASSERT_EQ(tokens.values.size(), texts.size());
    EXPECT_TRUE(tokens.badTokens.empty());
    for (size_t i = 0; i < texts.size(); ++i) {
        auto expected = ParseReal(texts[i]);
        ASSERT_TRUE(expected.has_value()) << texts[i];
        EXPECT_EQ(std::signbit(tokens.values[i]), std::signbit(*expected)) << texts[i];
        ASSERT_EQ(tokens.values[i], *expected) << texts[i];
    }
}

namespace {

// The reference tokenizer: byte by byte, every token through the pattern of
// a number and the full C-locale parse.
TokenizedText ReferenceTokens(std::string_view s) {
    static const std::regex number(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
    TokenizedText t;
    t.lineStart.push_back(0);
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n' || c == '\r') {
            ++i;
            if (c == '\r' && i < s.size() && s[i] == '\n') ++i;
            t.lineStart.push_back(static_cast<uint32_t>(t.values.size()));
        } else if (static_cast<unsigned char>(c) <= ' ') {
            ++i;
        } else {
            const size_t b = i;
            while (i < s.size() && static_cast<unsigned char>(s[i]) > ' ') ++i;
            const std::string token(s.substr(b, i - b));
            std::optional<double> v;
            if (std::regex_match(token, number)) v = ParseReal(token);
            if (!v) {
                t.badTokens.push_back(static_cast<uint32_t>(t.values.size()));
                t.badOffsets.push_back(b);
            }
            t.values.push_back(v ? *v : std::numeric_limits<double>::quiet_NaN());
        }
    }
    t.lineStart.push_back(static_cast<uint32_t>(t.values.size()));
    return t;
}

void ExpectSameTokens(const TokenizedText& got, const TokenizedText& want, const std::string& text) {
    ASSERT_EQ(got.values.size(), want.values.size()) << text;
    for (size_t i = 0; i < want.values.size(); ++i) {
        if (std::isnan(want.values[i])) {
            ASSERT_TRUE(std::isnan(got.values[i])) << "token " << i << " of \"" << text << "\"";
        } else {
            ASSERT_EQ(got.values[i], want.values[i]) << "token " << i << " of \"" << text << "\"";
            ASSERT_EQ(std::signbit(got.values[i]), std::signbit(want.values[i])) << text;
        }
    }
    ASSERT_EQ(std::vector<uint32_t>(got.lineStart.begin(), got.lineStart.end()),
              std::vector<uint32_t>(want.lineStart.begin(), want.lineStart.end()))
        << text;
    ASSERT_EQ(got.badTokens, want.badTokens) << text;
    ASSERT_EQ(got.badOffsets, want.badOffsets) << text;
}

} // namespace

// Numbers and non-numbers of every length, at every place relative to the
// blocks and words the tokenizer scans, with every kind of line end and
// blank, give what a plain byte-by-byte split gives.
TEST(Tokens, TokensAndLinesMatchAByteByByteSplit) {
    const std::vector<std::string> tokens = {
        "1961", "5", "-1.5", "12.3", "-0", "0.", ".5", "-.5", "+7", "+.5", "1234567", "-123456",
        "12345678", "-1234567", "123.4567", "0.000001", "9999999.", "1.e2", "2e3", "-2.5E-3",
        "999999999999999", "1234567890.12345", "12345678901234567890", "000012.50",
        // not numbers
        "-", ".", "-.", "+", "+-5", "--5", "5-", "1.2.3", "1..2", "1,5", "x", "1e", "1e400", "inf", "nan",
        "0x10", "\xE2\x88\x92" "1", "\xFF", "12.3x", "1961;", "-12345678.5x"};
    const std::vector<std::string> gaps = {" ", "  ", "    ", "\t", " \t ", "\n", "\r\n", "\r", "\n\n",
                                           " \r\n ", "\x01", "\v", "        "};
    std::mt19937 rng(1961);
    auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
    };
    TokenizedText got;
    for (int i = 0; i < 4000; ++i) {
        std::string text;
        const int count = std::uniform_int_distribution<int>(0, 60)(rng);
        for (int k = 0; k < count; ++k) {
            if (k > 0 || rng() % 2) text += pick(gaps);
            if (rng() % 2) {
                text += pick(tokens);
            } else {
                // Mostly digits, a dot or sign here and there, 1 to 9 long.
                static const char mix[] = "0123456789012345678901234567890123456789..-+e";
                const int length = std::uniform_int_distribution<int>(1, 9)(rng);
                for (int c = 0; c < length; ++c) text += mix[rng() % (sizeof mix - 1)];
            }
        }
        if (rng() % 2) text += pick(gaps);
        SCOPED_TRACE(i);
        TokenizeText(text, got);
        ExpectSameTokens(got, ReferenceTokens(text), text);
    }
    // One row at every offset from the start of the text.
    const std::string row = "1961 -12.5\t3 1234567 x 12345678\r\n-0.25 .5 5. 1e2 -\r";
    for (size_t offset = 0; offset < 140; ++offset) {
        const std::string text = std::string(offset, ' ') + row + row;
        TokenizeText(text, got);
        ExpectSameTokens(got, ReferenceTokens(text), text);
    }
}

TEST(ShortDate, TwoDigitYearsFallInTheHundredYearsUpToNow) {
    double value = 0;
    int32_t day = 0;
    ASSERT_TRUE(ReadShortDate("98/01/15", 2024, value, day));
    EXPECT_EQ(value, 35810); // 1998-01-15, days since 1899-12-30
    EXPECT_EQ(day, 15);
    ASSERT_TRUE(ReadShortDate("04/03/01", 2024, value, day));
    EXPECT_EQ(value, 38047); // 2004-03-01 (a leap year)
    EXPECT_EQ(day, 61);
    ASSERT_TRUE(ReadShortDate("24/12/31", 2024, value, day));
    EXPECT_EQ(day, 366);
    ASSERT_TRUE(ReadShortDate("25/01/01", 2024, value, day));
    EXPECT_EQ(value, 9133); // 1925-01-01
    ASSERT_TRUE(ReadShortDate("1998/1/15", 2024, value, day));
    EXPECT_EQ(value, 35810);
    for (const char* bad : {"98/13/01", "98/02/30", "97/02/29", "98/01", "9a/01/01", "98/01/15/2",
                            "98//15", "98/00/10", "98/01/00", "998/01/15"}) {
        EXPECT_FALSE(ReadShortDate(bad, 2024, value, day)) << bad;
    }
}

// ---------------------------------------------------------------------------
// Reading files into the workspace.

// Files read into a workspace of the test's own.
class ReaderTest : public HomeTest {
protected:
    bool Open(const std::string& name, const std::string& text) {
        file = path(name);
        WriteFile(file, text);
        ws.CurrentFileName = file;
        return VstupSoub(ws, file, ws.CurrentSeries, ws.SeriesList);
    }
    // A file the reader refuses with one message (a case of a table):
    // nothing of it stays open.
    void ExpectRefused(const std::string& name, const std::string& text, const std::string& message) {
        desk.advance(std::chrono::seconds(11)); // past the repeat guard of the error report
        desk.expect(message, Answer::OK);
        EXPECT_FALSE(Open(name, text));
        EXPECT_EQ(ws.FileKind, 0);
        EXPECT_EQ(ws.CurrentSeries, nullptr);
        ws.FreeData();
    }
    void TearDown() override {
        ws.FreeData();
        HomeTest::TearDown();
    }
    Workspace ws;
    std::string file;
};

TEST_F(ReaderTest, AnnualOneColumn) {
    ASSERT_TRUE(Open("a.txt", AnnualText(1961, 1990, 1)));
    EXPECT_EQ(ws.FileKind, 1);
    EXPECT_EQ(ws.SeriesCount, 0);
    EXPECT_FALSE(ws.OpenAllSeries);
    ASSERT_NE(ws.CurrentSeries, nullptr);
    EXPECT_EQ(ws.CurrentSeries->X, 1961);
    EXPECT_EQ(ws.CurrentSeries->Y, 0.1);
    EXPECT_EQ(ws.CurrentSeries->Index, 30);
    auto v = Values(ws.CurrentSeries);
    ASSERT_EQ(v.size(), 30u);
    EXPECT_EQ(v[0], 1.0);
    EXPECT_EQ(v[29], 15.5);
    EXPECT_EQ(ws.CurrentSeries->Next->Next->Index, 2);
    // Entry 1 of the list holds a separate copy.
    ASSERT_NE(ws.SeriesList[1], nullptr);
    EXPECT_NE(ws.SeriesList[1], ws.CurrentSeries);
    EXPECT_EQ(Values(ws.SeriesList[1]), v);
    EXPECT_TRUE(desk.dialogs().empty());
}

TEST_F(ReaderTest, AnnualTwoColumnsPairOrTwoSeries) {
    ASSERT_TRUE(Open("b.txt", AnnualText(1961, 1990, 2)));
    EXPECT_EQ(ws.FileKind, 2);
    EXPECT_EQ(ws.SeriesCount, 0);
    EXPECT_EQ(ws.CurrentSeries->Y, 1961);
    EXPECT_EQ(Values(ws.CurrentSeries, true)[0], 2.0);

    ws.OpenAllSeries = true;
    for (auto& l : ws.SeriesList) ZrusFrontu(l); // the caller frees the workspace first
    ASSERT_TRUE(VstupSoub(ws, file, ws.CurrentSeries, ws.SeriesList));
    EXPECT_EQ(ws.CurrentSeries, nullptr);
    EXPECT_EQ(ws.FileKind, 1);
    EXPECT_EQ(ws.SeriesCount, 2);
    EXPECT_TRUE(ws.OpenAllSeries);
    ASSERT_NE(ws.SeriesList[2], nullptr);
    EXPECT_EQ(ws.SeriesList[1]->Y, 1961);
    EXPECT_EQ(ws.SeriesList[2]->Index, 30);
    EXPECT_EQ(Values(ws.SeriesList[2])[1], 2.5);
    EXPECT_TRUE(desk.dialogs().empty());
}

TEST_F(ReaderTest, AnnualManyColumns) {
    ASSERT_TRUE(Open("c.txt", AnnualText(1901, 2000, 5)));
    EXPECT_EQ(ws.FileKind, 1);
    EXPECT_EQ(ws.SeriesCount, 5);
    for (int k = 1; k <= 5; ++k) {
        ASSERT_NE(ws.SeriesList[k], nullptr);
        EXPECT_EQ(ws.SeriesList[k]->X, 1901);
        EXPECT_EQ(ws.SeriesList[k]->Y, 0.1);
        EXPECT_EQ(Velikost(ws.SeriesList[k]), 100);
        EXPECT_EQ(Values(ws.SeriesList[k])[99], k + 49.5);
    }
    EXPECT_EQ(ws.SeriesList[6], nullptr);
}

TEST_F(ReaderTest, MonthlyFile) {
    ASSERT_TRUE(Open("m.txt", MonthlyText(1961, 1990)));
    EXPECT_EQ(ws.FileKind, 11);
    EXPECT_EQ(Velikost(ws.CurrentSeries), 360);
    EXPECT_EQ(ws.CurrentSeries->X, 1961);
    EXPECT_EQ(Values(ws.CurrentSeries)[13], 2.25);
    EXPECT_TRUE(desk.dialogs().empty());
}

TEST_F(ReaderTest, MonthlyFileWithFractionalLabels) {
    std::string s;
    for (int i = 0; i < 24; ++i) s += FixedText(1961 + i / 12.0, 3) + " " + std::to_string(i) + "\n";
    ASSERT_TRUE(Open("mf.txt", s));
    EXPECT_EQ(ws.FileKind, 11);
    EXPECT_EQ(Velikost(ws.CurrentSeries), 24);
}

// Monthly files labelled at the middle or the start of each month, with
// two or three decimals, from any month to any month: every value lies at
// its own month, in one series, in a pair and in columns; the first time
// is the start of the first month, as the program's own series hold it.
TEST_F(ReaderTest, FractionalMonthLabelsPutEveryValueAtItsMonth) {
    // Labels of months first..last (counted from January 1961 = 0).
    auto labelled = [](int first, int last, double offset, int decimals, int columns) {
        std::string s;
        for (int k = first; k <= last; ++k) {
            s += FixedText(1961 + (k + offset) / 12.0, decimals);
            for (int c = 0; c < columns; ++c) s += " " + std::to_string(k * 10 + c);
            s += "\n";
        }
        return s;
    };
    struct Case {
        const char* name;
        int first, last;  // months from January 1961
        double offset;    // 0.5: the middle of the month
        int decimals;
    };
    const Case cases[] = {
        {"mid-month, three decimals, 1961-1990", 0, 359, 0.5, 3},
        {"mid-month, two decimals, 1961-1990", 0, 359, 0.5, 2},
        {"month starts, two decimals, from February", 1, 359, 0, 2},
        {"month starts, three decimals, from February", 1, 359, 0, 3},
        {"mid-month, from December to March", 11, 14, 0.5, 3},
        {"month starts, from July 1961 to June 1962", 6, 17, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double firstTime = 1961 + c.first / 12.0;
        const int n = c.last - c.first + 1;
        for (const int columns : {1, 2, 3}) {
            SCOPED_TRACE(columns);
            ws.FreeData();
            ASSERT_TRUE(Open("mid.txt", labelled(c.first, c.last, c.offset, c.decimals, columns)));
            EXPECT_EQ(ws.FileKind, columns == 2 ? 12 : 11);
            Series s = columns == 3 ? ws.SeriesList[3] : ws.CurrentSeries;
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->X, firstTime);
            if (columns == 2) {
                EXPECT_EQ(s->Y, firstTime);
            }
            const auto v = Values(s);
            ASSERT_EQ(v.size(), size_t(n));
            EXPECT_EQ(v.front(), c.first * 10 + (columns == 3 ? 2 : 0));
            EXPECT_EQ(v.back(), c.last * 10 + (columns == 3 ? 2 : 0));
        }
    }
    EXPECT_TRUE(desk.dialogs().empty());
}

// Fractional labels that skip or repeat a month are refused, naming the
// line and the months; fractional labels of annual data stay annual.
TEST_F(ReaderTest, FractionalLabelsThatSkipOrRepeatAMonthAreRefused) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"a month skipped", "1961.042 1\n1961.125 2\n1961.292 3\n1961.375 4\n",
         "Incorrect year counting \r(line 3: the label 1961.292 names April 1961, but the row before names "
         "February 1961"},
        {"a month twice in columns", "1961.08 1 1 1\n1961.17 2 2 2\n1961.17 3 3 3\n1961.25 4 4 4\n",
         "(line 3: the label 1961.17 names March 1961, but the row before names March 1961"},
        {"half years", "1961.0 1\n1961.5 2\n1962.0 3\n1962.5 4\n", "(line 2: the label 1961.5 names July 1961"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused("skip.txt", c.text, c.message);
    }
    EXPECT_EQ(desk.dialogs().size(), std::size(cases));

    // A save asks the same of the file it wrote without a message: the
    // reason alone, or nothing when it reads.
    WriteFile(path("skip.txt"), cases[0].text);
    EXPECT_EQ(WhyFileDoesNotOpen(path("skip.txt"), ws).rfind("Incorrect year counting \r(line 3: the label", 0), 0u);
    WriteFile(path("months.txt"), "1961.08 1\n1961.17 2\n1961.25 3\n");
    EXPECT_EQ(WhyFileDoesNotOpen(path("months.txt"), ws), "");
    EXPECT_EQ(desk.dialogs().size(), std::size(cases));

    ASSERT_TRUE(Open("annual.txt", "1961.5 1\n1962.5 2\n1963.5 3\n"));
    EXPECT_EQ(ws.FileKind, 1);
    EXPECT_EQ(ws.CurrentSeries->X, 1961.5);
    EXPECT_EQ(Velikost(ws.CurrentSeries), 3);
}

// Fractional labels name their month whatever the number of rows: files of
// twelve rows to each calendar year whose labels skip, repeat or swap a
// month are refused like any other, naming the line; year.month labels and
// plain years on twelve rows read as they always did, from any month.
TEST_F(ReaderTest, TwelveRowsAYearAreReadByTheirLabels) {
    // Labels of months first..last (counted from January 1961 = 0), the
    // value of each row its number from 1; the row at `swap` (from 0)
    // changes place with the next.
    auto rows = [](int first, int last, double offset, int decimals, int swap = -1) {
        std::vector<int> months;
        for (int k = first; k <= last; ++k) months.push_back(k);
        if (swap >= 0) std::swap(months[size_t(swap)], months[size_t(swap) + 1]);
        std::string s;
        for (size_t i = 0; i < months.size(); ++i)
            s += FixedText(1961 + (months[i] + offset) / 12.0, decimals) + " " + std::to_string(i + 1) + "\n";
        return s;
    };
    struct Refused {
        const char* name;
        std::string text;
        std::string message;
    };
    // Each has 24 rows, twelve to each of 1961 and 1962.
    const Refused refused[] = {
        {"February 1961 to December 1962, the last row twice", rows(1, 23, 0, 2) + "1962.92 24\n",
         "Incorrect year counting \r(line 24: the label 1962.92 names December 1962, but the row before names "
         "December 1962; labels with a fraction of the year must go up one month a row)"},
        {"mid-month, March 1961 left out, September 1962 twice",
         rows(0, 1, 0.5, 3) + rows(3, 20, 0.5, 3) + rows(20, 23, 0.5, 3),
         "(line 3: the label 1961.292 names April 1961, but the row before names February 1961"},
        {"two rows swapped", rows(0, 23, 0, 2, 4),
         "(line 5: the label 1961.42 names June 1961, but the row before names April 1961"},
        {"year.month with a month repeated",
         "1961.01 1\n1961.02 2\n1961.02 3\n1961.04 4\n1961.05 5\n1961.06 6\n1961.07 7\n1961.08 8\n"
         "1961.09 9\n1961.10 10\n1961.11 11\n1961.12 12\n",
         "(line 3: the label 1961.02 names February 1961, but the row before names February 1961"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        ExpectRefused("twelve.txt", c.text, c.message);
    }
    EXPECT_EQ(desk.dialogs().size(), std::size(refused));

    // Files that open: their first time, their number of values, the value
    // of the last row.
    std::string yearMonth, plainYears, yearMonthFromApril, yearMonthColumns;
    for (int k = 0; k < 24; ++k) {
        char label[16];
        std::snprintf(label, sizeof label, "%d.%02d", 1961 + k / 12, k % 12 + 1);
        yearMonth += std::string(label) + " " + std::to_string(k + 1) + "\n";
        plainYears += std::to_string(1961 + k / 12) + " " + std::to_string(k + 1) + "\n";
        yearMonthColumns += std::string(label) + " " + std::to_string(k + 1) + " 0 0\n";
        if (k >= 3 && k < 17) yearMonthFromApril += std::string(label) + " " + std::to_string(k + 1) + "\n";
    }
    struct Opens {
        const char* name;
        std::string text;
        double firstTime;
        size_t values;
    };
    const Opens opens[] = {
        {"year.month labels", yearMonth, 1961, 24},
        {"year.month labels in columns", yearMonthColumns, 1961, 24},
        {"year.month labels from April 1961 to May 1962", yearMonthFromApril, 1961 + 3 / 12.0, 14},
        {"plain years on all twelve rows", plainYears, 1961, 24},
        {"start-of-month labels, two decimals", rows(0, 23, 0, 2), 1961, 24},
        {"mid-month labels, three decimals, from May", rows(4, 27, 0.5, 3), 1961 + 4 / 12.0, 24},
        {"start-of-month labels, three decimals, from November", rows(10, 33, 0, 3), 1961 + 10 / 12.0, 24},
        {"mid-month labels, two decimals, from December", rows(11, 34, 0.5, 2), 1961 + 11 / 12.0, 24},
    };
    for (const Opens& c : opens) {
        SCOPED_TRACE(c.name);
        ws.FreeData();
        ASSERT_TRUE(Open("twelve.txt", c.text));
        EXPECT_EQ(ws.FileKind, 11);
        Series s = ws.SeriesCount > 0 ? ws.SeriesList[1] : ws.CurrentSeries;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->X, c.firstTime);
        const auto v = Values(s);
        ASSERT_EQ(v.size(), c.values);
        EXPECT_EQ(v.back(), c.text == yearMonthFromApril ? 17.0 : double(c.values));
    }
    EXPECT_EQ(desk.dialogs().size(), std::size(refused));
}

// Annual files labelled within their years read as the same files with
// whole years: skipped years get the missing value with the same warning,
// which speaks of years, not months.
TEST_F(ReaderTest, AnnualLabelsWithinTheYearReadAsWholeYears) {
    for (const std::string first : {"1961", "1961.5"}) {
        SCOPED_TRACE(first);
        ws.FreeData();
        const std::string later = first == "1961" ? "" : ".5";
        desk.expect("Incorrect year counting \r(4 rows found, but 5 expected)\rThe values stay at their own years; "
                    "the 1 years without a row get the missing value -999.",
                    Answer::OK);
        ASSERT_TRUE(Open("mid-year.txt", first + " 10.2\n1963" + later + " 10.4\n1964" + later + " 10.1\n1965" +
                                             later + " 10.3\n"));
        EXPECT_EQ(ws.FileKind, 1);
        EXPECT_EQ(SeriesFirstYear(ws.CurrentSeries), 1961);
        EXPECT_EQ(Values(ws.CurrentSeries), (std::vector<double>{10.2, -999, 10.4, 10.1, 10.3}));
        ASSERT_FALSE(desk.dialogs().empty());
        EXPECT_EQ(desk.dialogs().back().text.find("month"), std::string::npos);
    }
    // In columns alike.
    ws.FreeData();
    desk.expect("the 2 years without a row get the missing value -999.", Answer::OK);
    ASSERT_TRUE(Open("mid-year3.txt", "1961.5 1 2 3\n1964.5 4 5 6\n"));
    ASSERT_EQ(ws.SeriesCount, 3);
    EXPECT_EQ(ws.FileKind, 1);
    EXPECT_EQ(Values(ws.SeriesList[3]), (std::vector<double>{3, -999, -999, 6}));
}

// Monthly files that earlier versions saved from data without decimals
// carry the start of each month rounded to a tenth (1961.2 twice, for March
// and April): they open at their months when every row is its month's start
// so rounded, from any first month; a tenth that breaks the run is refused.
TEST_F(ReaderTest, MonthStartsRoundedToATenthOpenAtTheirMonths) {
    auto rows = [](int first, int last) {
        std::string s;
        for (int k = first; k <= last; ++k) {
            char label[32];
            std::snprintf(label, sizeof label, "%.1f", 1961 + k / 12.0);
            s += std::string(label) + " " + std::to_string(k - first + 1) + "\n";
        }
        return s;
    };
    struct Opens {
        int first, last;
    };
    for (const Opens c : {Opens{0, 23}, Opens{3, 16}, Opens{9, 10}, Opens{11, 12}, Opens{1, 40}}) {
        SCOPED_TRACE(c.first);
        ws.FreeData();
        ASSERT_TRUE(Open("tenths.txt", rows(c.first, c.last)));
        EXPECT_EQ(ws.FileKind, 11);
        ASSERT_NE(ws.CurrentSeries, nullptr);
        EXPECT_DOUBLE_EQ(ws.CurrentSeries->X, 1961 + c.first / 12.0);
        EXPECT_EQ(Values(ws.CurrentSeries).size(), size_t(c.last - c.first + 1));
    }
    EXPECT_TRUE(desk.dialogs().empty());
    // February written twice: the third row is no month's start after it.
    ExpectRefused("tenths.txt", "1961.0 1\n1961.1 2\n1961.1 3\n1961.2 4\n1961.3 5\n1961.4 6\n",
                  "(line 3: the label 1961.1 names February 1961, but the row before names February 1961");
}

// A file of two columns is a pair in every layout, whatever mode the data
// read before were analysed in; every column a series of its own only when
// all series are asked for, or when the merge reads the file apart.
TEST_F(ReaderTest, TwoColumnsAreAPairWhateverWasReadBefore) {
    std::string monthly;
    for (int y = 1961; y <= 1965; ++y)
        for (int m = 1; m <= 12; ++m) monthly += std::to_string(y) + " " + std::to_string(m) + " 0.5\n";
    const std::string annual = AnnualText(1961, 1990, 2);
    struct Layout {
        const char* name;
        const std::string& text;
        int pairKind, apartKind, nodes;
    };
    const Layout layouts[] = {{"a2.txt", annual, 2, 1, 30}, {"m2.txt", monthly, 12, 11, 60}};
    for (const Layout& l : layouts) {
        for (uint8_t before : {0, 1, 2, 3, 11, 12, 13, 31}) {
            SCOPED_TRACE(std::string(l.name) + " after mode " + std::to_string(before));
            ws.FreeData();
            ws.SeriesCount = 0;
            ws.SeriesMode = before;
            ws.OpenAllSeries = false;
            ASSERT_TRUE(Open(l.name, l.text));
            EXPECT_EQ(ws.FileKind, l.pairKind);
            EXPECT_EQ(ws.SeriesCount, 0);
            EXPECT_FALSE(ws.OpenAllSeries);
            ASSERT_NE(ws.CurrentSeries, nullptr);
            EXPECT_EQ(ws.CurrentSeries->Y, 1961);  // a series of pairs
            EXPECT_EQ(Velikost(ws.CurrentSeries), l.nodes);
        }
        SCOPED_TRACE(l.name);
        ws.FreeData();
        ws.OpenAllSeries = true;
        ASSERT_TRUE(Open(l.name, l.text));
        EXPECT_EQ(ws.FileKind, l.apartKind);
        EXPECT_EQ(ws.SeriesCount, 2);
        EXPECT_EQ(Velikost(ws.SeriesList[2]), l.nodes);
        ws.FreeData();
        ws.OpenAllSeries = false;
        ws.SeriesMode = 1;
        ASSERT_TRUE(VstupSoub(ws, file, ws.CurrentSeries, ws.SeriesList, TwoColumnRead::Apart));
        EXPECT_EQ(ws.FileKind, l.apartKind);
        EXPECT_EQ(ws.SeriesCount, 2);
    }
    EXPECT_TRUE(desk.dialogs().empty());
}

TEST_F(ReaderTest, DailyFileMovesTheDayColumnBehind) {
    ASSERT_TRUE(Open("d.txt", DailyText(1961, 1990)));
    EXPECT_EQ(ws.FileKind, 31);
    EXPECT_EQ(ws.SeriesCount, 13);
    EXPECT_EQ(ws.CurrentSeries, nullptr);
    auto jan = Values(ws.SeriesList[1]);
    ASSERT_EQ(jan.size(), 930u);
    EXPECT_EQ(jan[0], 101);
    EXPECT_EQ(jan[30], 131);
    auto feb = Values(ws.SeriesList[2]);
    EXPECT_EQ(feb[29], -999);
    auto days = Values(ws.SeriesList[13]);
    EXPECT_EQ(days[0], 1);
    EXPECT_EQ(days[30], 31);
    EXPECT_EQ(days[31], 1);
    EXPECT_EQ(ws.SeriesList[13]->Index, 930);
    EXPECT_TRUE(desk.dialogs().empty());
}

TEST_F(ReaderTest, WindowsLineEndsReadLikeUnix) {
    ASSERT_TRUE(Open("unix.txt", AnnualText(1961, 1990, 3)));
    std::vector<std::vector<double>> unix;
    for (int k = 1; k <= 3; ++k) unix.push_back(Values(ws.SeriesList[k]));
    for (auto& s : ws.SeriesList) ZrusFrontu(s);
    ASSERT_TRUE(Open("dos.txt", AnnualText(1961, 1990, 3, "\r\n")));
    EXPECT_EQ(ws.SeriesCount, 3);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Values(ws.SeriesList[k]), unix[k - 1]);

    ASSERT_TRUE(Open("dosm.txt", "1:1961\r\n5\r\n6\r\n"));
    EXPECT_EQ(Values(ws.CurrentSeries), (std::vector<double>{5, 6}));
}

TEST_F(ReaderTest, ByteOrderMarkIsNoData) {
    ASSERT_TRUE(Open("bom.txt", "\xEF\xBB\xBF" + AnnualText(1961, 1970, 1)));
    EXPECT_EQ(ws.FileKind, 1);
    EXPECT_EQ(ws.CurrentSeries->X, 1961);
    ASSERT_TRUE(Open("bomh.txt", "\xEF\xBB\xBF" "1:1961\n5\n"));
    EXPECT_EQ(ws.CurrentSeries->X, 1961);
    EXPECT_EQ(PocetRad(file), 0);
    WriteFile(file, "\xEF\xBB\xBF" + DailyText(1961, 1961));
    EXPECT_EQ(PocetRad(file), 13);
}

// Values stay at their own years: the skipped years 1971..1979 get the
// missing value, and the warning says so.
TEST_F(ReaderTest, SkippedYearsGetMissingValuesAndKeepTheOthersAtTheirYears) {
    const std::string text = AnnualText(1961, 1970, 1) + AnnualText(1980, 2000, 1);
    Sound = true;
    desk.expect("Incorrect year counting \r(31 rows found, but 40 expected)\rThe values stay at their own years; "
                "the 9 years without a row get the missing value -999.",
                Answer::Cancel); // the answer changes nothing for one series
    ASSERT_TRUE(Open("gap.txt", text));
    EXPECT_EQ(ws.FileKind, 1);
    ASSERT_EQ(Velikost(ws.CurrentSeries), 40);
    EXPECT_EQ(ws.CurrentSeries->Index, 40);
    EXPECT_EQ(desk.dialogs()[0].text.rfind(file, 0), 0u);
    EXPECT_EQ(desk.beeps(), 1); // the warning signal (no sound files in the home)
    const std::vector<double> values = Values(ws.CurrentSeries);
    // AnnualText puts 1 + (year - first) / 2 in each row.
    for (int year = 1961; year <= 2000; ++year) {
        const double want = year <= 1970 ? 1 + (year - 1961) * 0.5 : year >= 1980 ? 1 + (year - 1980) * 0.5 : -999;
        EXPECT_EQ(values[size_t(year - 1961)], want) << year;
    }
    int32_t position = 0;
    for (const auto& n : Nodes(ws.CurrentSeries)) EXPECT_EQ(n.index, ++position);

    // Pairs: both members of a skipped year are missing; so in every
    // column of a multi-column file.
    ZrusFrontu(ws.CurrentSeries);
    for (auto& s : ws.SeriesList) ZrusFrontu(s);
    desk.expect("the 2 years without a row", Answer::OK);
    ASSERT_TRUE(Open("gap2.txt", "1961 1 2\n1964 3 4\n"));
    EXPECT_EQ(Nodes(ws.CurrentSeries), (std::vector<Node>{{1, 2, 1}, {-999, -999, 2}, {-999, -999, 3}, {3, 4, 4}}));
    ZrusFrontu(ws.CurrentSeries);
    for (auto& s : ws.SeriesList) ZrusFrontu(s);
    desk.expect("the 1 years without a row", Answer::OK);
    ASSERT_TRUE(Open("gap3.txt", "1961 1 2 3\n1963 4 5 6\n"));
    ASSERT_EQ(ws.SeriesCount, 3);
    EXPECT_EQ(Values(ws.SeriesList[1]), (std::vector<double>{1, -999, 4}));
    EXPECT_EQ(Values(ws.SeriesList[3]), (std::vector<double>{3, -999, 6}));
    EXPECT_EQ(ws.SeriesList[3]->Index, 3);
}

// Years that go backwards or repeat in annual data, and years out of any
// sane range, refuse the file with one message naming the line.
TEST_F(ReaderTest, YearsBackwardsRepeatedOrOutOfRangeRefuseTheFile) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases{
        {"backwards", "1961 1\n1962 2\n1950 3\n1963 4\n",
         "Incorrect year counting \r(line 3: the year 1950 follows the year 1962"},
        {"backwards in columns", "1961 1 1 1\n1971 2 2 2\n1965 3 3 3\n",
         "(line 3: the year 1965 follows the year 1971"},
        {"repeated", "1961 1\n1962 2\n1962 3\n1963 4\n", "(line 3: the year 1962 once more"},
        {"monthly with a row missing", MonthlyText(1961, 1962).substr(MonthlyText(1961, 1962).find('\n') + 1),
         "(line 12: the year 1961 ends after 11 rows; monthly rows need 12 rows for every year)"},
        {"monthly ending in June", [] {
             const std::string later = MonthlyText(1962, 1962);
             size_t at = 0;
             for (int k = 0; k < 6; ++k) at = later.find('\n', at) + 1;
             return MonthlyText(1961, 1961) + later.substr(0, at);
         }(),
         "(line 18: the file ends after 6 rows of the year 1962; monthly rows need 12 rows for every year)"},
        {"monthly skipping a year", MonthlyText(1961, 1961) + MonthlyText(1963, 1963),
         "(line 13: the year 1963 follows the year 1961; monthly rows need 12 rows for every year)"},
        {"first year twice", "1961 1\n1961 2\n1962 3\n", "(line 2: the year 1961 once more"},
        // A repeated year beside a skipped one: the count of rows fits the
        // span, but the value of 1963 would stand at 1962.
        {"repeated beside a skipped year", "1961 1\n1963 2\n1963 3\n1964 4\n", "(line 3: the year 1963 once more"},
        {"repeated before a skipped year", "1961 1\n1962 2\n1963 3\n1964 4\n1964 5\n1966 6\n1967 7\n",
         "(line 5: the year 1964 once more"},
        {"repeated beside a skipped year, pairs", "1961 1 9\n1963 2 9\n1963 3 9\n1964 4 9\n",
         "(line 3: the year 1963 once more"},
        {"repeated beside a skipped year, columns", "1961 1 9 8\n1962 2 9 8\n1962 3 9 8\n1964 4 9 8\n",
         "(line 3: the year 1962 once more"},
        // Annual rows labelled within their years name the year given
        // twice, not the first row that is no month after the one before.
        {"within the years, repeated", "1961.5 1\n1962.5 2\n1963.5 3\n1963.5 4\n1964.5 5\n",
         "(line 4: the year 1963 once more"},
        {"within the years, repeated beside a skipped year", "1961.5 1 5\n1963.5 2 6\n1963.5 3 7\n1964.5 4 8\n",
         "(line 3: the year 1963 once more"},
        // Months from December that then skip one stay a fault of months.
        {"months from December skipping one", "1961.92 1\n1962.0 2\n1962.08 3\n1962.25 4\n",
         "(line 4: the label 1962.25 names April 1962, but the row before names February 1962"},
        // Years out of range as the file writes them.
        {"huge year", "1961 1\n1e300 2\n", "(line 2: the year 1e300 lies outside -100000 .. 100000)"},
        {"9e18", "9000000000000000000 1\n9000000000000000001 2\n",
         "(line 1: the year 9000000000000000000 lies outside"},
        {"far back", "1961 1\n-200000 2\n", "(line 2: the year -200000 lies outside -100000 .. 100000)"},
        {"far back in columns", "-200000.5 1 2 3\n", "(line 1: the year -200000.5 lies outside"},
        // A monthly file whose first year runs long is told so where it does.
        {"monthly, 13 rows in the first year", [] {
             std::string s = MonthlyText(1961, 1962);
             return s.insert(0, "1961 0.5\n");
         }(),
         "(line 13: the year 1961 has more than 12 rows; monthly rows need 12 rows for every year)"},
        {"header year", "1:99999999\n5\n6\n", "(line 1: the year 99999999 lies outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused("years.txt", c.text, c.message);
    }
    // Every case gave exactly its one message.
    EXPECT_EQ(desk.dialogs().size(), cases.size());
}

TEST_F(ReaderTest, MissingRowInMultiSeriesFileCancelFails) {
    std::string text = AnnualText(1961, 1990, 3);
    text.erase(text.find("1970"), text.find("1971") - text.find("1970"));
    desk.expect("Incorrect year counting \r(29 rows found, but 30 expected)", Answer::OK);
    ASSERT_TRUE(Open("gap3.txt", text));
    EXPECT_EQ(ws.SeriesCount, 3);
    for (auto& s : ws.SeriesList) ZrusFrontu(s);

    desk.expect("Incorrect year counting", Answer::Cancel);
    EXPECT_FALSE(VstupSoub(ws, file, ws.CurrentSeries, ws.SeriesList));
    EXPECT_EQ(ws.SeriesCount, 3); // the columns already read stay for the caller to free
}

TEST_F(ReaderTest, DailyFileWithMissingDayRowIsRefused) {
    std::string text = DailyText(1961, 1962);
    text.erase(0, text.find('\n') + 1); // day 1 of 1961 gone: 61 rows
    desk.expect("Incorrect year counting \r(line 31: the year 1961 ends after 30 rows; daily rows need 31 rows for "
                "every year)",
                Answer::OK);
    EXPECT_FALSE(Open("dgap.txt", text));
    EXPECT_EQ(ws.FileKind, 0);
    EXPECT_EQ(ws.SeriesCount, 0);
    for (int k = 1; k <= 13; ++k) EXPECT_EQ(ws.SeriesList[k], nullptr);
}

TEST_F(ReaderTest, UnattendedRunAsksNothing) {
    ws.InteractiveRun = false;
    // The error report and the scripted desktop go by the program's flag.
    ProgramWorkspace().InteractiveRun = false;
    std::string text = AnnualText(1961, 1990, 3);
    text.erase(text.find("1970"), text.find("1971") - text.find("1970"));
    ASSERT_TRUE(Open("gap3.txt", text)); // the warning's default: go on
    EXPECT_EQ(ws.SeriesCount, 3);
    for (auto& s : ws.SeriesList) ZrusFrontu(s);

    // Commas: no question, no file written, the file is read as it stands.
    EXPECT_FALSE(Open("comma.txt", "1961 1,5\n1962 2,5\n"));
    EXPECT_EQ(ReadFile(file), "1961 1,5\n1962 2,5\n");
    EXPECT_EQ(ws.FileKind, 0);
    EXPECT_TRUE(desk.dialogs().empty());
}

TEST_F(ReaderTest, QuietLoadSuppressesTheYearWarningButNotTheSound) {
    ws.QuietLoad = true;
    Sound = true;
    std::string text = AnnualText(1961, 1990, 1);
    text.erase(text.find("1970"), text.find("1971") - text.find("1970"));
    ASSERT_TRUE(Open("gap.txt", text));
    EXPECT_TRUE(desk.dialogs().empty());
    EXPECT_EQ(desk.beeps(), 1);
}

TEST_F(ReaderTest, HeaderLineWithYear) {
    ASSERT_TRUE(Open("h1.txt", "1:1961\n5.5\n6.5\n7.5\n"));
    EXPECT_EQ(ws.FileKind, 1);
    EXPECT_FALSE(ws.DateSeries);
    EXPECT_EQ(ws.CurrentSeries->X, 1961);
    EXPECT_EQ(ws.CurrentSeries->Y, 0.1);
    EXPECT_EQ(ws.CurrentSeries->Index, 3);
    EXPECT_EQ(Values(ws.CurrentSeries), (std::vector<double>{5.5, 6.5, 7.5}));
    EXPECT_TRUE(desk.dialogs().empty());
}

TEST_F(ReaderTest, HeaderLineWithDateAndPairs) {
    ASSERT_TRUE(Open("h2.txt", "2:98/01/15\n1 2\n3 4\n5 6\n"));
    EXPECT_EQ(ws.FileKind, 2);
    EXPECT_TRUE(ws.DateSeries);
    EXPECT_EQ(ws.FirstDateValue, 35810);
    EXPECT_EQ(ws.FirstDateDay, 15);
    EXPECT_EQ(ws.CurrentSeries->X, 15);
    EXPECT_EQ(ws.CurrentSeries->Y, 15);
    EXPECT_EQ(ws.CurrentSeries->Index, 3);
    EXPECT_EQ(Values(ws.CurrentSeries), (std::vector<double>{1, 3, 5}));
    EXPECT_EQ(Values(ws.CurrentSeries, true), (std::vector<double>{2, 4, 6}));
}

TEST_F(ReaderTest, HeaderLineFileEndsReadingAllSeries) {
    // A header-line file is one series: the reader leaves "all series" off,
    // so the next two-column file read by the same run is a pair again.
    ws.OpenAllSeries = true;
    ASSERT_TRUE(Open("h1.txt", "1:1961\n5\n6\n"));
    EXPECT_FALSE(ws.OpenAllSeries);
    EXPECT_EQ(ws.SeriesCount, 0);
    ASSERT_TRUE(Open("b.txt", AnnualText(1961, 1970, 2)));
    EXPECT_EQ(ws.FileKind, 2);
    EXPECT_EQ(ws.SeriesCount, 0);
    EXPECT_EQ(Velikost(ws.CurrentSeries), 10);
}

TEST_F(ReaderTest, HeaderLineVariants) {
    // ">" as the mark, another kind character, skipped rows after line 1.
    ASSERT_TRUE(Open("h3.txt", "1>2001 station\n9\n"));
    EXPECT_EQ(ws.CurrentSeries->X, 2001);
    EXPECT_EQ(ws.FileKind, 1);
    no_skip_rows = 1;
    ASSERT_TRUE(Open("h5.txt", "1:1950\nvalues\n9\n8\n"));
    EXPECT_EQ(Values(ws.CurrentSeries), (std::vector<double>{9, 8}));
}

// A header line that cannot be read as it stands refuses the file at line 1:
// no date that does not exist read as a year, no unknown kind read as pairs
// of zeros, no empty series.
TEST_F(ReaderTest, HeaderLinesThatCannotBeReadRefuseTheFileAtLineOne) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"1:05/13/01\n9\n8\n", "(line 1: \"05/13/01\" is no date of the form yy/mm/dd)"},
        {"1:05/02/30\n9\n8\n", "(line 1: \"05/02/30\" is no date of the form yy/mm/dd)"},
        {"2:99/99/99\n1 2\n3 4\n", "(line 1: \"99/99/99\" is no date of the form yy/mm/dd)"},
        {"1:98/13/15\n9\n", "(line 1: \"98/13/15\" is no date of the form yy/mm/dd)"},
        {"3:1961\n5\n6\n", "(line 1: the kind \"3\" is neither 1 (one value a line) nor 2 (two values a line))"},
        {"x:1961\n5\n6\n", "(line 1: the kind \"x\" is neither 1 (one value a line) nor 2 (two values a line))"},
        {"1:1961\n", "(line 1: no value follows the header line)"},
        {"2>98/01/15\n\n", "(line 1: no value follows the header line)"},
        {"1:abc\n5\n", "(line 1: no first year or start date after \"1:\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectRefused("hx.txt", c.text, c.reason);
        ASSERT_FALSE(desk.dialogs().empty());
        EXPECT_EQ(desk.dialogs().back().text,
                  path("hx.txt") + "\rFile is not suitable for this Software \r" + c.reason);
        EXPECT_FALSE(ws.DateSeries);
    }
}

// A header-line file's lines hold exactly the values of their kind: a line
// of another count is refused at that line, not paired across lines,
// filled with an invented missing value or cut short.
TEST_F(ReaderTest, HeaderLineFilesHoldTheirKindsValuesOnEveryLine) {
    std::string tenALine = "1:1961\n";
    for (int line = 0; line < 4; ++line) {
        for (int k = 1; k <= 10; ++k) tenALine += std::to_string(line * 10 + k) + " ";
        tenALine += "\n";
    }
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a pair line holding one value", "2:1961\n1.5 2.5\n3.5 4.5\n0.5 7.1\n-2.8\n11.1 12.7\n",
         "(line 5 holds 1 value; the header line \"2:\" gives two values a line)"},
        {"one value a line, ten on each", tenALine,
         "(line 2 holds 10 values; the header line \"1:\" gives one value a line)"},
        {"one value a line, two on each", "1>1961\n5 6\n7 8\n",
         "(line 2 holds 2 values; the header line \"1>\" gives one value a line)"},
        {"pairs, the last line one value", "2:1961\n1 2\n3 4\n5\n",
         "(line 4 holds 1 value; the header line \"2:\" gives two values a line)"},
        {"pairs, one value on every line", "2:98/01/15\n1\n2\n3\n4\n",
         "(line 2 holds 1 value; the header line \"2:\" gives two values a line)"},
        {"a flag between values", "2:1961\n1 2\n3 E 4\n", "(line 3: a word between values: \"E\")"},
        {"a flag between values, one a line", "1:1961\n1\n3 E 4\n", "(line 3: a word between values: \"E\")"},
        {"a word in place of a pair's value", "2:1961\n1 2\n3 x\n", "(line 3: \"x\" is not a number)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused("hl.txt", c.text, c.reason);
        ASSERT_FALSE(desk.dialogs().empty());
        EXPECT_EQ(desk.dialogs().back().text,
                  path("hl.txt") + "\rFile is not suitable for this Software \r" + c.reason);
    }
    // A note after the values and blank lines keep the file readable.
    ASSERT_TRUE(Open("hl.txt", "2:1961\n1 2 checked\n\n3 4\n"));
    EXPECT_EQ(Nodes(ws.CurrentSeries), (std::vector<Node>{{1, 2, 1}, {3, 4, 2}}));
}

// Daily rows are placed by their day numbers, which run 1 to 31 in every
// year: a day out of order or out of 1..31 refuses the file at its line.
// Rows of a year, a day and one value are no daily file (daily rows hold
// twelve month values) and no annual series of 62 years either.
TEST_F(ReaderTest, DayNumbersOfDailyRowsAreChecked) {
    const std::string daily = DailyText(1961, 1962);
    // The text with the day of row `row` (from 0) written as `day`.
    const auto withDay = [&](size_t row, const std::string& day) {
        std::string s = daily;
        size_t at = 0;
        for (size_t r = 0; r < row; ++r) at = s.find('\n', at) + 1;
        const size_t from = s.find(' ', at) + 1;
        return s.replace(from, s.find(' ', from) - from, day);
    };
    std::string swapped = withDay(4, "6");
    {
        size_t at = 0;
        for (int r = 0; r < 5; ++r) at = swapped.find('\n', at) + 1;
        const size_t from = swapped.find(' ', at) + 1;
        swapped.replace(from, swapped.find(' ', from) - from, "5");
    }
    std::string dayColumn;
    for (int y = 1961; y <= 1962; ++y)
        for (int d = 1; d <= 31; ++d) dayColumn += std::to_string(y) + " " + std::to_string(d) + " 1.5\n";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"days swapped", swapped, "(line 5: the day 6 follows the day 4 in the year 1961; daily rows number the "
                                  "days 1 to 31 in order)"},
        {"day 0", withDay(0, "0"), "(line 1: the day 0 is no day of the month 1 .. 31)"},
        {"day 32", withDay(40, "32"), "(line 41: the day 32 is no day of the month 1 .. 31)"},
        {"day 1.5", withDay(33, "1.5"), "(line 34: the day 1.5 is no day of the month 1 .. 31)"},
        {"a year beginning on day 2", withDay(31, "2"),
         "(line 32: the day 2 begins the year 1962; daily rows number the days 1 to 31 in order)"},
        {"year, day and one value", dayColumn,
         "(line 2: the year 1961 once more; 31 rows a year are daily rows, which hold a day and twelve month "
         "values, but these rows hold 2 values)"},
        {"a value beyond the twelve months", [&] {
             std::string s;
             for (int y = 1961; y <= 1962; ++y)
                 for (int d = 1; d <= 31; ++d) {
                     s += std::to_string(y) + " " + std::to_string(d);
                     for (int m = 1; m <= 13; ++m) s += " " + std::to_string(m);
                     s += "\n";
                 }
             return s;
         }(),
         "(line 2: the year 1961 once more; 31 rows a year are daily rows, which hold a day and twelve month "
         "values, but these rows hold 14 values)"},
    };
    for (const bool allSeries : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (allSeries ? ", all series" : ""));
            ws.OpenAllSeries = allSeries;
            ExpectRefused("days.txt", c.text, c.reason);
            ASSERT_FALSE(desk.dialogs().empty());
            EXPECT_EQ(desk.dialogs().back().text, path("days.txt") + "\rIncorrect year counting \r" + c.reason);
            for (int k = 1; k <= 13; ++k) EXPECT_EQ(ws.SeriesList[k], nullptr);
        }
    }
}

// Every row holds as many values as the others. A row with fewer (or more)
// refuses the file naming the line and both counts: no value is read into
// another column and no column is dropped, in one series or in columns.
TEST_F(ReaderTest, RowsOfUnevenLengthAreRefusedNamingLineAndCounts) {
    std::string monthlyShortEnd;
    for (int y = 1961; y <= 1962; ++y)
        for (int m = 1; m <= 12; ++m)
            monthlyShortEnd += std::to_string(y) + " " + std::to_string(m) + (y == 1962 && m > 8 ? "" : " 7") + "\n";
    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a middle row short",
         "1961 0 50 90\n1962 1 51 91\n1963 2 52 92\n1964 3 53 93\n1965 4 94\n1966 5 55 95\n1967 6 56 96\n"
         "1968 7 57 97\n",
         "(line 5 holds 2 values, the rows before hold 3)"},
        {"the last rows short, monthly columns", monthlyShortEnd,
         "(line 21 holds 1 value, the rows before hold 2)"},
        {"a row long", "1961 1 2\n1962 3 4\n1963 5 6 7\n1964 8 9\n", "(line 3 holds 3 values, the rows before hold 2)"},
        {"the first row short", "1961 1\n1962 3 4\n1963 5 6\n", "(line 2 holds 2 values, the row before holds 1)"},
        {"a row running on into the next line", "1961 1 2\n1962 3\n4\n1963 5 6\n",
         "(line 2 holds 1 value, the row before holds 2)"},
        {"a year without values", "1961 5\n1962\n1963 7\n", "(line 2 holds 0 values, the row before holds 1)"},
        {"a word in place of a value", "1961 0 50 90\n1962 1 51 91\n1963 2 x 92\n1964 3 53 93\n",
         "(line 3: \"x\" is not a number)"},
        {"a word in place of a value in the first row", "1961 0 x 90\n1962 1 51 91\n",
         "(line 1: \"x\" is not a number)"},
        // A quality flag between columns: the column after it is not lost.
        {"a flag between values on every row", "1961 5.2 E 6.1\n1962 5.3 E 6.2\n1963 5.4 E 6.3\n",
         "(line 1: a word between values: \"E\")"},
        {"a flag between values on one row", "1961 5.2 6.1\n1962 5.3 6.2\n1963 5.4 E 6.3\n",
         "(line 3: a word between values: \"E\")"},
        {"a flag after the year", "1961 E 5.2\n1962 E 5.3\n", "(line 1: a word between values: \"E\")"},
        {"years only", "1961\n1962\n1963\n", "(line 1 holds one number: every row needs a year and at least one value)"},
        {"values only", "\n5.3\n4.2\n6.1\n",
         "(line 2 holds one number: every row needs a year and at least one value)"},
    };
    for (const bool allSeries : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (allSeries ? ", all series" : ""));
            ws.OpenAllSeries = allSeries;
            ExpectRefused("uneven.txt", c.text, c.reason);
            ASSERT_FALSE(desk.dialogs().empty());
            EXPECT_EQ(desk.dialogs().back().text,
                      path("uneven.txt") + "\rFile is not suitable for this Software \r" + c.reason);
            for (int k = 1; k <= 3; ++k) EXPECT_EQ(ws.SeriesList[k], nullptr);
        }
    }
    // Even rows with a note after the numbers of some rows still read.
    ASSERT_TRUE(Open("even.txt", "1961 0 50 90 checked\n1962 1 51 91\n1963 2 52 92 checked\n"));
    EXPECT_EQ(ws.SeriesCount, 3);
    EXPECT_EQ(Values(ws.SeriesList[3]), (std::vector<double>{90, 91, 92}));
}

// A plain year (the same whole year on every row of that year) has twelve
// rows for every year of monthly data and 31 of daily data; a year that
// ends early or runs long refuses the file at the line where its count
// breaks, even when the total of rows would fit.
TEST_F(ReaderTest, PlainYearsNeedTheirRowsInEveryYear) {
    auto years = [](std::vector<std::pair<int, int>> counts, int values) {
        std::string s;
        for (const auto& [year, rows] : counts)
            for (int r = 0; r < rows; ++r) {
                s += std::to_string(year);
                for (int v = 0; v < values; ++v) s += " " + std::to_string(r + v);
                s += "\n";
            }
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"11 + 13 rows", years({{1961, 11}, {1962, 13}}, 1),
         "(line 12: the year 1961 ends after 11 rows; monthly rows need 12 rows for every year)"},
        {"13 + 11 rows", years({{1961, 13}, {1962, 11}}, 1),
         "(line 13: the year 1961 has more than 12 rows; monthly rows need 12 rows for every year)"},
        {"12 + 11 + 13 rows in columns", years({{1961, 12}, {1962, 11}, {1963, 13}}, 3),
         "(line 24: the year 1962 ends after 11 rows; monthly rows need 12 rows for every year)"},
        {"daily 30 + 32 rows", years({{1961, 30}, {1962, 32}}, 13),
         "(line 31: the year 1961 ends after 30 rows; daily rows need 31 rows for every year)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused("plain.txt", c.text, "Incorrect year counting \r" + c.reason);
        ASSERT_FALSE(desk.dialogs().empty());
        EXPECT_EQ(desk.dialogs().back().text, path("plain.txt") + "\rIncorrect year counting \r" + c.reason);
    }
    // Twelve and twelve: 24 months from January 1961.
    ASSERT_TRUE(Open("plain.txt", years({{1961, 12}, {1962, 12}}, 1)));
    EXPECT_EQ(ws.FileKind, 11);
    EXPECT_EQ(ws.CurrentSeries->X, 1961);
    EXPECT_EQ(Values(ws.CurrentSeries).size(), 24u);
    EXPECT_EQ(Values(ws.CurrentSeries)[12], 0); // the first row of 1962 is January 1962
}

// Month starts rounded to a tenth, as earlier saves wrote them, open at
// their months from every first month and for every length from 2 to 14
// rows, short runs too, before any other reading of the label.
TEST_F(ReaderTest, EveryRunOfMonthStartsRoundedToATenthOpensAtItsMonths) {
    for (int first = 0; first < 12; ++first) {
        for (int length = 2; length <= 14; ++length) {
            SCOPED_TRACE(std::to_string(first) + " + " + std::to_string(length));
            std::string text;
            for (int k = first; k < first + length; ++k) {
                char label[32];
                std::snprintf(label, sizeof label, "%.1f", 1961 + k / 12.0);
                text += std::string(label) + " " + std::to_string(k) + "\n";
            }
            ws.FreeData();
            ASSERT_TRUE(Open("tenths.txt", text)) << text;
            EXPECT_EQ(ws.FileKind, 11);
            ASSERT_NE(ws.CurrentSeries, nullptr);
            EXPECT_DOUBLE_EQ(ws.CurrentSeries->X, 1961 + first / 12.0) << text;
            EXPECT_EQ(Values(ws.CurrentSeries).size(), size_t(length));
        }
    }
    EXPECT_TRUE(desk.dialogs().empty());
}

TEST_F(ReaderTest, HeaderFileWithUnreadableValueFails) {
    desk.expect("File is not suitable for this Software ", Answer::OK);
    EXPECT_FALSE(Open("hb.txt", "1:1961\n5\nabc\n7\n"));
    EXPECT_EQ(ws.FileKind, 0);
    EXPECT_EQ(ws.CurrentSeries, nullptr);
    EXPECT_FALSE(ws.DateSeries);
    ASSERT_EQ(desk.dialogs().size(), 1u);
    EXPECT_EQ(desk.dialogs()[0].text,
              file + "\rFile is not suitable for this Software \r(line 3: \"abc\" is not a number)");
}

TEST_F(ReaderTest, CommaQuestionDeclinedReadsTheFileUnchanged) {
    desk.expect("Commas have been replaced with dots (have a look at the results)\rDo you want to save the changes?",
                Answer::Cancel);
    desk.expect("File is not suitable", Answer::OK);
    EXPECT_FALSE(Open("comma.txt", "1961 1,5\n1962 2,5\n"));
    EXPECT_EQ(ReadFile(file), "1961 1,5\n1962 2,5\n");
    EXPECT_EQ(ws.FileKind, 0);
}

TEST_F(ReaderTest, CommaQuestionSavedReadsTheCorrectedCopy) {
    std::string shown;
    SeparatorPreview.show = [&](const std::string& caption, const std::string& text, const std::string&) {
        shown = caption + "|" + text;
    };
    int closed = 0;
    SeparatorPreview.close = [&] { ++closed; };
    desk.expect("Commas have been replaced", Answer::OK);
    const std::string copy = path("fixed.txt");
    desk.expectSaveFile(copy);
    ASSERT_TRUE(Open("comma.txt", "1961;1,5\r\n1962;2,5\r\n"));
    SeparatorPreview = {};
    EXPECT_EQ(shown, " Edit  comma.txt|1961 1.5\r\n1962 2.5\r\n");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(file, copy);
    EXPECT_EQ(ReadFile(copy), "1961 1.5\r\n1962 2.5\r\n");
    EXPECT_EQ(ReadFile(path("comma.txt")), "1961;1,5\r\n1962;2,5\r\n");
    EXPECT_EQ(ws.FileKind, 1);
    EXPECT_EQ(Values(ws.CurrentSeries), (std::vector<double>{1.5, 2.5}));
}

TEST_F(ReaderTest, SemicolonQuestion) {
    desk.expect("Semicolons have been replaced with blank space", Answer::OK);
    desk.expectSaveFile(""); // save dialog cancelled: the file is read as it stands
    desk.expect("File is not suitable", Answer::OK);
    EXPECT_FALSE(Open("semi.txt", "1961;1.5\n"));
}

// A word after the numbers of a row is skipped with the rest of its line:
// such a file reads exactly as the same file without the word (the words
// send the reading the long way round; plain files go the short way).
TEST_F(ReaderTest, RowsWithTrailingWordsReadAsPlainRows) {
    struct Shape {
        const char* name;
        std::string text;
        uint8_t skipColumns;
    };
    std::string ids;
    for (int y = 1961; y <= 1990; ++y) ids += "7 " + std::to_string(y) + " " + std::to_string(y % 7) + ".5\n";
    std::string blankLines = AnnualText(1961, 1980, 2, "\r\n");
    blankLines.insert(blankLines.find("1970"), "\r\n \r\n");
    const std::vector<Shape> shapes = {
        {"annual one", AnnualText(1961, 1990, 1), 0},   {"annual pairs", AnnualText(1961, 1990, 2), 0},
        {"annual four", AnnualText(1961, 1990, 4), 0},  {"monthly", MonthlyText(1961, 1965), 0},
        {"daily", DailyText(1961, 1962), 0},            {"id column", ids, 1},
        {"blank lines, crlf", blankLines, 0},
    };
    std::mt19937 rng(2024);
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        no_skip_columns = shape.skipColumns;
        ASSERT_TRUE(Open("plain.txt", shape.text));
        const uint8_t kind = ws.FileKind;
        const int32_t count = ws.SeriesCount;
        std::vector<std::vector<Node>> plain;
        plain.push_back(ws.CurrentSeries ? Nodes(ws.CurrentSeries) : std::vector<Node>{});
        for (int k = 1; k <= 13; ++k) plain.push_back(ws.SeriesList[k] ? Nodes(ws.SeriesList[k]) : std::vector<Node>{});
        for (int trial = 0; trial < 3; ++trial) {
            ws.FreeData();
            // The word goes at the end of a line with numbers.
            std::string text = shape.text;
            size_t at = text.find('\n', std::uniform_int_distribution<size_t>(0, text.size() - 2)(rng));
            while (at > 0 && (text[at - 1] == '\n' || text[at - 1] == '\r' || text[at - 1] == ' ')) --at;
            text.insert(at, " note");
            ASSERT_TRUE(Open("words.txt", text)) << text;
            EXPECT_EQ(ws.FileKind, kind);
            EXPECT_EQ(ws.SeriesCount, count);
            EXPECT_EQ(ws.CurrentSeries ? Nodes(ws.CurrentSeries) : std::vector<Node>{}, plain[0]);
            for (int k = 1; k <= 13; ++k)
                EXPECT_EQ(ws.SeriesList[k] ? Nodes(ws.SeriesList[k]) : std::vector<Node>{}, plain[size_t(k)]) << k;
        }
        ws.FreeData();
    }
    EXPECT_TRUE(desk.dialogs().empty());
}

// The reader works on the workspace it is given: a file of monthly rows in
// several columns sets that workspace's file kind, not the program's. A
// second file read into the same list frees the series the list held (the
// sanitizer run would report them lost).
TEST_F(ReaderTest, ColumnsOfMonthlyRowsReadIntoTheWorkspaceGiven) {
    std::string text;
    for (int y = 1961; y <= 1963; ++y)
        for (int m = 1; m <= 12; ++m) text += std::to_string(y) + " " + std::to_string(m) + " 2 3\n";
    ProgramWorkspace().FileKind = 0;
    ASSERT_TRUE(Open("m3.txt", text));
    EXPECT_EQ(ws.FileKind, 11);
    EXPECT_EQ(ws.SeriesCount, 3);
    EXPECT_EQ(Velikost(ws.SeriesList[3], ws), 36);
    EXPECT_EQ(ProgramWorkspace().FileKind, 0);

    ASSERT_TRUE(Open("a3.txt", AnnualText(1961, 1970, 3)));
    EXPECT_EQ(ws.FileKind, 1);
    EXPECT_EQ(Values(ws.SeriesList[3]).size(), 10u);
}

TEST_F(ReaderTest, SkippedIdColumn) {
    no_skip_columns = 1;
    ASSERT_TRUE(Open("id.txt", "ST1 1961 5\nST1 1962 6\nST1 1963 7\n"));
    EXPECT_EQ(ws.FileKind, 1);
    EXPECT_EQ(ws.CurrentSeries->X, 1961);
    EXPECT_EQ(Values(ws.CurrentSeries), (std::vector<double>{5, 6, 7}));
}

TEST_F(ReaderTest, MissingFile) {
    file = path("nothere.txt");
    desk.expect(" File \"" + file + "\" does NOT exist ", Answer::OK);
    EXPECT_FALSE(VstupSoub(ws, file, ws.CurrentSeries, ws.SeriesList));
    std::string empty;
    EXPECT_FALSE(VstupSoub(ws, empty, ws.CurrentSeries, ws.SeriesList)); // no message
    EXPECT_EQ(desk.dialogs().size(), 1u);
}

TEST_F(ReaderTest, NotANumberInTheDataEndsTheColumnCount) {
    // The trial reads stop at the first non-number: in the first value
    // column no layout is left and the file is not suitable.
    std::string text = AnnualText(1961, 1990, 3);
    text.replace(text.find("1975") + 6, 3, "abc");
    desk.expect("File is not suitable", Answer::OK);
    EXPECT_FALSE(Open("bad.txt", text));
    EXPECT_EQ(ws.FileKind, 0);
    EXPECT_EQ(ws.SeriesCount, 0);
    EXPECT_EQ(ws.CurrentSeries, nullptr);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(ws.SeriesList[k], nullptr);
}

// A row holds a year and at most 98 values: a wider one is refused naming
// its line and the limit.
TEST_F(ReaderTest, TooManyColumns) {
    const auto row = [](int year, int values) {
        std::string s = std::to_string(year);
        for (int k = 1; k <= values; ++k) s += " " + std::to_string(k);
        return s + "\n";
    };
    ExpectRefused("wide.txt", row(1961, 99),
                  "File is not suitable for this Software \r(line 1 holds 99 values after the year; a row holds at "
                  "most 98 values)");
    no_skip_rows = 1;
    ExpectRefused("wide.txt", "title\n" + row(1961, 120) + row(1962, 120),
                  "(line 2 holds 120 values after the year; a row holds at most 98 values)");
    no_skip_rows = 0;
    EXPECT_EQ(desk.dialogs().size(), 2u); // one message each, nothing more
    ASSERT_TRUE(Open("widest.txt", row(1961, 98) + row(1962, 98)));
    EXPECT_EQ(ws.SeriesCount, 98);
    EXPECT_EQ(Values(ws.SeriesList[98]), (std::vector<double>{98, 98}));
    EXPECT_EQ(PocetRad(path("nothere.txt")), 0);
}

// A used period that shares no year with the data is said, for one series
// as for several columns, and no value of other years is taken for it.
TEST_F(ReaderTest, UsedPeriodOutsideTheData) {
    PartSeries = true;
    SBeg = 2000;
    SEnd = 2010;
    for (const int columns : {1, 3}) {
        SCOPED_TRACE(columns);
        ZrusFrontu(ws.CurrentSeries);
        for (auto& s : ws.SeriesList) ZrusFrontu(s);
        desk.advance(std::chrono::seconds(11));  // a new message, not a repeat
        desk.expect("a.txt\rNo years in the selected period 2000 - 2010", Answer::OK);
        ASSERT_TRUE(Open("a.txt", AnnualText(1961, 1990, columns)));
        if (columns == 1) {
            EXPECT_EQ(Velikost(ws.CurrentSeries), 0);
            EXPECT_EQ(Velikost(ws.SeriesList[1]), 0);
        } else {
            for (int k = 1; k <= columns; ++k) EXPECT_EQ(Velikost(ws.SeriesList[k]), 0);
        }
    }
    // A period that shares years with the data says nothing.
    SBeg = 1985;
    ZrusFrontu(ws.CurrentSeries);
    ASSERT_TRUE(Open("a.txt", AnnualText(1961, 1990, 1)));
    EXPECT_EQ(Velikost(ws.CurrentSeries), 6);
    EXPECT_EQ(desk.dialogs().size(), 2u);
}

TEST_F(ReaderTest, UsedPeriodCutsSeriesAtLoad) {
    PartSeries = true;
    SBeg = 1971;
    SEnd = 1980;
    ASSERT_TRUE(Open("a.txt", AnnualText(1961, 1990, 1)));
    EXPECT_EQ(ws.CurrentSeries->X, 1971);
    ASSERT_EQ(Velikost(ws.CurrentSeries), 10);
    EXPECT_EQ(Values(ws.CurrentSeries)[0], 6.0); // 1 + 10 * 0.5
    EXPECT_EQ(Velikost(ws.SeriesList[1]), 10);   // the list's copy is of the cut series

    ZrusFrontu(ws.CurrentSeries);
    for (auto& l : ws.SeriesList) ZrusFrontu(l);
    SBeg = 1962;
    SEnd = 1962;
    ASSERT_TRUE(Open("m.txt", MonthlyText(1961, 1963)));
    EXPECT_EQ(Velikost(ws.CurrentSeries), 12); // whole years of twelve months

    ZrusFrontu(ws.CurrentSeries);
    for (auto& l : ws.SeriesList) ZrusFrontu(l);
    SBeg = 1981;
    SEnd = 2010; // beyond the data: cut at its end
    ASSERT_TRUE(Open("c.txt", AnnualText(1961, 1990, 3)));
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(ws.SeriesList[k]->X, 1981);
        EXPECT_EQ(Velikost(ws.SeriesList[k]), 10);
    }
}

TEST_F(ReaderTest, ExtremesAndTransformationAtLoad) {
    Exclude_HighLimit = true;
    Value_HighLimit = 10;
    ASSERT_TRUE(Open("a.txt", AnnualText(1961, 1990, 1)));
    auto v = Values(ws.CurrentSeries);
    EXPECT_EQ(*std::max_element(v.begin(), v.end()), 10.0);
    EXPECT_EQ(v[17], 9.5);

    ZrusFrontu(ws.CurrentSeries);
    for (auto& l : ws.SeriesList) ZrusFrontu(l);
    Exclude_HighLimit = false;
    Transform_values = 8; // square root
    ASSERT_TRUE(Open("c.txt", AnnualText(1961, 1990, 3)));
    auto first = Values(ws.SeriesList[1]);
    EXPECT_EQ(first[0], 1.0);
    EXPECT_EQ(first[6], 2.0); // sqrt(4)
    EXPECT_EQ(Values(ws.SeriesList[3])[2], 2.0); // sqrt(3 + 2 * 0.5)
    EXPECT_TRUE(desk.dialogs().empty());
}

TEST_F(ReaderTest, SeasonalAggregatesNeedTwelveSeries) {
    ws.UseSeasonalAggregates = true;
    desk.expect(" Averages for seasons and year can NOT be calculated ", Answer::OK);
    ASSERT_TRUE(Open("c.txt", AnnualText(1961, 1990, 3)));
    EXPECT_FALSE(ws.UseSeasonalAggregates);
    EXPECT_EQ(ws.SeriesCount, 3);
}

TEST_F(ReaderTest, SeasonalAggregatesOfTwelveMonthColumns) {
    ws.UseSeasonalAggregates = true;
    AveragesSums = 1;
    ASSERT_TRUE(Open("months.txt", AnnualText(1961, 1970, 12)));
    EXPECT_TRUE(ws.UseSeasonalAggregates);
    ASSERT_EQ(ws.SeriesCount, 5);
    auto year = Values(ws.SeriesList[5]);
    ASSERT_EQ(year.size(), 10u);
    EXPECT_DOUBLE_EQ(year[0], 6.5); // the mean of 1..12
    EXPECT_DOUBLE_EQ(year[9], 11.0);
    auto summer = Values(ws.SeriesList[3]);
    EXPECT_DOUBLE_EQ(summer[0], 7.0); // June to August: 6, 7, 8
    EXPECT_EQ(ws.SeriesList[6], nullptr);
}

// Twelve or more series of monthly rows (twelve a year) or of a daily file
// (31 rows a year) are no month columns: no seasons are formed from them,
// the user is told, and the series stay as read.
TEST_F(ReaderTest, SeasonalAggregatesRefuseMonthlyAndDailyRows) {
    std::string monthly, daily;
    for (int y = 1961; y <= 1962; ++y)
        for (int m = 1; m <= 12; ++m) {
            monthly += std::to_string(y);
            for (int c = 1; c <= 12; ++c) monthly += " " + std::to_string(y * 100 + m + c);
            monthly += "\n";
        }
    for (int y = 1991; y <= 1992; ++y)
        for (int d = 1; d <= 31; ++d) {
            daily += std::to_string(y) + " " + std::to_string(d);
            for (int m = 1; m <= 12; ++m) daily += " " + std::to_string(m * 100 + d);
            daily += "\n";
        }
    struct Case {
        const char* name;
        const std::string& text;
        const char* rows;
        int series;
        uint8_t kind;
    };
    const Case cases[] = {{"monthly.txt", monthly, "monthly rows", 12, 11}, {"daily.txt", daily, "daily rows", 13, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws.UseSeasonalAggregates = true;
        desk.advance(std::chrono::seconds(11));
        desk.expect(std::string("the file holds ") + c.rows, Answer::OK);
        ASSERT_TRUE(Open(c.name, c.text));
        EXPECT_FALSE(ws.UseSeasonalAggregates);
        EXPECT_EQ(ws.FileKind, c.kind);
        ASSERT_EQ(ws.SeriesCount, c.series);
        // The first series as read: January of 1961 (or 1 January 1991).
        EXPECT_EQ(Values(ws.SeriesList[1])[0], c.kind == 11 ? 196102.0 : 101.0);
        EXPECT_TRUE(desk.queueEmpty());
    }
}

TEST_F(ReaderTest, SampleSeriesFilesRead) {
    const std::string dir =
        std::string(VEMTAR_EXAMPLES) + "/series/";
    struct Sample {
        const char* name;
        int kind, count, nodes;
    };
    for (const Sample& s : {Sample{"annual_temperature.txt", 1, 0, 80},
                            Sample{"annual_two_columns.txt", 2, 0, 60},
                            Sample{"annual_three_stations.txt", 1, 3, 50},
                            Sample{"monthly_temperature.txt", 11, 0, 480},
                            Sample{"daily_precipitation.txt", 31, 13, 124},
                            Sample{"header_daily_dates.txt", 1, 0, 60}}) {
        SCOPED_TRACE(s.name);
        std::string name = dir + s.name;
        ASSERT_TRUE(VstupSoub(ws, name, ws.CurrentSeries, ws.SeriesList));
        EXPECT_EQ(ws.FileKind, s.kind);
        EXPECT_EQ(ws.SeriesCount, s.count);
        EXPECT_EQ(Velikost(s.count ? ws.SeriesList[1] : ws.CurrentSeries), s.nodes);
        ZrusFrontu(ws.CurrentSeries);
        for (auto& l : ws.SeriesList) ZrusFrontu(l);
        ws.SeriesCount = 0;
    }
    EXPECT_TRUE(desk.dialogs().empty());
}

// Files that are no series never get the separator question, and the
// original is never overwritten unasked: a program renamed to .txt, a table
// of critical values with commas in its text, an empty file.
TEST_F(ReaderTest, FilesThatAreNoSeriesAreRefusedBeforeAnyQuestion) {
    std::string program("\x7F" "ELF\x02\x01\x01\0\0\0\0,;\n1961 1,5\n", 20);
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases{
        {"binary", program, "File is not suitable for this Software \r(not a text file: the control character 0x7F in line 1)"},
        {"nul bytes", std::string("1961 1,5\n1962 2\0,5\n", 20), "(not a text file: a NUL byte in line 2)"},
        {"not utf-8 in the data", "1961 1,5\n1962 \xE9\xE9,5\n", "(not a text file: characters that are not UTF-8 text in line 2)"},
        {"critical values", "Critical values (single shift, version II)\n  n  T0\n 10  5,91\n",
         "File is not suitable for this Software \r(line 1: \"Critical\" is not a number)"},
        {"empty", "", "File is not suitable for this Software \r(the file holds no data)"},
        {"blank", " \r\n\t\n", "(the file holds no data)"},
        {"long number", "1961 " + std::string(10000, '7') + "\n",
         "(line 1: \"777777777777777777777777... (10000 characters)\" is not a number)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desk.advance(std::chrono::seconds(11)); // past the repeat guard of the error report
        desk.expect(c.message, Answer::OK);
        EXPECT_FALSE(Open("x.txt", c.text));
        EXPECT_EQ(ReadFile(file), c.text);
        EXPECT_EQ(ws.FileKind, 0);
    }
    EXPECT_EQ(desk.dialogs().size(), cases.size()); // one message each, no question
    // A station name in another code page in a skipped heading line is text.
    no_skip_rows = 1;
    ASSERT_TRUE(Open("latin1.txt", "Station Br\xFCnn\n1961 5\n1962 6\n"));
    EXPECT_EQ(Values(ws.CurrentSeries), (std::vector<double>{5, 6}));

    // Plain characters are checked eight at a time: a bad byte is found at
    // every place of a line, after long runs, and on the right line.
    no_skip_rows = 0;
    const std::pair<std::string, std::string> bad[] = {
        {"\x01", "the control character 0x01"},
        {"\x7F", "the control character 0x7F"},
        {std::string(1, '\0'), "a NUL byte"},
        {"\xE9", "characters that are not UTF-8 text"},
    };
    for (size_t at = 0; at < 18; ++at)
        for (const auto& [byte, what] : bad) {
            SCOPED_TRACE(std::to_string(at) + " " + what);
            const std::string text = "1961 5.25 6.5 7.75\n1962 5 6 7\n1963 " + std::string(at, '8') + byte + " 1\n";
            desk.advance(std::chrono::seconds(11));
            desk.expect("(not a text file: " + what + " in line 3)", Answer::OK);
            EXPECT_FALSE(Open("x.txt", text));
        }
}

TEST_F(ReaderTest, SavingTheMendedCopyOverTheOriginalAsksFirst) {
    const std::string original = "1961 1,5\n1962 2,5\n";
    desk.expect("Commas have been replaced", Answer::OK);
    desk.expectSaveFile(path("comma.txt")); // Return on the proposed name
    desk.expect(" File \"" + path("comma.txt") + "\" already exists, \r Overwrite ? ", Answer::Cancel);
    desk.expect("File is not suitable", Answer::OK);
    EXPECT_FALSE(Open("comma.txt", original));
    EXPECT_EQ(ReadFile(path("comma.txt")), original);

    desk.expect("Commas have been replaced", Answer::OK);
    desk.expectSaveFile(path("comma.txt"));
    desk.expect("already exists", Answer::OK);
    ASSERT_TRUE(Open("comma.txt", original));
    EXPECT_EQ(ReadFile(path("comma.txt")), "1961 1.5\n1962 2.5\n");
    EXPECT_EQ(Values(ws.CurrentSeries), (std::vector<double>{1.5, 2.5}));
}
