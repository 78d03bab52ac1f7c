#pragma once
// What the widgets and dialogs acting on the selected device work with: the control view-model (the record
// and its actions) and the state holders (language, loading overlay, navigation, notices). Both outlive the
// widgets; a widget keeps a copy and hands it to the dialogs it opens.
class QorControlViewModel;
class StateHolders;

struct ControlContext {
    QorControlViewModel& vm;
    StateHolders& state;
};
