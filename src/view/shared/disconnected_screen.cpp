/*
 * Builds the screen in two steps. refresh() turns the device record, the forced-checking flag and
 * the unopenable transmitters into a view and a flat list of texts; rebuild() then makes the
 * widgets for that view, picking the texts by position. The constructor ties refresh() to those
 * sources and to the locale, so a change in one of them takes the same path. A key made of the
 * view and its texts decides whether the widgets are replaced, so _view and _texts have to be set
 * before rebuild() runs.
 */
#include "view/shared/disconnected_screen.h"

#include <cmath>

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "platform/corvane_error.h"
#include "platform/logger.h"
#include "platform/platform_kind.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/shared/known_devices.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/theme/my_text_styles.h"
#include "view/util/bind_on_show.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace {
// Plain text format keeps markup in a translation from being interpreted. Wrapping is on here, so
// a label that must stay on one line, such as the bullet, turns it off again.
QLabel* textLabel(const QString& text, const TextStyle& style, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setText(text);
    style.applyTo(l);
    return l;
}
}  // namespace

// The registry is kept as a reference and read on later refreshes, so it has to outlive this
// screen.
DisconnectedScreen::DisconnectedScreen(const ControlContext& services, CorvaneListManager& registry, bool isTablet,
                                       QWidget* parent)
    : QWidget(parent), _services(services), _registry(registry), _isTablet(isTablet) {
    setObjectName(QStringLiteral("DisconnectedScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(isTablet ? 0 : 16, 0, isTablet ? 0 : 16, 0);
    outer->setSpacing(0);
    _services.vm.holder().watch(this, [later = bindOnShow(this, [this] { refresh(); })](const CorvaneModelPtr&) { later(); });
    _services.state.forceDisplayCheckingForReady.watch(this, [this](const bool&) { refresh(); });
    _services.state.locale.watch(this, [this](const QString&) { refresh(); });
    _services.state.unopenableTransmitters.watch(this, [this](const QMap<QString, HidOpenFailure>&) { refresh(); });
    // Sizes and styles are worked out only during rebuild(), and a new scale changes neither the
    // view nor the texts. Without the cleared key, refresh() would find the same key and leave the
    // old sizes standing.
    SizeExtension::onRescaleRebuild(this, [this] {
        _builtKey.clear();  // built again in the new scale
        refresh();
    });
    refresh();
}

void DisconnectedScreen::refresh() {
    const CorvaneModelPtr record = _services.vm.state();
    const QorConnectionState state = record ? record->transmitterConnectionState : QorConnectionState::disconnected;
    _view = disconnectedViewFor(state, _services.state.forceDisplayCheckingForReady.value());
    const auto& t = AppLocalizations::of();
    QStringList texts;
    // The order of the texts is a contract with rebuild(): texts[0] is the top line, and what
    // follows is read by index or cut with mid(), so a text added or moved here needs the matching
    // change there.
    switch (_view) {
    case DisconnectedView::controlTaken:
        texts << t.controlTakenHeading() << t.controlTakenMessage() << t.controlReconnect();
        break;
    case DisconnectedView::checking: texts << t.controlChecking(); break;
    case DisconnectedView::noNeckspeaker:
        texts << t.controlNoNeckspeakerHeading() << t.controlPleaseCheck() << t.controlNoNeckspeakerPowerOn()
              << t.controlNoNeckspeakerCloser() << t.controlNoNeckspeakerPair();
        break;
    case DisconnectedView::noTransmitter: {
        // A transmitter that is there but cannot be opened is told as such, with what to do.
        const QList<HidOpenFailure> unopenable = _services.state.unopenableTransmitters.value().values();
        // A denied permission goes before other failures: with one transmitter denied and another
        // failing differently, the udev advice is shown. The break leaves the outer switch, so the
        // usual checklist is not added.
        if (unopenable.contains(HidOpenFailure::permissionDenied)) {
            texts << t.controlTransmitterNoPermission() << t.controlInstallUdevRule() << t.controlReplugTransmitter();
            break;
        }
        if (!unopenable.isEmpty()) {
            texts << t.controlTransmitterCannotOpen() << t.controlReplugTransmitter();
            break;
        }
        const bool desktop = isDesktopPlatform();
        texts << (desktop ? t.controlNoTransmitterDesktop() : t.controlNoTransmitterPhone());
        // Without a record there is no model to go by, so the items are chosen as for tkvrm20.
        const Model model = record ? record->model : Model::tkvrm20;
        for (auto item : noTransmitterItems(knownDevices(_registry).empty(), model, desktop)) {
            switch (item) {
            case NoTransmitterItem::acAdapterVrm40Only: texts << t.controlAcAdapterVrm40Only(); break;
            case NoTransmitterItem::acAdapter: texts << t.controlAcAdapter(); break;
            case NoTransmitterItem::usbCable: texts << t.controlConnectUsbCable(); break;
            case NoTransmitterItem::approach: texts << t.controlApproachTransmitter(); break;
            }
        }
        break;
    }
    }
    // The view number goes in front so that two views with equal texts still differ. A record
    // change that alters neither stops at the comparison below, which keeps the widgets, the
    // Reconnect button among them, from being destroyed and made again. The key holds at least a
    // number and a line break, so it never equals an empty _builtKey.
    const QString key = QString::number(int(_view)) + QLatin1Char('\n') + texts.join(QLatin1Char('\n'));
    _texts = texts;
    if (key == _builtKey) return;
    _builtKey = key;
    rebuild();
}

void DisconnectedScreen::rebuild() {
    // Deleting the content takes its layout, labels and button with it and removes it from the
    // outer layout; on the first call the pointer is null and nothing happens. _reconnect pointed
    // into that content, so it is cleared until the control-taken case sets it.
    delete _content;
    _reconnect = nullptr;
    _content = new QWidget(this);
    layout()->addWidget(_content);
    _column = new QVBoxLayout(_content);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    const int gapAbove = _isTablet ? 100 : 50;
    const auto& texts = _texts;
    switch (_view) {
    case DisconnectedView::controlTaken: {
        auto* box = new QWidget(_content);
        auto* col = new QVBoxLayout(box);
        const int side = _isTablet ? 0 : 20;
        col->setContentsMargins(side, 0, side, 0);
        col->setSpacing(0);
        col->addSpacing(100);
        auto* heading = textLabel(texts[0], _isTablet ? MyTextStyles::displayLarge() : MyTextStyles::displayMedium(), box);
        heading->setAlignment(Qt::AlignCenter);
        col->addWidget(heading);
        col->addSpacing(20);
        auto* line = textLabel(texts[1], _isTablet ? MyTextStyles::displayMediumClip() : MyTextStyles::displayHint(), box);
        line->setAlignment(Qt::AlignCenter);
        col->addWidget(line);
        col->addSpacing(50);
        _reconnect = new ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()), box);
        _reconnect->setObjectName(QStringLiteral("reconnectButton"));
        _reconnect->setText(texts[2]);
        _reconnect->setTextStyle(MyTextStyles::firmwareUpdatePositive());
        _reconnect->setFixedSize(int(std::round(SizeExtension::wMax(382))), int(std::round(SizeExtension::wMax(52))));
        connect(_reconnect, &QPushButton::clicked, this, [this] {
            // The overlay is up before any reconnection work starts.
            _services.state.loading.update(true, 10);
            // Qt does not support an exception leaving a slot, so a failed start is caught and
            // logged here.
            try {
                _services.vm.actions().bleReconnect();
            } catch (const std::exception& e) {
                logger().warning(QStringLiteral("Reconnect failed: ") + QString::fromUtf8(e.what()));
            }
        });
        col->addWidget(_reconnect, 0, Qt::AlignHCenter);
        _column->addWidget(box);
        break;
    }
    case DisconnectedView::checking: {
        _column->addSpacing(gapAbove);
        auto* l = textLabel(texts[0], _isTablet ? MyTextStyles::displayLarge() : MyTextStyles::displayMedium(), _content);
        l->setAlignment(Qt::AlignCenter);
        _column->addWidget(l);
        break;
    }
    case DisconnectedView::noNeckspeaker: {
        _column->addSpacing(gapAbove);
        auto* heading = textLabel(texts[0],
                                  _isTablet ? MyTextStyles::displayLarge() : MyTextStyles::displayMediumClip(), _content);
        heading->setAlignment(Qt::AlignCenter);
        _column->addWidget(heading);
        _column->addSpacing(20);
        // The second text goes above the list as a lead without a bullet; mid(2) leaves the three
        // bulleted items.
        addList(texts.mid(2), _isTablet ? 640 : 320, texts[1]);
        break;
    }
    case DisconnectedView::noTransmitter: {
        _column->addSpacing(gapAbove);
        auto* heading = textLabel(texts[0], _isTablet ? MyTextStyles::displayLarge() : MyTextStyles::displayMedium(), _content);
        heading->setAlignment(Qt::AlignCenter);
        _column->addWidget(heading);
        _column->addSpacing(_isTablet ? 60 : 20);
        addList(texts.mid(1), _isTablet ? 600 : 320);
        break;
    }
    }
    _column->addStretch(1);
    // A widget created under a parent that is already on screen starts hidden, so the new content
    // is shown explicitly.
    _content->show();
}

void DisconnectedScreen::addList(const QStringList& items, double width, const QString& lead) {
    const TextStyle style = _isTablet ? MyTextStyles::displayMediumClip() : MyTextStyles::displayHint();
    auto* box = new QWidget(_content);
    box->setObjectName(QStringLiteral("bulletList"));
    box->setFixedWidth(int(std::round(SizeExtension::wMax(width))));
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    // setFixedWidth() resizes the box at once, so width() is right before any layout has run.
    const int boxWidth = box->width();
    // Wrapped lines take the height their text needs at the list's width.
    auto wrapped = [&](const QString& text, int width) {
        auto* l = textLabel(text, style, box);
        l->setMinimumHeight(l->heightForWidth(width));
        return l;
    };
    if (!lead.isEmpty()) col->addWidget(wrapped(lead, boxWidth));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(4);
    for (int i = 0; i < items.size(); ++i) {
        auto* bullet = textLabel(QStringLiteral("・"), style, box);
        bullet->setWordWrap(false);
        bullet->setFixedWidth(bullet->sizeHint().width());
        grid->addWidget(bullet, i, 0, Qt::AlignTop);
        // The 2 is the grid's horizontal spacing set above; both have to change together, or the
        // height is measured for another width. With a box of 320 and a bullet 14 wide, an item is
        // measured at 304.
        grid->addWidget(wrapped(items[i], boxWidth - bullet->width() - 2), i, 1);
    }
    grid->setColumnStretch(1, 1);
    col->addLayout(grid);
    _column->addWidget(box, 0, Qt::AlignHCenter);
}
