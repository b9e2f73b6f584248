// Stellaro: the quiz on the Gospel.
#include "ui/main/startup.h"

int main(int argc, char** argv) { return runProgram(argc, argv); }
