#pragma once
// The phone layout's control page: the status row, the device drop-down and power button, then while the
// device is ready the controls in one column with the equaliser card; otherwise the disconnected views.
#include <QWidget>

namespace phone {

class ControlScreen : public QWidget {
    Q_OBJECT
public:
    explicit ControlScreen(QWidget* parent = nullptr);
};

}  // namespace phone
