#pragma once
// Two small dialogs that many tools share: the query for two numbers (a
// period, two filter wavelengths, class width and start of a histogram ...)
// and the note that an enlarged graph is wholly shown only in a new window.
//
// Both run through the platform seam (platform::RunForm), so tests answer
// them by filling the form's model.

#include "core/numtext.h"

#include <cstdint>
#include <functional>
#include <string>

// Form names and model fields of the two forms.
inline constexpr const char* QueryTwoValuesForm = "TDotaz2roku";
inline constexpr const char* GraphResizeWarningForm = "Tform_dotazgr";

// The caption, the two labels, the decimals of the shown values and the
// dialog width (0: the form's own) of a query mode.
struct QueryTwoValuesLayout {
    std::string caption;
    std::string label1;
    std::string label2;
    uint8_t decimals = 0;
    int width = 0;
};
QueryTwoValuesLayout QueryTwoValuesLayoutOf(uint8_t mode);

// What the two fields of the query take. A rule without a name takes the
// field's label as its name; together checks the two values read ("" when
// they go together, else the refusal to show).
struct QueryTwoValuesRules {
    FieldRule first = FieldRule::Real("");
    FieldRule second = FieldRule::Real("");
    std::function<std::string(double, double)> together;
};

// The rules of two years that are truncated to whole years: numbers a
// 32-bit year holds.
QueryTwoValuesRules TwoYearsRules();

// Asks for two numbers. Cancel: false, both values unchanged. OK with texts
// the rules take: true with both values. OK with a text they refuse: the
// refusal is shown and the question asked again with what was typed, so a
// value is never taken from text that does not hold it.
bool QueryTwoValues(uint8_t mode, double& value1, double& value2);
bool QueryTwoValues(uint8_t mode, double& value1, double& value2, const QueryTwoValuesRules& rules);
// A label as a field's name in a refusal: "&Multiply (>1): " is
// "Multiply (>1)".
std::string FieldNameOfLabel(const std::string& label);

// The screen position of the resize note for a graph window whose bottom
// is at top and right edge at left; decoration is the note's outer minus
// client height. Off-screen positions fall back to 150.
void GraphResizeWarningPosition(int32_t top, int32_t left, int32_t decoration, int32_t& noteTop,
                                int32_t& noteLeft);
// Shows the note without waiting; true when it was shown.
bool ShowGraphResizeWarning(int32_t top, int32_t left);
// The note's OK: stores its "Do not show this message in future" box.
void GraphResizeWarningOK(bool doNotShowAgain);

// Registers the Qt windows of both forms with the desktop (once).
void RegisterQueryForms();
