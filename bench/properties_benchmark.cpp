// How long reading a file's audio properties takes: reads each file named on the command line
// the given number of times, opening it each time as the group view does, and prints the mean
// per read. The files are in the page cache after the first round, so this is the cost of the
// readers and the system calls, not of the disk.
//
//     murvane_properties_benchmark ROUNDS FILE...
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "properties/audio_properties.h"
#include "properties/property_texts.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ROUNDS FILE...\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    double total = 0;
    for (int i = 2; i < argc; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<murvane::AudioProperties> read;
        for (int round = 0; round < rounds; ++round) read = murvane::ReadAudioProperties(argv[i]);
        const std::chrono::duration<double, std::micro> spent =
            std::chrono::steady_clock::now() - start;
        const double each = spent.count() / rounds;
        total += each;
        std::printf("%8.1f us  %-14s %-9s %-6s  %s\n", each,
                    read ? murvane::FormatColumnText(*read).c_str() : "-",
                    read ? murvane::BitrateColumnText(*read).c_str() : "-",
                    read ? murvane::DurationColumnText(*read).c_str() : "-", argv[i]);
    }
    std::printf("%8.1f us  mean per file\n", total / (argc - 2));
    return 0;
}
