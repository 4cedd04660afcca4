#pragma once

class IMmessage;

// An open chat screen or conversation list, told of each incoming message once it is stored.
class IMreciveMessage {
public:
    virtual ~IMreciveMessage() = default;
    virtual void reciveIMmessage(const IMmessage& message) = 0;
};
