/*
 * Configures the base glyph as nearly opaque white, its size computed once at construction.
 */
#include "view/common/chevron_right_icon.h"

#include "view/util/size_extension.h"

ChevronRightIcon::ChevronRightIcon(QWidget* parent)
    : IconGlyph(MaterialIcons::chevronRight, SizeExtension::wMax(24), QColor::fromRgba(0xE6FFFFFF), parent) {}
