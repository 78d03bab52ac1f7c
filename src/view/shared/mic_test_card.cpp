/*
 * Connects the microphone test to its buttons, its progress bar and its messages. A press goes
 * through MicTestHandlers, which check the record and its transport before they call the service
 * or the playback helper. The service's state then comes back through MicTestButtons::sync, which
 * moves the bar and remakes the buttons when needed. The card supplies the frame, the title and
 * the bar, and must create the bar before the buttons that write to it.
 */
#include "view/shared/mic_test_card.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "model/device_feature_config.h"
#include "model/managers/my_bluetooth_clasic_service.h"
#include "platform/atomic_file.h"
#include "services/mic_test/mic_test_service.h"
#include "state/providers.h"
#include "services/message_bar_host.h"
#include "view/common/message_bar_host_widget.h"
#include "view/common/my_tooltip.h"
#include "view/dialogs/my_simple_dialog.h"
#include "view/shared/mic_test_dialogs.h"
#include "view/shared/mic_test_playback.h"
#include "view/shared/mic_test_widgets.h"
#include "view/shared/sound_mode_confirm_dialog.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_text_styles.h"
#include "view/util/bind_on_show.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace {
int px(double v) { return int(std::lround(v)); }

// The dialog is only a notice, so no result handler is passed.
void showNotConnected(QWidget* context, const QString& line) {
    showControlDialog(context, [line] { return new BluetoothClassicNotConnectedDialog(line); }, {});
}
}  // namespace

// The view-model's home host is preferred; the one found from the page is the fallback, and
// without either the message is dropped. The reason is read from the service and AtomicFile at the
// time of the call, so it must run before another save can change them.
void MicTestHandlers::showNotSaved(const MicTestServices& services, QWidget* context) {
    MessageBarHost* host = services.vm.homeContext();
    if (!host && context) host = MessageBarHostWidget::of(context);
    if (!host) return;
    host->hideCurrentMessageBar();
    MessageBar bar;
    // A take held in memory whose playback copy found no room is recorded, not lost.
    bar.text = services.micTest.lastSaveFailure() == MicTestService::SaveFailure::playbackCopy
                   ? AppLocalizations::of().micTestNotPlayable()
                   : AtomicFile::lastFailureWasSizeLimit() ? AppLocalizations::of().micTestNotSavedSizeLimit()
                                                           : AppLocalizations::of().micTestNotSaved();
    bar.durationS = 5;
    host->showMessageBar(bar);
}

// True in the stages initial and stop, so a finished take can be replaced by a new one.
bool MicTestHandlers::recordEnabled(ProcessingState stage) {
    return stage != ProcessingState::recording && stage != ProcessingState::playing;
}

// Stays enabled while recording and playing, because the same button then stops the test.
bool MicTestHandlers::playStopEnabled(ProcessingState stage) { return stage != ProcessingState::initial; }

// Does nothing without a record. The USB start answers through a callback that can come after the
// page has closed, hence the QPointer. The Bluetooth start passes no callback; there only a
// missing link is reported, before anything is started.
void MicTestHandlers::onRecordPressed(const MicTestServices& services, QWidget* context) {
    const CorvaneModelPtr record = services.vm.state();
    if (!record) return;
    QPointer<QWidget> page = context;
    const AppLocalizations& t = AppLocalizations::of();
    if (record->communicationType == CommunicationType::usb) {
        // The texts are copied now, so the callback shows them in the language that was current at
        // the press.
        const QString title = t.micTestUnableToStartTitle();
        const QString noMicrophone = t.micTestNoMicrophone();
        const QString notSaved = t.micTestNotSaved();
        const QString overLimit = t.micTestNotSavedSizeLimit();
        const QString noAudioModule = t.micTestNoAudioModule();
        MicTestService* s = &services.micTest;
        s->startRecording(*record, [page, s, title, noMicrophone, notSaved, overLimit, noAudioModule](bool ok) {
            // A failure after the page has gone is dropped, since the dialog needs the page as its
            // context.
            if (ok || !page) return;
            // A file that could not be made, or a program without its audio module, is not a missing microphone.
            const RecordStartFailure why = s->lastStartFailure();
            const QString message = why == RecordStartFailure::cannotSave
                                        ? (AtomicFile::lastFailureWasSizeLimit() ? overLimit : notSaved)
                                    : why == RecordStartFailure::noAudioModule ? noAudioModule
                                                                               : noMicrophone;
            showControlDialog(page, [title, message] { return new MySimpleDialog(title, message); }, {});
        });
        return;
    }
    if (MyBluetoothClasicService::isConnected()) {
        services.micTest.startRecording(*record);
    } else if (page) {
        showNotConnected(page, t.micTestBluetoothToRecord());
    }
}

void MicTestHandlers::onPlayStopPressed(const MicTestServices& services, QWidget* context) {
    MicTestService& s = services.micTest;
    const ProcessingState stage = s.value().stage;
    // Stopping comes before the record, transport and context checks, so a running test can be
    // ended even when the record is gone or the Bluetooth link is down.
    if (stage == ProcessingState::recording || stage == ProcessingState::playing) {
        s.stop();
        return;
    }
    // Only initial is turned away here: there is no take to play yet.
    if (stage != ProcessingState::stop) return;
    const CorvaneModelPtr record = services.vm.state();
    if (!record) return;
    if (record->communicationType == CommunicationType::usb) {
        // The target is the input that matches the device's own transport. The helper decides
        // whether the user must be asked about changing the selector first.
        MicTestPlayback::ensureTargetSelectorAndPlay(services, context, Selector::usb);
        return;
    }
    if (!context) return;
    if (MyBluetoothClasicService::isConnected())
        MicTestPlayback::ensureTargetSelectorAndPlay(services, context, Selector::bluetooth);
    else
        showNotConnected(context, AppLocalizations::of().micTestBluetoothToPlayback());
}

// The progress bar is not owned here, yet sync writes to it on each state change, so it must live
// as long as these buttons do. The last call to sync makes the first pair of buttons, as _builtFor
// is still empty.
MicTestButtons::MicTestButtons(const MicTestServices& services, QWidget* page, MicTestProgressIndicator* progress,
                               QWidget* parent)
    : QWidget(parent), _services(services), _page(page), _progress(progress) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    this->service().state().watch(this, [this](const MicTestState&) { sync(); });
    // The value is ignored; a change of it is the signal that another save has failed.
    this->service().failedSaves().watch(this, [this](int) { MicTestHandlers::showNotSaved(_services, _page); });
    vm().holder().watch(this, [later = bindOnShow(this, [this] { sync(); })](const CorvaneModelPtr&) { later(); });
    sync();
}

// Clearing the key forces a rebuild. Otherwise sync would find the stage and look unchanged and
// leave the buttons in the old scale.
void MicTestButtons::restyle() {
    _builtFor.reset();
    sync();
}

void MicTestButtons::sync() {
    const MicTestState state = service().value();
    // Set before the early return below, so progress reaches the bar without remaking the buttons:
    // going from 1000 to 2000 ms while recording leaves the key as it was.
    _progress->setMilliseconds(state.progressMiliseconds);
    const CorvaneModelPtr record = vm().state();
    // Runs for every change of the record: an empty one is made only when there is no record.
    const CorvaneModelPtr r = record ? record : std::make_shared<const CorvaneModel>();
    const bool duskmire = DeviceFeatureConfig::isFeatureSupported(*r, DeviceFeatureKind::duskmireTheme);
    const auto key = std::make_pair(state.stage, duskmire);
    if (_builtFor == key) return;
    // Stored before the rebuild, so a nested call to sync with the same state would return early.
    _builtFor = key;
    rebuild(state.stage, *r);
}

// Replaces both buttons together with their holder, so each gets the icon, the enabled state and
// the handler of the new stage.
void MicTestButtons::rebuild(ProcessingState stage, const CorvaneModel& record) {
    if (_buttons) {
        // A click handler can change the stage and so lead back here while the old button is still
        // delivering its signal. Deletion therefore waits for the event loop, and hiding takes the
        // old pair out of the layout at once.
        _buttons->hide();
        _buttons->deleteLater();
    }
    auto* buttons = new QWidget;
    auto* l = new QHBoxLayout(buttons);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    // The handlers capture copies instead of this. MicTestServices holds references, so the copy
    // still reaches the same objects, which must outlive the buttons.
    QPointer<QWidget> page = _page;
    const MicTestServices services = _services;
    // A handler left empty makes micTestButton disable that button.
    std::function<void()> onRecord, onPlayStop;
    // Both handlers act for the page; once it is gone they do nothing.
    if (MicTestHandlers::recordEnabled(stage))
        onRecord = [page, services] {
            if (page) MicTestHandlers::onRecordPressed(services, page);
        };
    if (MicTestHandlers::playStopEnabled(stage))
        onPlayStop = [page, services] {
            if (page) MicTestHandlers::onPlayStopPressed(services, page);
        };
    _record = MicTestWidgets::micTestButton(MicTestButtonType::record, stage, onRecord, record);
    _playStop = MicTestWidgets::micTestButton(MicTestButtonType::playStop, stage, onPlayStop, record);
    l->addWidget(_record);
    l->addWidget(_playStop);
    _buttons = buttons;
    layout()->addWidget(buttons);
}

// Without a parentContext the card itself serves as the context for dialogs and messages.
MicTestCard::MicTestCard(const MicTestServices& services, QWidget* parentContext, QWidget* parent)
    : ControlCard(parent) {
    setObjectName(QStringLiteral("MicTestCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(px(SizeExtension::wMax(120)));
    const AppLocalizations& t = AppLocalizations::of();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    _title = new QLabel(t.micTestTitle());
    _title->setTextFormat(Qt::PlainText);
    MyTextStyles::displayPhoneEditLabel().applyTo(_title);
    titleRow->addWidget(_title);
    auto* info = new MyTooltipInfoIcon(t.micTestInfo());
    titleRow->addWidget(info);
    // Only the title and the tooltip hold translated text here; the buttons are left as they are.
    services.state.locale.watch(this, [this, info](const QString&) {
        _title->setText(AppLocalizations::of().micTestTitle());
        info->setMessage(AppLocalizations::of().micTestInfo());
    });
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    column->addStretch(1);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    // The cast holds because progressIndicator creates exactly this type behind its QWidget
    // pointer.
    _progress = static_cast<MicTestProgressIndicator*>(MicTestWidgets::progressIndicator(0));
    // The bar takes the spare width; the buttons, with stretch 0, keep their own.
    row->addWidget(_progress, 1, Qt::AlignVCenter);
    _buttons = new MicTestButtons(services, parentContext ? parentContext : this, _progress);
    row->addWidget(_buttons, 0, Qt::AlignVCenter);
    column->addLayout(row);
    column->addStretch(1);
}

// Repeats the scale-dependent settings of the constructor; the margins and spacings are fixed
// numbers and stay.
void MicTestCard::restyle() {
    setFixedHeight(px(SizeExtension::wMax(120)));
    MyTextStyles::displayPhoneEditLabel().applyTo(_title);
    _progress->setTextStyle(MyTextStyles::displayMedium());
    _buttons->restyle();
}
