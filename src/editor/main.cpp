// The editor program: see CApplication for the start-up sequence.
#include "application.h"

int main(int argc, char** argv) { return tovik::CApplication::Run(argc, argv); }
