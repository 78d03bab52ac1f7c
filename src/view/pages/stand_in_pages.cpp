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
#include "view/theme/elevated_button.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/util/size_extension.h"

namespace {
QString resultName(const char* base, bool) {
    return QString::fromLatin1(base);
}

ElevatedButton* positiveButton(const QString& text, QWidget* parent) {
    auto* b = new ElevatedButton(MyElevatedButtonStyles::positive(myColorPrimary()), parent);
    b->setText(text);
    b->setTextStyle(MyTextStyles::displayDialogOk());
    b->setFixedSize(int(SizeExtension::wMax(160)), int(SizeExtension::wMax(38)));
    return b;
}
}  // namespace

BluetoothAndroidPairingCompleteScreen::BluetoothAndroidPairingCompleteScreen(bool success, QWidget* parent)
    : StandInPage(resultName("BluetoothAndroidPairingCompleteScreen", success), parent), _success(success) {}

PairingGuidancePairingResult::PairingGuidancePairingResult(bool success, QWidget* parent)
    : StandInPage(resultName("PairingGuidancePairingResult", success), parent), _success(success) {}

PairingGuidanceTopScreen::PairingGuidanceTopScreen(QWidget* parent)
    : StandInPage(QStringLiteral("PairingGuidanceTopScreen"), parent) {
    globalState().pairingGuidanceOpen = true;
}

PairingGuidanceTransmitter::PairingGuidanceTransmitter(QWidget* parent)
    : StandInPage(QStringLiteral("PairingGuidanceTransmitter"), parent) {
    corvaneManager().addListener(this);
}

PairingGuidanceTransmitter::~PairingGuidanceTransmitter() { corvaneManager().removeListener(this); }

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
    AppSettingsRepository::instance().setEulaAgreedVersion(appVersion);
    Navigator::of(this)->pushReplacementNamed(QStringLiteral("/privacy_policy"));
}

PrivacyPolicyScreen::PrivacyPolicyScreen(QWidget* parent) : StandInPage(QStringLiteral("PrivacyPolicyScreen"), parent) {
    _box = new QCheckBox(AppLocalizations::of().shellPrivacyPolicyAgreeBox(), body());
    _box->setObjectName(QStringLiteral("agreeBox"));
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
    privacyPolicyAgreementNotifier().update(_box->isChecked());
    auto* nav = Navigator::of(this);
    if (isConsentStep()) nav->pushReplacementNamed(QStringLiteral("/home"));
    else nav->pop();
}

std::function<void()>& discoveryStarter() {
    static std::function<void()> s = [] { corvaneManager().start(); };
    return s;
}

void startDiscoveryOnce() {
    static bool started = false;
    if (started) return;
    started = true;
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
        b->setFixedSize(int(SizeExtension::wMax(300)), int(SizeExtension::wMax(38)));
        QObject::connect(b, &QPushButton::clicked, page, [page, route] { Navigator::of(page)->pushNamed(route); });
        layout->addWidget(b, i / 2, i % 2);
        ++i;
    }
    page->body()->layout()->addWidget(grid);
}
}  // namespace

HomeTablet::HomeTablet(QWidget* parent) : StandInPage(QStringLiteral("HomeTablet"), parent) {
    startDiscoveryOnce();
    addRouteButtons(this);
}

Home::Home(QWidget* parent) : StandInPage(QStringLiteral("Home"), parent) {
    startDiscoveryOnce();
    addRouteButtons(this);
}
