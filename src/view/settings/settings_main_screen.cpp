/*
 * Lays out a settings page inside one vertical scroll area: a header above two columns, the
 * settings list on the left and one pane on the right. Rows of the list set settingSubDisplay, and
 * the watcher here answers with showPane, which replaces the pane. As list and pane scroll
 * together, _paneSpace pushes the pane down to the part in view, worked out from _headerHeight and
 * _anchorOffset. Scaled sizes are set at construction and again in restyle, so a change to one of
 * them belongs in both places.
 */
#include "view/settings/settings_main_screen.h"

#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "model/repositories/corvane_list_manager.h"
#include "view/common/overlay_scroll_bar.h"
#include "view/common/scroll_area_look.h"
#include "view/settings/help_website.h"
#include "view/settings/product_info.h"
#include "view/settings/select_device.h"
#include "view/settings/setting_screen.h"
#include "view/settings/settings_slots.h"
#include "view/settings/settings_widgets.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"
#include "view/util/bind_on_show.h"

namespace tablet {
namespace {
// Paints a line one pixel wide; its height is not set here but follows the list through
// eventFilter.
class VerticalDivider : public QWidget {
public:
    explicit VerticalDivider(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("settingsDivider"));
        setFixedWidth(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xFF707070));
    }
};

// The pane for SettingSubDisplay::init. restyle recognises it by its object name to apply the text
// style again.
QWidget* hint() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("settingsHint"));
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(20, 0, 0, 0);
    auto* text = plainLabel(AppLocalizations::of().settingsSelectFromMenu(), MyTextStyles::displayMedium(), box);
    text->setWordWrap(true);
    l->addWidget(text, 1);
    return box;
}
}  // namespace

SettingsMainScreen::SettingsMainScreen(const PageServices& services, QWidget* parent)
    : QWidget(parent), _services(services) {
    setObjectName(QStringLiteral("SettingsMainScreen"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("settingsScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    // The page takes the viewport's width, so with the horizontal bar off, wrapping texts adapt to
    // the window.
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OverlayScrollBar::attach(_scroll);
    outer->addWidget(_scroll);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header: the title and the drop-down together in the middle, 25 above and below.
    _header = new QWidget(page);
    _header->setObjectName(QStringLiteral("settingsHeader"));
    auto* hl = new QVBoxLayout(_header);
    hl->setContentsMargins(0, 25, 0, 25);
    _headerRow = new QWidget(_header);
    auto* row = new QHBoxLayout(_headerRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    _title = plainLabel(AppLocalizations::of().settingsTitle(), MyTextStyles::titleMedium(), _headerRow);
    _title->setObjectName(QStringLiteral("settingsTitle"));
    row->addWidget(_title);
    row->addSpacing(int(std::lround(SizeExtension::wMax(10))));
    // addSpacing returns nothing, so the spacer is fetched back as the last item; restyle needs it
    // to change the gap.
    _titleGap = row->itemAt(row->count() - 1)->spacerItem();
    // refreshHeader counts on this stretch being the last item of the row.
    row->addStretch(1);
    hl->addWidget(_headerRow);
    column->addWidget(_header);

    auto* body = new QWidget(page);
    auto* bl = new QHBoxLayout(body);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(0);
    _listColumn = new QWidget(body);
    _listColumn->setObjectName(QStringLiteral("settingsListColumn"));
    auto* ll = new QVBoxLayout(_listColumn);
    ll->setContentsMargins(0, 0, 0, 0);
    _list = new SettingScreen({_services.vm, _services.state}, _services.primaryColor, _services.firmware, _listColumn);
    _list->setMaximumWidth(int(std::lround(SizeExtension::wMax(450))));
    // Right-aligned by a spacer, not by the layout's alignment: an aligned list got its size-hint width and a
    // height measured at the column's width, which cut the second line of a wrapped row (1600 wide).
    auto* listRow = new QHBoxLayout;
    listRow->setContentsMargins(0, 0, 0, 0);
    listRow->addStretch(0);
    listRow->addWidget(_list, 1);
    ll->addLayout(listRow);
    ll->addStretch(1);
    auto* left = new QWidget(body);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    // Top alignment keeps the column at its own height instead of the body's, so the divider,
    // which is sized from it, does not grow with a taller pane.
    leftLayout->addWidget(_listColumn, 0, Qt::AlignTop);
    leftLayout->addStretch(1);
    bl->addWidget(left, 1);
    const int margin = int(std::lround(SizeExtension::wMax(10)));
    bl->addSpacing(margin);
    _dividerGaps[0] = bl->itemAt(bl->count() - 1)->spacerItem();
    _divider = new VerticalDivider(body);
    bl->addWidget(_divider, 0, Qt::AlignTop);
    bl->addSpacing(margin);
    _dividerGaps[1] = bl->itemAt(bl->count() - 1)->spacerItem();
    auto* right = new QWidget(body);
    _paneColumn = new QVBoxLayout(right);
    _paneColumn->setContentsMargins(0, 0, 0, 0);
    _paneColumn->setSpacing(0);
    _paneSpace = new QWidget(right);
    _paneSpace->setObjectName(QStringLiteral("paneSpace"));
    // With height 0 the pane starts level with the list; setPaneOffset changes that.
    _paneSpace->setFixedHeight(0);
    _paneColumn->addWidget(_paneSpace);
    // The pane takes the column's width up to its maximum, so that its wrapped texts are measured at the
    // width they are drawn at (a left-aligned pane got its size-hint width and was given too little height).
    _paneRow = new QHBoxLayout;
    _paneRow->setContentsMargins(0, 0, 0, 0);
    // showPane inserts the pane in front of this stretch, so width beyond the pane's maximum is
    // left on its right.
    _paneRow->addStretch(0);
    _paneColumn->addLayout(_paneRow);
    _paneColumn->addStretch(1);
    bl->addWidget(right, 1);
    column->addWidget(body);
    column->addStretch(1);
    _scroll->setWidget(page);
    ScrollAreaLook::apply(_scroll);

    // The divider is as high as the list, whatever changes the list's height.
    _listColumn->installEventFilter(this);
    _header->installEventFilter(this);
    connect(_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int o) { onScroll(o); });

    auto& sub = _services.state.settingSubDisplay;
    sub.watch(this, [this](SettingSubDisplay d) {
        // These panes are opened from the help rows at the end of the list, so the pane is brought
        // to the part in view. With a header of 80 and a scroll position of 300 the space becomes
        // 220, and the pane starts at 80 + 220 = 300, the top of the view. At 50 the header is
        // still partly visible and the space is 0. For init and selectDevice the space stays as it
        // was.
        if (d == SettingSubDisplay::aboutApp || d == SettingSubDisplay::helpWebsite || d == SettingSubDisplay::productInfo) {
            const double o = _scroll->verticalScrollBar()->value();
            _anchorOffset = o;
            setPaneOffset(o > _headerHeight ? o - _headerHeight : 0);
        }
        showPane(d);
    });
    // Puts up the pane for the current state, which may have been set before this screen existed.
    showPane(sub.value());
    // The bound callable is made once, in the capture, and reused for later records.
    _services.vm.holder().watch(
        this, [bind = bindOnShow(this, [this] { refreshHeader(); })](const CorvaneModelPtr&) { bind(); });
    _services.state.locale.watch(this, [this](const QString&) {
        // The cast holds because plainLabel made the title. The pane is made anew below, since a
        // text such as the hint's is read when the pane is built.
        static_cast<QLabel*>(_title)->setText(AppLocalizations::of().settingsTitle());
        showPane(_services.state.settingSubDisplay.value());
    });
    refreshHeader();
    SizeExtension::onRescale(this, [this] { restyle(); });
}

// Applies the constructor's scaled sizes at the new scale. The list's rows are not touched here,
// as SettingScreen has its own rescale handler.
void SettingsMainScreen::restyle() {
    MyTextStyles::titleMedium().applyTo(_title);
    const int gap = int(std::lround(SizeExtension::wMax(10)));
    // Fixed across and Minimum down is the policy addSpacing uses in a horizontal layout, so just
    // the width changes.
    for (QSpacerItem* s : {_titleGap, _dividerGaps[0], _dividerGaps[1]})
        if (s) s->changeSize(gap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    const int column = int(std::lround(SizeExtension::wMax(450)));
    _list->setMaximumWidth(column);
    if (_pane) {
        _pane->setMaximumWidth(column);
        if (_pane->objectName() == QLatin1String("settingsHint"))
            if (auto* text = _pane->findChild<QLabel*>()) MyTextStyles::displayMedium().applyTo(text);
    }
    // Changing a spacer's size does not tell its layout, so both layouts have to drop their cached
    // sizes for the new gaps to take effect.
    _headerRow->layout()->invalidate();
    _divider->parentWidget()->layout()->invalidate();
}

// Makes the drop-down when the registry is first found to hold a device; after that it is kept and
// just shown or hidden.
void SettingsMainScreen::refreshHeader() {
    const bool known = !_services.registry.list().empty();
    if (known && !_dropdown) {
        _dropdown = makeDeviceSelectDropdown(_services.vm, _services.registry, _headerRow);
        auto* row = static_cast<QHBoxLayout*>(_headerRow->layout());
        // In front of the closing stretch: stretch, title, gap and stretch make a count of 4 and
        // an index of 3, which keeps title and drop-down together in the middle.
        row->insertWidget(row->count() - 1, _dropdown);
    }
    if (_dropdown) _dropdown->setVisible(known);
}

// The old pane is taken out and hidden at once but deleted later, so a change that starts inside
// the pane does not destroy it while its handler is running.
void SettingsMainScreen::showPane(SettingSubDisplay d) {
    if (_pane) {
        _paneRow->removeWidget(_pane);
        _pane->hide();
        _pane->deleteLater();
    }
    QWidget* pane = nullptr;
    // A new enumerator needs a case here, because pane would otherwise still be null when it is
    // used after the switch.
    switch (d) {
    case SettingSubDisplay::init: pane = hint(); break;
    case SettingSubDisplay::selectDevice:
        pane = new SelectDevice({_services.vm, _services.state}, _services.primaryColor, _services.registry);
        break;
    case SettingSubDisplay::productInfo: pane = new ProductInfo(_services); break;
    case SettingSubDisplay::aboutApp: pane = makeAboutAppPane(_services, nullptr); break;
    case SettingSubDisplay::helpWebsite:
        pane = new HelpWebsite({_services.vm, _services.state}, _services.registry);
        break;
    }
    pane->setParent(_paneColumn->parentWidget());
    pane->setMaximumWidth(int(std::lround(SizeExtension::wMax(450))));
    _paneRow->insertWidget(0, pane, 1);
    _pane = pane;
}

void SettingsMainScreen::setPaneOffset(double offset) {
    _paneOffset = offset;
    _paneSpace->setFixedHeight(int(std::lround(offset)));
}

// Moves the pane when the user scrolls up past the anchor, so a pane opened far down comes along
// to the top. With the anchor at 300 and a header of 80, going to 500 and back to 400 moves
// nothing; going on to 250 sets the space to 170 and the anchor to 250.
void SettingsMainScreen::onScroll(int offset) {
    const double o = offset;
    if (o >= _anchorOffset) return;  // scrolling down leaves the pane where it is
    setPaneOffset(o > _headerHeight ? o - _headerHeight : 0);
    _anchorOffset = o;
}

void SettingsMainScreen::measureHeader() { _headerHeight = _header->height(); }

// A resize event arrives when the new size is already set, so height() gives the new value. The
// event is handed on to the base class and not swallowed, so the watched widgets still handle it
// themselves.
bool SettingsMainScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == _listColumn) _divider->setFixedHeight(_listColumn->height());
        else if (watched == _header) measureHeader();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tablet
