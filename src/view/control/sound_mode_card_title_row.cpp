/*
 * Shows a title and a labelled switch, and hands each flip to the owner instead of deciding on it.
 * The stored value changes only through setValue, so it stands for what the owner last confirmed.
 * When the owner runs the completion, the switch is set to that value, whether the change was
 * accepted or not.
 */
#include "view/control/sound_mode_card_title_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include "view/common/my_switch.h"
#include "view/theme/my_text_styles.h"

namespace {
// Plain text format shows any markup in a string literally.
QLabel* plainLabel(const QString& text, const TextStyle& style) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    style.applyTo(l);
    return l;
}
}  // namespace

SoundModeCardTitleRow::SoundModeCardTitleRow(const QString& title, const QString& label, bool value,
                                             Handler onChanged, QWidget* parent)
    : QWidget(parent), _value(value), _onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("SoundModeCardTitleRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 28, 0);
    row->setSpacing(0);
    _title = plainLabel(title, MyTextStyles::displayScreenTitle());
    // The stretch gives the title all spare width, which pushes the label and switch to the right
    // edge.
    row->addWidget(_title, 1);
    _label = plainLabel(label, MyTextStyles::displayMedium());
    row->addWidget(_label);
    row->addSpacing(10);
    // The switch keeps its old position while the combine question is open; the handler's end sets it to
    // what the record then says.
    _switch = new MySwitch(value, [this](bool v) {
        if (!_onChanged) return;
        // The owner may run the completion after this row is gone, so it holds a guarded pointer
        // and then does nothing.
        QPointer<SoundModeCardTitleRow> self(this);
        _onChanged(v, [self] {
            if (self) self->_switch->setValue(self->_value);
        });
    });
    _switch->setAccessibleName(label);
    row->addWidget(_switch);
}

void SoundModeCardTitleRow::setTexts(const QString& title, const QString& label) {
    _title->setText(title);
    _label->setText(label);
    _switch->setAccessibleName(label);
}

void SoundModeCardTitleRow::restyle() {
    MyTextStyles::displayScreenTitle().applyTo(_title);
    MyTextStyles::displayMedium().applyTo(_label);
}

// Store the value before a pending completion runs: that completion reads it at that moment, not
// at the time of the flip.
void SoundModeCardTitleRow::setValue(bool value) {
    _value = value;
    _switch->setValue(value);
}
