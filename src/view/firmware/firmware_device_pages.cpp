// The firmware update pages that follow a device: the connect pages, the progress, the results and the
// transmitter list.
#include "view/firmware/firmware_update_pages.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gen/assets.gen.h"
#include "l10n/app_localizations.h"
#include "model/firmware/version_files.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/browser_opener.h"
#include "platform/logger.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/common/icon_glyph.h"
#include "view/common/message_bar_host_widget.h"
#include "view/common/my_app_bar.h"
#include "view/common/scroll_area_look.h"
#include "view/firmware/firmware_loading_dialog.h"
#include "view/firmware/firmware_page_parts.h"
#include "view/firmware/firmware_update_screen.h"
#include "view/navigation/navigator.h"
#include "view/shared/firmware_update_container.h"
#include "view/shared/on_window_close_dialog.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"

using namespace firmware_page_parts;

// ---------------------------------------------------------------- connect pages

FirmwareConnectPage::FirmwareConnectPage(const PageServices& services, QorDeviceType type, QWidget* parent)
    : FirmwareUpdatePage(services, parent), _type(type) {
    // The widgets are made once, with the instruction left empty; buildConnect() fills in text,
    // picture and button states for each new state.
    auto* content = new QWidget;
    auto* c = column(content);
    _instruction = label(QString(), &MyTextStyles::displayMediumClip, true);
    _instruction->setObjectName(QStringLiteral("instruction"));
    c->addWidget(_instruction);
    c->addWidget(gap(20));
    _pictureRow = new QWidget;
    auto* r = new QHBoxLayout(_pictureRow);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(20);
    // The two stretches are the row's items 0 and 1. buildConnect() inserts the picture at 1 and
    // the card at 2, between them, which keeps the pair centred.
    r->addStretch(1);
    r->addStretch(1);
    c->addWidget(_pictureRow);
    c->addStretch(1);
    // Starts from the present state, so a device that is ready before the page opens does not
    // count as a change in the first buildConnect().
    _wasReady = stateOf(_services.firmware.value()) == QorConnectionState::ready;
    _card = new FlipCard(_wasReady);
    _cancel = worded(firmwareCancelButton(QString()), &AppLocalizations::firmwareCancel);
    _start = worded(firmwareForwardButton(QString()), &AppLocalizations::firmwareUpdateStart);
    _start->setObjectName(QStringLiteral("updateStartButton"));
    // The button sits in a box of its own: buildConnect() can hide it while the box stays in the
    // frame's left place.
    auto* left = new QWidget;
    auto* ll = column(left);
    ll->addWidget(_cancel);
    setFrame(content, left, _start);
    connect(_cancel, &QPushButton::clicked, this, [this] { _services.firmware.setScreen(S::top); });
    connect(_start, &QPushButton::clicked, this, [this] {
        Scheduler::runGuarded([this] { _services.firmware.onPressedUpdateStart(_type); }, "update start");
    });
}

QorConnectionState FirmwareConnectPage::stateOf(const FirmwareUpdateState& s) const {
    // A type other than transmitter reads the neckspeaker's state.
    return _type == QorDeviceType::transmitter ? s.transmitterConnectionState : s.neckspeakerConnectionState;
}

// Called by both subclasses from build(), with their own wording. It may run many times: the
// picture is replaced only when the model variant changes, and the card turns only when readiness
// changes.
void FirmwareConnectPage::buildConnect(const FirmwareUpdateState& state, const QString& instruction,
                                       bool cancelOffered) {
    _instruction->setText(instruction);
    // Stays false on the neckspeaker page, whatever the service says about the transmitter.
    const bool vrm40 = _type == QorDeviceType::transmitter && _services.firmware.isTKVRM40();
    // _modelSet forces a picture on the first call, even when vrm40 equals the value _vrm40
    // already has.
    if (!_modelSet || vrm40 != _vrm40) {
        _modelSet = true;
        _vrm40 = vrm40;
        auto* r = static_cast<QHBoxLayout*>(_pictureRow->layout());
        // The old picture keeps its place in the row until it is really deleted. The new one goes
        // in before it at index 1, so the order is for a moment stretch, new, old, card, stretch,
        // and comes right when the old one leaves.
        if (_picture) _picture->deleteLater();
        const AssetGenImage& asset = _type == QorDeviceType::neckspeaker ? Assets::images.a028100NeckspeakerAndUsbCable
                                     : vrm40 ? Assets::images.a032104TransmitterAndUsbCableVrm40
                                             : Assets::images.a031103TransmitterAndUsbCable;
        const double designWidth = vrm40 && _type != QorDeviceType::neckspeaker ? 160 : 138;
        _picture = asset.image(SizeExtension::wMax(designWidth), SizeExtension::wMax(110));
        // The width is captured by value, so a later rescale uses the one chosen for this picture.
        SizeExtension::onRescale(_picture, [p = static_cast<AssetImageWidget*>(_picture), designWidth] {
            p->setBox(SizeExtension::wMax(designWidth), SizeExtension::wMax(110));
        });
        _picture->setObjectName(QStringLiteral("devicePicture"));
        r->insertWidget(1, _picture);
        // The card is added with the first picture only and then stays; the picture is inserted
        // first so that index 2 lies before the closing stretch.
        if (r->indexOf(_card) < 0) r->insertWidget(2, _card);
    }
    // The card turns when the device becomes ready and when it stops being so.
    const bool ready = stateOf(state) == QorConnectionState::ready;
    // toggleCard() turns to the other side, whichever that is, so it must run once per change.
    // From not ready, the states ready, ready, disconnected turn the card at the first and the
    // third.
    if (ready != _wasReady) {
        _wasReady = ready;
        _card->toggleCard();
    }
    _cancel->setVisible(cancelOffered);
    _start->setEnabled(ready);
}

FirmwareUpdateScreenTransmitter::FirmwareUpdateScreenTransmitter(const PageServices& services, QWidget* parent)
    : FirmwareConnectPage(services, QorDeviceType::transmitter, parent) {
    setObjectName(QStringLiteral("FirmwareUpdateScreenTransmitter"));
}

void FirmwareUpdateScreenTransmitter::build(const FirmwareUpdateState& state) {
    auto& service = _services.firmware;
    const QString name = service.targetModelName();
    // The wording follows the same isTKVRM40() check that picks the picture, so text and picture
    // agree. Cancel is offered in both cases.
    buildConnect(state,
                 service.isTKVRM40() ? L().firmwareConnectTransmitterAcAdapter(name)
                                     : L().firmwareConnectTransmitter(name),
                 true);
}

FirmwareUpdateScreenNeckspeaker::FirmwareUpdateScreenNeckspeaker(const PageServices& services, QWidget* parent)
    : FirmwareConnectPage(services, QorDeviceType::neckspeaker, parent) {
    setObjectName(QStringLiteral("FirmwareUpdateScreenNeckspeaker"));
}

void FirmwareUpdateScreenNeckspeaker::build(const FirmwareUpdateState& state) {
    // Cancel is hidden when the transmitter is part of the same update.
    buildConnect(state, L().firmwareConnectNeckspeaker(), !state.includeTransmitter);
}

// ---------------------------------------------------------------- updating page

FirmwareProgressBar::FirmwareProgressBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FirmwareProgressBar"));
    setFixedHeight(4);
    setAttribute(Qt::WA_TranslucentBackground);
}

void FirmwareProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The track is 2 high in the middle of the 4 high widget; the filled part is drawn over it at
    // full height.
    p.fillRect(QRectF(0, 1, width(), 2), QColor(255, 255, 255, 128));
    // The clamp keeps a value outside 0..1 from painting a negative or overlong bar. At a width of
    // 400, 0.25 fills 100.
    p.fillRect(QRectF(0, 0, width() * std::clamp(_value, 0.0, 1.0), 4), look().myColorPrimary());
}

FirmwareUpdateScreenUpdating::FirmwareUpdateScreenUpdating(const PageServices& services, QWidget* parent)
    : FirmwareUpdatePage(services, parent) {
    setObjectName(QStringLiteral("FirmwareUpdateScreenUpdating"));
    auto* content = new QWidget;
    auto* c = column(content);
    _heading = new ShrinkToFitLabel(QString(), MyTextStyles::displayMedium(), 1);
    _heading->setObjectName(QStringLiteral("heading"));
    _heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The height is tied to the font size, so a text that has to shrink does not move what lies
    // below it.
    SizeExtension::onRescale(_heading, [l = _heading] { l->setFixedHeight(px(MyTextStyles::displayMedium().fontSize * 1.6)); });
    c->addWidget(_heading);
    c->addWidget(gap(10));
    _message = new ShrinkToFitLabel(QString(), MyTextStyles::displayMediumClip(), 3);
    _message->setObjectName(QStringLiteral("message"));
    c->addWidget(_message);
    c->addStretch(1);
    _bar = new FirmwareProgressBar;
    c->addWidget(_bar);
    c->addWidget(gap(10));
    auto* row = new QWidget;
    auto* r = new QHBoxLayout(row);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(0);
    _step = label(QString(), &MyTextStyles::displayMediumClip, false);
    _step->setObjectName(QStringLiteral("step"));
    _percent = label(QString(), &MyTextStyles::displayMediumClip, false);
    _percent->setObjectName(QStringLiteral("percent"));
    _percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With a fixed width the centred pair of step and percent does not shift as the number grows
    // from "5%" to "100%".
    SizeExtension::onRescale(_percent, [l = _percent] { l->setFixedWidth(px(SizeExtension::wMax(40))); });
    r->addStretch(1);
    r->addWidget(_step);
    r->addWidget(_percent);
    r->addStretch(1);
    c->addWidget(row);
    c->addWidget(scaledGap(40));
    // The caption lives in a label of its own, returned through _forwardLabel; build() writes
    // there and not to the button's text.
    _forward = shrinkingButton(firmwareForwardButton(L().firmwareNext()), MyTextStyles::firmwareUpdatePositive(),
                               &_forwardLabel);
    connect(_forward, &QPushButton::clicked, this, [this] {
        Scheduler::runGuarded([this] { _services.firmware.onPressedNextOnUpToDate(); }, "update next");
    });
    setFrame(content, nullptr, _forward);
}

void FirmwareUpdateScreenUpdating::build(const FirmwareUpdateState& s) {
    // A device type other than transmitter is treated as the neckspeaker, here and in the
    // up-to-date page.
    const bool neck = s.deviceType != QorDeviceType::transmitter;
    // Each device has its own completed flag; the other one's says nothing about the heading or
    // the button shown now.
    const bool done = neck ? s.neckspeakerUpdateCompleted : s.transmitterUpdateCompleted;
    if (neck) _heading->setText(done ? L().firmwareUpdatedNeckspeaker() : L().firmwareUpdatingNeckspeaker());
    else _heading->setText(done ? L().firmwareUpdatedTransmitter() : L().firmwareUpdatingTransmitter());
    // Stays empty once the neckspeaker is done, and also for a finished transmitter unless the
    // neckspeaker is to follow and the model is connected over USB.
    QString message;
    if (!done) message = L().firmwareUpdatingCaution();
    else if (!neck && s.includeNeckspeaker && s.corvaneModel &&
             s.corvaneModel->communicationType == CommunicationType::usb)
        message = L().firmwareNextNeckspeaker();
    _message->setText(message);
    // The bar takes a fraction and the label the whole number, both from progressPercent: 45 gives
    // 0.45 and "45%".
    _bar->setValue(s.progressPercent / 100.0);
    // The second of two updates reads "2/2:".
    _step->setText(QStringLiteral("%1/%2:").arg(s.currentUpdateNumber).arg(s.totalUpdateNumber));
    _percent->setText(QStringLiteral("%1%").arg(s.progressPercent));
    // Hidden while the update runs, so this page offers no button before the device is done.
    _forward->setVisible(done);
    _forwardLabel->setText(!neck && s.includeNeckspeaker ? L().firmwareNext() : L().firmwareCloseApplication());
    // The button has no text of its own to be read out, so its spoken name is copied from the
    // label, after the label is set.
    _forward->setAccessibleName(_forwardLabel->text());
}

// ---------------------------------------------------------------- up-to-date page

FirmwareUpdateScreenUpToDate::FirmwareUpdateScreenUpToDate(const PageServices& services, QWidget* parent)
    : FirmwareUpdatePage(services, parent) {
    setObjectName(QStringLiteral("FirmwareUpdateScreenUpToDate"));
    auto* content = new QWidget;
    auto* c = column(content);
    _heading = label(QString(), &MyTextStyles::displayMedium, true);
    _heading->setObjectName(QStringLiteral("heading"));
    c->addWidget(_heading);
    c->addWidget(gap(10));
    _line = label(QString(), &MyTextStyles::displayMediumClip, true);
    _line->setObjectName(QStringLiteral("line"));
    c->addWidget(_line);
    c->addStretch(1);
    // Gets its caption in build(), in the same branches that make it visible.
    _forward = firmwareForwardButton(QString());
    connect(_forward, &QPushButton::clicked, this, [this] {
        Scheduler::runGuarded([this] { _services.firmware.onPressedNextOnUpToDate(); }, "up-to-date next");
    });
    setFrame(content, nullptr, _forward);
}

void FirmwareUpdateScreenUpToDate::build(const FirmwareUpdateState& s) {
    const bool neck = s.deviceType != QorDeviceType::transmitter;
    _heading->setText(neck ? L().firmwareNeckspeakerUpToDate() : L().firmwareTransmitterUpToDate());
    // Three cases: a transmitter with the neckspeaker to follow announces the next device, a
    // neckspeaker may be unplugged, and a transmitter alone leaves the line empty.
    if (!neck && s.includeNeckspeaker) _line->setText(L().firmwareNextNeckspeaker());
    else if (neck) _line->setText(L().firmwareUnplugNeckspeaker());
    else _line->setText(QString());
    if (!neck && s.includeNeckspeaker) {
        _forward->setText(L().firmwareNext());
        _forward->setVisible(true);
    } else if (neck && s.transmitterUpdateCompleted) {
        _forward->setText(L().firmwareCloseApplication());
        _forward->setVisible(true);
    } else {
        // Set in each branch, because the same button is used again for later states and would
        // otherwise keep its former visibility.
        _forward->setVisible(false);
    }
}

// ---------------------------------------------------------------- error page

FirmwareUpdateScreenError::FirmwareUpdateScreenError(const PageServices& services, QWidget* parent)
    : FirmwareUpdatePage(services, parent) {
    setObjectName(QStringLiteral("FirmwareUpdateScreenError"));
    auto* content = new QWidget;
    auto* c = column(content);
    _heading = label(&AppLocalizations::firmwareErrorTitle, &MyTextStyles::displayMediumClip, true);
    _heading->setObjectName(QStringLiteral("heading"));
    c->addWidget(_heading);
    c->addWidget(gap(10));
    _advice = label(QString(), &MyTextStyles::displayHint, true);
    _advice->setObjectName(QStringLiteral("advice"));
    c->addWidget(_advice);
    c->addStretch(1);
    // Receives the label inside the button. The visible wording is bound to that label and the
    // spoken one to the button itself, so both have to be set.
    ShrinkToFitLabel* closeText = nullptr;
    _close = shrinkingButton(firmwareCancelButton(QString()), MyTextStyles::displaySettingAddDevice(), &closeText);
    worded(closeText, &AppLocalizations::firmwareCloseApplication);
    _close->setObjectName(QStringLiteral("closeButton"));
    spoken(_close, &AppLocalizations::firmwareCloseApplication);
    // The exit function is fetched at the click, not when the page is built, and called with exit
    // code 0.
    connect(_close, &QPushButton::clicked, this, [] { OnWindowCloseDialog::exitFunction()(0); });
    setFrame(content, nullptr, _close);
}

void FirmwareUpdateScreenError::build(const FirmwareUpdateState& s) {
    // Without a model the advice is the one for USB.
    const bool vrm40 = s.corvaneModel && s.corvaneModel->model == Model::tkvrm40;
    _advice->setText(vrm40 ? L().firmwareErrorAdviceAcAdapter() : L().firmwareErrorAdviceUsb());
}

// ---------------------------------------------------------------- transmitter list page

FirmwareUpdateScreenBleTransmitter::FirmwareUpdateScreenBleTransmitter(const PageServices& services, QWidget* parent)
    : FirmwareUpdatePage(services, parent) {
    setObjectName(QStringLiteral("FirmwareUpdateScreenBleTransmitter"));
    auto* content = new QWidget;
    auto* c = column(content);
    c->addWidget(label(&AppLocalizations::firmwareSelectTransmitter, &MyTextStyles::displayMediumClip, true));
    c->addWidget(gap(20));
    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("transmitterList"));
    _scroll->setFixedHeight(230);
    _scroll->setFrameShape(QFrame::NoFrame);
    // A bar that is always there keeps the rows' width the same whether or not the list is longer
    // than the 230 high area.
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidgetResizable(true);
    _rows = new QWidget;
    _rows->setAttribute(Qt::WA_TranslucentBackground);
    // build() empties and refills this layout only; the scroll area and the widget in it stay for
    // the life of the page.
    _rowsLayout = column(_rows);
    _scroll->setWidget(_rows);
    ScrollAreaLook::apply(_scroll);
    c->addWidget(_scroll);
    c->addStretch(1);
    _cancel = worded(firmwareCancelButton(QString()), &AppLocalizations::firmwareCancel);
    _start = worded(firmwareForwardButton(QString()), &AppLocalizations::firmwareUpdateStart);
    _start->setObjectName(QStringLiteral("updateStartButton"));
    connect(_cancel, &QPushButton::clicked, this, [this] { _services.firmware.setScreen(S::top); });
    connect(_start, &QPushButton::clicked, this, [this] {
        Scheduler::runGuarded([this] { _services.firmware.onPressedUpdateStart(QorDeviceType::transmitter); },
                              "update start");
    });
    setFrame(content, _cancel, _start, 380);
}

// Finds the line under a list entry: e is the entry, device the model the service currently works
// with. The first matching case wins, so the order of the checks matters.
QString FirmwareUpdateScreenBleTransmitter::subtitleFor(FirmwareUpdateService& service, const CorvaneModel& e,
                                                        const CorvaneModelPtr& device) {
    const bool disconnected = e.transmitterConnectionState == QorConnectionState::disconnected;
    // No device counts as not connected over USB.
    const bool deviceUsb = device && device->communicationType == CommunicationType::usb;
    // Comes first: an entry of another region is not applicable, whether it is connected or not.
    if (!service.isModelRegion(e.model, e.region)) return L().firmwareNotApplicable();
    // A disconnected USB entry has two texts, chosen by how the current device is connected: over
    // USB the user is told to connect the transmitter, otherwise the text about the AC adapter is
    // used.
    if (e.communicationType == CommunicationType::usb && disconnected && !deviceUsb)
        return L().firmwareListAcAdapterApproach();
    if (e.communicationType == CommunicationType::usb && disconnected && deviceUsb)
        return L().firmwareConnectTransmitter(service.targetModelName());
    if (e.communicationType == CommunicationType::bluetooth && disconnected) return L().firmwareListAcAdapter();
    // isUpToDate() is given a shared pointer, and e is only a reference with no owner to share, so
    // a copy is made for the question.
    const auto entry = std::make_shared<CorvaneModel>(e);
    return service.isUpToDate(entry) ? L().firmwareIsUpToDate() : L().firmwareNewAvailable();
}

// Reads the list afresh, as it may have changed since the radio was made. With three entries,
// index 5 falls back to 0; with an empty list the index becomes 0 and the service is not called.
void FirmwareUpdateScreenBleTransmitter::choose(int index) {
    const auto list = _services.registry.list();
    if (index < 0 || index >= int(list.size())) index = 0;
    // Set before the service is told, so that a build() following from that call already marks the
    // new row.
    _selectedIndex = index;
    if (index < int(list.size())) _services.firmware.updateCorvaneModel(list[size_t(index)]);
}

void FirmwareUpdateScreenBleTransmitter::build(const FirmwareUpdateState& state) {
    // takeAt() hands over the layout item but not the widget in it, so each is deleted separately.
    // The widget goes later because a click on one of its radios may have led here; the closing
    // stretch has no widget.
    while (QLayoutItem* item = _rowsLayout->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    // Its pointers lead to radios that are about to be deleted.
    _radios.clear();
    const auto list = _services.registry.list();
    for (size_t i = 0; i < list.size(); ++i) {
        // Skipped entries leave a gap in the numbering, as i stays the registry's position. For A,
        // null, B the radios are named radio0 and radio2, while B is the second one in _radios.
        if (!list[i]) continue;
        const CorvaneModel& e = *list[i];
        auto* row = new QWidget;
        row->setMaximumWidth(400);
        auto* r = new QHBoxLayout(row);
        r->setContentsMargins(0, 4, 8, 4);
        auto* radio = new QRadioButton;
        radio->setObjectName(QStringLiteral("radio%1").arg(i));
        // Each radio has its own row as parent, so Qt's exclusion among siblings does not link
        // them; the single mark comes from _selectedIndex.
        radio->setChecked(int(i) == _selectedIndex);
        radio->setStyleSheet(QStringLiteral("QRadioButton::indicator:checked{background:%1;border-radius:6px;}")
                                 .arg(look().myColorPrimary().name()));
        const int index = int(i);
        // clicked is sent for a user's action and not by setChecked(), so filling the list does
        // not choose anything.
        connect(radio, &QRadioButton::clicked, this, [this, index] { choose(index); });
        _radios << radio;
        r->addWidget(radio, 0, Qt::AlignTop);
        auto* texts = new QWidget;
        auto* t = column(texts);
        auto* title = label(e.name, &MyTextStyles::displayMedium, false);
        title->setObjectName(QStringLiteral("title"));
        t->addWidget(title);
        auto* subtitle = label(subtitleFor(_services.firmware, e, state.corvaneModel), &MyTextStyles::displaySubtitle, true);
        subtitle->setObjectName(QStringLiteral("subtitle"));
        t->addWidget(subtitle);
        r->addWidget(texts, 1);
        auto* icon = new IconGlyph(e.transmitterConnectionState == QorConnectionState::disconnected ? kIconLinkOff : kIconLink,
                                   SizeExtension::wMax(20), QColor(255, 255, 255, 230));
        icon->setObjectName(QStringLiteral("linkIcon"));
        r->addWidget(icon);
        _rowsLayout->addWidget(row);
    }
    // The loop at the top took the former stretch away with the rows; without a new one a short
    // list would spread over the area's height.
    _rowsLayout->addStretch(1);
    // Depends on the model in the state, not on _selectedIndex: a choice counts here once choose()
    // has passed it to the service and a new state arrives.
    _start->setEnabled(_services.firmware.canUpdate(state.corvaneModel));
}
