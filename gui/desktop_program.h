#pragma once
// The desktop program's start-up: the command line (--help and --version need no display), the
// Qt application with the program's names and icon, the core start-up of CVarnelApp, the
// message boxes, and the main window run until the user closes it.

#include <QIcon>
#include <functional>

namespace varnel {

class CVarnelDlg;

// The program's icon in every size the desktop asks for.
QIcon ProgramIcon();

// Called once, when the main window has been painted for the first time (benchmarks).
using WindowShownHook = std::function<void(CVarnelDlg& window)>;

// Runs the program; the process's exit status.
int RunDesktopProgram(int argc, char** argv, WindowShownHook shown = {});

}  // namespace varnel
