#pragma once
// Number formatting and parsing (always in the C locale, whatever the
// desktop's locale) and small text helpers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Writes x into text: fixed point with the given decimals, right-aligned in
// at least width characters; scientific notation when it does not fit, and
// without a width for a number of 1e21 and more (whose fixed form would run
// to hundreds of digits). An infinity or NaN is no value: it is written as
// the missing-value code. Decimals 100 means automatic decimals, and so does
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

// Locale-independent parsing of a whole (trimmed) token as a real or integer.
std::optional<double> ParseReal(std::string_view text);
std::optional<long long> ParseInteger(std::string_view text);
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
