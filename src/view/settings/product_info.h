#pragma once
// The connected speaker system's model number, Bluetooth address and firmware versions, a lamp-blink button
// per neck speaker, and the firmware state with the way into the update. ProductInfo is the desktop pane
// (it falls back to the hint text when the device is not connected); ProductInfoScreen the phone layout's
// page "/home/product_info", which returns to "/home" once the device stops being ready.
#include <QWidget>

#include "model/corvane_model.h"
#include "view/util/my_consumer_state.h"
#include "view/util/page_services.h"

class ElevatedButton;

class ProductInfo : public QWidget {
    Q_OBJECT
public:
    explicit ProductInfo(const PageServices& services, QWidget* parent = nullptr);

    // The model number by model and edition ("TK-VRM20X-LM", ...).
    static QString modelNumber(Model model, Region region);
    static QString transmitterVersionText(const CorvaneModel& record);
    // Neck speaker 0 (first) or 1 (second): "RX-" and its three versions as stored.
    static QString neckspeakerVersionText(const CorvaneModel& record, int n);

    enum class Status { privacyNotAgreed, offline, newFirmware, upToDate };
    Status status() const { return _status; }
    bool showsInformation() const { return _information; }

    // "Check latest firmware version": fetch the version files again, then compare the neck speakers anew.
    void checkLatestFirmwareVersion();
    // "Update Firmware" with the record the pane shows.
    void updateFirmware();
    // The blink button of neck speaker n.
    void blink(int n);
    int buildCount() const { return _buildCount; }

private:
    void build();
    PageServices _services;
    QWidget* _content = nullptr;
    CorvaneModelPtr _shown;
    Status _status = Status::upToDate;
    bool _information = false;
    int _buildCount = 0;
};

class ProductInfoScreen : public QWidget, public MyConsumerState {
    Q_OBJECT
public:
    explicit ProductInfoScreen(const PageServices& services, QWidget* parent = nullptr);
    ProductInfo* pane() const { return _pane; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ProductInfo* _pane;
};

