// The registry value "INST_TYPE", shared by the setup program and the engine: text with one
// character per install type of the game's file list, in type order, "1" for a type that was
// installed and "0" for one that was not. An installation that left out any type is minimal:
// the engine then finds the missing data on the game disc.
#pragma once

#include <string>
#include <vector>

namespace org {

std::string FormatInstallTypes(const std::vector<bool>& installed);

// True when the text holds at least one "0" among its type characters. Text of any other form
// (empty, other characters) counts as a full installation, so a damaged value never makes the
// engine ask for a disc it does not need.
bool IsMinimalInstallation(const char* text);

}  // namespace org
