#include "view/dialogs/my_dialog.h"

#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "view/navigation/keyboard_focus.h"
#include "view/common/overlay_scroll_bar.h"
#include "view/common/scroll_area_look.h"
#include "view/navigation/navigator.h"
#include "view/theme/elevated_button.h"
#include "view/theme/keep_styled.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

MyDialogPaddings MyDialogPaddings::forTablet(bool tablet) {
    if (tablet) return {QMargins(16, 24, 16, 24), QMargins(20, 0, 20, 0), QMargins(16, 32, 8, 24), QMargins(8, 32, 16, 24)};
    return {QMargins(8, 24, 8, 24), QMargins(8, 0, 8, 0), QMargins(8, 24, 8, 24), QMargins(8, 24, 8, 24)};
}

namespace {
// The button bar: square top corners, bottom corners rounded like the panel.
class ButtonBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        const double k = MyDialog::cornerRadius;
        QPainterPath path;
        path.moveTo(r.topLeft());
        path.lineTo(r.topRight());
        path.lineTo(r.right(), r.bottom() - k);
        path.arcTo(QRectF(r.right() - 2 * k, r.bottom() - 2 * k, 2 * k, 2 * k), 0, -90);
        path.lineTo(r.left() + k, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * k, 2 * k, 2 * k), 270, -90);
        path.closeSubpath();
        p.fillPath(path, QColor::fromRgba(MyDialog::buttonBarColor));
    }
};

// The content's place: as high as the content needs at the dialog's width, shrinking (and scrolling) when the
// window leaves less; title and buttons stay in view.
class ContentScroll : public QScrollArea {
public:
    explicit ContentScroll(QWidget* content, QWidget* parent) : QScrollArea(parent) {
        setObjectName(QStringLiteral("myDialogContentScroll"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        // The theme's thin bar, not the platform's grey one, on the few windows too low for the content.
        setStyleSheet(ScrollAreaLook::styleSheet() + QStringLiteral("QScrollArea { background: transparent; }") +
                      OverlayScrollBar::styleSheet());
        setWidget(content);
        content->setAutoFillBackground(false);  // after setWidget, which turns it on: the dialog paints its own
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    // The content's height at width w (the whole of it, no scrolling).
    int contentHeightFor(int w) const {
        const QWidget* c = widget();
        return c->hasHeightForWidth() ? c->heightForWidth(w) : c->sizeHint().height();
    }
    QSize sizeHint() const override { return widget()->sizeHint(); }

protected:
    // The bar only when the content does not fit at the full width: shown once while the dialog was still
    // taking its size, a bar narrows the content, which then needs more height and keeps the bar for good.
    void resizeEvent(QResizeEvent* e) override {
        updateBarPolicy();
        QScrollArea::resizeEvent(e);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == widget() && e->type() == QEvent::LayoutRequest) {
            updateBarPolicy();
            // The content's new size is the area's (a rescale): the dialog's layout asks again.
            updateGeometry();
        }
        return QScrollArea::eventFilter(o, e);
    }

private:
    void updateBarPolicy() {
        if (!widget()) return;
        const bool fits = contentHeightFor(width()) <= height();
        const auto policy = fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
        if (verticalScrollBarPolicy() != policy) setVerticalScrollBarPolicy(policy);
    }

public:
    // Never narrower than the content allows; any height down to nothing.
    QSize minimumSizeHint() const override {
        return {widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width(), 0};
    }
};

QWidget* padded(QWidget* child, const QMargins& m, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(m);
    l->setSpacing(0);
    if (child) {
        l->addWidget(child);
    } else {
        l->addStretch(1);
    }
    return box;
}
}  // namespace

MyDialog::MyDialog(QWidget* title, QWidget* content, QWidget* left, QWidget* right, QWidget* parent)
    : QWidget(parent), _title(title), _content(content), _left(left), _right(right),
      _paddings(MyDialogPaddings::forTablet(BuildContextExtension::isTablet())) {
    setObjectName(QStringLiteral("myDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A title wider than the dialog goes on more lines, breaking between words, as the messages do.
    if (auto* l = qobject_cast<QLabel*>(_title)) l->setWordWrap(true);
    if (_title) column->addWidget(_titleBox = padded(_title, _paddings.title, this));
    if (_content) {
        _scroll = new ContentScroll(_contentBox = padded(_content, _paddings.content, nullptr), this);
        column->addWidget(_scroll, 1);
    }
    _bar = new ButtonBar(this);
    auto* row = new QHBoxLayout(_bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // A caption wider than its half of the bar (a narrow window) goes on two lines.
    for (QWidget* element : {_left, _right})
        if (auto* b = qobject_cast<ElevatedButton*>(element)) {
            b->setWrapsText(true);
            // The negative button is what Escape answers.
            if (b->buttonStyle() == MyElevatedButtonStyles::negative()) KeyboardFocus::setAnswersEscape(b);
        }
    _leftCell = padded(_left, _paddings.leftCell, _bar);
    _rightCell = padded(_right, _paddings.rightCell, _bar);
    // A caption on one line keeps its height beside one on two.
    for (auto [cell, element] : {std::pair{_leftCell, _left}, std::pair{_rightCell, _right}})
        if (qobject_cast<ElevatedButton*>(element)) cell->layout()->setAlignment(element, Qt::AlignVCenter);
    row->addWidget(_leftCell, 1);
    row->addWidget(_rightCell, 1);
    column->addWidget(_bar);
    SizeExtension::onRescale(this, [this] { restyle(); });
}

void MyDialog::restyle() {
    _paddings = MyDialogPaddings::forTablet(BuildContextExtension::isTablet());
    const auto pad = [](QWidget* box, const QMargins& m) {
        if (box && box->layout() && box->layout()->contentsMargins() != m) box->layout()->setContentsMargins(m);
    };
    pad(_titleBox, _paddings.title);
    pad(_contentBox, _paddings.content);
    pad(_leftCell, _paddings.leftCell);
    pad(_rightCell, _paddings.rightCell);
    const int minHeight = static_cast<int>(std::ceil(SizeExtension::wMax(32)));
    for (QWidget* e : {_left, _right})
        if (e && e->minimumHeight() != minHeight) e->setMinimumHeight(minHeight);
    // The dialog's size depends on the window's width too: whoever holds it (up to the window) lays it out
    // and places it again.
    for (QWidget* w = this; w && !w->isWindow(); w = w->parentWidget())
        QCoreApplication::postEvent(w, new QEvent(QEvent::LayoutRequest));
}

QSize MyDialog::sizeHint() const {
    // The toolkit's dialog: kept 40 from the window's sides, and at least 280 wide where the window has room.
    QSize s = QWidget::sizeHint();
    int maxWidth = 560;
    if (const QWidget* w = window(); w && w != this) maxWidth = std::max(0, w->width() - 2 * sideMargin);
    s.setWidth(std::clamp(s.width(), std::min(280, maxWidth), maxWidth));
    s.setHeight(std::max(s.height(), heightForWidth(s.width())));
    return s;
}

int MyDialog::heightForWidth(int width) const {
    // Every part at its height for that width; the content unscrolled.
    auto partHeight = [width](const QWidget* part) {
        return part->hasHeightForWidth() ? part->heightForWidth(width) : part->sizeHint().height();
    };
    int h = 0;
    if (_title) h += partHeight(_title->parentWidget());
    if (_scroll) h += static_cast<const ContentScroll*>(_scroll)->contentHeightFor(width);
    return h + partHeight(_bar);
}

void MyDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(background));
    p.drawRoundedRect(rect(), cornerRadius, cornerRadius);
}

void MyDialog::close(QWidget* inside, const QVariant& result) {
    MyDialog* dialog = nullptr;
    for (QWidget* w = inside; w; w = w->parentWidget()) {
        if ((dialog = qobject_cast<MyDialog*>(w))) break;
    }
    if (dialog) Q_EMIT dialog->resultReady(result);
    Route* route = Navigator::routeOf(inside);
    Navigator* nav = route ? Navigator::of(inside) : nullptr;
    // Only the dialog's own route, and only while it is the top one.
    if (nav && nav->currentRoute() == route) nav->pop(result);
}

UpToWidth::UpToWidth(int width, QWidget* parent) : QWidget(parent), _width(width) {
    setMaximumWidth(width);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // The room the window leaves changes with its width.
    SizeExtension::onRescale(this, [this] { updateGeometry(); });
}

void UpToWidth::setWidth(int width) {
    if (width == _width) return;
    _width = width;
    setMaximumWidth(width);
    updateGeometry();
}

QSize UpToWidth::sizeHint() const { return {_width, hasHeightForWidth() ? heightForWidth(_width) : QWidget::sizeHint().height()}; }

QSize UpToWidth::minimumSizeHint() const {
    // The whole width where the window has the room for it (the dialog as wide as a fixed width made it),
    // what the window leaves beside the dialog's margins and the insets around this column where not.
    int room = _width;
    const QWidget* w = window();
    if (w && w != this) {
        int inset = 2 * MyDialog::sideMargin;
        for (const QWidget* p = parentWidget(); p && p != w; p = p->parentWidget()) {
            if (const QLayout* l = p->layout()) inset += l->contentsMargins().left() + l->contentsMargins().right();
            if (auto* scroll = qobject_cast<const QAbstractScrollArea*>(p))
                inset += scroll->verticalScrollBar()->sizeHint().width();
            if (qobject_cast<const MyDialog*>(p)) break;
        }
        room = std::min(room, w->width() - inset);
    }
    return {std::max(0, room), QWidget::minimumSizeHint().height()};
}

QLabel* dialogLabel(const QString& text, const TextStyle& style, bool wrap) {
    auto* l = new QLabel;
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    style.applyTo(l);
    l->setText(text);
    return l;
}

QLabel* dialogLabel(const QString& text, TextStyle (*style)(), bool wrap) {
    QLabel* l = dialogLabel(text, style(), wrap);
    keepStyled(l, style);
    return l;
}
