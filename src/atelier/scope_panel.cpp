/*
 * Shows the frames on a scope screen and turns its controls into scope settings. Two drop-downs
 * (Auto, then 1-2-5 steps), a trigger spin box and a position bar each emit settingsChanged, and
 * settings() reads them back. The place along the line is kept exactly in shiftDivs_, while the
 * bar shows it rounded to steps of divsPerStep_. setContent and showSettings rescale the bar
 * through showPosition, and every cursor move in the view refreshes the three reading labels.
 */
#include "scope_panel.h"

#include "exact_spin_box.h"
#include "scope_handout.h"
#include "scope_view.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace quarnel::atelier {

namespace {

// "Auto", then every 1-2-5 step the options take; the step in seconds or volts as item data.
QComboBox* stepBox(const QString& name, double least, double most, QString (*text)(double),
                   QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setAccessibleName(name);
    // "Auto" carries 0.0 as its data, so settings() reports a step of 0 for it and selectStep maps
    // 0 back here.
    box->addItem(QStringLiteral("Auto"), 0.0);
    for (double step : frame::oneTwoFiveSteps(least, most))
        box->addItem(text(step), step);
    return box;
}

// The step's entry, "Auto" for a step of 0.
void selectStep(QComboBox* box, double step) {
    // Stays on "Auto" unless an entry matches within a millionth of the step, so a step of 0, or
    // one the list lacks, selects "Auto".
    int index = 0;
    for (int i = 1; i < box->count(); ++i)
        if (std::abs(box->itemData(i).toDouble() - step) <= step * 1e-6)
            index = i;
    box->setCurrentIndex(index);
}

QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

ScopePanel::ScopePanel(QWidget* parent) : QWidget(parent) {
    timePerDiv_ = stepBox(QStringLiteral("Temps/div"), frame::kLeastSecondsPerDiv,
                          frame::kMostSecondsPerDiv, document::timePerDivText, this);
    voltsPerDiv_ = stepBox(QStringLiteral("Volts/div"), frame::kLeastVoltsPerDiv,
                           frame::kMostVoltsPerDiv, document::voltsPerDivText, this);
    trigger_ = new ExactSpinBox(this);
    trigger_->setAccessibleName(QStringLiteral("Position du déclenchement"));
    // The trigger can sit anywhere across the screen's width, in half divisions.
    trigger_->setRange(0, document::kScopeColumns);
    trigger_->setSingleStep(0.5);
    trigger_->setSuffix(QStringLiteral(" div"));
    trigger_->setValue(frame::ScopeSettings{}.triggerDiv);
    view_ = new ScopeView(this);
    view_->setAccessibleName(QStringLiteral("Oscilloscope"));
    view_->setAccessibleDescription(
        QStringLiteral("L'écran de l'oscilloscope ; deux curseurs, choisis avec 1 et 2, "
                       "déplacés à la souris ou avec ← et →"));
    position_ = new QScrollBar(Qt::Horizontal, this);
    position_->setAccessibleName(QStringLiteral("Position sur la ligne"));
    // Only a starting value: showPosition sets the page step again in bar steps.
    position_->setPageStep(document::kScopeColumns);
    position_->setFocusPolicy(Qt::StrongFocus);
    cursor1_ = new QLabel(this);
    cursor2_ = new QLabel(this);
    delta_ = new QLabel(this);
    cursor1_->setObjectName(QStringLiteral("curseur1"));
    cursor2_->setObjectName(QStringLiteral("curseur2"));
    delta_->setObjectName(QStringLiteral("ecartCurseurs"));

    // The window's other controls hold every other letter of these names: the rest are
    // reached with Tab, in the order they stand.
    auto* controls = new QHBoxLayout;
    controls->addWidget(labelFor(QStringLiteral("Te&mps/div"), timePerDiv_, this));
    controls->addWidget(timePerDiv_);
    controls->addSpacing(8);
    controls->addWidget(labelFor(QStringLiteral("Volts/div"), voltsPerDiv_, this));
    controls->addWidget(voltsPerDiv_);
    controls->addSpacing(8);
    controls->addWidget(labelFor(QStringLiteral("Déclenchement"), trigger_, this));
    controls->addWidget(trigger_);
    controls->addStretch(1);
    auto* readings = new QVBoxLayout;
    readings->addWidget(cursor1_);
    readings->addWidget(cursor2_);
    readings->addWidget(delta_);
    readings->addStretch(1);
    auto* row = new QHBoxLayout;
    auto* screen = new QVBoxLayout;
    screen->addWidget(view_, 1);
    auto* positionRow = new QHBoxLayout;
    positionRow->addWidget(labelFor(QStringLiteral("Position"), position_, this));
    positionRow->addWidget(position_, 1);
    screen->addLayout(positionRow);
    row->addLayout(screen, 1);
    row->addLayout(readings);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(controls);
    layout->addLayout(row, 1);

    for (QComboBox* box : {timePerDiv_, voltsPerDiv_})
        connect(box, &QComboBox::currentIndexChanged, this, &ScopePanel::settingsChanged);
    connect(trigger_, &QDoubleSpinBox::valueChanged, this, &ScopePanel::settingsChanged);
    // The bar's steps are scaled back to divisions: for example, 3 steps at 1000 divisions a step
    // give a shift of 3000.
    connect(position_, &QScrollBar::valueChanged, this, [this](int steps) {
        shiftDivs_ = steps * divsPerStep_;
        emit settingsChanged();
    });
    connect(view_, &ScopeView::cursorsMoved, this, &ScopePanel::showReadings);
    view_->installEventFilter(this);
    // Fills the labels once, before any cursor has moved.
    showReadings();
}

void ScopePanel::setContent(const document::HandoutContent& content) {
    // Kept so that stepActiveCursor can move by one bit time.
    bitRate_ = content.format.bitRate;
    const document::ScopeScreen screen = document::contentScope(content);
    // Far enough to bring the line's end onto the screen, a division from its right edge.
    const double endDivs =
        screen.trace.empty()
            ? 0
            : screen.trace.back().seconds / screen.secondsPerDiv + screen.triggerDiv + 1;
    // For example, a trace ending 2 ms after the trigger at 0.5 ms/div with the trigger at 1 div
    // gives 4 + 1 + 1 = 6 divisions. The screen's width is taken off that, and the result is
    // clamped to 0 when the line fits on one screen.
    lastDivs_ = std::max(0.0, endDivs - document::kScopeColumns);
    showPosition();
    view_->setScreen(screen);
}

// The bar counts whole divisions while they fit in its integers, and coarser steps beyond (a
// 91,7 s line at 10 ns/div is 9,17 × 10⁹ divisions): the screen's place itself is kept exact.
void ScopePanel::showPosition() {
    // Blocked so that a rounded bar value does not run the valueChanged lambda and overwrite the
    // exact shiftDivs_.
    const QSignalBlocker quiet(position_);
    // Includes the current shift, so a shift past the line's end still lies within the bar's
    // range.
    const double most = std::max(lastDivs_, shiftDivs_);
    // For a 9,17 × 10⁹ division line: ceil(9,17) = 10 divisions a step, so at most 9,17 × 10⁸
    // steps, within int.
    divsPerStep_ = std::max(1.0, std::ceil(most / kMostBarSteps));
    // A page is one screen's width in bar steps, and never less than one step.
    position_->setPageStep(std::max(1, int(document::kScopeColumns / divsPerStep_)));
    position_->setMaximum(int(std::ceil(most / divsPerStep_)));
    position_->setValue(int(std::lround(shiftDivs_ / divsPerStep_)));
}

void ScopePanel::setTextScale(double drawing, double widgets) {
    view_->setTextScale(drawing);
    // The widgets get the application font scaled, while the view gets its own drawing scale
    // instead.
    QFont larger = QApplication::font(this);
    larger.setPointSizeF(larger.pointSizeF() * widgets);
    for (QWidget* child : findChildren<QWidget*>())
        if (child != view_)
            child->setFont(larger);
}

void ScopePanel::stepActiveCursor(int direction) {
    const double secondsPerDiv = view_->screen().secondsPerDiv;
    // Without a bit rate or a time scale there is no bit time to step by, and this also avoids a
    // division by zero.
    if (bitRate_ == 0 || secondsPerDiv <= 0)
        return;
    const int cursor = view_->activeCursor();
    // One bit time in divisions is 1 / (bitRate × s/div): at 9600 bit/s and 1 ms/div that is about
    // 0.104 div. setCursorDiv clamps the result to the screen.
    view_->setCursorDiv(cursor, view_->cursorDiv(cursor) + direction / (bitRate_ * secondsPerDiv));
}

bool ScopePanel::eventFilter(QObject* watched, QEvent* event) {
    // The view's wheel goes to the bar, and returning the bar's answer keeps the view from
    // handling it too.
    if (watched == view_ && event->type() == QEvent::Wheel)
        return QCoreApplication::sendEvent(position_, event);
    return QWidget::eventFilter(watched, event);
}

frame::ScopeSettings ScopePanel::settings() const {
    frame::ScopeSettings settings;
    settings.secondsPerDiv = timePerDiv_->currentData().toDouble();
    settings.voltsPerDiv = voltsPerDiv_->currentData().toDouble();
    settings.triggerDiv = trigger_->value();
    // The exact shift, not the bar's rounded value.
    settings.shiftDivs = shiftDivs_;
    return settings;
}

void ScopePanel::showSettings(const frame::ScopeSettings& settings) {
    // All four controls are blocked, so neither settingsChanged nor the bar's lambda runs while
    // they are set.
    const QSignalBlocker quietTime(timePerDiv_);
    const QSignalBlocker quietVolts(voltsPerDiv_);
    const QSignalBlocker quietTrigger(trigger_);
    const QSignalBlocker quietPosition(position_);
    selectStep(timePerDiv_, settings.secondsPerDiv);
    selectStep(voltsPerDiv_, settings.voltsPerDiv);
    trigger_->setValue(settings.triggerDiv);
    shiftDivs_ = settings.shiftDivs;
    showPosition();
}

void ScopePanel::showReadings() {
    // Read from the view's current screen, so they follow both a new screen and a moved cursor.
    const frame::CursorReadings readings =
        frame::cursorReadings(view_->screen(), view_->cursorDiv(0), view_->cursorDiv(1));
    cursor1_->setText(QString::fromStdString(readings.first));
    cursor2_->setText(QString::fromStdString(readings.second));
    delta_->setText(QString::fromStdString(readings.span));
}

} // namespace quarnel::atelier
