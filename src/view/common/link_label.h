#pragma once
// A text that runs an action when clicked: a left-button release inside the text (a press dragged out and
// released elsewhere does nothing), with the pointing-hand cursor. Plain text, word-wrapped, in the given style.
#include <functional>

#include <QLabel>

struct TextStyle;

class LinkLabel : public QLabel {
public:
    LinkLabel(const QString& text, const TextStyle& style, std::function<void()> onClick, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::function<void()> _onClick;
};
