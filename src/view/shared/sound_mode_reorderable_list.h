#pragma once
// The reorderable list of the selected device's sound modes, shared by the desktop sound-mode card and the
// phone layout's sound-mode editor: one SoundModeItem per id of the record's order, following every new
// record; a drop applies the drop rule and sends the new order.
#include <vector>

#include <QPointer>
#include <QWidget>

#include <QColor>

#include "model/corvane_model.h"
#include "platform/state_holder.h"

class QorControlViewModel;
class ReorderableList;
class SoundModeItem;

class SoundModeReorderableList : public QWidget {
    Q_OBJECT
public:
    // parentContext: the page (rows open their dialog on it).
    // primaryColor: what the rows highlight in.
    SoundModeReorderableList(QorControlViewModel& vm, StateHolder<QColor>& primaryColor, QWidget* parentContext,
                             int paddingTop, int paddingBottom, QWidget* parent = nullptr);

    ReorderableList* list() const { return _list; }
    int rowCount() const;
    SoundModeItem* item(int index) const;
    // The drop reported by the list: (old index, gap before the move).
    void onReorder(int oldIndex, int reportedIndex);
    // Rebuilds the rows in the current language.
    void retext();

private:
    void sync(const CorvaneModelPtr& record);
    QorControlViewModel& vm() const;

    QPointer<QWidget> _parentContext;
    QorControlViewModel& _vm;
    StateHolder<QColor>& _primaryColor;
    ReorderableList* _list = nullptr;
    std::vector<int64_t> _shownIds;
    std::vector<bool> _shownCustom;
};
