#include "UnitTypeStrip.h"

#include "AppShell/CellText.h"
#include "AppShell/GlobalMethods.h"

namespace UnitTypeStrip {

QString pictureAddress(const kit::Value& path)
{
    if (CellText::isEmpty(path))
        return QString();
    return GlobalMethods::imageUrlString(CellText::changeString(path));
}

}  // namespace UnitTypeStrip
