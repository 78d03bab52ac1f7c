/*
 * Shows the licence agreement from a text asset, split around a button that opens the licence
 * list. The constructor builds the widgets of both uses, then loadText() fills the two labels and
 * applyMode() hides what the current route does not need. The mode is not stored: isConsentStep()
 * asks the navigator each time, so both the visible parts and agree() follow the route the page
 * stands in.
 */
#include "view/legal/eula_screen.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "gen/asset_gen_image.h"
#include "l10n/app_localizations.h"
#include "platform/logger.h"
#include "repositories/app_settings_repository.h"
#include "state/theme/look.h"
#include "view/common/my_app_bar.h"
#include "view/legal/license_page.h"
#include "view/navigation/navigator.h"
#include "view/shared/legal_widgets.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/util/size_extension.h"

namespace {
constexpr QRgb background = 0xFF191919;

QString readResource(const QString& path) {
    // Has to come before the open: the path below is looked up in the Qt resources.
    ensureAssetResources();
    QFile f(QStringLiteral(":/") + path);
    if (!f.open(QIODevice::ReadOnly)) {
        logger().error(QStringLiteral("Licence text %1 cannot be read").arg(path));
        // A text that cannot be read is logged and comes back empty, so the page still opens, with
        // its button and no agreement text.
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

// One reader shared by all screens. As a function's static it is made on first use, whatever the
// order of static initialisation.
EulaScreen::AssetReader& assetReader() {
    static EulaScreen::AssetReader reader = readResource;
    return reader;
}
}  // namespace

void EulaScreen::setAssetReaderForTesting(AssetReader reader) {
    // An empty function puts the resource reader back, so loadText() always has something to call.
    assetReader() = reader ? std::move(reader) : AssetReader(readResource);
}

QString EulaScreen::assetPath(const AppSettingsRepository& settings) {
    const auto language = settings.getLanguage();
    if (!language || *language == QStringLiteral("ja")) return QStringLiteral("assets/eula_windows_ja.txt");
    return QStringLiteral("assets/eula_windows_en.txt");
}

EulaScreen::EulaScreen(AppSettingsRepository& appSettings, QWidget* parent)
    : QWidget(parent), _appSettings(appSettings) {
    setObjectName(QStringLiteral("EulaScreen"));
    const auto& t = AppLocalizations::of();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    _appBar = new MyAppBar(new ScreenTitle(&AppLocalizations::legalUserLicenseInformation), {}, true, this);
    column->addWidget(_appBar);

    auto* content = new QWidget;
    auto* text = new QVBoxLayout(content);
    text->setContentsMargins(16, 16, 16, 16);
    text->setSpacing(12);
    _heading = plainTextLabel(t.legalUserLicenseInformation(), MyTextStyles::displayMedium(), true, content);
    _heading->setObjectName(QStringLiteral("eulaHeading"));
    text->addWidget(_heading);
    _before = plainTextLabel(QString(), MyTextStyles::displayMediumClip(), true, content);
    _before->setObjectName(QStringLiteral("textBeforeButton"));
    _before->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->addWidget(_before);
    _license = new ElevatedButton(MyElevatedButtonStyles::normal(), content);
    _license->setObjectName(QStringLiteral("licenseButton"));
    _license->setText(t.legalDisplayLicense());
    text->addWidget(_license, 0, Qt::AlignLeft);
    connect(_license, &QPushButton::clicked, this, [this] { showMyLicensePage(this); });
    _after = plainTextLabel(QString(), MyTextStyles::displayMediumClip(), true, content);
    _after->setObjectName(QStringLiteral("textAfterButton"));
    _after->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->addWidget(_after);
    text->addStretch(1);
    auto* centred = new CentredColumn(content, [] { return SizeExtension::wMax(800); });
    column->addWidget(plainScrollArea(centred, this), 1);

    _agreeBox = new QWidget(this);
    auto* agreeRow = new QVBoxLayout(_agreeBox);
    agreeRow->setContentsMargins(16, 8, 16, 16);
    _agree = new ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()), _agreeBox);
    _agree->setObjectName(QStringLiteral("agreeButton"));
    _agree->setText(t.legalAgreeAndStartUsing());
    agreeRow->addWidget(_agree);
    column->addWidget(_agreeBox);
    connect(_agree, &QPushButton::clicked, this, [this] { agree(); });

    SizeExtension::onRescale(this, [this] { restyle(); });
    // Both calls write to widgets made above, so they stay last. The page may not belong to a
    // route yet, which is why showEvent() applies the mode again.
    loadText();
    applyMode();
}

// Sets again the styles and lengths that depend on the scale. The heights are rounded to whole
// pixels from the scaled values.
void EulaScreen::restyle() {
    MyTextStyles::displayMedium().applyTo(_heading);
    MyTextStyles::displayMediumClip().applyTo(_before);
    MyTextStyles::displayMediumClip().applyTo(_after);
    _license->setTextStyle(MyTextStyles::displayMedium());
    _license->setFixedHeight(int(std::lround(SizeExtension::wMax(32))));
    _license->setMinimumWidth(int(std::lround(SizeExtension::wMax(160))));
    _agree->setButtonStyle(MyElevatedButtonStyles::positive(look().myColorPrimary()));
    _agree->setTextStyle(MyTextStyles::firmwareUpdatePositive());
    _agree->setFixedHeight(int(std::lround(SizeExtension::wMax(52))));
}

void EulaScreen::loadText() {
    const QString all = assetReader()(assetPath(_appSettings));
    // Splits at the first marker, which is itself dropped: with 10 characters before it, at is 10,
    // the first part is those 10 and the second starts at 10 + marker.size(). Without a marker the
    // whole text stands above the button.
    const qsizetype at = all.indexOf(marker);
    if (at < 0) {
        _textBeforeButton = all;
        _textAfterButton.clear();
    } else {
        _textBeforeButton = all.left(at);
        _textAfterButton = all.mid(at + marker.size());
    }
    _before->setText(_textBeforeButton.trimmed());
    _after->setText(_textAfterButton.trimmed());
    // Hidden when nothing but white space follows the marker, so an empty label takes no room in
    // the column.
    _after->setVisible(!_textAfterButton.trimmed().isEmpty());
}

bool EulaScreen::isConsentStep() const {
    const Route* r = Navigator::routeOf(this);
    // A page outside any route counts as the reading page, so it offers no agreement.
    return r && r->name() == QStringLiteral("/eula");
}

void EulaScreen::applyMode() {
    const bool consent = isConsentStep();
    _appBar->setVisible(!consent);
    _heading->setVisible(consent);
    _agreeBox->setVisible(consent);
}

// By now the page can have been put into its route, so the mode chosen in the constructor is
// decided anew.
void EulaScreen::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    applyMode();
}

void EulaScreen::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor::fromRgba(background));
}

void EulaScreen::agree() {
    // agree() is public, so the check is made here too and not left to the hidden button: a
    // reading page can neither store an agreement nor navigate.
    if (!isConsentStep()) return;
    // Stored before the privacy page exists, so a start that ends there still knows this version was agreed.
    _appSettings.setEulaAgreedVersion(look().appVersion());
    if (auto* nav = Navigator::of(this)) nav->pushReplacementNamed(QStringLiteral("/privacy_policy"));
}
