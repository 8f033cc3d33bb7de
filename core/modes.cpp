/*
 * Formats the span of count values starting at first as "first - last", stepping by fractions of a
 * year for monthly and daily modes and by whole years otherwise.
 */
#include "core/modes.h"

#include "core/numtext.h"

#include <cmath>

std::string PeriodText(int mode, double first, int32_t count) {
    if (IsMonthlyCode(mode) || IsDailyCode(mode)) {
        const double last = first + double(count - 1) / StepsPerYear(mode);
        return FormatNumber(0, 100, first, uint8_t(mode)) + " - " +
               FormatNumber(0, 100, last, uint8_t(mode));
    }
    // Annual data drop the fraction: first 1990.7 with count 10 spans the years 1990 to 1999.
    const double year = std::trunc(first);
    return FormatNumber(0, 0, year, uint8_t(mode)) + " - " +
           FormatNumber(0, 0, year + count - 1, uint8_t(mode));
}
