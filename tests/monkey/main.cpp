// monkey [--seed N] [--minutes M] [--replay] [--rss-after M]: see monkey.h.

#include <cstdlib>
#include <iostream>
#include <string>

#include "monkey.h"

// Turns the command line into Options and returns the player's result as the exit status; an
// unknown flag, a missing number, trailing characters after one or a duration not above zero
// prints the usage and returns 2 before play starts.
int main(int argc, char** argv) {
    monkey::Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i past the value it takes, so the loop does not read that value as a flag.
        auto number = [&](double& out) {
            char* end = nullptr;
            if (i + 1 >= argc) return false;
            out = std::strtod(argv[++i], &end);
            return end && *end == 0;
        };
        double v = 0;
        if (a == "--seed" && number(v)) {
            o.seed = long(v);
        } else if (a == "--minutes" && number(v) && v > 0) {
            o.minutes = v;
        } else if (a == "--rss-after" && number(v) && v > 0) {
            o.rssAfterMinutes = v;
        } else if (a == "--replay") {
            o.replay = true;
        } else {
            std::cerr << "usage: monkey [--seed N] [--minutes M] [--replay] [--rss-after M]\n";
            return 2;
        }
    }
    return monkey::run(o, std::cout, std::cerr);
}
