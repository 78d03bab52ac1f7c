/*
 * Plays an animation by the clock and then replaces itself with the next page. The constructor
 * either starts two timers, one for repainting and one for the end, or schedules the end straight
 * away when loading fails. Both ways lead to complete(), which acts once.
 */
#include "view/splash/splash.h"

#include <QPainter>

#include "gen/asset_gen_image.h"
#include "platform/logger.h"
#include "repositories/app_settings_repository.h"
#include "state/theme/look.h"
#include "view/navigation/navigator.h"
#include "view/util/size_extension.h"

Splash::Splash(AppSettingsRepository& appSettings, std::optional<QString> animationPath, QWidget* parent)
    : QWidget(parent), _appSettings(appSettings) {
    setObjectName(QStringLiteral("Splash"));
    ensureAssetResources();
    const QString path = animationPath.value_or(look().isPhoneScreen() ? portraitAnimation() : landscapeAnimation());
    // A length of zero or less counts as a failed load, as there would be nothing to play.
    if (!_animation.load(path) || _animation.durationMs() <= 0) {
        logger().error(QStringLiteral("Splash animation not loaded: %1 %2").arg(path, _animation.errorString()));
        // Nothing to wait for: move on once the page is in place.
        _end = scheduler().nextTurn(this, [this] { complete(); });
        return;
    }
    start();
}

Splash::~Splash() {
    _tick.cancel();
    _end.cancel();
}

void Splash::start() {
    _durationMs = _animation.durationMs();
    _startedAt = scheduler().now();
    // Ticks only ask for a repaint, about 60 times a second. The frame comes from the elapsed
    // time, so late ticks skip frames and do not lengthen the animation.
    _tick = scheduler().periodic(Millis(16), this, [this] { update(); });
    _end = scheduler().singleShot(Millis(_durationMs), this, [this] { complete(); });
}

void Splash::complete() {
    if (_completed) return;
    _completed = true;
    _tick.cancel();
    // An answer of either kind goes home; no answer yet goes through the licence agreement first.
    const bool answered = _appSettings.getPrivacyPolicyAgreement().has_value();
    // Without a navigator above it the page stays where it is.
    if (auto* nav = Navigator::of(this))
        nav->pushReplacementNamed(answered ? QStringLiteral("/home") : QStringLiteral("/eula"));
}

void Splash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!_animation.isValid()) return;
    const qint64 elapsed = (scheduler().now() - _startedAt).count();
    const int frame = _animation.frameAt(elapsed);
    // The largest size that fits with the proportions kept: a 1600 by 900 animation in a 1024 by
    // 768 window becomes 1024 by 576, with 96 px of black above and below.
    const QSize target = _animation.defaultSize().scaled(size(), Qt::KeepAspectRatio);
    // Rendering is repeated only for a new frame or size; other repaints reuse the stored image.
    if (frame != _frameIndex || _frame.size() != target) {
        _frame = _animation.renderFrame(frame, target);
        _frameIndex = frame;
    }
    if (!_frame.isNull())
        p.drawImage(QPoint((width() - _frame.width()) / 2, (height() - _frame.height()) / 2), _frame);
}
