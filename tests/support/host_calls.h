#pragma once
// The host calls the game made, picked out of the bridge's call log by method.

#include <string>
#include <vector>

#include "engine/jni_bridge.h"

namespace eng::test {

/// Host calls of one method, in order.
inline std::vector<HostCall> hostCalls(const std::string& method) {
    std::vector<HostCall> out;
    for (const HostCall& c : JniBridge::callLog())
        if (c.method == method) out.push_back(c);
    return out;
}

}  // namespace eng::test
