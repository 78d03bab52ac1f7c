#pragma once
// The enlarged equaliser of the phone layout, turned a quarter turn clockwise to use the screen's length.
#include <QWidget>

class EqDialog : public QWidget {
    Q_OBJECT
public:
    explicit EqDialog(QWidget* parent = nullptr);
};

// Shows EqDialog through context's navigator, not closed by a tap outside it; its result is not used.
void showEqDialog(QWidget* context);
