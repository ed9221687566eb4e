/*
 * Hands the arguments and standard streams to RunGame and returns its status.
 */
#include "app/RunGame.hpp"

#include <iostream>

int main(int argc, char** argv) {
    return lb::RunGame(argc, argv, std::cout, std::cerr);
}
