// Starting other programs without waiting for them.
#pragma once

#include <string>
#include <vector>

namespace plat {

// Starts a program (logical name) with the arguments as they stand (UTF-8, handed to the program
// unchanged) in the working folder (logical; empty keeps the current one), in a session and
// process group of its own. The program is not waited for; a thread of this process collects its
// exit so it never lingers as a zombie. True when the program was executed.
bool StartDetachedProcess(const char* logicalProgram, const std::vector<std::string>& arguments,
                          const char* logicalWorkingFolder);

// True when a process of this user runs a program file that lies in the folder (logical), also
// one whose file has been removed since it started. False when the folder cannot be resolved.
bool IsProgramRunningFrom(const char* logicalFolder);

}  // namespace plat
