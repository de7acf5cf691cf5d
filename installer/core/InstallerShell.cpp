/*
 * Gives the shell interface's virtual destructor its single out-of-line definition.
 */
#include "installer/core/InstallerShell.h"

namespace inst {

IInstallerShell::~IInstallerShell() = default;

}  // namespace inst
