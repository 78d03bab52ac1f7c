#pragma once
// The Lumenfall edition's mascot at the side of the desktop home page. It plays its vector animation with a
// fade in over the first 500 ms and out over the last 1000 ms, leaves the layout for 3 s and plays again;
// with the animation switched off it shows a still image, and it can be hidden altogether (an 800-ms fade,
// or at once for the still image). A tap opens the about pane of the settings and makes its switches blink.
// Every timer runs on the Scheduler, so the whole timeline runs on the fake clock in tests. Its frame tick runs
// only while a play or a fade runs and the mascot is on screen; hidden, a play holds where it is and goes on
// when shown again, and a play that falls due while hidden waits until then.
#include <memory>
#include <optional>

#include <QPointer>
#include <QWidget>

#include "gen/asset_gen_image.h"
#include "platform/lottie_animation.h"
#include "platform/scheduler.h"
#include "view/util/frame_ticker.h"
#include "view/pombit/pombit_timer_manager.h"
#include "view/pombit/random_image_selector.h"

class StateHolders;
class MessageBarHost;
class MyTooltip;
class AssetImageWidget;
class QGraphicsOpacityEffect;

// A 0..1 animation controller on the scheduler's clock (value listener and completion, like the toolkit's).
class PombitController {
public:
    std::optional<Millis> duration;
    double value() const { return _value; }
    bool isAnimating() const { return _running; }
    // Runs forward from the current value to 1, one whole run per duration.
    void forward();
    void stop() { _running = false; }
    // Holds the value where it is now (a later forward() goes on from there); false when the play had ended.
    bool pause();
    // Stops and sets the value (listeners hear it).
    void setValue(double v);
    void reset() { setValue(0); }
    // Brings the value to the clock; reports completion once it reaches 1.
    void tick();

    std::function<void()> onValue;
    std::function<void()> onCompleted;

private:
    double _value = 0;
    bool _running = false;
    double _startValue = 0;
    Millis _startTime{0};
};

class PombitAnimationWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr Millis fadeDuration{800};
    static QString defaultAnimationPath() { return QStringLiteral(":/assets/pombit.json"); }

    // The default animation over the state holders the page is handed.
    explicit PombitAnimationWidget(StateHolders& holders, QWidget* parent = nullptr);
    // Tests: their own holders and animation file.
    PombitAnimationWidget(StateHolders& holders, QString animationPath, QWidget* parent = nullptr);
    ~PombitAnimationWidget() override;

    // Opacity of each play at controller value `value` of an animation durationMs long.
    static double targetOpacity(double value, int durationMs);
    // An animation's length in whole milliseconds (fractions dropped); 0 without a frame rate.
    static int wholeMilliseconds(int frames, double frameRate);

    // Where the hidden-state message goes; by default the home page's host found above this widget.
    void setMessageBarHost(MessageBarHost* host) { _host = host; }

    // One frame: the controller and the fade catch up with the clock (the ticker does this every 16 ms).
    void pumpFrame();
    // The frame tick is running.
    bool ticking() const { return _ticker && _ticker->ticking(); }
    // A play held while the mascot is off screen.
    bool paused() const { return _pausedPlay || _startWhenShown; }
    // The mascot's tap.
    void tap();

    bool visibleFlag() const { return _visible; }
    bool firstLoadPending() const { return _firstLoad; }
    bool userChanged() const { return _userChanged; }
    double fadeOpacity() const;
    double fadeTarget() const { return _fadeTarget; }
    bool fading() const { return _fadeRunning; }
    double animationOpacity() const { return _animationOpacity; }
    const PombitController& controller() const { return _controller; }
    std::optional<AssetGenImage> currentStaticImage() const { return _currentStaticImage; }
    bool showsAnimationPlayer() const;
    QString hintMessage() const;
    MyTooltip* tooltip() const { return _tooltip; }
    QWidget* tapArea() const { return _tapArea; }
    const LottieAnimation& animation() const { return _animation; }
    bool animationLoaded() const { return _animation.isValid(); }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

Q_SIGNALS:
    // The player reported the animation file's composition for the first time (after the first-load rule).
    void compositionLoaded();

private:
    friend class PombitPlayerView;

    void setUp();
    void rebuild();
    void onFirstLoad();
    void startAnimation();
    void stopMascot();
    void onProgress();
    void onCompleted();
    void onAppearanceChanged(bool shown);
    void onAnimationChanged(bool on);
    void onFadeEnd();
    void setFadeOpacity(double v);
    void setVisibleFlag(bool v);
    void showHiddenMessage();
    void ensureTicker();
    // Starts a play now when on screen, else once shown.
    void startWhenOnScreen();
    void requestLoad();
    MessageBarHost* host() const;
    bool appearance() const;
    bool animationOn() const;

    StateHolders& _holders;
    QString _animationPath;
    LottieAnimation _animation;
    bool _loadRequested = false;
    TimerHandle _loadTask;

    bool _firstLoad = true;
    bool _userChanged = false;
    bool _visible = false;
    PombitTimerManager _timerManager;
    RandomImageSelector _imageSelector;
    std::optional<AssetGenImage> _currentStaticImage;
    PombitController _controller;

    double _fadeTarget = 1;
    double _fadeFrom = 1;
    Millis _fadeStart{0};
    bool _fadeRunning = false;
    double _animationOpacity = 1;

    FrameTicker* _ticker = nullptr;
    bool _pausedPlay = false;
    bool _startWhenShown = false;
    TimerHandle _fadeStep;
    MessageBarHost* _host = nullptr;

    QWidget* _box = nullptr;
    MyTooltip* _tooltip = nullptr;
    QWidget* _tapArea = nullptr;
    QWidget* _player = nullptr;
    AssetImageWidget* _still = nullptr;
    QGraphicsOpacityEffect* _fadeEffect = nullptr;
};
