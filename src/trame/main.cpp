// quarnel-trame: the serial frames of any text, in any format, as a handout or as a file
// that logic-analyser software, spreadsheets and WaveDrom open.
#include "standard_streams.h"
#include "trame_run.h"

#include <QHashSeed>

int main(int argc, char** argv) {
    quarnel::system::holdClosedStandardStreams();
    // Qt's PDF writer orders the fonts it embeds by hash: with the seed of every run its own,
    // the same handout came out in two different byte orders.
    QHashSeed::setDeterministicGlobalSeed();
    return quarnel::trame::run(argc, argv);
}
