#include "view/phone/eq_dialog.h"

EqDialog::EqDialog(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("EqDialog")); }

void showEqDialog(QWidget*) {}
