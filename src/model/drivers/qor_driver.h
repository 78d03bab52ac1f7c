#pragma once
// The transport of one open device. QorHidDriver is the only implementation on this platform.
class QorDriver {
public:
    virtual ~QorDriver() = default;
};
