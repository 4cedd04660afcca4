/*
 * Declares the application's device and version queries; they are static, so none of them needs
 * the instance that sharedInstance() hands out.
 */
#pragma once

#include <QString>

// Device and application information.
class AppBaseInfo {
public:
    static AppBaseInfo& sharedInstance();

    static QString deviceName();
    static QString systemVersion();
    static QString model();
    static QString localizedModel();
    static QString appName();
    static QString appVersion();
    static QString appBuild();

private:
    AppBaseInfo() = default;
    static QString bundleValue(const QString& key);
};
