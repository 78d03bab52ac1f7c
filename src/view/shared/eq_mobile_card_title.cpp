#include "view/shared/eq_mobile_card_title.h"

#include <cmath>

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include "gen/asset_gen_image.h"
#include "l10n/app_localizations.h"
#include "platform/platform_kind.h"
#include "view/common/my_switch.h"
#include "view/common/my_tooltip.h"
#include "view/common/tap_button.h"
#include "view/shared/home_logic.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace {
constexpr AssetGenImage expandImage("images/610_eq_expand.png");
constexpr int labelGap = 8;

class TapBox : public TapButton {
public:
    explicit TapBox(std::function<void()> onTap) : _onTap(std::move(onTap)) {
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (_onTap) _onTap();
        });
    }

private:
    std::function<void()> _onTap;
};
}  // namespace

MobileEqCardTitle::MobileEqCardTitle(const ControlContext& services, CorvaneModelPtr model,
                                     std::function<void()> onAnimationUpdate, std::function<void()> onExpand,
                                     QWidget* parent)
    : QWidget(parent), _model(std::move(model)), _services(services),
      _onAnimationUpdate(std::move(onAnimationUpdate)), _onExpand(std::move(onExpand)) {
    setObjectName(QStringLiteral("MobileEqCardTitle"));
    const AppLocalizations& t = AppLocalizations::of();
    const bool phoneIcon = !isDesktopPlatform() && !BuildContextExtension::isTablet();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, phoneIcon ? 0 : 15, 0, 0);
    row->setSpacing(0);
    _title = new QLabel(t.eqEqualizer());
    _title->setTextFormat(Qt::PlainText);
    row->addWidget(_title);
    // The same room between the title and the label, also when the label is shrunk to fit.
    row->addSpacing(labelGap);
    _label = new QLabel(t.soundModeShowFrontRearTogether());
    _label->setTextFormat(Qt::PlainText);
    _label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    MyTextStyles::displayFrontRearPhone().applyTo(_label);
    // Fitted again whenever its width changes, also when only the title beside it changed.
    _label->installEventFilter(this);
    row->addWidget(_label, 1);
    // Room between the label's end and the switch, also when the label is shrunk to fit.
    row->addSpacing(labelGap);
    const bool value = _model ? _model->displayBothFrontRearEq : true;
    // The switch keeps its old position while the combine question is open; the record decides afterwards.
    _switch = new MySwitch(value, [this](bool v) {
        QPointer<MobileEqCardTitle> self(this);
        QorControlViewModel& vm = _services.vm;
        HomeLogic::handleEqDisplayToggle(this, v, _services, _onAnimationUpdate, false, [self, &vm] {
            if (self && vm.state()) self->_switch->setValue(vm.state()->displayBothFrontRearEq);
        });
    });
    _switch->setAccessibleName(_label->text());
    row->addWidget(_switch);
    if (phoneIcon) {
        const double side = SizeExtension::wMax(44);
        auto* box = new TapBox([this] {
            if (_onExpand) _onExpand();
        });
        box->setFixedSize(int(std::lround(side)), int(std::lround(side)));
        box->setAccessibleName(t.eqExpandTooltip());
        auto* bl = new QHBoxLayout(box);
        bl->setContentsMargins(0, 0, 0, 0);
        QWidget* img = expandImage.image(side, side);
        img->setAttribute(Qt::WA_TransparentForMouseEvents);
        bl->addWidget(img);
        _expand = new MyTooltip(t.eqExpandTooltip(), box, Millis(1000));
        row->addWidget(_expand);
    }
    // The title and the front/rear label take the new scale at once (a resize reaches the row before the
    // window's new scale does).
    SizeExtension::onRescale(this, [this] {
        MyTextStyles::displayMedium().applyTo(_title);
        fitLabel();
    });
}

void MobileEqCardTitle::resizeEvent(QResizeEvent*) { fitLabel(); }

bool MobileEqCardTitle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _label && event->type() == QEvent::Resize) fitLabel();
    return QWidget::eventFilter(watched, event);
}

void MobileEqCardTitle::fitLabel() {
    TextStyle style = MyTextStyles::displayFrontRearPhone();
    const int available = std::max(0, _label->width() - 4);
    double size = style.fontSize;
    while (size > 6 && available > 0 &&
           QFontMetricsF(style.withSize(size).font()).horizontalAdvance(_label->text()) > available)
        size = std::max(6.0, size - 0.5);
    _labelFontSize = size;
    style.withSize(size).applyTo(_label);
}
