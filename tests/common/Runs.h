#pragma once

#include "data/ErrorHandler.h"

#include <functional>

// Runs a data operation as a command would: false when it ended with its message shown.
inline bool runs(const std::function<void()> &f)
{
    try {
        f();
        return true;
    } catch (const Abort &) {
        return false;
    }
}
