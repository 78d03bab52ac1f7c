/*
 * The getters are called inside the SizeExtension::onRescale callback, so what is kept is the way
 * to compute a style and not its value at registration.
 */
#include "view/theme/keep_styled.h"

#include "state/theme/look.h"
#include "view/util/size_extension.h"

void keepStyled(QWidget* widget, TextStyleOf text) {
    if (!widget || !text) return;
    SizeExtension::onRescale(widget, [widget, text = std::move(text)] { text().applyTo(widget); });
}

void keepStyled(ElevatedButton* b, ButtonStyleOf button, TextStyleOf text) {
    if (!b) return;
    SizeExtension::onRescale(b, [b, button = std::move(button), text = std::move(text)] {
        // An empty getter leaves that side of the button untouched.
        if (button) b->setButtonStyle(button());
        if (text) b->setTextStyle(text());
    });
}

ButtonStyle positiveInPrimary() { return MyElevatedButtonStyles::positive(look().myColorPrimary()); }
