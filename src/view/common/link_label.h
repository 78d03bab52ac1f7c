#pragma once
// A text that runs an action when clicked: a button (Tab, Space and Return reach it; a press dragged out and
// released elsewhere does nothing) with the pointing-hand cursor, named by its text. It shows the text as a
// plain, word-wrapped label in the given style.
#include <functional>

#include "view/common/tap_button.h"

class QLabel;
struct TextStyle;

class LinkLabel : public TapButton {
    Q_OBJECT
public:
    LinkLabel(const QString& text, const TextStyle& style, std::function<void()> onClick, QWidget* parent = nullptr);
    QLabel* label() const { return _label; }

private:
    QLabel* _label;
    std::function<void()> _onClick;
};
