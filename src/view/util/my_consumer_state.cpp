/*
 * Sends a page back to "/home" once its device is no longer ready, or when the application becomes
 * active without a usable Bluetooth adapter. Both listeners end in handleStateChange(), which acts
 * once and leaves the popping to the next scheduler turn. They hang on _context, a child of the
 * page, so they end with the page or with this object, whichever goes first.
 */
#include "view/util/my_consumer_state.h"

#include <QGuiApplication>

#include "platform/scheduler.h"
#include "state/providers.h"
#include "view/navigation/navigator.h"
#include "view_model/qor_control_view_model.h"

MyConsumerState::MyConsumerState(const PageServices& services, QWidget* page)
    : MyConsumerState(ControlContext{services.vm, services.state}, page) {}

MyConsumerState::MyConsumerState(const ControlContext& control, QWidget* page)
    : _services(control), _page(page), _context(new QObject(page)) {
    // Back in the foreground: leave when the Bluetooth adapter is unusable (never on the desktop).
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(app, &QGuiApplication::applicationStateChanged, _context, [this](Qt::ApplicationState s) {
            if (s == Qt::ApplicationActive) handleStateChange(!_services.state.bluetoothAdapter.value());
        });
    }
}

MyConsumerState::~MyConsumerState() {
    // The listeners capture this, so they must go before it does.
    if (_page) delete _context;  // else it went with the page
}

bool MyConsumerState::isReady(const CorvaneModel& record) {
    return record.neckspeakerConnected && record.transmitterConnectionState == QorConnectionState::ready;
}

void MyConsumerState::onConnectionStateUpdated() { onConnectionStateUpdated(_services.vm.holder()); }

void MyConsumerState::onConnectionStateUpdated(StateHolder<CorvaneModelPtr>& source) {
    // Only the first source is watched; later calls do nothing, even with another holder.
    if (_listening) return;
    _listening = true;
    source.watch(_context, [this](const CorvaneModelPtr& record) {
        // A null record counts as not ready.
        const bool leave = !(record && isReady(*record));
        handleStateChange(leave);
    });
}

void MyConsumerState::handleStateChange(bool leave) {
    if (!leave || _screenPopped) return;
    // Set before the pop is scheduled, so further changes in the same turn do not schedule a
    // second one.
    _screenPopped = true;
    if (_page) returnHome(_page, _context);
}

void MyConsumerState::returnHome(QWidget* page, QObject* context) {
    // The page may be deleted before the next turn, as the context can be a different object.
    QPointer<QWidget> alive = page;
    scheduler().nextTurn(context ? context : page, [alive] {
        if (!alive) return;
        if (auto* nav = Navigator::of(alive)) nav->popUntil(QStringLiteral("/home"));
    });
}
