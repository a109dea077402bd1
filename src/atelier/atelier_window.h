#pragma once

#include "atelier_settings.h"
#include "atelier_state.h"
#include "capture_opening.h"
#include "error_marks.h"
#include "handout.h"
#include "save_frames.h"
#include "state_history.h"

#include <QMainWindow>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QGroupBox;
class QLabel;
class QShortcut;
class QTabWidget;
class QToolButton;

namespace quarnel::atelier {

class BackgroundWork;
class ContentWork;
class ErrorPanel;
class FormatPanel;
class FrameView;
class LegendBar;
class PhysicalPanel;
class ReceiverPanel;
class ScopePanel;
class SerialPanel;
class TextPanel;
class VerdictList;

// "Atelier de la trame": a text's frames drawn live as the controls change, with what a
// receiver reads of them and the errors a click puts into them.
class AtelierWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit AtelierWindow(QWidget* parent = nullptr);
    ~AtelierWindow() override;

    // Everything the window shows comes from this state: the controls, the receiver and the
    // errors flipped by hand. It may hold input the frame model refuses (see framesCurrent).
    const AtelierState& state() const { return state_; }
    void setState(const AtelierState& state);

    // The frames drawn: those of the state, or, while its text is refused, the last ones that
    // could be drawn.
    std::shared_ptr<const document::HandoutContent> content() const { return content_; }
    bool framesCurrent() const { return framesCurrent_; }
    // The state's frames are being worked out beside the window (a long noisy line).
    bool framesPending() const;

    FrameView* frameView() const { return view_; }
    // The oscilloscope's tab, built the first time it is asked for.
    ScopePanel* scopePanel();
    // Shows the window as the program starts it: a projector's screen, 1280 × 720 or so, is
    // given whole to it; full screen or in presentation mode when it was left so.
    void showForScreen();
    // The text size the teacher chose, 1 to 3; presentation mode draws at least as large as a
    // back row needs whatever it is.
    void setTextScale(double scale);
    double textScale() const { return textScale_; }

    // "Présentation" (F5, Esc to leave): the line or the scope with the whole screen, a caption
    // of the bit shown and a one-line summary of the verdicts, and the remote's keys.
    void setPresentation(bool on);
    bool presenting() const { return presenting_; }

    // How the window is shown, to keep with the session, and shown so again.
    ViewSettings viewSettings() const;
    void applyViewSettings(const ViewSettings& settings);

    // A capture of the line, as "Fichier › Ouvrir une capture…" and a file dropped on the
    // window open it: its bytes drawn in the format found, its trace on the scope. A file that
    // cannot be read is said so in a message box, and nothing changes.
    void openCaptureFile(const QString& path);
    // The capture shown beside the model, while its bytes are the text's.
    const std::optional<OpenedCapture>& openedCapture() const { return capture_; }

protected:
    // Ctrl+Z and Ctrl+Maj+Z go to the window's history from every field of it: a field's own
    // undo would take back its text alone, out of step with the lesson's.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // After every change of the state, by the controls, a click on the line or setState.
    void stateChanged();
    // "Fichier" > "Enregistrer sous…" and "Copier la commande": what they do is wired outside.
    void saveAsRequested();
    void copyCommandRequested();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* controlBand();
    void showCaptureState();
    QWidget* verdictPanel();
    QWidget* lineColumn();
    void buildMenus();
    void buildRemote();
    void controlsChanged();
    // Keeps `before` for "Annuler" when the state has moved on from it.
    void record(const AtelierState& before, StateHistory::Change change);
    void restore(const AtelierState& state); // an undo or a redo
    void updateHistoryActions();
    void recompute();
    void showContent(std::shared_ptr<const document::HandoutContent> content);
    void showNoFrames();
    void cellActivated(std::size_t cell);
    void clearErrors();
    void showStatus();
    void showCursor(std::optional<std::size_t> cell);
    void showCaption();
    void showSummary();
    // The remote's keys: the next bit (+1) or the one before (-1) in time, the line's ends,
    // play or pause; on the scope's screen the active cursor instead.
    void stepBit(int direction);
    void goToEnd(bool last);
    void playOrSwap();
    void applyTextScale();
    double presentationScale() const;
    QString receiverText() const;
    QWidget* playBar();
    void showReceived(const std::vector<serial::ReceivedByte>& bytes);
    void stepTextScale(int steps);
    void setFullScreen(bool on);
    void screenChanged();
    void showScope(bool shown); // the scope's tab, or the frames'
    bool scopeShown() const;
    SerialPanel* serialPanel();

    AtelierState state_;
    std::shared_ptr<const document::HandoutContent> content_;
    bool framesCurrent_ = false;
    ContentWork* contentWork_ = nullptr; // works the content out, beside the window when long
    BackgroundWork* saveWork_ = nullptr; // writes a long file beside the window

    TextPanel* textPanel_;
    FormatPanel* formatPanel_;
    ReceiverPanel* receiverPanel_;
    ErrorPanel* errorPanel_;
    PhysicalPanel* physicalPanel_;
    FrameView* view_;
    QWidget* scopePage_;
    ScopePanel* scopePanel_ = nullptr;
    QTabWidget* screens_; // "Trames" or "Oscilloscope"
    VerdictList* verdicts_;
    QToolButton* serialShown_;                   // "Port série", opens the panel below it
    SerialPanel* serialPanel_ = nullptr;         // built the first time it is opened
    std::vector<serial::ReceivedByte> received_; // since "Recevoir" was pressed, the latest
    QLabel* status_;
    QLabel* cursorStatus_;         // where the cursor or the focused bit stands
    QWidget* controlBand_;
    QWidget* playBar_;
    QWidget* verdictColumn_;
    QLabel* summary_; // the verdicts in one line, in presentation mode
    QLabel* caption_; // the bit shown: its role and its value
    LegendBar* legend_;
    StateHistory history_;
    bool restoring_ = false;
    double textScale_ = 1;
    bool presenting_ = false;
    bool fullScreen_ = false;
    double deskBits_ = 0;            // the zoom at the desk, while presentation mode has its own
    double presentationBits_ = 0;    // 0 until presentation mode has been shown: one frame
    ViewSettings serialKept_;        // the port and loop period until the panel is built
    std::vector<QShortcut*> remote_; // live in presentation mode only
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* presentation_ = nullptr;
    QAction* fullScreenAction_ = nullptr;
    SavedFile lastSaved_;          // where "Enregistrer sous…" opens, and with which type
    QAction* fromRight_ = nullptr; // "Début de la trame à droite"
    QAction* largerText_ = nullptr;
    QAction* smallerText_ = nullptr;
    std::optional<OpenedCapture> capture_;
    QGroupBox* formatBox_ = nullptr; // its title says when the format is the capture's
};

} // namespace quarnel::atelier
