/*
 * Shows or hides an empty slot as the record changes; a null record hides it.
 */
#include "view/shared/mic_test_rights_line.h"

#include <QVBoxLayout>

#include "view/shared/mic_test_playback.h"
#include "view_model/qor_control_view_model.h"

RightsLineSlot::RightsLineSlot(QorControlViewModel& vm, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RightsLineSlot"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto apply = [this](const CorvaneModelPtr& r) {
        _shown = r && isRightsLineShown(*r);
        setVisible(_shown);
    };
    vm.holder().watch(this, apply);
    // Applied once directly, so the slot starts out right without waiting for a change.
    apply(vm.state());
}
