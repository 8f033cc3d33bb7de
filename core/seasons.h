#pragma once
// Seasonal and annual aggregates of a file of twelve monthly series (one
// column per month, one row per year), the labels of the aggregate series,
// and the joining of the twelve month series into one monthly series. Each
// works on the workspace passed (the program's unless a caller gives
// another).

#include "core/series.h"
#include "core/workspace.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using SeriesArray = SeriesListArray;

// Replaces the twelve month series source[1..12] by their seasonal and annual
// aggregates (winter XII-I-II, spring, summer, autumn, year), or by the own
// seasons of Seasons_Definition when OwnSeasons is set; each value is the
// average, sum, maximum or minimum (AveragesSums 1..4) of the season's
// months, missing when one of them is missing. result[1..n] receive the
// aggregates and SeriesCount := n. source and result may be the same list:
// the month series are then freed, since the aggregates replace them. With
// different lists the source keeps its series and whatever result held
// before is freed. On failure the lists are left as they were (SeriesCount
// := 0 after an exception).
bool Zprum(int32_t save, SeriesArray& source, SeriesArray& result, Workspace& ws = ProgramWorkspace());

// Why seasonal and annual aggregates cannot be formed of the data of ws as
// read without them; empty when they can. They are made of twelve or more
// annual month series (a year column and a column per month): not of fewer
// series, not of monthly or daily rows, not of a series of dates. The
// reader, the aggregation and the automation all decide by it.
std::string SeasonalAggregatesRefusal(const Workspace& ws);
inline bool SeasonalAggregatesPossible(const Workspace& ws) { return SeasonalAggregatesRefusal(ws).empty(); }

// The workspace's month series replaced by their aggregates: the call the
// controller's seasonal check box and the reader make. On failure
// SeriesCount is 0 and the caller frees the workspace as usual.
bool ReplaceWorkspaceByAggregates(Workspace& ws = ProgramWorkspace());

// One season of months: the first month of the run, its length, and whether
// its first value is missing because it crosses the year end.
struct SeasonRun {
    int firstMonth = 0;  // 1..12; 0 for a blank season
    int length = 0;
    bool crossesYearEnd = false;
};
// The seasons of a definition such as "4-9; 10-12,1-3; 1-12".
std::vector<SeasonRun> ParseSeasonsDefinition(const std::string& definition);

// The first member of a definition that is neither a month (1 to 12) nor
// a range of months ("10-12"), as it stands between its commas; nothing when
// every member is one (blank seasons included). Aggregating skips such a
// member; a definition typed by the user is refused with it instead.
std::optional<std::string> UnreadableSeasonMember(const std::string& definition);

// Label of aggregate series number season (1-based). The second argument is
// not used.
void SeasonName(uint8_t season, uint8_t unused, std::string& text);
std::string SeasonName(int season);
// "AVG", "SUM", "MAX", "MIN" while the UseSeasonalAggregates of ws is set,
// else "".
void AggregationName(uint8_t code, std::string& text, const Workspace& ws = ProgramWorkspace());
std::string AggregationName(int code, const Workspace& ws = ProgramWorkspace());

// The twelve month series source[1..12] joined into one monthly series: the
// header of the last month series with Index 12 x the count of the first,
// then year after year the values of January to December, each with the year
// in Y; with anomalies the value less its month's mean (means[1..12]),
// missing when either is missing. False (result null) when the months do not
// all start in the same year.
bool JoinMonthSeries(const SeriesArray& source, int32_t count, bool anomalies,
                     const std::array<double, 13>& means, Series& result);

// The question for the period of the monthly means (the two-value query,
// mode 10, with the first and last year preset). The frame installs
// QueryTwoValues here; while it is unset the whole period is used.
using PeriodQuery = bool (*)(uint8_t mode, double& first, double& last);
extern PeriodQuery SeasonsPeriodQuery;

// The twelve month series of the workspace joined into one monthly series,
// with anomalies as deviations from the month means of a period that the
// user is asked for (Cancel stops without writing), and with save written
// as "Monthly_Val_" + the file name of CurrentFileName through the save
// dialog. The joined series is not kept. True when it was formed (and, with
// save, written).
bool UtvRaduMesHodn(bool anomalies, bool save, Workspace& ws = ProgramWorkspace());
