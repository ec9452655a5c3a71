#pragma once
// What the flower popups that can open a gate need of the screen under them.

class GateOwner {
public:
    virtual ~GateOwner() = default;
    /// Opens the gate after the last unlocked level.
    virtual void openGate() = 0;
};
