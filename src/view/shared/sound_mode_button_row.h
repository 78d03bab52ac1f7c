#pragma once
// The row under the sound-mode list on both layouts: "Custom Registration" in its tooltip, taking the room,
// and the next-mode button. The buttons are made for a record (the Custom Registration face follows the
// edition, its hint the current mode); a record that shows the same keeps them, hands the next-mode button the
// new record and sets the hint in place. A new language and a rescale make them again.
#include <functional>

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"

class MyTooltip;
class QorControlViewModel;
class SoundModeButtonWidget;

class SoundModeButtonRow : public QWidget {
    Q_OBJECT
public:
    // margins and spacing: around and between the two buttons; onCustom: the Custom Registration press.
    SoundModeButtonRow(QorControlViewModel& vm, QMargins margins, int spacing, std::function<void()> onCustom,
                       QWidget* parent = nullptr);

    void setRecord(const CorvaneModelPtr& record);
    // Makes the buttons again for the last record (new texts or scale).
    void rebuild();

    QWidget* customRegistrationButton() const { return _customButton; }
    MyTooltip* customRegistrationTooltip() const;
    SoundModeButtonWidget* nextModeButton() const;

private:
    // What the buttons show for record (edition, texts): an equal one keeps them.
    static QString keyFor(const CorvaneModelPtr& record);
    // The Custom Registration hint, which names the current mode: changed in place.
    static QString hintFor(const CorvaneModelPtr& record);

    QorControlViewModel& _vm;
    QMargins _margins;
    int _spacing;
    std::function<void()> _onCustom;
    CorvaneModelPtr _record;
    QString _key;
    QPointer<QWidget> _buttons;
    QPointer<QWidget> _customButton;
    QPointer<MyTooltip> _customTip;
    QPointer<SoundModeButtonWidget> _nextButton;
};
