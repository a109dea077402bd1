#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

namespace quarnel::atelier {

class BackgroundWork;

// A background work's progress in the status line: what it is ("Calcul des trames",
// "Enregistrement de « trames.csv »"), how far it has gone and an "Annuler" button, shown once
// the work has lasted a moment (a short one shows nothing) and hidden when it ends.
class WorkProgress : public QWidget {
    Q_OBJECT
public:
    explicit WorkProgress(BackgroundWork& work, QWidget* parent = nullptr);

private:
    void showProgress();

    BackgroundWork& work_;
    QLabel* what_;
    QProgressBar* bar_;
    QTimer* delay_;
    QTimer* poll_;
};

} // namespace quarnel::atelier
