#pragma once
// User settings: global variables read once at start-up from Tesk.ini in the
// home directory and rewritten whole at shut-down. Dialogs change the
// variables only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The settings that belong to a workspace (its home directory, relation kind
// and all-series flag) are read into the one given.
struct Workspace;
Workspace& ProgramWorkspace();

// [COMMON]
extern std::string DataPath;
extern std::string LastOpen1;
extern std::string LastOpen2;
extern bool Save_Dir;
extern bool Close_files_Drag;
extern bool Filter_missval;
extern uint8_t Use_Series;
extern bool MaxWinState;
extern int32_t winH;
extern int32_t winW;
extern int32_t windT;
extern int32_t windL;
extern int32_t EditStatW;
extern int32_t EditStatH;
extern bool EditOutputAll;
extern bool CheckAll_MultiOpen;
extern uint8_t no_skip_rows;
extern uint8_t no_skip_columns;
extern uint8_t Dec_Places;
extern bool Exclude_LowLimit;
extern bool Exclude_HighLimit;
extern float Value_LowLimit;
extern float Value_HighLimit;
extern uint8_t Transform_values;
extern bool Exclude_MissVal;
extern float Extreme_Val_Coef;
extern bool ReplaceExtremes_MissVal;
extern uint8_t AveragesSums;
extern bool Seasons_desc;
extern std::string Seasons_Definition;
extern bool RatiosOne_00;
extern bool Stat_Pop;
extern bool Sound;
extern double Missing_Values;
extern bool NormChecked;
extern int32_t NormBeg;
extern int32_t NormEnd;
extern bool PartSeries;
extern int32_t SBeg;
extern int32_t SEnd;
extern int32_t Type_Regression;
extern int32_t No_lines;
extern int32_t No_fromEnd;
extern bool Mask_refer;
extern std::string Affix_reference_series;
// Elements 1..6 are used; element 0 stays 0.
extern std::array<int8_t, 7> Set_Automatize;
extern std::string Set_automate_test1;
extern std::string Set_automate_test2;
extern bool Include_seasons;
extern uint8_t Trend_length;
extern uint8_t Tab_Settings;
extern uint8_t LD_mes_day;
extern uint8_t LD_dir;
extern bool LD_closeopenfiles;

// [Graph]
extern bool Frame;
extern uint8_t Histo;
extern uint8_t NormLineWidth;
extern uint8_t SpecLineWidth;
extern bool Legend;
extern bool Legend2;
extern bool Input_V;
extern bool ShowOutliers;
extern bool LinesDescr;
extern bool Net3D;
extern bool Color3D;
extern bool Color3Dorder;
extern int32_t Height;
extern int32_t Width;
extern int32_t FontSize;
extern bool ShowGrResize;
extern bool Legend_OverWrite;
extern bool GridX;
extern bool GridY;
extern bool black_white;
extern bool Solid_line_only;

// Not stored; set every time the settings are read.
extern bool CloseFormsOnFileOpen;
extern bool AllowMemoOutput;
extern bool OwnSeasons;

// Fixed by SetDefaultSettings.
extern std::string VersionText;
extern std::string LoaderProgram;
extern std::string LoaderDestinationFile;
extern std::string LoaderFileList;
extern std::string DocumentationFile;
extern std::string DocumentationFileSpanish;

inline constexpr const char* SettingsFileName = "Tesk.ini";
inline constexpr const char* DefaultSeasonsDefinition = "4-9; 10-12,1-3; 1-12";

void SetDefaultSettings();
// Every variable to its default, then the file's values (Tesk.ini in the
// HomeDir of ws), forced values and fix-ups, with the relation kind and the
// all-series flag of ws; then DataPath becomes the current directory when set.
//
// The file is read as written: a byte-order mark is skipped (a UTF-16 file
// is read as its characters, also one without its mark), "\r\n" and lone
// "\r" line ends are read, values are trimmed, keys before any section line
// are read as [COMMON] keys (the key's line in its section wins), and key
// names are matched without regard to case. Lines beginning with ";" or "#"
// are comments. Keys and sections the program does not know, comments,
// values that could not be taken and the second line of a key set twice are
// kept and written again by the next save. A file of NUL bytes that is no
// UTF-16 is not read (every setting has its default) and not written over.
bool ReadSettings(Workspace& ws = ProgramWorkspace());
// What the last ReadSettings could not take as written: "line 7:
// Missing_Values=abc is not a number; -999.0 is used instead" (the key, the
// value and what is used instead). The values not used come first, in the
// order of the file, then the lines that are no setting. Empty when every
// line read.
std::vector<std::string> SettingsProblems();
// Whether the last ReadSettings met automation items it could not use: an
// item list that is not item numbers separated by commas ("1;2", "1,x"), an
// item list in [Graph], or a file that could not be read at all. A batch
// then does nothing (each is among SettingsProblems).
bool SettingsItemsNotRead();
// Whether a settings file names automation items for a batch (either list
// key holds text, in [COMMON] or [Graph]), found as ReadSettings finds keys;
// also true of a file that cannot be read at all.
bool SettingsFileNamesItems(const std::string& fileName);
// A setting's real as the file and the settings dialog write it: fixed
// point with the given decimals when that reads back as the same value (a
// 32-bit real when isFloat) in at most `most` characters, else the shortest
// text that does ("-99.99" with one decimal, not "-100.0").
std::string ExactSettingText(double x, int decimals, bool isFloat, size_t most = std::string::npos);
// Rewrites Tesk.ini whole, through a temporary file, so that a crash never
// leaves a truncated one. The frame stores its window placement in
// MaxWinState, winH, winW, windT and windL first.
void WriteSettings(const Workspace& ws = ProgramWorkspace());
// The text of the settings file as WriteSettings writes it.
std::string SettingsText();
// Full path of the settings file in the HomeDir of ws.
std::string SettingsFilePath(const Workspace& ws = ProgramWorkspace());
// Empties the text settings (module end).
void ClearTextSettings();
