#pragma once
// A list row: the title, then a box exactly as wide as the switch holding a MySwitch. A tap anywhere on
// the row, the switch included, or Space or Return on it, reports the opposite value once.
#include <functional>

#include <QWidget>

#include "view/common/tap_button.h"

class MySwitch;

class MySwitchListTile : public TapButton {
    Q_OBJECT
public:
    using Callback = std::function<void(bool)>;
    MySwitchListTile(QWidget* title, bool value, Callback onChanged, QWidget* parent = nullptr);

    bool value() const { return _value; }
    void setValue(bool value);
    void setOnChanged(Callback onChanged) { _onChanged = std::move(onChanged); }
    MySwitch* switchWidget() const { return _switch; }
    QWidget* title() const { return _title; }
    QWidget* switchBox() const { return _box; }

private:
    QWidget* _title;
    QWidget* _box;
    MySwitch* _switch;
    bool _value;
    Callback _onChanged;
};
