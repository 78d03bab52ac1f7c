#pragma once
// The header drop-down of the known speaker systems: the button shows the selected device (a link symbol, or
// the broken link while its transmitter is disconnected, and its name as plain text); its menu lists every
// known device, read afresh when it opens and again whenever the list changes while it is open (a device added,
// renamed, linked or unlinked), a divider and "Register device". Only the user's choice acts:
// a device selects it (again, when it is already the selected one), "Register device" opens the add-device
// guidance and leaves the shown entry as it was.
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include "model/corvane_model.h"
#include "view/common/painted_text.h"
class CorvaneListManager;
class QAction;
class QorControlViewModel;
struct PageServices;

class DeviceSelectDropdownButtonMenu : public QPushButton, public PaintedText {
    Q_OBJECT
public:
    static constexpr QRgb menuBackground = 0xFF272727;
    static constexpr QRgb iconColor = 0xE6FFFFFF;
    static inline const QString addDeviceValue = QStringLiteral("add_device");

    // registry: the known devices it lists; vm: where a choice goes.
    DeviceSelectDropdownButtonMenu(QorControlViewModel& vm, CorvaneListManager& registry, QWidget* parent = nullptr);
    // The diagnostic page still hands its whole bundle.
    explicit DeviceSelectDropdownButtonMenu(const PageServices& services, QWidget* parent = nullptr);
    ~DeviceSelectDropdownButtonMenu() override;

    // The uuid of the entry shown as chosen; empty when none is.
    QString shownUuid() const { return _shownUuid; }
    QString shownName() const { return _shownName; }
    // Builds the menu from the list as it is now (what a click does before it opens it).
    QMenu* buildMenu();
    QMenu* menu() const { return _menu; }
    // The user chose the entry with this value.
    void activated(const QString& value);
    // Shows the selected record.
    void bind(const CorvaneModel& selected);

    QSize sizeHint() const override;
    // The shown device's name beside its link symbol.
    QList<PaintedTextRun> paintedTexts() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void openMenu();
    // The entries the list gives now, one line each (uuid, name, link state).
    QStringList entries() const;
    // An open menu built again when its entries are no longer the list's.
    void followList();

    QorControlViewModel& _vm;
    CorvaneListManager& _registry;
    QString _shownUuid;
    QString _shownName;
    bool _shownDisconnected = false;
    QPointer<QMenu> _menu;
    QStringList _menuEntries;
    bool _followPending = false;
};
