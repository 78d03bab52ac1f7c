#pragma once
// What the control pages show in place of the controls while the selected device is not ready: the
// no-transmitter, no-neck-speaker, checking or control-taken view, chosen from the record's transmitter state
// and the forced-checking flag on every change. isTablet picks only sizes and text styles. The no-transmitter view
// tells a transmitter that is there but cannot be opened (no permission on its node: the udev rule) instead.
#include <vector>

#include <QWidget>

#include "view/shared/control_values.h"
#include "view/util/control_context.h"

class CorvaneListManager;
class ElevatedButton;
class QVBoxLayout;

class DisconnectedScreen : public QWidget {
    Q_OBJECT
public:
    // registry: the known devices decide the no-transmitter view's items.
    DisconnectedScreen(const ControlContext& services, CorvaneListManager& registry, bool isTablet,
                       QWidget* parent = nullptr);

    bool isTablet() const { return _isTablet; }
    DisconnectedView view() const { return _view; }
    // Every text of the current view, from the top (list items without their bullet).
    QStringList texts() const { return _texts; }
    // The Reconnect button of the control-taken view; null in the other views.
    ElevatedButton* reconnectButton() const { return _reconnect; }

    void refresh();

private:
    void rebuild();
    void addList(const QStringList& items, double width, const QString& lead = {});

    ControlContext _services;
    CorvaneListManager& _registry;
    bool _isTablet;
    DisconnectedView _view = DisconnectedView::noTransmitter;
    QStringList _texts;
    QString _builtKey;
    QWidget* _content = nullptr;
    QVBoxLayout* _column = nullptr;
    ElevatedButton* _reconnect = nullptr;
};
