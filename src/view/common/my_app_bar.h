#pragma once
// The page header, 56 high: the toolkit's application bar without a title and, with the show-back flag, a
// back-arrow button (arrow_back_ios, wMax(24)) that calls the back callback or closes the current route;
// over it the title, centred, with wMax(36) of padding at the left and right.
#include <functional>

#include <QWidget>

class QToolButton;

class MyAppBar : public QWidget {
    Q_OBJECT
public:
    MyAppBar(QWidget* title, std::function<void()> onBack = {}, bool showBack = true, QWidget* parent = nullptr);
    // A title text that shrinks to fit its box.
    MyAppBar(const QString& title, std::function<void()> onBack = {}, bool showBack = true,
             QWidget* parent = nullptr);

    static constexpr int preferredHeight = 56;
    QToolButton* backButton() const { return _back; }
    QWidget* title() const { return _title; }
    QSize sizeHint() const override { return {QWidget::sizeHint().width(), preferredHeight}; }

    // What the arrow does: the callback, or the navigator pops the current route.
    void goBack();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void layoutLayers();

    QWidget* _title;
    std::function<void()> _onBack;
    QToolButton* _back = nullptr;
};

// A one-line text that scales its font down until it fits its width.
class ShrinkToFitLabel : public QWidget {
    Q_OBJECT
public:
    explicit ShrinkToFitLabel(QString text, QWidget* parent = nullptr);
    QString text() const { return _text; }
    void setText(const QString& text);
    QSize sizeHint() const override;
    // The font size used for the current width.
    double fittedSize() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString _text;
};
