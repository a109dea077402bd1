// Finding a control as a screen reader names it.
#pragma once

#include <QString>
#include <QWidget>

namespace quarnel::test {

// The first widget of type Widget under `window` whose accessible name is `name`, or null.
template <typename Widget = QWidget> Widget* named(const QWidget* window, const QString& name) {
    for (Widget* widget : window->findChildren<Widget*>())
        if (widget->accessibleName() == name)
            return widget;
    return nullptr;
}

} // namespace quarnel::test
