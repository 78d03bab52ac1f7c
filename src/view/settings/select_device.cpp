/*
 * Builds the list of known devices and puts it into two frames: a pane that scrolls within a
 * height limit and a page with an app bar. SelectDeviceList updates no row in place; a change of
 * the model, the primary colour, the locale or the scale leads to build(), which reads the
 * registry and the selected record afresh. A tap leaves the list only as a signal with the
 * device's uuid. The frame hands that to selectCorvane, and the new highlight comes back through
 * the view model's holder. The page also closes itself after a choice.
 */
#include "view/settings/select_device.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "model/repositories/corvane_list_manager.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/common/my_app_bar.h"
#include "view/common/overlay_scroll_bar.h"
#include "view/common/scroll_area_look.h"
#include "view/navigation/navigator.h"
#include "view/settings/settings_widgets.h"
#include "view/theme/elevated_button.h"
#include "view/util/bind_on_show.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

// The colour holder and the registry are kept as references, so both must outlive the list.
SelectDeviceList::SelectDeviceList(const ControlContext& services, StateHolder<QColor>& primaryColor,
                                   CorvaneListManager& registry, Form form, QWidget* parent)
    : QWidget(parent), _services(services), _primaryColor(primaryColor), _registry(registry), _form(form) {
    // This outer layout must exist before the first build(), which puts the content into it
    // through layout().
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _services.vm.holder().watch(this, [bind = bindOnShow(this, [this] { build(); })](const CorvaneModelPtr&) { bind(); });
    _primaryColor.watch(this, [this](const QColor&) { build(); });
    // The texts are fetched inside build(), so a new language needs new rows.
    _services.state.locale.watch(this, [this](const QString&) { build(); });
    // Built now, and again on the next turn after a rescale (never inside the teardown of the window, where a
    // layout pin let go tells of a change too).
    build();
    // build() turns wMax() results into fixed sizes, which would stay at the old scale without
    // this.
    SizeExtension::onRescaleRebuild(this, [this] { build(); });
}

bool SelectDeviceList::showsLink(QorConnectionState state, Form form) {
    switch (state) {
    case QorConnectionState::disconnected: return false;
    case QorConnectionState::controlTaken: return form == Form::pane;
    case QorConnectionState::connected:
    case QorConnectionState::ready: return true;
    }
    // Reached only by a value outside the enumerators. Without a default case a compiler can still
    // warn when a state is added.
    return false;
}

// The extra one is the closing row, which is not in _rows; with no devices the count is 1.
int SelectDeviceList::rowCount() const { return int(_rows.size()) + 1; }

// The range is tested before the cast, so a negative i gives null, as does the closing row's index
// n. The pointer holds only until the next build().
QWidget* SelectDeviceList::deviceRow(int i) const { return i >= 0 && i < int(_rows.size()) ? _rows[size_t(i)] : nullptr; }

void SelectDeviceList::build() {
    if (_content) {  // a row of the old content may be running its tap
        layout()->removeWidget(_content);
        // deleteLater() acts only once control is back in the event loop; hidden at once, the old
        // content does not show beside the new one until then.
        _content->hide();
        _content->deleteLater();
    }
    _rows.clear();
    _content = new QWidget(this);
    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const int inset = _form == Form::page ? 24 : 0;
    const CorvaneModelPtr selected = _services.vm.state();
    QColor selection = _primaryColor.value();
    // About half opaque (128 of 255). This is a copy, so the colour in the holder keeps its alpha.
    selection.setAlpha(128);
    for (const CorvaneModelPtr& device : _registry.list()) {
        const QString uuid = device->uuid;
        // The tap captures the uuid by value and so does not depend on the record still being in
        // the registry.
        auto* row = new TapArea([this, uuid] { Q_EMIT deviceChosen(uuid); }, _content);
        row->setObjectName(QStringLiteral("device:") + uuid);
        row->setAccessibleName(device->name);
        row->setMinimumHeight(56);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(16, 0, 16, 0);
        l->setSpacing(16);
        const bool link = showsLink(device->transmitterConnectionState, _form);
        // White at 0xE6 = 230 of 255, about 90 percent. fromRgba() is needed because QColor's
        // plain constructor from a number drops the alpha.
        auto* icon = new IconGlyph(link ? SettingsIcons::link : SettingsIcons::linkOff, SizeExtension::wMax(20),
                                   QColor::fromRgba(0xE6FFFFFF), row);
        icon->setObjectName(link ? QStringLiteral("link") : QStringLiteral("linkOff"));
        // Icon and name let the mouse through, so a click on them reaches the row's TapArea.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(icon);
        auto* name = plainLabel(device->name, MyTextStyles::displayPhoneEditLabel(), row);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(name, 1);
        // Compared by uuid and not by pointer, so another record object of the same device still
        // counts. With nothing selected no row is filled.
        if (selected && selected->uuid == uuid) row->setFill(selection);
        // The inset lies in a box around the row, so on the page the row itself starts 24 from the
        // edge. Adding the row to the box's layout also makes the box its parent.
        auto* inset_box = new QWidget(_content);
        auto* il = new QHBoxLayout(inset_box);
        il->setContentsMargins(inset, 0, inset, 0);
        il->addWidget(row);
        column->addWidget(inset_box);
        _rows.push_back(row);
    }
    const AppLocalizations& t = AppLocalizations::of();
    _closing = new QWidget(_content);
    _closing->setObjectName(QStringLiteral("closingRow"));
    auto* cl = new QVBoxLayout(_closing);
    cl->setContentsMargins(inset, 50, inset, 0);
    cl->setSpacing(0);
    auto* text = plainLabel(t.selectDeviceClosingText(), MyTextStyles::displaySettingAddDevice(), _closing);
    text->setWordWrap(true);
    cl->addWidget(text);
    // Only the page form has the button, so registerPressed never comes from the pane.
    if (_form == Form::page) {
        cl->addSpacing(20);
        auto* button = new ElevatedButton(MyElevatedButtonStyles::positiveSub(look().myColorPrimary()), _closing);
        button->setObjectName(QStringLiteral("registerDeviceButton"));
        button->setText(t.settingsRegisterDevice());
        button->setTextStyle(MyTextStyles::displaySettingAddDevice());
        // wMax(382) wide where the window has room, else as wide as the page leaves (the list is built again
        // after every resize).
        const double room = SizeExtension::windowSize().width() - 2 * inset;
        // With wMax(382) = 382 and a window 400 wide, room is 400 - 48 = 352 and the button gets
        // 352. The 0.0 keeps the width from going negative in a window under 48.
        button->setFixedSize(int(std::lround(std::max(0.0, std::min(SizeExtension::wMax(382), room)))),
                             int(std::lround(SizeExtension::wMax(52))));
        connect(button, &QPushButton::clicked, this, [this] { Q_EMIT registerPressed(); });
        cl->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addWidget(_closing);
    // Takes the spare height, so the rows stay together at the top.
    column->addStretch(1);
    layout()->addWidget(_content);
}

namespace {
// The pane's scroll area: as high as the list needs at its width, at most 500, then it scrolls. The pane lies
// top-aligned in the settings area, where a plain scroll area would take its default height (about 200) and
// cut the closing text; it asks again whenever the list is rebuilt.
class PaneScrollArea : public QScrollArea {
public:
    static constexpr int maxHeight = 500;
    explicit PaneScrollArea(QWidget* parent) : QScrollArea(parent) {}
    // The scroll area takes ownership of the list; the filter lets it hear the list's layout
    // requests.
    void setList(QWidget* list) {
        setWidget(list);
        list->installEventFilter(this);
    }
    bool hasHeightForWidth() const override { return true; }
    // The wrapped closing text makes the height depend on the width. A need of 180 gives 180, one
    // of 720 gives 500 and the rest scrolls.
    int heightForWidth(int w) const override {
        const QWidget* list = widget();
        if (!list) return 0;
        const int need = list->hasHeightForWidth() ? list->heightForWidth(w) : list->sizeHint().height();
        return std::min(std::max(need, list->minimumSizeHint().height()), maxHeight);
    }
    // Until the area is visible its width says little, so the height is worked out for the list's
    // own preferred width.
    QSize sizeHint() const override {
        const int w = widget() ? widget()->sizeHint().width() : QScrollArea::sizeHint().width();
        return {w, heightForWidth(width() > 0 && isVisible() ? width() : w)};
    }
    // Lets the parent layout make the area smaller than the list, which then scrolls.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    // A rebuilt list posts a LayoutRequest; updateGeometry() makes the parent layout ask for the
    // height again. The event still goes on to QScrollArea, which resizes its content by it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};
}  // namespace

SelectDevice::SelectDevice(const ControlContext& services, StateHolder<QColor>& primaryColor,
                           CorvaneListManager& registry, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SelectDevice"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new PaneScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OverlayScrollBar::attach(scroll);
    _list = new SelectDeviceList(services, primaryColor, registry, SelectDeviceList::Form::pane);
    scroll->setList(_list);
    ScrollAreaLook::apply(scroll);
    // The width limit follows the scale, while the height limit below stays at 500.
    SizeExtension::onRescale(scroll, [scroll] { scroll->setMaximumWidth(int(std::lround(SizeExtension::wMax(500)))); });
    scroll->setMaximumHeight(PaneScrollArea::maxHeight);
    l->addWidget(scroll);
    _scroll = scroll;
    // The pane stays after a choice; the highlight follows the selection.
    connect(_list, &SelectDeviceList::deviceChosen, this,
            [vm = &services.vm](const QString& uuid) { vm->selectCorvane(uuid); });
}

SelectDeviceScreen::SelectDeviceScreen(const ControlContext& services, StateHolder<QColor>& primaryColor,
                                       CorvaneListManager& registry, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SelectDeviceScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new MyAppBar(&AppLocalizations::settingsUseAnotherDevice, {}, true, this));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OverlayScrollBar::attach(scroll);
    scroll->setFixedHeight(500);
    _list = new SelectDeviceList(services, primaryColor, registry, SelectDeviceList::Form::page);
    scroll->setWidget(_list);
    ScrollAreaLook::apply(scroll);
    column->addWidget(scroll);
    column->addStretch(1);
    QorControlViewModel* vm = &services.vm;
    // The choice is made first, so it takes effect even when no navigator is found and the page
    // stays.
    connect(_list, &SelectDeviceList::deviceChosen, this, [this, vm](const QString& uuid) {
        vm->selectCorvane(uuid);
        if (Navigator* nav = Navigator::of(this)) nav->pop();
    });
    // The current selection, or an empty string if there is none, goes to selectCorvane before the
    // registration page takes this page's place.
    connect(_list, &SelectDeviceList::registerPressed, this, [this, vm] {
        const CorvaneModelPtr selected = vm->state();
        vm->selectCorvane(selected ? selected->uuid : QString());
        if (Navigator* nav = Navigator::of(this)) nav->pushReplacementNamed(QStringLiteral("/home/add_device/top"));
    });
}

// A plain QWidget subclass draws no background of its own, so the page fills its whole area with
// an opaque dark grey.
void SelectDeviceScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xFF191919));
}
