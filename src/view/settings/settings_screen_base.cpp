/*
 * Assembles the phone settings page from nested widgets: a painted background holds a scroll area,
 * whose content column stacks the header above the settings list. buildPhoneSettingsScreen fills
 * the column first and then hands it to buildSettingsLayout for framing. Two callbacks keep the
 * header current: one reads the view model's state for the battery and drop-down, the other
 * applies the scaled lengths again after a rescale.
 */
#include "view/settings/settings_screen_base.h"

#include <cmath>

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "model/repositories/corvane_list_manager.h"
#include "state/theme/look.h"
#include "view/common/overlay_scroll_bar.h"
#include "view/common/qor_widget.h"
#include "view/common/scroll_area_look.h"
#include "view/settings/setting_screen.h"
#include "view/settings/settings_slots.h"
#include "view/shared/device_select_dropdown_button_menu.h"
#include "view/util/page_services.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"
#include "view/util/bind_on_show.h"

namespace {
// The battery image turned by 3π/2 about its centre, in a box wMax(35) high.
class TurnedBatteryIcon : public QWidget {
public:
    explicit TurnedBatteryIcon(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("batteryIcon"));
        restyle();
    }
    // Runs from the constructor and again from the header's rescale callback, because a fixed size
    // is a plain pixel count that does not follow the scale by itself.
    void restyle() {
        setFixedSize(int(std::lround(SizeExtension::wMax(43))), int(std::lround(SizeExtension::wMax(35))));
        update();
    }
    void setLevel(int64_t level) {
        if (level == _level) return;
        _level = level;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The image is picked from the level at paint time, so setLevel only has to store the
        // number and ask for a repaint.
        const QPixmap pm = QorWidget::batteryIconAsset(int(_level)).pixmap();
        if (pm.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The upright icon is wMax(24) by wMax(43); turned, it lies wMax(43) wide and wMax(24) high.
        const double w = SizeExtension::wMax(24), h = SizeExtension::wMax(43);
        // The origin moves to the centre before the turn, so the picture rotates about its own
        // middle. Positive angles turn clockwise in QPainter, so 270 leaves the icon's top
        // pointing left.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(270);
        p.drawPixmap(QRectF(-w / 2, -h / 2, w, h), pm, pm.rect());
    }

private:
    int64_t _level = 100;
};

class Background : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), look().myColorMainBackgroundBase());
    }
};
}  // namespace

QWidget* SettingsScreenBase::buildSettingsLayout(QWidget* column, QWidget* parent) {
    auto* page = new Background(parent);
    page->setObjectName(QStringLiteral("SettingsPhonePage"));
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The column takes the viewport's width and exceeds its height only when the content needs it,
    // so only vertical scrolling remains.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OverlayScrollBar::attach(scroll);
    // The scroll area takes ownership of column here, which is why the caller may create it
    // without a parent.
    scroll->setWidget(column);
    ScrollAreaLook::apply(scroll);
    l->addWidget(scroll);
    return page;
}

QWidget* SettingsScreenBase::buildSettingsHeader(QorControlViewModel& vm, CorvaneListManager& registry,
                                                 QWidget* parent) {
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("settingsHeader"));
    auto* col = new QVBoxLayout(header);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* strip = new QWidget(header);
    strip->setObjectName(QStringLiteral("batteryStrip"));
    strip->setFixedHeight(int(std::lround(SizeExtension::wMax(32))));
    auto* sl = new QHBoxLayout(strip);
    sl->setContentsMargins(0, 0, 18, 0);
    sl->addStretch(1);
    auto* battery = new TurnedBatteryIcon(strip);
    sl->addWidget(battery, 0, Qt::AlignVCenter);
    col->addWidget(strip);
    auto* dropdownBox = new QWidget(header);
    dropdownBox->setObjectName(QStringLiteral("dropdownBox"));
    auto* dl = new QHBoxLayout(dropdownBox);
    dl->setContentsMargins(0, 0, 0, 24);
    QPointer<QWidget> dropdown;
    col->addWidget(dropdownBox);

    // The closure keeps plain pointers to the view model and the registry, so both must outlive
    // the callbacks. A null record hides the icon and leaves the last level in place.
    auto refresh = [pvm = &vm, known = &registry, battery, dropdownBox, dl,
                    dropdown](const CorvaneModelPtr& m) mutable {
        const bool ready = m && m->neckspeakerConnected && m->transmitterConnectionState == QorConnectionState::ready;
        if (m) battery->setLevel(m->batteryLevel);
        // The strip keeps its place; only the icon comes and goes.
        QSizePolicy keep = battery->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        battery->setSizePolicy(keep);
        battery->setVisible(ready);
        const bool any = !known->list().empty();
        // The drop-down is built the first time a device is known and then reused. Later changes
        // only show or hide its box, and with it the 24 margin below. The QPointer turns null if
        // the widget is destroyed, so it would then be built again.
        if (any && !dropdown) {
            dropdown = makeDeviceSelectDropdown(*pvm, *known, dropdownBox);
            dl->addWidget(dropdown, 0, Qt::AlignHCenter);
        }
        dropdownBox->setVisible(any);
    };
    // This must run before the closure is copied for the watcher below. The drop-down pointer is
    // captured by value, so a copy made earlier would still hold null and build a second
    // drop-down.
    refresh(vm.state());
    // Lengths that follow the window: the strip, the icon and the drop-down's width (its name and font).
    SizeExtension::onRescale(header, [strip, battery, dropdownBox] {
        strip->setFixedHeight(int(std::lround(SizeExtension::wMax(32))));
        battery->restyle();
        // Looked up at each rescale because the drop-down may not exist yet when this callback is
        // registered.
        if (auto* dropdown = dropdownBox->findChild<DeviceSelectDropdownButtonMenu*>()) {
            dropdown->updateGeometry();
            dropdown->update();
        }
    });
    // The record passed in is ignored; refresh reads the state anew, so the header shows what is
    // current when it runs.
    vm.holder().watch(header, [bind = bindOnShow(header, [refresh, pvm = &vm]() mutable { refresh(pvm->state()); })](
                                  const CorvaneModelPtr&) { bind(); });
    return header;
}

QWidget* SettingsScreenBase::buildPhoneSettingsScreen(const PageServices& services, QWidget* parent) {
    auto* column = new QWidget;
    auto* l = new QVBoxLayout(column);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(buildSettingsHeader(services.vm, services.registry, column));
    l->addWidget(new SettingScreen({services.vm, services.state}, services.primaryColor, services.firmware, column));
    // Takes up the spare height when the list is shorter than the viewport, so header and list
    // stay at the top.
    l->addStretch(1);
    return buildSettingsLayout(column, parent);
}
