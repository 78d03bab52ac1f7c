#include "view/pages/stand_in_pages.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "model/managers/corvane_manager.h"
#include "platform/logger.h"
#include "repositories/app_settings_repository.h"
#include "state/global_state_manager.h"
#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "view/app/app_version.h"
#include "view/app/navigator.h"
#include "view/common/message_bar_host_widget.h"
#include "view/theme/wall_paper.h"
#include "view_model/qor_control_view_model.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/util/size_extension.h"

namespace {
ElevatedButton* positiveButton(const QString& text, QWidget* parent) {
    auto* b = new ElevatedButton(MyElevatedButtonStyles::positive(myColorPrimary()), parent);
    b->setText(text);
    b->setTextStyle(MyTextStyles::displayDialogOk());
    b->setFixedSize(int(SizeExtension::wMax(160)), int(SizeExtension::wMax(38)));
    return b;
}
}  // namespace

ProductInfoScreen::ProductInfoScreen(QWidget* parent)
    : StandInPage(QStringLiteral("ProductInfoScreen"), parent), MyConsumerState(this) {
    onConnectionStateUpdated();
}

EulaScreen::EulaScreen(QWidget* parent) : StandInPage(QStringLiteral("EulaScreen"), parent) {
    _agree = positiveButton(AppLocalizations::of().shellAgree(), body());
    _agree->setObjectName(QStringLiteral("agreeButton"));
    body()->layout()->addWidget(_agree);
    connect(_agree, &QPushButton::clicked, this, [this] { agree(); });
}

// The route's name decides the role. During the constructor the page is not yet on a navigator, so
// this is false there and showEvent has to ask again.
bool EulaScreen::isConsentStep() const {
    const Route* r = Navigator::routeOf(this);
    return r && r->name() == QStringLiteral("/eula");
}

void EulaScreen::showEvent(QShowEvent* e) {
    StandInPage::showEvent(e);
    _agree->setVisible(isConsentStep());
}

void EulaScreen::agree() {
    if (!isConsentStep()) return;
    // The agreed version is stored before the page is replaced, and only in the consent step,
    // since agree() returns early otherwise.
    AppSettingsRepository::instance().setEulaAgreedVersion(appVersion);
    Navigator::of(this)->pushReplacementNamed(QStringLiteral("/privacy_policy"));
}

PrivacyPolicyScreen::PrivacyPolicyScreen(QWidget* parent) : StandInPage(QStringLiteral("PrivacyPolicyScreen"), parent) {
    _box = new QCheckBox(AppLocalizations::of().shellPrivacyPolicyAgreeBox(), body());
    _box->setObjectName(QStringLiteral("agreeBox"));
    // With no stored answer the box starts checked; a stored refusal keeps it unchecked.
    _box->setChecked(AppSettingsRepository::instance().getPrivacyPolicyAgreement().value_or(true));
    MyTextStyles::displayMediumClip().applyTo(_box);
    body()->layout()->addWidget(_box);
    auto* next = positiveButton(AppLocalizations::of().shellNext(), body());
    next->setObjectName(QStringLiteral("nextButton"));
    body()->layout()->addWidget(next);
    connect(next, &QPushButton::clicked, this, [this] { this->next(); });
}

bool PrivacyPolicyScreen::isConsentStep() const {
    const Route* r = Navigator::routeOf(this);
    return r && r->name() == QStringLiteral("/privacy_policy");
}

void PrivacyPolicyScreen::next() {
    // The answer is saved in both roles; only where the button leads afterwards depends on the
    // route.
    privacyPolicyAgreementNotifier().update(_box->isChecked());
    auto* nav = Navigator::of(this);
    if (isConsentStep()) nav->pushReplacementNamed(QStringLiteral("/home"));
    else nav->pop();
}

// Returned by reference, so a caller can put in another starter, or an empty one, which
// startDiscoveryOnce() skips.
std::function<void()>& discoveryStarter() {
    // The control view-model (and with it the firmware service) registers its listeners first.
    static std::function<void()> s = [] {
        qorControlViewModelProvider();
        corvaneManager().start();
    };
    return s;
}

namespace {
bool discoveryStarted = false;
}

void resetDiscoveryOnceForTesting() { discoveryStarted = false; }

void startDiscoveryOnce() {
    if (discoveryStarted) return;
    // Set before the starter runs, so a call made from within it returns at once and a failed
    // start is not repeated by the next home page.
    discoveryStarted = true;
    if (auto& s = discoveryStarter()) Scheduler::runGuarded(s, "device discovery");
}

namespace {
// The routes the later screens open, so every page can be reached from the stand-in home.
void addRouteButtons(StandInPage* page) {
    auto* grid = new QWidget(page->body());
    auto* layout = new QGridLayout(grid);
    const QStringList routes{QStringLiteral("/home/about_app"), QStringLiteral("/home/product_info"),
                             QStringLiteral("/home/select_device"), QStringLiteral("/home/help_website"),
                             QStringLiteral("/home/eula"), QStringLiteral("/home/privacy_policy"),
                             QStringLiteral("/home/add_device/top"), QStringLiteral("/home/pairing_guidance/top")};
    int i = 0;
    for (const auto& route : routes) {
        auto* b = new ElevatedButton(MyElevatedButtonStyles::normal(), grid);
        b->setText(route);
        b->setTextStyle(MyTextStyles::displayMedium());
        b->setFixedHeight(int(SizeExtension::wMax(38)));
        b->setMinimumWidth(int(SizeExtension::wMax(isPhoneScreen ? 240 : 300)));
        // page is the context object, so the connection ends with it, and the navigator is looked
        // up only at the click.
        QObject::connect(b, &QPushButton::clicked, page, [page, route] { Navigator::of(page)->pushNamed(route); });
        const int columns = isPhoneScreen ? 1 : 2;
        // Fills row by row: with two columns, i = 3 lands in row 1, column 1; with one column, the
        // row is simply i.
        layout->addWidget(b, i / columns, i % columns);
        ++i;
    }
    page->body()->layout()->addWidget(grid);
}
}  // namespace

HomePage::HomePage(const QString& name, QWidget* parent) : StandInPage(name, parent) {
    // Created before build(), which hands it to the view-model as the home context.
    _messageBars = new MessageBarHostWidget(this);
    startDiscoveryOnce();
    addRouteButtons(this);
    auto& vm = qorControlViewModelProvider();
    vm.holder().watch(this, [this](const CorvaneModelPtr&) { build(); });
    // Draws the first wallpaper without waiting for a state change.
    build();
}

void HomePage::build() {
    auto& vm = qorControlViewModelProvider();
    vm.setHomeContext(_messageBars);
    // The old wallpaper goes at once, so rebuilt ones do not pile up behind the page.
    delete _wallPaper;
    _wallPaper = new WallPaper(vm.state(), this);
    _wallPaper->setGeometry(rect());
    // Puts it behind the header and body. The show() after it is needed because a child added to a
    // visible parent stays hidden until shown.
    _wallPaper->lower();
    _wallPaper->show();
}

void HomePage::resizeEvent(QResizeEvent* e) {
    StandInPage::resizeEvent(e);
    // The wallpaper is in no layout, so its size has to follow the page by hand.
    if (_wallPaper) _wallPaper->setGeometry(rect());
}

Home::Home(QWidget* parent) : HomePage(QStringLiteral("Home"), parent) {}
