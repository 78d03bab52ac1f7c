/*
 * Builds the help rows from the current model, the locale and the device registry, and opens the
 * tapped row's address in the browser. build() refills _links and makes one row per link; a row
 * holds just its index, which open() looks up in _links, so links and rows have to be replaced
 * together. The constructor builds once and ties build() to model, locale and scale changes.
 * Painting puts a dark plate behind the rows unless the page background is opaque, and the phone
 * screen wraps the same pane under an app bar.
 */
#include "view/settings/help_website.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "model/product_identity.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/browser_opener.h"
#include "platform/logger.h"
#include "platform/network_settings.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/common/my_app_bar.h"
#include "view/settings/settings_widgets.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"
#include "view/util/bind_on_show.h"

namespace {
// An exact match: a name with a region, such as ja_JP, would count as not Japanese.
bool japanese(const AppLocalizations& t) { return t.localeName() == QStringLiteral("ja"); }
}  // namespace

// The product-support site; its host is the application's setting for it.
QString supportPageUrl(const QString& path) { return networkSettings().supportSiteUrl(path).toString(); }

ModelUrls ModelUrls::fromModel(Model model, const AppLocalizations& t, const CorvaneListManager& registry) {
    // The override comes before the product lookup, so the manual and firmware addresses belong to
    // the same model.
    if (registry.registeredList().empty()) model = Model::tkvrm40;
    const bool ja = japanese(t);
    const ProductIdentity& product = productIdentity(model);
    return {supportPageUrl(product.manualPage(ja).toString()), supportPageUrl(product.firmwarePage(ja).toString())};
}

// The first and last rows depend on the model. The three between depend on the language alone:
// Japanese has its own paths, and all other languages share the global ones.
std::vector<LinkData> helpWebsiteLinks(Model model, const AppLocalizations& t, const CorvaneListManager& registry) {
    const ModelUrls urls = ModelUrls::fromModel(model, t, registry);
    const bool ja = japanese(t);
    const TextStyle label = MyTextStyles::displayPhoneEditLabel();
    return {
        {t.helpOperatingInstructions(), urls.manualUrl, label},
        {t.helpHowToUseApp(),
         supportPageUrl(ja ? QStringLiteral("/support/software/qor/instruction/index.html")
                           : QStringLiteral("/support/global/cs/audio/download/qor/instruction/index.html")),
         label},
        {t.helpTroubleshooting(),
         supportPageUrl(ja ? QStringLiteral("/support/software/qor/faq/index.html")
                           : QStringLiteral("/support/global/cs/audio/download/qor/faq/index.html")),
         label},
        {t.helpNews(),
         supportPageUrl(ja ? QStringLiteral("/support/software/qor/index.html")
                           : QStringLiteral("/support/global/cs/audio/download/qor/index.html")),
         label},
        {t.helpFirmwareUpdateInfo(), urls.firmwareUrl, MyTextStyles::displaySettingAddDevice()},
    };
}

HelpWebsite::HelpWebsite(const ControlContext& services, CorvaneListManager& registry, QWidget* parent)
    : QWidget(parent), _services(services), _registry(registry) {
    setObjectName(QStringLiteral("HelpWebsite"));
    // build() fetches this layout back through layout() and casts it to QHBoxLayout, so it must
    // exist, with that type, before the first build.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _services.vm.holder().watch(this, [bind = bindOnShow(this, [this] { build(); })](const CorvaneModelPtr&) { bind(); });
    _services.state.locale.watch(this, [this](const QString&) { build(); });
    // Built now, and again on the next turn after a rescale (never inside the teardown of the window, where a
    // layout pin let go tells of a change too).
    build();
    SizeExtension::onRescaleRebuild(this, [this] { build(); });
}

// An index outside the list is ignored: with five links, open(5) does nothing. When the browser
// cannot be started, the user sees no message from here; the log gets a warning.
void HelpWebsite::open(int i) const {
    if (i < 0 || i >= int(_links.size())) return;
    const QString& url = _links[size_t(i)].url;
    if (!browserOpener().openUrl(url)) logger().warning(QStringLiteral("Could not launch ") + url);
}

QRect HelpWebsite::plateRect() const {
    // An opaque background lets no wallpaper through, so the rect stays empty and paintEvent()
    // returns without drawing.
    if (!_content || look().myColorMainBackgroundBase().alpha() == 255) return {};
    QRect rows;
    for (QWidget* row : _content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (row->objectName().startsWith(QStringLiteral("link"))) rows |= row->geometry();
    // Row geometry is relative to _content, so the union is moved into the pane's own coordinates.
    // With _content at x = 40 and five rows of 56 px, the plate starts at x = 40 and is 280 px
    // high. Rows are found by the name prefix that build() gives them.
    return rows.translated(_content->pos());
}

void HelpWebsite::paintEvent(QPaintEvent*) {
    const QRect plate = plateRect();
    if (plate.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(wallpaperPlate));
    p.drawRoundedRect(QRectF(plate), 8, 8);
}

void HelpWebsite::build() {
    const CorvaneModelPtr record = _services.vm.state();
    _links = helpWebsiteLinks(record ? record->model : Model::tkvrm40, AppLocalizations::of(), _registry);
    if (_content) {  // a row of the old content may be running its tap
        // Hidden at once, because deleteLater() leaves the widget alive until control is back in
        // the event loop and it would show together with the new content.
        _content->hide();
        _content->deleteLater();
    }
    _content = new QWidget(this);
    _content->setMaximumWidth(int(std::lround(SizeExtension::wMax(500))));
    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < int(_links.size()); ++i) {
        const LinkData& link = _links[size_t(i)];
        auto* row = new TapArea([this, i] { open(i); }, _content);
        row->setObjectName(QStringLiteral("link%1").arg(i + 1));
        row->setAccessibleName(link.title);
        row->setMinimumHeight(56);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(16, 0, 16, 0);
        auto* title = plainLabel(link.title, link.textStyle, row);
        title->setWordWrap(true);
        // The title and the icon take no mouse events, so a press on either reaches the row, which
        // handles the tap.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(title, 1);
        auto* icon = new IconGlyph(SettingsIcons::openInNew, SizeExtension::wMax(20), QColor::fromRgba(0xE6FFFFFF), row);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(icon);
        column->addWidget(row);
    }
    column->addStretch(1);
    // Centred, as wide as the pane allows up to its maximum.
    auto* row = static_cast<QHBoxLayout*>(layout());
    while (row->count()) delete row->takeAt(0);
    // Emptying the layout deleted its items, not the old content widget. The stretches 1, 100 and
    // 1 give the new content about 400 px of a 408-px pane, as far as its maximum allows; beyond
    // that the surplus is split between the two sides.
    row->addStretch(1);
    row->addWidget(_content, 100);
    row->addStretch(1);
}

HelpWebsiteScreen::HelpWebsiteScreen(const ControlContext& services, CorvaneListManager& registry, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("HelpWebsiteScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new MyAppBar(&AppLocalizations::settingsHelpWebsite, {}, true, this);
    column->addWidget(bar);
    _pane = new HelpWebsite(services, registry, this);
    column->addWidget(_pane, 1);
}

void HelpWebsiteScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xFF191919));
}
