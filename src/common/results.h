// Result codes. Most functions answer just 0 or -1; these are the others that the host may see.
#pragma once

enum Result : int {
    kActivationNeeded = 10,
    kTimerMessageFailed = 12,

    kErrAddDelUnsupported = -2,
    kErrUnknownOperation = -10,
    kErrNoMemory = -12,
    kErrBadUciArgument = -22,
    kErrTimerRefused = -146,
    kErrNoObject = -208,
    kErrAllocation = -212,
    kErrInvalidValue = -217,
    kErrDnsRelay = -246,

    // Refusals, which come with an error object.
    kRefusedAtmLinkInUse = -247,
    kRefusedSecondAtmConnection = -248,
    kRefusedVlanOnRoutedAtm = -250,
    kRefusedBridgedBesideOther = -253,
    kRefusedPppoeBesideBridged = -254,
    kRefusedSecondIpConnection = -255,
    kRefusedVlanIsBridged = -258,
    kRefusedPrimaryBridge = -259,
    kRefusedNoLanPort = -261,
};
