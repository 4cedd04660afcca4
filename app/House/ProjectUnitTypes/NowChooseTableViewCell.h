#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"

#include <QPointer>

#include <memory>

// What the choose-now row tells the page it sits on.
class NowChooseDelegate {
public:
    virtual ~NowChooseDelegate() = default;
    virtual void nowChooseAction() = 0;
};

// One button, "立即选房", that leads from a unit type to the rooms of its project.
class NowChooseTableViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "NowChooseIdentifier"
    static constexpr double kRowHeight = 46;

    static NowChooseTableViewCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit NowChooseTableViewCell(const QString& reuseIdentifier);

    void nowChoose(kit::Button* sender);

    // Not retained.
    void setDelegate(const std::weak_ptr<NowChooseDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<NowChooseDelegate> delegate() const { return delegate_.lock(); }

    QPointer<kit::Button> instantSelect;

private:
    std::weak_ptr<NowChooseDelegate> delegate_;
};
