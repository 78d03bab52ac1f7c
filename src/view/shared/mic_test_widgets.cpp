/*
 * Draws the record and play/stop buttons and the progress bar with its time label. For a button,
 * the type, the stage and the record's theme support select an icon, a background and a colouring,
 * and IconFace paints the icon over the button. Whether a button can be pressed depends only on
 * whether it was given a handler. The bar paints from its milliseconds and its text style, and
 * that style also sets its height.
 */
#include "view/shared/mic_test_widgets.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include "l10n/app_localizations.h"
#include "model/device_feature_config.h"
#include "state/theme/look.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/util/size_extension.h"

namespace {
int px(double v) { return int(std::lround(v)); }

// The button's face: the icon centred, in black (as a mask) or in its own colours, at most side square.
class IconFace : public QWidget {
public:
    // SourceIn keeps the picture's transparency and replaces its colour, so filling with black
    // leaves a black silhouette. The conversion first gives the image an alpha channel and a
    // format that QPainter can draw on.
    IconFace(const AssetGenImage& icon, bool black, double side) : _image(icon.load()), _black(black), _side(side) {
        // The face covers the button, so the mouse has to pass through it for the button to be
        // clicked.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        if (_black && !_image.isNull()) {
            _image = _image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter p(&_image);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(_image.rect(), Qt::black);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (_image.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The face is a child of the button and is disabled along with it.
        if (!isEnabled()) p.setOpacity(0.38);  // a button that cannot be pressed is dimmed
        // The smallest limit wins. On a 70 by 40 button a side of 100 becomes 40; a 200 by 100
        // picture is then drawn 40 by 20, at x 15 and y 10.
        const double side = std::min({_side, double(width()), double(height())});
        QSizeF s = QSizeF(_image.size()).scaled(side, side, Qt::KeepAspectRatio);
        p.drawImage(QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s), _image);
    }

private:
    QImage _image;
    bool _black;
    double _side;
};
}  // namespace

QString toString(MicTestButtonType type) {
    return type == MicTestButtonType::record ? QStringLiteral("MicTestButtonType.record")
                                             : QStringLiteral("MicTestButtonType.playStop");
}

// The record button keeps one icon in all stages; the other one changes to the running icon while
// a press would stop the test.
AssetGenImage MicTestWidgets::_getNormalThemeIcon(MicTestButtonType type, ProcessingState stage) {
    if (type == MicTestButtonType::record) return microphone;
    return (stage == ProcessingState::recording || stage == ProcessingState::playing) ? running : playback;
}

// The background and the black icon go together: a button that can be pressed has both, a disabled
// one neither. The cases must match recordEnabled and playStopEnabled in MicTestHandlers, or a
// button would look active without being so.
MicTestButtonContent MicTestWidgets::_getDuskmireThemeIcon(MicTestButtonType type, ProcessingState stage) {
    const bool busy = stage == ProcessingState::recording || stage == ProcessingState::playing;
    if (type == MicTestButtonType::record) {
        if (busy) return {false, microphone, false};
        return {true, microphone, true};
    }
    if (stage == ProcessingState::initial) return {false, playback, false};
    if (stage == ProcessingState::stop) return {true, playback, true};
    return {true, running, true};
}

MicTestButtonContent MicTestWidgets::_buildMicTestButtonContent(MicTestButtonType type, ProcessingState stage,
                                                                const CorvaneModel& record) {
    if (!DeviceFeatureConfig::isFeatureSupported(record, DeviceFeatureKind::duskmireTheme))
        return {false, _getNormalThemeIcon(type, stage), false};
    return _getDuskmireThemeIcon(type, stage);
}

// An empty onPressed gives a disabled button without a click connection. Stage and handler are
// fixed at creation, so a new stage needs a new button.
ElevatedButton* MicTestWidgets::micTestButton(MicTestButtonType type, ProcessingState stage,
                                              std::function<void()> onPressed, const CorvaneModel& record,
                                              QWidget* parent) {
    auto* button = new ElevatedButton(MyElevatedButtonStyles::normal(), parent);
    button->setObjectName(type == MicTestButtonType::record ? QStringLiteral("micTestRecordButton")
                                                            : QStringLiteral("micTestPlayStopButton"));
    button->setFixedSize(px(SizeExtension::wMax(70)), px(SizeExtension::wMax(40)));
    button->setAccessibleName(type == MicTestButtonType::record ? AppLocalizations::of().a11yRecord()
                                                                : AppLocalizations::of().a11yPlay());
    const MicTestButtonContent content = _buildMicTestButtonContent(type, stage, record);
    if (content.background) button->setFaceImage(duskmireBackground.pixmap());
    auto* l = new QHBoxLayout(button);
    l->setContentsMargins(0, 0, 0, 0);
    // The black icon asks for more than the button's height, so IconFace limits it to the button;
    // the ordinary icon stays small within it.
    const double side = content.blackIcon ? SizeExtension::wMax(100) : SizeExtension::wMax(28);
    l->addWidget(new IconFace(content.icon, content.blackIcon, side));
    // Tested before the handler is moved into the connection below, which would leave it
    // unspecified.
    button->setEnabled(static_cast<bool>(onPressed));
    if (onPressed)
        QObject::connect(button, &QPushButton::clicked, button, [cb = std::move(onPressed)] { cb(); });
    return button;
}

// Whole seconds, rounded down and padded to two digits: 7999 ms gives 0:07.
QString MicTestWidgets::progressLabel(int ms) {
    return QStringLiteral("0:") + QStringLiteral("%1").arg(ms / 1000, 2, 10, QLatin1Char('0'));
}

// The full bar stands for 10 seconds: 2500 ms gives 0.25, while 12000 ms stays at 1 and a negative
// time at 0.
double MicTestWidgets::progressFraction(int ms) { return std::clamp(ms / 10000.0, 0.0, 1.0); }

// Without a style the label uses displayMedium. MicTestCard casts the result back, so the type
// created here must stay MicTestProgressIndicator.
QWidget* MicTestWidgets::progressIndicator(int ms, std::optional<TextStyle> textStyle, QWidget* parent) {
    return new MicTestProgressIndicator(ms, textStyle ? *textStyle : MyTextStyles::displayMedium(), parent);
}

MicTestProgressIndicator::MicTestProgressIndicator(int ms, const TextStyle& style, QWidget* parent)
    : QWidget(parent), _ms(ms), _style(style) {
    setObjectName(QStringLiteral("MicTestProgressIndicator"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Relies on _style being set already, because sizeHint measures its font.
    setFixedHeight(sizeHint().height());
}

void MicTestProgressIndicator::setTextStyle(const TextStyle& style) {
    // Compared before the member is overwritten; afterwards the two would always be equal.
    const bool same = style == _style;
    _style = style;
    // Measured again also for an equal style: the theme's face (an edition's) may have changed under it.
    setFixedHeight(sizeHint().height());
    if (!same) update();
}

QSize MicTestProgressIndicator::sizeHint() const {
    const QFontMetricsF fm(_style.font());
    // The bar's 4, a gap of 5 and the label's height, rounded up so the text is not cut: a font
    // height of 17.2 gives 27.
    return QSize(100, int(std::ceil(4 + 5 + fm.height())));
}

QRectF MicTestProgressIndicator::barRect() const { return QRectF(0, 0, width(), 4); }

void MicTestProgressIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = barRect();
    // The half-transparent track is 2 high, from y 1 to 3, centred behind the bar. The elapsed
    // part is painted over it at the full height of 4.
    p.fillRect(QRectF(0, bar.center().y() - 1, width(), 2), QColor(255, 255, 255, 128));
    p.fillRect(QRectF(0, 0, bar.width() * fraction(), 4), look().myColorPrimary());
    for (const PaintedTextRun& run : paintedTexts()) run.draw(p);
}

QList<PaintedTextRun> MicTestProgressIndicator::paintedTexts() const {
    const QFont font = _style.font();
    // The label starts at 9, below the bar and the gap. These numbers must agree with sizeHint, or
    // the text would leave the widget's fixed height.
    return {{label(), font, QRectF(0, 4 + 5, width(), QFontMetricsF(font).height()), Qt::AlignHCenter | Qt::AlignTop,
             false, _style.color}};
}
