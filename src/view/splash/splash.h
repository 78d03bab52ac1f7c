#pragma once
// The first page: our opening animation on black, played once for its own length; then the licence
// agreement when the privacy question was never answered, else the home page. An animation that cannot be
// loaded ends the splash at once.
#include <optional>

#include <QImage>
#include <QWidget>

#include "platform/lottie_animation.h"
#include "platform/scheduler.h"
class AppSettingsRepository;

class Splash : public QWidget {
    Q_OBJECT
public:
    // appSettings: whether the privacy question was answered; animationPath: the animation to play, by default
    // the landscape or portrait one for the layout.
    explicit Splash(AppSettingsRepository& appSettings, std::optional<QString> animationPath = std::nullopt,
                    QWidget* parent = nullptr);
    ~Splash() override;

    static QString landscapeAnimation() { return QStringLiteral(":/assets/000_splash_animation_landscape.json"); }
    static QString portraitAnimation() { return QStringLiteral(":/assets/000_splash_animation_portrait.json"); }

    bool animationLoaded() const { return _animation.isValid(); }
    // Length of the run (the animation's own length; 0 before loading).
    int durationMs() const { return _durationMs; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void start();
    void complete();

    AppSettingsRepository& _appSettings;
    LottieAnimation _animation;
    int _durationMs = 0;
    Millis _startedAt{0};
    TimerHandle _tick;
    TimerHandle _end;
    bool _completed = false;
    QImage _frame;
    int _frameIndex = -1;
};
