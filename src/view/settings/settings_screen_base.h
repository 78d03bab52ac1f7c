#pragma once
// The phone layout's settings page: a scrolling page on the main background with a small header (the
// battery icon, turned a quarter turn anticlockwise, and the device drop-down) above the settings list.
class CorvaneListManager;
class QWidget;
class QorControlViewModel;
struct PageServices;

class SettingsScreenBase {
public:
    // The whole page: header, then the list, in the scrolling frame.
    static QWidget* buildPhoneSettingsScreen(const PageServices& services, QWidget* parent = nullptr);
    // The scrolling frame on the main background around column.
    static QWidget* buildSettingsLayout(QWidget* column, QWidget* parent = nullptr);
    // The header: the battery strip (always taking its space, the icon shown only while connected) and the
    // drop-down with 24 below it while any device is known.
    static QWidget* buildSettingsHeader(QorControlViewModel& vm, CorvaneListManager& registry,
                                        QWidget* parent = nullptr);
};
