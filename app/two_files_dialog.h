#pragma once
#include "ui/reference_files.h"
// The "Two Files Selection" dialog: which open file is the reference
// (homogeneous) series and which the candidate (tested) one, or the
// reference found from the candidate's name through the reference mask
// (Affix_reference_series, in force while Mask_refer is 1).
//
// The dialog runs through the platform seam (platform::RunForm) on a model:
//   "ComboBox1.items", "ComboBox2.items": the display names, one a line;
//   "ComboBox1", "ComboBox2": the selected indexes (reference, candidate);
//   "lab_usemask": "1" when "Use &mask" is ticked (the reference then comes
//                  from the mask and "ComboBox1" is not read);
//   "maskEntry": the mask entry the reference list shows while ticked.

#include <functional>
#include <string>
#include <vector>

inline constexpr const char* TwoFilesForm = "TDotaz2CB";

// Asks for the pair among the files open in the series controller.
bool Dotaz2Files();
// Asks for the pair among the open files (full names and the display names
// the series controller shows, in the same order). Sets PairFirstFile and
// PairSecondFile to full names; true when confirmed and both are set,
// otherwise both are emptied and the result is false.
bool Dotaz2Files(const std::vector<std::string>& fullNames,
                 const std::vector<std::string>& displayNames);

// The mask entry of the reference list: the mask's text before its first
// "," + "..." + its text after that ","; "....txt" for the default ",.txt".
std::string ReferenceMaskEntry(const std::string& mask);

// The "Cha&nge" button: edits the mask and returns true when a new mask was
// stored. Set by the file commands; while empty the button is disabled.
extern std::function<bool()> ChangeReferenceMask;

// Registers the Qt window of the dialog with the desktop (once).
void RegisterTwoFilesForm();
