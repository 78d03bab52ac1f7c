/*
 * Shows the selector and chat source of the last bound record and sends presses to the view model.
 * bind() stores the two values and restyle() turns them into button styles and text, while place()
 * sets the geometry and paintEvent() draws the strip and separators behind the buttons. A press
 * changes nothing here: the highlight moves when a later bind() brings a record with the new
 * selector. Label sizes depend on both style and width, so restyle() and place() each end up in
 * fitLabel().
 */
#include "view/shared/qor_selector.h"

#include <cmath>

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

#include "l10n/app_localizations.h"
#include "state/theme/look.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace {
// The order must match the values of Selector, because the index is cast to a Selector and
// segment() uses the Selector as an index.
const std::array<QString, 4>& segmentLabels() {
    static const std::array<QString, 4> l{QStringLiteral("USB"), QStringLiteral("HDMI"), QStringLiteral("TV"),
                                          QStringLiteral("Bluetooth")};
    return l;
}
// Functions, not constants, because the scaled value changes with every rescale.
double strip() { return SizeExtension::wMax(32); }
double inset() { return SizeExtension::wMax(10); }
// The least room between a segment's label and either of its ends.
constexpr double labelSideRoom = 4;
}  // namespace

QorSelector::QorSelector(QorControlViewModel& vm, QWidget* parent) : QWidget(parent), _vm(vm) {
    setObjectName(QStringLiteral("QorSelector"));
    for (int i = 0; i < 4; ++i) {
        auto* b = new ElevatedButton(MyElevatedButtonStyles::selectorInactive(), this);
        b->setObjectName(QStringLiteral("selector_") + segmentLabels()[size_t(i)]);
        b->setText(segmentLabels()[size_t(i)]);
        b->setCursor(Qt::PointingHandCursor);
        const auto value = Selector(i);
        connect(b, &QPushButton::clicked, this, [this, value] { _vm.actions().setSelector(value); });
        _buttons[size_t(i)] = b;
    }
    _chat = new QLabel(this);
    _chat->setTextFormat(Qt::PlainText);
    // Its height, the buttons' strip and the texts follow every rescale at once.
    SizeExtension::onRescale(this, [this] {
        // With a strip of 32 and a font size of 16 this is 5 + 32 + 5 + 24 + 15 = 81. place() then
        // puts the chat line at 37 and gives it 81 - 37 - 15 = 29.
        setFixedHeight(int(std::round(5 + strip() + 5 + MyTextStyles::displayMedium().fontSize * 1.5 + 15)));
        restyle();
        // restyle() has fitted the labels to the old widths. This call sets the new geometry and
        // fits them again, even if no resize event follows.
        place();
    });
}

QString QorSelector::chatSourceText(ChatSelector s) {
    const auto& t = AppLocalizations::of();
    switch (s) {
    case ChatSelector::usbChat: return t.controlChatSourceUsbChat();
    case ChatSelector::bluetooth: return t.controlChatSourceBluetooth();
    case ChatSelector::none: break;
    }
    // Reached for none and for a value outside the enumeration.
    return t.controlChatSourceNone();
}

// _styled stays false until the first restyle(), so the initial values cannot pass for a finished
// display. A new primary colour gets through even when the record is the same.
void QorSelector::bind(const CorvaneModel& record) {
    // Styles and texts only when what they show changed.
    if (_styled && _highlighted == record.selector && _chatSource == record.currentChatSelector &&
        _styledColour == look().myColorPrimary())
        return;
    _highlighted = record.selector;
    _chatSource = record.currentChatSelector;
    restyle();
}

void QorSelector::restyle() {
    TextStyle label = MyTextStyles::baseTextStyle();
    label.fontSize = SizeExtension::wMax(14);
    for (int i = 0; i < 4; ++i) {
        auto* b = _buttons[size_t(i)];
        b->setCheckedState(Selector(i) == _highlighted);
        if (Selector(i) == _highlighted) {
            ButtonStyle s = MyElevatedButtonStyles::positive(look().myColorPrimary());
            s.cornerRadius = 8;
            b->setButtonStyle(s);
            b->setTextStyle(label.withColor(Qt::black));
        } else {
            b->setButtonStyle(MyElevatedButtonStyles::selectorInactive());
            b->setTextStyle(label.withColor(QColor::fromRgba(inactiveLabelColor)));
        }
        // The style just set put the label back to full size, so it has to be fitted again.
        fitLabel(b);
    }
    MyTextStyles::displayMedium().applyTo(_chat);
    const QString chat = AppLocalizations::of().controlChatSelector(chatSourceText(_chatSource));
    if (_chat->text() != chat) _chat->setText(chat);
    _styled = true;
    _styledColour = look().myColorPrimary();
    update();
}

void QorSelector::resizeEvent(QResizeEvent*) { place(); }

void QorSelector::fitLabel(ElevatedButton* b) {
    // A segment narrower than its label (a narrow phone window) takes the label a size smaller at a time,
    // never below 8, so that it stays whole and clear of the separator lines beside it.
    if (!b->textStyle()) return;
    TextStyle style = *b->textStyle();
    const double full = SizeExtension::wMax(14);
    const double room = b->width() - 2 * labelSideRoom;
    // Starts from the full size, not the current one, so a label grows back when the window
    // widens. If a label needs 58 at size 14, 54 at 13 and 50 at 12, a room of 52 gives 12.
    double size = full;
    while (size - 1 >= 8 && QFontMetricsF(style.withSize(size).font()).horizontalAdvance(b->text()) > room) size -= 1;
    if (size != style.fontSize) b->setTextStyle(style.withSize(size));
}

void QorSelector::place() {
    const double w = width() - 2 * inset();
    const double seg = w / 4.0;
    for (int i = 0; i < 4; ++i) {
        // One pixel between neighbours, where the separator line shows.
        const int x0 = int(std::round(inset() + i * seg)) + (i > 0 ? 1 : 0);
        // Edges are rounded, not widths, so rounding errors do not add up. With a width of 320 and
        // an inset of 10 the edges are 10, 85, 160, 235 and 310; the first button fills 10 to 84,
        // the second starts at 86, and column 85 stays free.
        const int x1 = int(std::round(inset() + (i + 1) * seg));
        _buttons[size_t(i)]->setGeometry(x0, 0, x1 - x0, int(std::round(strip())));
        fitLabel(_buttons[size_t(i)]);
    }
    const int y = int(std::round(strip() + 5));
    _chat->setGeometry(int(std::round(inset())), y, int(std::round(w)), height() - y - 15);
}

void QorSelector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF band(inset(), 0, width() - 2 * inset(), strip());
    p.fillRect(band, look().myColorCardBackground());
    const double seg = band.width() / 4.0;
    for (int i = 1; i < 4; ++i) {
        // Must round exactly as place() does: the buttons are painted over this widget, so a line
        // one pixel off would lie under one of them.
        const double x = std::round(band.left() + i * seg);
        p.fillRect(QRectF(x, SizeExtension::wMax(9), 1, SizeExtension::wMax(14)), QColor::fromRgba(separatorColor));
    }
}
