#pragma once
// The place of the Lumenfall edition's rights line under the controls of both control pages. It is there
// only while isRightsLineShown holds for the selected device; the line carries no text of its own yet.
#include <QWidget>

class QorControlViewModel;

class RightsLineSlot : public QWidget {
    Q_OBJECT
public:
    explicit RightsLineSlot(QorControlViewModel& vm, QWidget* parent = nullptr);
    // Whether the slot takes part in the page (follows the record, unlike isVisible which needs a shown page).
    bool shown() const { return _shown; }

private:
    bool _shown = false;
};
