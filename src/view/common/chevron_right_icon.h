#pragma once
// The right chevron at the end of the navigation rows (chevron_right, wMax(24), 0xE6FFFFFF).
#include "view/common/icon_glyph.h"

class ChevronRightIcon : public IconGlyph {
    Q_OBJECT
public:
    explicit ChevronRightIcon(QWidget* parent = nullptr);
};
