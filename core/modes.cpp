#include "core/modes.h"

#include "core/numtext.h"

#include <cmath>

std::string PeriodText(int mode, double first, int32_t count) {
    if (IsMonthlyCode(mode) || IsDailyCode(mode)) {
        const double last = first + double(count - 1) / StepsPerYear(mode);
        return FormatNumber(0, 100, first) + " - " + FormatNumber(0, 100, last);
    }
    const double year = std::trunc(first);
    return FormatNumber(0, 0, year) + " - " + FormatNumber(0, 0, year + count - 1);
}
