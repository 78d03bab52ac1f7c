/*
 * Builds one page that serves both as the consent step and as the settings page: the widgets of
 * both modes are created together, and the route name then decides which are shown. Answers arrive
 * through the buttons or the checkbox, are mirrored in _agreed and go out through the shared
 * state; a yes also starts the firmware version download. The constructor only assembles the page,
 * restyle() sets the sizes that follow the window's scale, and applyMode() sets the visibility
 * again whenever the page is shown. The helper classes at the top let the browser link wrap inside
 * a button and paint the checkbox by hand.
 */
#include "view/legal/privacy_policy_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "platform/browser_opener.h"
#include "repositories/app_settings_repository.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/common/icon_glyph.h"
#include "view/common/my_app_bar.h"
#include "view/legal/privacy_policy_address.h"
#include "view/navigation/navigator.h"
#include "view/shared/legal_widgets.h"
#include "view/theme/elevated_button.h"
#include "view/theme/light_theme.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/util/firmware_download_starter.h"
#include "view/util/size_extension.h"

namespace {
constexpr QRgb background = 0xFF191919;
constexpr char16_t openInNew = 0xE89E;
constexpr int gap = 30;
constexpr double kBoxSide = 18;

int px(double v) { return int(std::lround(v)); }

// The browser link's caption: one line where the row has room for it, wrapped at whole words where it has not
// (an edition's wider face in the narrowest window).
class BrowserLinkText : public QLabel {
public:
    using QLabel::QLabel;
    // Its one line, measured as an unwrapped label measures itself.
    QSize sizeHint() const override {
        // Word wrap is on for this label, and a wrapped QLabel may prefer a narrower, taller
        // shape. The flags passed here hold only the alignment, without Qt::TextWordWrap, so the
        // text is measured unbroken. The centring bits are dropped because only the size matters
        // and centring would bring in a division by two.
        const int extra = 2 * margin();
        const QMargins cm = contentsMargins();
        const int flags = int(alignment()) & ~(Qt::AlignVCenter | Qt::AlignHCenter);
        const QRect br = fontMetrics().boundingRect(0, 0, 2000 - extra - cm.left() - cm.right(), 2000, flags, text());
        return (QSize(br.width() + extra, br.height() + extra) + QSize(cm.left() + cm.right(), cm.top() + cm.bottom()))
            .expandedTo(minimumSize());
    }
};

// A push button sized by its layout (the caption and the symbol), down to the caption's longest word.
class BrowserLinkButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // The caption lives in a child label, so QPushButton's own hint would measure an empty text;
    // the layout knows the real size.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QPushButton::sizeHint(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QPushButton::minimumSizeHint(); }

protected:
    // At least as high as the caption's lines at the width it was given.
    void resizeEvent(QResizeEvent* e) override {
        QPushButton::resizeEvent(e);
        // heightForWidth() gives -1 when the layout does not trade width for height, hence h > 0.
        // The comparison with the current minimum keeps an unchanged height from asking for
        // another layout pass.
        if (const int h = heightForWidth(width()); h > 0 && h != minimumHeight()) setMinimumHeight(h);
        // rect() is read after the minimum height may have grown, so the layout gets the height
        // the button ends up with.
        if (layout()) layout()->setGeometry(rect());
    }
};
}  // namespace

// ---- PolicyCheckBox

QSize PolicyCheckBox::sizeHint() const {
    const QFontMetrics m(font());
    // The height leaves 8 px around the taller of one text line and 24 px: a 20 px font gives 32,
    // a 30 px font gives 38.
    return {px(SizeExtension::wMax(300)), std::max(m.height(), 24) + 8};
}

void PolicyCheckBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = kBoxSide;
    // Centred vertically: in a widget 32 px high the 18 px box starts at y = 7 and spans x from 3
    // to 21.
    const QRectF box(3, (height() - side) / 2.0, side, side);
    if (isChecked()) {
        p.setPen(Qt::NoPen);
        p.setBrush(look().myColorPrimary());
        p.drawRoundedRect(box, 2, 2);
        QPen tick(Qt::black, 2.2);
        tick.setCapStyle(Qt::SquareCap);
        p.setPen(tick);
        QPainterPath path;
        // The tick's points are fractions of the side, so it scales with kBoxSide. With the box at
        // (3, 7) it runs from (6.96, 16.36) down to (10.56, 19.96) and up to (17.4, 12.4).
        path.moveTo(box.left() + side * 0.22, box.top() + side * 0.52);
        path.lineTo(box.left() + side * 0.42, box.top() + side * 0.72);
        path.lineTo(box.left() + side * 0.80, box.top() + side * 0.30);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    } else {
        p.setPen(QPen(QColor(0xFFFFFFFF), 2));
        p.setBrush(Qt::NoBrush);
        // A 2 px pen straddles its path, so the outline is inset by 1 px to end on the same outer
        // edge as the filled box.
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    }
    p.setPen(palette().color(QPalette::WindowText));
    for (const PaintedTextRun& run : paintedTexts()) run.draw(p);
}

QList<PaintedTextRun> PolicyCheckBox::paintedTexts() const {
    // 3 px before the box, 18 px of box and a 14 px gap put the caption at x = 35. The 3 is the
    // box's left edge in paintEvent(), so the two must change together.
    const double textLeft = 3 + kBoxSide + 14;
    return {{text(), font(), QRectF(textLeft, 0, width() - textLeft, height()),
             Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap}};
}

// ---- PrivacyPolicyScreen

PrivacyPolicyScreen::PrivacyPolicyScreen(AppSettingsRepository& appSettings, StateHolders& state, QWidget* parent)
    : QWidget(parent), _state(state), _agreed(appSettings.getPrivacyPolicyAgreement().value_or(true)) {
    setObjectName(QStringLiteral("PrivacyPolicyScreen"));
    const auto& t = AppLocalizations::of();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    _appBar = new MyAppBar(new ScreenTitle(&AppLocalizations::legalPrivacyPolicy), {}, true, this);
    outer->addWidget(_appBar);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(0);
    _heading = plainTextLabel(t.legalPrivacyPolicy(), MyTextStyles::titleMedium(), false, content);
    _heading->setObjectName(QStringLiteral("privacyHeading"));
    _heading->setAlignment(Qt::AlignCenter);
    column->addWidget(_heading);
    // This stretch and the one of 2 below the notes share the spare height: of 300 px, 100 go
    // above the text and 200 below it.
    column->addStretch(1);
    _intro = plainTextLabel(t.legalPrivacyPolicyIntro(), MyTextStyles::displayMediumClip(), true, content);
    column->addWidget(_intro);
    column->addSpacing(gap);

    _browser = new BrowserLinkButton(content);
    _browser->setObjectName(QStringLiteral("browserButton"));
    _browser->setFlat(true);
    // As high as its caption's lines at the width it is given.
    _browser->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    _browser->setCursor(Qt::PointingHandCursor);
    _browser->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; text-align: left; }"));
    auto* browserRow = new QHBoxLayout(_browser);
    browserRow->setContentsMargins(8, 6, 8, 6);
    browserRow->setSpacing(4);
    _browserText = new BrowserLinkText(_browser);
    _browserText->setTextFormat(Qt::PlainText);
    _browserText->setWordWrap(true);
    MyTextStyles::displayPrivacyPolicyUrl().applyTo(_browserText);
    _browserText->setText(t.legalDisplayPrivacyPolicyInBrowser());
    // The button itself has no text, so its name must be given; KeyboardFocus also uses it to
    // recognise a rebuilt control.
    _browser->setAccessibleName(t.legalDisplayPrivacyPolicyInBrowser());
    // The caption and the symbol let the pointer through, so a click on either reaches the button.
    _browserText->setAttribute(Qt::WA_TransparentForMouseEvents);
    browserRow->addWidget(_browserText, 1);
    _browserIcon = new IconGlyph(openInNew, SizeExtension::wMax(16), look().myColorPrimary(), _browser);
    _browserIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    browserRow->addWidget(_browserIcon, 0, Qt::AlignVCenter);
    column->addWidget(_browser, 0, Qt::AlignLeft);
    connect(_browser, &QPushButton::clicked, this, [this] { openPolicyInBrowser(); });

    // The gap above the checkbox is a margin inside its row, so hiding the row removes the gap as
    // well.
    _boxRow = new QWidget(content);
    auto* boxLayout = new QVBoxLayout(_boxRow);
    boxLayout->setContentsMargins(0, gap, 0, 0);
    _box = new PolicyCheckBox(t.legalAgreeToPrivacyPolicy(), _boxRow);
    _box->setObjectName(QStringLiteral("agreeBox"));
    keepCheckBoxStyled(_box);
    _box->setCursor(Qt::PointingHandCursor);
    // Set before toggled is connected, so showing the stored answer does not count as a new one.
    _box->setChecked(_agreed);
    boxLayout->addWidget(_box, 0, Qt::AlignLeft);
    column->addWidget(_boxRow);
    connect(_box, &QCheckBox::toggled, this, [this](bool on) { boxToggled(on); });

    column->addSpacing(gap);
    _noteNetwork = plainTextLabel(t.legalPrivacyNoteNetwork(), MyTextStyles::displayMediumClip(), true, content);
    column->addWidget(_noteNetwork);
    _noteLater = plainTextLabel(t.legalPrivacyNoteChangeLater(), MyTextStyles::displayMediumClip(), true, content);
    column->addWidget(_noteLater);
    column->addStretch(2);

    _buttons = new QWidget(content);
    auto* buttons = new QHBoxLayout(_buttons);
    buttons->setContentsMargins(0, 0, 0, 46);
    buttons->setSpacing(16);
    _disagreeButton = new ElevatedButton(MyElevatedButtonStyles::positiveSub(look().myColorPrimary()), _buttons);
    _disagreeButton->setObjectName(QStringLiteral("disagreeButton"));
    _disagreeButton->setText(t.legalDisagree());
    _agreeButton = new ElevatedButton(MyElevatedButtonStyles::positiveSub(look().myColorPrimary()), _buttons);
    _agreeButton->setObjectName(QStringLiteral("agreeButton"));
    _agreeButton->setText(t.legalAgree());
    buttons->addWidget(_disagreeButton, 1);
    buttons->addWidget(_agreeButton, 1);
    column->addWidget(_buttons);
    connect(_agreeButton, &QPushButton::clicked, this, [this] { agree(); });
    connect(_disagreeButton, &QPushButton::clicked, this, [this] { disagree(); });

    outer->addWidget(new CentredColumn(content, [] { return SizeExtension::wMax(500); }, this), 1);
    SizeExtension::onRescale(this, [this] { restyle(); });
    // Without a route yet, this gives the settings look; showEvent() decides again.
    applyMode();
}

void PrivacyPolicyScreen::restyle() {
    _heading->setFixedHeight(px(SizeExtension::wMax(64)));
    MyTextStyles::titleMedium().applyTo(_heading);
    MyTextStyles::displayMediumClip().applyTo(_intro);
    MyTextStyles::displayPrivacyPolicyUrl().applyTo(_browserText);
    // The member is held as a plain QWidget, so the icon's own setters need the cast.
    if (auto* icon = qobject_cast<IconGlyph*>(_browserIcon)) {
        icon->setIconSize(SizeExtension::wMax(16));
        icon->setColor(look().myColorPrimary());
    }
    // The button's hint comes from its layout, whose font and icon have just changed, so the
    // column must ask for it again.
    _browser->updateGeometry();
    // The font only: the box's text colour is the style sheet's, as a fresh page shows it.
    _box->setFont(MyTextStyles::displayMediumClip().font());
    _box->setFixedWidth(px(SizeExtension::wMax(300)));
    MyTextStyles::displayMediumClip().applyTo(_noteNetwork);
    MyTextStyles::displayMediumClip().applyTo(_noteLater);
    for (ElevatedButton* b : {_agreeButton, _disagreeButton}) {
        b->setButtonStyle(MyElevatedButtonStyles::positiveSub(look().myColorPrimary()));
        b->setTextStyle(MyTextStyles::displaySettingAddDevice());
        b->setFixedHeight(px(SizeExtension::wMax(52)));
    }
}

bool PrivacyPolicyScreen::isConsentStep() const {
    const Route* r = Navigator::routeOf(this);
    // A page outside any route counts as the settings page, and the name must match exactly.
    return r && r->name() == QStringLiteral("/privacy_policy");
}

void PrivacyPolicyScreen::applyMode() {
    const bool consent = isConsentStep();
    _appBar->setVisible(!consent);
    _heading->setVisible(consent);
    _boxRow->setVisible(!consent);
    _noteLater->setVisible(consent);
    _buttons->setVisible(consent);
}

void PrivacyPolicyScreen::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    applyMode();
}

void PrivacyPolicyScreen::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor::fromRgba(background));
}

// Navigation comes last, since replacing the route may take this page down; nothing touches a
// member afterwards.
void PrivacyPolicyScreen::agree() {
    _agreed = true;
    _state.privacyPolicyAgreement.update(true);
    startFirmwareVersionDownload();
    if (isConsentStep())
        if (auto* nav = Navigator::of(this)) nav->pushReplacementNamed(QStringLiteral("/home"));
}

// A refusal leads on to "/home" just as consent does, only without the download.
void PrivacyPolicyScreen::disagree() {
    _agreed = false;
    _state.privacyPolicyAgreement.update(false);
    if (isConsentStep())
        if (auto* nav = Navigator::of(this)) nav->pushReplacementNamed(QStringLiteral("/home"));
}

void PrivacyPolicyScreen::boxToggled(bool on) {
    // The box belongs to the settings mode; the consent step answers with its buttons.
    if (isConsentStep() || on == _agreed) return;
    // Reached only on a real change: with true held, unticking stores false, and ticking again
    // stores true and starts the download.
    _agreed = on;
    _state.privacyPolicyAgreement.update(on);
    if (on) startFirmwareVersionDownload();
}

void PrivacyPolicyScreen::openPolicyInBrowser() {
    // The locale is read at each click, so the page follows the current language; only the exact
    // name "ja" selects the Japanese one.
    browserOpener().openUrl(PrivacyPolicyAddress::forLanguage(AppLocalizations::of().localeName()));
}
