#pragma once

#include <QString>

// The device model as the server wants it (the comment endpoint sends it as `equipment`).
class UIDeviceHardware {
public:
    // The machine identifier of the hardware. A Linux machine has no phone model id, so this is
    // its architecture as uname reports it ("x86_64", "aarch64").
    QString platform() const;
    // The model name of platform().
    QString platformString() const;
    // The model name of an identifier: exact, case-sensitive matches; an identifier without a
    // name of its own is returned unchanged.
    static QString platformString(const QString& platform);
};
