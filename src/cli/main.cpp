/*
 * Runs murvane-cli on the arguments after the program name, with unsynced streams and a raised
 * open-file limit.
 */
#include <iostream>

#include "cli/cli.h"
#include "platform/warmed_files.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    murvane::RaiseOpenFileLimit();
    return murvane::RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
