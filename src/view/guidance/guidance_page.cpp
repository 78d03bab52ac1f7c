#include "view/guidance/guidance_page.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "state/providers.h"
#include "view/util/size_extension.h"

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

ScrollGate::ScrollGate(GuidancePage* page) : QObject(page), _page(page), _controller(new ScrollController(this)) {
    connect(_controller, &ScrollController::scrolled, this, [this] { _scrollListener(); });
    page->installEventFilter(this);
}

bool ScrollGate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _page && event->type() == QEvent::Show && !_firstFrameSeen) {
        _firstFrameSeen = true;
        // After the first frame: once the body is laid out, a body that needs no scrolling opens the gate.
        scheduler().nextTurn(this, [this] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            _scrollListener();
        });
    }
    return QObject::eventFilter(watched, event);
}

void ScrollGate::_scrollListener() {
    if (_scrolledToEnd || !_controller->hasClients()) return;
    if (_controller->offset() >= _controller->maxScrollExtent()) {
        _scrolledToEnd = true;
        _page->rebuild();
    }
}

QLabel* guidanceText(const QString& text, const TextStyle& style, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setText(text);
    style.applyTo(l);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

QWidget* guidancePicture(const AssetGenImage& image, std::optional<double> width, std::optional<double> height,
                         QWidget* parent) {
    return image.image(width, height, std::nullopt, BoxFit::contain, Qt::AlignCenter, parent);
}

namespace {
class OverlayPicture : public QWidget {
public:
    OverlayPicture(const AssetGenImage& under, const AssetGenImage& over, double width, std::optional<double> height,
                   std::function<bool()> visible, QWidget* parent)
        : QWidget(parent), _visible(std::move(visible)) {
        _under = under.image(width, height, std::nullopt, BoxFit::cover, Qt::AlignCenter, this);
        _over = over.image(width, height, std::nullopt, BoxFit::contain, Qt::AlignCenter, this);
        setFixedSize(_under->sizeHint().expandedTo(_over->sizeHint()));
        _under->setGeometry(rect());
        _over->setGeometry(rect());
        _over->setObjectName(QStringLiteral("overlayPicture"));
        refresh();
    }
    void refresh() { _over->setVisible(_visible && _visible()); }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest || e->type() == QEvent::Paint) refresh();
        return QWidget::event(e);
    }

private:
    std::function<bool()> _visible;
    QWidget* _under;
    QWidget* _over;
};
}  // namespace

QWidget* guidanceOverlayPicture(const AssetGenImage& under, const AssetGenImage& over, double width,
                                std::optional<double> height, std::function<bool()> visible, QWidget* parent) {
    return new OverlayPicture(under, over, width, height, std::move(visible), parent);
}

QWidget* guidanceSteps(const std::vector<GuidanceStep>& steps, const TextStyle& numberStyle, int spacingAfter,
                       QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("guidanceSteps"));
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(spacingAfter);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const auto& s : steps) {
        grid->addWidget(guidanceText(s.number, s.numberStyle.value_or(numberStyle)), row, 0, Qt::AlignTop | Qt::AlignLeft);
        if (s.content) grid->addWidget(s.content, row, 1, Qt::AlignTop);
        ++row;
    }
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
    row->addWidget(child, 1);
    row->addStretch(0);
    child->setMaximumWidth(maxWidth);
    child->setSizePolicy(QSizePolicy::Expanding, child->sizePolicy().verticalPolicy());
    return w;
}
