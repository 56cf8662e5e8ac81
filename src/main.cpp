#include "ui/main/Startup.h"

int main(int argc, char* argv[]) { return RunKestrel(argc, argv); }
