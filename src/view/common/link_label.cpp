/*
 * Puts a label that lets the mouse through inside a button, so that pressing, dragging off and
 * keyboard use all follow the button's own rules and its click runs the stored action, if one was
 * given.
 */
#include "view/common/link_label.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/scheduler.h"
#include "view/theme/my_text_styles.h"

LinkLabel::LinkLabel(const QString& text, const TextStyle& style, std::function<void()> onClick, QWidget* parent)
    : TapButton(parent), _onClick(std::move(onClick)) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    _label = new QLabel(this);
    _label->setTextFormat(Qt::PlainText);
    _label->setWordWrap(true);
    _label->setText(text);
    _label->setAttribute(Qt::WA_TransparentForMouseEvents);
    style.applyTo(_label);
    l->addWidget(_label);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_onClick) Scheduler::runGuarded(_onClick, "link");
    });
}
