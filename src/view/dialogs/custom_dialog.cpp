/*
 * Lets the user pick one entry of the record's customEq list and reports its position. What is
 * drawn depends on two things, _selectedSlot and the record in _source; when either changes,
 * rebuild() makes a new frame with message, rows and buttons and drops the old one. A tap on a row
 * goes through selectSlot() to rebuild(), so a row never changes its own mark. Register and Cancel
 * send a QVariant through resultReady and MyDialog::close(), and show() turns the route's result
 * into a slot before it calls onSlot.
 */
#include "view/dialogs/custom_dialog.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "model/custom_eq.h"
#include "model/sound_mode.h"
#include "state/theme/look.h"
#include "view/common/elided_label.h"
#include "view/navigation/keyboard_focus.h"
#include "view/common/tap_button.h"
#include "view/common/wrapping_label.h"
#include "view/dialogs/my_dialog.h"
#include "view/navigation/navigator.h"
#include "view/theme/elevated_button.h"
#include "view/theme/keep_styled.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace {
// One radio row: the mark and the preset's name; a tap anywhere on it (or Space, Return) chooses it.
class RadioRow : public TapButton {
public:
    RadioRow(const QString& title, bool selected, std::function<void()> onTap)
        : _selected(selected), _onTap(std::move(onTap)) {
        setAccessibleName(title);
        setCheckedState(selected);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (!_onTap) return;
            auto cb = _onTap;  // the row is rebuilt (deleted) by the tap
            cb();
        });
        setAttribute(Qt::WA_TranslucentBackground);
        setMinimumHeight(56);
        setCursor(Qt::PointingHandCursor);
        auto* l = new QHBoxLayout(this);
        // The left margin leaves room for the painted mark: centred at x = 28 with radius 8 and a
        // pen of 2, it covers 19 to 37, and the name starts at 56.
        l->setContentsMargins(56, 0, 16, 0);
        // Preset names are shown as they are, shortened at the dialog's edge.
        auto* label = new ElidedLabel(this);
        label->setObjectName(QStringLiteral("presetName"));
        keepStyled(label, [] {
            return MyTextStyles::baseTextStyle().withSize(SizeExtension::wMax(14)).withOverflow(TextOverflow::clip);
        });
        SizeExtension::onRescale(this, [this] { update(); });  // the mark in the edition's colour
        label->setFullText(title);
        // Clicks on the name fall through to the row, which is the button.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(label, 1);
    }
    bool selected() const { return _selected; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The ring's inner edge is at radius 7 (8 less half the pen), so the dot of 4.5 leaves a
        // gap of 2.5 around it.
        const QPointF c(16 + 12, height() / 2.0);
        const QColor colour = _selected ? look().myColorPrimary() : QColor::fromRgba(0xFF9E9E9E);
        p.setPen(QPen(colour, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 8, 8);
        if (_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(c, 4.5, 4.5);
        }
    }

private:
    bool _selected;
    std::function<void()> _onTap;
};

}  // namespace

// _source is a reference, so a holder passed in must outlive the dialog.
CustomDialog::CustomDialog(const ControlContext& services, StateHolder<CorvaneModelPtr>* source, QWidget* parent)
    : QWidget(parent), MyConsumerState(services, this), _source(source ? *source : services.vm.holder()) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // Needs the layout set just above: rebuild() adds the frame through layout().
    rebuild();
    _source.watch(this, [this](const CorvaneModelPtr&) { rebuild(); });
    onConnectionStateUpdated(_source);
}

void CustomDialog::show(const ControlContext& services, QWidget* context,
                        std::function<void(std::optional<int>)> onSlot, StateHolder<CorvaneModelPtr>* source) {
    Navigator* nav = Navigator::of(context);
    // Without a navigator nothing is shown and onSlot is not called at all, not even with an empty
    // value.
    if (!nav) return;
    nav->showDialog([services, source] { return new CustomDialog(services, source); },
                    [onSlot](const QVariant& result) {
                        if (onSlot) onSlot(slotFromResult(result));
                    },
                    false);
}

std::optional<int> CustomDialog::slotFromResult(const QVariant& result) {
    // The type must be exactly int: a string "1" would convert with toInt(), but gives no slot
    // here. A valid 3 is dropped by the range check below.
    if (!result.isValid() || result.typeId() != QMetaType::Int) return std::nullopt;
    const int slot = result.toInt();
    if (slot < 0 || slot > 2) return std::nullopt;
    return slot;
}

// The range is not checked here; a slot without a row simply leaves all rows unmarked.
void CustomDialog::selectSlot(int slot) {
    _selectedSlot = slot;
    rebuild();
}

int CustomDialog::rowCount() const { return static_cast<int>(_rows.size()); }

QWidget* CustomDialog::row(int index) const {
    // rebuild() relies on the null for -1, its value for "no row had the focus".
    if (index < 0 || index >= rowCount()) return nullptr;
    return _rows[static_cast<size_t>(index)];
}

QString CustomDialog::message() const {
    const CorvaneModelPtr record = _source.value();
    // Without a record the message is still built, with an empty name in it.
    const QString name = record ? SoundModeUtils::getCurrentSoundModeName(*record) : QString();
    return AppLocalizations::of().customRegistrationMessage(name);
}

QSize CustomDialog::sizeHint() const { return _frame ? _frame->sizeHint() : QWidget::sizeHint(); }

// The message and the preset rows (the selected one marked).
QWidget* CustomDialog::buildContent(const CorvaneModelPtr& record) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* text = new QWidget;
    auto* textLayout = new QVBoxLayout(text);
    textLayout->setContentsMargins(20, 0, 20, 0);
    // A name with no break opportunity breaks at the dialog's edge rather than widening it.
    auto* messageLabel = new WrappingLabel;
    keepStyled(messageLabel, &MyTextStyles::displayMediumClip);
    messageLabel->setFullText(message());
    messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textLayout->addWidget(messageLabel);
    column->addWidget(text);
    column->addSpacing(32);
    auto* list = new QWidget;
    list->setMaximumWidth(400);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    _rows.clear();
    if (record) {
        for (size_t i = 0; i < record->customEq.size(); ++i) {
            // A null preset still gets a row, with an empty name, so that a row's index stays
            // equal to its slot number.
            const CustomEqPtr& preset = record->customEq[i];
            const int position = static_cast<int>(i);
            auto* r = new RadioRow(preset ? preset->name : QString(), position == _selectedSlot,
                                   [this, position] { selectSlot(position); });
            listLayout->addWidget(r);
            _rows.emplace_back(r);
        }
    }
    column->addWidget(list);
    column->addSpacing(32);
    return content;
}

void CustomDialog::rebuild() {
    const AppLocalizations& t = AppLocalizations::of();
    const CorvaneModelPtr record = _source.value();
    // A row chosen by keyboard keeps the focus in the rebuilt list.
    int focusedRow = -1;
    bool focusMark = false;
    // Has to come before buildContent(), which empties _rows; the old rows still exist at this
    // point and can be asked for their focus.
    for (int i = 0; i < rowCount(); ++i)
        if (auto* r = qobject_cast<TapButton*>(row(i)); r && r->hasFocus()) {
            focusedRow = i;
            focusMark = r->showsFocusMark();
        }

    QWidget* content = buildContent(record);

    auto* reg = new ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()));
    reg->setText(t.customRegistrationRegister());
    reg->setTextStyle(MyTextStyles::displayDialogOk());
    keepStyled(reg, &positiveInPrimary, &MyTextStyles::displayDialogOk);
    auto* cancel = new ElevatedButton(MyElevatedButtonStyles::negative());
    cancel->setText(t.customRegistrationCancel());
    cancel->setTextStyle(MyTextStyles::displayPhoneEditLabel());
    keepStyled(cancel, {}, &MyTextStyles::displayPhoneEditLabel);
    connect(reg, &QPushButton::clicked, this, [this] {
        // Read at the click, so it is the latest choice. An int in the QVariant is what
        // slotFromResult() accepts.
        const QVariant result(_selectedSlot);
        // MyDialog::close() searches from this widget upwards, and the inner frame is a child, so
        // the search does not meet it; the signal for listeners outside a navigator is therefore
        // sent here.
        Q_EMIT resultReady(result);
        MyDialog::close(this, result);
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        Q_EMIT resultReady(QVariant());
        MyDialog::close(this, QVariant());
    });

    auto* frame = new MyDialog(dialogLabel(t.customRegistrationTitle(), &MyTextStyles::displayMedium, false), content,
                               reg, cancel, this);
    if (_frame) {
        layout()->removeWidget(_frame);
        // Out of the layout it would still be a visible child until its deletion. That is deferred
        // because rebuild() may be running inside the click of a row that belongs to this frame.
        _frame->hide();
        _frame->deleteLater();
    }
    _frame = frame;
    _register = reg;
    _cancel = cancel;
    layout()->addWidget(frame);
    // sizeHint() comes from the frame, and the new one may need another height.
    updateGeometry();
    if (QWidget* r = row(focusedRow)) {
        // A child added to a visible parent is otherwise shown only later by the event loop; shown
        // now, the row can take the focus at once.
        if (isVisible()) frame->show();
        KeyboardFocus::focus(r, focusMark);
    }
}

// Here, where the pointed-to classes are complete (a QPointer converts through their QObject base).
MyDialog* CustomDialog::frame() const { return _frame; }
ElevatedButton* CustomDialog::registerButton() const { return _register; }
ElevatedButton* CustomDialog::cancelButton() const { return _cancel; }
