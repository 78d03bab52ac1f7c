/*
 * Lays out a placeholder page: a header with back arrow and centred title, a translated notice,
 * and an empty body column that derived pages fill. The notice follows the locale and the text
 * styles follow the screen scale. Whether the arrow shows is decided at each show, because the
 * page's place in a navigator is not known during construction.
 */
#include "view/pages/stand_in_page.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "view/app/navigator.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

StandInPage::StandInPage(const QString& pageName, QWidget* parent) : QWidget(parent) {
    setObjectName(pageName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("‹"), this);
    back->setObjectName(QStringLiteral("backButton"));
    back->setFlat(true);
    back->setFixedSize(36, 36);
    back->setCursor(Qt::PointingHandCursor);
    // The navigator is looked up at the click, when the page has its final parent.
    connect(back, &QPushButton::clicked, this, [this] { Navigator::of(this)->pop(); });
    _back = back;
    header->addWidget(back);
    _title = new QLabel(pageName, this);
    _title->setAlignment(Qt::AlignCenter);
    header->addWidget(_title, 1);
    // Matches the width of the back button, so the title is centred on the page while the arrow
    // shows.
    header->addSpacing(36);
    column->addLayout(header);
    _notice = new QLabel(AppLocalizations::of().shellStandInNotice(), this);
    _notice->setAlignment(Qt::AlignCenter);
    _notice->setWordWrap(true);
    column->addWidget(_notice);
    _body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(_body, 1);
    // A language change shows the other language at once.
    localeProvider().watch(this, [this](const QString&) { _notice->setText(AppLocalizations::of().shellStandInNotice()); });
    SizeExtension::onRescale(this, [this] {
        MyTextStyles::displayScreenTitle().applyTo(_title);
        MyTextStyles::displayMediumClip().applyTo(_notice);
        MyTextStyles::titleMedium().applyTo(_back);
    });
}

void StandInPage::showEvent(QShowEvent*) {
    // The root page has nowhere to go back to.
    auto* nav = Navigator::of(this);
    // canPop() alone is not enough: the root page can be shown beneath a dialog, when the stack
    // already holds two routes.
    const Route* own = Navigator::routeOf(this);
    _back->setVisible(nav && own && nav->canPop() && own != nav->routes().front());
}

void StandInPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A fully transparent theme colour counts as not set and gives way to dark grey.
    p.fillRect(rect(), myColorMainBackgroundBase().alpha() ? myColorMainBackgroundBase() : QColor(0xFF191919));
}
