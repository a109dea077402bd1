/*
 * Shows a BackgroundWork's progress, but only for work that lasts. The widget starts hidden. The
 * started signal sets the label and starts a single-shot delay. If finished comes first, that
 * delay is stopped and nothing ever shows. Otherwise the delay's timeout shows the bar and starts
 * a repeating poll that reads work_.progress(), until finished stops both timers and hides the
 * widget.
 */
#include "work_progress.h"

#include "background_work.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace quarnel::atelier {

namespace {

// A work shorter than this shows nothing; a longer one shows where it stands, this often.
constexpr int kShownAfterMs = 400;
constexpr int kPollMs = 100;

} // namespace

WorkProgress::WorkProgress(BackgroundWork& work, QWidget* parent)
    : QWidget(parent), work_(work), what_(new QLabel(this)), bar_(new QProgressBar(this)),
      delay_(new QTimer(this)), poll_(new QTimer(this)) {
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setAccessibleName(QStringLiteral("Annuler"));
    bar_->setRange(0, 100);
    bar_->setMaximumWidth(160);
    bar_->setAccessibleName(QStringLiteral("Avancement"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(what_);
    layout->addWidget(bar_);
    layout->addWidget(cancel);
    hide();
    delay_->setSingleShot(true);
    delay_->setInterval(kShownAfterMs);
    poll_->setInterval(kPollMs);
    connect(cancel, &QPushButton::clicked, &work_, &BackgroundWork::cancel);
    connect(&work_, &BackgroundWork::started, this, [this](const QString& what) {
        what_->setText(what);
        bar_->setAccessibleDescription(what);
        // A new start restarts the delay, so each work waits its own 400 ms.
        delay_->start();
    });
    connect(delay_, &QTimer::timeout, this, [this] {
        // The bar is filled before it is shown, so it never appears with the previous work's
        // value.
        showProgress();
        show();
        poll_->start();
    });
    connect(poll_, &QTimer::timeout, this, &WorkProgress::showProgress);
    connect(&work_, &BackgroundWork::finished, this, [this] {
        // Stopping the delay is what keeps a work under kShownAfterMs from ever showing.
        delay_->stop();
        poll_->stop();
        hide();
    });
}

void WorkProgress::showProgress() {
    // The fraction is rounded to the bar's 0–100 range: 0.374 gives 37.
    bar_->setValue(int(std::lround(work_.progress() * 100)));
}

} // namespace quarnel::atelier
