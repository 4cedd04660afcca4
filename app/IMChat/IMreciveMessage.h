#pragma once

#include <memory>

class IMmessage;

// An open chat screen or conversation list, told of each incoming message once it is stored.
class IMreciveMessage {
public:
    virtual ~IMreciveMessage() = default;
    virtual void reciveIMmessage(const IMmessage& message) = 0;
    // Whether the message shows here as it arrives (the conversation it belongs to is open), so
    // that nothing else need tell of it.
    virtual bool showsIncoming(const IMmessage& message) const
    {
        (void)message;
        return false;
    }

    // The chat screen or list that is open, if any: the chat screens set and clear it, and the
    // application's delegate hands it each message it stores.
    static std::weak_ptr<IMreciveMessage>& shown()
    {
        static std::weak_ptr<IMreciveMessage> screen;
        return screen;
    }
};
