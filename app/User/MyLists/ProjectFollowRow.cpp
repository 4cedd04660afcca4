/*
 * Fills a project row from a dictionary and turns a button tap into a follow request. showProject
 * keeps the project in model_, which toggleFollow reads for the request and stillShows for its
 * answer. The subclass does the sending.
 */
#include "User/MyLists/ProjectFollowRow.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/QuvanExtentionImgV.h"

const QString ProjectFollowRow::kFollowTitle = QStringLiteral("立即关注");
const QString ProjectFollowRow::kUnfollowTitle = QStringLiteral("取消关注");

ProjectFollowRow::ProjectFollowRow(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}

void ProjectFollowRow::showProject(const kit::Value& project, AssistantCellRules::Zero zero)
{
    // The deep copy lets a row change its own flag later without altering the caller's data; input
    // that isn't a dictionary becomes an empty one.
    model_ = project.isDictionary() ? project.mutableDeepCopy() : kit::Value::dictionary();
    pictureAddress_ = AssistantCellRules::picture(model_["pic"], AssistantCellRules::FullAddress::DotCom);
    QuvanExtentionImgV::qv_setImgVWithUrlStr(imgV, pictureAddress_, 4, 1, QStringLiteral("default_img_220x180"));
    priceLabel->setText(AssistantCellRules::priceText(model_["price"], zero));
    addressLabel->setText(CellText::changeString(model_["area"]));
    nameLabel->setText(CellText::changeString(model_["housename"]));
    if (const auto following = AssistantCellRules::followFlag(model_))
        focusBtn->setTitle(*following ? kUnfollowTitle : kFollowTitle);
}

void ProjectFollowRow::toggleFollow()
{
    const QString hid = AssistantCellRules::projectId(model_);
    const auto following = AssistantCellRules::followFlag(model_);
    if (!following || hid.isEmpty())
        return;
    sendFollow(hid, model_["htype"], !*following);
}

bool ProjectFollowRow::stillShows(const QString& hid) const
{
    // Ids are compared because a cell is reused: an answer about project 12 no longer fits once
    // the row shows 15.
    return AssistantCellRules::projectId(model_) == hid;
}
