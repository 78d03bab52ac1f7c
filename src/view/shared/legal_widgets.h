#pragma once
// Small building blocks of the legal, about and diagnostic pages: the two-line page title that shrinks to fit,
// a column centred at a scaled maximum width, and a scroll area without a frame or a background of its own.
#include <functional>

#include <QScrollArea>
#include <QWidget>

#include "view/common/my_app_bar.h"
#include "view/common/painted_text.h"
#include "view/theme/my_text_styles.h"

// A title of at most two lines in displayScreenTitle, centred; the font shrinks in steps of 1 down to 8
// until the text fits the box.
class ScreenTitle : public QWidget, public PaintedText {
    Q_OBJECT
public:
    explicit ScreenTitle(QString text, QWidget* parent = nullptr);
    // In the current language, now and after every language change.
    explicit ScreenTitle(LocalizedText text, QWidget* parent = nullptr);
    QString text() const { return _text; }
    void setText(const QString& text);
    // The font size used for the current box.
    double fittedSize() const;
    static constexpr double minimumSize = 8;
    QList<PaintedTextRun> paintedTexts() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    QString _text;
    LocalizedText _localized;
};

// Lays one child out centred, at most maxWidth() wide (re-read on every rescale of the window).
class CentredColumn : public QWidget {
    Q_OBJECT
public:
    CentredColumn(QWidget* child, std::function<double()> maxWidth, QWidget* parent = nullptr);
    QWidget* child() const { return _child; }

private:
    QWidget* _child;
};

// A vertically scrolling area for content, transparent, without a frame.
QScrollArea* plainScrollArea(QWidget* content, QWidget* parent = nullptr);

// A label in the style that shows its text as plain text, wrapping.
class QLabel;
QLabel* plainTextLabel(const QString& text, const TextStyle& style, bool wrap = true, QWidget* parent = nullptr);
