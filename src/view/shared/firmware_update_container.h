#pragma once
// The pieces every firmware update page is made of: the card frame (content above, a left and a right control
// in the lower bar), the buttons of the lower bar and the address of a model's firmware download page.
#include <functional>

#include <QString>
#include <QWidget>

#include "model/model_enums.h"
#include "view/util/page_services.h"

class CorvaneListManager;
class ElevatedButton;

// The frame of an update page: the card centred 50 below the top with 16 free at either side, scaled 540 wide
// (the whole width in the phone layout); the content padded 16 in an area scaled `height` high; the lower bar
// scaled 80 high (the area grows where its text needs more lines than it holds) with left and right scaled 32 high, inset scaled 24 (16 in the phone layout) from the card's
// edges, scaled 16 apart. A null control leaves its half empty.
class FirmwareUpdateContainer : public QWidget {
    Q_OBJECT
public:
    FirmwareUpdateContainer(QWidget* content, QWidget* left, QWidget* right, double height = 220,
                            QWidget* parent = nullptr);

    QWidget* card() const { return _card; }
    QWidget* content() const { return _content; }
    QWidget* bottomBar() const { return _bar; }
    QWidget* leftControl() const { return _left; }
    QWidget* rightControl() const { return _right; }
    QSize sizeHint() const override;
    // The card keeps its designed width on the desktop; on a phone it takes the width there is.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    double cardWidthFor(int width) const;
    int heightFor(int width) const;
    // The content area's height: its designed height, or more where the content wraps on more lines at
    // that card width (a narrow phone window).
    int upperHeightFor(double cardWidth) const;

    QWidget* _card;
    QWidget* _upper;
    QWidget* _content;
    QWidget* _bar;
    QWidget* _left;
    QWidget* _right;
    double _height;
    int _placedHeight = 0;  // the height place() last found the frame needs
};

QWidget* firmwareUpdateContainer(QWidget* content, QWidget* left, QWidget* right, double height = 220);

// The lower bar's buttons: Cancel in the negative style, the forward action in the positive style with the
// primary colour (a forward button that is not offered is shown disabled).
ElevatedButton* firmwareCancelButton(const QString& text, QWidget* parent = nullptr);
ElevatedButton* firmwareForwardButton(const QString& text, QWidget* parent = nullptr);

// The model's firmware download page on the product-support site, in the language ("ja" or "en"); the
// TK-VRM40 page whatever the model while registry holds no device.
QString getFirmwareDownloadUrl(const CorvaneListManager& registry, const QString& languageCode, Model model);
