#pragma once
// The frame of every modal dialog: a title, a content area and a bar with two cells of equal width side by
// side. Shown as an overlay route of the navigator; a dialog closes itself with close(result), which pops
// its route with the result (an invalid QVariant is "no result").
#include <QMargins>
#include <QVariant>
#include <QWidget>

class QLabel;
class QScrollArea;
struct TextStyle;

struct MyDialogPaddings {
    QMargins title;
    QMargins content;
    QMargins leftCell;
    QMargins rightCell;
    // Logical pixels, not scaled; wider on a window that counts as a tablet.
    static MyDialogPaddings forTablet(bool tablet);
};

class MyDialog : public QWidget {
    Q_OBJECT
public:
    // An element may be null: its cell stays blank.
    MyDialog(QWidget* title, QWidget* content, QWidget* left, QWidget* right, QWidget* parent = nullptr);

    static constexpr QRgb background = 0xFF262626;
    static constexpr QRgb buttonBarColor = 0xFF202020;
    static constexpr double cornerRadius = 5;
    // The room kept free at the window's left and right.
    static constexpr int sideMargin = 40;

    const MyDialogPaddings& paddings() const { return _paddings; }
    QWidget* titleElement() const { return _title; }
    QWidget* contentElement() const { return _content; }
    QWidget* leftElement() const { return _left; }
    QWidget* rightElement() const { return _right; }
    QWidget* leftCell() const { return _leftCell; }
    QWidget* rightCell() const { return _rightCell; }
    QWidget* buttonBar() const { return _bar; }
    // Holds the content; scrolls it when the dialog gets less height than the content needs.
    QScrollArea* contentScroll() const { return _scroll; }

    // Closes the dialog's route with the result; outside a navigator only resultReady is emitted.
    static void close(QWidget* inside, const QVariant& result = {});

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void resultReady(const QVariant& result);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Paddings and the cells' least height for the window as it is now.
    void restyle();

    QWidget* _title;
    QWidget* _content;
    QWidget* _left;
    QWidget* _right;
    QWidget* _leftCell = nullptr;
    QWidget* _rightCell = nullptr;
    QWidget* _bar = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _titleBox = nullptr;
    QWidget* _contentBox = nullptr;
    MyDialogPaddings _paddings;
};

// A column that asks for the given width and takes less where the window is narrower (a dialog is never wider
// than the window less its margins); its children are laid out in a QVBoxLayout without margins.
class UpToWidth : public QWidget {
public:
    explicit UpToWidth(int width, QWidget* parent = nullptr);
    // A new width asked for (the scale changed).
    void setWidth(int width);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int _width;
};

// A label in the given style that always shows its text as plain text (names are never rich text).
QLabel* dialogLabel(const QString& text, const TextStyle& style, bool wrap);
// The same, styled again on every rescale, theme or language change.
QLabel* dialogLabel(const QString& text, TextStyle (*style)(), bool wrap);

