#pragma once
// The desktop control page's sound-mode card: the title row with the front/rear switch; below it, one third
// wide, the reorderable sound-mode list with the "Custom Registration" button and the next-mode button;
// a divider; and, two thirds wide, the equaliser display. It takes the new scale on a rescale.
#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"

class QorControlViewModel;
class SoundModeCardTitleRow;
class SoundModeReorderableList;
class EqualizerDisplay;
#include "view/common/my_tooltip.h"
#include "view/shared/sound_mode_button_row.h"
#include "view/shared/sound_mode_button_widget.h"
#include "platform/state_holder.h"
#include "view/util/control_context.h"

class SoundModeCard : public QWidget {
    Q_OBJECT
public:
    // primaryColor: what the list and the equaliser draw in; parentContext: the page (dialogs and bars open on it).
    SoundModeCard(const ControlContext& services, StateHolder<QColor>& primaryColor, QWidget* parentContext,
                  QWidget* parent = nullptr);

    SoundModeCardTitleRow* titleRow() const { return _titleRow; }
    SoundModeReorderableList* soundModeList() const { return _list; }
    EqualizerDisplay* equalizer() const { return _eq; }
    QWidget* customRegistrationButton() const { return _buttons->customRegistrationButton(); }
    MyTooltip* customRegistrationTooltip() const { return _buttons->customRegistrationTooltip(); }
    SoundModeButtonWidget* nextModeButton() const { return _buttons->nextModeButton(); }
    QWidget* divider() const { return _divider; }

    // The "Custom Registration" press: CustomDialog, then the copy into the chosen slot.
    void openCustomRegistration();
    // As wide as the control page's column is designed (wMax(969)); the page narrows it when it must.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void sync(const CorvaneModelPtr& record);
    // Lengths and fonts that follow the window.
    void restyle();
    QorControlViewModel& vm() const;

    QPointer<QWidget> _parentContext;
    ControlContext _services;
    SoundModeCardTitleRow* _titleRow = nullptr;
    SoundModeReorderableList* _list = nullptr;
    EqualizerDisplay* _eq = nullptr;
    SoundModeButtonRow* _buttons = nullptr;
    QWidget* _divider = nullptr;
};
