#include "view/shared/windows_speaker_setting_guidance_dialog.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "gen/assets.gen.h"
#include "l10n/app_localizations.h"
#include "model/product_identity.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/navigation/keyboard_focus.h"
#include "view/common/overlay_scroll_bar.h"
#include "view/dialogs/my_dialog.h"
#include "view/theme/elevated_button.h"
#include "view/theme/keep_styled.h"
#include "view/theme/light_theme.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

QString WindowsSpeakerSettingGuidanceDialog::modelName(Model model) {
    return productIdentity(model).modelNumber.toString();
}

bool WindowsSpeakerSettingGuidanceDialog::usesVrm20xPictures(Model model) { return model != Model::tkvrm40; }

namespace {
// The width of the dialog content's scroll bar beside the content.
constexpr double scrollBarRoom = OverlayScrollBar::thickness;
// Watches a label: a left click released over it toggles the box.
class ClickTogglesBox : public QObject {
public:
    ClickTogglesBox(QLabel* label, QCheckBox* box) : QObject(label), _box(box) { label->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        auto* label = static_cast<QWidget*>(watched);
        if (type == QEvent::MouseButtonRelease && label->rect().contains(e->position().toPoint()) && _box &&
            _box->isEnabled())
            _box->toggle();
        return true;
    }

private:
    QPointer<QCheckBox> _box;
};
}  // namespace

namespace {
AssetGenImage picture(Model model, const QString& languageCode) {
    const bool ja = languageCode == QStringLiteral("ja");
    if (WindowsSpeakerSettingGuidanceDialog::usesVrm20xPictures(model))
        return ja ? Assets::images.a069001WindowsSettingVrm20xja : Assets::images.a070001WindowsSettingVrm20xen;
    return ja ? Assets::images.a067001WindowsSettingVrm40ja : Assets::images.a068001WindowsSettingVrm40en;
}
}  // namespace

QString WindowsSpeakerSettingGuidanceDialog::picturePath(Model model, const QString& languageCode) {
    return picture(model, languageCode).path();
}

WindowsSpeakerSettingGuidanceDialog::WindowsSpeakerSettingGuidanceDialog(const ControlContext& services,
                                                                         QWidget* parent)
    : QWidget(parent), _services(services) {
    setObjectName(QStringLiteral("WindowsSpeakerSettingGuidanceDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // Built again for a new scale or edition colour as for a new record, on the next turn.
    rebuild();
    SizeExtension::onRescaleRebuild(this, [this] { rebuild(); });
    _services.vm.holder().watch(this, [this](const CorvaneModelPtr&) { rebuild(); });
    _services.state.locale.watch(this, [this](const QString&) { rebuild(); });
    _services.state.speakerSettingNotice.watch(this, [this](const bool&) {
        // The box shows the stored setting.
        if (_box) {
            const QSignalBlocker block(_box);
            _box->setChecked(!_services.state.speakerSettingNotice.value());
        }
    });
}

QString WindowsSpeakerSettingGuidanceDialog::shownPicture() const { return _picture ? _picture->assetPath() : QString(); }

QSize WindowsSpeakerSettingGuidanceDialog::sizeHint() const { return _frame ? _frame->sizeHint() : QWidget::sizeHint(); }

void WindowsSpeakerSettingGuidanceDialog::rebuild() {
    const auto& t = AppLocalizations::of();
    const CorvaneModelPtr record = _services.vm.state();
    const Model model = record ? record->model : Model::tkvrm20;
    const QString lang = _services.state.locale.value().left(2);
    // A record that changes none of what the dialog shows (a volume step) keeps it as it is.
    const QString key = QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(int(model))
                            .arg(lang, look().myColorPrimary().name(QColor::HexArgb))
                            .arg(SizeExtension::wMax(100))
                            .arg(BuildContextExtension::isTablet());
    if (_frame && key == _builtKey) return;
    _builtKey = key;

    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(10, 10, 10, 0);
    col->setSpacing(0);
    // wMax(420) wide, narrower where the window leaves less room beside the dialog's margins and the content's
    // scroll bar (a window too low for the content shows it, and the content may not be wider than the rest).
    const double room = SizeExtension::windowSize().width() - 2 * MyDialog::sideMargin -
                        MyDialogPaddings::forTablet(BuildContextExtension::isTablet()).content.left() * 2 - 20 -
                        scrollBarRoom;
    const double w = std::max(1.0, std::min(SizeExtension::wMax(420), room));
    const AssetGenImage asset = picture(model, lang);
    const QImage img = asset.load();
    const double h = img.isNull() ? w * 0.6 : w * img.height() / std::max(1, img.width());
    _picture = static_cast<AssetImageWidget*>(asset.image(w, h, std::nullopt, BoxFit::contain));
    _picture->setFixedSize(int(std::round(w)), int(std::round(h)));
    col->addWidget(_picture, 0, Qt::AlignHCenter);
    col->addSpacing(10);
    _note = nullptr;
    if (usesVrm20xPictures(model)) {
        _note = dialogLabel(t.speakerSettingExampleNote(), &MyTextStyles::displayHint, true);
        _note->setObjectName(QStringLiteral("exampleNote"));
        col->addWidget(_note);
    }
    col->addSpacing(int(std::round(SizeExtension::wMax(30))));
    auto* row = new QWidget;
    row->setFixedWidth(int(std::min(400.0, room)));
    auto* rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    _box = new QCheckBox(row);
    _box->setObjectName(QStringLiteral("doNotDisplayBox"));
    _box->setAccessibleName(t.speakerSettingDoNotDisplay());  // its words are the label beside it
    keepCheckBoxStyled(_box);
    _box->setChecked(!_services.state.speakerSettingNotice.value());
    rl->addWidget(_box, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    _doNotDisplay = dialogLabel(t.speakerSettingDoNotDisplay(), &MyTextStyles::displayMediumClip, true);
    _doNotDisplay->setObjectName(QStringLiteral("doNotDisplayLabel"));
    texts->addWidget(_doNotDisplay);
    QLabel* later = dialogLabel(t.speakerSettingChangeLater(), &MyTextStyles::displayMediumClip, true);
    later->setObjectName(QStringLiteral("changeLaterLabel"));
    _changeLater = later;
    texts->addWidget(later);
    // The texts belong to the box: a click on either ticks or unticks it, as a click on the box does.
    for (QLabel* text : {_doNotDisplay, later}) new ClickTogglesBox(text, _box);
    rl->addLayout(texts, 1);
    connect(_box, &QCheckBox::toggled, this,
            [this](bool ticked) { _services.state.speakerSettingNotice.update(!ticked); });
    // Centred between stretches rather than by alignment: the column then asks the row for its height at the
    // row's own width (an aligned item is asked at the column's width, where the texts wrap less).
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(row);
    centred->addStretch(1);
    col->addLayout(centred);

    _ok = new ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()));
    _ok->setObjectName(QStringLiteral("okButton"));
    _ok->setText(t.dialogOk());
    _ok->setTextStyle(MyTextStyles::displayDialogOk());
    keepStyled(_ok, &positiveInPrimary, &MyTextStyles::displayDialogOk);
    connect(_ok, &QPushButton::clicked, this, [this] { MyDialog::close(this, QVariant(true)); });
    KeyboardFocus::setAnswersEscape(_ok);  // its only answer, a notice read

    _title = dialogLabel(t.speakerSettingTitle(modelName(model)), &MyTextStyles::displayMediumClip, true);
    delete _frame;
    _frame = new MyDialog(_title, content, nullptr, _ok, this);
    layout()->addWidget(_frame);
    _frame->show();
}
