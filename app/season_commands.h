#pragma once
// Commands of the monthly tools: one series of the twelve month series of a
// file, as values or as deviations from the month means of a period.

// Registers "SeriesofMontlyValues1" and "SeriesofMonthlyDeviations1" and
// lets the deviations ask for their period with the two-value query.
void RegisterSeasonCommands();
