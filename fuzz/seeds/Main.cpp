/*
 * Makes the folder named by its one argument, enters it, and has the seeds written there.
 */
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "fuzz/seeds/Seeds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_seeds FOLDER\n";
        return EXIT_FAILURE;
    }
    std::filesystem::create_directories(argv[1]);
    std::filesystem::current_path(argv[1]);
    fuzz::WriteSeeds();
}
