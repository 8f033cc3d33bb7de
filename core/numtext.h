#pragma once
// Number formatting and parsing (always in the C locale, whatever the
// desktop's locale) and small text helpers.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Writes x into text: fixed point with the given decimals, right-aligned in
// at least width characters; scientific notation when it does not fit, and
// when its fixed form would need more significant digits than a real holds
// (17: a number of 1e21 and more, whose fixed form would run to hundreds of
// digits, or 10^15 with three decimals). An infinity or NaN is no value: it
// is written as the missing-value code. Decimals 100 means automatic decimals, and so does
// every call for the data of a monthly or daily series mode (11..13, 31..33).
void FormatNumber(uint8_t width, uint8_t decimals, std::string& text, double x, uint8_t seriesMode);
std::string FormatNumber(uint8_t width, uint8_t decimals, double x, uint8_t seriesMode);
// The same for the data on screen: the series mode of the program's
// workspace (defined with the workspace, which this file does not know).
void FormatNumber(uint8_t width, uint8_t decimals, std::string& text, double x);
std::string FormatNumber(uint8_t width, uint8_t decimals, double x);
// A year as a whole number right-aligned in at least width characters.
// Unlike FormatNumber it never turns to scientific notation, so a year
// before -999 or after 9999 keeps its digits.
std::string FormatYear(uint8_t width, double year);
// The same, appended to out: for building many lines without a string per
// number.
void AppendNumber(std::string& out, uint8_t width, uint8_t decimals, double x, uint8_t seriesMode);
void AppendNumber(std::string& out, uint8_t width, uint8_t decimals, double x);

// k < 0: x rounded to |k| decimals; k > 0: to a multiple of 10^k; halves go
// to the even neighbour.
double RoundToDigits(int32_t k, double x);
// Parses a trimmed number and rounds it with RoundToDigits; Missing_Values
// when the text is no number.
double StrToValue(const std::string& text, int32_t k);
// x rounded to steps of 1/(10k), halves to even.
double RoundToStep(uint8_t k, double x);
// The current directory followed by the separator.
void CurrentDirPath(std::string& path);

void Str_Smaz_Po(bool dropHead, char ch, const std::string& s, std::string& result);
void StrCutTimes(bool dropHead, uint8_t n, char ch, const std::string& s, std::string& result);
void Str_Mezery_Po(uint8_t width, const std::string& s, std::string& result);
int32_t Str_poc_vyskytu(const std::string& s, char ch);
void StrField(const std::string& s, const std::string& separator, uint8_t n, std::string& result);
void StrReplaceN(const std::string& s, const std::string& find, const std::string& replace,
                 uint8_t maxCount, std::string& result);
// Lines joined into one text, separator between them (none after the last).
std::string JoinLines(const std::vector<std::string>& lines, std::string_view separator);

// Locale-independent parsing of a whole (trimmed) token as a real or integer.
std::optional<double> ParseReal(std::string_view text);
std::optional<long long> ParseInteger(std::string_view text);
// What a typed field takes: its name as the user sees it, whole numbers
// (always within 32 bits) or reals, and the bounds, both included unless
// loOpen refuses lo itself ("a number above 1").
struct FieldRule {
    std::string name;
    bool whole = false;
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    bool loOpen = false;
    // Said after the rule's text when a text is refused: why the bound is
    // where it is, when the bound alone does not tell.
    std::string note;

    static FieldRule Whole(std::string name, long long lo = std::numeric_limits<int32_t>::min(),
                           long long hi = std::numeric_limits<int32_t>::max());
    static FieldRule Real(std::string name, double lo = -std::numeric_limits<double>::infinity(),
                          double hi = std::numeric_limits<double>::infinity(), bool loOpen = false);
};
// What the field takes, as its refusal says it: "a whole number from 1 to
// 2147483647", "a number above 1; use \".\" as the decimal point".
std::string FieldRuleText(const FieldRule& rule);
// Reads what was typed into a field by its rule: the number, or nothing and
// in refusal the text that says what was typed, which field refused it and
// what the field takes. Every field of the program reads and refuses
// through this, so that none of them makes up a value or wraps a number
// it cannot hold.
std::optional<double> ReadTypedField(std::string_view text, const FieldRule& rule, std::string& refusal);
// The typed text as a message quotes it: trimmed, on one line, in quotes,
// and cut where a message could not show it whole.
std::string QuotedFieldText(std::string_view text);
// The refusal of a text by a rule, for a check the rule cannot make alone.
std::string FieldRefusal(std::string_view text, const FieldRule& rule);
// The whole number a text begins with (after blanks and a sign), as a
// Pascal-style integer read takes it: "3x" and "2.5" begin with 3 and 2,
// "abc" and "" with none. Nothing too when the digits do not fit 64 bits.
std::optional<long long> LeadingInteger(std::string_view text);

// Shortest text that reads back to exactly the same double ("-99.99").
std::string ExactRealText(double x);
// Fixed-point text with the given decimals in the C locale.
std::string FixedText(double x, int decimals);
std::string Trim(std::string_view s);
// Upper-case copy (ASCII), for comparisons without regard to case.
std::string UpperCase(std::string_view s);
bool SameTextNoCase(std::string_view a, std::string_view b);

// The platform path separator ("\\" in the stored texts of the program).
constexpr char PathSeparator = '/';
inline constexpr char PathSeparatorChar() { return PathSeparator; }
