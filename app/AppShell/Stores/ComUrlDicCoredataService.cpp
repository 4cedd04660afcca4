#include "ComUrlDicCoredataService.h"

#include "AppShell/Helpers/DataTypeManipulation.h"

void ComUrlDicCoredataService::updateWithUrlStr_modelDic(const QString& urlStr, const kit::Value& modelDic)
{
    updateWithUrlStr(urlStr, DataTypeManipulation::dictionaryToJsonString(modelDic));
}
