#include <iostream>

#include "app/DesktopRunner.h"
#include "app/Program.h"

int main(int argc, char** argv) {
    return owl::runOwlroute(argc, argv, std::cout, std::cerr, owl::runDesktop);
}
