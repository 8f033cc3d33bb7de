#pragma once
// Data files of the four kinds of data (annual, monthly, daily, dated) with,
// for every position of the first series, the time that position has: as a
// number (what graph curves carry; day numbers for a date series) and as the
// text written beside a value. Single series and pairs (reference, candidate).

#include "core/numtext.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace four_kinds {

enum class Kind { Annual, Monthly, Daily, Dates };

inline const char* KindName(Kind k) {
    switch (k) {
    case Kind::Annual: return "annual";
    case Kind::Monthly: return "monthly";
    case Kind::Daily: return "daily";
    case Kind::Dates: return "dates";
    }
    return "";
}

struct DataFile {
    std::string text;
    std::vector<double> times;
    std::vector<std::string> labels;
    int32_t missingAt = 0;  // position of the missing value, 0: none
    int32_t n() const { return int32_t(times.size()); }
};

inline double StepValue(int32_t position, int32_t stepAt) {
    return 10.0 + (position >= stepAt ? 2.0 : 0.0) + 0.3 * std::sin(position * 2.3);
}

// Two decimals in the C locale, whatever the desktop's.
inline std::string Fixed(double v) { return FixedText(v, 2); }

// Automatic decimals of a decimal time: none for a whole year, else two.
inline std::string DecimalTime(double t) { return t == std::floor(t) ? std::to_string(int(t)) : Fixed(t); }

inline std::string DateText(int32_t daysAfterMarch1) {
    using namespace std::chrono;
    const year_month_day d{sys_days(year{2005} / March / 1) + days(daysAfterMarch1)};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02u/%02u", int(d.year()) % 100, unsigned(d.month()), unsigned(d.day()));
    return buf;
}

// The times of position p (1-based) of each kind as the files below lay
// them out.
inline void AddTime(DataFile& f, Kind kind, int32_t p) {
    switch (kind) {
    case Kind::Annual:
        f.times.push_back(1950 + p);
        f.labels.push_back(std::to_string(1950 + p));
        break;
    case Kind::Monthly: {
        const double t = 1961 + (p - 1) / 12.0;
        f.times.push_back(t);
        f.labels.push_back(DecimalTime(t));
        break;
    }
    case Kind::Daily: {
        const double t = 1991 + (p - 1) / 31.0;
        f.times.push_back(t);
        f.labels.push_back(DecimalTime(t));
        break;
    }
    case Kind::Dates:
        f.times.push_back(59 + p);
        f.labels.push_back(DateText(p - 1));
        break;
    }
}

// A single series with a step: 40 years; 60 months from 1961; two years of
// daily values from 1991 (January is the first series of the file); 60 days
// from 1 March 2005 (day 60).
inline DataFile MakeFile(Kind kind, bool missing) {
    DataFile f;
    const int32_t missingAt = missing ? 7 : 0;
    f.missingAt = missingAt;
    auto value = [&](int32_t p, int32_t stepAt) {
        return p == missingAt ? std::string("-999") : Fixed(StepValue(p, stepAt));
    };
    switch (kind) {
    case Kind::Annual:
        for (int32_t p = 1; p <= 40; ++p) {
            f.text += std::to_string(1950 + p) + "  " + value(p, 21) + "\n";
            AddTime(f, kind, p);
        }
        break;
    case Kind::Monthly:
        for (int32_t p = 1; p <= 60; ++p) {
            f.text += std::to_string(1961 + (p - 1) / 12) + "  " + value(p, 31) + "\n";
            AddTime(f, kind, p);
        }
        break;
    case Kind::Daily:
        // Thirty-one rows a year, one column a month.
        for (int32_t year = 1991; year <= 1992; ++year)
            for (int32_t day = 1; day <= 31; ++day) {
                const int32_t p = (year - 1991) * 31 + day;
                f.text += std::to_string(year) + "  " + std::to_string(day) + "  " + value(p, 32);
                for (int32_t month = 2; month <= 12; ++month) f.text += "  " + Fixed(StepValue(p + month, 32));
                f.text += "\n";
                AddTime(f, kind, p);
            }
        break;
    case Kind::Dates:
        // The header line gives the date of the first value (day 60 of
        // 2005, 1 March); every further value is a day later.
        f.text = "1:05/03/01\n";
        for (int32_t p = 1; p <= 60; ++p) {
            f.text += value(p, 31) + "\n";
            AddTime(f, kind, p);
        }
        break;
    }
    return f;
}

struct Row {
    std::string label;
    double value = 0.0;
};

// The rows of a saved file: a time label and the first value after it.
inline std::vector<Row> ReadRows(const std::string& file) {
    std::ifstream in(file);
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Row r;
        std::string value;
        if (!(fields >> r.label >> value)) continue;
        r.value = ParseReal(value).value_or(0.0);
        rows.push_back(r);
    }
    return rows;
}

}  // namespace four_kinds
