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
#include <algorithm>
#include <charconv>
#include <iterator>
#include <tuple>
#include <type_traits>
#include <vector>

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

// One line of the settings file as read: a key=value line (key in upper case
// for the look-up, value as written) or any other line (text kept whole).
struct IniLine {
    int number = 0;         // 1-based line of the file
    bool keyValue = false;
    std::string key;        // upper case
    std::string value;
    std::string text;       // the line as written, without its line end
};

// A section as read: "[name]" and its lines. The lines before the first
// section line form a section of their own (prefix).
struct IniSection {
    bool prefix = false;
    std::string name;       // upper case, trimmed
    std::string header;     // the "[...]" line as written
    std::vector<IniLine> lines;
};

// Lines the program does not read, kept so that a save of the settings
// writes them again: unknown keys (and comments and other lines) of the
// two sections, and whole sections the program does not know.
struct KeptLines {
    std::vector<std::string> common, graph;
    // Item lists that could not be used, by key.
    std::map<std::string, std::string> unreadItems;
    // Values that could not be taken as written, by key: the text as
    // written and the text of what is used instead. As long as the setting
    // keeps what is used instead, a save writes the user's text again, so
    // that it is named again at the next start instead of being replaced
    // without a word.
    std::map<std::string, std::pair<std::string, std::string>> notTaken;
    std::vector<std::pair<std::string, std::vector<std::string>>> sections;
};
KeptLines keptLines;
// The problems of the last reading: its line, whether a value written there
// is not used (those come first), and the text.
struct ReadProblem {
    int line;
    bool notUsed;
    std::string text;
};
std::vector<ReadProblem> readProblems;

void addProblem(int line, const std::string& text, bool notUsed = true) {
    readProblems.push_back({line, notUsed, text});
}

// The text of a UTF-16 file (with its byte-order mark) as UTF-8; code
// points beyond the basic plane become "?".
std::string fromUtf16(const std::string& bytes, bool littleEndian) {
    std::string out;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const unsigned char a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        const unsigned u = littleEndian ? (a | (b << 8)) : ((a << 8) | b);
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += '?';
        } else {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Why the last settings file read was not read at all (bytes that are no
// text), with the line of the first such byte; empty when it was read.
std::string refusedFile;
int refusedLine = 0;
// Whether an item list is named in the file but could not be used.
bool itemsNotRead = false;

// Which UTF-16 a file without a byte-order mark is, told by where its NUL
// bytes stand: text of the Latin letters has a NUL as the high byte of every
// character, at the odd places in little-endian order, at the even places in
// big-endian order. 0 when the NULs follow neither pattern.
int utf16WithoutMark(const std::string& text) {
    size_t even = 0, odd = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\0') ++(i % 2 ? odd : even);
    if (even + odd == 0) return 0;
    // Most characters of a settings file are plain letters and digits.
    const size_t pairs = text.size() / 2;
    if (even == 0 && odd * 2 >= pairs) return 1;
    if (odd == 0 && even * 2 >= pairs) return 2;
    return 0;
}

// The file's text as the program reads it: a UTF-8 byte-order mark (as
// many Windows editors write one) is skipped, a UTF-16 file is read as its
// characters (also without its mark), and lines end with "\n", "\r\n" or a
// lone "\r" (as old Mac editors save). A file with NUL bytes that is no
// UTF-16, or one that cannot be read, is not read: refused says why, at line
// refusedAt.
std::string settingsFileText(const std::string& fileName, std::string& refused, int& refusedAt) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return {};
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        // A folder of that name, or a read error of the disk: nothing of it
        // is known, and the program must not end on it.
        refusedAt = 1;
        refused = "the file can not be read (a folder of that name, or a read error); it is not read, every "
                  "setting has its default, and the file is not written over";
        return {};
    }
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text = text.substr(3);
    else if (text.rfind("\xFF\xFE", 0) == 0) text = fromUtf16(text, true);
    else if (text.rfind("\xFE\xFF", 0) == 0) text = fromUtf16(text, false);
    // (fromUtf16 passes over the two bytes of a mark.)
    else if (const int utf16 = utf16WithoutMark(text)) text = fromUtf16(std::string(2, '\0') + text, utf16 == 1);
    if (const size_t nul = text.find('\0'); nul != std::string::npos) {
        refusedAt = 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(nul), '\n'));
        refused = "the file holds NUL bytes and is no text file (nor UTF-16); it is not read, every setting "
                      "has its default, and the file is not written over";
        return {};
    }
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') lines += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n') lines += '\n';
    }
    return lines;
}

// The lines of the file by section. A line beginning with ";" or "#" is a
// comment, never a setting.
std::vector<IniSection> parseIni(const std::string& fileName, std::string& refused, int& refusedAt) {
    std::vector<IniSection> ini(1);
    ini[0].prefix = true;
    std::istringstream in(settingsFileText(fileName, refused, refusedAt));
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string t = Trim(line);
        if (!t.empty() && t.front() == '[' && t.back() == ']') {
            IniSection section;
            section.name = UpperCase(Trim(t.substr(1, t.size() - 2)));
            section.header = t;
            ini.push_back(std::move(section));
            continue;
        }
        IniLine l;
        l.number = number;
        l.text = line;
        const auto eq = line.find('=');
        if (!t.empty() && t[0] != ';' && t[0] != '#' && eq != std::string::npos) {
            l.keyValue = true;
            l.key = UpperCase(Trim(line.substr(0, eq)));
            l.value = line.substr(eq + 1);
        }
        ini.back().lines.push_back(std::move(l));
    }
    return ini;
}

// The values of one of the program's sections: key -> its first line.
using Section = std::map<std::string, const IniLine*>;

const IniLine* findLine(const Section& s, const char* key) {
    auto it = s.find(UpperCase(key));
    return it == s.end() ? nullptr : it->second;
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
// False when a part could not be read (it became 0).
bool readAutomatize(const std::string& raw) {
    std::string t = Trim(raw);
    Set_Automatize.fill(0);
    bool whole = true;
    if (t.find(',') != std::string::npos) {
        for (int i = 1; i <= 6; ++i) {
            std::string f;
            StrField(t, ",", uint8_t(i), f);
            const auto v = ParseInteger(f);
            whole = whole && v && *v >= -128 && *v <= 127;
            Set_Automatize[i] = v && *v >= -128 && *v <= 127 ? int8_t(*v) : 0;
        }
        return whole;
    }
    for (int i = 1; i <= 6 && size_t(i) <= t.size(); ++i) {
        char c = t[i - 1];
        whole = whole && c >= '0' && c <= '9';
        Set_Automatize[i] = (c >= '0' && c <= '9') ? int8_t(c - '0') : 0;
    }
    return whole && t.size() <= 6;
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
    return ExactSettingText(double(x), decimals, std::is_same_v<Real, float>);
}

// The values an integer key may take: those the settings dialog allows, the
// relation codes 2 and 3, and otherwise what its variable holds. A value
// outside gives the key's default, so that no setting wraps around (-3 rows
// to skip becoming 253).
std::pair<long long, long long> rangeOf(const Entry& e) {
    static const std::map<std::string, std::pair<long long, long long>> ranges = {
        {"USE_SERIES", {2, 3}},   {"DEC_PLACES", {0, 15}},    {"AVERAGESSUMS", {0, 4}},
        {"TREND_LENGTH", {1, 255}}, {"HEIGHT", {1, 10000}},    {"WIDTH", {1, 10000}},
        {"NORMLINEWIDTH", {0, 20}}, {"SPECLINEWIDTH", {0, 20}}, {"FONTSIZE", {1, 500}},
        // The frame takes no size of 100 or less (it opens at its default).
        {"WINH", {101, 100000}},    {"WINW", {101, 100000}},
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

// A real as the program's numbers are written, or with a decimal comma
// ("-99,9"), which the program reads in data files too.
std::optional<double> settingsReal(const std::string& raw) {
    if (auto v = ParseReal(raw)) return v;
    std::string t = Trim(raw);
    if (std::count(t.begin(), t.end(), ',') == 1 && t.find('.') == std::string::npos) {
        std::replace(t.begin(), t.end(), ',', '.');
        return ParseReal(t);
    }
    return std::nullopt;
}

std::string valueText(const Entry& e);

// "Dec_Places=99": how a problem names the line it is about.
std::string keyAndValue(const Entry& e, const IniLine& l) { return std::string(e.key) + "=" + Trim(l.value); }

// The limits that could not be read, for the code of missing values.
struct BadLimits {
    const IniLine* low = nullptr;
    const IniLine* high = nullptr;
};

void readEntries(std::vector<Entry>& entries, const Section& sec, BadLimits& badLimits) {
    for (auto& e : entries) {
        applyDefault(e);
        const IniLine* l = findLine(sec, e.key);
        if (!l) continue;
        const std::string& raw = l->value;
        // Said with what is used instead, once the value is in place.
        std::string refused;
        const char* used = " is used instead";
        switch (e.kind) {
        case Kind::Bool:
            if (auto v = ParseInteger(raw)) *static_cast<bool*>(e.var) = *v != 0;
            else refused = " is not 0 or 1";
            break;
        case Kind::U8:
        case Kind::HistoU8:
        case Kind::I32: {
            const auto v = ParseInteger(raw);
            const auto [lo, hi] = rangeOf(e);
            if (!v) {
                refused = " is not a whole number";
            } else if (*v < lo || *v > hi) {
                refused = " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
            } else if (e.kind == Kind::I32) {
                *static_cast<int32_t*>(e.var) = int32_t(*v);
            } else {
                *static_cast<uint8_t*>(e.var) = static_cast<uint8_t>(*v & 0xFF);
            }
            break;
        }
        case Kind::Text:
        case Kind::DataPathKey:
            // Blanks around "=" are not part of the value (" ref_,.txt"
            // would look for " ref_st1.txt").
            *static_cast<std::string*>(e.var) = Trim(raw);
            break;
        case Kind::LimitReal:
            if (auto v = floatValue(settingsReal(raw))) {
                *static_cast<float*>(e.var) = *v;
            } else {
                // Takes the missing-value code, known once the section is read.
                (e.var == &Value_LowLimit ? badLimits.low : badLimits.high) = l;
            }
            break;
        case Kind::CoefReal:
            if (auto v = floatValue(settingsReal(raw)); v && *v < 0.0f) {
                // Fences closer than the quartiles themselves would make
                // every value an extreme (and Exclude Extremes a gap).
                refused = " is out of range (0 or more)";
            } else if (v) {
                *static_cast<float*>(e.var) = *v;
            } else {
                *static_cast<float*>(e.var) = 3.0f;
                refused = settingsReal(raw) ? " is out of range" : " is not a number";
            }
            break;
        case Kind::MissingReal: {
            // A number is read whole, so that a code written longer than
            // ten characters (1e15 in fixed point) reads back; otherwise
            // only the first ten characters are converted.
            const std::string t = Trim(raw);
            if (auto v = settingsReal(t)) {
                Missing_Values = *v;
            } else if (auto head = settingsReal(t.substr(0, 10))) {
                Missing_Values = *head;
                refused = " is not a number; its first ten characters are read:";
                used = " is used";
            } else {
                refused = " is not a number";
            }
            if (Missing_Values == 0.0) {
                // Every zero (a dry day, a calm month) would be missing.
                Missing_Values = -999.0;
                refused = " can not be the code of missing values (every zero value would be missing)";
            }
            break;
        }
        case Kind::Automatize:
            if (!readAutomatize(raw)) refused = " is not six digits";
            break;
        }
        if (e.forced != NoForce) {
            if (e.kind == Kind::Bool) *static_cast<bool*>(e.var) = e.forced != 0;
            else *static_cast<uint8_t*>(e.var) = static_cast<uint8_t>(e.forced);
        }
        if (!refused.empty()) {
            addProblem(l->number, keyAndValue(e, *l) + refused + (refused.back() == ':' ? " " : "; ") + valueText(e) + used);
            keptLines.notTaken[UpperCase(e.key)] = {Trim(raw), valueText(e)};
        }
    }
}

std::string valueText(const Entry& e) {
    switch (e.kind) {
    case Kind::Bool: return *static_cast<bool*>(e.var) ? "1" : "0";
    case Kind::U8: return std::to_string(int(*static_cast<uint8_t*>(e.var)));
    case Kind::HistoU8: return std::to_string(int(static_cast<int8_t>(*static_cast<uint8_t*>(e.var))));
    case Kind::I32: return std::to_string(*static_cast<int32_t*>(e.var));
    case Kind::Text: {
        const std::string& text = *static_cast<const std::string*>(e.var);
        if (auto it = keptLines.unreadItems.find(e.key); text.empty() && it != keptLines.unreadItems.end())
            return it->second;
        return text;
    }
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

// The text a save writes for a key: the user's own text of a value that
// could not be taken, while the setting still holds what was used instead.
std::string savedText(const Entry& e) {
    std::string text = valueText(e);
    if (auto it = keptLines.notTaken.find(UpperCase(e.key)); it != keptLines.notTaken.end() && it->second.second == text)
        return it->second.first;
    return text;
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

namespace {

bool isKey(const std::vector<Entry>& keys, const std::string& upper) {
    return std::any_of(keys.begin(), keys.end(), [&](const Entry& e) { return UpperCase(e.key) == upper; });
}

// Sorts the lines of the file into the program's two sections and the lines
// it keeps for the next save. Keys before any section line are read as if
// the [COMMON] line stood above them (a file that lost that line, or never
// had it).
void sortLines(const std::vector<IniSection>& ini, Section& common, Section& graph) {
    // Where each key was taken from: above every section line or in its own
    // section.
    std::map<const IniLine*, bool> aboveSections;
    auto keyOf = [](const IniLine& l) { return Trim(l.text.substr(0, l.text.find('='))); };
    // A line whose value is not used is kept, so that the next save writes
    // it again and it is named again until the user mends it.
    auto keep = [](bool inGraph, const IniLine& l) { (inGraph ? keptLines.graph : keptLines.common).push_back(l.text); };
    auto take = [&](Section& into, const IniLine& l, bool above, bool inGraph) {
        auto [at, first] = into.try_emplace(l.key, &l);
        aboveSections[&l] = above;
        if (first) return;
        const IniLine& before = *at->second;
        if (aboveSections[&before] && !above) {
            // The section's own line is what the user means for it.
            addProblem(before.number, keyOf(before) + " is set above the section line and again in line " +
                                          std::to_string(l.number) + " of its section; the value of line " +
                                          std::to_string(l.number) + " is used");
            at->second = &l;
            keep(inGraph, before);
            return;
        }
        addProblem(l.number, keyOf(l) + " is set again; the value of line " + std::to_string(before.number) + " is used");
        keep(inGraph, l);
    };
    for (const IniSection& sec : ini) {
        const bool isCommon = sec.prefix || sec.name == "COMMON";
        const bool isGraph = !sec.prefix && sec.name == "GRAPH";
        if (!isCommon && !isGraph) {
            std::vector<std::string> lines;
            for (const IniLine& l : sec.lines) lines.push_back(l.text);
            while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
            keptLines.sections.push_back({sec.header, std::move(lines)});
            continue;
        }
        for (const IniLine& l : sec.lines) {
            if (l.keyValue && isCommon && isKey(commonKeys(), l.key)) {
                take(common, l, sec.prefix, false);
            } else if (l.keyValue && (isGraph || sec.prefix) && isKey(graphKeys(), l.key)) {
                take(graph, l, sec.prefix, true);
            } else if (!Trim(l.text).empty()) {
                // A key of the user's own, a comment, or a line that is no
                // setting: written again as it stands.
                (isGraph ? keptLines.graph : keptLines.common).push_back(l.text);
                const char first = Trim(l.text)[0];
                if (!l.keyValue && first != ';' && first != '#')
                    addProblem(l.number, "\"" + Trim(l.text) + "\" is no key=value line; it is kept as it stands",
                               false);
                // A setting of the other section is not read here.
                if (l.keyValue && isKey(isGraph ? commonKeys() : graphKeys(), l.key)) {
                    addProblem(l.number, keyOf(l) + " belongs to [" + (isGraph ? "COMMON" : "Graph") +
                                             "]; it is not read here");
                    if (l.key == "SET_AUTOMATE_TEST1" || l.key == "SET_AUTOMATE_TEST2") itemsNotRead = true;
                }
            }
        }
    }
}

} // namespace

bool ReadSettings(Workspace& ws) {
    SetDefaultSettings();
    ws.ForceAllSeries = false;
    readProblems.clear();
    keptLines = KeptLines{};
    refusedFile.clear();
    refusedLine = 0;
    itemsNotRead = false;
    const std::vector<IniSection> ini = parseIni(SettingsFilePath(ws), refusedFile, refusedLine);
    Section common, graph;
    sortLines(ini, common, graph);
    BadLimits badLimits;
    readEntries(commonKeys(), common, badLimits);
    BadLimits unused;
    readEntries(graphKeys(), graph, unused);

    // Fix-ups that depend on other keys or on the value read.
    if (AveragesSums == 0) AveragesSums = 2;
    if (Trim(Seasons_Definition).empty()) Seasons_Definition = DefaultSeasonsDefinition;
    const float missingLimit = floatValue(Missing_Values).value_or(-999.0f);
    for (auto [line, limit, key] : {std::tuple{badLimits.low, &Value_LowLimit, "Value_LowLimit"},
                                    std::tuple{badLimits.high, &Value_HighLimit, "Value_HighLimit"}}) {
        if (!line) continue;
        *limit = missingLimit;
        addProblem(line->number, std::string(key) + "=" + Trim(line->value) +
                                     (settingsReal(line->value) ? " is out of range" : " is not a number") + "; " +
                                     realText(*limit, Dec_Places + 4) + " (the code of missing values) is used instead");
        keptLines.notTaken[UpperCase(key)] = {Trim(line->value), realText(*limit, Dec_Places + 4)};
    }
    for (auto [t, key] : {std::pair{&Set_automate_test1, "Set_automate_test1"},
                          std::pair{&Set_automate_test2, "Set_automate_test2"}}) {
        if (t->empty()) continue;
        // Item numbers separated by commas, an empty field skipped: "1;2",
        // "1 2" or "1,x" would otherwise run item 1 alone as if asked so.
        std::string why;
        if (!(t->front() >= '0' && t->front() <= '9')) {
            why = " does not begin with an item number; no item is used";
        } else {
            size_t start = 0;
            while (why.empty()) {
                const size_t end = t->find(',', start);
                const std::string field = Trim(t->substr(start, end == std::string::npos ? end : end - start));
                if (field.find_first_not_of("0123456789") != std::string::npos)
                    why = " is not a list of item numbers separated by commas (\"" + field + "\"); no item is used";
                if (end == std::string::npos) break;
                start = end + 1;
            }
        }
        if (why.empty()) continue;
        const IniLine* l = findLine(common, key);
        addProblem(l ? l->number : 0, std::string(key) + "=" + *t + why);
        // Not used, but not lost: the next save writes it again.
        keptLines.unreadItems[key] = *t;
        t->clear();
        itemsNotRead = true;
    }
    if (!refusedFile.empty()) {
        addProblem(refusedLine, refusedFile);
        itemsNotRead = true;
    }
    // The values not taken first, so that a short view of the problems
    // names those.
    std::stable_sort(readProblems.begin(), readProblems.end(), [](const ReadProblem& a, const ReadProblem& b) {
        return a.notUsed != b.notUsed ? a.notUsed : a.line < b.line;
    });

    ws.RelationKind = Use_Series;
    CloseFormsOnFileOpen = true;
    AllowMemoOutput = true;
    OwnSeasons = false;
    ws.ForceAllSeries = false;

    if (!DataPath.empty()) platform::desktop().setCurrentDir(DataPath);
    return true;
}

std::vector<std::string> SettingsProblems() {
    std::vector<std::string> lines;
    for (const ReadProblem& p : readProblems) lines.push_back("line " + std::to_string(p.line) + ": " + p.text);
    return lines;
}

bool SettingsItemsNotRead() { return itemsNotRead; }

bool SettingsFileNamesItems(const std::string& fileName) {
    std::string refused;
    int refusedAt = 0;
    const std::vector<IniSection> ini = parseIni(fileName, refused, refusedAt);
    // A file that cannot be read may name them: nothing in it is known.
    if (!refused.empty()) return true;
    // Item lists in the wrong section are named too: they are not used, and
    // the batch they ask for must end saying so.
    for (const IniSection& sec : ini) {
        if (!sec.prefix && sec.name != "COMMON" && sec.name != "GRAPH") continue;
        for (const IniLine& l : sec.lines)
            if (l.keyValue && (l.key == "SET_AUTOMATE_TEST1" || l.key == "SET_AUTOMATE_TEST2") && !Trim(l.value).empty())
                return true;
    }
    return false;
}

std::string ExactSettingText(double x, int decimals, bool isFloat, size_t most) {
    const std::string fixed = FixedText(x, decimals);
    const auto back = ParseReal(fixed);
    const bool same = back && (isFloat ? float(*back) == float(x) : *back == x);
    if (same && fixed.size() <= most) return fixed;
    if (!isFloat) return ExactRealText(x);
    // The shortest text that reads back as the same 32-bit real.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, float(x));
    return std::string(buf, r.ptr);
}

std::string SettingsText() {
    std::ostringstream out;
    out << "[COMMON]\n";
    for (const auto& e : commonKeys()) out << e.key << '=' << savedText(e) << '\n';
    for (const std::string& line : keptLines.common) out << line << '\n';
    out << "\n[Graph]\n";
    for (const auto& e : graphKeys()) out << e.key << '=' << savedText(e) << '\n';
    for (const std::string& line : keptLines.graph) out << line << '\n';
    for (const auto& [header, lines] : keptLines.sections) {
        out << '\n' << header << '\n';
        for (const std::string& line : lines) out << line << '\n';
    }
    out << "\n\n";
    return out.str();
}

void WriteSettings(const Workspace& ws) {
    // A file that could not be read at all is the user's to mend: written
    // over, whatever it held would be lost.
    if (!refusedFile.empty()) return;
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
    keptLines = KeptLines{};
    refusedFile.clear();
    itemsNotRead = false;
    readProblems.clear();
    DataPath.clear();
    LastOpen1.clear();
    LastOpen2.clear();
    Seasons_Definition.clear();
    Affix_reference_series.clear();
    Set_automate_test1.clear();
    Set_automate_test2.clear();
}
