#pragma once
// The desktop program's start-up: the command line (--help and --version need no display), the
// Qt application with the program's names and icon, the core start-up of CVarnelApp, the
// message boxes, and the main window run until the user closes it.

#include <QIcon>

namespace varnel {

// The program's icon in every size the desktop asks for.
QIcon ProgramIcon();

// Runs the program; the process's exit status.
int RunDesktopProgram(int argc, char** argv);

}  // namespace varnel
