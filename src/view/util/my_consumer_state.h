#pragma once
// Base of the pages and dialogs that only make sense while the selected device is ready: the first time the
// device stops being ready after the page started listening, it returns to "/home" (popping pages and
// dialogs alike) after the current frame. That happens at most once per page or dialog.
//
// Use: hold a MyConsumerState in the page (or derive from it) and call onConnectionStateUpdated() once the
// page is made.
#include <functional>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"
#include "platform/state_holder.h"
#include "view/util/control_context.h"
#include "view/util/page_services.h"

class MyConsumerState {
public:
    MyConsumerState(const ControlContext& control, QWidget* page);
    // The product-info screen still hands its whole bundle.
    MyConsumerState(const PageServices& services, QWidget* page);
    virtual ~MyConsumerState();
    MyConsumerState(const MyConsumerState&) = delete;
    MyConsumerState& operator=(const MyConsumerState&) = delete;

    // Listens to the selected device's record (the control view-model's state); only later changes count.
    void onConnectionStateUpdated();
    void onConnectionStateUpdated(StateHolder<CorvaneModelPtr>& source);
    // leave: pop to "/home" after the frame unless already done.
    void handleStateChange(bool leave);
    bool screenPopped() const { return _screenPopped; }

    static bool isReady(const CorvaneModel& record);
    // Pops page's navigator to "/home" after the current frame, unless page, or context when given, is gone
    // by then.
    static void returnHome(QWidget* page, QObject* context = nullptr);

protected:
    ControlContext _services;  // what the page or dialog was handed

private:
    QPointer<QWidget> _page;
    QObject* _context;  // owned by the page: listeners go with it
    bool _screenPopped = false;
    bool _listening = false;
};
