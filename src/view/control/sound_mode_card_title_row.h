#pragma once
// The title row of the desktop sound-mode card: the title, then the label and the switch at the right.
// A flip shows the new position at once and hands it to onChanged with a completion; once that completes
// the switch shows the value the owner holds again, so a refused change puts it back.
#include <functional>

#include <QWidget>

class QLabel;
class MySwitch;

class SoundModeCardTitleRow : public QWidget {
    Q_OBJECT
public:
    using Handler = std::function<void(bool value, std::function<void()> done)>;

    SoundModeCardTitleRow(const QString& title, const QString& label, bool value, Handler onChanged,
                          QWidget* parent = nullptr);

    void setValue(bool value);
    void setTexts(const QString& title, const QString& label);
    // The fonts again in the window's scale.
    void restyle();
    bool value() const { return _value; }
    MySwitch* toggle() const { return _switch; }
    QLabel* titleLabel() const { return _title; }
    QLabel* switchLabel() const { return _label; }

private:
    bool _value;
    Handler _onChanged;
    QLabel* _title = nullptr;
    QLabel* _label = nullptr;
    MySwitch* _switch = nullptr;
};
