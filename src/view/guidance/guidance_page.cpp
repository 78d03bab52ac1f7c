/*
 * A page is laid out as a whole rather than updated in place: a language change, a rescale or the
 * page's own call leads to rebuild(), which asks build() for fresh fields and hands them to the
 * frame. ScrollGate listens to the scroll position the page shares with its frame and asks for one
 * more rebuild when the end is reached. The free functions make the parts a build() puts into its
 * body; layouts take the parts over as children. Pictures remember their design size and work out
 * each smaller size from it, so repeated resizing does not add up rounding errors.
 */
#include "view/guidance/guidance_page.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "state/providers.h"
#include "view/util/size_extension.h"

// The first build is left to the derived constructor: build() is pure virtual here, and the
// derived members it reads do not exist yet.
GuidancePage::GuidancePage(StateHolders& state, const QString& className, QWidget* parent)
    : QWidget(parent), _state(state) {
    setObjectName(className);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _frame = new GuidanceBaseScreen(this);
    layout->addWidget(_frame);
    _state.locale.watch(this, [this](const QString&) { rebuild(); });
    SizeExtension::onRescaleRebuild(this, [this] { rebuild(); });
}

void GuidancePage::rebuild() { _frame->setFields(build()); }

// The gate and its controller belong to the page, not to a body, so both outlive the bodies that
// rebuilds replace.
ScrollGate::ScrollGate(GuidancePage* page) : QObject(page), _page(page), _controller(new ScrollController(this)) {
    connect(_controller, &ScrollController::scrolled, this, [this] { _scrollListener(); });
    page->installEventFilter(this);
}

// Acts on the first show only and passes the event on, so the page still handles its own show.
bool ScrollGate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _page && event->type() == QEvent::Show && !_firstFrameSeen) {
        _firstFrameSeen = true;
        // After the first frame: once the body is laid out, a body that needs no scrolling opens the gate.
        scheduler().nextTurn(this, [this] {
            // Pending layout requests are delivered first; otherwise the scroll range could still
            // be that of an unfinished layout, and a maximum of 0 would open the gate for a long
            // body.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            _scrollListener();
        });
    }
    return QObject::eventFilter(watched, event);
}

void ScrollGate::_scrollListener() {
    // Without an attached scroll bar there is no range to compare with, so the gate stays as it
    // is.
    if (_scrolledToEnd || !_controller->hasClients()) return;
    // A body that fits has offset 0 and maximum 0 and passes at once; with a maximum of 600, an
    // offset of 599 does not pass and 600 does.
    if (_controller->offset() >= _controller->maxScrollExtent()) {
        // Set before the rebuild, because build() reads it to decide on the button's action, and
        // because a scroll signal raised during the rebuild then returns at the first test.
        _scrolledToEnd = true;
        _page->rebuild();
    }
}

QLabel* guidanceText(const QString& text, const TextStyle& style, QWidget* parent) {
    auto* l = new QLabel(parent);
    // Plain text keeps characters such as < and & in a translation from being read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setText(text);
    style.applyTo(l);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

namespace {
// A picture at its design box, scaled down with its aspect kept where its row is narrower (a phone window
// narrower than the design width): never wider than its place, never larger than designed. Its layers lie over
// each other in one box; the upper one shows while visible() holds (rechecked on update()).
class GuidancePicture : public QWidget {
public:
    // Takes the layers over as children, lowest first. The design box is the union of their size
    // hints, measured before fit() gives them smaller boxes, and it stays the reference for all
    // later scaling.
    GuidancePicture(std::vector<AssetImageWidget*> layers, std::optional<double> width, std::optional<double> height,
                    std::function<bool()> visible, QWidget* parent)
        : QWidget(parent), _layers(std::move(layers)), _width(width), _height(height), _visible(std::move(visible)) {
        setAttribute(Qt::WA_TranslucentBackground);
        for (AssetImageWidget* l : _layers) {
            l->setParent(this);
            _design = _design.expandedTo(l->sizeHint());
        }
        // Without a height of its own it takes the height its row gives it, the picture centred in it.
        QSizePolicy p(QSizePolicy::Maximum, _height ? QSizePolicy::Fixed : QSizePolicy::Preferred);
        p.setHeightForWidth(true);
        setSizePolicy(p);
        if (_layers.size() > 1) _layers.back()->setObjectName(QStringLiteral("overlayPicture"));
        fit();
        refresh();
    }
    QSize sizeHint() const override { return _design; }
    // A zero minimum lets a row make the picture narrower than its design; with a larger one the
    // row could not shrink far enough for the scaling to apply.
    QSize minimumSizeHint() const override { return {0, 0}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return boxFor(width).height(); }

protected:
    bool event(QEvent* e) override {
        // The condition is asked again before the base class handles the repaint, so the upper
        // layer is already shown or hidden when painting goes on.
        if (e->type() == QEvent::UpdateRequest || e->type() == QEvent::Paint) refresh();
        return QWidget::event(e);
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        fit();
    }

private:
    // The scale for a width, never above 1: a design 350 wide gives 0.8 at 280 and 1 at 500. A
    // design without width gives 1, which avoids a division by zero.
    double factorFor(int width) const {
        return _design.width() > 0 && width < _design.width() ? std::max(0.0, double(width) / _design.width()) : 1.0;
    }
    // The scaled box: a 350 x 200 design at width 280 becomes 280 x 160. heightForWidth() and
    // fit() both use it, so the height asked for matches the one drawn.
    QSize boxFor(int width) const {
        const double k = factorFor(width);
        return k >= 1.0 ? _design : QSize(std::max(0, width), int(std::lround(_design.height() * k)));
    }
    // Each layer in the box the current width leaves, centred.
    void fit() {
        const int available = width() > 0 ? width() : _design.width();
        const double k = factorFor(available);
        const QSize box = boxFor(available);
        // Without a given height the layer gets the widget's full height, which makes the vertical
        // offset below 0 and leaves the centring to the image widget.
        const int boxHeight = _height ? box.height() : height();
        const QPoint at((width() - box.width()) / 2, (height() - boxHeight) / 2);
        for (AssetImageWidget* l : _layers) {
            // The box is set again at full size too, since an earlier narrow width may have left a
            // scaled one behind.
            if (k >= 1.0) l->setBox(_width, _height);
            else l->setBox(_width.value_or(_design.width()) * k, _height ? std::optional<double>(*_height * k) : std::nullopt);
            // Several layers share the same rectangle, so the upper picture stays in register with
            // the lower; a single one takes no more than its own hint.
            const QSize own = _layers.size() > 1 ? box : l->sizeHint().boundedTo(box);
            l->setGeometry(QRect(at, QSize(own.width(), _height ? own.height() : boxHeight)));
        }
    }
    void refresh() {
        // Without a condition the upper layer stays hidden; a single picture is left alone.
        if (_layers.size() > 1) _layers.back()->setVisible(_visible && _visible());
    }

    std::vector<AssetImageWidget*> _layers;
    std::optional<double> _width, _height;
    std::function<bool()> _visible;
    QSize _design;
};
}  // namespace

QWidget* guidancePicture(const AssetGenImage& image, std::optional<double> width, std::optional<double> height,
                         QWidget* parent) {
    // At the picture's own size (a screenshot): that size is its design box, scaled down in a narrower row as the
    // others are, so its height follows the width it is drawn at.
    if (!width && !height) {
        auto* shot = new AssetImageWidget(image, std::nullopt, std::nullopt, std::nullopt, BoxFit::contain, Qt::AlignCenter);
        const QSize own = shot->sizeHint();
        // An image that reports no size keeps both lengths absent, so no zero-sized box is forced
        // on it.
        if (!own.isEmpty()) {
            width = own.width();
            height = own.height();
            shot->setBox(width, height);
        }
        return new GuidancePicture({shot}, width, height, {}, parent);
    }
    return new GuidancePicture({new AssetImageWidget(image, width, height, std::nullopt, BoxFit::contain, Qt::AlignCenter)},
                               width, height, {}, parent);
}

QWidget* guidanceOverlayPicture(const AssetGenImage& under, const AssetGenImage& over, double width,
                                std::optional<double> height, std::function<bool()> visible, QWidget* parent) {
    // The lower picture fills the box and may be cropped, while the upper one is fitted inside it
    // whole.
    return new GuidancePicture({new AssetImageWidget(under, width, height, std::nullopt, BoxFit::cover, Qt::AlignCenter),
                                new AssetImageWidget(over, width, height, std::nullopt, BoxFit::contain, Qt::AlignCenter)},
                               width, height, std::move(visible), parent);
}

QWidget* guidanceSteps(const std::vector<GuidanceStep>& steps, const TextStyle& numberStyle, int spacingAfter,
                       QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("guidanceSteps"));
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(spacingAfter);
    // The content column takes all the spare width, so the numbers stay narrow and the texts wrap
    // in what is left.
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const auto& s : steps) {
        grid->addWidget(guidanceText(s.number, s.numberStyle.value_or(numberStyle)), row, 0, Qt::AlignTop | Qt::AlignLeft);
        // A step without content still uses up its row and shows its number alone.
        if (s.content) grid->addWidget(s.content, row, 1, Qt::AlignTop);
        ++row;
    }
    // Grid spacing lies only between rows, so an empty last row gives the final step its gap as
    // well: three steps with spacing 24 fill rows 0 to 2, and row 3 has height 0.
    if (spacingAfter > 0) grid->addWidget(guidanceSpace(0), row, 0);
    return w;
}

QWidget* guidanceColumn(const std::vector<QWidget*>& children, int spacing, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    for (auto* c : children)
        if (c) col->addWidget(c);
    return w;
}

// Returned without a parent; the layout it is added to takes ownership. The height is rounded to
// whole pixels, 7.5 becoming 8.
QWidget* guidanceSpace(double height) {
    auto* w = new QWidget;
    w->setFixedHeight(int(std::lround(height)));
    return w;
}

QWidget* guidanceCentred(QWidget* child) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(child);
    row->addStretch(1);
    return w;
}

QWidget* guidanceCentredUpTo(QWidget* child, int maxWidth) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    // The child takes the width first; once it is at its maximum the two stretch-less spacers share the rest.
    row->addStretch(0);
    // With a maximum of 300, a row of 360 leaves 30 on each side, and a row of 250 gives the child
    // all 250.
    row->addWidget(child, 1);
    row->addStretch(0);
    child->setMaximumWidth(maxWidth);
    // The horizontal policy is replaced so that the child may grow beyond its size hint; its
    // vertical behaviour is kept.
    child->setSizePolicy(QSizePolicy::Expanding, child->sizePolicy().verticalPolicy());
    return w;
}
