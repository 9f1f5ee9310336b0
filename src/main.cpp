// Program entry: the command line is not interpreted.
#include "app/ProgramMain.h"

int main() { return RunProgram(StandardProgramSteps()); }
