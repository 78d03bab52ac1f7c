/*
 * Stacks rows of equal height and lets a handle in each row drag it, or move it by keyboard, to
 * another place. The handles' events arrive in eventFilter(), which drives startDrag(), moveDrag()
 * and endDrag(); layoutRows() draws the state in between from _dragIndex, _dragTop and _gap. A gap
 * is an insertion point from 0 to the row count, counted with the moved row still in its old
 * place. The list never reorders its rows itself: it reports row and gap to _onReorder, and a new
 * order arrives through setRows().
 */
#include "view/shared/reorderable_list.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// The property both marks a widget as a handle and carries its row index.
const char* kHandleIndex = "reorderableHandleIndex";
}

ReorderableList::ReorderableList(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ReorderableList::setPadding(int top, int bottom) {
    _top = top;
    _bottom = bottom;
    updateGeometry();
    layoutRows();
}

void ReorderableList::setRows(const std::vector<QWidget*>& rows, int rowHeight) {
    // Replacing rows during a drag would remove the row under the pointer, so the new ones wait
    // for endDrag(). Just the latest set is kept; an earlier waiting set is deleted, since the
    // list owns the rows it is given.
    if (dragging()) {
        for (QWidget* w : _pendingRows) delete w;
        _pendingRows = rows;
        for (QWidget* w : rows) w->hide();
        _pendingHeight = rowHeight;
        _hasPending = true;
        return;
    }
    for (auto& r : _rows)
        if (r) {
            r->hide();
            // Deleted later, because this call can come from an event of a handle inside one of
            // these rows.
            r->deleteLater();
        }
    _rows.clear();
    _rowHeight = rowHeight;
    for (QWidget* w : rows) {
        w->setParent(this);
        _rows.emplace_back(w);
        // setParent() hides a widget, so each row has to be shown again.
        w->show();
    }
    updateGeometry();
    setFixedHeight(sizeHint().height());
    layoutRows();
}

QWidget* ReorderableList::row(int index) const {
    if (index < 0 || index >= rowCount()) return nullptr;
    return _rows[static_cast<size_t>(index)];
}

void ReorderableList::installHandle(QWidget* handle, int index) {
    // The index is not updated afterwards: a row that changes place needs its handle installed
    // again with the new index.
    handle->setProperty(kHandleIndex, index);
    handle->installEventFilter(this);
    handle->setCursor(Qt::OpenHandCursor);
    // Tab reaches it; Ctrl+Up and Ctrl+Down move its row by one, as a drop there would.
    handle->setFocusPolicy(Qt::TabFocus);
}

QSize ReorderableList::sizeHint() const {
    return QSize(QWidget::sizeHint().width(), _top + _bottom + _rowHeight * rowCount());
}

void ReorderableList::resizeEvent(QResizeEvent*) { layoutRows(); }

void ReorderableList::layoutRows() {
    const int n = rowCount();
    for (int i = 0; i < n; ++i) {
        QWidget* w = row(i);
        if (!w) continue;
        int slot = i;
        if (dragging() && i != _dragIndex) {
            // Rows after the dragged one close up; rows from the gap on move down to open it.
            const int without = i > _dragIndex ? i - 1 : i;
            // With five rows, row 1 dragged and gap 4, insertAt is 3: rows 0, 2 and 3 take slots
            // 0, 1 and 2, row 4 stays in slot 4, and slot 3 is open.
            const int insertAt = _gap > _dragIndex ? _gap - 1 : _gap;
            slot = without >= insertAt ? without + 1 : without;
        }
        if (dragging() && i == _dragIndex) {
            w->setGeometry(0, int(std::lround(_dragTop)), width(), _rowHeight);
            w->raise();
        } else {
            w->setGeometry(0, _top + slot * _rowHeight, width(), _rowHeight);
        }
    }
}

int ReorderableList::gapFor(double draggedCentre) const {
    // Position among the other rows: how many of their slot centres lie above the dragged row's centre.
    const int others = rowCount() - 1;
    // The tiny subtraction keeps a centre lying exactly on a slot's centre from being counted. Row
    // 2 at rest gives 2.5 - 0.5, so k is 2 and the gap is its own place.
    int k = int(std::ceil((draggedCentre - _top) / _rowHeight - 0.5 - 1e-9));
    k = std::clamp(k, 0, std::max(others, 0));
    // k leaves out the dragged row, so beyond its old place one is added. With five rows of 50, no
    // top padding and row 1 dragged, a centre at 130 gives k = 3 and gap 4.
    return k <= _dragIndex ? k : k + 1;
}

void ReorderableList::startDrag(int index, const QPointF& globalPos) {
    if (index < 0 || index >= rowCount()) return;
    _dragIndex = index;
    _gap = index;
    const double y = mapFromGlobal(globalPos).y();
    _dragTop = _top + index * _rowHeight;
    // Keeps the grabbed point under the pointer: a row at 100 gripped at 120 has offset 20, so a
    // pointer at 170 puts its top at 150.
    _grabOffset = y - _dragTop;
    layoutRows();
}

void ReorderableList::moveDrag(const QPointF& globalPos) {
    if (!dragging()) return;
    const double y = mapFromGlobal(globalPos).y();
    const double maxTop = _top + (rowCount() - 1) * _rowHeight;
    _dragTop = std::clamp(y - _grabOffset, double(_top), maxTop);
    _gap = gapFor(_dragTop + _rowHeight / 2.0);
    layoutRows();
}

void ReorderableList::endDrag() {
    if (!dragging()) return;
    const int from = _dragIndex;
    const int gap = _gap;
    // The drag state is cleared before anything else, so that setRows(), called below or from the
    // callback, applies its rows at once instead of parking them.
    _dragIndex = -1;
    _gap = -1;
    layoutRows();
    if (_hasPending) {
        _hasPending = false;
        auto rows = std::move(_pendingRows);
        _pendingRows.clear();
        setRows(rows, _pendingHeight);
    }
    // Dropping a row back into its own place is no move.
    if (gap != from && gap != from + 1 && _onReorder) {
        // A copy, so the function stays alive even if the callback replaces _onReorder while it
        // runs.
        auto cb = _onReorder;
        cb(from, gap);
    }
}

bool ReorderableList::eventFilter(QObject* watched, QEvent* event) {
    auto* handle = qobject_cast<QWidget*>(watched);
    if (!handle || !handle->property(kHandleIndex).isValid()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        startDrag(handle->property(kHandleIndex).toInt(), e->globalPosition());
        handle->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    case QEvent::MouseMove: {
        if (!dragging()) return false;
        moveDrag(static_cast<QMouseEvent*>(event)->globalPosition());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!dragging() || e->button() != Qt::LeftButton) return false;
        // The drop counts where the button was released, even if no move event came from that
        // point.
        moveDrag(e->globalPosition());
        // Done before endDrag(), which may replace the rows and this handle with them.
        handle->setCursor(Qt::OpenHandCursor);
        endDrag();
        return true;
    }
    // Qt sends this in place of the second press; taking it keeps a double click from starting
    // another drag.
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->modifiers() != Qt::ControlModifier || (k->key() != Qt::Key_Up && k->key() != Qt::Key_Down) || dragging())
            return false;
        const int from = handle->property(kHandleIndex).toInt();
        // Down needs from + 2, since from + 1 is the gap directly below the row itself: row 1 goes
        // to gap 3, behind row 2.
        const int gap = k->key() == Qt::Key_Up ? from - 1 : from + 2;
        // At either end the key is used up without a move: row 0 upwards gives gap -1, and the
        // last of five rows downwards gives 6.
        if (from < 0 || from >= rowCount() || gap < 0 || gap > rowCount()) return true;
        if (_onReorder) {
            auto cb = _onReorder;
            cb(from, gap);
        }
        return true;
    }
    default:
        return false;
    }
}
