#pragma once
// The settings dialog: the user settings on four pages (General, Series,
// Seasons, Graphs). It changes the settings variables only; the settings
// file is written at exit.
//
// The dialog runs through the platform seam (platform::RunForm) on a model
// whose fields are named after the dialog's controls ("1"/"0" for boxes,
// texts for edits, indexes for lists), so tests answer it by filling the
// model. The buttons that act at once (the period controls, "&Font",
// "Set Default", "&Set All Default") are the functions below; the Qt form
// calls them on its model, and a test may call them from its fill.

#include "platform/platform.h"

#include <cstdint>
#include <string>

inline constexpr const char* SettingsForm = "TSetForm1";

// Shows the dialog on page Page (1-based). OK: stores every field and
// returns true, Page becomes the page shown last, and the active data file
// is read again so that the reading settings apply at once. A field that is
// not a valid number shows a message naming it and stores nothing (false).
// Cancel: false, nothing stored (but see the immediate actions below).
bool ShowSettings(uint8_t& page);

// The model of the dialog filled from the settings variables.
platform::FormModel SettingsModel(uint8_t page);
// The text of the first field of the model that does not convert (with its
// caption), or empty when every number field is valid.
std::string SettingsModelError(const platform::FormModel& model);

// Used period: selecting "Whole Series" (part false) or "Specified Period
// only:" (part true). Acts on PartSeries at once; byHand asks for the years.
void SettingsSelectPeriod(platform::FormModel& model, bool part, bool byHand);
// The period button: asks for the years again.
void SettingsPeriodButton(platform::FormModel& model);
// "&Font": the graph font, changed at once.
void SettingsChooseFont();
// "Set Default" of the Graphs page and "&Set All Default".
void SettingsGraphDefaults(platform::FormModel& model);
void SettingsAllDefaults(platform::FormModel& model);
// The "(coef=...)" label text for an IQR coefficient text (empty when it
// is not a number).
std::string SettingsCoefLabel(const std::string& coefText);

// The frame's "&Settings  ..." (page Tab_Settings, which keeps the page
// shown last) and the series controller's entry on the Seasons page.
void Settings1Click(uint8_t page);
void ShowSeasonSettings();

// Registers the Qt window and the "Settings1" command (once).
void RegisterSettingsCommands();
