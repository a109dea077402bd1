#include "verdict_list.h"

#include <QAbstractListModel>

namespace quarnel::atelier {

class VerdictModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void reset(QStringList lines, QList<bool> right) {
        beginResetModel();
        lines_ = std::move(lines);
        right_ = std::move(right);
        endResetModel();
    }

    const QStringList& lines() const { return lines_; }
    const QList<bool>& right() const { return right_; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(lines_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= lines_.size())
            return {};
        const bool right = right_[index.row()];
        switch (role) {
        case Qt::DisplayRole:
            return (right ? QStringLiteral("✓ ") : QStringLiteral("✗ ")) + lines_[index.row()];
        case Qt::AccessibleTextRole:
            // A screen reader says the verdict in words rather than reading out a sign.
            return lines_[index.row()] +
                   (right ? QStringLiteral(" : lu juste") : QStringLiteral(" : erreur"));
        case Qt::ForegroundRole:
            return right ? QColor(0x1b, 0x5e, 0x20) : QColor(0xb7, 0x1c, 0x1c);
        default:
            return {};
        }
    }

private:
    QStringList lines_;
    QList<bool> right_;
};

VerdictList::VerdictList(QWidget* parent) : QListView(parent), model_(new VerdictModel(this)) {
    setModel(model_);
    setAccessibleName(QStringLiteral("Ce que lit le récepteur"));
    setUniformItemSizes(true); // a text of 10 000 characters gives as many lines
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setAlternatingRowColors(true);
}

void VerdictList::showVerdicts(const document::HandoutContent& content) {
    QList<bool> right;
    right.reserve(qsizetype(content.received.size()));
    for (const frame::ReceivedFrame& frame : content.received)
        right << frame::readRight(frame);
    model_->reset(content.verdicts, std::move(right));
}

QStringList VerdictList::verdicts() const {
    return model_->lines();
}

QList<bool> VerdictList::rightness() const {
    return model_->right();
}

} // namespace quarnel::atelier
