/*
 * Keeps three controls for the receiver in step: a percent spin box, a slider in tenths of a
 * percent with the tolerance drawn as a band, and a rate spin box. Each handler updates the other
 * two under signal blockers, then emits mismatchChanged once. ownRate_ holds a typed rate, with 0
 * meaning that the mismatch gives the rate.
 */
#include "receiver_panel.h"

#include "frame_options.h"
#include "receiver.h"
#include "screen_marks.h"
#include "start_options.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <cmath>

namespace quarnel::atelier {

namespace {

// The command's range, ±50 %; the slider's own is the usual lesson's, ±10 %, widened to the
// command's while the mismatch lies beyond it, so that its handle never stands where the
// mismatch is not.
constexpr int kMaxHundredths = trame::kMaxMismatchPercent * 100;
// 1000 hundredths is ±10 %, which is ±100 on the slider.
constexpr int kLessonHundredths = 1000;

// "+6,50 %": a mismatch says which way it goes.
class MismatchSpinBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QString textFromValue(double value) const override {
        const QString text = QDoubleSpinBox::textFromValue(value);
        // Only positive values get the locale's plus sign; zero and negatives show as the base
        // class writes them.
        return value > 0 ? locale().positiveSign() + text : text;
    }
};

} // namespace

// The slider, in tenths of a percent, with the rates at which every frame reads right drawn
// as a green band along its groove.
class ToleranceSlider : public QSlider {
public:
    explicit ToleranceSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

    void setBand(double lowestTenths, double highestTenths) {
        lowest_ = lowestTenths;
        highest_ = highestTenths;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QSlider::paintEvent(event);
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect groove =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        // Where the handle's middle stands for a value, as the style places it.
        const int span = groove.width() - handle.width();
        const auto xOf = [&](double tenths) {
            const double clamped = std::clamp(tenths, double(minimum()), double(maximum()));
            // With a groove 200 wide, a handle 20 wide and a range of -100 to 100, the value 0
            // lands at left + 10 + 180 × 100 / 200, that is left + 100; bounds outside the range
            // are clamped to its ends.
            return groove.left() + handle.width() / 2.0 +
                   span * (clamped - minimum()) / (maximum() - minimum());
        };
        // A green bar under the groove, clear of the handle, with an end mark at each bound.
        QPainter painter(this);
        const QColor green = kToleranceBand;
        const double top = handle.bottom() + 2;
        painter.fillRect(QRectF(xOf(lowest_), top, xOf(highest_) - xOf(lowest_), 4), green);
        painter.setPen(QPen(green, 2));
        for (double bound : {lowest_, highest_})
            painter.drawLine(QPointF(xOf(bound), top - 3), QPointF(xOf(bound), top + 6));
    }

    // Eight pixels more, as the end marks reach top + 6, which is 8 below the handle's bottom.
    QSize sizeHint() const override { return QSlider::sizeHint() + QSize(0, 8); }
    QSize minimumSizeHint() const override { return QSlider::minimumSizeHint() + QSize(0, 8); }

private:
    double lowest_ = 0;
    double highest_ = 0;
};

ReceiverPanel::ReceiverPanel(QWidget* parent)
    : QWidget(parent), mismatch_(new MismatchSpinBox(this)), slider_(new ToleranceSlider(this)),
      tolerance_(new QLabel(this)), rate_(new QSpinBox(this)) {
    auto* label = new QLabel(QStringLiteral("É&cart du récepteur"), this);
    label->setBuddy(mismatch_);
    mismatch_->setRange(-kMaxHundredths / 100.0, kMaxHundredths / 100.0);
    mismatch_->setDecimals(2);
    mismatch_->setSingleStep(0.1);
    mismatch_->setSuffix(QStringLiteral(" %"));
    mismatch_->setAccessibleName(QStringLiteral("Écart du récepteur"));
    mismatch_->setAccessibleDescription(
        QStringLiteral("Débit du récepteur par rapport à celui de l'émetteur, en %"));

    slider_->setRange(-kLessonHundredths / 10, kLessonHundredths / 10);
    slider_->setSingleStep(1);
    slider_->setPageStep(10);
    slider_->setAccessibleName(QStringLiteral("Écart du récepteur, curseur"));
    slider_->setAccessibleDescription(QStringLiteral("En dixièmes de % ; en vert, les écarts "
                                                     "où toutes les trames sont lues justes"));
    slider_->setToolTip(QStringLiteral("La bande verte : les écarts du récepteur où toutes les "
                                       "trames sont lues justes"));

    auto* rateLabel = new QLabel(QStringLiteral("Débit du récepteur"), this);
    rateLabel->setBuddy(rate_);
    rate_->setSuffix(QStringLiteral(" bit/s"));
    rate_->setAccessibleName(QStringLiteral("Débit du récepteur"));
    rate_->setAccessibleDescription(QStringLiteral("Un débit à lui, à 50 % au plus de "
                                                   "celui de l'émetteur"));
    rate_->setKeyboardTracking(false); // a rate half typed is no rate

    tolerance_->setWordWrap(true);
    tolerance_->setAccessibleDescription(QStringLiteral("Tolérance du format"));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label, 0, 0);
    layout->addWidget(mismatch_, 0, 1);
    layout->addWidget(rateLabel, 1, 0);
    layout->addWidget(rate_, 1, 1);
    layout->addWidget(slider_, 2, 0, 1, 2);
    layout->addWidget(tolerance_, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);

    connect(mismatch_, &QDoubleSpinBox::valueChanged, this, &ReceiverPanel::typed);
    connect(slider_, &QSlider::valueChanged, this, &ReceiverPanel::slid);
    connect(rate_, &QSpinBox::valueChanged, this, &ReceiverPanel::rateTyped);
    // Before any sender rate is given, the 19200 default gives a low bound of 9600 and, at zero
    // mismatch, the value 19200.
    showRate();
}

int ReceiverPanel::mismatchHundredths() const {
    // Rounded, not truncated: 0.29 × 100 is 28.999… in double and would give 28.
    return int(std::lround(mismatch_->value() * 100));
}

void ReceiverPanel::showReceiver(int hundredths, std::uint32_t ownRate, std::uint32_t senderRate) {
    // Both are blocked so neither typed nor slid runs; the rate spin box is blocked inside
    // showRate.
    const QSignalBlocker blockSpin(mismatch_);
    const QSignalBlocker blockSlider(slider_);
    senderRate_ = senderRate;
    ownRate_ = ownRate;
    mismatch_->setValue(hundredths / 100.0);
    showOnSlider(hundredths);
    showRate();
}

void ReceiverPanel::showOnSlider(int hundredths) {
    const QSignalBlocker block(slider_);
    // 12,50 % gives 1250, beyond 1000, so the slider widens to ±kMaxHundredths / 10 and stands at
    // 125; back within ±10 %, it narrows again.
    const int reach = std::abs(hundredths) > kLessonHundredths ? kMaxHundredths : kLessonHundredths;
    // The range stays while the handle is held, so the scale does not change under the pointer.
    if (!slider_->isSliderDown())
        slider_->setRange(-reach / 10, reach / 10);
    slider_->setValue(int(std::lround(hundredths / 10.0)));
}

// The receiver's rate as it stands, its own or the mismatch's, within the command's range: from
// half the sender's to one and a half times it.
void ReceiverPanel::showRate() {
    const QSignalBlocker block(rate_);
    // The low bound rounds half up: (9601 + 1) / 2 = 4801. The high one is worked out in 64 bits
    // so that three times a large rate cannot overflow, then capped at kMaxBitRate.
    rate_->setRange(
        int((senderRate_ + 1) / 2),
        int(std::min<std::uint64_t>(std::uint64_t{senderRate_} * 3 / 2, frame::kMaxBitRate)));
    // Without a rate of its own, 9600 bit/s at +6,50 % gives 9600 × 1.065 = 10224.
    rate_->setValue(ownRate_ != 0
                        ? int(ownRate_)
                        : int(std::lround(senderRate_ * (1 + mismatchHundredths() / 1e4))));
}

void ReceiverPanel::rateTyped(int rate) {
    ownRate_ = static_cast<std::uint32_t>(rate);
    {
        const QSignalBlocker blockSpin(mismatch_);
        const int hundredths = mismatchOf(ownRate_, senderRate_);
        mismatch_->setValue(hundredths / 100.0);
        showOnSlider(hundredths);
    }
    emit mismatchChanged(mismatchHundredths());
}

void ReceiverPanel::showTolerance(const frame::FrameFormat& format) {
    tolerance_->setText(QString::fromStdString(frame::describeTolerance(format)));
    const frame::Tolerance bounds = frame::tolerance(format);
    // A bound n/d becomes tenths of a percent off 1: 105/100 gives 50, and 95/100 gives -50.
    const auto tenthsOff = [](std::uint64_t numerator, std::uint64_t denominator) {
        return (double(numerator) / double(denominator) - 1) * 1000;
    };
    slider_->setBand(tenthsOff(bounds.lowestNumerator, bounds.lowestDenominator),
                     tenthsOff(bounds.highestNumerator, bounds.highestDenominator));
}

void ReceiverPanel::typed(double) {
    ownRate_ = 0; // the mismatch rules again
    // The derived rate and the slider follow the typed percent; the slider is blocked inside
    // showOnSlider, so slid does not run.
    showRate();
    showOnSlider(mismatchHundredths());
    emit mismatchChanged(mismatchHundredths());
}

void ReceiverPanel::slid(int tenths) {
    {
        // Blocked so typed does not run; the slider's range is left as it is while the handle
        // moves.
        const QSignalBlocker block(mismatch_);
        mismatch_->setValue(tenths / 10.0);
    }
    ownRate_ = 0;
    showRate();
    emit mismatchChanged(mismatchHundredths());
}

} // namespace quarnel::atelier
