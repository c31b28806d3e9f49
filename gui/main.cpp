// varnel: the desktop program that reads and changes the settings of a UPS.
#include "base/change_journal.h"
#include "gui/desktop_program.h"

int main(int argc, char** argv) {
    // Ended by a signal in the middle of a write, the window still records it first.
    varnel::HoldStopSignalsAroundWrites();
    return varnel::RunDesktopProgram(argc, argv);
}
