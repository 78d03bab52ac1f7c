#include "view/home/home_tablet.h"

#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>

#include "gen/assets.gen.h"
#include "l10n/app_localizations.h"
#include "model/device_feature_config.h"
#include "state/theme/app_theme.h"
#include "state/theme/look.h"
#include "view/common/message_bar_host_widget.h"
#include "view/common/qor_widget.h"
#include "view/common/scroll_area_look.h"
#include "view/home/home_backdrop.h"
#include "view/home/home_edition_panel.h"
#include "view/home/home_overlays.h"
#include "view/home/home_sections.h"
#include "view/home/start_discovery_once.h"
#include "view/shared/painted_icon.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/theme/wall_paper.h"
#include "view/util/my_consumer_state.h"
#include "view/util/size_extension.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"

namespace {
constexpr QRgb iconGrey = 0xFFE6E6E6;
int px(double scaled) { return int(std::round(SizeExtension::wMax(scaled))); }

// The sections' ground inside their scroll area: at least minimumWidth wide, any height, with the stack filling
// it. Its own minimum stands for the pages' (which would otherwise set the area's width and height).
class SectionHolder : public QWidget {
public:
    explicit SectionHolder(QWidget* sections) : _sections(sections) {
        setAttribute(Qt::WA_TranslucentBackground);
        sections->setParent(this);
    }
    void setMinimumWidthFor(int width) {
        if (width == _minimumWidth) return;
        _minimumWidth = width;
        updateGeometry();
    }
    QSize sizeHint() const override { return {_minimumWidth, 0}; }
    QSize minimumSizeHint() const override { return {_minimumWidth, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override { _sections->setGeometry(rect()); }

private:
    QWidget* _sections;
    int _minimumWidth = 0;
};

}  // namespace

// ---- rail

double NavigationRail::boxLimit(Model model) { return SizeExtension::wMax(model == Model::tkvrm40 ? 900 : 750); }

NavigationRail::NavigationRail(const PageServices& services, QWidget* parent)
    : QWidget(parent), _services(services) {
    setObjectName(QStringLiteral("NavigationRail"));
    const std::array<const AssetGenImage*, 3> images{&Assets::images.a002001NavigationSoundNoSelected,
                                                     &Assets::images.a004002NavigationSettingsNoSelected,
                                                     &Assets::images.a006003NavigationFirmwareupdateNoSelected};
    static const char* const names[] = {"navControl", "navSettings", "navFirmwareUpdate", "navDiagnostic"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new ElevatedButton(MyElevatedButtonStyles::navigationNotSelected(), this);
        b->setObjectName(QString::fromLatin1(names[i]));
        const AppLocalizations& t = AppLocalizations::of();
        b->setAccessibleName(std::array{t.a11yNavControl(), t.a11yNavSettings(), t.a11yNavFirmwareUpdate(),
                                        t.a11yNavDiagnostic()}[size_t(i)]);
        b->setFixedSize(px(45), px(45));
        b->setCursor(Qt::PointingHandCursor);
        QWidget* icon;
        if (i < 3) {
            icon = images[size_t(i)]->image(SizeExtension::wMax(44), SizeExtension::wMax(44), QColor::fromRgba(iconGrey),
                                            BoxFit::contain, Qt::AlignCenter, b);
            icon->setGeometry(0, 0, px(45), px(45));
        } else {
            icon = new PaintedIcon(PaintedIconKind::hospitalCross, SizeExtension::wMax(25), QColor::fromRgba(iconGrey), b);
            icon->move((px(45) - icon->width()) / 2, (px(45) - icon->height()) / 2);
        }
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        _icons[size_t(i)] = icon;
        const auto section = NavigationSection(i);
        connect(b, &QPushButton::clicked, this, [this, section] { press(section); });
        _buttons[size_t(i)] = b;
    }
    _buttons[3]->hide();
    connect(&sizeScaling(), &SizeScaling::changed, this, [this] { restyle(); });
}

void NavigationRail::restyle() {
    for (int i = 0; i < 4; ++i) {
        _buttons[size_t(i)]->setFixedSize(px(45), px(45));
        if (auto* img = qobject_cast<AssetImageWidget*>(_icons[size_t(i)])) {
            img->setFixedSize(px(44), px(44));
            img->move(0, 0);
        } else if (auto* glyph = qobject_cast<PaintedIcon*>(_icons[size_t(i)])) {
            glyph->setIconSize(SizeExtension::wMax(25));
            glyph->move((px(45) - glyph->width()) / 2, (px(45) - glyph->height()) / 2);
        }
    }
    // Sized, never made here: a rescale also comes while the page's window is taken down.
    if (_battery) _battery->setFixedSize(px(24), px(43));
    setFixedWidth(px(55));
    place();
}

void NavigationRail::press(NavigationSection s) {
    // Also on the current section: the firmware update goes back to its first page either way.
    _services.state.navigation.set(s);
    _services.firmware.setScreen(FirmwareUpdateScreenType::top);
}

void NavigationRail::bind(const CorvaneModel& record, NavigationSection current, bool locked, bool diagnostic) {
    const bool duskmire = DeviceFeatureConfig::isFeatureSupported(record, DeviceFeatureKind::duskmireTheme);
    for (int i = 0; i < 4; ++i) {
        auto* b = _buttons[size_t(i)];
        const bool selected = NavigationSection(i) == current && !locked;
        _selected[size_t(i)] = selected;
        b->setButtonStyle(selected ? MyElevatedButtonStyles::navigationSelected(look().myColorPrimary(), look().myColorNavigationBorder())
                                   : MyElevatedButtonStyles::navigationNotSelected());
        b->setEnabled(!locked);
        const bool dkFace = duskmire && selected;
        b->setFaceImage(dkFace ? Assets::images.a902001DkButton001.pixmap() : QPixmap());
        const QColor colour = dkFace ? QColor(Qt::black) : QColor::fromRgba(iconGrey);
        if (auto* img = qobject_cast<AssetImageWidget*>(_icons[size_t(i)])) {
            if (img->color() != colour) {
                // The tint is fixed at creation: make the picture again in the new colour.
                const QString path = img->assetPath();
                delete img;
                AssetGenImage asset = i == 0   ? Assets::images.a002001NavigationSoundNoSelected
                                      : i == 1 ? Assets::images.a004002NavigationSettingsNoSelected
                                               : Assets::images.a006003NavigationFirmwareupdateNoSelected;
                Q_UNUSED(path);
                auto* icon = asset.image(SizeExtension::wMax(44), SizeExtension::wMax(44), colour, BoxFit::contain,
                                         Qt::AlignCenter, b);
                icon->setGeometry(0, 0, px(45), px(45));
                icon->setAttribute(Qt::WA_TransparentForMouseEvents);
                icon->show();
                _icons[size_t(i)] = icon;
            }
        } else if (auto* glyph = qobject_cast<PaintedIcon*>(_icons[size_t(i)])) {
            glyph->setColor(colour);
        }
    }
    _buttons[3]->setVisible(diagnostic);
    _ready = MyConsumerState::isReady(record);
    _model = record.model;
    const int level = int(record.batteryLevel);
    if (!_ready) {
        // Kept hidden for the next link: a link that comes and goes must not make and decode the picture again.
        if (_battery) _battery->hide();
    } else if (_battery && level == _batteryLevel) {
        _battery->show();
    } else {
        delete _battery;
        _battery = QorWidget::batteryIconImage(level, this);
        _battery->setObjectName(QStringLiteral("batteryIcon"));
        _battery->setAttribute(Qt::WA_TransparentForMouseEvents);
        _battery->show();
        _batteryLevel = level;
    }
    place();
}

void NavigationRail::resizeEvent(QResizeEvent*) { place(); }

void NavigationRail::place() {
    int y = 8;
    for (int i = 0; i < 4; ++i) {
        auto* b = _buttons[size_t(i)];
        if (b->isHidden()) continue;
        b->move((width() - b->width()) / 2, y);
        y += b->height() + 8;
    }
    if (_battery) {
        const double box = std::min(double(height()), boxLimit(_model));
        const int bottom = int(std::round(box - SizeExtension::wMax(20)));
        _battery->move((width() - _battery->width()) / 2, bottom - _battery->height());
    }
}

// ---- page

HomeTablet::HomeTablet(const PageServices& services, QWidget* parent) : HomePage(services, parent) {
    setObjectName(QStringLiteral("HomeTablet"));

    _content = new QWidget(this);
    auto* row = new QHBoxLayout(_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _rail = new NavigationRail(_services, _content);
    _rail->setFixedWidth(px(55));
    row->addWidget(_rail);
    _sections = new QStackedWidget(_content);
    // Narrower than the design width, the sections keep that width and scroll sideways, so no control is cut
    // out of reach; the rail stays.
    _sectionHolder = new SectionHolder(_sections);
    _sectionScroll = new QScrollArea(_content);
    _sectionScroll->setObjectName(QStringLiteral("sectionScroll"));
    _sectionScroll->setFrameShape(QFrame::NoFrame);
    _sectionScroll->setWidgetResizable(true);
    _sectionScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _sectionScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _sectionScroll->viewport()->setAutoFillBackground(false);
    _sectionScroll->setWidget(_sectionHolder);
    ScrollAreaLook::apply(_sectionScroll);
    row->addWidget(_sectionScroll, 1);

    _panel = new HomeEditionPanel({_services.vm, _services.state}, this);
    _panel->hide();
    makeOverlays();

    followHolders([this] { build(); });
    _services.state.navigation.watch(this, [this](const NavigationSection&) { build(); });
    build();
    // Placed again once the rail, the panel and the mascot took the new scale: the panel's place comes from
    // their sizes, which the resize that came first did not know yet; and whenever the rail takes its height
    // or the panel asks for another size.
    connect(&sizeScaling(), &SizeScaling::changed, this, [this] { place(); });
    _rail->installEventFilter(this);
    _panel->installEventFilter(this);
}

HomeTablet::~HomeTablet() {
    // The page's layout pin goes with its children and tells of a change: no placing of a page half gone.
    disconnect(&sizeScaling(), nullptr, this, nullptr);
    _rail->removeEventFilter(this);
    _panel->removeEventFilter(this);
}

bool HomeTablet::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == _rail && event->type() == QEvent::Resize) ||
        (watched == _panel && event->type() == QEvent::LayoutRequest))
        place();
    return HomePage::eventFilter(watched, event);
}

QWidget* HomeTablet::sectionPage(NavigationSection s) const {
    // A section's page is made the first time it is shown (or asked for), then kept: the pages not opened in a
    // run cost neither their widgets nor the memory of their pictures and styles.
    QWidget*& page = _pages[size_t(s)];
    if (!page) {
        switch (s) {
        case NavigationSection::control: page = makeControlSection(_services); break;
        case NavigationSection::settings: page = makeSettingsSection(_services); break;
        case NavigationSection::firmwareUpdate: page = makeFirmwareUpdateSection(_services); break;
        case NavigationSection::diagnostic: page = makeDiagnosticSection(_services); break;
        }
        _sections->addWidget(page);
    }
    return page;
}
QWidget* HomeTablet::currentSectionPage() const { return _sections->currentWidget(); }
HomeEditionPanel* HomeTablet::editionPanel() const { return _panel->isHidden() ? nullptr : _panel; }

void HomeTablet::build() {
    CorvaneModelPtr r;
    const bool gated = beginBuild(_content, r);
    const CorvaneModel blank;
    const CorvaneModel& m = r ? *r : blank;
    const NavigationSection section = _services.state.navigation.value();
    const bool ready = MyConsumerState::isReady(m);
    const bool locked = navigationLocked();
    _model = m.model;

    _sections->setCurrentWidget(sectionPage(section));
    _rail->bind(m, section, locked, _services.state.diagnostic.value());
    const bool panel = !gated && ready && !locked && HomeEditionPanel::hasEditionFeatures(m);
    if (panel) _panel->bind(m);
    _panel->setVisible(panel);
    endBuild(m);
}

void HomeTablet::place() {
    const QRect all = rect();
    placeBackdrop();
    const int designWidth = int(std::lround(look().designSize().width()));
    static_cast<SectionHolder*>(_sectionHolder)->setMinimumWidthFor(std::max(0, designWidth - _rail->width()));
    _content->setGeometry(all);
    if (!_panel->isHidden()) {
        // Over the rail from the top left: items at the lower end of the box, 80 free below them, never
        // into the 160 kept empty at the top.
        const double box = std::min(double(_rail->height() > 0 ? _rail->height() : height()), NavigationRail::boxLimit(_model));
        const int bottom = int(std::round(box - SizeExtension::wMax(80)));
        const int top = std::max(px(160), bottom - _panel->sizeHint().height());
        _panel->setGeometry(0, top, px(55), std::max(0, bottom - top));
        _panel->raise();
    }
    placeOverlays();
}
