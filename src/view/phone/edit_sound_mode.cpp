/*
 * Builds the phone's sound-mode editor, a scrolling page with a back header above a card, and
 * opens it through the Navigator. The constructor creates the widget tree once and afterwards only
 * updates it: a new record goes to the button row, and a new language renews the header and list
 * texts and rebuilds the buttons. The list receives the view-model directly and gets no records
 * from here. showEditSoundMode() creates the editor inside the navigator's builder and ties the
 * closing callback to the life of the calling widget.
 */
#include "view/phone/edit_sound_mode.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/common/icon_glyph.h"
#include "view/navigation/keyboard_focus.h"
#include "view/common/my_tooltip.h"
#include "view/common/overlay_scroll_bar.h"
#include "view/common/scroll_area_look.h"
#include "view/dialogs/my_dialog.h"
#include "view/navigation/navigator.h"
#include "view/shared/custom_registration.h"
#include "view/shared/sound_mode_button_row.h"
#include "view/shared/sound_mode_button_widget.h"
#include "view/shared/sound_mode_reorderable_list.h"
#include "view/theme/keep_styled.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace {

// The card behind the list and its buttons.
class EditorCard : public QWidget {
public:
    // Leaves the corners outside the rounded rectangle unpainted, so the page's background shows
    // there.
    EditorCard() { setAttribute(Qt::WA_TranslucentBackground); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(look().myColorCardBackground());
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

}  // namespace

EditSoundMode::EditSoundMode(const ControlContext& services, StateHolder<QColor>& primaryColor, QWidget* parent)
    : QWidget(parent), MyConsumerState(services, this) {
    setObjectName(QStringLiteral("EditSoundMode"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("editSoundModeScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    // Makes the content take the viewport's width; with the horizontal bar switched off, wider
    // content could not be reached by a bar.
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OverlayScrollBar::attach(_scroll);
    outer->addWidget(_scroll);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    // The back arrow and the title.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 8, 0, 8);
    header->setSpacing(0);
    _back = new QToolButton;
    _back->setObjectName(QStringLiteral("editSoundModeBack"));
    _back->setAutoRaise(true);
    _back->setCursor(Qt::PointingHandCursor);
    _back->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 8px; }"));
    auto* glyph = new IconGlyph(MaterialIcons::arrowBack, SizeExtension::wMax(24), QColor(0xFFFFFFFF), _back);
    // The arrow lies on top of the button as a child, so without this it would take the clicks
    // meant for the button.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    glyph->move(12, 8);
    SizeExtension::onRescale(_back, [b = _back, glyph] {
        const int arrow = int(std::lround(SizeExtension::wMax(24)));
        glyph->setIconSize(arrow);
        // Matches the glyph's offset of (12, 8) with equal space on the far sides: an arrow of 24
        // gives a button of 48 by 40. Change the offset and these sums together.
        b->setFixedSize(arrow + 24, arrow + 16);
    });
    connect(_back, &QToolButton::clicked, this, [this] { goBack(); });
    KeyboardFocus::setAnswersEscape(_back);
    _back->setAccessibleName(AppLocalizations::of().a11yBack());
    header->addWidget(_back);
    _title = new QLabel;
    _title->setObjectName(QStringLiteral("editSoundModeTitle"));
    // Otherwise QLabel guesses the format and could read a text with tags as rich text.
    _title->setTextFormat(Qt::PlainText);
    keepStyled(_title, &MyTextStyles::displayScreenTitle);
    header->addWidget(_title);
    header->addStretch(1);
    column->addLayout(header);

    // The card: the list, then "Custom Registration" and the next-mode button.
    auto* cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(30, 0, 30, 0);
    _card = new EditorCard;
    _card->setObjectName(QStringLiteral("editSoundModeCard"));
    auto* cardColumn = new QVBoxLayout(_card);
    cardColumn->setContentsMargins(0, 0, 0, 20);
    cardColumn->setSpacing(0);
    _list = new SoundModeReorderableList(_services.vm, primaryColor, this, 15, 15);
    cardColumn->addWidget(_list);
    _buttons = new SoundModeButtonRow(_services.vm, QMargins(16, 0, 16, 0), 5, [this] { openCustomRegistration(); });
    cardColumn->addWidget(_buttons);
    cardRow->addWidget(_card, 1);
    column->addLayout(cardRow);
    // Takes the spare height on a tall screen, so the card keeps its place under the header.
    column->addStretch(1);
    // The scroll area takes ownership of the content, and with it of every widget placed in its
    // layouts.
    _scroll->setWidget(content);
    ScrollAreaLook::apply(_scroll);

    // From here on the order counts: header, list and buttons must all exist, because the
    // callbacks below use them without null checks.
    retext();
    vm().holder().watch(this, [this](const CorvaneModelPtr& r) { _buttons->setRecord(r); });
    _services.state.locale.watch(this, [this](const QString&) {
        retext();
        _list->retext();
        // The row has its buttons made again, while the list and the header only exchange their
        // texts.
        _buttons->rebuild();
    });
    // Gives the row the record that is current now, so it need not wait for the next change.
    _buttons->setRecord(vm().state());
    // Comes last so that the connection handling, which may close the editor, meets a fully built
    // one.
    onConnectionStateUpdated(vm().holder());
}

QorControlViewModel& EditSoundMode::vm() const { return _services.vm; }

void EditSoundMode::retext() {
    const AppLocalizations& t = AppLocalizations::of();
    _title->setText(t.editSoundModeTitle());
    // Runs again on each language change, so the name read out for the arrow follows the title.
    _back->setAccessibleName(t.editSoundModeBack());
}

QWidget* EditSoundMode::customRegistrationButton() const { return _buttons->customRegistrationButton(); }
MyTooltip* EditSoundMode::customRegistrationTooltip() const { return _buttons->customRegistrationTooltip(); }
SoundModeButtonWidget* EditSoundMode::nextModeButton() const { return _buttons->nextModeButton(); }

void EditSoundMode::openCustomRegistration() {
    openCustomRegistrationDialog(_services, this);
}

void EditSoundMode::goBack() { MyDialog::close(this); }

QSize EditSoundMode::sizeHint() const {
    // An unsized or absent parent gives no useful size, so a fixed portrait size stands in; a
    // parent of 390 by 844 is returned as it is.
    if (const QWidget* p = parentWidget(); p && !p->size().isEmpty()) return p->size();
    return QSize(414, 896);
}

void EditSoundMode::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(background));
}

void showEditSoundMode(const ControlContext& services, StateHolder<QColor>& primaryColor, QWidget* context,
                       std::function<void()> onClosed) {
    // Becomes null when the widget is destroyed, which the closing callback checks, as what
    // onClosed captured may have gone with it.
    QPointer<QWidget> guard = context;
    Navigator* nav = context ? Navigator::of(context) : nullptr;
    if (!nav) {
        // With no navigator the editor never opens, yet a living caller still gets its callback,
        // at once. A null context gets none.
        if (guard && onClosed) onClosed();
        return;
    }
    // The services are copied into the builder, but the colour holder is kept by address, so it
    // must outlive the editor.
    nav->showDialog([services, colour = &primaryColor] { return new EditSoundMode(services, *colour); },
                    [guard, onClosed](const QVariant&) {
                        if (guard && onClosed) onClosed();
                    },
                    false);
}
