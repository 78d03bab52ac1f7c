/*
 * Builds and paints one row of the sound-mode list and turns its clicks into view-model actions.
 * The constructor lays out the label, rename button, enabled mark and drag handle, then fills them
 * through refresh, which derives the highlight, mark, rename slot and tooltip from a record. The
 * click handlers leave that state alone: they read the view model's current record and send an
 * action or open the name dialog, and the row changes when refresh is called again. A new primary
 * colour or window scale is applied to the existing row.
 */
#include "view/shared/sound_mode_item.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "gen/asset_gen_image.h"
#include "l10n/app_localizations.h"
#include "model/custom_eq.h"
#include "model/sound_mode.h"
#include "state/theme/app_theme.h"
#include "state/theme/look.h"
#include "view/common/elided_label.h"
#include "view/common/my_tooltip.h"
#include "view/shared/edit_custom_name_dialog.h"
#include "view/shared/home_logic.h"
#include "view/shared/reorderable_list.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace {
constexpr AssetGenImage renameImage("images/009_005_soundmode_label.png");
constexpr AssetGenImage validImage("images/007_004_soundmode_valid.png");
constexpr AssetGenImage invalidImage("images/008_004_soundmode_invalid.png");
constexpr AssetGenImage handleImage("images/034_017_order_valid.png");
constexpr Millis kTipWait{1000};

int px(double v) { return int(std::lround(v)); }

// An icon box wMax(24) wide, its image inert so the box takes the pointer.
QWidget* iconBox(const AssetGenImage& image, std::optional<QColor> tint, AssetImageWidget** out = nullptr) {
    const double side = SizeExtension::wMax(24);
    QWidget* img = image.image(side, side, tint);
    img->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The cast is unchecked and relies on AssetGenImage::image building an AssetImageWidget.
    if (out) *out = static_cast<AssetImageWidget*>(img);
    return img;
}

// A button around an icon's tooltip: the whole box takes the click, the tooltip still shows on hover.
class IconButton : public TapButton {
public:
    IconButton(MyTooltip* tip, const QString& name, std::function<void()> onTap) : _onTap(std::move(onTap)) {
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(tip);
        setAccessibleName(name);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (_onTap) _onTap();
        });
    }

private:
    std::function<void()> _onTap;
};
}  // namespace

int SoundModeItem::rowHeight() { return px(SizeExtension::wMax(look().isPhoneScreen() ? 40 : 32)); }
int SoundModeItem::bandHeight() { return px(SizeExtension::wMax(look().isPhoneScreen() ? 32 : 24)); }

SoundModeItem::SoundModeItem(QorControlViewModel& viewModel, StateHolder<QColor>& primaryColor, const QString& label,
                             bool isCustom, int modeId, int index, QWidget* parentContext, ReorderableList* list,
                             QWidget* parent)
    : TapButton(parent), _isCustom(isCustom), _modeId(modeId), _index(index), _parentContext(parentContext),
      _vm(viewModel) {
    setObjectName(QStringLiteral("SoundModeItem"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(rowHeight());
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    // The icons are child buttons that take their own clicks, so this fires for the rest of the
    // row.
    connect(this, &QAbstractButton::clicked, this, [this] { select(); });
    const AppLocalizations& t = AppLocalizations::of();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 16, 0);
    row->setSpacing(0);

    auto* name = new ElidedLabel;
    _label = name;
    _label->setTextFormat(Qt::PlainText);  // names come from the device and the user
    MyTextStyles::displayMedium().applyTo(_label);
    name->setFullText(label);
    _label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignored drops the label's width hint, so a long name is elided in the space left over
    // instead of widening the row and pushing the icons out.
    _label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _labelTip = new MyTooltip(QString(), _label, kTipWait);
    _labelTip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(_labelTip, 1);

    _rename = new IconButton(new MyTooltip(QString(), iconBox(renameImage, QColor(0xFFFFFFFF))),
                             t.editCustomNameTitle(), [this] { openRename(); });
    _rename->setObjectName(QStringLiteral("renameIcon"));
    _rename->setFixedWidth(px(SizeExtension::wMax(24)));
    row->addWidget(_rename);

    row->addSpacing(8);
    auto* markBox = new QWidget;
    auto* ml = new QHBoxLayout(markBox);
    ml->setContentsMargins(0, 0, 0, 0);
    _markTip = new MyTooltip(t.soundModeEnableTooltip(), markBox, kTipWait);
    _mark = new IconButton(_markTip, t.a11yEnableMark(label), [this] { toggleEnabled(); });
    _mark->setObjectName(QStringLiteral("enableMark"));
    _mark->setAccessibleDescription(t.soundModeEnableTooltip());
    _mark->setFixedWidth(px(SizeExtension::wMax(24)));
    // The box exists only to hold the mark's image, which setMark swaps; being transparent to the
    // mouse, it does not keep a click from the button around it.
    markBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(_mark);

    row->addSpacing(8);
    _handle = new MyTooltip(t.soundModeOrderTooltip(), iconBox(handleImage, QColor(0xFFFFFFFF)), kTipWait);
    _handle->setObjectName(QStringLiteral("dragHandle"));
    _handle->setAccessibleName(t.a11yMoveMode(label));
    _handle->setAccessibleDescription(t.soundModeOrderTooltip());
    _handle->setFixedWidth(px(SizeExtension::wMax(24)));
    // The list gets the index the row was built with. It stays right because
    // SoundModeReorderableList builds new rows when the order changes.
    if (list) list->installHandle(_handle, index);
    row->addWidget(_handle);

    // Row height, name and icons in the scale of the window, on every rescale.
    SizeExtension::onRescale(this, [this] {
        // The images are looked up by type at each rescale, not captured here, because setMark
        // deletes and replaces the mark's image. The row's outer margins and the spacings of 8 are
        // not scaled.
        setFixedHeight(rowHeight());
        MyTextStyles::displayMedium().applyTo(_label);
        const double side = SizeExtension::wMax(24);
        for (QWidget* box : std::initializer_list<QWidget*>{_rename, _mark, _handle}) {
            box->setFixedWidth(px(side));
            for (auto* img : box->findChildren<AssetImageWidget*>()) img->setBox(side, side);
        }
    });
    // The valid mark is tinted when it is created, so a new colour needs a new image. The band
    // reads the colour while painting, so a repaint is enough for it.
    primaryColor.watch(this, [this](const QColor&) {
        setMark(_enabled);
        update();
    });
    // Both branches reach setMark, since refresh calls it while _markImage is null; without that
    // the mark would start as an empty box.
    const CorvaneModelPtr record = vm().state();
    if (record) refresh(*record, label);
    else setMark(false);
}

QorControlViewModel& SoundModeItem::vm() const { return _vm; }

QString SoundModeItem::label() const { return static_cast<ElidedLabel*>(_label)->fullText(); }
QWidget* SoundModeItem::labelWidget() const { return _label; }

// Replaces the mark's image with one for the given state. Deleting the old widget also takes it
// out of the box's layout, so one image at a time is shown. Only the valid image takes the primary
// colour; the invalid one is untinted.
void SoundModeItem::setMark(bool enabled) {
    _enabled = enabled;
    _mark->setCheckedState(enabled);
    auto* box = _markTip->child();
    delete _markImage;
    _markImage = nullptr;
    AssetImageWidget* img = nullptr;
    QWidget* w = enabled ? iconBox(validImage, look().myColorPrimary(), &img) : iconBox(invalidImage, std::nullopt, &img);
    box->layout()->addWidget(w);
    _markImage = img;
}

// Brings the row in line with a record without rebuilding its widgets, so it can run for a row
// that is being clicked. The label is passed in because the row does not look names up itself.
void SoundModeItem::refresh(const CorvaneModel& record, const QString& label) {
    static_cast<ElidedLabel*>(_label)->setFullText(label);
    setAccessibleName(label);
    // The mark and the handle are named by their mode; the row reports whether it is the current mode, the
    // mark whether the mode is enabled.
    const AppLocalizations& t = AppLocalizations::of();
    _mark->setAccessibleName(t.a11yEnableMark(label));
    _handle->setAccessibleName(t.a11yMoveMode(label));
    // A record without a current mode highlights no row.
    const bool highlighted = record.soundMode && record.soundMode->value == _modeId;
    setCheckedState(highlighted);
    if (highlighted != _highlighted) update();  // the band under the row
    _highlighted = highlighted;
    const bool enabled = HomeLogic::isSoundModeEnabled(record, _modeId);
    // _enabled starts as false, so the first refresh of a disabled mode sees no change; the null
    // test makes it draw the mark all the same. Later refreshes with the same flag keep the image.
    if (enabled != _enabled || !_markImage) setMark(enabled);

    // A custom row renames its own preset; a slot outside the three offers no rename.
    const int slot = _modeId - 6;
    // Ids 6 to 8 map to slots 0 to 2, so mode 7 renames slot 1, while mode 9 gives slot 3 and no
    // rename. The slot must also lie inside customEq and hold a preset. The sign is tested before
    // the cast to size_t, which would wrap a negative slot.
    _renameSlot = (_isCustom && slot >= 0 && slot <= 2 && static_cast<size_t>(slot) < record.customEq.size() &&
                   record.customEq[static_cast<size_t>(slot)])
                      ? slot
                      : -1;
    _rename->setVisible(_renameSlot >= 0);

    QString tip;
    // This range keeps slot at 0 to 2, which the casts below rely on. The tip combines the mode's
    // name with that of the preset's base mode; the second stays empty when the slot has no preset
    // or the preset no base.
    if (_modeId >= 6 && _modeId <= 8) {
        const SoundModePtr mode = record.getSoundMode(_modeId);
        QString source;
        if (static_cast<size_t>(slot) < record.customEq.size() && record.customEq[static_cast<size_t>(slot)] &&
            record.customEq[static_cast<size_t>(slot)]->baseSoundMode)
            source = record.customEq[static_cast<size_t>(slot)]->baseSoundMode->name;
        tip = AppLocalizations::of().soundModeCustomTooltip(mode ? mode->name : QString(), source);
    }
    // Set on every refresh, so a row with another id gets an empty message.
    _labelTip->setMessage(tip);
}

void SoundModeItem::paintEvent(QPaintEvent*) {
    if (!_highlighted) return;
    QPainter p(this);
    QColor c = look().myColorPrimary();
    c.setAlpha(128);
    const int band = bandHeight();
    // The band is centred in the row: a row of 40 with a band of 32 leaves (40 - 32) / 2 = 4 above
    // and below. Alpha 128 of 255 makes it about half opaque.
    p.fillRect(QRect(0, (height() - band) / 2, width(), band), c);
}

void SoundModeItem::select() {
    const CorvaneModelPtr record = vm().state();
    if (!record) return;
    vm().actions().setSoundMode(record->getSoundMode(_modeId));
}

void SoundModeItem::toggleEnabled() {
    const CorvaneModelPtr record = vm().state();
    // An id outside the enable list has no flag to toggle.
    if (!record || _modeId < 0 || static_cast<size_t>(_modeId) >= record->soundModeEnable.size()) return;
    // The flag is flipped from the current record rather than from _enabled, which only tells what
    // the last refresh saw.
    vm().actions().updateSoundModeEnable(_modeId, !record->soundModeEnable[static_cast<size_t>(_modeId)]);
}

void SoundModeItem::openRename() {
    const CorvaneModelPtr record = vm().state();
    // The slot was found by the last refresh, and the record may have changed since, so its bounds
    // and the preset are checked again.
    if (!record || _renameSlot < 0 || static_cast<size_t>(_renameSlot) >= record->customEq.size()) return;
    const CustomEqPtr preset = record->customEq[static_cast<size_t>(_renameSlot)];
    if (!preset) return;
    // The callback captures the view model and the slot instead of this, because a new record can
    // replace the row while the dialog is open. The view model must outlive the dialog.
    QorControlViewModel* viewModel = &vm();
    const int slot = _renameSlot;
    QWidget* context = _parentContext ? _parentContext.data() : this;
    EditCustomNameDialog::show(context, preset->name, &viewModel->holder(),
                               [viewModel, slot](std::optional<QString> name) {
                                   // No name means no change; an empty string would still be sent
                                   // as a name.
                                   if (name) viewModel->actions().setCustomEqName(slot, *name);
                               });
}
