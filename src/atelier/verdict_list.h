#pragma once

#include "handout.h"

#include <QListView>

namespace quarnel::atelier {

class VerdictModel;

// "Ce que lit le récepteur": one line per frame read, quarnel-trame's --verdict line, signed
// and coloured: "✓" in green when the receiver found its stop bit and no parity error, "✗" in
// red when it did not.
class VerdictList : public QListView {
    Q_OBJECT
public:
    explicit VerdictList(QWidget* parent = nullptr);

    void showVerdicts(const document::HandoutContent& content);
    // The lines as the command writes them, without their signs.
    QStringList verdicts() const;
    // Whether each line reads as right.
    QList<bool> rightness() const;

private:
    VerdictModel* model_;
};

} // namespace quarnel::atelier
