#pragma once
// Spectra of moving windows: the series (without its missing values) is cut
// into windows of L values whose starts are S apart, and every window gets
// its maximum-entropy spectrum, for the relief (kinds 33, 34) or the band
// map (kind 36). Kinds 34 and 36 keep only what lies above the window's
// 95 % level, Q = (1 + 1.645 sqrt(2M/L)) P; kinds 33 and 34 give each
// spectrum as per cent of its sum.

#include "analysis/relief_geometry.h"
#include "core/time_axis.h"

#include <cstdint>
#include <string>
#include <vector>

struct MovingSpectraOptions {
    uint8_t Kind = 33;
    int32_t WindowLength = 0;  // L
    int32_t StartStep = 1;     // S (below 1 taken as 1)
    int32_t Order = 0;         // M
    int32_t Frequencies = 0;   // F
    GapFreeAxis Axis;          // the time labels of the window starts
    StopRequest Stop;          // asked once per window
};

struct MovingSpectraResult {
    std::vector<ReliefSpectrum> Spectra;
    int32_t WindowCount = 0;    // windows the series holds
    bool Cut = false;           // more windows than a picture takes: the first ones only
    bool Interrupted = false;
};

bool IsMovingMesaKind(uint8_t kind);
// Kinds 43 (relief), 44 (relief, above the 95 % limit) and 46 (band map):
// the coherency of a pair in every window.
bool IsMovingCoherencyKind(uint8_t kind);
// values[0] is gap-free position 1.
void MovingMesaCompute(const std::vector<double>& values, const MovingSpectraOptions& options,
                       MovingSpectraResult& out);
// The coherency at k = 0..M of every window of the gap-free pairs; kinds 44
// and 46 keep what lies above the window's 95 % limit
// sqrt(1 - 0.05^(1/(nu - 1))), nu = (2L - M/2)/M.
void MovingCoherencyCompute(const std::vector<ValuePair>& pairs, const MovingSpectraOptions& options,
                            MovingSpectraResult& out);
