#include "view/common/my_switch_list_tile.h"

#include <QHBoxLayout>
#include <QLabel>

#include "platform/scheduler.h"
#include "view/common/my_switch.h"

MySwitchListTile::MySwitchListTile(QWidget* title, bool value, Callback onChanged, QWidget* parent)
    : TapButton(parent), _title(title), _value(value), _onChanged(std::move(onChanged)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumHeight(56);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(16);
    if (_title) {
        // The whole row takes the taps.
        _title->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A title wider than the row leaves beside its switch (a wide edition font in the narrowest window)
        // goes on more lines; the row is never wider than its column.
        if (auto* l = qobject_cast<QLabel*>(_title)) l->setWordWrap(true);
        row->addWidget(_title, 1);
    } else {
        row->addStretch(1);
    }
    _box = new QWidget(this);
    _box->setFixedWidth(static_cast<int>(std::lround(MySwitch::width())));  // taken when the row is built
    auto* boxLayout = new QHBoxLayout(_box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    _switch = new MySwitch(value, {}, _box);
    _switch->setAttribute(Qt::WA_TransparentForMouseEvents);
    _switch->setFocusPolicy(Qt::NoFocus);  // the row is the button
    boxLayout->addWidget(_switch, 0, Qt::AlignCenter);
    _box->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(_box, 0, Qt::AlignVCenter);
    setCursor(Qt::PointingHandCursor);
    // Named by its title's text (the title itself, or the first text in a title made of several pieces).
    auto* label = qobject_cast<QLabel*>(_title);
    if (!label && _title) label = _title->findChild<QLabel*>();
    if (label) setAccessibleName(label->text());
    setCheckedState(_value);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!_onChanged) return;
        auto cb = _onChanged;
        const bool next = !_value;
        Scheduler::runGuarded([&] { cb(next); }, "switch tile");
    });
}

void MySwitchListTile::setValue(bool value) {
    _value = value;
    setCheckedState(value);
    _switch->setValue(value);
}
