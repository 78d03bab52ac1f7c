/*
 * Draws the edition extras and turns presses on them into LED index commands. Presses go straight
 * to the view model's actions and change no selection here; the new look arrives when bind() is
 * called with a record. bind() decides what is visible, coloured and selected, while restyle()
 * sets the scaled sizes and the hint texts again without needing a record. Both work on widgets
 * the constructor makes once, and share the hint names that bind() stores.
 */
#include "view/home/home_edition_panel.h"

#include <cmath>

#include <QPainter>
#include <QVBoxLayout>

#include "gen/assets.gen.h"
#include "l10n/app_localizations.h"
#include "model/device_feature_config.h"
#include "model/product_identity.h"
#include "view/common/my_tooltip.h"
#include "view/pombit/pombit_animation_widget.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace {
int px(double scaled) { return int(std::round(SizeExtension::wMax(scaled))); }

// The product whose swatches a plate shows: the bound one when its theme is the plate's, else the table's first
// of that theme (the swatches before a record is bound, or hidden).
const ProductIdentity& swatchesOf(EditionTheme theme, const ProductIdentity& bound) {
    // The bound product goes first because several products may share a theme and differ in
    // colours.
    if (bound.theme == theme) return bound;
    for (const ProductIdentity& p : productIdentities())
        if (p.theme == theme) return p;
    // Reached when no product has the theme. The bound product may then have too few colours,
    // which swatch() turns into invalid ones.
    return bound;
}

// An index past the product's colours gives an invalid QColor instead of reading out of bounds:
// with two colours, index 2 is already past the end.
QColor swatch(const ProductIdentity& product, size_t index) {
    return index < product.editionColors.size() ? QColor::fromRgba(product.editionColors[index]) : QColor();
}

// The rounded plate under a set of theme buttons.
class ButtonPlate : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 63), 1));
        p.setBrush(QColor(0, 0, 0, 128));
        // The 1-px pen is centred on the outline, so the half-pixel inset keeps the whole stroke
        // inside the widget: a width of 100 is drawn from 0.5 to 99.5.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Half the shorter side caps the radius. A plate 31 wide leaves r 30 wide and gets 15,
        // which makes its ends half circles; 32 applies only from 64 upwards.
        const double radius = std::min(32.0, std::min(r.width(), r.height()) / 2);
        p.drawRoundedRect(r, radius, radius);
    }
};

// The two neck-speaker pictures of the Duskmire LED toggle, one of them visible.
class LedToggle : public QAbstractButton {
public:
    explicit LedToggle(QWidget* parent) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override { return QSize(px(44), px(44)); }

protected:
    // QAbstractButton leaves this pure virtual, so it must exist; the child pictures do the
    // drawing.
    void paintEvent(QPaintEvent*) override {}
};
}  // namespace

// A round colour button that sends its LED index when clicked. Its checked state and its highlight
// come from bind(), never from the click itself, so a command that has no effect leaves the
// display true to the record.
ThemeSelectIconButton::ThemeSelectIconButton(QorControlViewModel& vm, AppTheme theme, QColor color,
                                             QWidget* parent)
    : QAbstractButton(parent), _vm(vm), _theme(theme), _color(color) {
    setObjectName(QStringLiteral("themeButton_") + toString(theme));
    setCursor(Qt::PointingHandCursor);
    // Read out as the lamp colour it chooses, checked while it is the selected one.
    setAccessibleName(AppLocalizations::of().a11yTheme(QString::number(ledIndex() + 1)));
    // Checkable only so that the state can be read out. nextCheckState() does nothing, so a click
    // does not flip it.
    setCheckable(true);
    // Its size follows the scale: the panel sets it on every rescale.
    setFixedSize(sizeHint());
    // Taken also when already selected: the index is sent again.
    connect(this, &QAbstractButton::clicked, this,
            [this] { _vm.actions().setLedIndex(int64_t(int(_theme) - 1)); });
}

void ThemeSelectIconButton::setColor(QColor color) {
    if (color == _color) return;
    _color = color;
    update();
}

bool ThemeSelectIconButton::isSelectedFor(const CorvaneModel& record) const {
    // The inverse of the index a click sends: a theme value of 2 sends 1, and is selected when the
    // record's ledIndex is 1.
    return int64_t(int(_theme)) == record.ledIndex + 1;
}

void ThemeSelectIconButton::bind(const CorvaneModel& record) {
    const bool s = isSelectedFor(record);
    setChecked(s);
    // Only the repaint is skipped for an unchanged selection; paintEvent() reads _selected, not
    // the checked state.
    if (s == _selected) return;
    _selected = s;
    update();
}

QSize ThemeSelectIconButton::sizeHint() const {
    // A 14-unit dot with a 5-unit ring on both sides, 24 design units in all. The sum is rounded
    // once, so the rounding errors of the parts do not add up.
    const int side = int(std::round(SizeExtension::wMax(14) + 2 * SizeExtension::wMax(5)));
    return QSize(side, side);
}

void ThemeSelectIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect());
    if (_selected) {
        QColor fill = _color;
        fill.setAlpha(128);
        QColor border = _color;
        border.setAlpha(51);
        const double bw = SizeExtension::wMax(1);
        p.setPen(QPen(border, bw));
        p.setBrush(fill);
        // Inset by half the border's width, so the stroke is not cut off at the widget's edge.
        p.drawEllipse(outer.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2));
    }
    const double ring = SizeExtension::wMax(5);
    p.setPen(Qt::NoPen);
    p.setBrush(_color);
    // Drawn in both states with the same inset, so the dot keeps its size and only the halo around
    // it comes and goes.
    p.drawEllipse(outer.adjusted(ring, ring, -ring, -ring));
}

bool HomeEditionPanel::hasEditionFeatures(const CorvaneModel& r) {
    return DeviceFeatureConfig::isFeatureSupported(r, DeviceFeatureKind::pombitDisplay) ||
           DeviceFeatureConfig::isFeatureSupported(r, DeviceFeatureKind::lumenfallTheme) ||
           DeviceFeatureConfig::isFeatureSupported(r, DeviceFeatureKind::duskmireTheme);
}

// Builds the whole column for every edition at once; bind() later hides what a record does not
// support. All child widgets must exist before restyle() runs, because it dereferences them
// without checks.
HomeEditionPanel::HomeEditionPanel(const ControlContext& services, QWidget* parent)
    : QWidget(parent), _services(services) {
    setObjectName(QStringLiteral("HomeEditionPanel"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The stretch takes the spare height, so the items gather at the bottom.
    col->addStretch(1);
    _mascot = new PombitAnimationWidget(_services.state, this);
    col->addWidget(_mascot, 0, Qt::AlignHCenter);
    _gap = new QWidget(this);
    _gap->setAttribute(Qt::WA_TransparentForMouseEvents);
    col->addWidget(_gap);

    const auto& t = AppLocalizations::of();
    // No record is bound yet, so the first table entry stands in for the bound product. front()
    // needs a table that is not empty.
    const ProductIdentity& byLed = swatchesOf(EditionTheme::byLedIndex, productIdentities().front());
    _byLedHint = byLed.homeHint;
    auto* lumenfall = plate({{AppTheme::lm_0, swatch(byLed, 0)},
                             {AppTheme::lm_1, swatch(byLed, 1)},
                             {AppTheme::lm_2, swatch(byLed, 2)},
                             {AppTheme::lm_3, swatch(byLed, 3)}},
                            4, _lumenfall);
    _lumenfallTip = new MyTooltip(t.text(byLed.homeHint), lumenfall, Millis(1000), this);
    _lumenfallTip->setObjectName(QStringLiteral("lumenfallThemeButtons"));
    col->addWidget(_lumenfallTip, 0, Qt::AlignHCenter);

    _ledToggle = new LedToggle(this);
    _ledToggle->setObjectName(QStringLiteral("duskmireLedToggle"));
    const double w = SizeExtension::wMax(44);
    _neck0 = Assets::images.a903001DkNeckspeaker.image(w, w, std::nullopt, BoxFit::contain, Qt::AlignCenter, _ledToggle);
    _neck1 = Assets::images.a903002DkNeckspeaker.image(w, w, std::nullopt, BoxFit::contain, Qt::AlignCenter, _ledToggle);
    // Without this the pictures, which cover the toggle, would take the presses meant for it.
    _neck0->setAttribute(Qt::WA_TransparentForMouseEvents);
    _neck1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Both pictures lie on the toggle; only the one of the LED index is visible.
    connect(_ledToggle, &QAbstractButton::clicked, this, [this] {
        auto& vm = _services.vm;
        const CorvaneModelPtr r = vm.state();
        // Reads the view model's record at the moment of the click, not the last bound one. Index
        // 0 goes to 1; every other index goes to 0, and so does a missing record.
        vm.actions().setLedIndex(r && r->ledIndex == 0 ? 1 : 0);
    });
    col->addWidget(_ledToggle, 0, Qt::AlignHCenter);
    const ProductIdentity& dark = swatchesOf(EditionTheme::dark, productIdentities().front());
    _darkHint = dark.homeHint;
    auto* duskmire = plate({{AppTheme::lm_0, swatch(dark, 0)}, {AppTheme::lm_1, swatch(dark, 1)}}, 12, _duskmire);
    _duskmireTip = new MyTooltip(t.text(dark.homeHint), duskmire, Millis(1000), this);
    _duskmireTip->setObjectName(QStringLiteral("duskmireColorButtons"));
    col->addWidget(_duskmireTip, 0, Qt::AlignHCenter);
    SizeExtension::onRescale(this, [this] { restyle(); });
}

// Works from design sizes each time, never from the current pixel sizes, so repeated rescales do
// not pile up rounding errors.
void HomeEditionPanel::restyle() {
    // The hints in the language in use.
    const auto& texts = AppLocalizations::of();
    _lumenfallTip->setMessage(texts.text(_byLedHint));
    _duskmireTip->setMessage(texts.text(_darkHint));
    _gap->setFixedHeight(px(48));
    _ledToggle->setFixedSize(px(44), px(44));
    const double w = SizeExtension::wMax(44);
    for (QWidget* neck : {_neck0, _neck1}) {
        // The cast is unchecked: both pictures must stay the widgets the asset's image() call
        // made. The box sets the picture's size and the geometry below sets the widget's, so they
        // have to change together.
        static_cast<AssetImageWidget*>(neck)->setBox(w, w);
        neck->setGeometry(0, 0, px(44), px(44));
    }
    // The gaps are kept unscaled, 4 and 12, for this reason.
    for (const auto& [layout, gap] : _plateSpacings) layout->setSpacing(px(gap));
    for (auto* buttons : {&_lumenfall, &_duskmire})
        for (ThemeSelectIconButton* b : *buttons) b->setFixedSize(b->sizeHint());
}

// Returns a plate without a parent, which the caller has to place in the widget tree. The buttons
// are appended to out in the order of pairs, and bind() relies on that order: button i takes
// swatch i.
QWidget* HomeEditionPanel::plate(const std::vector<std::pair<AppTheme, QColor>>& pairs, double gap,
                                 std::vector<ThemeSelectIconButton*>& out) {
    auto* p = new ButtonPlate;
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(4, 4, 4, 4);
    _plateSpacings.emplace_back(l, gap);
    for (const auto& [theme, colour] : pairs) {
        auto* b = new ThemeSelectIconButton(_services.vm, theme, colour, p);
        l->addWidget(b, 0, Qt::AlignHCenter);
        out.push_back(b);
    }
    return p;
}

int HomeEditionPanel::ledTogglePicture() const {
    // isHidden() tells the picture's own state, whereas isVisible() would also be false while the
    // panel or its window is not shown.
    if (!_neck0->isHidden()) return 0;
    if (!_neck1->isHidden()) return 1;
    return -1;
}

// Shows the record's features, colours and selection. The values that decide the display are
// gathered first and compared as one key, so the widgets are touched only when something differs.
void HomeEditionPanel::bind(const CorvaneModel& r) {
    const bool pombit = DeviceFeatureConfig::isFeatureSupported(r, DeviceFeatureKind::pombitDisplay);
    const bool lumenfall = DeviceFeatureConfig::isFeatureSupported(r, DeviceFeatureKind::lumenfallTheme);
    const bool duskmire = DeviceFeatureConfig::isFeatureSupported(r, DeviceFeatureKind::duskmireTheme);
    const auto& t = AppLocalizations::of();
    const ProductIdentity& product = productIdentity(r.model, r.region);
    // A theme the product does not have still resolves to a table entry, so hidden buttons get
    // colours as well.
    const ProductIdentity& byLed = swatchesOf(EditionTheme::byLedIndex, product);
    const ProductIdentity& dark = swatchesOf(EditionTheme::dark, product);
    // Most records change nothing here (a volume step): then nothing is set and nothing laid out again.
    const QString key = QStringLiteral("%1%2%3 %4 %5 %6 %7 %8")
                            .arg(int(pombit))
                            .arg(int(lumenfall))
                            .arg(int(duskmire))
                            .arg(r.ledIndex)
                            .arg(t.text(byLed.homeHint), t.text(dark.homeHint))
                            .arg(int(&byLed - productIdentities().data()))
                            .arg(int(&dark - productIdentities().data()));
    // With only the Lumenfall theme and LED index 2 the key starts "010 2". The translated hints
    // are part of it, so a language change gets past this return; anything new that bind() shows
    // from the record must join the key, or its changes are missed.
    if (key == _boundKey) return;
    _boundKey = key;
    if (_mascot) _mascot->setVisible(pombit);
    _lumenfallTip->setVisible(lumenfall);
    _ledToggle->setVisible(duskmire);
    _duskmireTip->setVisible(duskmire);
    // An index other than 0 and 1 hides both pictures, and ledTogglePicture() then gives -1.
    _neck0->setVisible(r.ledIndex == 0);
    _neck1->setVisible(r.ledIndex == 1);
    // Kept for restyle(), which looks the texts up again without a record.
    _byLedHint = byLed.homeHint;
    _darkHint = dark.homeHint;
    for (size_t i = 0; i < _lumenfall.size(); ++i) _lumenfall[i]->setColor(swatch(byLed, i));
    for (size_t i = 0; i < _duskmire.size(); ++i) _duskmire[i]->setColor(swatch(dark, i));
    for (auto* b : _lumenfall) b->bind(r);
    for (auto* b : _duskmire) b->bind(r);
    _lumenfallTip->setMessage(t.text(_byLedHint));
    _duskmireTip->setMessage(t.text(_darkHint));
    // The items shown may have changed, so the panel takes its new preferred size; left too large,
    // it would cover space that belongs to the rail.
    adjustSize();
}
