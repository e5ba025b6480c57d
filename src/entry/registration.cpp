#include "entry/entry.h"

#include <iterator>

#include "platform/notifications.h"

const char* const supported[] = {
#define SL_OBJECT(tag, id, path, kind) path,
#define SL_PARAM(tag, id, name)
#include "common/data_model.def"
};

// Published with the count 0; C++ has no arrays without elements.
const char* const depends[] = {nullptr};

const uint32_t notify[] = {
    NOTIFY_IFACE_REGISTRATION,     NOTIFY_UNHANDLED_15,
    NOTIFY_NETIFD_IPADDRESS_ADD,   NOTIFY_NETIFD_IPADDRESS_DEL,
    NOTIFY_IPV6_PREFIX_UPDATE,     NOTIFY_ATM_IFACE_CREATE,
    NOTIFY_ATM_IFACE_REMOVE,       NOTIFY_AUTOWAN_DIAGNOSTICS,
    NOTIFY_WAN_MODE_CHANGE,        NOTIFY_MWAN_INFO,
    NOTIFY_MWAN_DEFWAN_CHANGE_REQ, NOTIFY_TAVIK_LED_SET,
    NOTIFY_DEFAULT_WAN_CHANGE,
};

const xSlRegistration _sl_id = {
    .psName = "sl_network",
    .unHostWord1 = 2,
    .unHostWord2 = 0,
    .ppsSupported = supported,
    .unSupportedCount = std::size(supported),
    .ppsDepends = depends,
    .unDependsCount = 0,
    .punNotify = notify,
    .unNotifyCount = std::size(notify),
    .unHostWord3 = 0,
};
