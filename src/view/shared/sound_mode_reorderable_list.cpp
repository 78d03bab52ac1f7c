/*
 * Keeps one SoundModeItem per id of the record's order and sends a drop back as a new order. Each
 * record that changes more than levels goes through sync, which refreshes the rows in place when
 * ids and custom flags match what is shown and builds new rows otherwise. _shownIds and
 * _shownCustom remember what the rows were built from; clearing the ids forces a rebuild.
 */
#include "view/shared/sound_mode_reorderable_list.h"

#include <QVBoxLayout>

#include "view/shared/reorderable_list.h"
#include "view/shared/sound_mode_item.h"
#include "view/shared/sound_mode_list_handler.h"
#include "view/util/bind_on_show.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

SoundModeReorderableList::SoundModeReorderableList(QorControlViewModel& viewModel, StateHolder<QColor>& primaryColor,
                                                   QWidget* parentContext, int paddingTop, int paddingBottom,
                                                   QWidget* parent)
    : QWidget(parent), _parentContext(parentContext), _vm(viewModel), _primaryColor(primaryColor) {
    setObjectName(QStringLiteral("SoundModeReorderableList"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    _list = new ReorderableList;
    _list->setPadding(paddingTop, paddingBottom);
    _list->setOnReorder([this](int from, int gap) { onReorder(from, gap); });
    l->addWidget(_list);
    // The rows' pitch in the scale of the window (each row takes its own height on a rescale).
    SizeExtension::onRescale(_list, [list = _list] { list->setRowHeight(SoundModeItem::rowHeight()); });
    new RecordFollower(this, vm().holder(), [this](const CorvaneModel&, const RecordChanges& c) {
        if (!c.onlyLevels()) sync(vm().state());
    });
    // The first fill is made here, without waiting for a record to change.
    sync(vm().state());
}

QorControlViewModel& SoundModeReorderableList::vm() const { return _vm; }

int SoundModeReorderableList::rowCount() const { return _list->rowCount(); }

SoundModeItem* SoundModeReorderableList::item(int index) const {
    return qobject_cast<SoundModeItem*>(_list->row(index));
}

void SoundModeReorderableList::sync(const CorvaneModelPtr& record) {
    if (!record) {
        _list->setRows({}, SoundModeItem::rowHeight());
        _shownIds.clear();
        return;
    }
    const auto modes = SoundModeListHandler::createSoundModeListView(*record);
    std::vector<bool> custom;
    // A row keeps its custom flag from construction and refresh cannot change it, so a changed
    // flag needs new rows even when the ids are the same.
    for (const auto& m : modes) custom.push_back(m && m->isCustom);
    // The same rows in the same order: refresh them in place (a tap's own row is not rebuilt under it).
    if (record->soundModeOrder == _shownIds && custom == _shownCustom &&
        static_cast<int>(_shownIds.size()) == _list->rowCount() && !_list->dragging()) {
        // The condition above guarantees as many ids as rows, so indexing _shownIds by row is
        // within bounds.
        for (int i = 0; i < _list->rowCount(); ++i)
            if (auto* it = item(i)) it->refresh(*record, vm().getSoundModeName(int(_shownIds[size_t(i)])));
        return;
    }
    std::vector<QWidget*> rows;
    for (size_t i = 0; i < modes.size(); ++i) {
        // The row names the record's own id, also one the table does not know.
        const int id = int(record->soundModeOrder[i]);
        rows.push_back(new SoundModeItem(_vm, _primaryColor, vm().getSoundModeName(id), custom[i], id, int(i),
                                         _parentContext, _list));
    }
    _shownIds = record->soundModeOrder;
    _shownCustom = custom;
    _list->setRows(rows, SoundModeItem::rowHeight());
    if (_list->dragging()) _shownIds.clear();  // taken when the drag ends; the next record rebuilds
}

void SoundModeReorderableList::retext() {
    // Refreshing in place would leave the mark's and handle's tooltips in the old language, since
    // only the row's constructor sets them.
    _shownIds.clear();
    sync(vm().state());
}

void SoundModeReorderableList::onReorder(int oldIndex, int reportedIndex) {
    const CorvaneModelPtr record = vm().state();
    if (!record) return;
    // Only the new order is sent. _shownIds stays as it is, so the record that brings the changed
    // order differs from it and rebuilds the rows.
    vm().actions().updateSoundModeOrder(SoundModeListHandler::reorderedOrder(*record, oldIndex, reportedIndex));
}
