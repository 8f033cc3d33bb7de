#pragma once
// Pairs of series: a reference (X) and a candidate (Y) aligned on their
// common time steps, and the differences or ratios made of them. Each works
// on the workspace passed (the program's unless a caller gives another).

#include "core/series.h"
#include "core/workspace.h"

#include <array>

// Joins two series into the pair series of their common time steps: each
// node holds (value of series1, value of series2), missing values as they
// are. Both inputs are consumed: they are freed whatever the outcome, so
// callers pass copies and never use them afterwards. The result variable is
// freed first (unless it holds one of the inputs); it is null when the
// series share no time step, and the result is then false. FileKind becomes
// 13 (from 11), 33 (from 31) or 3 (from 10 or less). Nothing is merged while
// CurrentFileName is empty (false, the result untouched, the inputs freed).
bool Sluc2Fronty(Series series1, Series series2, Series& result, Workspace& ws = ProgramWorkspace());

// The joining itself: the pair series of the common time steps of two series
// counted stepsPerYear a year (1, 12 or 31), null when they share none. The
// inputs stay as they are and no workspace changes; throws std::bad_alloc.
Series PairOnCommonSteps(Series series1, Series series2, int stepsPerYear);

// Reads PairFirstFile (reference) and PairSecondFile (candidate) and joins
// them: into the series for single-series files, into the list entries
// 1..SeriesCount for multi-column files. With WorkWithRelation the pairs
// become differences or ratios at once. On failure the workspace is empty
// (FileKind 0, CurrentFileName empty, series and list entries null).
bool SlucSoubory(Series& series, SeriesListArray& list, Workspace& ws = ProgramWorkspace());

// Replaces the pair series of the workspace (CurrentSeries, or SeriesList
// 1..SeriesCount) by single values: Y - X, or Y / X for RelationKind 3
// (natural logarithms with useLn). A pair with a missing member, a ratio to
// 0 (other than 0/0 with RatiosOne_00, which gives 1) and the logarithm of a
// ratio that is not positive give the missing value.
bool DifPomery(bool useLn, Workspace& ws = ProgramWorkspace());
