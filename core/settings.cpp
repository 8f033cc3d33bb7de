#include "core/settings.h"

#include "core/errors.h"
#include "core/numtext.h"
#include "core/workspace.h"
#include "platform/platform.h"

#include <fstream>
#include <map>
#include <sstream>
#include <cmath>
#include <utility>
#include <optional>
#include <limits>

std::string DataPath;
std::string LastOpen1;
std::string LastOpen2;
bool Save_Dir;
bool Close_files_Drag;
bool Filter_missval;
uint8_t Use_Series;
bool MaxWinState;
int32_t winH;
int32_t winW;
int32_t windT;
int32_t windL;
int32_t EditStatW;
int32_t EditStatH;
bool EditOutputAll;
bool CheckAll_MultiOpen;
uint8_t no_skip_rows;
uint8_t no_skip_columns;
uint8_t Dec_Places = 1;
bool Exclude_LowLimit;
bool Exclude_HighLimit;
float Value_LowLimit;
float Value_HighLimit;
uint8_t Transform_values;
bool Exclude_MissVal;
float Extreme_Val_Coef = 3.0f;
bool ReplaceExtremes_MissVal;
uint8_t AveragesSums = 1;
bool Seasons_desc;
std::string Seasons_Definition = DefaultSeasonsDefinition;
bool RatiosOne_00;
bool Stat_Pop = true;
bool Sound;
double Missing_Values = -999.0;
bool NormChecked;
int32_t NormBeg;
int32_t NormEnd;
bool PartSeries;
int32_t SBeg;
int32_t SEnd;
int32_t Type_Regression;
int32_t No_lines;
int32_t No_fromEnd;
bool Mask_refer;
std::string Affix_reference_series;
std::array<int8_t, 7> Set_Automatize{};
std::string Set_automate_test1;
std::string Set_automate_test2;
bool Include_seasons;
uint8_t Trend_length = 5;
uint8_t Tab_Settings;
uint8_t LD_mes_day;
uint8_t LD_dir;
bool LD_closeopenfiles;

bool Frame = true;
uint8_t Histo;
uint8_t NormLineWidth = 1;
uint8_t SpecLineWidth = 3;
bool Legend = true;
bool Legend2;
bool Input_V;
bool ShowOutliers;
bool LinesDescr = true;
bool Net3D = true;
bool Color3D;
bool Color3Dorder = true;
int32_t Height = 230;
int32_t Width = 320;
int32_t FontSize = 8;
bool ShowGrResize;
bool Legend_OverWrite = true;
bool GridX;
bool GridY;
bool black_white;
bool Solid_line_only;

bool CloseFormsOnFileOpen = true;
bool AllowMemoOutput = true;
bool OwnSeasons;

std::string VersionText;
std::string LoaderProgram;
std::string LoaderDestinationFile;
std::string LoaderFileList;
std::string DocumentationFile;
std::string DocumentationFileSpanish;

namespace {

// How a key is stored and what becomes of it after reading.
enum class Kind {
    Bool,       // "1"/"0"
    U8,         // 8-bit unsigned integer
    I32,        // 32-bit integer
    Text,       // the rest of the line
    DataPathKey,
    LimitReal,  // 32-bit real, Dec_Places + 4 decimals
    CoefReal,   // 32-bit real, Dec_Places decimals
    MissingReal,// 64-bit real, Dec_Places decimals
    Automatize, // six digits
    HistoU8,    // 8-bit unsigned written as signed
};

struct Entry {
    const char* key;
    Kind kind;
    void* var;
    const char* def;
    int forced;      // value set after reading, or NoForce
};

constexpr int NoForce = -1000;

std::vector<Entry>& commonKeys() {
    static std::vector<Entry> keys = {
        {"DataPath", Kind::DataPathKey, &DataPath, "", NoForce},
        {"LastOpen1", Kind::Text, &LastOpen1, "", NoForce},
        {"LastOpen2", Kind::Text, &LastOpen2, "", NoForce},
        {"Save_Dir", Kind::Bool, &Save_Dir, "1", NoForce},
        {"Close_files_Drag", Kind::Bool, &Close_files_Drag, "0", NoForce},
        {"Filter_missval", Kind::Bool, &Filter_missval, "1", NoForce},
        {"Use_Series", Kind::U8, &Use_Series, "2", NoForce},
        {"MaxWinState", Kind::Bool, &MaxWinState, "0", NoForce},
        {"winH", Kind::I32, &winH, "500", NoForce},
        {"winW", Kind::I32, &winW, "730", NoForce},
        {"windT", Kind::I32, &windT, "10", NoForce},
        {"windL", Kind::I32, &windL, "10", NoForce},
        {"EditStatW", Kind::I32, &EditStatW, "440", NoForce},
        {"EditStatH", Kind::I32, &EditStatH, "280", NoForce},
        {"EditOutputAll", Kind::Bool, &EditOutputAll, "1", NoForce},
        {"CheckAll_MultiOpen", Kind::Bool, &CheckAll_MultiOpen, "1", NoForce},
        {"no_skip_rows", Kind::U8, &no_skip_rows, "0", NoForce},
        {"no_skip_columns", Kind::U8, &no_skip_columns, "0", NoForce},
        {"Dec_Places", Kind::U8, &Dec_Places, "1", NoForce},
        {"Exclude_LowLimit", Kind::Bool, &Exclude_LowLimit, "0", 0},
        {"Exclude_HighLimit", Kind::Bool, &Exclude_HighLimit, "0", 0},
        {"Value_LowLimit", Kind::LimitReal, &Value_LowLimit, "-999", NoForce},
        {"Value_HighLimit", Kind::LimitReal, &Value_HighLimit, "-999", NoForce},
        {"Transform_values", Kind::U8, &Transform_values, "0", 0},
        {"Exclude_MissVal", Kind::Bool, &Exclude_MissVal, "0", 0},
        {"Extreme_Val_Coef", Kind::CoefReal, &Extreme_Val_Coef, "3.0", NoForce},
        {"ReplaceExtremes_MissVal", Kind::Bool, &ReplaceExtremes_MissVal, "1", NoForce},
        {"AveragesSums", Kind::U8, &AveragesSums, "1", NoForce},
        {"Seasons_desc", Kind::Bool, &Seasons_desc, "1", NoForce},
        {"Seasons_Definition", Kind::Text, &Seasons_Definition, DefaultSeasonsDefinition, NoForce},
        {"RatiosOne_00", Kind::Bool, &RatiosOne_00, "0", NoForce},
        {"Stat_Pop", Kind::Bool, &Stat_Pop, "1", NoForce},
        {"Sound", Kind::Bool, &Sound, "0", NoForce},
        {"Missing_Values", Kind::MissingReal, &Missing_Values, "-999", NoForce},
        {"NormChecked", Kind::Bool, &NormChecked, "0", NoForce},
        {"NormBeg", Kind::I32, &NormBeg, "1961", NoForce},
        {"NormEnd", Kind::I32, &NormEnd, "1990", NoForce},
        {"PartSeries", Kind::Bool, &PartSeries, "0", 0},
        {"SBeg", Kind::I32, &SBeg, "1961", NoForce},
        {"SEnd", Kind::I32, &SEnd, "1990", NoForce},
        {"Type_Regression", Kind::I32, &Type_Regression, "1", NoForce},
        {"No_lines", Kind::I32, &No_lines, "2", NoForce},
        {"No_fromEnd", Kind::I32, &No_fromEnd, "5", NoForce},
        {"Mask_refer", Kind::Bool, &Mask_refer, "0", NoForce},
        {"Affix_reference_series", Kind::Text, &Affix_reference_series, ",.txt", NoForce},
        {"Set_Automatize", Kind::Automatize, &Set_Automatize, "000000", NoForce},
        // Batch lists are set up by hand in the file and changed by no
        // dialog; they are written back as read so a run never erases them.
        {"Set_automate_test1", Kind::Text, &Set_automate_test1, "", NoForce},
        {"Set_automate_test2", Kind::Text, &Set_automate_test2, "", NoForce},
        {"Include_seasons", Kind::Bool, &Include_seasons, "1", NoForce},
        {"Trend_length", Kind::U8, &Trend_length, "5", NoForce},
        {"Tab_Settings", Kind::U8, &Tab_Settings, "2", NoForce},
        {"LD_mes_day", Kind::U8, &LD_mes_day, "0", NoForce},
        {"LD_dir", Kind::U8, &LD_dir, "1", NoForce},
        {"LD_closeopenfiles", Kind::Bool, &LD_closeopenfiles, "0", NoForce},
    };
    return keys;
}

std::vector<Entry>& graphKeys() {
    static std::vector<Entry> keys = {
        {"Frame", Kind::Bool, &Frame, "1", 1},
        {"Histo", Kind::HistoU8, &Histo, "0", NoForce},
        {"NormLineWidth", Kind::U8, &NormLineWidth, "1", 1},
        {"SpecLineWidth", Kind::U8, &SpecLineWidth, "3", 3},
        {"Legend", Kind::Bool, &Legend, "1", NoForce},
        {"Legend2", Kind::Bool, &Legend2, "0", NoForce},
        {"Input_V", Kind::Bool, &Input_V, "0", 0},
        {"ShowOutliers", Kind::Bool, &ShowOutliers, "0", NoForce},
        {"LinesDescr", Kind::Bool, &LinesDescr, "1", NoForce},
        {"Net3D", Kind::Bool, &Net3D, "1", NoForce},
        {"Color3D", Kind::Bool, &Color3D, "0", NoForce},
        {"Color3Dorder", Kind::Bool, &Color3Dorder, "1", NoForce},
        {"Height", Kind::I32, &Height, "230", NoForce},
        {"Width", Kind::I32, &Width, "320", NoForce},
        {"FontSize", Kind::I32, &FontSize, "8", NoForce},
        {"ShowGrResize", Kind::Bool, &ShowGrResize, "0", 0},
        {"Legend_OverWrite", Kind::Bool, &Legend_OverWrite, "1", NoForce},
        {"GridX", Kind::Bool, &GridX, "0", NoForce},
        {"GridY", Kind::Bool, &GridY, "0", NoForce},
        {"black_white", Kind::Bool, &black_white, "0", NoForce},
        {"Solid_line_only", Kind::Bool, &Solid_line_only, "0", NoForce},
    };
    return keys;
}

using Section = std::map<std::string, std::string>; // upper-case key -> raw value

std::map<std::string, Section> parseIni(const std::string& fileName) {
    std::map<std::string, Section> ini;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return ini;
    std::string line, section;
    while (std::getline(in, line)) {
        // "\r\n" line ends, and carriage returns at the end of a value,
        // which the next write would not keep.
        while (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';') continue;
        if (t.front() == '[' && t.back() == ']') {
            section = UpperCase(Trim(t.substr(1, t.size() - 2)));
            continue;
        }
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = UpperCase(Trim(line.substr(0, eq)));
        // The first occurrence of a key wins, as in the usual ini readers.
        ini[section].try_emplace(key, line.substr(eq + 1));
    }
    return ini;
}

std::optional<long long> readInt(const Section* s, const char* key) {
    if (!s) return std::nullopt;
    auto it = s->find(UpperCase(key));
    if (it == s->end()) return std::nullopt;
    return ParseInteger(it->second);
}

const std::string* readRaw(const Section* s, const char* key) {
    if (!s) return nullptr;
    auto it = s->find(UpperCase(key));
    return it == s->end() ? nullptr : &it->second;
}

void applyDefault(const Entry& e) {
    switch (e.kind) {
    case Kind::Bool: *static_cast<bool*>(e.var) = ParseInteger(e.def).value_or(0) != 0; break;
    case Kind::U8:
    case Kind::HistoU8:
        *static_cast<uint8_t*>(e.var) = static_cast<uint8_t>(ParseInteger(e.def).value_or(0));
        break;
    case Kind::I32: *static_cast<int32_t*>(e.var) = int32_t(ParseInteger(e.def).value_or(0)); break;
    case Kind::Text:
    case Kind::DataPathKey: *static_cast<std::string*>(e.var) = e.def; break;
    case Kind::LimitReal:
    case Kind::CoefReal: *static_cast<float*>(e.var) = float(ParseReal(e.def).value_or(0)); break;
    case Kind::MissingReal: *static_cast<double*>(e.var) = ParseReal(e.def).value_or(-999); break;
    case Kind::Automatize: static_cast<std::array<int8_t, 7>*>(e.var)->fill(0); break;
    }
}

// Set_Automatize: six single digits; a comma-separated list of six numbers
// is also accepted, which is how elements outside 0..9 are stored.
void readAutomatize(const std::string& raw) {
    std::string t = Trim(raw);
    Set_Automatize.fill(0);
    if (t.find(',') != std::string::npos) {
        for (int i = 1; i <= 6; ++i) {
            std::string f;
            StrField(t, ",", uint8_t(i), f);
            Set_Automatize[i] = int8_t(ParseInteger(f).value_or(0));
        }
        return;
    }
    for (int i = 1; i <= 6 && size_t(i) <= t.size(); ++i) {
        char c = t[i - 1];
        Set_Automatize[i] = (c >= '0' && c <= '9') ? int8_t(c - '0') : 0;
    }
}

std::string automatizeText() {
    bool digits = true;
    for (int i = 1; i <= 6; ++i) digits = digits && Set_Automatize[i] >= 0 && Set_Automatize[i] <= 9;
    std::string out;
    for (int i = 1; i <= 6; ++i) {
        if (!digits && i > 1) out += ',';
        out += std::to_string(int(Set_Automatize[i]));
    }
    return out;
}

// The stored fixed-point form when it reads back exactly, else the shortest
// exact form, so a stored value never drifts (-99.99 stays -99.99).
template <typename Real>
std::string realText(Real x, int decimals) {
    std::string fixed = FixedText(double(x), decimals);
    auto back = ParseReal(fixed);
    if (back && Real(*back) == x) return fixed;
    return ExactRealText(double(x));
}

// The values an integer key may take: those the settings dialog allows, the
// relation codes 2 and 3, and otherwise what its variable holds. A value
// outside gives the key's default, so that no setting wraps around (-3 rows
// to skip becoming 253).
std::pair<long long, long long> rangeOf(const Entry& e) {
    static const std::map<std::string, std::pair<long long, long long>> ranges = {
        {"USE_SERIES", {2, 3}},   {"DEC_PLACES", {0, 15}},    {"AVERAGESSUMS", {0, 4}},
        {"TREND_LENGTH", {1, 255}}, {"HEIGHT", {0, 10000}},    {"WIDTH", {0, 10000}},
        {"NORMLINEWIDTH", {0, 20}}, {"SPECLINEWIDTH", {0, 20}}, {"FONTSIZE", {1, 500}},
    };
    auto it = ranges.find(UpperCase(e.key));
    if (it != ranges.end()) return it->second;
    switch (e.kind) {
    case Kind::U8: return {0, 255};
    case Kind::HistoU8: return {-128, 255};
    default: return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    }
}

// A real that a 32-bit real holds: finite and within its range.
std::optional<float> floatValue(std::optional<double> v) {
    if (!v || !(std::fabs(*v) <= double(std::numeric_limits<float>::max()))) return std::nullopt;
    return float(*v);
}

void readEntries(std::vector<Entry>& entries, const Section* sec, bool& limitBad,
                 bool& highBad) {
    for (auto& e : entries) {
        applyDefault(e);
        const std::string* raw = readRaw(sec, e.key);
        switch (e.kind) {
        case Kind::Bool:
            if (auto v = readInt(sec, e.key)) *static_cast<bool*>(e.var) = *v != 0;
            break;
        case Kind::U8:
        case Kind::HistoU8:
            if (auto v = readInt(sec, e.key); v && *v >= rangeOf(e).first && *v <= rangeOf(e).second)
                *static_cast<uint8_t*>(e.var) = static_cast<uint8_t>(*v & 0xFF);
            break;
        case Kind::I32:
            if (auto v = readInt(sec, e.key); v && *v >= rangeOf(e).first && *v <= rangeOf(e).second)
                *static_cast<int32_t*>(e.var) = int32_t(*v);
            break;
        case Kind::Text:
        case Kind::DataPathKey:
            if (raw) *static_cast<std::string*>(e.var) = *raw;
            break;
        case Kind::LimitReal:
            if (raw) {
                if (auto v = floatValue(ParseReal(*raw))) {
                    *static_cast<float*>(e.var) = *v;
                } else {
                    (e.var == &Value_LowLimit ? limitBad : highBad) = true;
                }
            }
            break;
        case Kind::CoefReal:
            if (raw) *static_cast<float*>(e.var) = floatValue(ParseReal(*raw)).value_or(3.0f);
            break;
        case Kind::MissingReal:
            if (raw) {
                // A number is read whole, so that a code written longer
                // than ten characters (1e15 in fixed point) reads back;
                // otherwise only the first ten characters are converted,
                // and a text that is no number gives the default code.
                const std::string t = Trim(*raw);
                double v = ParseReal(t).value_or(ParseReal(t.substr(0, 10)).value_or(-999.0));
                Missing_Values = (v == 0.0) ? -999.0 : v;
            }
            break;
        case Kind::Automatize:
            if (raw) readAutomatize(*raw);
            break;
        }
        if (e.forced != NoForce) {
            if (e.kind == Kind::Bool) *static_cast<bool*>(e.var) = e.forced != 0;
            else *static_cast<uint8_t*>(e.var) = static_cast<uint8_t>(e.forced);
        }
    }
}

std::string valueText(const Entry& e) {
    switch (e.kind) {
    case Kind::Bool: return *static_cast<bool*>(e.var) ? "1" : "0";
    case Kind::U8: return std::to_string(int(*static_cast<uint8_t*>(e.var)));
    case Kind::HistoU8: return std::to_string(int(static_cast<int8_t>(*static_cast<uint8_t*>(e.var))));
    case Kind::I32: return std::to_string(*static_cast<int32_t*>(e.var));
    case Kind::Text: return *static_cast<std::string*>(e.var);
    case Kind::DataPathKey: {
        if (!Save_Dir) return DataPath;
        std::string dir = platform::desktop().currentDir();
        return dir;
    }
    case Kind::LimitReal: return realText(*static_cast<float*>(e.var), Dec_Places + 4);
    case Kind::CoefReal: return realText(*static_cast<float*>(e.var), Dec_Places);
    case Kind::MissingReal: return realText(Missing_Values, Dec_Places);
    case Kind::Automatize: return automatizeText();
    }
    return {};
}

} // namespace

std::string SettingsFilePath(const Workspace& ws) {
    const std::string& home = ws.HomeDir;
    if (home.size() < 4 && !home.empty() && home.back() == PathSeparator)
        return home + SettingsFileName;
    return home.empty() ? std::string(SettingsFileName)
                        : home + PathSeparator + SettingsFileName;
}

void SetDefaultSettings() {
    VersionText = "5.025";
    LoaderProgram = "LoadData.exe";
    LoaderDestinationFile = std::string("settings") + PathSeparator + "output_ld.txt";
    LoaderFileList = std::string("controls") + PathSeparator + "tmp_ld_outputid.txt";
    DocumentationFile = "Help_Vemtar.doc";
    DocumentationFileSpanish = "Help_Vemtar_Spanish.doc";
}

bool ReadSettings(Workspace& ws) {
    SetDefaultSettings();
    ws.ForceAllSeries = false;
    auto ini = parseIni(SettingsFilePath(ws));
    auto section = [&](const char* name) -> const Section* {
        auto it = ini.find(UpperCase(name));
        return it == ini.end() ? nullptr : &it->second;
    };
    bool lowBad = false, highBad = false;
    readEntries(commonKeys(), section("COMMON"), lowBad, highBad);
    bool unused1 = false, unused2 = false;
    readEntries(graphKeys(), section("Graph"), unused1, unused2);

    // Fix-ups that depend on other keys or on the value read.
    if (AveragesSums == 0) AveragesSums = 2;
    if (Trim(Seasons_Definition).empty()) Seasons_Definition = DefaultSeasonsDefinition;
    const float missingLimit = floatValue(Missing_Values).value_or(-999.0f);
    if (lowBad) Value_LowLimit = missingLimit;
    if (highBad) Value_HighLimit = missingLimit;
    for (std::string* t : {&Set_automate_test1, &Set_automate_test2}) {
        *t = Trim(*t);
        if (!t->empty() && !(t->front() >= '0' && t->front() <= '9')) t->clear();
    }

    ws.RelationKind = Use_Series;
    CloseFormsOnFileOpen = true;
    AllowMemoOutput = true;
    OwnSeasons = false;
    ws.ForceAllSeries = false;

    if (!DataPath.empty()) platform::desktop().setCurrentDir(DataPath);
    return true;
}

std::string SettingsText() {
    std::ostringstream out;
    out << "[COMMON]\n";
    for (const auto& e : commonKeys()) out << e.key << '=' << valueText(e) << '\n';
    out << "\n[Graph]\n";
    for (const auto& e : graphKeys()) out << e.key << '=' << valueText(e) << '\n';
    out << "\n\n";
    return out.str();
}

void WriteSettings(const Workspace& ws) {
    try {
        WriteFileAtomically(SettingsFilePath(ws), SettingsText());
    } catch (const std::exception& e) {
        // Name the file and the reason: the settings of this run are lost.
        platform::MessageDlg(platform::DlgKind::Warning,
                             " The settings could not be saved: \r " + std::string(e.what()) + " ",
                             platform::Buttons::OK);
    }
}

void ClearTextSettings() {
    DataPath.clear();
    LastOpen1.clear();
    LastOpen2.clear();
    Seasons_Definition.clear();
    Affix_reference_series.clear();
    Set_automate_test1.clear();
    Set_automate_test2.clear();
}
