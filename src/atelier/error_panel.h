#pragma once

#include <QWidget>
#include <cstdint>

class QPushButton;
class QSpinBox;

namespace quarnel::atelier {

// Errors sent on purpose besides the bits clicked on the line: a break after the last frame
// ("Break", held for a number of bit times) and "Effacer les erreurs".
class ErrorPanel : public QWidget {
    Q_OBJECT
public:
    explicit ErrorPanel(QWidget* parent = nullptr);

    // The break's length in bit times, 0 without a break.
    std::uint32_t breakBits() const;
    // Puts a break in the controls, without a change signal.
    void showBreak(std::uint32_t bits);

signals:
    void breakChanged(std::uint32_t bits);
    void clearRequested();

private:
    QPushButton* break_;
    QSpinBox* breakLength_;
};

} // namespace quarnel::atelier
