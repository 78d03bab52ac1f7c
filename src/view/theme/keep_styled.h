#pragma once
// Styles that come from the scale and the look, read again on every rescale, theme or language change
// (SizeExtension::onRescale) for as long as the widget lives: an open dialog or page follows the window's size
// and the edition's colour like a fresh one.
#include <functional>

#include "view/theme/elevated_button.h"

class QWidget;

using TextStyleOf = std::function<TextStyle()>;
using ButtonStyleOf = std::function<ButtonStyle()>;

// The widget's font and text colour from text().
void keepStyled(QWidget* widget, TextStyleOf text);
// The button's face from button() and its text from text() (no text style when empty).
void keepStyled(ElevatedButton* b, ButtonStyleOf button, TextStyleOf text);
// The positive button in the edition's colour and its label style, read on every change.
ButtonStyle positiveInPrimary();
