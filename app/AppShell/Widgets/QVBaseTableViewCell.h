#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"

// The base of rows drawn as a framed card: a subclass builds its views (the card carries the tag
// 100) and then calls awakeFromNib(), which gives the card its thin grey frame and rounded
// corners and takes the row's selection highlight and background away. The owning screen hands
// the row its model; subclasses fill themselves from it and answer their own height.
class QVBaseTableViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static constexpr int kCardTag = 100;

    explicit QVBaseTableViewCell(const QString& reuseIdentifier = QString());

    kit::Value model() const { return model_; }
    virtual void setModel(const kit::Value& model) { model_ = model; }

    static double getCellHeightWithModel(const kit::Value& model);

    // Call once the row's views are built.
    virtual void awakeFromNib();

private:
    kit::Value model_;
};
