/*
 * Shows a round icon button in a tooltip; the icon is tinted for the record given at construction,
 * while a press starts from the record held at that moment.
 */
#include "view/shared/sound_mode_button_widget.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>

#include "gen/asset_gen_image.h"
#include "l10n/app_localizations.h"
#include "view/common/my_tooltip.h"
#include "view/shared/home_logic.h"
#include "view/theme/themed_buttons.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace {
constexpr AssetGenImage nextImage("images/002_001_navigation_sound_no_selected.png");

// The icon as a single-colour mask in colour.
QIcon tinted(const AssetGenImage& asset, const QColor& colour) {
    QImage img = asset.load().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    // SourceIn keeps the picture's alpha and replaces its colour: a half-transparent pixel filled
    // with opaque red becomes half-transparent red, and a clear one stays clear.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(img.rect(), colour);
    p.end();
    return QIcon(QPixmap::fromImage(img));
}
}  // namespace

SoundModeButtonWidget::SoundModeButtonWidget(QorControlViewModel& vm, CorvaneModelPtr model, QWidget* parent)
    : QWidget(parent), _vm(vm), _model(std::move(model)) {
    setObjectName(QStringLiteral("SoundModeButtonWidget"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    const CorvaneModel empty;
    // A null model gets the look of a default record; the reference must not outlive this
    // constructor, since empty is local.
    const CorvaneModel& record = _model ? *_model : empty;
    _button = ThemedButtons::circularSoundModeButton(tinted(nextImage, ThemedButtons::getThemedIconColor(record)),
                                                     [this] { press(); }, record);
    // findChild searches below _button, not _button itself, and may find nothing.
    if (auto* b = _button->findChild<QAbstractButton*>()) b->setAccessibleName(AppLocalizations::of().a11yNextMode());
    l->addWidget(new MyTooltip(AppLocalizations::of().soundModeNextButtonTooltip(), _button, Millis(1000)));
}

void SoundModeButtonWidget::press() {
    // Without a record there is no mode to go on from, so the press does nothing.
    if (!_model) return;
    HomeLogic::switchToNextSoundMode(_vm, *_model);
}
