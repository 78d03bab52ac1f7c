#pragma once
// The phone layout's settings page: the settings list under a short header (the turned battery icon in a row
// that keeps its place, the device drop-down while any device is known) in one scrolling page. Its rows for
// the device selection, product information, help and about pages push their routes.
#include <QWidget>

#include "view/util/page_services.h"

namespace phone {

class SettingsMainScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettingsMainScreen(const PageServices& services, QWidget* parent = nullptr);
};

}  // namespace phone
