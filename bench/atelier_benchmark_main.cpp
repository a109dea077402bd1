// The entry of the atelier's benchmarks: inside a plain QApplication, as quarnel-atelier's own
// entry makes.
#include "benchmark_main.h"

#include <QApplication>

int main(int argc, char** argv) {
    return quarnel::bench::runBenchmarks<QApplication>(argc, argv);
}
