// The VCD of an atelier's state, written in process by the code the window saves with: what
// quarnel-trame must give for the same options.
#pragma once

#include "atelier_state.h"
#include "frame_document.h"
#include "state_request.h"

#include <QBuffer>
#include <QByteArray>

inline QByteArray vcdOfState(const quarnel::atelier::AtelierState& state) {
    const quarnel::frame::FrameRequest request = quarnel::atelier::frameRequest(state);
    const std::string text = state.text.toStdString();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    quarnel::document::writeFrameDocument(request, quarnel::frame::OutputKind::Vcd, text,
                                          quarnel::document::frameValues(request, text), buffer);
    return buffer.data();
}
