#include "atelier_window.h"

#include "bit_words.h"
#include "capture_reader.h"
#include "cell_description.h"
#include "command_text.h"
#include "content_work.h"
#include "error_panel.h"
#include "exercise_dialog.h"
#include "format_panel.h"
#include "frame_document.h"
#include "frame_view.h"
#include "french_number.h"
#include "invalid_mark.h"
#include "legend_bar.h"
#include "line_faults.h"
#include "line_reading.h"
#include "physical_panel.h"
#include "print_handout.h"
#include "received_state.h"
#include "receiver_panel.h"
#include "scope_panel.h"
#include "scope_view.h"
#include "serial_panel.h"
#include "state_request.h"
#include "text_panel.h"
#include "verdict_list.h"
#include "view_picture.h"
#include "work_progress.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace quarnel::atelier {

namespace {

constexpr double kSmallestTextScale = 1;
constexpr double kLargestTextScale = 3;
constexpr double kTextScaleStep = 0.25;
// Presentation mode at 720 lines draws the line's smallest labels (8 units) 26 px tall, their
// capitals some 19 px: read from the back of a room 8 m deep. Taller screens, the same share.
constexpr double kPresentationScale = 3.25;
constexpr double kPresentationLines = 720;
// The caption and the summary, in pixels at 720 lines.
constexpr double kCaptionPixels = 34;
constexpr double kSummaryPixels = 26;

const QLocale& french() {
    static const QLocale locale(QLocale::French, QLocale::France);
    return locale;
}

// "4,27 ms": three figures in the unit that suits the time.
QString durationText(std::uint64_t nanoseconds) {
    static const std::pair<double, const char*> units[] = {
        {1e9, "s"}, {1e6, "ms"}, {1e3, "µs"}, {1, "ns"}};
    for (const auto& [size, unit] : units) {
        if (double(nanoseconds) < size && size > 1)
            continue;
        const double value = double(nanoseconds) / size;
        const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : 2;
        return QString::fromStdString(frame::frenchNumber(value, decimals)) + QChar(0x00A0) +
               QString::fromUtf8(unit);
    }
    return {};
}

QString countText(qsizetype count, const QString& one, const QString& many) {
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

QGroupBox* group(const QString& title, QWidget* panel, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->addWidget(panel);
    return box;
}

} // namespace

AtelierWindow::AtelierWindow(QWidget* parent) : QMainWindow(parent) {
    // Controls and the status line write numbers the French way, whatever the session's locale.
    setLocale(french());
    setWindowTitle(QStringLiteral("Atelier de la trame"));

    textPanel_ = new TextPanel;
    formatPanel_ = new FormatPanel;
    receiverPanel_ = new ReceiverPanel;
    errorPanel_ = new ErrorPanel;
    physicalPanel_ = new PhysicalPanel;
    view_ = new FrameView;
    verdicts_ = new VerdictList;
    serialShown_ = new QToolButton;
    status_ = new QLabel;
    cursorStatus_ = new QLabel;

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 4, 6, 0);
    layout->setSpacing(4);
    controlBand_ = controlBand();
    playBar_ = playBar();
    layout->addWidget(controlBand_);
    layout->addWidget(playBar_);
    auto* split = new QSplitter(Qt::Horizontal, central);
    split->setChildrenCollapsible(false);
    split->addWidget(lineColumn());
    verdictColumn_ = verdictPanel();
    split->addWidget(verdictColumn_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setSizes({880, 380});
    layout->addWidget(split, 1);
    setCentralWidget(central);

    // The label's text is its accessible name, so a screen reader hears each new line.
    status_->setAccessibleDescription(QStringLiteral("Ligne d'état"));
    cursorStatus_->setAccessibleDescription(QStringLiteral("Position du curseur"));
    statusBar()->addWidget(cursorStatus_, 1);
    // A long noisy line is worked out beside the window: its progress, and a way to stop it.
    contentWork_ = new ContentWork(this);
    auto* contentProgress = new WorkProgress(contentWork_->work(), this);
    statusBar()->addPermanentWidget(contentProgress);
    saveWork_ = new BackgroundWork(this);
    statusBar()->addPermanentWidget(new WorkProgress(*saveWork_, this));
    // As tall with the progress as without: its coming and going would resize the whole window
    // below the status line, and redraw it, at the end of every long work.
    statusBar()->setMinimumHeight(contentProgress->sizeHint().height());
    connect(&contentWork_->work(), &BackgroundWork::finished, this, &AtelierWindow::showStatus);
    statusBar()->addPermanentWidget(status_);
    buildMenus();

    connect(textPanel_, &TextPanel::changed, this, &AtelierWindow::controlsChanged);
    connect(formatPanel_, &FormatPanel::changed, this, &AtelierWindow::controlsChanged);
    connect(receiverPanel_, &ReceiverPanel::mismatchChanged, this, &AtelierWindow::controlsChanged);
    connect(errorPanel_, &ErrorPanel::breakChanged, this, &AtelierWindow::controlsChanged);
    connect(errorPanel_, &ErrorPanel::clearRequested, this, &AtelierWindow::clearErrors);
    connect(physicalPanel_, &PhysicalPanel::changed, this, &AtelierWindow::controlsChanged);
    connect(view_, &FrameView::cellActivated, this, &AtelierWindow::cellActivated);
    connect(serialShown_, &QToolButton::toggled, this, [this](bool shown) {
        serialShown_->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
        if (shown || serialPanel_)
            serialPanel()->setVisible(shown);
    });
    connect(view_, &FrameView::focusedCellChanged, this, &AtelierWindow::showCursor);
    connect(screens_, &QTabWidget::currentChanged, this, &AtelierWindow::screenChanged);
    connect(this, &AtelierWindow::saveAsRequested, this, [this] {
        if (const auto saved = saveFramesAs(this, state_, lastSaved_, saveWork_))
            lastSaved_ = *saved;
    });
    connect(this, &AtelierWindow::copyCommandRequested, this, [this] {
        const CommandText copied = copyCommand(state_);
        statusBar()->showMessage(copied.note.isEmpty()
                                     ? QStringLiteral("Commande copiée : %1").arg(copied.command)
                                     : copied.note,
                                 10'000);
    });

    connect(view_, &FrameView::focusedCellChanged, this, &AtelierWindow::showCaption);
    buildRemote();
    qApp->installEventFilter(this);
    // Its own undo would take back the text alone: "Annuler" takes back the lesson's steps.
    textPanel_->field()->setUndoRedoEnabled(false);
    setAcceptDrops(true);

    resize(1280, 720);
    setState(AtelierState{});
    textPanel_->field()->setFocus();
}

AtelierWindow::~AtelierWindow() {
    qApp->removeEventFilter(this);
}

bool AtelierWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Left unaccepted, the key goes to the window's shortcut instead of the field.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            QKeySequence(key->keyCombination()) == redo_->shortcuts().value(0))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The line's two views in tabs, and under them what explains them: the caption of the bit shown,
// the legend, and in presentation mode the verdicts in one line.
QWidget* AtelierWindow::lineColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    view_->setAccessibleName(QStringLiteral("Trames"));
    view_->setAccessibleDescription(
        QStringLiteral("La ligne dessinée ; un clic sur la case d'un bit l'envoie inversé"));
    // The line as cells, or as a scope shows it: a tab each, the tab bar reached with Tab.
    screens_ = new QTabWidget(column);
    screens_->setAccessibleName(QStringLiteral("Vue"));
    screens_->addTab(view_, QStringLiteral("Trames"));
    // The scope's panel is built the first time it is asked for: the window starts without it.
    scopePage_ = new QWidget(screens_);
    auto* scopeLayout = new QVBoxLayout(scopePage_);
    scopeLayout->setContentsMargins(0, 0, 0, 0);
    screens_->addTab(scopePage_, QStringLiteral("Oscilloscope"));
    layout->addWidget(screens_, 1);

    summary_ = new QLabel(column);
    summary_->setAccessibleDescription(QStringLiteral("Résumé de ce que lit le récepteur"));
    summary_->setWordWrap(true);
    summary_->hide();
    caption_ = new QLabel(column);
    caption_->setAccessibleDescription(QStringLiteral("Le bit montré"));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setWordWrap(true);
    caption_->setTextFormat(Qt::PlainText);
    legend_ = new LegendBar(column);
    layout->addWidget(caption_);
    layout->addWidget(summary_);
    layout->addWidget(legend_);
    return column;
}

QWidget* AtelierWindow::controlBand() {
    auto* band = new QWidget;
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group(QStringLiteral("Envoi"), textPanel_, band), 4);
    formatBox_ = group(QStringLiteral("Format de la trame"), formatPanel_, band);
    layout->addWidget(formatBox_, 6);
    layout->addWidget(group(QStringLiteral("Récepteur"), receiverPanel_, band), 4);
    layout->addWidget(group(QStringLiteral("Erreurs"), errorPanel_, band), 3);
    return band;
}

// "Lecture" sweeps a cursor along the line for a class to follow bit by bit; the arrows of the
// view step it, Début and Fin go to the line's ends.
QWidget* AtelierWindow::playBar() {
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* play = new QPushButton(QStringLiteral("Lecture"), bar);
    play->setCheckable(true);
    play->setAccessibleName(QStringLiteral("Lecture"));
    connect(play, &QPushButton::toggled, view_, &FrameView::setPlaying);
    connect(view_, &FrameView::playingChanged, play, [play](bool playing) {
        const QSignalBlocker quiet(play);
        play->setChecked(playing);
        play->setText(playing ? QStringLiteral("Pause") : QStringLiteral("Lecture"));
        play->setAccessibleName(playing ? QStringLiteral("Pause") : QStringLiteral("Lecture"));
    });
    auto* speed = new QDoubleSpinBox(bar);
    speed->setRange(0.25, 10);
    speed->setSingleStep(0.25);
    speed->setDecimals(2);
    speed->setValue(view_->playSpeed());
    speed->setSuffix(QStringLiteral(" bit/s"));
    speed->setAccessibleName(QStringLiteral("Vitesse de lecture"));
    connect(speed, &QDoubleSpinBox::valueChanged, view_, &FrameView::setPlaySpeed);
    auto* speedLabel = new QLabel(QStringLiteral("&Vitesse"), bar);
    speedLabel->setBuddy(speed);
    auto* start = new QPushButton(QStringLiteral("Début"), bar);
    connect(start, &QPushButton::clicked, view_, [this] {
        if (view_->content() && !view_->content()->cells.empty())
            view_->setFocusedCell(0);
        view_->setFocus();
    });
    auto* end = new QPushButton(QStringLiteral("Fin"), bar);
    connect(end, &QPushButton::clicked, view_, [this] {
        if (view_->content() && !view_->content()->cells.empty())
            view_->setFocusedCell(view_->content()->cells.size() - 1);
        view_->setFocus();
    });
    auto* hint = new QLabel(QStringLiteral("Espace : lecture ou pause ; ← → : un bit ; Entrée : "
                                           "inverser le bit ; F5 : présentation"),
                            bar);
    // Quieter than the controls, yet dark enough to read on the window's grey (6 : 1).
    QPalette quiet = hint->palette();
    quiet.setColor(QPalette::WindowText, QColor(85, 85, 85));
    hint->setPalette(quiet);
    layout->addWidget(play);
    layout->addWidget(speedLabel);
    layout->addWidget(speed);
    layout->addWidget(start);
    layout->addWidget(end);
    layout->addSpacing(12);
    layout->addWidget(hint, 1);
    return bar;
}

QWidget* AtelierWindow::verdictPanel() {
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Ce &que lit le récepteur"), panel);
    label->setBuddy(verdicts_);
    layout->addWidget(label);
    layout->addWidget(verdicts_, 1);
    // Under the verdicts it changes, where the band of controls has no room left; its box is
    // its title.
    layout->addWidget(physicalPanel_);
    // Most lessons use no port: the panel is built the first time it is opened.
    serialShown_->setParent(panel);
    serialShown_->setText(QStringLiteral("Port série"));
    serialShown_->setAccessibleName(QStringLiteral("Afficher le port série"));
    serialShown_->setCheckable(true);
    serialShown_->setArrowType(Qt::RightArrow);
    serialShown_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    serialShown_->setAutoRaise(true);
    layout->addWidget(serialShown_);
    return panel;
}

void AtelierWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    QAction* openCapture = file->addAction(QStringLiteral("&Ouvrir une capture…"));
    openCapture->setShortcut(QKeySequence::Open);
    connect(openCapture, &QAction::triggered, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Ouvrir une capture"),
            capture_ ? QFileInfo(capture_->path).absolutePath() : QString(),
            QStringLiteral("Captures (*.csv *.txt *.vcd *.sr);;Tous les fichiers (*)"));
        if (!path.isEmpty())
            openCaptureFile(path);
    });
    QAction* saveAs = file->addAction(QStringLiteral("Enregistrer &sous…"));
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveAs, &QAction::triggered, this, &AtelierWindow::saveAsRequested);
    QAction* print = file->addAction(QStringLiteral("&Imprimer…"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(print, &QAction::triggered, this, [this] {
        if (content_)
            printHandout(this, *content_);
    });
    QAction* exercises = file->addAction(QStringLiteral("Feuille d'e&xercices…"));
    connect(exercises, &QAction::triggered, this, [this] {
        ExerciseDialog dialog(state_.request.format, this);
        dialog.exec();
    });
    file->addSeparator();
    QAction* copyPicture = file->addAction(QStringLiteral("Copier l'i&mage"));
    copyPicture->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(copyPicture, &QAction::triggered, this, [this] {
        // The scope's screen names no format, as its handout does: it is the students' to find.
        if (scopeShown())
            return copyViewPicture(this, *scopePanel()->view());
        copyViewPicture(this, *view_->viewport(),
                        content_ ? content_->title + QStringLiteral(" — ") + content_->formatLine
                                 : QString());
    });
    QAction* copyCommand = file->addAction(QStringLiteral("&Copier la commande"));
    connect(copyCommand, &QAction::triggered, this, &AtelierWindow::copyCommandRequested);
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("&Quitter"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Édition"));
    undo_ = edit->addAction(QStringLiteral("&Annuler"));
    undo_->setShortcut(QKeySequence::Undo);
    connect(undo_, &QAction::triggered, this, [this] {
        if (history_.canUndo())
            restore(history_.undo(state_));
    });
    redo_ = edit->addAction(QStringLiteral("&Rétablir"));
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redo_, &QAction::triggered, this, [this] {
        if (history_.canRedo())
            restore(history_.redo(state_));
    });

    QMenu* display = menuBar()->addMenu(QStringLiteral("&Affichage"));
    QAction* zoomIn = display->addAction(QStringLiteral("Zoom &avant"));
    zoomIn->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomIn, &QAction::triggered, view_, &FrameView::zoomIn);
    QAction* zoomOut = display->addAction(QStringLiteral("Zoom a&rrière"));
    zoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(zoomOut, &QAction::triggered, view_, &FrameView::zoomOut);
    QAction* showAll = display->addAction(QStringLiteral("&Tout voir"));
    showAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(showAll, &QAction::triggered, view_, &FrameView::showAll);
    display->addSeparator();
    largerText_ = display->addAction(QStringLiteral("A&grandir le texte"));
    // Where "+" itself takes Shift (most layouts), Ctrl+Maj++ is the zoom's Ctrl++: the keypad's
    // + and Ctrl+Maj+↑ and ↓ tell the text size apart.
    largerText_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up)});
    connect(largerText_, &QAction::triggered, this, [this] { stepTextScale(1); });
    smallerText_ = display->addAction(QStringLiteral("Ré&duire le texte"));
    smallerText_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Minus),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down)});
    connect(smallerText_, &QAction::triggered, this, [this] { stepTextScale(-1); });
    display->addSeparator();
    // As the main window draws it: read from right to left, the line runs as it was sent.
    fromRight_ = display->addAction(QStringLiteral("Dé&but de la trame à droite"));
    fromRight_->setCheckable(true);
    connect(fromRight_, &QAction::toggled, this, [this](bool on) {
        state_.request.beginAtRight = on;
        recompute();
    });
    display->addSeparator();
    QAction* scope = display->addAction(QStringLiteral("&Oscilloscope"));
    scope->setCheckable(true);
    scope->setShortcut(QKeySequence(Qt::Key_F6));
    connect(scope, &QAction::toggled, this, &AtelierWindow::showScope);
    connect(screens_, &QTabWidget::currentChanged, scope, [this, scope] {
        const QSignalBlocker quiet(scope);
        scope->setChecked(scopeShown());
    });
    display->addSeparator();
    presentation_ = display->addAction(QStringLiteral("Pré&sentation"));
    presentation_->setCheckable(true);
    presentation_->setShortcut(QKeySequence(Qt::Key_F5));
    connect(presentation_, &QAction::toggled, this, &AtelierWindow::setPresentation);
    fullScreenAction_ = display->addAction(QStringLiteral("&Plein écran"));
    fullScreenAction_->setCheckable(true);
    fullScreenAction_->setShortcut(QKeySequence(Qt::Key_F11));
    connect(fullScreenAction_, &QAction::toggled, this, &AtelierWindow::setFullScreen);
    // Every shortcut works from any control, the drawn line included, and with the menu bar
    // hidden in presentation mode: the window holds them too.
    for (QAction* action :
         {openCapture, scope, fromRight_, saveAs, print, copyPicture, copyCommand, quit, zoomIn,
          zoomOut, showAll, largerText_, smallerText_, presentation_, fullScreenAction_, undo_,
          redo_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    updateHistoryActions();
    setTextScale(view_->textScale());
}

// The remote's keys, live in presentation mode only, wherever the focus is: PageDown and →
// the next bit, PageUp and ← the one before, Space, B and . play or pause (a remote's "black
// screen" button), Home and End the line's ends, Esc leaves.
void AtelierWindow::buildRemote() {
    const auto key = [this](QKeySequence sequence, auto act) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setEnabled(false);
        connect(shortcut, &QShortcut::activated, this, act);
        remote_.push_back(shortcut);
    };
    // → and ← follow the line as drawn, as the view's own arrows do.
    const auto drawnDirection = [this](int direction) {
        return content_ && content_->beginAtRight && !scopeShown() ? -direction : direction;
    };
    key(QKeySequence(Qt::Key_PageDown), [this] { stepBit(1); });
    key(QKeySequence(Qt::Key_PageUp), [this] { stepBit(-1); });
    key(QKeySequence(Qt::Key_Right), [this, drawnDirection] { stepBit(drawnDirection(1)); });
    key(QKeySequence(Qt::Key_Left), [this, drawnDirection] { stepBit(drawnDirection(-1)); });
    key(QKeySequence(Qt::Key_Home), [this] { goToEnd(false); });
    key(QKeySequence(Qt::Key_End), [this] { goToEnd(true); });
    for (Qt::Key play : {Qt::Key_Space, Qt::Key_B, Qt::Key_Period})
        key(QKeySequence(play), [this] { playOrSwap(); });
    key(QKeySequence(Qt::Key_Escape), [this] { setPresentation(false); });
}

void AtelierWindow::setState(const AtelierState& state) {
    // Filling the controls is no change of the teacher's to undo.
    const QScopedValueRollback filling(restoring_, true);
    state_ = state;
    // A new state owes nothing to the frames drawn before it.
    content_.reset();
    textPanel_->showInput(state.text, state.request.hex, state.request.encoding);
    formatPanel_->showFormat(state.request.format);
    receiverPanel_->showReceiver(state.mismatchHundredths, state.receiverRate,
                                 state.request.format.bitRate);
    errorPanel_->showBreak(state.request.timing.breakBits);
    physicalPanel_->showPhysicalLine(state.request.physical);
    {
        const QSignalBlocker quiet(fromRight_);
        fromRight_->setChecked(state.request.beginAtRight);
    }
    if (state.request.scope)
        scopePanel()->showSettings(*state.request.scope);
    {
        const QSignalBlocker quiet(screens_);
        showScope(state.request.scope.has_value());
    }
    // A control that answered while they were being filled saw half of the state (a rate of
    // the receiver's own was dropped so): start again from the whole of it. The controls may
    // have cut or clamped what they were given: the state is what they show.
    state_ = state;
    controlsChanged();
}

void AtelierWindow::controlsChanged() {
    const AtelierState before = state_;
    state_.text = textPanel_->text();
    frame::FrameRequest& request = state_.request;
    request.hex = textPanel_->hex();
    request.encoding = textPanel_->encoding();
    const std::uint32_t senderRate = request.format.bitRate;
    request.format = formatPanel_->format();
    // A receiver rate of its own belongs to the sender's rate it was typed against.
    if (request.format.bitRate != senderRate)
        receiverPanel_->showReceiver(receiverPanel_->mismatchHundredths(), 0,
                                     request.format.bitRate);
    state_.mismatchHundredths = receiverPanel_->mismatchHundredths();
    state_.receiverRate = receiverPanel_->ownRate();
    request.timing.breakBits = errorPanel_->breakBits();
    request.physical = physicalPanel_->physicalLine();
    if (before != state_)
        record(before, changeBetween(before, state_));
    recompute();
}

void AtelierWindow::record(const AtelierState& before, StateHistory::Change change) {
    if (restoring_)
        return;
    history_.record(before, change);
    updateHistoryActions();
}

void AtelierWindow::restore(const AtelierState& state) {
    // What the view shows is no part of the lesson's steps: it stays as it is.
    AtelierState restored = state;
    restored.request.beginAtRight = state_.request.beginAtRight;
    restored.request.scope = state_.request.scope;
    setState(restored);
    updateHistoryActions();
}

void AtelierWindow::updateHistoryActions() {
    undo_->setEnabled(history_.canUndo());
    redo_->setEnabled(history_.canRedo());
}

void AtelierWindow::recompute() {
    frame::FrameRequest& request = state_.request;
    // The caption and the legend explain the cells: the scope's screen has none.
    caption_->setVisible(!request.scope);
    legend_->setVisible(!request.scope);
    // Always a receiver: the list says what it reads even at the sender's own rate.
    request.receiver = receiverRate(state_);
    receiverPanel_->showTolerance(request.format);
    const std::string text = state_.text.toStdString();
    framesCurrent_ = false;
    try {
        std::vector<std::uint16_t> values = document::frameValues(request, text);
        dropLostFaults(request.timing, values.size(), request.format);
        textPanel_->setInputError({});
        if (serialPanel_)
            serialPanel_->setFrames(request.format, values);
        // At once when it is quick, beside the window when not: the frames shown meanwhile are
        // the last ones, and the status line says so.
        contentWork_->ask(request, text, std::move(values),
                          [this](std::shared_ptr<const document::HandoutContent> content) {
                              showContent(std::move(content));
                          });
    } catch (const frame::InputError& error) {
        // The last frames that could be drawn stay on screen, with the reason beside the text;
        // none when the state was given refused (a command line, a session): a list of frames
        // the user never gave would read as the text's.
        contentWork_->cancel();
        textPanel_->setInputError(QString::fromUtf8(error.what()));
        if (serialPanel_)
            serialPanel_->setFrames(request.format, {});
        if (!content_)
            showNoFrames();
    }
    showStatus();
    emit stateChanged();
}

bool AtelierWindow::framesPending() const {
    return contentWork_->working();
}

void AtelierWindow::showContent(std::shared_ptr<const document::HandoutContent> content) {
    content_ = std::move(content);
    framesCurrent_ = true;
    view_->setContent(content_);
    showCaptureState();
    // The scope's trace is worked out only while it is shown: a long text costs nothing more.
    if (state_.request.scope) {
        if (capture_) {
            document::HandoutContent measured = *content_;
            measured.captured = capture_->line;
            scopePanel()->setContent(measured);
        } else {
            scopePanel()->setContent(*content_);
        }
    }
    verdicts_->showVerdicts(*content_);
    showCursor(view_->focusedCell()); // a flipped bit reads anew
    showCaption();
    showSummary();
    legend_->setThresholdsShown(state_.request.physical.has_value());
    showStatus();
}

void AtelierWindow::showNoFrames() {
    view_->setContent(nullptr);
    verdicts_->showVerdicts(document::HandoutContent{});
    if (scopePanel_)
        scopePanel_->setContent(document::HandoutContent{});
    showCaption();
    showSummary();
}

void AtelierWindow::openCaptureFile(const QString& path) {
    try {
        OpenedCapture opened = openCapture(path, state_);
        const AtelierState state = opened.state;
        capture_ = std::move(opened);
        setState(state);
        showScope(true);
        statusBar()->showMessage(
            QStringLiteral("Capture %1 : %2")
                .arg(QFileInfo(path).fileName(), capture_->found.join(QStringLiteral(" ; "))));
    } catch (const capture::CaptureError& error) {
        QMessageBox::warning(this, QStringLiteral("Capture illisible"),
                             QStringLiteral("« %1 » n'a pas pu être lu : %2")
                                 .arg(QFileInfo(path).fileName(), QString::fromUtf8(error.what())));
    }
}

// The capture stays beside the model while the text is its bytes; the format's box says when
// its controls hold the format found in it.
void AtelierWindow::showCaptureState() {
    if (capture_ && (state_.text != capture_->text || !state_.request.hex))
        capture_.reset();
    bool found = false;
    if (capture_) {
        const frame::FrameFormat& now = state_.request.format;
        const frame::FrameFormat& read = capture_->state.request.format;
        found = now.bitRate == read.bitRate && now.dataBits == read.dataBits &&
                now.parity == read.parity && now.stopHalfBits == read.stopHalfBits &&
                now.order == read.order && now.levels.kind == read.levels.kind;
    }
    formatBox_->setTitle(found ? QStringLiteral("Format de la trame (trouvé dans la capture)")
                               : QStringLiteral("Format de la trame"));
}

void AtelierWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().size() == 1 &&
        event->mimeData()->urls().front().isLocalFile())
        event->acceptProposedAction();
}

void AtelierWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    openCaptureFile(urls.front().toLocalFile());
}

// Saving and printing follow the screen shown: the scope's settings are the request's.
void AtelierWindow::screenChanged() {
    state_.request.scope = scopeShown() ? std::optional(scopePanel()->settings()) : std::nullopt;
    recompute();
}

bool AtelierWindow::scopeShown() const {
    return screens_->currentWidget() == scopePage_;
}

void AtelierWindow::showScope(bool shown) {
    screens_->setCurrentWidget(shown ? scopePage_ : static_cast<QWidget*>(view_));
}

SerialPanel* AtelierWindow::serialPanel() {
    if (!serialPanel_) {
        serialPanel_ = new SerialPanel;
        auto* verdictColumn = static_cast<QBoxLayout*>(serialShown_->parentWidget()->layout());
        verdictColumn->insertWidget(verdictColumn->indexOf(serialShown_) + 1, serialPanel_);
        connect(serialPanel_, &SerialPanel::receivingStarted, this, [this] {
            received_.clear();
            history_.close();
        });
        if (!serialKept_.port.isEmpty())
            serialPanel_->setPortName(serialKept_.port);
        if (serialKept_.loopMs > 0)
            serialPanel_->setChosenLoopPeriod(serialKept_.loopMs);
        connect(serialPanel_, &SerialPanel::bytesReceived, this, &AtelierWindow::showReceived);
        recompute(); // hands it the frames it sends
    }
    return serialPanel_;
}

ScopePanel* AtelierWindow::scopePanel() {
    if (!scopePanel_) {
        scopePanel_ = new ScopePanel(scopePage_);
        scopePage_->layout()->addWidget(scopePanel_);
        scopePanel_->show();
        connect(scopePanel_, &ScopePanel::settingsChanged, this, &AtelierWindow::screenChanged);
        applyTextScale();
    }
    return scopePanel_;
}

void AtelierWindow::cellActivated(std::size_t cell) {
    // A click on frames the text no longer gives would put the error in the wrong place.
    if (!framesCurrent_ || !content_ || cell >= content_->cells.size())
        return;
    const AtelierState before = state_;
    if (toggleCellFault(state_.request.timing, content_->cells[cell])) {
        record(before, StateHistory::Change::Errors);
        recompute();
    }
}

// The bytes a port received become the frames drawn, the latest screenful of them.
void AtelierWindow::showReceived(const std::vector<serial::ReceivedByte>& bytes) {
    received_.insert(received_.end(), bytes.begin(), bytes.end());
    if (received_.size() > kShownReceivedBytes)
        received_.erase(received_.begin(), received_.end() - kShownReceivedBytes);
    // One reception is one step back: to the text typed before it.
    record(state_, StateHistory::Change::Received);
    setState(receivedState(state_, received_));
}

void AtelierWindow::clearErrors() {
    const AtelierState before = state_;
    clearFaults(state_.request.timing);
    if (before != state_)
        record(before, StateHistory::Change::Errors);
    errorPanel_->showBreak(0);
    recompute();
}

void AtelierWindow::showStatus() {
    const bool refused = hasInvalidMark(textPanel_->field());
    if (!content_) {
        status_->setText(contentWork_->working() ? QStringLiteral("Calcul des trames en cours…")
                         : refused ? QStringLiteral("Aucune trame : %1").arg(textPanel_->message())
                                   : QStringLiteral("Aucune trame : calcul annulé"));
        return;
    }
    const document::HandoutContent& content = *content_;
    std::uint64_t lineEnd = 0;
    if (!content.cells.empty())
        lineEnd = content.cells.back().startHalfBits + content.cells.back().bit.halfBits;
    qsizetype wrong = 0;
    for (std::size_t i = 0; i < content.received.size(); ++i)
        wrong += !frame::readRight(content.received[i], content.sentValue(i));
    QString text = QStringLiteral("%1, ligne de %2 à %3 bit/s ; récepteur à %4 : %5 sur %6")
                       .arg(countText(content.frameLabels.size(), QStringLiteral("trame"),
                                      QStringLiteral("trames")),
                            durationText(frame::nanosecondsAt(lineEnd, content.format.bitRate)),
                            QString::number(content.format.bitRate), receiverText(),
                            countText(wrong, QStringLiteral("trame lue fausse"),
                                      QStringLiteral("trames lues fausses")),
                            QString::number(content.received.size()));
    if (contentWork_->working())
        text = QStringLiteral("Calcul des trames en cours, trames précédentes affichées : ") + text;
    else if (!framesCurrent_ && refused)
        text = QStringLiteral("Texte refusé, trames précédentes affichées : ") + text;
    else if (!framesCurrent_)
        text = QStringLiteral("Calcul des trames annulé, trames précédentes affichées : ") + text;
    status_->setText(text);
}

QString AtelierWindow::receiverText() const {
    return QString::fromStdString(
        frame::receiverSetting(state_.mismatchHundredths, state_.receiverRate));
}

void AtelierWindow::showForScreen() {
    const QSize available = screen()->availableSize();
    if (fullScreen_ || presenting_)
        showFullScreen();
    else if (available.width() <= 1366 || available.height() <= 800)
        showMaximized();
    else
        show();
}

void AtelierWindow::showCursor(std::optional<std::size_t> cell) {
    cursorStatus_->setText(cell && content_ && *cell < content_->cells.size()
                               ? cellStatus(*content_, *cell)
                               : QString());
}

// "b3 : donnée, poids 8 → 1", with what the receiver read where it read otherwise.
void AtelierWindow::showCaption() {
    const std::optional<std::size_t> cell = view_->focusedCell();
    if (!cell || !content_ || *cell >= content_->cells.size()) {
        caption_->setText(QString::fromUtf8(frame::kStepHint));
        return;
    }
    const document::HandoutContent& content = *content_;
    const auto read =
        frame::readingOfCell(content.cells, *cell, content.received, content.sentFrames);
    caption_->setText(
        QString::fromStdString(frame::bitCaption(content.cells[*cell].bit, content.format, read)));
}

void AtelierWindow::showSummary() {
    if (!content_)
        return summary_->clear();
    std::vector<std::size_t> wrong;
    for (std::size_t i = 0; i < content_->received.size(); ++i)
        if (!frame::readRight(content_->received[i], content_->sentValue(i)))
            wrong.push_back(i + 1);
    summary_->setText(QString::fromStdString(frame::verdictsLine(
        content_->received.size(), wrong, state_.mismatchHundredths, state_.receiverRate)));
    QPalette colours = summary_->palette();
    colours.setColor(QPalette::WindowText,
                     wrong.empty() ? QColor(0x1b, 0x5e, 0x20) : QColor(0xb7, 0x1c, 0x1c));
    summary_->setPalette(colours);
}

void AtelierWindow::setTextScale(double scale) {
    textScale_ = std::clamp(scale, kSmallestTextScale, kLargestTextScale);
    if (largerText_) {
        largerText_->setEnabled(textScale_ < kLargestTextScale);
        smallerText_->setEnabled(textScale_ > kSmallestTextScale);
    }
    applyTextScale();
}

void AtelierWindow::stepTextScale(int steps) {
    setTextScale(textScale_ + steps * kTextScaleStep);
}

// What a back row needs on this screen: the line's smallest labels 26 px tall at 720 lines, and
// as large a share of the screen on a taller one.
double AtelierWindow::presentationScale() const {
    const QScreen* shown = screen();
    const double lines = shown ? shown->geometry().height() : kPresentationLines;
    return kPresentationScale * std::max(1.0, lines / kPresentationLines);
}

void AtelierWindow::applyTextScale() {
    const double scale = presenting_ ? std::max(textScale_, presentationScale()) : textScale_;
    view_->setTextScale(scale);
    // Controls and readings whose capitals stand as tall as the line's smallest labels.
    const double widgets =
        presenting_
            ? std::max(textScale_, kSummaryPixels * presentationScale() / kPresentationScale /
                                       QFontInfo(QApplication::font()).pixelSize())
            : textScale_;
    if (scopePanel_)
        scopePanel_->setTextScale(scale, widgets);
    legend_->setTextScale(presenting_ ? std::max(textScale_, 1.5) : textScale_);
    // The list is read from the back of the room too.
    QFont font = QApplication::font(verdicts_);
    font.setPointSizeF(font.pointSizeF() * textScale_);
    verdicts_->setFont(font);
    const double pixels = presenting_ ? presentationScale() / kPresentationScale : 0;
    QFont caption = QApplication::font(caption_);
    if (presenting_)
        caption.setPixelSize(static_cast<int>(std::lround(kCaptionPixels * pixels)));
    else
        caption.setPointSizeF(caption.pointSizeF() * 1.5 * textScale_);
    caption.setBold(true);
    caption_->setFont(caption);
    QFont summary = QApplication::font(summary_);
    if (presenting_)
        summary.setPixelSize(static_cast<int>(std::lround(kSummaryPixels * pixels)));
    summary_->setFont(summary);
}

void AtelierWindow::setPresentation(bool on) {
    if (on == presenting_)
        return;
    presenting_ = on;
    {
        const QSignalBlocker quiet(presentation_);
        presentation_->setChecked(on);
    }
    // The desk's zoom and presentation mode's are kept apart: a class sees a frame at a time.
    if (on)
        deskBits_ = view_->bitsShown();
    else
        presentationBits_ = view_->bitsShown();
    for (QWidget* band : {controlBand_, playBar_, verdictColumn_, static_cast<QWidget*>(menuBar()),
                          static_cast<QWidget*>(statusBar())})
        band->setVisible(!on);
    screens_->tabBar()->setVisible(!on);
    summary_->setVisible(on);
    for (QShortcut* key : remote_)
        key->setEnabled(on);
    if (on) {
        showFullScreen();
    } else if (fullScreen_) {
        showFullScreen();
    } else {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    }
    applyTextScale();
    if (on) {
        // A frame and a bit either side of it: the class sees one character at a time.
        const double frameBits = content_ ? frame::frameHalfBits(content_->format) / 2.0 : 11;
        view_->setBitsShown(presentationBits_ > 0 ? presentationBits_ : frameBits + 2);
        (scopeShown() ? static_cast<QWidget*>(scopePanel()->view()) : view_)->setFocus();
    } else {
        view_->setBitsShown(deskBits_);
    }
    showSummary();
    showCaption();
}

void AtelierWindow::setFullScreen(bool on) {
    fullScreen_ = on;
    {
        const QSignalBlocker quiet(fullScreenAction_);
        fullScreenAction_->setChecked(on);
    }
    if (presenting_)
        return; // presentation mode keeps the whole screen; leaving it comes back to this
    setWindowState(on ? windowState() | Qt::WindowFullScreen
                      : windowState() & ~Qt::WindowFullScreen);
}

void AtelierWindow::stepBit(int direction) {
    if (scopeShown())
        return scopePanel()->stepActiveCursor(direction);
    view_->setFocus();
    view_->stepCell(direction);
}

void AtelierWindow::goToEnd(bool last) {
    if (scopeShown())
        return scopePanel()->view()->setCursorDiv(scopePanel()->view()->activeCursor(),
                                                  last ? frame::kScopeColumns : 0);
    if (!content_ || content_->cells.empty())
        return;
    view_->setFocus();
    view_->setFocusedCell(last ? content_->cells.size() - 1 : 0);
}

void AtelierWindow::playOrSwap() {
    if (scopeShown())
        return scopePanel()->view()->setActiveCursor(1 - scopePanel()->view()->activeCursor());
    view_->setFocus();
    view_->setPlaying(!view_->playing());
}

ViewSettings AtelierWindow::viewSettings() const {
    ViewSettings settings;
    settings.presentation = presenting_;
    settings.fullScreen = fullScreen_;
    settings.textScale = textScale_;
    settings.deskBits = presenting_ ? deskBits_ : view_->bitsShown();
    settings.presentationBits = presenting_ ? view_->bitsShown() : presentationBits_;
    settings.port = serialPanel_ ? serialPanel_->portName() : serialKept_.port;
    settings.loopMs = serialPanel_ ? serialPanel_->chosenLoopPeriod() : serialKept_.loopMs;
    return settings;
}

void AtelierWindow::applyViewSettings(const ViewSettings& settings) {
    serialKept_ = settings;
    if (serialPanel_) {
        serialPanel_->setPortName(settings.port);
        if (settings.loopMs > 0)
            serialPanel_->setChosenLoopPeriod(settings.loopMs);
    }
    setTextScale(settings.textScale);
    presentationBits_ = settings.presentationBits;
    deskBits_ = settings.deskBits;
    setFullScreen(settings.fullScreen);
    if (settings.presentation)
        setPresentation(true);
    else if (settings.deskBits > 0)
        view_->setBitsShown(settings.deskBits);
}

} // namespace quarnel::atelier
