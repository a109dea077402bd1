/*
 * Makes a QDoubleSpinBox show and read decimals without rounding them. Values are printed through
 * std::to_chars in fixed form, with a comma for the point. Typed text has its suffix and spaces
 * stripped by number() and is then read by trame::decimal.
 */
#include "exact_spin_box.h"

#include "option_values.h"

#include <QRegularExpression>
#include <charconv>

namespace quarnel::atelier {

ExactSpinBox::ExactSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {
    // The most Qt allows: it rounds every value to its decimals.
    setDecimals(323);
}

QString ExactSpinBox::textFromValue(double value) const {
    // The shortest digits that read back as the same double, without an exponent.
    char digits[400];
    // Fixed notation of a very small double can run to hundreds of digits, which the 400-byte
    // buffer leaves room for.
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    return QString::fromLatin1(digits, end.ptr - digits)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

QString ExactSpinBox::number(const QString& text) const {
    QString number = text;
    if (!suffix().isEmpty() && number.endsWith(suffix()))
        number.chop(suffix().size());
    return number.trimmed();
}

double ExactSpinBox::valueFromText(const QString& text) const {
    return trame::decimal(number(text)).value_or(0);
}

QValidator::State ExactSpinBox::validate(QString& text, int&) const {
    static const QRegularExpression digits(QStringLiteral("^[0-9]*([.,][0-9]*)?$"));
    const QString typed = number(text);
    if (!digits.match(typed).hasMatch())
        return QValidator::Invalid;
    const std::optional<double> value = trame::decimal(typed);
    // Text that fits the digit pattern but does not parse, or lies outside the range, stays
    // Intermediate so that it can still be finished instead of being refused outright.
    return value && *value >= minimum() && *value <= maximum() ? QValidator::Acceptable
                                                               : QValidator::Intermediate;
}

} // namespace quarnel::atelier
