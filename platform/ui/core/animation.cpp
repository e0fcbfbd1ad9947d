/*
 * Turns a block of property changes into timed view animations. run() points the file-wide
 * gRecording at a fresh Recording while the block runs, and views report their frame and alpha
 * from before each change through recordFrameChange and recordAlphaChange, which build one Track
 * per view. run() then reads each view's new values as targets, puts the views back at their old
 * values and hands the tracks to a ViewAnimation. That is a QVariantAnimation from 0 to 1 that
 * writes eased or spring-shaped values back to the views on each tick. Live animations sit in a
 * shared set so they can be counted or jumped to their end.
 */
#include "platform/ui/core/animation.h"

#include "platform/ui/core/animation_recorder.h"
#include "platform/ui/core/view.h"

#include <QEasingCurve>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>
#include <set>
#include <vector>

namespace ui {

namespace {

constexpr int kMillisecondsPerSecond = 1000;
// A spring counts as settled when what is left of its swing is this part of the distance.
constexpr double kSpringSettledRemainder = 0.001;

// When set, run() calls the completion at once and leaves the views at the values the block gave
// them, with no animation object made.
bool gFinishImmediately = false;

// One view's animated properties; each flag says whether its from/to pair is in use. The QPointer
// goes null if the view is destroyed mid-animation, and such tracks are then skipped.
struct Track {
    QPointer<View> view;
    bool hasFrame = false;
    QRectF fromFrame, toFrame;
    bool hasAlpha = false;
    double fromAlpha = 1, toAlpha = 1;
};

struct Recording {
    std::vector<Track> tracks;

    // Linear search, so each view gets one track per block. The returned reference is valid only
    // until the next push_back, so callers use it at once.
    Track& trackOf(View* view) {
        for (Track& track : tracks) {
            if (track.view == view) {
                return track;
            }
        }
        tracks.push_back(Track{view});
        return tracks.back();
    }
};

// The Recording of the block now running, or nullptr outside any animate call; change reports from
// views are dropped while it is null.
Recording* gRecording = nullptr;

QEasingCurve curveOf(unsigned options) {
    // Masks the two curve bits so flags mix freely: EaseOut | AllowUserInteraction is (2<<16)|2,
    // which masks to 2<<16 and gives OutQuad. EaseInOut is 0, so having no curve bits falls to the
    // default InOutQuad.
    switch (options & AnimationOptionCurveLinear) {
    case AnimationOptionCurveEaseIn:
        return QEasingCurve::InQuad;
    case AnimationOptionCurveEaseOut:
        return QEasingCurve::OutQuad;
    case AnimationOptionCurveLinear:
        return QEasingCurve::Linear;
    default:
        return QEasingCurve::InOutQuad;
    }
}

// Position of a spring released at 0 towards 1 at time `t` (seconds), tuned to settle at `duration`.
double springProgress(double t, double duration, double damping, double velocity) {
    // A damping of 0 or below would leave the divisor below zero or at nothing, so it is raised to
    // 0.05.
    const double zeta = std::max(0.05, damping);
    // omega makes the decay envelope exp(-min(zeta,1)·omega·t) shrink to kSpringSettledRemainder
    // at t = duration: -ln 0.001 ≈ 6.91, so damping 1 over 0.5 s gives omega ≈ 13.8 per second.
    const double omega = -std::log(kSpringSettledRemainder) / (std::min(zeta, 1.0) * duration);
    // All ratios of 1 and above take the critically damped form, so they settle alike. In both
    // forms the value is 0 at t = 0 and its slope there equals velocity, in whole distances per
    // second.
    if (zeta >= 1) {
        return 1 - std::exp(-omega * t) * (1 + (omega - velocity) * t);
    }
    // Underdamped: oscillates at the damped frequency omegaD, overshooting 1 before settling.
    const double omegaD = omega * std::sqrt(1 - zeta * zeta);
    return 1 - std::exp(-zeta * omega * t) *
                   (std::cos(omegaD * t) + (zeta * omega - velocity) / omegaD * std::sin(omegaD * t));
}

// Each of x, y, width and height moves on its own; a spring's progress above 1 carries the
// rectangle past `to`.
QRectF interpolate(const QRectF& from, const QRectF& to, double progress) {
    return {from.x() + (to.x() - from.x()) * progress, from.y() + (to.y() - from.y()) * progress,
            from.width() + (to.width() - from.width()) * progress,
            from.height() + (to.height() - from.height()) * progress};
}

// One animate call: its tracks, its timing and its completion.
class ViewAnimation : public QVariantAnimation {
public:
    // Times are in seconds; damping and velocity are read only when spring is set.
    struct Timing {
        double duration = 0;
        double delay = 0;
        unsigned options = 0;
        bool spring = false;
        double damping = 1;
        double velocity = 0;
    };

    ViewAnimation(std::vector<Track> tracks, const Timing& timing, std::function<void(bool)> completion)
        : _tracks(std::move(tracks))
        , _timing(timing)
        , _curve(curveOf(timing.options))
        , _completion(std::move(completion)) {
        // Registered at construction, so hasRunningAnimations counts it even while its delay is
        // pending.
        running().insert(this);
        setStartValue(0.0);
        setEndValue(1.0);
        // Qt takes whole milliseconds: 0.25 s gives 250, and a zero or negative duration is raised
        // to 1 ms so the animation still ends through the normal signal.
        setDuration(std::max(1, int(timing.duration * kMillisecondsPerSecond)));
        connect(this, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { apply(value.toDouble()); });
        connect(this, &QAbstractAnimation::finished, this, [this] { finish(); });
    }
    ~ViewAnimation() override { running().erase(this); }
    ViewAnimation(const ViewAnimation&) = delete;
    ViewAnimation& operator=(const ViewAnimation&) = delete;

    static std::set<ViewAnimation*>& running() {
        static std::set<ViewAnimation*> animations;
        return animations;
    }

    // A delay of 0.3 s becomes a 300 ms single-shot timer tied to this object, so the timer goes
    // with it; if finish() ran during the wait, the timer does not start it.
    void begin() {
        if (_timing.delay <= 0) {
            start();
            return;
        }
        QTimer::singleShot(int(_timing.delay * kMillisecondsPerSecond), this, [this] {
            if (!_done) {
                start();
            }
        });
    }

    // _done makes repeated calls no-ops, whether they come from the finished signal or from
    // finishRunningAnimations. The animation leaves the running set before the completion runs, so
    // the completion sees it gone. Deletion waits for the event loop because this may run inside
    // one of its own signals.
    void finish() {
        if (_done) {
            return;
        }
        _done = true;
        stop();
        apply(1.0);
        running().erase(this);
        if (_completion) {
            _completion(true);
        }
        deleteLater();
    }

private:
    // linear is the animation's 0–1 value. A spring maps it back to seconds: duration 0.5 and
    // linear 0.4 give t = 0.2 s. Reaching 1 snaps progress to exactly 1, since a spring has not
    // fully settled at its end.
    void apply(double linear) {
        double progress = linear;
        if (linear >= 1) {
            progress = 1;
        } else if (_timing.spring) {
            progress = springProgress(linear * _timing.duration, _timing.duration, _timing.damping,
                                      _timing.velocity);
        } else {
            progress = _curve.valueForProgress(linear);
        }
        for (const Track& track : _tracks) {
            if (!track.view) {
                continue;
            }
            if (track.hasFrame) {
                track.view->setFrame(interpolate(track.fromFrame, track.toFrame, progress));
            }
            if (track.hasAlpha) {
                track.view->setAlpha(track.fromAlpha + (track.toAlpha - track.fromAlpha) * progress);
            }
        }
    }

    std::vector<Track> _tracks;
    Timing _timing;
    QEasingCurve _curve;
    std::function<void(bool)> _completion;
    bool _done = false;
};

// The outer recording is saved and restored, so a nested animate call records into its own
// Recording. Even when no track is left, an animation still runs for the full duration before
// calling completion with true.
void run(const ViewAnimation::Timing& timing, const std::function<void()>& animations,
         std::function<void(bool)> completion) {
    Recording recording;
    Recording* outer = gRecording;
    gRecording = &recording;
    if (animations) {
        animations();
    }
    gRecording = outer;
    if (gFinishImmediately) {
        if (completion) {
            completion(true);
        }
        return;
    }
    std::vector<Track> tracks;
    for (Track& track : recording.tracks) {
        if (!track.view) {
            continue;
        }
        track.toFrame = track.view->frame();
        track.toAlpha = track.view->alpha();
        // A property that ended where it started, such as a view moved away and back, is dropped.
        track.hasFrame = track.hasFrame && track.fromFrame != track.toFrame;
        track.hasAlpha = track.hasAlpha && track.fromAlpha != track.toAlpha;
        // Views go back to their starting values so the first frame shows no jump; the animation
        // then carries them to toFrame and toAlpha.
        if (track.hasFrame) {
            track.view->setFrame(track.fromFrame);
        }
        if (track.hasAlpha) {
            track.view->setAlpha(track.fromAlpha);
        }
        if (track.hasFrame || track.hasAlpha) {
            tracks.push_back(track);
        }
    }
    (new ViewAnimation(std::move(tracks), timing, std::move(completion)))->begin();
}

} // namespace

// Only the first report per view in a block is kept, so the track starts from the value before the
// block even if the block changed the frame several times.
void recordFrameChange(View* view, const QRectF& oldFrame) {
    if (!gRecording) {
        return;
    }
    Track& track = gRecording->trackOf(view);
    if (!track.hasFrame) {
        track.hasFrame = true;
        track.fromFrame = oldFrame;
    }
}

void recordAlphaChange(View* view, double oldAlpha) {
    if (!gRecording) {
        return;
    }
    Track& track = gRecording->trackOf(view);
    if (!track.hasAlpha) {
        track.hasAlpha = true;
        track.fromAlpha = oldAlpha;
    }
}

void animate(double duration, const std::function<void()>& animations, std::function<void(bool)> completion) {
    animate(duration, 0, AnimationOptionNone, animations, std::move(completion));
}

void animate(double duration, double delay, unsigned options, const std::function<void()>& animations,
             std::function<void(bool)> completion) {
    run({duration, delay, options}, animations, std::move(completion));
}

void animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                       unsigned options, const std::function<void()>& animations,
                       std::function<void(bool)> completion) {
    run({duration, delay, options, true, dampingRatio, initialVelocity}, animations, std::move(completion));
}

// Turning it on also finishes whatever is already running, so no earlier animation is left going.
void setAnimationsFinishImmediately(bool immediately) {
    gFinishImmediately = immediately;
    if (immediately) {
        finishRunningAnimations();
    }
}

bool animationsFinishImmediately() {
    return gFinishImmediately;
}

// Reads the set's first element afresh on each pass, because finish() erases it. A completion may
// start new animations, and these are then finished too, unless immediate mode makes them complete
// without joining the set.
void finishRunningAnimations() {
    while (!ViewAnimation::running().empty()) {
        (*ViewAnimation::running().begin())->finish();
    }
}

bool hasRunningAnimations() {
    return !ViewAnimation::running().empty();
}

} // namespace ui
