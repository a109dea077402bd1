#pragma once

#include "handout.h"

#include <QListView>

namespace quarnel::atelier {

class VerdictModel;

// "Ce que lit le récepteur": one line per frame read, quarnel-trame's --verdict line, signed
// and coloured: "✓" in green when the frame came out as it was sent, "✗" in red when it did
// not. Long lines wrap to the list's width. Ctrl+A and Ctrl+C (or the list's menu) copy the
// lines chosen as the command writes them.
class VerdictList : public QListView {
    Q_OBJECT
public:
    explicit VerdictList(QWidget* parent = nullptr);

    void showVerdicts(const document::HandoutContent& content);
    // The lines as the command writes them, without their signs.
    QStringList verdicts() const;
    // Whether each line reads as right.
    QList<bool> rightness() const;
    // The selected lines as the command writes them, one a line; all of them when none is.
    QString selectedText() const;
    void copySelection() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    VerdictModel* model_;
};

} // namespace quarnel::atelier
