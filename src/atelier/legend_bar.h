#pragma once

#include <QWidget>
#include <vector>

namespace quarnel::atelier {

// "Légende": each mark drawn on the line beside the words that say what it means, in rows that
// wrap to the width given. The thresholds' entry shows only with a physical line.
class LegendBar : public QWidget {
    Q_OBJECT
public:
    explicit LegendBar(QWidget* parent = nullptr);

    void setTextScale(double scale);
    void setThresholdsShown(bool shown);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Item;
    // The entries placed at a width: where each swatch and its words go.
    std::vector<Item> layOut(int width) const;
    QFont legendFont() const;
    // The entries' words measured once per font: layouts ask for the height many times over.
    const std::vector<double>& wordWidths() const;

    mutable std::vector<double> wordWidths_;

    double scale_ = 1;
    bool thresholdsShown_ = false;
};

} // namespace quarnel::atelier
