#pragma once
// A widget painted in the main background colour (transparent in the edition themes, so the wallpaper
// shows): the ground of the control pages and of the phone home page's frame.
#include <QWidget>

class MainBackground : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override;
};
