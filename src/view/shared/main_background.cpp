#include "view/shared/main_background.h"

#include <QPainter>

#include "state/theme/app_theme.h"

void MainBackground::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), myColorMainBackgroundBase());
}
