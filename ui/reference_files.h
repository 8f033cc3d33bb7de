#pragma once
// Finding files by name: the files that match a mask, and the reference
// file of a candidate by the comparative-files mask, with the dialog that
// edits that mask.

#include "core/paths.h"  // MatchingFiles

#include <string>
#include <vector>

// The "Comparative Files Selection" dialog: edits Affix_reference_series;
// true when a new mask was stored. Runs the form named ReferenceMaskForm
// (fields "Edit1" affix 1, "Edit2" affix 2, "Edit3" suffix).
inline constexpr const char* ReferenceMaskForm = "TDotaz3casti";
bool EditReferenceMask();

// The mask of the dialog's three fields, as stored and as its example
// shows it: affix1 + "," + affix2 + the suffix as an extension ("." + suffix;
// a suffix typed with its dot keeps that one dot; an empty suffix adds
// nothing). Affix 1 is a prefix of the file name as typed; a folder is
// given by ending it with the path separator (".." alone, or ending in
// "..", is a folder without one).
std::string ReferenceMaskOf(const std::string& affix1, const std::string& affix2,
                            const std::string& suffix);
// The dialog's example for that mask: affix1 + "<FileName>" + affix2 +
// extension, the name that will be looked for beside each candidate.
std::string ReferenceMaskExample(const std::string& affix1, const std::string& affix2,
                                 const std::string& suffix);

// The reference file of a candidate by the mask Affix_reference_series:
// folder of the candidate + affix1 + candidate name without extension +
// affix2 + "." + suffix.
std::string ReferenceFileByMask(const std::string& candidate);

// The reference file of a candidate under the mask: the part of the mask
// before its first "," + the candidate's file name without its extension +
// the part after the first ",", in the candidate's folder (the mask may name
// a folder relative to it, ".." included; "\\" is the path separator).
std::string ReferenceFileOf(const std::string& candidate, const std::string& mask);
