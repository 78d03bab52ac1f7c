#include "view/pages/stand_in_pages.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "model/managers/corvane_manager.h"
#include "platform/logger.h"
#include "state/global_state_manager.h"
#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "view/app/navigator.h"
#include "view/common/message_bar_host_widget.h"
#include "view/theme/wall_paper.h"
#include "view_model/qor_control_view_model.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/util/size_extension.h"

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
        QObject::connect(b, &QPushButton::clicked, page, [page, route] { Navigator::of(page)->pushNamed(route); });
        const int columns = isPhoneScreen ? 1 : 2;
        layout->addWidget(b, i / columns, i % columns);
        ++i;
    }
    page->body()->layout()->addWidget(grid);
}
}  // namespace

HomePage::HomePage(const QString& name, QWidget* parent) : StandInPage(name, parent) {
    _messageBars = new MessageBarHostWidget(this);
    startDiscoveryOnce();
    addRouteButtons(this);
    auto& vm = qorControlViewModelProvider();
    vm.holder().watch(this, [this](const CorvaneModelPtr&) { build(); });
    build();
}

void HomePage::build() {
    auto& vm = qorControlViewModelProvider();
    vm.setHomeContext(_messageBars);
    delete _wallPaper;
    _wallPaper = new WallPaper(vm.state(), this);
    _wallPaper->setGeometry(rect());
    _wallPaper->lower();
    _wallPaper->show();
}

void HomePage::resizeEvent(QResizeEvent* e) {
    StandInPage::resizeEvent(e);
    if (_wallPaper) _wallPaper->setGeometry(rect());
}

Home::Home(QWidget* parent) : HomePage(QStringLiteral("Home"), parent) {}
