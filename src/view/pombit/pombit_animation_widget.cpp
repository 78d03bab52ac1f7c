/*
 * Runs a mascot that plays an animation or stands as a still picture, and fades or hides it as the
 * settings change. What shows depends on the appearance setting, the animation setting and
 * _visible, which turns false between plays while the appearance setting stays on. rebuild()
 * applies this state to the widgets, so code that changes _visible calls it afterwards. The ticker
 * drives pumpFrame(), which advances the controller and any fade; the controller reports back
 * through onProgress() and onCompleted(), and the latter schedules the next play. The animation is
 * loaded when first needed, and no play starts before its duration is known.
 */
#include "view/pombit/pombit_animation_widget.h"

#include <cmath>

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "platform/logger.h"
#include "services/message_bar_host.h"
#include "state/providers.h"
#include "view/common/message_bar_host_widget.h"
#include "view/common/my_tooltip.h"
#include "view/common/tap_area.h"
#include "view/util/size_extension.h"

// --- controller ---

void PombitController::forward() {
    if (!duration || duration->count() <= 0) return;
    // Plays on from the current value, so a paused play resumes where it stood; the time spent
    // paused is not counted because the start time is taken anew.
    _startValue = _value;
    _startTime = scheduler().now();
    _running = true;
}

// Catches up with the clock first. If that completes the play, onCompleted has run and the result
// is false: there is nothing to resume.
bool PombitController::pause() {
    tick();  // may complete the play
    if (!_running) return false;
    _running = false;
    return true;
}

void PombitController::setValue(double v) {
    _running = false;
    _value = std::clamp(v, 0.0, 1.0);
    if (onValue) onValue();
}

void PombitController::tick() {
    if (!_running || !duration || duration->count() <= 0) return;
    // Worked out from the clock, not added up per frame, so late frames do not slow the play: from
    // 0.4 with a duration of 3000, 600 ms later gives 0.4 + 0.2 = 0.6.
    const double elapsed = double((scheduler().now() - _startTime).count());
    const double v = _startValue + elapsed / double(duration->count());
    if (v >= 1) {
        _value = 1;
        // Cleared before the callbacks, which may reset the controller or start it again.
        _running = false;
        if (onValue) onValue();
        if (onCompleted) onCompleted();
        return;
    }
    if (v == _value) return;
    _value = v;
    if (onValue) onValue();
}

// --- content pieces ---

class PombitPlayerView : public QWidget {
public:
    explicit PombitPlayerView(PombitAnimationWidget* owner) : QWidget(owner), _owner(owner) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const LottieAnimation& a = _owner->_animation;
        if (!a.isValid() || width() <= 0 || height() <= 0) return;
        const int frames = a.frameCount();
        // Maps 0 to 1 onto the first to the last frame: with 90 frames, 0.5 gives 0.5 * 89 = 44.5,
        // rounded to frame 45.
        const int frame = frames > 1 ? int(std::lround(_owner->_controller.value() * (frames - 1))) : 0;
        // Scaled to cover the box, centred and cut at the box.
        const QSizeF own = QSizeF(a.defaultSize());
        if (own.isEmpty()) return;
        // The larger ratio covers the box: 100 by 200 in a box of 55 by 300 scales by 1.5 to 150
        // by 300, and drawing at x = -47.5 cuts both sides equally.
        const double scale = std::max(width() / own.width(), height() / own.height());
        const QSize size = (own * scale).toSize();
        // Rendered again for a new frame or size alone; a change of opacity redraws the kept
        // image.
        if (frame != _frame || size != _image.size()) {
            _image = a.renderFrame(frame, size);
            _frame = frame;
        }
        QPainter p(this);
        p.setOpacity(_owner->_animationOpacity);
        p.drawImage(QPointF((width() - _image.width()) / 2.0, (height() - _image.height()) / 2.0), _image);
    }

private:
    PombitAnimationWidget* _owner;
    QImage _image;
    int _frame = -1;
};

// --- widget ---

PombitAnimationWidget::PombitAnimationWidget(StateHolders& holders, QWidget* parent)
    : PombitAnimationWidget(holders, defaultAnimationPath(), parent) {}

PombitAnimationWidget::PombitAnimationWidget(StateHolders& holders, QString animationPath, QWidget* parent)
    : QWidget(parent), _holders(holders), _animationPath(std::move(animationPath)), _timerManager(this) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    _ticker = new FrameTicker(this, [this] {
        pumpFrame();
        return _controller.isAnimating() || _fadeRunning;
    });
    setUp();
}

// Timers, ticker and controller callbacks hold this, so they are stopped before the members go.
PombitAnimationWidget::~PombitAnimationWidget() {
    _timerManager.cancel();
    _ticker->stop();
    _fadeStep.cancel();
    _loadTask.cancel();
    _controller.onValue = nullptr;
    _controller.onCompleted = nullptr;
}

void PombitAnimationWidget::setUp() {
    _firstLoad = true;
    _userChanged = false;
    _visible = appearance();
    _currentStaticImage = _imageSelector.selectRandomImage();
    _controller.onValue = [this] { onProgress(); };
    _controller.onCompleted = [this] { onCompleted(); };

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addStretch(1);
    _box = new QWidget(this);
    _box->setAttribute(Qt::WA_TranslucentBackground);
    SizeExtension::onRescale(_box, [this] {
        _box->setFixedWidth(int(std::lround(SizeExtension::wMax(55))));
        updateGeometry();
    });
    _box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* boxLayout = new QVBoxLayout(_box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    // The mascot's area: a button that opens the About page, named by its hint.
    auto* area = new TapArea([this] { tap(); });
    area->setAttribute(Qt::WA_TranslucentBackground);
    auto* content = new QVBoxLayout(area);
    content->setContentsMargins(0, 0, 0, 0);
    _tapArea = area;
    _tapArea->setAccessibleName(hintMessage());
    _tooltip = new MyTooltip(hintMessage(), _tapArea, Millis(1000), _box);
    boxLayout->addWidget(_tooltip);
    outer->addWidget(_box);
    _fadeEffect = new QGraphicsOpacityEffect(_box);
    _fadeEffect->setOpacity(1);
    // Off at full opacity, because an enabled effect draws the whole box through an off-screen
    // image.
    _fadeEffect->setEnabled(false);
    _box->setGraphicsEffect(_fadeEffect);

    _holders.pombitAppearance.watch(this, [this](const bool& shown) { onAppearanceChanged(shown); });
    _holders.pombitAnimation.watch(this, [this](const bool& on) { onAnimationChanged(on); });
    _holders.navigation.watch(this, [this](const NavigationSection&) { rebuild(); });
    _holders.settingSubDisplay.watch(this, [this](const SettingSubDisplay&) { rebuild(); });
    rebuild();
}

bool PombitAnimationWidget::appearance() const { return _holders.pombitAppearance.value(); }
bool PombitAnimationWidget::animationOn() const { return _holders.pombitAnimation.value(); }

// Fades in over the first 500 ms and out over the last 1000. For a play of 5000 ms: 250 ms gives
// 0.5, 2000 ms gives 1, 4500 ms gives 500 / 1000 = 0.5.
double PombitAnimationWidget::targetOpacity(double value, int durationMs) {
    const int d = durationMs;
    const double t = std::round(value * d);
    double target;
    if (t <= 500) target = t / 500;
    else if (t < d - 1000) target = 1;
    else target = (d - t) / 1000;
    return std::clamp(target, 0.0, 1.0);
}

int PombitAnimationWidget::wholeMilliseconds(int frames, double frameRate) {
    // The negated comparison also catches NaN. A length of 0 makes forward() do nothing.
    if (frames <= 0 || !(frameRate > 0)) return 0;
    // The small allowance keeps an exact length (90 frames at 30 fps) from losing a millisecond to rounding.
    return static_cast<int>(std::floor(frames * 1000.0 / frameRate + 1e-6));
}

QString PombitAnimationWidget::hintMessage() const {
    const AppLocalizations& t = AppLocalizations::of();
    QString text = animationOn() ? t.pombitHintAnimationOn() : t.pombitHintAnimationOff();
    const bool aboutShown = _holders.navigation.value() == NavigationSection::settings &&
                            _holders.settingSubDisplay.value() == SettingSubDisplay::aboutApp;
    if (!aboutShown) text += t.pombitHintClickToSettings();
    return text;
}

bool PombitAnimationWidget::showsAnimationPlayer() const {
    return _visible && animationOn() && _player && _player->isVisibleTo(this);
}

QSize PombitAnimationWidget::sizeHint() const {
    if (!_visible) return {0, 0};
    return {int(std::lround(SizeExtension::wMax(55))), int(std::lround(SizeExtension::wMax(750)))};
}

double PombitAnimationWidget::fadeOpacity() const {
    if (!_fadeRunning) return _fadeTarget;
    const double t = double((scheduler().now() - _fadeStart).count()) / double(fadeDuration.count());
    if (t >= 1) return _fadeTarget;
    return _fadeFrom + (_fadeTarget - _fadeFrom) * t;
}

void PombitAnimationWidget::rebuild() {
    _box->setVisible(_visible);
    // A width limit of 0 gives the space back to the neighbours while the mascot is hidden.
    setMaximumWidth(_visible ? QWIDGETSIZE_MAX : 0);
    updateGeometry();
    if (_tooltip) _tooltip->setMessage(hintMessage());
    _tapArea->setAccessibleName(hintMessage());
    if (_visible) {
        QLayout* content = _tapArea->layout();
        if (animationOn()) {
            if (!_player) {
                _player = new PombitPlayerView(this);
                content->addWidget(_player);
            }
            _player->show();
            if (_still) _still->hide();
            requestLoad();
        } else {
            if (_player) _player->hide();
            if (_currentStaticImage && (!_still || _still->assetPath() != _currentStaticImage->path())) {
                if (_still) _still->deleteLater();
                // Whole in the box (thread and bird), standing on the box's lower edge: the box is lower than
                // the picture's own proportion leaves wherever the window is not very tall.
                _still = new AssetImageWidget(*_currentStaticImage, std::nullopt, std::nullopt, std::nullopt,
                                              BoxFit::contain, Qt::AlignHCenter | Qt::AlignBottom, _tapArea);
                _still->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
                _still->setAttribute(Qt::WA_TransparentForMouseEvents);
                content->addWidget(_still);
            }
            if (_still) _still->show();
        }
    }
    const double fade = fadeOpacity();
    _fadeEffect->setOpacity(fade);
    _fadeEffect->setEnabled(fade < 1);
    if (_player) _player->update();
}

void PombitAnimationWidget::requestLoad() {
    // Stays set after a failure too, so rebuild() may ask each time and still cause a single load;
    // without a loaded animation the player paints nothing.
    if (_loadRequested) return;
    _loadRequested = true;
    // The player reports its composition once the file is read, on a later turn of the event loop.
    _loadTask = scheduler().nextTurn(this, [this] {
        ensureAssetResources();  // the default file lives in the asset resource
        if (!_animation.load(_animationPath)) {
            logger().warning(QStringLiteral("mascot animation not loaded: ") + _animation.errorString());
            return;
        }
        onFirstLoad();
    });
}

void PombitAnimationWidget::onFirstLoad() {
    if (!_firstLoad) return;
    _firstLoad = false;
    _controller.duration = Millis(wholeMilliseconds(_animation.frameCount(), _animation.frameRate()));
    rebuild();
    // A setting changed during loading had no duration to play with, so its start is made up for
    // here; otherwise the first play waits for the initial timer.
    if (!animationOn() || _userChanged) {
        startAnimation();
    } else {
        _timerManager.scheduleInitialAnimation([this] { startWhenOnScreen(); });
    }
    Q_EMIT compositionLoaded();
}

// A play due off screen is put off until showEvent().
void PombitAnimationWidget::startWhenOnScreen() {
    if (FrameTicker::onScreen(this)) {
        startAnimation();
    } else {
        _startWhenShown = true;
    }
}

void PombitAnimationWidget::startAnimation() {
    // Drops a waiting timer, a put-off start and a held play, so that this start is not followed
    // by a second one from an older request.
    _timerManager.cancel();
    _startWhenShown = false;
    _pausedPlay = false;
    if (_controller.duration && _controller.duration->count() > 0 && animationOn()) {
        // The play fades in, so a paint before the first tick must not show the mascot at full
        // strength.
        _animationOpacity = 0;
        _controller.forward();
        ensureTicker();
    } else {
        _controller.stop();
        _controller.setValue(0);
    }
    setVisibleFlag(true);
}

void PombitAnimationWidget::onProgress() {
    if (!_controller.duration) return;
    const int d = int(_controller.duration->count());
    const double target = targetOpacity(_controller.value(), d);
    if (target != _animationOpacity) {
        _animationOpacity = target;
        if (_player) _player->update();
    } else if (_player) {
        _player->update();  // the next frame of the animation
    }
}

void PombitAnimationWidget::onCompleted() {
    // The mascot hides between plays though the appearance setting is still on.
    _visible = false;
    _fadeRunning = false;
    _animationOpacity = 1;
    rebuild();
    _controller.reset();
    if (appearance()) {
        _timerManager.scheduleNextAnimation([this] {
            if (appearance()) startWhenOnScreen();
        });
    }
}

void PombitAnimationWidget::onAppearanceChanged(bool shown) {
    _userChanged = true;
    if (shown) {
        // Comes before _visible is set: a hidden mascot takes the opacity at once, while one still
        // fading out turns back from where it is.
        setFadeOpacity(1);
        setVisibleFlag(true);
        startAnimation();
    } else {
        stopMascot();
    }
}

// With the animation on, the hiding is a fade that onFadeEnd() completes; a still picture goes at
// once, and a new one is picked for the next appearance.
void PombitAnimationWidget::stopMascot() {
    if (animationOn()) {
        setFadeOpacity(1);
        _fadeStep.cancel();
        // Shown again within the same turn: nothing to fade out.
        _fadeStep = scheduler().nextTurn(this, [this] {
            if (!appearance()) setFadeOpacity(0);
        });
    } else {
        _currentStaticImage = _imageSelector.selectRandomImage();
        setVisibleFlag(false);
    }
}

void PombitAnimationWidget::onFadeEnd() {
    if (appearance()) return;
    // Must be false before setFadeOpacity(1) below, which then sets the opacity without starting a
    // fade, ready for the next appearance.
    _visible = false;
    _controller.stop();
    _controller.setValue(0);
    setFadeOpacity(1);
    rebuild();
}

void PombitAnimationWidget::onAnimationChanged(bool on) {
    const bool shown = appearance();
    if (!on) {
        if (shown) {
            _currentStaticImage = _imageSelector.selectRandomImage();
            startAnimation();
        } else {
            stopMascot();
        }
    } else if (shown) {
        startAnimation();
    }
    rebuild();
    // With the mascot hidden the change has no visible effect, so a message follows.
    if (!shown) showHiddenMessage();
}

void PombitAnimationWidget::setFadeOpacity(double v) {
    if (v == _fadeTarget && !_fadeRunning) return;
    if (v == _fadeTarget) return;  // already heading there
    if (!_visible) {
        // Not in the layout: the next appearance starts at the new opacity without a fade.
        _fadeTarget = v;
        _fadeRunning = false;
        return;
    }
    // Read before the target and start time change, since it is computed from them. A fade-out
    // turned back at 0.4 rises from 0.4 to 1.
    _fadeFrom = fadeOpacity();
    _fadeTarget = v;
    _fadeStart = scheduler().now();
    _fadeRunning = true;
    ensureTicker();
    rebuild();
}

void PombitAnimationWidget::setVisibleFlag(bool v) {
    // Hiding drops a fade under way, which would otherwise run on and call onFadeEnd().
    if (!v) _fadeRunning = false;
    _visible = v;
    rebuild();
}

void PombitAnimationWidget::ensureTicker() { _ticker->start(); }

void PombitAnimationWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (_startWhenShown) {
        if (appearance()) startAnimation();
        _startWhenShown = false;
    } else if (_pausedPlay) {
        _pausedPlay = false;
        _controller.forward();
        ensureTicker();
    }
}

// Off screen nothing is drawn: a play holds where it is, and a fade under way ends at once.
void PombitAnimationWidget::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // False when catching up completed the play. Without a running play the flag is left alone, so
    // a play already held is kept.
    if (_controller.isAnimating()) _pausedPlay = _controller.pause();
    if (_fadeRunning) {
        // Cleared first so that rebuild() applies the final opacity; onFadeEnd() then finishes the
        // hiding if this was a fade-out.
        _fadeRunning = false;
        rebuild();
        onFadeEnd();
    }
    _ticker->stop();
}

void PombitAnimationWidget::pumpFrame() {
    // May run onCompleted(), which ends a fade, so the fade is looked at afterwards.
    _controller.tick();
    if (_fadeRunning) {
        const Millis elapsed = scheduler().now() - _fadeStart;
        if (elapsed >= fadeDuration) {
            _fadeRunning = false;
            rebuild();
            onFadeEnd();
        } else {
            const double fade = fadeOpacity();
            _fadeEffect->setOpacity(fade);
            _fadeEffect->setEnabled(fade < 1);
        }
    }
}

MessageBarHost* PombitAnimationWidget::host() const {
    if (_host) return _host;
    return MessageBarHostWidget::of(this);
}

void PombitAnimationWidget::showHiddenMessage() {
    MessageBarHost* h = host();
    if (!h) return;
    h->hideCurrentMessageBar();
    MessageBar bar;
    bar.text = AppLocalizations::of().pombitHiddenMessage();
    bar.durationS = 5;
    h->showMessageBar(bar);
}

// Both values feed hintMessage(), and their watchers call rebuild(), so the offer to click
// disappears from the hint once the About page is open.
void PombitAnimationWidget::tap() {
    _holders.navigation.set(NavigationSection::settings);
    _holders.settingSubDisplay.set(SettingSubDisplay::aboutApp);
    _holders.pombitMenuHighlight.highlight();
}
