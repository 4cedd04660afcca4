#pragma once

// Why the chat cannot take a message now, as far as the chat engine knows
// (QVXMPPManager::unavailable); the chat screen tells the user from it.
enum class ChatUnavailable {
    None,  // online
    SignedOut,  // nobody signed in on the device
    Connecting,  // on its way to the server
    NoChatAccount,  // the chat server refused the account (none there, or another password)
    Unreachable,  // no connection, or it dropped (the reconnect module may be trying)
    UntrustedServer,  // the server's certificate was refused
    SignedInElsewhere,  // another session took the account's resource
};
