// Entry point of the travo program.
#include "run/run_driver.h"

int main(int argc, char** argv) { return travo::run_travo(argc, argv); }
