#pragma once

#include <QString>

namespace kit::Device {

// The device's user-visible name (the host name here).
QString name();
// The model text ("Linux" on a desktop stand-in) and its localised form.
QString model();
QString localizedModel();
QString systemVersion();
// The vendor identifier: a UUID made on first use and kept under Library for the install.
QString identifierForVendor();

}  // namespace kit::Device
