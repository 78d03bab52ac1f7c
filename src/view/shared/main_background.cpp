/*
 * Fills its whole rectangle with the look's colour, read at each paint.
 */
#include "view/shared/main_background.h"

#include <QPainter>

#include "state/theme/app_theme.h"
#include "state/theme/look.h"

void MainBackground::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), look().myColorMainBackgroundBase());
}
