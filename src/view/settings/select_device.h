#pragma once
// Choosing which known speaker system the application controls. SelectDevice is the desktop pane (it stays
// after a choice); SelectDeviceScreen the phone layout's page "/home/select_device", which closes after a
// choice and ends with a "Register device" button.
#include <QWidget>

#include "model/corvane_model.h"
#include "platform/state_holder.h"
#include "view/util/control_context.h"

class CorvaneListManager;
class QScrollArea;
class QVBoxLayout;

// The device rows, then the closing text; shared by both forms.
class SelectDeviceList : public QWidget {
    Q_OBJECT
public:
    enum class Form { page, pane };
    // primaryColor: the selected row's colour; registry: the known devices.
    SelectDeviceList(const ControlContext& services, StateHolder<QColor>& primaryColor, CorvaneListManager& registry,
                     Form form, QWidget* parent = nullptr);
    // n devices give n + 1 rows; row i < n is device i in registry order.
    int rowCount() const;
    QWidget* deviceRow(int i) const;
    QWidget* closingRow() const { return _closing; }
    // The icon rule: the page shows a taken-over link as broken, the pane does not.
    static bool showsLink(QorConnectionState state, Form form);

Q_SIGNALS:
    void deviceChosen(const QString& uuid);
    void registerPressed();

private:
    void build();
    ControlContext _services;
    StateHolder<QColor>& _primaryColor;
    CorvaneListManager& _registry;
    Form _form;
    QWidget* _content = nullptr;
    QWidget* _closing = nullptr;
    std::vector<QWidget*> _rows;
};

class SelectDevice : public QWidget {
    Q_OBJECT
public:
    SelectDevice(const ControlContext& services, StateHolder<QColor>& primaryColor, CorvaneListManager& registry,
                 QWidget* parent = nullptr);
    SelectDeviceList* list() const { return _list; }
    QScrollArea* scrollArea() const { return _scroll; }

private:
    SelectDeviceList* _list;
    QScrollArea* _scroll = nullptr;
};

class SelectDeviceScreen : public QWidget {
    Q_OBJECT
public:
    SelectDeviceScreen(const ControlContext& services, StateHolder<QColor>& primaryColor, CorvaneListManager& registry,
                       QWidget* parent = nullptr);
    SelectDeviceList* list() const { return _list; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SelectDeviceList* _list;
};
