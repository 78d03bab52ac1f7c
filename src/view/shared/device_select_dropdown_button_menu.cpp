#include "view/shared/device_select_dropdown_button_menu.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QProxyStyle>
#include <QPainter>

#include "l10n/app_localizations.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/scheduler.h"
#include "view/common/menu_follower.h"
#include "view/navigation/navigator.h"
#include "view/shared/known_devices.h"
#include "view/shared/painted_icon.h"
#include "view/theme/my_text_styles.h"
#include "view/util/page_services.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace {
// A menu text is shown as it stands: "&" would otherwise mark a shortcut.
QString menuText(const QString& s) {
    QString t = s;
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
double menuIconSize() { return SizeExtension::wMax(20); }
// The least room the menu leaves at either side of the window.
constexpr int menuMargin = 8;

// Menu entries draw their icons at the icon's own scaled size, not the platform's small-icon size.
class MenuIconStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_SmallIconSize) return int(std::lround(menuIconSize()));
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};
// One for the run: a widget does not own the style it is given.
QStyle* menuIconStyle() {
    static auto* style = new MenuIconStyle;
    return style;
}
}  // namespace

DeviceSelectDropdownButtonMenu::DeviceSelectDropdownButtonMenu(const PageServices& services, QWidget* parent)
    : DeviceSelectDropdownButtonMenu(services.vm, services.registry, parent) {}

DeviceSelectDropdownButtonMenu::DeviceSelectDropdownButtonMenu(QorControlViewModel& vm, CorvaneListManager& registry,
                                                               QWidget* parent)
    : QPushButton(parent), _vm(vm), _registry(registry) {
    setObjectName(QStringLiteral("DeviceSelectDropdownButtonMenu"));
    setAccessibleName(AppLocalizations::of().a11ySelectDevice());
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, [this] { openMenu(); });
    // Its width is its name in the scaled font: the layout asks again after every rescale, wherever it sits.
    new MenuFollower(this, [this] { return _menu.data(); }, menuMargin);
    // An open menu lists the devices as they are, not as they were when it opened.
    _registry.watchChanges(this, [this] { followList(); });
    SizeExtension::onRescale(this, [this] {
        updateGeometry();
        update();
        // An open menu takes the new scale and its new place under the button, once the page is laid out;
        // MenuFollower keeps it there while the page settles.
        if (_menu && _menu->isVisible())
            scheduler().singleShot(Millis(100), this, [this] {
                if (_menu && _menu->isVisible() && isVisible()) openMenu();
            });
    });
}

DeviceSelectDropdownButtonMenu::~DeviceSelectDropdownButtonMenu() { delete _menu; }

void DeviceSelectDropdownButtonMenu::bind(const CorvaneModel& selected) {
    QString uuid, name;
    bool disconnected = false;
    for (const auto& d : knownDevices(_registry)) {
        if (d && d->uuid.compare(selected.uuid, Qt::CaseInsensitive) == 0) {
            uuid = d->uuid;
            name = d->name;
            disconnected = d->transmitterConnectionState == QorConnectionState::disconnected;
            break;
        }
    }
    if (uuid == _shownUuid && name == _shownName && disconnected == _shownDisconnected) return;
    _shownUuid = uuid;
    _shownName = name;
    _shownDisconnected = disconnected;
    updateGeometry();
    update();
}

QStringList DeviceSelectDropdownButtonMenu::entries() const {
    QStringList out;
    for (const auto& d : knownDevices(_registry))
        if (d)
            out << d->uuid + QLatin1Char('\n') + d->name + QLatin1Char('\n') +
                       QLatin1Char(d->transmitterConnectionState == QorConnectionState::disconnected ? '0' : '1');
    return out;
}

void DeviceSelectDropdownButtonMenu::followList() {
    if (_followPending || !_menu || !_menu->isVisible()) return;
    // After the change's turn: a burst of changes rebuilds once, and never inside the menu's own signal.
    _followPending = true;
    scheduler().nextTurn(this, [this] {
        _followPending = false;
        if (_menu && _menu->isVisible() && entries() != _menuEntries) openMenu();
    });
}

QMenu* DeviceSelectDropdownButtonMenu::buildMenu() {
    delete _menu;
    _menuEntries = entries();
    _menu = new QMenu(this);
    _menu->setObjectName(QStringLiteral("deviceMenu"));
    _menu->setStyle(menuIconStyle());
    const QColor bg = QColor::fromRgba(menuBackground);
    const TextStyle style = MyTextStyles::titleMedium();
    _menu->setFont(style.font());
    _menu->setStyleSheet(QStringLiteral("QMenu { background-color: %1; color: %2; } QMenu::separator { height: 1px; "
                                        "background: rgba(255,255,255,230); margin: 4px 8px; }")
                             .arg(bg.name(QColor::HexRgb), style.color.name(QColor::HexArgb)));
    const qreal dpr = devicePixelRatioF();
    const QColor ic = QColor::fromRgba(iconColor);
    for (const auto& d : knownDevices(_registry)) {
        if (!d) continue;
        const auto kind = d->transmitterConnectionState == QorConnectionState::disconnected ? PaintedIconKind::linkOff
                                                                                            : PaintedIconKind::link;
        auto* a = _menu->addAction(QIcon(PaintedIcon::pixmap(kind, menuIconSize(), ic, dpr)), menuText(d->name));
        a->setData(d->uuid);
        a->setCheckable(false);
    }
    _menu->addSeparator();
    auto* add = _menu->addAction(QIcon(PaintedIcon::pixmap(PaintedIconKind::addCircle, menuIconSize(), ic, dpr)),
                                 menuText(AppLocalizations::of().controlRegisterDevice()));
    add->setData(addDeviceValue);
    // No wider than the window less its margins (a window the size of its screen would cut it): the names that
    // would make it wider are shortened, on purpose.
    const int room = window()->width() - 2 * menuMargin;
    const int excess = _menu->sizeHint().width() - room;
    if (excess > 0) {
        const QFontMetricsF fm(_menu->font());
        const auto shown = [](const QAction* a) { return a->text().replace(QStringLiteral("&&"), QStringLiteral("&")); };
        double widest = 0;
        for (const QAction* a : _menu->actions())
            if (!a->isSeparator()) widest = std::max(widest, fm.horizontalAdvance(shown(a)));
        const double allowed = std::max(0.0, widest - excess);
        for (QAction* a : _menu->actions())
            if (!a->isSeparator() && fm.horizontalAdvance(shown(a)) > allowed)
                a->setText(menuText(fm.elidedText(shown(a), Qt::ElideRight, int(allowed))));
        _menu->setProperty("clipsText", true);
    }
    connect(_menu, &QMenu::triggered, this, [this](QAction* a) { activated(a->data().toString()); });
    return _menu;
}

void DeviceSelectDropdownButtonMenu::openMenu() {
    QMenu* m = buildMenu();
    MenuFollower::showUnder(m, this, menuMargin);
}

void DeviceSelectDropdownButtonMenu::activated(const QString& value) {
    if (value == addDeviceValue) {
        if (auto* nav = Navigator::of(this)) nav->pushNamed(QStringLiteral("/home/add_device/top"));
        return;
    }
    _vm.selectCorvane(value);
}

QSize DeviceSelectDropdownButtonMenu::sizeHint() const {
    const QFontMetrics fm(MyTextStyles::titleMedium().font());
    const int w = int(std::ceil(menuIconSize() + SizeExtension::wMax(5) + fm.horizontalAdvance(_shownName) + 36));
    return QSize(std::max(w, int(SizeExtension::wMax(160))), int(std::ceil(std::max(menuIconSize(), double(fm.height())) + 12)));
}

QList<PaintedTextRun> DeviceSelectDropdownButtonMenu::paintedTexts() const {
    if (_shownUuid.isEmpty()) return {};
    const QFont font = MyTextStyles::titleMedium().font();
    const double x = 6 + menuIconSize() + SizeExtension::wMax(5);
    const QRectF textBox(x, 0, width() - x - 24, height());
    return {{QFontMetrics(font).elidedText(_shownName, Qt::ElideRight, int(textBox.width())), font, textBox,
             Qt::AlignLeft | Qt::AlignVCenter, true}};
}

void DeviceSelectDropdownButtonMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TextStyle style = MyTextStyles::titleMedium();
    const QColor ic = QColor::fromRgba(iconColor);
    double x = 6;
    const double cy = height() / 2.0;
    if (!_shownUuid.isEmpty()) {
        p.save();
        p.translate(x, cy - menuIconSize() / 2);
        PaintedIcon::paint(p, _shownDisconnected ? PaintedIconKind::linkOff : PaintedIconKind::link, menuIconSize(), ic);
        p.restore();
        p.setPen(style.color);
        for (const PaintedTextRun& run : paintedTexts()) run.draw(p);
    }
    // The drop-down arrow.
    p.setPen(Qt::NoPen);
    p.setBrush(ic);
    const double ax = width() - 16;
    QPolygonF tri;
    tri << QPointF(ax - 5, cy - 2.5) << QPointF(ax + 5, cy - 2.5) << QPointF(ax, cy + 3.5);
    p.drawPolygon(tri);
}
