#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// What the delegation list decides apart from its widgets, from the `data` of its last good
// reply (or of the cached first page): the red-packet banner, the adviser button, where the
// consult button leads, when everything is loaded, and what a row's taps open.
class DelegationListModel {
public:
    // The `data` of a page that arrived (anything but a dictionary counts as none).
    void setData(const kit::Value& data) { data_ = data.isDictionary() ? data : kit::Value(); }
    const kit::Value& data() const { return data_; }

    bool showsBanner() const { return data_[QStringLiteral("isredpackets")].boolValue(); }
    // The buyer has an analyst: the adviser button shows and consulting opens the question thread.
    // Before any reply the consult button leads to the assistant thread.
    bool hasAnalyst() const { return data_[QStringLiteral("isshow")].boolValue(); }
    // Whether `held` messages are the whole delegation.
    bool allLoaded(qsizetype held) const;
    // The running red-packet activity's page and title.
    QString redPacketAddress(const QString& serverRoot) const;
    QString redPacketTitle() const;

    // The report page of a sent report.
    static QString reportAddress(const QString& serverRoot, const kit::Value& message);
    // The project a tapped row of a sent report opens: the inner rows start with the report's
    // three rows, so row r is project r - 3; nothing for a row that is no project.
    static kit::Value recommendedProject(const kit::Value& message, int innerRow);
    // A row's height by its type: the prompt 379, the stages their cells', any other 0.
    static double rowHeight(const kit::Value& message);

private:
    kit::Value data_;
};
