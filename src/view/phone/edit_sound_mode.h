#pragma once
// The phone layout's sound-mode editor: the reorderable list of sound modes, "Custom Registration" and the
// next-mode button, shown as a modal page over the control page. It closes itself (with every route above
// the home route) when the device stops being ready, and follows every new record of the selected device.
#include <functional>

#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"
#include "view/util/my_consumer_state.h"

class QLabel;
class QScrollArea;
class QToolButton;
class MyTooltip;
class QorControlViewModel;
class SoundModeButtonRow;
class SoundModeButtonWidget;
class SoundModeReorderableList;

class EditSoundMode : public QWidget, public MyConsumerState {
    Q_OBJECT
public:
    static constexpr QRgb background = 0xFF191919;

    // primaryColor: what the list highlights in.
    EditSoundMode(const ControlContext& services, StateHolder<QColor>& primaryColor, QWidget* parent = nullptr);

    QToolButton* backButton() const { return _back; }
    QLabel* title() const { return _title; }
    QWidget* card() const { return _card; }
    QScrollArea* scrollArea() const { return _scroll; }
    SoundModeReorderableList* soundModeList() const { return _list; }
    QWidget* customRegistrationButton() const;
    MyTooltip* customRegistrationTooltip() const;
    SoundModeButtonWidget* nextModeButton() const;

    // The "Custom Registration" press: CustomDialog, then the copy into the chosen slot.
    void openCustomRegistration();
    // The back arrow: closes the editor without a result.
    void goBack();

    // The editor fills the navigator it is shown in.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void retext();
    QorControlViewModel& vm() const;

    QToolButton* _back = nullptr;
    QLabel* _title = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _card = nullptr;
    SoundModeReorderableList* _list = nullptr;
    SoundModeButtonRow* _buttons = nullptr;
};

// Shows the editor over context's navigator, not closed by a tap outside it. onClosed runs once when it is
// gone, and not at all once context has been destroyed.
void showEditSoundMode(const ControlContext& services, StateHolder<QColor>& primaryColor, QWidget* context,
                       std::function<void()> onClosed = {});
