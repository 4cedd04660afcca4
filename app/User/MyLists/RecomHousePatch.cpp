/*
 * Swaps a changed project into nested message lists. The levels on the way down are copied,
 * changed and then put back into their parent, so the outermost list is altered only after a
 * match. patchFeed and patchDelegationList pick the messages; patchMessage does the replacing.
 */
#include "User/MyLists/RecomHousePatch.h"

#include "AppShell/Helpers/CellText.h"

namespace RecomHousePatch {

// Changes `message` itself on a match, so both list functions pass in a copy.
bool patchMessage(kit::Value& message, const kit::Value& project)
{
    const kit::Value collection = message["findhousecollection"];
    if (!collection.isArray())
        return false;
    const QString houseid = CellText::changeString(project["houseid"]);
    for (qsizetype i = 0; i < collection.count(); ++i) {
        if (CellText::changeString(collection.at(i)["houseid"]) != houseid)
            continue;
        kit::Value projects = collection.copy();
        projects.replace(i, project);
        message.set(QStringLiteral("findhousecollection"), projects);
        return true;
    }
    return false;
}

bool patchFeed(kit::Value& itemArr, const kit::Value& project)
{
    for (qsizetype s = 0; s < itemArr.count(); ++s) {
        const kit::Value section = itemArr.at(s);
        // The first section with listtype 1 decides the result: if it has no messages, or its last
        // one lacks the project, later sections aren't tried.
        if (section["listtype"].intValue() != 1)
            continue;
        const kit::Value messages = section["housekeepercollection"];
        if (!messages.isArray() || messages.count() == 0)
            return false;
        // The feed shows the last message of the section; that is the one the row sits in.
        kit::Value shown = messages.at(messages.count() - 1).copy();
        if (!patchMessage(shown, project))
            return false;
        kit::Value newMessages = messages.copy();
        newMessages.replace(newMessages.count() - 1, shown);
        kit::Value newSection = section.copy();
        newSection.set(QStringLiteral("housekeepercollection"), newMessages);
        itemArr.replace(s, newSection);
        return true;
    }
    return false;
}

int patchDelegationList(kit::Value& listMutArray, const kit::Value& project)
{
    int changed = 0;
    for (qsizetype i = 0; i < listMutArray.count(); ++i) {
        kit::Value message = listMutArray.at(i);
        if (message["type"].intValue() != 3)
            continue;
        // The copy replaces the list's entry only after a match. With types 3, 1, 3 and the
        // project in both reports, entries 0 and 2 are replaced and the result is 2.
        message = message.copy();
        if (patchMessage(message, project)) {
            listMutArray.replace(i, message);
            ++changed;
        }
    }
    return changed;
}

}  // namespace RecomHousePatch
