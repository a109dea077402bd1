#pragma once

#include <QDoubleSpinBox>

namespace quarnel::atelier {

// A decimal field that keeps exactly the value it is given or typed, as the command's options
// take it (--tension 12,345, --pente 0,001): a QDoubleSpinBox rounds to its few decimals, and
// would show, and draw, another line than the command's. Shown in its shortest French form,
// "0,001", "12,345"; typed with a comma or a point. Values are never negative.
class ExactSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit ExactSpinBox(QWidget* parent = nullptr);

    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& position) const override;

private:
    QString number(const QString& text) const; // the text without its suffix and spaces
};

} // namespace quarnel::atelier
