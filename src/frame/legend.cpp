/*
 * Lists the words students read for each mark drawn on the line, in the order the legend shows
 * them.
 */
#include "legend.h"

#include <array>

namespace quarnel::frame {

std::span<const LegendEntry> legendEntries() {
    // Static storage keeps the returned span valid for the whole program; nine entries, one per
    // LegendMark.
    static constexpr std::array<LegendEntry, 9> entries{{
        {LegendMark::ReceiverInstant, "le récepteur lit la ligne"},
        {LegendMark::ReadRight, "lu comme envoyé"},
        {LegendMark::ReadWrong, "lu faux"},
        {LegendMark::FlippedBit, "bit inversé à l'envoi"},
        {LegendMark::StartStopCell, "start et stop"},
        {LegendMark::ParityCell, "parité"},
        {LegendMark::PlayCursor, "curseur de lecture"},
        {LegendMark::ToleranceBand, "écarts lus sans erreur"},
        {LegendMark::Thresholds, "seuils du récepteur"},
    }};
    return entries;
}

} // namespace quarnel::frame
