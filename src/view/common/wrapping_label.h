#pragma once
// A word-wrapping plain text in which a word wider than the label (a long name without a space) breaks where
// it reaches the edge, so the label never asks for more width than it is given; every other word wraps as in
// a QLabel, which the text is the same as wherever no word is too wide.
#include <QLabel>

class WrappingLabel : public QLabel {
public:
    explicit WrappingLabel(QWidget* parent = nullptr);
    void setFullText(const QString& text);
    const QString& fullText() const { return _full; }

    // The text as shown at a line width: each word wider than it with a break opportunity between its
    // characters (a zero-width space).
    static QString breakingWords(const QString& text, const QFont& font, double lineWidth);

    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    double lineWidthFor(int width) const;
    void refit();
    QString _full;
};
