#include "view/common/link_label.h"

#include <QMouseEvent>

#include "platform/scheduler.h"
#include "view/theme/my_text_styles.h"

LinkLabel::LinkLabel(const QString& text, const TextStyle& style, std::function<void()> onClick, QWidget* parent)
    : QLabel(parent), _onClick(std::move(onClick)) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
    style.applyTo(this);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onClick)
        Scheduler::runGuarded(_onClick, "link");
}
