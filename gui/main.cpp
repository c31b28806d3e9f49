// varnel: the desktop program that reads and changes the settings of a UPS.
#include "gui/desktop_program.h"

int main(int argc, char** argv) { return varnel::RunDesktopProgram(argc, argv); }
