#pragma once
// A test's own look, in use while the object lives; the look before it comes back afterwards.
#include "state/theme/look_owner.h"

class ScopedLook {
public:
    explicit ScopedLook(const Look& look) : _previous(::look()) { publishLook(look); }
    ~ScopedLook() { publishLook(_previous); }
    ScopedLook(const ScopedLook&) = delete;
    ScopedLook& operator=(const ScopedLook&) = delete;

private:
    Look _previous;
};
