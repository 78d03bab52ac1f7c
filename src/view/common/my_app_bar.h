#pragma once
// The page header, 56 high: the toolkit's application bar without a title and, with the show-back flag, a
// back-arrow button (arrow_back_ios, wMax(24)) that calls the back callback or closes the current route;
// over it the title, centred, with wMax(36) of padding at the left and right.
#include <functional>

#include <QWidget>

#include "view/theme/my_text_styles.h"

class AppLocalizations;
class QToolButton;

// A user text read from the current language's text set (an accessor such as &AppLocalizations::aboutThisApp);
// titles made from one read it again when their page is told of a language change.
using LocalizedText = std::function<QString(const AppLocalizations&)>;

class MyAppBar : public QWidget {
    Q_OBJECT
public:
    MyAppBar(QWidget* title, std::function<void()> onBack = {}, bool showBack = true, QWidget* parent = nullptr);
    // A title text that shrinks to fit its box.
    MyAppBar(const QString& title, std::function<void()> onBack = {}, bool showBack = true,
             QWidget* parent = nullptr);
    // The same, in the current language after every language change.
    MyAppBar(LocalizedText title, std::function<void()> onBack = {}, bool showBack = true, QWidget* parent = nullptr);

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

// A text that shrinks its font in steps of 1 (never below 8) until it fits its width in at most maxLines
// lines. One line by default; the style gives the starting size and the colour (titleMedium by default).
class ShrinkToFitLabel : public QWidget {
    Q_OBJECT
public:
    static constexpr double minimumFontSize = 8;
    explicit ShrinkToFitLabel(QString text, QWidget* parent = nullptr);
    ShrinkToFitLabel(QString text, const TextStyle& style, int maxLines = 1, QWidget* parent = nullptr);
    QString text() const { return _text; }
    void setText(const QString& text);
    // Shows text in the current language, now and after every language change.
    void setLocalizedText(LocalizedText text);
    const TextStyle& textStyle() const { return _style; }
    int maxLines() const { return _maxLines; }
    void setAlignment(Qt::Alignment a) { _alignment = a; update(); }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return _maxLines > 1; }
    int heightForWidth(int width) const override;
    // The font size used for the current width.
    double fittedSize() const { return fittedSizeFor(width()); }
    double fittedSizeFor(double width) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    // The text's size at that font size, wrapped at width when more than one line is allowed.
    QSizeF measure(double fontSize, double width) const;

    QString _text;
    LocalizedText _localized;
    TextStyle _style;
    double _designFontSize = 0;
    int _maxLines = 1;
    Qt::Alignment _alignment = Qt::AlignCenter;
};
