#pragma once

#include "atelier_state.h"
#include "error_marks.h"
#include "handout.h"
#include "save_frames.h"

#include <QMainWindow>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QTabWidget;

class QToolButton;

namespace quarnel::atelier {

class BackgroundWork;
class ContentWork;
class ErrorPanel;
class FormatPanel;
class FrameView;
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
    // given whole to it.
    void showForScreen();
    void setTextScale(double scale);

signals:
    // After every change of the state, by the controls, a click on the line or setState.
    void stateChanged();
    // "Fichier" > "Enregistrer sous…" and "Copier la commande": what they do is wired outside.
    void saveAsRequested();
    void copyCommandRequested();

private:
    QWidget* controlBand();
    QWidget* verdictPanel();
    void buildMenus();
    void controlsChanged();
    void recompute();
    void showContent(std::shared_ptr<const document::HandoutContent> content);
    void showNoFrames();
    void cellActivated(std::size_t cell);
    void clearErrors();
    void showStatus();
    void showCursor(std::optional<std::size_t> cell);
    QString receiverText() const;
    QWidget* playBar();
    void showReceived(const std::vector<serial::ReceivedByte>& bytes);
    void stepTextScale(int steps);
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
    SavedFile lastSaved_;          // where "Enregistrer sous…" opens, and with which type
    QAction* fromRight_ = nullptr; // "Début de la trame à droite"
    QAction* largerText_ = nullptr;
    QAction* smallerText_ = nullptr;
};

} // namespace quarnel::atelier
