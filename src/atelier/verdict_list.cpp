#include "verdict_list.h"

#include "line_reading.h"

#include <QAbstractListModel>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <algorithm>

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

// Lines as tall as their text wrapped to the list's width.
class WrappingDelegate : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QListView* list) : QStyledItemDelegate(list), list_(list) {}

    // A line's height is asked for several times per layout, and each answer lays its text
    // out: the answers are kept until the lines, the width or the font change.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int width = list_->viewport()->width();
        if (width != width_ || option.font != font_) {
            sizes_.clear();
            width_ = width;
            font_ = option.font;
        }
        const QString text = index.data().toString();
        if (const auto known = sizes_.constFind(text); known != sizes_.cend())
            return *known;
        QStyleOptionViewItem wrapped = option;
        wrapped.rect.setWidth(width);
        wrapped.features |= QStyleOptionViewItem::WrapText;
        const QSize size = QStyledItemDelegate::sizeHint(wrapped, index);
        sizes_.insert(text, size);
        return size;
    }

    void forgetSizes() { sizes_.clear(); }

private:
    QListView* list_;
    mutable QHash<QString, QSize> sizes_;
    mutable int width_ = -1;
    mutable QFont font_;
};

VerdictList::VerdictList(QWidget* parent) : QListView(parent), model_(new VerdictModel(this)) {
    setModel(model_);
    auto* delegate = new WrappingDelegate(this);
    setItemDelegate(delegate);
    // Many texts over a lesson: the sizes of the lines gone are not kept.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
            [delegate] { delegate->forgetSizes(); });
    setAccessibleName(QStringLiteral("Ce que lit le récepteur"));
    setWordWrap(true);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A text of 10 000 characters gives as many lines, of two heights: laid out a screenful
    // at a time, so that a key typed never waits for the last of them.
    setLayoutMode(Batched);
    setBatchSize(100);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(ExtendedSelection);
    setAlternatingRowColors(true);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction(QStringLiteral("&Copier"), this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &VerdictList::copySelection);
    auto* all = new QAction(QStringLiteral("&Tout sélectionner"), this);
    all->setShortcut(QKeySequence::SelectAll);
    all->setShortcutContext(Qt::WidgetShortcut);
    connect(all, &QAction::triggered, this, &QListView::selectAll);
    addActions({copy, all});
}

QString VerdictList::selectedText() const {
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    const QStringList& lines = model_->lines();
    QString text;
    if (rows.isEmpty()) {
        for (const QString& line : lines)
            text += line + QLatin1Char('\n');
        return text;
    }
    for (const QModelIndex& row : rows)
        text += lines[row.row()] + QLatin1Char('\n');
    return text;
}

void VerdictList::copySelection() const {
    QGuiApplication::clipboard()->setText(selectedText());
}

void VerdictList::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        copySelection();
        return event->accept();
    }
    QListView::keyPressEvent(event);
}

void VerdictList::resizeEvent(QResizeEvent* event) {
    // The lines' heights follow the width alone: a new height is the scroll bars' business, and
    // laying every line out again for it paints the list twice as the window opens.
    if (event->size().width() == event->oldSize().width())
        return QAbstractItemView::resizeEvent(event);
    QListView::resizeEvent(event);
    // Another width wraps the lines otherwise.
    scheduleDelayedItemsLayout();
}

void VerdictList::showVerdicts(const document::HandoutContent& content) {
    QList<bool> right;
    right.reserve(qsizetype(content.received.size()));
    for (std::size_t i = 0; i < content.received.size(); ++i)
        right << frame::readRight(content.received[i], content.sentValue(i));
    model_->reset(content.verdicts, std::move(right));
}

QStringList VerdictList::verdicts() const {
    return model_->lines();
}

QList<bool> VerdictList::rightness() const {
    return model_->right();
}

} // namespace quarnel::atelier
