/*
 * Lays out and draws a PDF sheet of exercises on serial frames, followed by their answers.
 * ExerciseSheet places each exercise as a block: it measures the block with a Flow that has no
 * painter and starts a new page when the block would pass the bottom margin. render replays the
 * same blocks through a painting Flow from the same top, so the drawing matches the measurement.
 * drawFrame draws a frame on squared paper from the exercise's cells and volt grid, in as much
 * detail as the chosen view asks. writeExerciseSheet picks the seed and writes the pages through
 * writePdfPages.
 */
#include "exercise_sheet.h"

#include "drawing.h"
#include "exercise_set.h"
#include "exercise_words.h"
#include "number_text.h"
#include "receiver_marks.h"
#include "scope_screen.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

namespace quarnel::document {

namespace {

using frame::BitRole;
using frame::Exercise;
using frame::ExerciseKind;
using frame::FrameBit;
using document::ScopeScreen;
using document::ScopeSegment;

// Page geometry, in points: A4 portrait, three exercises a page, one of each kind.
constexpr QSizeF kA4Portrait{595, 842};
constexpr double kMargin = 40;
constexpr double kHeaderHeight = 48;
constexpr double kAxisWidth = 40; // voltage labels left of the grid
constexpr double kTimeBand = 12;  // time labels under the grid
constexpr double kCellHeight = 24;
constexpr double kReceiverBand = 14; // what a receiver read, under the cells
// Plot heights of a statement's frame and of an answer's; the whole frame adds the time band and,
// for most views, the cell row.
constexpr double kExercisePlot = 78;
constexpr double kAnswerPlot = 40;
constexpr double kExerciseGap = 18;
constexpr double kAnswerGap = 10;

// Lighter than a handout's: squared paper to draw on.
const QColor kGrid(215, 215, 215);
const QColor kFineGrid(238, 238, 238);

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

using FrameView = frame::ExerciseDrawing;

// Blank and CurveOnly draw no cell row: a 78-point plot takes 78 + 12 = 90 points, and 114 with
// cells.
double frameDrawingHeight(double plotHeight, FrameView view) {
    return plotHeight + kTimeBand +
           (view == FrameView::Blank || view == FrameView::CurveOnly ? 0 : kCellHeight);
}

// A frame on a grid of half bits and volts, with microseconds under each bit boundary.
void drawFrame(QPainter& painter, const QRectF& area, double plotHeight, const Exercise& e,
               FrameView view, bool receiver) {
    const std::vector<frame::ExerciseCell> cells = frame::exerciseCells(e);
    // Total length in half bits, where the last cell ends; cells must not be empty, since back()
    // is read.
    const std::uint64_t halfBits = cells.back().startHalfBits + cells.back().bit.halfBits;
    const QRectF plot(area.left() + kAxisWidth, area.top(), area.width() - kAxisWidth, plotHeight);
    // Half bits map linearly onto the plot's width: 40 half bits on the 475-point plot of a
    // full-width frame give 11.875 points each.
    const auto xAt = [&](double half) {
        return plot.left() + half / static_cast<double>(halfBits) * plot.width();
    };

    const frame::LineLevels& levels = e.format.levels;
    const frame::VoltGrid grid = frame::exerciseVoltGrid(levels);
    // Volts map linearly from grid.bottom at the plot's bottom to grid.top at its top, which
    // requires grid.top to differ from grid.bottom.
    const auto yAt = [&](double volts) {
        return plot.bottom() - (volts - grid.bottom) / (grid.top - grid.bottom) * plot.height();
    };
    const auto levelY = [&](bool mark) {
        return yAt(mark ? levels.markVolts() : levels.spaceVolts());
    };

    // Squared paper: a line every half bit and every volt step, the bits and the labelled
    // volts darker.
    for (std::uint64_t h = 0; h <= halfBits; ++h) {
        // Even lines fall on bit boundaries and take the darker kGrid.
        painter.setPen(QPen(h % 2 == 0 ? kGrid : kFineGrid, 0.5));
        painter.drawLine(QPointF(xAt(static_cast<double>(h)), plot.top()),
                         QPointF(xAt(static_cast<double>(h)), plot.bottom()));
    }
    painter.setFont(pageFont(8));
    auto label = grid.labels.begin();
    // The 1e-9 tolerance keeps the top line when bottom + i × step rounds slightly above grid.top.
    for (int i = 0; grid.bottom + i * grid.step <= grid.top + 1e-9; ++i) {
        const double v = grid.bottom + i * grid.step;
        // Labels are matched in order, by exact equality with bottom + i × step, so they must be
        // ascending and each equal to one of these values to be written.
        const bool labelled = label != grid.labels.end() && label->volts == v;
        // The zero-volt line takes the boundary grey, labelled lines kGrid and the rest the fine
        // grid.
        painter.setPen(QPen(std::abs(v) < 1e-9 ? kBoundary : labelled ? kGrid : kFineGrid, 0.5));
        painter.drawLine(QPointF(plot.left(), yAt(v)), QPointF(plot.right(), yAt(v)));
        if (labelled) {
            painter.setPen(Qt::black);
            painter.drawText(QRectF(area.left(), yAt(v) - 6, kAxisWidth - 5, 12),
                             Qt::AlignRight | Qt::AlignVCenter, qs(label->text));
            ++label;
        }
    }
    painter.setPen(QPen(Qt::black, 0.8));
    painter.drawRect(plot);

    // Microseconds at the bit boundaries, as many as fit side by side.
    const std::uint64_t bits = halfBits / 2;
    const QFontMetricsF metrics(painter.font());
    const double widest =
        metrics.horizontalAdvance(qs(frame::boundaryMicroseconds(e.format, bits)));
    // every is how many bits one label needs, with 4 points to spare: a 20-point label over bits
    // 10 points wide gives ceil(24 / 10) = 3, so every third boundary is labelled. The added 4
    // keeps every at 1 or more.
    const auto every = static_cast<std::uint64_t>(std::ceil((widest + 4) / (xAt(2) - xAt(0))));
    painter.setPen(Qt::black);
    for (std::uint64_t k = 0; k <= bits; k += every) {
        const double x = xAt(static_cast<double>(2 * k));
        // Each label is centred in a 60-point box on its boundary.
        painter.drawText(QRectF(x - 30, plot.bottom(), 60, kTimeBand), Qt::AlignCenter,
                         qs(frame::boundaryMicroseconds(e.format, k)));
    }

    QPainterPath curve;
    for (const frame::ExerciseCell& cell : cells) {
        // Blank draws only the cell starting at half bit 0, leaving the rest of the frame to be
        // drawn by hand.
        if (view == FrameView::Blank && cell.startHalfBits > 0)
            break;
        const double y = levelY(cell.bit.mark);
        const double x0 = xAt(static_cast<double>(cell.startHalfBits));
        // Each later cell begins with a vertical step at x0 from the previous level, then runs
        // flat to its end, so the path is one connected line.
        if (cell.startHalfBits == 0)
            curve.moveTo(x0, y);
        else
            curve.lineTo(x0, y);
        curve.lineTo(xAt(static_cast<double>(cell.startHalfBits + cell.bit.halfBits)), y);
    }
    painter.setPen(QPen(kCurve, 1.6));
    painter.drawPath(curve);
    if (view == FrameView::Blank || view == FrameView::CurveOnly)
        return;

    const double cellTop = plot.bottom() + kTimeBand;
    for (const frame::ExerciseCell& cell : cells) {
        const bool idle = cell.bit.role == BitRole::Idle;
        // Idle cells get a box only in the Answered view.
        if (idle && view != FrameView::Answered)
            continue;
        const auto start = static_cast<double>(cell.startHalfBits);
        const QRectF box(xAt(start), cellTop,
                         xAt(start + static_cast<double>(cell.bit.halfBits)) - xAt(start),
                         kCellHeight);
        painter.setPen(QPen(kBoundary, 0.6));
        painter.setBrush(idle ? kIdleFill : QColor(255, 255, 255));
        painter.drawRect(box);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::black);
        // The name takes the cell's top half; in the Answered view the 0 or 1 takes its bottom
        // half.
        if (view == FrameView::Named || view == FrameView::Answered) {
            // Narrow cells (three frames side by side) take a smaller name.
            painter.setFont(pageFont(box.width() < 18 ? 6 : 7));
            painter.drawText(box.adjusted(0, 1, 0, -kCellHeight / 2), Qt::AlignCenter,
                             qs(frame::bitName(cell.bit)));
        }
        if (view == FrameView::Answered) {
            painter.setFont(pageFont(9, true));
            painter.drawText(box.adjusted(0, kCellHeight / 2 - 1, 0, -1), Qt::AlignCenter,
                             cell.bit.mark ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    if (!receiver)
        return;
    // The receiver's readings, on the curve, with what each read in a band under the cells.
    const double bandTop = cellTop + kCellHeight + 2;
    // The instants are passed to xAt, so they are in half bits; there must be at least one per
    // sample.
    const std::vector<double> instants = frame::receiverInstants(e);
    const auto& samples = e.receiver.frame.samples;
    for (std::size_t i = 0; i < samples.size(); ++i)
        drawReceiverReading(painter, xAt(instants[i]), levelY(samples[i].mark), bandTop,
                            kReceiverBand, samples[i].mark);
}

// Lays a block out from top to bottom: measures it without a painter, draws it with one, so
// that the page breaks and the drawing can never disagree.
class Flow {
public:
    Flow(QPainter* painter, double top) : painter_(painter), top_(top) {}

    double top() const { return top_; }

    // Text wrapped at the page's width.
    void text(const QFont& font, const QString& text) {
        // The 1000-point-high box only bounds the wrap; the bounding rectangle gives the height
        // the text really takes, and 2 points follow it.
        const QRectF box(kMargin, top_, kA4Portrait.width() - 2 * kMargin, 1000);
        const QRectF used = QFontMetricsF(font).boundingRect(box, Qt::TextWordWrap, text);
        // Without a painter only top_ moves, which is how the constructor measures a block.
        if (painter_) {
            painter_->setFont(font);
            painter_->setPen(Qt::black);
            painter_->drawText(box, Qt::TextWordWrap, text);
        }
        top_ += used.height() + 2;
    }

    void frame(double plotHeight, const Exercise& e, FrameView view, bool receiver = false) {
        const double height =
            frameDrawingHeight(plotHeight, view) + (receiver ? kReceiverBand + 4 : 0);
        if (painter_)
            drawFrame(*painter_, QRectF(kMargin, top_, kA4Portrait.width() - 2 * kMargin, height),
                      plotHeight, e, view, receiver);
        top_ += height;
    }

    // The oscilloscope's screen, its settings written under it.
    void scope(const ScopeScreen& screen) {
        // 36 points per division; the block takes 10 points above the screen and 20 under it, for
        // the 14-point settings line and its 4-point gap.
        constexpr double div = 36;
        const QRectF box(kMargin + 40, top_ + 10, div * kScopeColumns, div * kScopeRows);
        if (painter_) {
            drawScopeScreen(*painter_, box, screen);
            drawScopeSettings(*painter_, QRectF(box.left(), box.bottom() + 4, box.width(), 14),
                              screen);
        }
        top_ += box.height() + 10 + 20;
    }

    // Labels, each followed by a box to write in; a label with a width of 0 is a tick box.
    void answerBoxes(const std::vector<frame::AnswerBox>& boxes) {
        // A row is 18 points high whether drawn or measured; its labels and boxes run left to
        // right without wrapping.
        constexpr double height = 18;
        if (painter_) {
            painter_->setFont(pageFont(10));
            double x = kMargin;
            for (const auto& [words, width] : boxes) {
                const QString label = qs(words);
                const double labelWidth = QFontMetricsF(painter_->font()).horizontalAdvance(label);
                painter_->setPen(Qt::black);
                painter_->drawText(QRectF(x, top_, labelWidth + 2, height),
                                   Qt::AlignLeft | Qt::AlignVCenter, label);
                x += labelWidth + 6;
                // A width of 0 gives an 11-point square centred in the row's height.
                const double boxWidth = width > 0 ? width : 11;
                const double boxHeight = width > 0 ? height : 11;
                painter_->setPen(QPen(Qt::black, 0.7));
                painter_->drawRect(QRectF(x, top_ + (height - boxHeight) / 2, boxWidth, boxHeight));
                x += boxWidth + 18;
            }
        }
        top_ += height;
    }

    void space(double height) { top_ += height; }

private:
    QPainter* painter_;
    double top_;
};

// A new seed when none was given: printed on the sheet, it gives the same sheet again.
std::uint64_t freshSeed() {
    std::random_device device;
    // Two draws fill 64 bits where unsigned int has 32: the first is moved to the upper half and
    // the second XORed into the lower.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

class ExerciseSheet {
public:
    explicit ExerciseSheet(frame::ExerciseSet set) : set_(std::move(set)) {
        const double bottom = kA4Portrait.height() - kMargin;
        // Each call opens a new page, so the statements and the answers never share one.
        const auto place = [&](bool answer) {
            pages_.emplace_back();
            double top = kMargin + kHeaderHeight;
            for (std::size_t i = 0; i < set_.exercises.size(); ++i) {
                const Block block{answer, i};
                Flow measure(nullptr, top);
                layBlock(measure, block);
                // A block that passes the bottom is moved to a new page and measured again from
                // under the header; a block alone on its page is kept even when too tall, so
                // placing always ends.
                if (measure.top() > bottom && !pages_.back().empty()) {
                    pages_.emplace_back();
                    top = kMargin + kHeaderHeight;
                    measure = Flow(nullptr, top);
                    layBlock(measure, block);
                }
                pages_.back().push_back(block);
                top = measure.top();
            }
        };
        place(false);
        // Pages before this index hold statements: with two pages of statements it is 2, and the
        // answers begin on the third page.
        firstAnswerPage_ = static_cast<int>(pages_.size());
        place(true); // the answers begin on a page of their own
    }

    int pageCount() const { return static_cast<int>(pages_.size()); }
    QString title() const {
        return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(frame::kSheetTitle),
                                             qs(frame::seedWords(set_.seed)));
    }

    void render(QPainter& painter, int page) const {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.fillRect(QRectF(QPointF(0, 0), kA4Portrait), Qt::white);
        const double width = kA4Portrait.width() - 2 * kMargin;
        const bool answers = page >= firstAnswerPage_;
        painter.setPen(Qt::black);
        painter.setFont(pageFont(16, true));
        painter.drawText(QRectF(kMargin, kMargin, width, 22), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf8(answers ? frame::kAnswersTitle : frame::kSheetTitle));
        painter.setFont(pageFont(9));
        // Title on the left and page line on the right share the same 22-point row.
        painter.drawText(QRectF(kMargin, kMargin, width, 22), Qt::AlignRight | Qt::AlignVCenter,
                         qs(frame::sheetPageLine(set_.seed, page + 1, pageCount())));
        painter.setFont(pageFont(10));
        painter.drawText(QRectF(kMargin, kMargin + 24, width, 16), Qt::AlignLeft | Qt::AlignVCenter,
                         answers ? qs(frame::answersIntro(set_.seed))
                                 : QString::fromUtf8(frame::kNameLine));
        painter.setPen(QPen(kBoundary, 0.6));
        // The rule sits 6 points above the header's bottom, where the first block begins.
        painter.drawLine(QPointF(kMargin, kMargin + kHeaderHeight - 6),
                         QPointF(kMargin + width, kMargin + kHeaderHeight - 6));

        // Starts from the same top as the constructor's measurement, so each page draws exactly
        // the blocks placed on it.
        Flow flow(&painter, kMargin + kHeaderHeight);
        // page must be below pageCount, since pages_ is indexed without a check.
        for (const Block& block : pages_[static_cast<std::size_t>(page)])
            layBlock(flow, block);
        painter.restore();
    }

private:
    struct Block {
        bool answer;
        std::size_t index;
    };

    void layBlock(Flow& flow, const Block& block) const {
        const Exercise& e = set_.exercises[block.index];
        if (block.answer) {
            flow.text(pageFont(11, true), qs(frame::answerHeading(block.index + 1, e)));
            for (const std::string& line : frame::answerLines(e))
                flow.text(pageFont(10), qs(line));
            if (frame::answerDrawn(e.kind)) {
                flow.space(4);
                // Receiver exercises add the receiver's readings to their answer frame.
                flow.frame(kAnswerPlot, e, FrameView::Answered, e.kind == ExerciseKind::Receiver);
            }
            flow.space(kAnswerGap);
            return;
        }
        flow.text(pageFont(12, true), qs(frame::exerciseHeading(block.index + 1, e.kind)));
        flow.text(pageFont(10), qs(frame::exerciseStatement(e)));
        if (const std::string note = frame::exerciseLevelsNote(e); !note.empty())
            flow.text(pageFont(9), qs(note));
        flow.space(4);
        const FrameView drawing = frame::statementDrawing(e.kind);
        if (drawing == FrameView::Scope) {
            flow.scope(frame::rateScope(e));
        } else if (drawing != FrameView::None) {
            // A frame drawn by hand has the cells' room to draw in.
            flow.frame(kExercisePlot + (drawing == FrameView::Blank ? kCellHeight : 0), e, drawing);
            flow.space(6);
        }
        const auto rows = frame::answerBoxes(e);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (row > 0)
                flow.space(6);
            flow.answerBoxes(rows[row]);
        }
        flow.space(kExerciseGap);
    }

    frame::ExerciseSet set_;
    std::vector<std::vector<Block>> pages_;
    int firstAnswerPage_ = 0;
};

} // namespace

void writeExerciseSheet(const frame::ExerciseRequest& request, QIODevice& device) {
    // request.seed is used when given, otherwise freshSeed(); the set keeps it for the title and
    // the page lines.
    const ExerciseSheet sheet(frame::makeChosenExercises(
        request.count, request.seed ? *request.seed : freshSeed(),
        frame::ExerciseChoice{request.formats, request.kinds, request.characters}));
    writePdfPages(device, sheet.title(), QPageLayout::Portrait, sheet.pageCount(),
                  [&](QPainter& painter, int page) { sheet.render(painter, page); });
}

} // namespace quarnel::document
