#pragma once
// Whether the window's close is held back (while a firmware transfer runs, and after a failed one). Lives
// below the view so that the firmware layers can set it; the window service reads it on every close request.
class CloseGuard {
public:
    void setPreventClose(bool prevent) { _prevent = prevent; }
    bool isPreventClose() const { return _prevent; }

private:
    bool _prevent = false;
};

CloseGuard& closeGuard();
