#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

namespace quarnel::atelier {

// A red frame around a control whose input is refused, and the property "invalide" that says
// so to a test or a style. The rule picks the control by that property, so that what it holds
// (a list's field, a text's viewport) keeps its look.
inline void setInvalidMark(QWidget* control, bool invalid) {
    control->setProperty("invalide", invalid);
    control->setStyleSheet(invalid ? QStringLiteral("*[invalide=\"true\"] { border: 2px solid "
                                                    "#c62828; border-radius: 3px; }")
                                   : QString());
}

inline bool hasInvalidMark(const QWidget* control) {
    return control->property("invalide").toBool();
}

} // namespace quarnel::atelier
