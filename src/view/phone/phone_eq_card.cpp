/*
 * Draws the equaliser card and keeps its title, band sliders and button row in step with the
 * selected device's record. A new record reaches bind(), which refreshes the shown controls and
 * queues applyTarget() for the next turn; that starts a timed resize, tick() moves the height and
 * the row, and finish() swaps the sliders' arrangement. Two flags keep the stages apart: _combined
 * is the arrangement on show, _drawnCombined the one applyTarget() last aimed at. Language,
 * colour, width and scale changes rebuild just the parts that depend on them, so the constructor
 * must create the parts in an order that lets these shared methods run early.
 */
#include "view/phone/phone_eq_card.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "model/device_feature_config.h"
#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "state/theme/look.h"
#include "view/common/my_switch.h"
#include "view/common/my_tooltip.h"
#include "view/common/scroll_area_look.h"
#include "view/common/slider_theme_data.h"
#include "view/phone/edit_sound_mode.h"
#include "view/phone/eq_dialog.h"
#include "view/phone/select_sound_mode_menu.h"
#include "view/shared/control_card.h"
#include "view/shared/eq_mobile_card_title.h"
#include "view/shared/equalizer_section.h"
#include "view/shared/sound_mode_button_widget.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_text_styles.h"
#include "view/theme/themed_buttons.h"
#include "view/util/bind_on_show.h"
#include "view/util/frame_ticker.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace {
int px(double v) { return int(std::lround(v)); }
constexpr int sideGap = 10;
constexpr int endGap = 20;
constexpr double editWidth = 82;  // the edit button's design width

// Without a record the card counts as combined, so it starts in the lower of its two heights.
bool combinedOf(const CorvaneModelPtr& r) { return r ? r->displayBothFrontRearEq : true; }
}  // namespace

// The two heights and the two row tops belong together: at a scale of 1 the row has 240 - 175 = 65
// below its top when combined and 380 - 310 = 70 when separate. Changing one number without its
// partner moves the buttons against the card's bottom edge.
double PhoneEqCard::heightFor(bool combined) { return SizeExtension::wMax(combined ? 240 : 380); }
double PhoneEqCard::rowTopFor(bool combined) { return SizeExtension::wMax(combined ? 175 : 310); }

// When no page is given the card itself stands in as the page for its dialogs.
PhoneEqCard::PhoneEqCard(const ControlContext& services, StateHolder<QColor>& primaryColor, QWidget* page,
                         QWidget* parent)
    : QWidget(parent), _services(services), _primaryColor(primaryColor), _page(page ? page : this) {
    setObjectName(QStringLiteral("PhoneEqCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const CorvaneModelPtr record = vm().state();
    // The arrangement of the record read now, again after the first frame; resizes take 1 ms until a flip.
    _combined = combinedOf(record);
    _drawnCombined = _combined;
    // Start, target and current values begin equal, so the first applyTarget() finds nothing to
    // animate unless the record or the scale has changed by then.
    _toHeight = _fromHeight = _height = px(heightFor(_combined));
    _toRow = _fromRow = _row = px(rowTopFor(_combined));
    setFixedHeight(_height);

    // The title comes before the scroll view and the row exist; the place() call inside
    // buildTitle() returns early for that reason.
    buildTitle();
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("eqScrollView"));
    _scroll->setFrameShape(QFrame::NoFrame);
    // The scroll view does not resize its content, so whoever changes the content's layout has to
    // call adjustSize() on it, as showArrangement() and retext() do.
    _scroll->setWidgetResizable(false);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->viewport()->setAutoFillBackground(false);
    _scroll->setStyleSheet(ScrollAreaLook::styleSheet() + QStringLiteral(
        "QScrollArea { background: transparent; }"
        "QScrollBar:horizontal { height: 6px; background: rgba(255,255,255,38); border: none; border-radius: 3px; }"
        "QScrollBar::handle:horizontal { background: rgba(255,255,255,150); border-radius: 3px; min-width: 24px; }"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
        "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }"));
    buildSliders();

    _rowBox = new QWidget(this);
    _rowBox->setObjectName(QStringLiteral("eqButtonRow"));
    auto* row = new QHBoxLayout(_rowBox);
    row->setContentsMargins(sideGap, 0, sideGap, 0);
    row->setSpacing(0);
    // The holder keeps the button's place in the row: rebuildEdit() can replace the button inside
    // it without touching the row's order. _nextHolder does the same for the next-mode button.
    _editHolder = new QWidget;
    auto* eh = new QHBoxLayout(_editHolder);
    eh->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_editHolder, 0, Qt::AlignVCenter);
    row->addSpacing(sideGap);
    _menu = new SelectSoundModeMenu(_services, record);
    // With its width hint ignored, a long mode name cannot widen the row; the stretch of 1 gives
    // the menu whatever the two buttons and the gaps leave.
    _menu->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(_menu, 1, Qt::AlignVCenter);
    row->addSpacing(sideGap);
    _nextHolder = new QWidget;
    auto* nh = new QHBoxLayout(_nextHolder);
    nh->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_nextHolder, 0, Qt::AlignVCenter);

    // Needs the menu and both holders, which bind() and the rebuild methods use without a null
    // check.
    bind();
    new RecordFollower(this, vm().holder(), [this](const CorvaneModel&, const RecordChanges& c) {
        if (!c.onlyLevels()) bind();
    });
    _services.state.locale.watch(this, [this](const QString&) { retext(); });
    // The slider theme takes its colour when a section is built, so a new colour needs new
    // sliders, and bind() then fills them from the record.
    _primaryColor.watch(this, [this](const QColor&) {
        buildSliders();
        bind();
    });
    scheduler().nextTurn(this, [this] {
        _combined = combinedOf(vm().state());
        showArrangement();
    });
    showArrangement();
    // A rescale takes the height, the row's place and the row's buttons of the new scale at once.
    SizeExtension::onRescale(this, [this] {
        // The rebuild methods compare pixel widths of the current scale, so a button whose width
        // comes out the same is kept. Without a record an empty one supplies the look.
        const CorvaneModelPtr record = vm().state();
        const CorvaneModel empty;
        rebuildEdit(record ? *record : empty);
        rebuildNext(record);
        place();
        applyTarget();
    });
}

QorControlViewModel& PhoneEqCard::vm() const { return _services.vm; }

int PhoneEqCard::rowTop() const { return _row; }

QSize PhoneEqCard::sizeHint() const { return QSize(px(SizeExtension::wMax(382)), _height); }

// Deletes the old title at once, not later, so this must never run from one of the title's own
// callbacks. The switch's callback, onAnimationUpdate(), keeps to that.
void PhoneEqCard::buildTitle() {
    delete _title;
    QPointer<QWidget> page = _page;
    _title = new MobileEqCardTitle(
        _services, vm().state(), [this] { onAnimationUpdate(); },
        [services = _services, colour = &_primaryColor, page] {
            // The page may be gone by the time the button is pressed, hence the guarded pointer.
            // The colour pointer is the address of the holder that the member refers to, so this
            // callback does not reach through the card.
            if (page) showEqDialog(services, *colour, page);
        },
        this);
    // A child added to a parent that is already visible stays hidden until it is shown, which
    // matters when retext() replaces the title.
    _title->show();
    place();
}

// Builds both arrangements each time, at the current scale, colour and _fit; showArrangement()
// then hides one. A switch of arrangement therefore needs no rebuild.
void PhoneEqCard::buildSliders() {
    const AppLocalizations& t = AppLocalizations::of();
    if (_sliderContent) {
        _sliderContent->hide();
        _sliderContent->deleteLater();
    }
    // These lists hold plain pointers into the content being replaced, so they are emptied before
    // the new sections fill them.
    _combinedSliders.clear();
    _separateSliders.clear();
    _sectionTitles.clear();
    auto w = [](double v) { return SizeExtension::wMax(v); };
    // Widths spread over the card's width; heights keep their design lengths.
    auto across = [this, w](double v) { return w(v) * _fit; };
    EqualizerSectionLayout section;
    section.titleLeft = 0;
    section.titleGap = 5;
    section.image = AssetGenImage("images/026_015_equalizer_background_area_front.png");
    section.imageWidth = across(351);
    section.imageHeight = w(102);
    // Away from the design width the picture's width changes while its height does not, so it has
    // to stretch instead of keeping its proportions.
    if (_fit != 1.0) section.imageFit = BoxFit::fill;
    section.topMargin = 8;
    section.leadingGap = across(26);
    section.sliderLength = w(80);
    section.sliderThickness = across(27.5);
    section.theme = phoneEqSliderThemeData(look().myColorPrimary());

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("eqSliderContent"));
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(sideGap, 0, sideGap, 0);
    stack->setSpacing(0);
    auto titleOf = [](QWidget* s) { return s->findChild<QLabel*>(QStringLiteral("equalizerSectionTitle")); };

    _combinedBox = new QWidget;
    _combinedBox->setObjectName(QStringLiteral("eqCombined"));
    auto* cl = new QVBoxLayout(_combinedBox);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    section.title = t.eqFrontRear();
    section.combined = true;
    QWidget* combined = buildEqualizerSection(_services, section, _page, _combinedSliders);
    // The order of these entries is fixed as combined, front, rear, because retext() assigns its
    // texts by index.
    _sectionTitles.push_back(titleOf(combined));
    cl->addWidget(combined);
    cl->addSpacing(endGap);
    stack->addWidget(_combinedBox);

    _separateBox = new QWidget;
    _separateBox->setObjectName(QStringLiteral("eqSeparate"));
    auto* sl = new QVBoxLayout(_separateBox);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(0);
    // The same layout value is reused for the next sections, so each field that differs must be
    // set again before each build.
    section.combined = false;
    section.title = t.eqFront();
    QWidget* front = buildEqualizerSection(_services, section, _page, _separateSliders);
    _sectionTitles.push_back(titleOf(front));
    sl->addWidget(front);
    auto* rear = new QLabel(t.eqRear());
    rear->setObjectName(QStringLiteral("rearEqLabel"));
    rear->setTextFormat(Qt::PlainText);
    MyTextStyles::displayMedium().applyTo(rear);
    _sectionTitles.push_back(rear);
    sl->addWidget(rear);
    // The rear section is built without a title because its label was added just above. Its bands
    // 12 to 23 go into the same list after the front's, which keeps that list in band order.
    section.title.clear();
    section.firstBand = 12;
    section.lastBand = 23;
    sl->addWidget(buildEqualizerSection(_services, section, _page, _separateSliders));
    sl->addSpacing(endGap);
    stack->addWidget(_separateBox);

    _sliderContent = content;
    // The scroll view takes ownership of the content and destroys the one it held before.
    _scroll->setWidget(content);
    showArrangement();
}

// bind() refreshes just the arrangement on show, so the hidden one may hold old values. Refreshing
// here, after the swap, brings the newly shown sliders up to the record.
void PhoneEqCard::showArrangement() {
    if (!_combinedBox) return;
    _combinedBox->setVisible(_combined);
    _separateBox->setVisible(!_combined);
    _sliderContent->adjustSize();
    const CorvaneModelPtr record = vm().state();
    if (record)
        for (auto* s : sliders()) s->refresh(*record);
}

void PhoneEqCard::retext() {
    const AppLocalizations& t = AppLocalizations::of();
    const QString texts[] = {t.eqFrontRear(), t.eqFront(), t.eqRear()};
    for (size_t i = 0; i < _sectionTitles.size() && i < 3; ++i)
        if (_sectionTitles[i]) _sectionTitles[i]->setText(texts[i]);
    // The titles' lines may be another height in the other language (the edition's fonts take other glyphs for
    // Japanese): the sliders' content takes its new size, as if built in that language. While the page is hidden
    // no layout request reaches the boxes, so their layouts are brought up to date here first, innermost first.
    if (_sliderContent) {
        std::vector<std::pair<int, QWidget*>> boxes;
        for (QWidget* w : _sliderContent->findChildren<QWidget*>()) {
            if (!w->layout()) continue;
            // Depth counts the steps up to the content: a box directly in it gets 1, a widget
            // inside that box 2. Sorting by falling depth lets an outer layout measure inner ones
            // that are already up to date.
            int depth = 0;
            for (QWidget* p = w; p && p != _sliderContent; p = p->parentWidget()) ++depth;
            boxes.emplace_back(depth, w);
        }
        std::stable_sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [depth, w] : boxes) w->layout()->activate();
        _sliderContent->adjustSize();
    }
    buildTitle();
    // The edit button's text is set when it is made, and rebuildEdit() keeps a button whose look
    // and width match. Clearing the remembered look makes the bind() below build it in the new
    // language.
    _editBuiltDuskmire.reset();
    bind();
}

// Safe to call repeatedly in one turn: the controls are refreshed each time, but a single
// applyTarget() is queued, and it reads the record when it runs.
void PhoneEqCard::bind() {
    const CorvaneModelPtr record = vm().state();
    const CorvaneModel empty;
    const CorvaneModel& r = record ? *record : empty;
    if (_title && _title->toggle()) _title->toggle()->setValue(r.displayBothFrontRearEq);
    for (auto* s : sliders()) s->refresh(r);
    _menu->setModel(record);
    rebuildEdit(r);
    rebuildNext(record);
    // The height follows in the next turn, after the switch's callback has chosen the duration.
    if (!_pendingTarget.isActive()) _pendingTarget = scheduler().nextTurn(this, [this] { applyTarget(); });
}

// Keeps the present button while its theme and pixel width are unchanged, so an ordinary new
// record does not replace it under the user's finger.
void PhoneEqCard::rebuildEdit(const CorvaneModel& record) {
    const bool duskmire = DeviceFeatureConfig::isFeatureSupported(record, DeviceFeatureKind::duskmireTheme) ||
                          currentTheme(record) == AppTheme::dk;
    const int width = px(SizeExtension::wMax(editWidth));
    if (_edit && _editBuiltDuskmire == duskmire && _editBuiltWidth == width) return;
    _editBuiltDuskmire = duskmire;
    _editBuiltWidth = width;
    if (_edit) {
        // Hidden first, so the layout gives the old button no room while it waits to be deleted.
        _edit->hide();
        _edit->deleteLater();
    }
    const AppLocalizations& t = AppLocalizations::of();
    QPointer<PhoneEqCard> self(this);
    QWidget* button = ThemedButtons::themedButton(
        t.soundModeEditButton(),
        [self] {
            // One edit view at a time: further presses are ignored until the closing callback
            // clears the flag. That callback can outlive the card, so it checks the guarded
            // pointer too.
            if (!self || self->_editOpen) return;
            self->_editOpen = true;
            QWidget* context = self->_page ? self->_page.data() : self.data();
            showEditSoundMode(self->_services, self->_primaryColor, context, [self] {
                if (self) self->_editOpen = false;
            });
        },
        record, editWidth);
    button->setObjectName(QStringLiteral("editButton"));
    if (auto* b = button->findChild<ElevatedButton*>())
        b->setTextStyle(ThemedButtons::getThemedTextStyle(record, MyTextStyles::displayPhoneEditLabel(),
                                                          MyTextStyles::displayPhoneEditLabeInvertedd()));
    auto* tip = new MyTooltip(t.soundModeEditButtonTooltip(), button, Millis(1000));
    _edit = tip;
    _editHolder->layout()->addWidget(tip);
}

void PhoneEqCard::rebuildNext(const CorvaneModelPtr& record) {
    // A newer record with the same look (edition, icon colour) in the same scale: the button stays and presses
    // from it.
    const CorvaneModel empty;
    const CorvaneModel& r = record ? *record : empty;
    // The key joins all that decides the button's look. With the feature supported, an opaque
    // white icon and a scale of 1 it reads "1 4294967295 38"; a change in any part builds a new
    // button.
    const QString key = QStringLiteral("%1 %2 %3")
                            .arg(int(DeviceFeatureConfig::isFeatureSupported(r, DeviceFeatureKind::duskmireTheme)))
                            .arg(ThemedButtons::getThemedIconColor(r).rgba())
                            .arg(px(SizeExtension::wMax(38)));
    if (_next && key == _nextKey) {
        if (_next->model() != record) _next->setModel(record);
        return;
    }
    _nextKey = key;
    if (_next) {
        _next->hide();
        _next->deleteLater();
    }
    _next = new SoundModeButtonWidget(_services.vm, record);
    _nextHolder->layout()->addWidget(_next);
}

// Sets the long duration before calling applyTarget(), which also cancels a run queued by bind();
// the other order would resize in 1 ms.
void PhoneEqCard::onAnimationUpdate() {
    _durationMs = flipDurationMs;
    // When the card was last aimed at combined, the combined sliders stay up while it grows, and
    // finish() brings in the separate ones.
    if (_drawnCombined) {
        _combined = true;
        showArrangement();
    }
    applyTarget();
}

void PhoneEqCard::applyTarget() {
    _pendingTarget.cancel();
    const bool combined = combinedOf(vm().state());
    _drawnCombined = combined;
    const int height = px(heightFor(combined));
    const int row = px(rowTopFor(combined));
    // With the target unchanged, a resize already under way simply carries on instead of starting
    // again.
    if (height == _toHeight && row == _toRow) return;
    // Starts from the present position, so a flip in the middle of a resize turns back without a
    // jump.
    _fromHeight = _height;
    _fromRow = _row;
    _toHeight = height;
    _toRow = row;
    _start = scheduler().now();
    // The duration is copied for this run and is at least 1, since tick() divides by it.
    _runDuration = std::max(1, _durationMs);
    _ticker.cancel();
    _ticker = scheduler().periodic(Millis(std::min(16, _runDuration)), this, [this] { tick(); });
}

void PhoneEqCard::tick() {
    // Off screen the card takes its new height at once.
    const double t = FrameTicker::onScreen(this)
                         ? std::clamp(double((scheduler().now() - _start).count()) / double(_runDuration), 0.0, 1.0)
                         : 1.0;
    // Both values move linearly with time. Growing from combined to separate at a scale of 1,
    // after 100 of 200 ms t is 0.5: the height is 240 + 140 * 0.5 = 310 and the row top 175 + 135
    // * 0.5 = 242.5, rounded to 243.
    _height = int(std::lround(_fromHeight + (_toHeight - _fromHeight) * t));
    _row = int(std::lround(_fromRow + (_toRow - _fromRow) * t));
    setFixedHeight(_height);
    place();
    if (t >= 1.0) finish();
}

void PhoneEqCard::finish() {
    _ticker.cancel();
    // The sliders take the record's arrangement only now; the next resize is a short one again.
    _combined = combinedOf(vm().state());
    _durationMs = shortDurationMs;
    showArrangement();
    place();
}

// The design width is a leading gap of 26 plus twelve sliders of 27.5, together 356. A card 382
// wide at a scale of 1 gives (382 - 20) / 356, about 1.017. The floor of 0.1 keeps the widths
// positive on a very narrow card.
double PhoneEqCard::fitFor(int cardWidth) const {
    // Spread over a wider card, drawn narrower on a narrower one, so the twelve sliders always fit it.
    const double natural = SizeExtension::wMax(26 + 12 * 27.5);
    return std::max(0.1, (cardWidth - 2 * sideGap) / natural);
}

void PhoneEqCard::resizeEvent(QResizeEvent*) {
    place();
    // The sliders are built again for a new width or scale (after the resizes of this turn).
    if (_refitQueued) return;
    // The resize animation sends many of these events in a row; the flag lets one queued check
    // answer for all those of a turn.
    _refitQueued = true;
    QPointer<PhoneEqCard> self(this);
    scheduler().nextTurn(this, [self] {
        if (!self) return;
        self->_refitQueued = false;
        const double fit = self->fitFor(self->width());
        const double natural = SizeExtension::wMax(26 + 12 * 27.5);
        const double builtWidth = self->_sliderContent ? self->_sliderContent->width() - 2 * sideGap : 0.0;
        // The first test catches a new card width, the second content built at another scale even
        // when the fit is the same. Going from 1.0 to 1.017 moves the width by about 6 pixels and
        // rebuilds; the height steps of the animation change neither and keep the sliders.
        if (std::abs(fit - self->_fit) * natural < 1.0 && std::abs(builtWidth - fit * natural) < 2.0) return;
        self->_fit = fit;
        self->buildSliders();
    });
}

// The scroll view fills the space between the title and the row, so moving _row during the
// animation is what uncovers or covers the sliders. With a title 40 high and _row at 175 it gets
// 135; a row above the title's end gives 0, not a negative height.
void PhoneEqCard::place() {
    if (!_title || !_scroll || !_rowBox) return;
    const int w = width();
    const int th = _title->sizeHint().height();
    _title->setGeometry(sideGap, 0, std::max(0, w - 2 * sideGap), th);
    const int rowHeight = std::max(_rowBox->sizeHint().height(), px(SizeExtension::wMax(38)));
    _rowBox->setGeometry(0, _row, w, rowHeight);
    _scroll->setGeometry(0, th, w, std::max(0, _row - th));
}

void PhoneEqCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(look().myColorCardBackground());
    p.drawRoundedRect(QRectF(rect()), ControlCard::cornerRadius, ControlCard::cornerRadius);
}
