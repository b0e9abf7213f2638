#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "presentation_painter.h"
#include "rotaxis/engine/drawing_format.h"
#include "rotaxis/engine/handout.h"
#include "rotaxis/engine/session.h"

class QTimer;
class SessionActions;
class SessionModel;

// The Presentation window: the session's Presentation scene drawn again for
// a projector, as large as the window, in the session's look, with thick
// antialiased lines, labels and the step on show. It follows the turn and
// the view as the 500 x 500 picture does, or shows the fields before a
// Start, or the decomposition of the turn, and never changes that picture.
class PresentationWindow : public QWidget {
    Q_OBJECT

public:
    // A handout's caption for a drawing that shows `shown` (its legend).
    using HandoutCaptionSource = std::function<QStringList(const QString& shown)>;

    explicit PresentationWindow(SessionModel& model);

    SessionActions& Actions() const { return *actions_; }
    const rotaxis::PresentationLook& Look() const;

    // The decomposition's clock ticks every DecompositionPlay::kTickMilliseconds
    // while a factor moves, unless it is driven by hand.
    bool ShowingDecomposition() const;
    void DriveDecompositionByHand();
    void TickDecomposition();
    // Where the play stands; the start before the mode is entered.
    rotaxis::DecompositionMoment Moment() const;
    bool DecompositionPaused() const;

    // The lesson's description and the fields' reading, unless replaced.
    void SetHandoutCaptionSource(HandoutCaptionSource source) { handoutCaptionSource_ = std::move(source); }
    // Writes the presentation as `format`, or else `path`'s type, at `size`
    // (for PNG). Returns why it could not, or an empty text.
    // A page makes the PDF a handout on that paper, with its caption.
    QString SaveTo(const QString& path, QSize pngSize, std::optional<rotaxis::DrawingFormat> format = std::nullopt,
                   std::optional<rotaxis::HandoutPage> page = std::nullopt) const;

public slots:
    // Asks where, with a PNG in the pictures folder offered, and saves the
    // presentation as PNG, SVG or PDF by the file's type.
    void SaveAs();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The window's own keys come before the turn's: the decomposition's
    // arrows, Space and Esc while it shows, ahead of the turn's shortcuts and
    // of leaving full screen.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void DoFrontEndAction(const QString& id);
    void FollowDecomposition();
    void ToggleFullScreen();
    void LeaveFullScreen();

private:
    void SetupActions();
    // What is drawn now, with the heading of the lesson's description or
    // without it.
    struct Drawn {
        rotaxis::PresentationScene scene;
        std::optional<StageCaption> caption;
    };
    Drawn SceneOnShow(bool headed) const;
    QAction* OwnActionFor(const QKeyEvent& key) const;

    SessionModel& model_;
    SessionActions* actions_ = nullptr;
    HandoutCaptionSource handoutCaptionSource_;
    QTimer* decompositionClock_ = nullptr;
    bool decompositionByHand_ = false;
};
