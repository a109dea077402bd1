// The entry of the benchmarks that draw: inside the program's own application object (its fonts
// and palette).
#include "application.h"
#include "benchmark_main.h"

int main(int argc, char** argv) {
    return quarnel::bench::runBenchmarks<quarnel::Application>(argc, argv);
}
