#pragma once

#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// An offer's title beside a count, in one row. No screen shows it yet.
class HaveNewfavorableCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static HaveNewfavorableCell* loadFromNib(const QString& reuseIdentifier = QString());
    explicit HaveNewfavorableCell(const QString& reuseIdentifier);

    QPointer<kit::Label> title;
    QPointer<kit::Label> number;
};
