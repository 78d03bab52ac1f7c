#pragma once
// A vertical list of rows that the user reorders by dragging a row's handle. A press on a handle starts the
// drag at once (no long press); the row follows the pointer, the other rows open the gap it would drop
// into, and on release the list reports (old index, gap), the gap counted in the positions before the move
// (0..n), as the owner's drop rule expects. Only handles start a drag; presses anywhere else stay with the
// row. Rows given while a drag runs are taken when it ends. A handle takes the focus by Tab, and Ctrl+Up or
// Ctrl+Down on it reports the move of its row by one place, as the drop there does.
#include <functional>
#include <vector>

#include <QPointer>
#include <QWidget>

class ReorderableList : public QWidget {
    Q_OBJECT
public:
    using ReorderCallback = std::function<void(int oldIndex, int newIndex)>;

    explicit ReorderableList(QWidget* parent = nullptr);

    // Takes the rows (reparented to the list), each rowHeight high; the old rows are deleted later.
    void setRows(const std::vector<QWidget*>& rows, int rowHeight);
    void setOnReorder(ReorderCallback cb) { _onReorder = std::move(cb); }
    void setPadding(int top, int bottom);

    int rowCount() const { return static_cast<int>(_rows.size()); }
    QWidget* row(int index) const;
    int rowHeight() const { return _rowHeight; }
    // Every row this high from now on (a new scale); the rows are placed again.
    void setRowHeight(int rowHeight) {
        if (rowHeight == _rowHeight) return;
        _rowHeight = rowHeight;
        updateGeometry();
        setFixedHeight(sizeHint().height());
        layoutRows();
    }
    bool dragging() const { return _dragIndex >= 0; }
    // The gap the dragged row would drop into now (valid while dragging).
    int currentGap() const { return _gap; }

    // Makes widget (inside row index) a drag handle: a left press on it starts dragging that row.
    void installHandle(QWidget* handle, int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void startDrag(int index, const QPointF& globalPos);
    void moveDrag(const QPointF& globalPos);
    void endDrag();
    void layoutRows();
    int gapFor(double draggedCentre) const;

    std::vector<QPointer<QWidget>> _rows;
    std::vector<QWidget*> _pendingRows;
    bool _hasPending = false;
    int _pendingHeight = 0;
    int _rowHeight = 32;
    int _top = 0;
    int _bottom = 0;
    ReorderCallback _onReorder;
    int _dragIndex = -1;
    int _gap = -1;
    double _grabOffset = 0;  // pointer y minus the row's top at the press
    double _dragTop = 0;     // the dragged row's top, in list coordinates
};
