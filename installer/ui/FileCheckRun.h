// The file checks as the rest of the setup program starts them. Both run modally on the GUI
// thread; the files are read on a worker thread meanwhile.
#pragma once

#include "installer/core/FileCheckJobs.h"

class QWidget;

namespace org {
class IRegistry;
}

namespace inst {

class CFileList;

// The check after an installation: the install check of the run's file list against the
// installation recorded for the list at listPath (the source's file-information ini). Shows the
// check progress dialog when jobs could be built; kFailed without a dialog when none could.
CheckOutcome RunInstallCheck(QWidget* parent, const CFileList& runList, const char* listPath,
                             const org::IRegistry& registry);

// The main menu's file check: the file check dialog over every "finfo\*.ini" of baseFolder,
// checking the files the chosen title's list names.
void RunFileCheckDialog(QWidget* parent, const char* baseFolder, org::IRegistry& registry);

}  // namespace inst
