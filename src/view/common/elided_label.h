#pragma once
// A one-line plain text that ends in an ellipsis when it is given less width than it needs; it asks for its
// whole text's width and takes less without complaint. For the names the screens clip (sound modes, presets).
#include <QLabel>

class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    void setFullText(const QString& text);
    const QString& fullText() const { return _full; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void refit();
    int horizontalInset() const;
    QString _full;
};
