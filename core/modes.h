#pragma once
// The series modes and file kinds in one vocabulary. Both codes share one
// scheme: the units digit is 1 for a single series, 2 for differences of a
// pair (a file of two series), 3 for ratios of a pair (two merged files);
// 10 is added for monthly data (twelve values a year) and 30 for daily data
// (31 rows a year). 0 means nothing is loaded.

#include <cstdint>
#include <string>

inline bool IsMonthlyCode(int code) { return code >= 11 && code <= 13; }
inline bool IsDailyCode(int code) { return code >= 31 && code <= 33; }

inline bool IsSingleMode(int mode) { return mode == 1 || mode == 11 || mode == 31; }
inline bool IsDifferencesMode(int mode) { return mode == 2 || mode == 12 || mode == 32; }
inline bool IsRatiosMode(int mode) { return mode == 3 || mode == 13 || mode == 33; }
// A differences or a ratios mode; for a FileKind: a file that holds a pair.
inline bool IsTwoSeriesMode(int mode) { return IsDifferencesMode(mode) || IsRatiosMode(mode); }

// Time steps in a year: 12 for monthly, 31 for daily, else 1.
inline int StepsPerYear(int code) { return IsMonthlyCode(code) ? 12 : IsDailyCode(code) ? 31 : 1; }
// The period offset of a code: 10 monthly, 30 daily, else 0.
inline int PeriodOffset(int code) { return IsMonthlyCode(code) ? 10 : IsDailyCode(code) ? 30 : 0; }
// The annual code of a monthly or daily code (12 -> 2, 33 -> 3).
inline int AnnualCode(int code) { return code > 30 ? code - 30 : code > 10 ? code - 10 : code; }

// "first - last" of count values from time first: monthly and daily data
// with automatic decimals (last = first + (count - 1) / steps per year),
// annual data as whole years (the first year truncated, last = first +
// count - 1).
std::string PeriodText(int mode, double first, int32_t count);
