/*
 * Lists the packages with registered licences and shows the texts of a chosen one. build() lays
 * the page out either as a stack of list and details or as a list with a details sheet over it,
 * then startLoading() folds the registry into LicenseData in a later turn. loaded() makes the
 * rows, openPackage() records the choice and showDetails() creates a LicenseDetails, which appends
 * one licence per turn. Crossing the width breakpoint builds the page again; _selected, _focus and
 * _lastDetail carry the reader's place over.
 */
#include "view/legal/license_page.h"

#include <algorithm>

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "platform/app_info.h"
#include "platform/logger.h"
#include "platform/scheduler.h"
#include "state/theme/look.h"
#include "view/common/icon_glyph.h"
#include "view/navigation/keyboard_focus.h"
#include "view/navigation/navigator.h"
#include "view/shared/legal_widgets.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

namespace {
constexpr QRgb pageBackground = 0xFF191919;
constexpr QRgb cardColour = 0xFF262626;
constexpr QRgb dividerColour = 0x33FFFFFF;
constexpr QRgb selectedRowColour = 0x1FFFFFFF;
constexpr int fadeMs = 500;

TextStyle headlineSmall() { return MyTextStyles::baseTextStyle().withSize(24); }
TextStyle bodySmall() {
    TextStyle s = MyTextStyles::baseTextStyle().withSize(12);
    s.fontWeight = 400;
    s.overflow = TextOverflow::clip;
    return s;
}
TextStyle rowTitle() {
    TextStyle s = MyTextStyles::baseTextStyle().withSize(16);
    s.fontWeight = 400;
    return s;
}
TextStyle rowSubtitle() { return rowTitle().withSize(14).withColor(QColor(0xB3FFFFFF)); }

// An indeterminate progress circle (a still arc; the texts take a moment only).
class ProgressCircle : public QWidget {
public:
    explicit ProgressCircle(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(36, 36); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(look().myColorPrimary(), 4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at the top and runs 270 degrees clockwise, leaving the upper left quarter
        // open. The inset keeps the 4 wide pen inside the widget.
        p.drawArc(rect().adjusted(4, 4, -4, -4), 90 * 16, -270 * 16);
    }
};

QWidget* centredProgress(int above, int below, QWidget* parent) {
    auto* box = new QWidget(parent);
    // loaded() finds the progress of the package list by this name in order to remove it.
    box->setObjectName(QStringLiteral("licenseProgress"));
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, above, 0, below);
    l->addStretch(1);
    l->addWidget(new ProgressCircle(box));
    l->addStretch(1);
    return box;
}

// A raised card: the card colour with a soft shadow of the elevation and the given top corner radius.
class Card : public QWidget {
public:
    Card(QWidget* parent, double topRadius = 4) : QWidget(parent), _radius(topRadius) {
        // Keeps room for the shadow at the sides and the bottom; the face reaches the top edge, so
        // no shadow is drawn there.
        setContentsMargins(LicensePage::cardElevation, 0, LicensePage::cardElevation, LicensePage::cardElevation);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF face = QRectF(rect()).adjusted(LicensePage::cardElevation, 0, -LicensePage::cardElevation,
                                                    -LicensePage::cardElevation);
        // Stacks faint black layers, the largest first: the layer for i = 4 reaches 2 beyond the
        // face on each side and 4 below it. The layers overlap most next to the face, so the
        // shadow fades outwards. The opaque face is painted last, over their middle.
        for (int i = LicensePage::cardElevation; i > 0; --i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 18));
            p.drawRoundedRect(face.adjusted(-i * 0.5, 0, i * 0.5, i), _radius + i, _radius + i);
        }
        p.setBrush(QColor::fromRgba(cardColour));
        p.drawRoundedRect(face, _radius, _radius);
    }

private:
    double _radius;
};

// The title bar of the list and of the details: an optional back arrow and a title of one or two lines.
QWidget* titleBar(const QString& title, const QString& subtitle, QToolButton** backOut, QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("licenseTitleBar"));
    bar->setFixedHeight(LicensePage::titleBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 16, 0);
    row->setSpacing(8);
    // With a null backOut there is no arrow, only a spacing in its place. Otherwise the caller
    // gets the button and has to connect it, since the bar itself does nothing on a click.
    if (backOut) {
        auto* back = new QToolButton(bar);
        // updateBackButton() looks the arrows up by this name and checks the bar's name as well,
        // so the two names have to stay in step with it.
        back->setObjectName(QStringLiteral("licenseBack"));
        back->setAccessibleName(AppLocalizations::of().a11yBack());
        back->setAutoRaise(true);
        back->setCursor(Qt::PointingHandCursor);
        back->setFixedSize(48, 48);
        back->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        auto* icon = new IconGlyph(MaterialIcons::arrowBackIos, 22, QColor(0xE6FFFFFF), back);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->move((48 - icon->sizeHint().width()) / 2, (48 - icon->sizeHint().height()) / 2);
        row->addWidget(back);
        // Escape goes back as the arrow does: the details to the list, the list off the page.
        KeyboardFocus::setAnswersEscape(back);
        *backOut = back;
    } else {
        row->addSpacing(12);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addStretch(1);
    // The title is 20 when it stands alone and 18 above a subtitle, so that both lines fit the
    // fixed bar height.
    auto* t = plainTextLabel(title, MyTextStyles::baseTextStyle().withSize(subtitle.isEmpty() ? 20 : 18), false, bar);
    t->setObjectName(QStringLiteral("licenseTitle"));
    texts->addWidget(t);
    if (!subtitle.isEmpty()) {
        auto* s = plainTextLabel(subtitle, rowSubtitle(), false, bar);
        s->setObjectName(QStringLiteral("licenseSubtitle"));
        texts->addWidget(s);
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);
    return bar;
}

// One package row of the list.
class PackageRow : public QPushButton {
public:
    // The selection is fixed for the life of a row; openPackage() replaces a row to change it.
    PackageRow(const QString& name, int count, bool selected, QWidget* parent) : QPushButton(parent), _selected(selected) {
        setObjectName(QStringLiteral("licensePackageRow"));
        // The name and count are shown by child labels, not as the button's text, so they are
        // given to assistive tools here.
        setAccessibleName(name + QStringLiteral(", ") + AppLocalizations::of().licensesCount(count));
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
        setMinimumHeight(64);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(16, 8, 16, 8);
        l->setSpacing(2);
        auto* title = plainTextLabel(name, rowTitle(), false, this);
        title->setObjectName(QStringLiteral("packageName"));
        auto* sub = plainTextLabel(AppLocalizations::of().licensesCount(count), rowSubtitle(), false, this);
        sub->setObjectName(QStringLiteral("licenseCount"));
        // The labels cover most of the row; letting the mouse through makes a click on them a
        // click on the row.
        for (QLabel* label : {title, sub}) label->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(title);
        l->addWidget(sub);
    }
    bool selected() const { return _selected; }

protected:
    // The base class is not called, so no native button face is drawn. The selected colour takes
    // precedence over the hover tint.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (_selected) p.fillRect(rect(), QColor::fromRgba(selectedRowColour));
        else if (underMouse()) p.fillRect(rect(), QColor(255, 255, 255, 10));
    }

private:
    bool _selected;
};
}  // namespace

// ---- LicenseData

void LicenseData::addLicense(const LicenseEntryPtr& entry) {
    // Packages are bound to positions in licenses. When the third entry names two packages, index
    // 2 is appended to the lists of both, so entries must not be removed or reordered afterwards.
    const int index = int(licenses.size());
    licenses.push_back(entry);
    for (const QString& package : entry->packages()) {
        auto it = packageLicenseBindings.find(package);
        if (it == packageLicenseBindings.end()) {
            // The first sight of a package both binds it and lists it, so packages holds each name
            // once, with at least one licence.
            packageLicenseBindings.insert(package, {index});
            packages << package;
            // Remembers the package met first, which sortPackages() puts at the top.
            if (firstPackage.isEmpty()) firstPackage = package;
        } else {
            it->push_back(index);
        }
    }
}

void LicenseData::sortPackages() {
    // The first package leads and the others follow without regard to case: with "qt" met first,
    // qt, Zlib, abc becomes qt, abc, Zlib. Names that differ only in case keep the order they were
    // met in.
    std::stable_sort(packages.begin(), packages.end(), [this](const QString& a, const QString& b) {
        // Comparing the first package with itself has to give false, or the comparison would not
        // be a valid ordering for the sort.
        if (a == firstPackage) return b != firstPackage;
        if (b == firstPackage) return false;
        return a.toLower() < b.toLower();
    });
}

std::vector<LicenseEntryPtr> LicenseData::licensesOf(const QString& package) const {
    std::vector<LicenseEntryPtr> out;
    // Licences come in the order they were added. An unknown package has an empty list of
    // positions and so gives an empty result.
    for (int i : packageLicenseBindings.value(package)) out.push_back(licenses[size_t(i)]);
    return out;
}

LicenseData LicenseData::fold(const std::vector<LicenseEntryPtr>& entries) {
    LicenseData d;
    for (const auto& e : entries) d.addLicense(e);
    // Sorted once, after the last entry: addLicense() appends new packages at the end.
    d.sortPackages();
    return d;
}

// ---- LicenseDetails

LicenseDetails::LicenseDetails(QString package, std::vector<LicenseEntryPtr> licenses, bool showBack, QWidget* parent)
    : QWidget(parent), _package(std::move(package)), _licenses(std::move(licenses)) {
    setObjectName(QStringLiteral("LicenseDetails"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QToolButton* back = nullptr;
    column->addWidget(titleBar(_package, AppLocalizations::of().licensesCount(int(_licenses.size())),
                               showBack ? &back : nullptr, this));
    // Without an arrow back stays null and backRequested is not emitted from here, as in the sheet
    // beside the list, which has nothing to go back to.
    if (back) {
        _back = back;
        connect(back, &QToolButton::clicked, this, [this] { Q_EMIT backRequested(); });
    }
    _text = new QTextEdit(this);
    _text->setObjectName(QStringLiteral("licenseText"));
    _text->setAccessibleName(_package);
    _text->setReadOnly(true);
    _text->setFrameShape(QFrame::NoFrame);
    _text->setAcceptRichText(false);
    _text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _text->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: white; }"));
    _text->viewport()->setAutoFillBackground(false);
    // Taken from the window's width when the details are made; nothing here sets it again on a
    // resize.
    const int gutter = LicensePage::gutterFor(SizeExtension::windowSize().width());
    _text->setContentsMargins(gutter, 0, gutter, gutter);
    _text->document()->setDefaultFont(bodySmall().font());
    column->addWidget(_text, 1);
    _progress = centredProgress(24, 24, this);
    column->addWidget(_progress);
    // The texts start in a later turn, so the title bar and the progress circle can appear before
    // the first long licence is laid out.
    scheduler().nextTurn(this, [this] { produceNext(); });
}

QString LicenseDetails::text() const { return _text->toPlainText(); }

void LicenseDetails::produceNext() {
    // Also ends the call when the package has no licences, before the list is indexed.
    if (_produced >= int(_licenses.size())) return;
    const auto paragraphs = _licenses[size_t(_produced)]->paragraphs();
    QTextCursor cursor(_text->document());
    cursor.movePosition(QTextCursor::End);
    // A new document already holds one empty block. The first divider reuses it, since inserting
    // another would leave an empty line at the top.
    const bool first = _text->document()->isEmpty();
    // The divider before each licence: 18 of space on every side.
    QTextBlockFormat divider;
    divider.setTopMargin(18);
    divider.setBottomMargin(18);
    // The rule is a property of the block, which stays empty and exists only to carry it, over the
    // full width of the text.
    divider.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    if (first) cursor.setBlockFormat(divider);
    else cursor.insertBlock(divider);
    QTextCharFormat normal;
    normal.setFont(bodySmall().font());
    normal.setForeground(QColor(0xFFFFFFFF));
    QTextCharFormat bold = normal;
    bold.setFontWeight(QFont::Bold);
    for (const LicenseParagraph& p : paragraphs) {
        QTextBlockFormat f;
        // Breaks inside a paragraph stay inside its block (a plain line break would start a new paragraph).
        QString text = p.text;
        text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
        // Centred is a special value of indent, so it is tested before indent is used as a number.
        // These paragraphs are bold and get 16 above them instead of 8.
        if (p.indent == LicenseParagraph::centeredIndent) {
            f.setAlignment(Qt::AlignHCenter);
            f.setTopMargin(16);
            cursor.insertBlock(f, bold);
            cursor.insertText(text, bold);
        } else {
            f.setAlignment(Qt::AlignLeft);
            f.setTopMargin(8);
            // Each level of indent moves the text 16 to the right, so level 2 gives 32; a negative
            // level counts as 0.
            f.setLeftMargin(16.0 * std::max(0, p.indent));
            cursor.insertBlock(f, normal);
            cursor.insertText(text, normal);
        }
        ++_paragraphs;
    }
    // Moved on before the check below and the next turn, which takes the licence at this index.
    ++_produced;
    // The text was inserted through a separate cursor. The widget's own cursor goes back to the
    // start, so the view stays at the first licence and does not follow the end.
    _text->moveCursor(QTextCursor::Start);
    if (isComplete()) {
        _progress->hide();
        return;
    }
    // One licence per turn, behind the input that is waiting.
    scheduler().nextTurn(this, [this] { produceNext(); });
}

// ---- LicensePage

int LicensePage::gutterFor(double windowWidth) { return windowWidth >= 720 ? 24 : 12; }

LicensePage::LayoutMode LicensePage::layoutModeFor(double availableWidth) {
    // The breakpoint itself already belongs to the lateral layout.
    return availableWidth >= lateralBreakpoint ? LayoutMode::lateral : LayoutMode::nested;
}

// Measured on the whole window and not on the page: a window 720 wide gets 24, one of 719 gets 12.
int LicensePage::gutter() const { return gutterFor(window() ? window()->width() : width()); }

LicensePage::LicensePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LicensePage"));
    // It takes keys its rows leave (Back), but is no stop of Tab: the rows and the text are.
    setFocusPolicy(Qt::ClickFocus);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // The width is not final before the page is laid out; resizeEvent() builds again if the real
    // width asks for the other mode.
    build(layoutModeFor(width()));
    // The sheet's top is a scaled length: placed again once the new scale is known (the resize comes first).
    connect(&sizeScaling(), &SizeScaling::changed, this, [this] { placeLateralDetails(); });
}

void LicensePage::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), QColor::fromRgba(pageBackground)); }

void LicensePage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const LayoutMode mode = layoutModeFor(width());
    // Only a change of mode is worth a rebuild, which loads the list again. Within the lateral
    // mode the sheet has to be moved by hand, because no layout holds it.
    if (mode != _mode) build(mode);
    else if (_mode == LayoutMode::lateral) placeLateralDetails();
}

void LicensePage::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Back) {
        // An open details page is closed first; only when there is none does the key leave the
        // licence page.
        if (!handleBack())
            if (auto* nav = Navigator::of(this)) nav->pop();
        return;
    }
    QWidget::keyPressEvent(e);
}

QWidget* LicensePage::makePackageList(bool highlightSelected) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header: the application's name.
    // Its margins are the box's layout's: a label's own contents margins give way to the style sheet's box.
    auto* headerBox = new QWidget(content);
    auto* headerColumn = new QVBoxLayout(headerBox);
    headerColumn->setContentsMargins(gutter(), 24, gutter(), 24);
    auto* header = plainTextLabel(AppInfo::applicationName(), headlineSmall(), true, headerBox);
    header->setObjectName(QStringLiteral("licenseHeader"));
    header->setAlignment(Qt::AlignCenter);
    // Never lower than its text: a list longer than the page is laid out at its least height.
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    headerColumn->addWidget(header);
    column->addWidget(headerBox);
    // The header box and this spacing take positions 0 and 1 of the column, which is why
    // startLoading() and loaded() insert at 2. The stretch added below stays last and pushes the
    // rows up.
    column->addSpacing(18);
    _listColumn = column;
    _rows.clear();
    column->addStretch(1);
    content->setProperty("highlightSelected", highlightSelected);
    auto* area = plainScrollArea(content);
    area->setObjectName(QStringLiteral("licensePackageList"));
    return area;
}

void LicensePage::build(LayoutMode mode) {
    // The details of the old layout go; the package list is made (and loads) anew.
    _mode = mode;
    _built = true;
    // The list, its column, the rows and the inner stack are deleted with the body. The code below
    // sets _list, _listColumn and _inner anew before they are used, so this has to come first.
    delete _body;
    _rows.clear();
    _body = new QWidget(this);
    layout()->addWidget(_body);
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString title = AppLocalizations::of().licensesTitle();
    const bool canGoBack = true;  // shown only where the outer navigator can go back (updateBackButton)

    if (mode == LayoutMode::nested) {
        _inner = new QStackedWidget(_body);
        _inner->setObjectName(QStringLiteral("licenseInnerNavigator"));
        // The list is page 0 of the stack and the details go on top as page 1; visibleDetails()
        // and handleBack() rely on a current index above 0 meaning details.
        auto* master = new QWidget(_inner);
        master->setObjectName(QStringLiteral("master"));
        auto* m = new QVBoxLayout(master);
        m->setContentsMargins(0, 0, 0, 0);
        m->setSpacing(0);
        QToolButton* back = nullptr;
        m->addWidget(titleBar(title, QString(), canGoBack ? &back : nullptr, master));
        if (back) connect(back, &QToolButton::clicked, this, [this] { if (auto* nav = Navigator::of(this)) nav->pop(); });
        auto* card = new Card(master);
        auto* cl = new QVBoxLayout(card);
        cl->setContentsMargins(LicensePage::cardElevation, 0, LicensePage::cardElevation, LicensePage::cardElevation);
        _list = makePackageList(false);
        cl->addWidget(_list);
        m->addWidget(new CentredColumn(card, [] { return double(maxCardWidth); }, master), 1);
        _inner->addWidget(master);
        column->addWidget(_inner, 1);
    } else {
        // There is no stack in this mode, so the old pointer must not outlive the deleted body.
        _inner = nullptr;
        QToolButton* back = nullptr;
        column->addWidget(titleBar(title, QString(), canGoBack ? &back : nullptr, _body));
        if (back) connect(back, &QToolButton::clicked, this, [this] { if (auto* nav = Navigator::of(this)) nav->pop(); });
        auto* band = new QWidget(_body);  // the (empty) action areas
        band->setObjectName(QStringLiteral("licenseActionBand"));
        band->setFixedHeight(titleBarHeight);
        column->addWidget(band);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        _list = makePackageList(true);
        // The list keeps to the left part of the page; the stretch leaves the rest free for the
        // details sheet, which lies over it.
        _list->setMaximumWidth(masterViewWidth);
        row->addWidget(_list, 1);
        row->addStretch(1);
        column->addLayout(row, 1);
    }
    _body->show();
    updateBackButton();
    startLoading();
}

void LicensePage::updateBackButton() {
    const Navigator* outer = Navigator::of(this);
    const Route* own = Navigator::routeOf(this);
    // The arrow needs somewhere to go: the page must stand in a route that is not the navigator's
    // first, and the navigator must be able to pop.
    const bool canGoBack = outer && own && outer->canPop() && own != outer->routes().front();
    if (!_body) return;
    // The search is recursive and also meets the arrow of nested details. That one returns to the
    // list and not off the page, so a bar that sits in a LicenseDetails is left alone.
    for (QToolButton* b : _body->findChildren<QToolButton*>(QStringLiteral("licenseBack")))
        if (!b->parentWidget() || b->parentWidget()->objectName() == QStringLiteral("licenseTitleBar"))
            if (!qobject_cast<LicenseDetails*>(b->parentWidget()->parentWidget())) b->setVisible(canGoBack);
}

void LicensePage::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The route is looked up again on showing, since a page built before it was put into a
    // navigator finds none.
    updateBackButton();
}

void LicensePage::startLoading() {
    _loaded = false;
    _error.clear();
    // Each load gets its own number. If a resize rebuilds the page while load 1 is waiting, load 2
    // raises the counter, and the callback of load 1 sees 2 and returns, so the rows are not
    // inserted twice.
    const quint64 generation = ++_loadGeneration;
    if (_listColumn) _listColumn->insertWidget(2, centredProgress(0, 0, _list));
    scheduler().nextTurn(this, [this, generation] {
        if (generation != _loadGeneration) return;
        try {
            // When this throws, _data keeps its former value, and loaded() shows the message in
            // place of rows.
            _data = LicenseData::fold(LicenseRegistry::entries());
        } catch (const std::exception& e) {
            _error = QString::fromUtf8(e.what());
            logger().warning(QStringLiteral("Licences could not be loaded: %1").arg(_error));
        }
        loaded();
    });
}

void LicensePage::loaded() {
    _loaded = true;
    if (!_listColumn) return;
    // Removed before anything is inserted, so the rows or the message take its position.
    if (auto* progress = _list->findChild<QWidget*>(QStringLiteral("licenseProgress"))) delete progress;
    if (!_error.isEmpty()) {
        auto* message = plainTextLabel(_error, rowTitle(), true, _list);
        message->setObjectName(QStringLiteral("licenseError"));
        message->setAlignment(Qt::AlignCenter);
        _listColumn->insertWidget(2, message);
        return;
    }
    const bool lateral = _mode == LayoutMode::lateral;
    // With nothing opened yet, the first package counts as selected.
    const int selected = _selected.value_or(0);
    for (int i = 0; i < _data.packages.size(); ++i) {
        const QString& name = _data.packages[i];
        auto* row = new PackageRow(name, int(_data.packageLicenseBindings.value(name).size()), lateral && i == selected, _list);
        connect(row, &QPushButton::clicked, this, [this, i] { openPackage(i); });
        // Row i goes to position 2 + i, which keeps the package order and stays ahead of the
        // stretch.
        _listColumn->insertWidget(2 + i, row);
        row->show();
        _rows.emplace_back(row);
    }
    if (_data.packages.isEmpty()) return;
    // After a new load the remembered index may lie past the end: with 3 packages, index 5 becomes
    // 2. The empty list has returned above, as the upper bound would be -1.
    _initialDetail = _data.packages.value(std::clamp(selected, 0, int(_data.packages.size()) - 1));
    // Details that were open before a rebuild are opened again. Otherwise the lateral layout falls
    // back to the selected package, so its sheet is not left empty, while the nested one stays on
    // the list.
    const QString detail = _focus == Focus::detail && !_lastDetail.isEmpty() ? _lastDetail : _initialDetail;
    if (lateral) showDetails(detail, false);
    else if (_focus == Focus::detail && !_lastDetail.isEmpty()) showDetails(_lastDetail, false);
}

QWidget* LicensePage::packageRow(int index) const {
    if (index < 0 || index >= int(_rows.size())) return nullptr;
    return _rows[size_t(index)];
}

LicenseDetails* LicensePage::visibleDetails() const {
    if (!_details) return nullptr;
    // In the nested mode details count as visible only while their page is in front of the list.
    if (_mode == LayoutMode::nested) return _inner && _inner->currentIndex() > 0 ? _details.data() : nullptr;
    return _details.data();
}

void LicensePage::openPackage(int index) {
    if (index < 0 || index >= _data.packages.size()) return;
    // The choice is stored in all three fields before it is shown, because loaded() reads them to
    // restore the place after a change of layout.
    _selected = index;
    _focus = Focus::detail;
    _lastDetail = _data.packages[index];
    if (_mode == LayoutMode::lateral) {
        for (size_t i = 0; i < _rows.size(); ++i)
            if (_rows[i]) {
                auto* row = static_cast<PackageRow*>(_rows[i].data());
                // Only rows whose state differs are replaced: going from row 1 to row 4 makes
                // these two anew and leaves the rest.
                if (row->selected() != (int(i) == index)) {
                    // Rows keep their look fixed; make the selected one anew.
                    const QString name = _data.packages[int(i)];
                    auto* fresh = new PackageRow(name, int(_data.packageLicenseBindings.value(name).size()), int(i) == index, _list);
                    const int at = _listColumn->indexOf(row);
                    connect(fresh, &QPushButton::clicked, this, [this, i] { openPackage(int(i)); });
                    // Inserted at the old row's position, which moves the old one down by one
                    // until it is deleted, so the order on screen does not change.
                    _listColumn->insertWidget(at, fresh);
                    fresh->show();
                    // Deferred, because this code may be running inside the click of that very
                    // row.
                    row->deleteLater();
                    row->hide();
                    _rows[i] = fresh;
                }
            }
    }
    // Only a sheet opened by choice is animated; loaded() shows it without, so a rebuild does not
    // replay the movement.
    showDetails(_lastDetail, _mode == LayoutMode::lateral);
}

void LicensePage::showDetails(const QString& package, bool animate) {
    if (_mode == LayoutMode::nested) {
        // Drops the details pages left above the list, so the new one becomes page 1.
        while (_inner->count() > 1) {
            QWidget* old = _inner->widget(1);
            _inner->removeWidget(old);
            old->deleteLater();
        }
        auto* page = new QWidget(_inner);
        page->setObjectName(QStringLiteral("detail"));
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        auto* card = new Card(page);
        auto* cl = new QVBoxLayout(card);
        cl->setContentsMargins(LicensePage::cardElevation, 0, LicensePage::cardElevation, LicensePage::cardElevation);
        _details = new LicenseDetails(package, _data.licensesOf(package), true, card);
        cl->addWidget(_details);
        // The arrow of the details and the Back key both end in handleBack(), which keeps the
        // stack and _focus in step.
        connect(_details, &LicenseDetails::backRequested, this, [this] { handleBack(); });
        l->addWidget(new CentredColumn(card, [] { return double(maxCardWidth); }, page));
        // The detail page stands for the details in the inner navigator.
        _inner->addWidget(page);
        _inner->setCurrentWidget(page);
        page->show();
        return;
    }
    delete _detailsCard;
    // The sheet is a child of the page itself and of no layout, so it can cover the list's edge
    // and the band; placeLateralDetails() gives it its place.
    auto* card = new Card(this, 3);
    card->setObjectName(QStringLiteral("licenseDetailsSheet"));
    auto* cl = new QVBoxLayout(card);
    cl->setContentsMargins(LicensePage::cardElevation, 0, LicensePage::cardElevation, LicensePage::cardElevation);
    _details = new LicenseDetails(package, _data.licensesOf(package), false, card);
    cl->addWidget(_details);
    _detailsCard = card;
    // Has to come before the animation, which takes the card's geometry as its goal.
    placeLateralDetails();
    card->show();
    card->raise();
    if (animate) {
        // Fade upwards into place.
        auto* effect = new QGraphicsOpacityEffect(card);
        card->setGraphicsEffect(effect);
        auto* fade = new QPropertyAnimation(effect, "opacity", card);
        fade->setDuration(fadeMs);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setEasingCurve(QEasingCurve::OutCubic);
        const QRect target = card->geometry();
        auto* rise = new QPropertyAnimation(card, "pos", card);
        rise->setDuration(fadeMs);
        // Starts a quarter of its height lower: a sheet 600 high rises by 150 while it fades in.
        rise->setStartValue(target.topLeft() + QPoint(0, target.height() / 4));
        rise->setEndValue(target.topLeft());
        rise->setEasingCurve(QEasingCurve::OutCubic);
        // Once the card is opaque the effect has no use, and taking it off lets the card paint
        // directly again. It also deletes the effect.
        connect(fade, &QPropertyAnimation::finished, card, [card] { card->setGraphicsEffect(nullptr); });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
        rise->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void LicensePage::placeLateralDetails() {
    if (!_detailsCard || _mode != LayoutMode::lateral) return;
    // At least 1, because the height is a divisor below.
    const double h = std::max(1, height());
    const double top = SizeExtension::wMax(20);
    const double available = std::max(0.0, h - top);
    // The sheet takes the space under the scaled top, cut by the title bar's share of the page.
    // With a height of 1000, a top of 20 and a title bar of 100, it is 980 * 900 / 1000 = 882 high
    // and starts at 118, ending at the page's bottom.
    const double sheet = available * (h - titleBarHeight) / h;
    // Card insets its face by the elevation, so the shift to the left puts the visible edge
    // exactly at masterViewWidth.
    const int left = masterViewWidth - cardElevation;
    const int right = width() - gutter();
    _detailsCard->setGeometry(left, int(std::lround(h - sheet)), std::max(0, right - left), int(std::lround(sheet)));
}

// Returns true only when it closed a nested details page; on false the caller decides, as
// keyPressEvent() does by popping the navigator.
bool LicensePage::handleBack() {
    if (_mode == LayoutMode::nested && _inner && _inner->count() > 1 && _inner->currentIndex() > 0) {
        QWidget* page = _inner->currentWidget();
        _inner->setCurrentIndex(0);
        // Deferred, since the arrow whose click led here lives inside this page.
        page->deleteLater();
        _details = nullptr;
        // Without this the next rebuild would open the details again that were just closed.
        _focus = Focus::master;
        return true;
    }
    return false;
}

void showMyLicensePage(QWidget* context) {
    Navigator* nav = Navigator::of(context);
    // Outside a navigator there is nowhere to push the page, so the call does nothing.
    if (!nav) return;
    nav->push(std::make_shared<Route>(QString(), [](Route&) { return new LicensePage; }));
}
