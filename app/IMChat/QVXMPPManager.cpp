#include "QVXMPPManager.h"

QVXMPPManager& QVXMPPManager::sharedInstance()
{
    static QVXMPPManager* instance = new QVXMPPManager();  // lives as long as the process
    return *instance;
}

void QVXMPPManager::login() {}

void QVXMPPManager::logout()
{
    if (loggedIn_)
        loggedIn_ = false;
}
