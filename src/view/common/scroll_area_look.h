#pragma once
// The look every scroll area of the application has: no frame, nothing painted behind what it holds (the page
// or dialog under it shows through), and any bar of its own drawn on a transparent groove. Set on the area, its
// view, what the view holds and its bars themselves, not by a style sheet: a sheet on the area or on the
// application would style every widget inside (and keep a style record for each of them, megabytes on a
// page), where only these few widgets differ from the plain style.
#include <QString>

class QScrollArea;

namespace ScrollAreaLook {
// Gives area the look; called once what it holds is set (and again after it holds another widget).
void apply(QScrollArea* area);
// The same look as style sheet rules, for an area that styles its own bars in a sheet anyway: they go first
// in that sheet.
QString styleSheet();
}  // namespace ScrollAreaLook
