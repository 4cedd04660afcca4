#pragma once

#include "AppShell/Helpers/AssistantCellRules.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// What the project rows with a follow button share (RecomHouseCell, BARecomAttentionCell): the
// picture, name, district and price of a project, the button's two titles, and what a tap on it
// asks for. Each row sends the follow through its own requests.
class ProjectFollowRow : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kFollowTitle;  // "立即关注"
    static const QString kUnfollowTitle;  // "取消关注"
    static constexpr double kRowHeight = 98;

    const kit::Value& model() const { return model_; }
    // The address the picture was asked from (empty for none).
    const QString& pictureAddress() const { return pictureAddress_; }

    // Outlets of the layout.
    QPointer<kit::ImageView> imgV;
    QPointer<kit::Label> nameLabel;
    QPointer<kit::Label> addressLabel;
    QPointer<kit::Label> priceLabel;
    QPointer<kit::Button> focusBtn;

protected:
    explicit ProjectFollowRow(const QString& reuseIdentifier);
    // Keeps a copy of the project and shows it; the button's title follows its flag, or stays
    // as it was when the project has none.
    void showProject(const kit::Value& project, AssistantCellRules::Zero zero);
    // The follow button's tap: follows the project, or ends the follow, as its flag says; a
    // project without its id or its flag is not one the server can follow, and sends nothing.
    void toggleFollow();
    // Sends a follow (`follow`) or its end for the project `hid`.
    virtual void sendFollow(const QString& hid, const kit::Value& htype, bool follow) = 0;
    // Whether an answer about `hid` is still about the project the row shows: a row given another
    // project while the request was out drops it.
    bool stillShows(const QString& hid) const;

    kit::Value model_ = kit::Value::dictionary();

private:
    QString pictureAddress_;
};

// The layout of the project rows: 98 high, the picture on the left, the button on the right.
void buildProjectFollowRow(ProjectFollowRow* cell);
