#pragma once

#include <QMetaObject>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace quarnel::atelier {

// A red frame around a control whose input is refused, and the property "invalide" that says
// so to a test or a style. The frame is styled on the control's own class only, so that what
// it holds keeps its look.
inline void setInvalidMark(QWidget* control, bool invalid) {
    control->setProperty("invalide", invalid);
    control->setStyleSheet(invalid ? QStringLiteral("%1 { border: 2px solid #c62828; }")
                                         .arg(QLatin1String(control->metaObject()->className()))
                                   : QString());
}

inline bool hasInvalidMark(const QWidget* control) {
    return control->property("invalide").toBool();
}

} // namespace quarnel::atelier
