#pragma once
// One row of the sound-mode list: a band highlighted in the primary colour for the current mode, the mode's
// name, for a custom mode the rename icon, the enabled mark and the drag handle. A tap on the row outside its
// icons selects the mode (also a disabled one); a tap on the mark toggles the mode's enable flag; the rename
// icon opens EditCustomNameDialog; the handle starts dragging the row in its ReorderableList. The row, the mark
// and the rename icon are buttons (Tab, Space, Return), named by the mode and by their tooltips.
#include <QPointer>
#include <QWidget>

#include <QColor>

#include "model/corvane_model.h"
#include "platform/state_holder.h"
#include "view/common/tap_button.h"

class QLabel;
class MyTooltip;
class AssetImageWidget;
class QorControlViewModel;
class ReorderableList;

class SoundModeItem : public TapButton {
    Q_OBJECT
public:
    // primaryColor: the highlight and the mark follow it; list: where the handle drags.
    SoundModeItem(QorControlViewModel& vm, StateHolder<QColor>& primaryColor, const QString& label, bool isCustom,
                  int modeId, int index, QWidget* parentContext, ReorderableList* list = nullptr,
                  QWidget* parent = nullptr);

    // Row height: wMax(40) in the phone layout, wMax(32) on the desktop.
    static int rowHeight();
    static int bandHeight();

    // Follows the record: highlight, enabled mark, label text, rename and tooltip.
    void refresh(const CorvaneModel& record, const QString& label);

    QString label() const;
    bool isCustom() const { return _isCustom; }
    int modeId() const { return _modeId; }
    int index() const { return _index; }
    bool highlighted() const { return _highlighted; }
    bool markEnabled() const { return _enabled; }
    // The custom preset slot this row renames, or -1 when it offers no rename.
    int renameSlot() const { return _renameSlot; }

    QWidget* labelWidget() const;
    MyTooltip* labelTooltip() const { return _labelTip; }
    // The rename icon and the enabled mark: buttons around their tooltips.
    QWidget* renameIcon() const { return _rename; }
    QWidget* enableMark() const { return _mark; }
    QWidget* dragHandle() const { return _handle; }
    AssetImageWidget* markImage() const { return _markImage; }

    // The actions behind the taps.
    void select();
    void toggleEnabled();
    void openRename();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QorControlViewModel& vm() const;
    void setMark(bool enabled);

    bool _isCustom;
    int _modeId;
    int _index;
    QPointer<QWidget> _parentContext;
    QorControlViewModel& _vm;
    QLabel* _label = nullptr;
    MyTooltip* _labelTip = nullptr;
    TapButton* _rename = nullptr;
    TapButton* _mark = nullptr;
    MyTooltip* _markTip = nullptr;
    AssetImageWidget* _markImage = nullptr;
    QWidget* _handle = nullptr;
    bool _highlighted = false;
    bool _enabled = false;
    int _renameSlot = -1;
};
