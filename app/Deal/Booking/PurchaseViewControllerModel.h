#pragma once

#include <QString>

// The refused subscription's page apart from its widgets: why the room could not be subscribed
// to, in the server's words, or the page's own when the server gave none.
class PurchaseViewControllerModel {
public:
    static const QString kDefaultReason;  // "该房源暂时无法认购，请选择其他房源"

    void setMessage(const QString& message) { message_ = message; }
    const QString& message() const { return message_; }
    QString reasonText() const;

private:
    QString message_;
};
