#pragma once
// A card with a title, an information icon (only when the tooltip text is not empty) and an on/off switch.
// A flip goes to the callback; setValue (a rebuild with the record's value) never calls it.
#include <functional>

#include <QString>

#include "view/shared/control_card.h"

class MySwitch;
class MyTooltipInfoIcon;
class QLabel;

class SwitchCard : public ControlCard {
    Q_OBJECT
public:
    SwitchCard(QString title, bool value, std::function<void(bool)> onChanged, bool isTablet, QString tooltipText,
               QWidget* parent = nullptr);

    void setValue(bool value);
    void setTitle(const QString& title);
    void setTooltipText(const QString& text);
    bool isTablet() const { return _isTablet; }
    MySwitch* switchControl() const { return _switch; }
    QLabel* titleLabel() const { return _title; }
    // Null when the tooltip text is empty.
    MyTooltipInfoIcon* infoIcon() const;

    static double tabletHeight();
    static double phoneHeight();

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void restyle() override;

private:
    // Phone layout: the title on one line, its font shrunk (down to size 8) until it fits.
    void fitTitle();

    bool _isTablet;
    QLabel* _title;
    MySwitch* _switch;
    MyTooltipInfoIcon* _info;
    bool _fitting = false;  // while the fit sets the title's font
};
