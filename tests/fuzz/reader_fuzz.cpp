// libFuzzer target: arbitrary bytes as a series data file, read by the
// reader in every layout the settings allow. The first byte chooses the
// settings (skipped rows and columns, all series, pair mode, seasonal
// aggregates, used period, exclusion of extreme values); the rest is the file.
#include "core/reader.h"
#include "core/series.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "fuzz_support.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace {
std::string home;
std::string fileName;
// The workspace the inputs are read into; nobody answers its questions.
Workspace ws;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    home = fuzz_support::PrepareHome("vemtar-reader-fuzz");
    fileName = home + "/input.txt";
    ws.InteractiveRun = false;
    ws.HomeDir = home;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t choice = size > 0 ? data[0] : 0;
    const std::string text(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);

    // The pure parts on the text itself.
    TokenizedText tokens;
    TokenizeText(text, tokens);
    CountValueColumns(tokens, choice & 3, (choice >> 2) & 1);
    double date = 0;
    int32_t day = 0;
    ReadShortDate(std::string_view(text).substr(0, 12), 2024, date, day);

    // The whole reader on the text as a file.
    {
        std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
        out << text;
    }
    no_skip_rows = choice & 3;
    no_skip_columns = (choice >> 2) & 1;
    ws.OpenAllSeries = (choice & 8) != 0;
    ws.SeriesMode = (choice & 16) ? 2 : 1;
    ws.UseSeasonalAggregates = (choice & 32) != 0;
    PartSeries = (choice & 64) != 0;
    SBeg = 1961;
    SEnd = 1990;
    Exclude_MissVal = (choice & 128) != 0;
    std::string name = fileName;
    ws.CurrentFileName = name;
    VstupSoub(ws, name, ws.CurrentSeries, ws.SeriesList);
    ws.FreeData();
    ws.SeriesCount = 0;
    ws.FileKind = 0;
    fuzz_support::TrimErrorLog(home);
    return 0;
}
